/*
 * Reads and writes named settings as text in one profile file, choosing between a shared section
 * and one for the local computer. The typed helpers convert integers, dates and flag sets to text
 * and pass through the virtual getters and setters, so a subclass can redirect them. The start
 * password is kept as a hash, the cloud password as a protected digest; an older form of either is
 * recognised on reading and replaced once it could be used.
 */
#include "store/unistammdaten.h"

#include <cstring>

#include "base/folders.h"
#include "base/md5.h"
#include "base/numparse.h"
#include "base/platformhelpers.h"
#include "base/scramble.h"
#include "base/syshelpers.h"
#include "base/tokenizer.h"
#include "fw/casemap.h"
#include "store/passwordhash.h"
#include "store/profile.h"
#include "store/secret.h"

namespace {

// Fixed for all time: start passwords of older files are stored with it.
const char kShiftAlphabet[] = "q7m2xk9vb4tz0hn5rc8wj1fp6gl3sdyaeiou";
const char kPlain[] = "abcdefghijklmnopqrstuvwxyz0123456789";

const char kPasswordKey[] = "Eingabe";
const char kCloudPasswordKey[] = "cloudpw";

// The cast to unsigned char matters: letters above 0x7F would otherwise reach the case map as
// negative numbers.
CString LowerText(const CString& text)
{
    CString lower = text;
    for (int i = 0; i < lower.GetLength(); ++i)
        lower.SetAt(i, static_cast<char>(Cp1252ToLower(static_cast<unsigned char>(lower[i]))));
    return lower;
}

// The lengths are compared first because the byte comparison uses one length for both texts and
// would read past the shorter one.
bool SameSecret(const CString& a, const CString& b)
{
    return a.GetLength() == b.GetLength() &&
           ConstantTimeEqual(static_cast<const char*>(a), static_cast<const char*>(b),
                             static_cast<size_t>(a.GetLength()));
}

}  // namespace

// Each direction looks the character up in one alphabet and takes its replacement from the other.
// Index 34 at position 5 encodes to (34 + 5) % 36 = 3, and decoding gives (3 - 5 + 36) % 36 = 34
// again.
CString ShiftScrambleString(const CString& text, int direction)
{
    CString result = LowerText(text);
    for (int i = 0; i < result.GetLength(); ++i) {
        const char c = result[i];
        const char* table = direction ? kPlain : kShiftAlphabet;
        const char* found = std::strchr(table, c);
        // strchr also finds the terminating zero, which would give index 36, so a zero byte in the
        // text is left alone here.
        if (c == '\0' || !found) continue;
        const int index = static_cast<int>(found - table);
        const int shift = i % 36;
        if (direction) {
            result.SetAt(i, kShiftAlphabet[(index + shift) % 36]);
        } else {
            // The added 36 keeps the left operand of % from going negative when the shift is
            // larger than the index.
            result.SetAt(i, kPlain[(index - shift + 36) % 36]);
        }
    }
    return result;
}

int ParseSettingInt(const CString& text, int defaultValue)
{
    return text.IsEmpty() ? defaultValue : ParseIntPrefix(text);
}

CString CUniStammdaten::MakeComputerSection(const CString& computerName)
{
    const CString section = MakeIdentifier(computerName);
    // A computer whose name gives no valid section name shares GLOBAL, so its per-computer values
    // are then the shared ones.
    return IsProfileSectionName(section) ? section : CString("GLOBAL");
}

CUniStammdaten::CUniStammdaten()
    : m_strPath(GetDataPath("data.ini")),
      m_strGlobalSection("GLOBAL"),
      m_strComputerSection(MakeComputerSection(GetLocalComputerName()))
{
}

CUniStammdaten::~CUniStammdaten() = default;

CString CUniStammdaten::GetValue(const CString& section, const CString& key, const CString& defaultValue)
{
    CString value;
    return ReadProfileValue(m_strPath, section, key, value) ? value : defaultValue;
}

BOOL CUniStammdaten::SetValue(const CString& section, const CString& key, const CString& value)
{
    return WriteProfileValue(m_strPath, section, key, value);
}

CString CUniStammdaten::GetGlobal(const CString& key, const CString& defaultValue)
{
    // The qualified call bypasses an override of GetValue; a subclass that redirects storage has
    // to override this getter too.
    return CUniStammdaten::GetValue(m_strGlobalSection, key, defaultValue);
}

BOOL CUniStammdaten::SetGlobal(const CString& key, const CString& value)
{
    return WriteProfileValue(m_strPath, m_strGlobalSection, key, value);
}

CString CUniStammdaten::GetPerComputer(const CString& key, const CString& defaultValue)
{
    return CUniStammdaten::GetValue(m_strComputerSection, key, defaultValue);
}

BOOL CUniStammdaten::SetPerComputer(const CString& key, const CString& value)
{
    return WriteProfileValue(m_strPath, m_strComputerSection, key, value);
}

BOOL CUniStammdaten::DeleteGlobal(const CString& key)
{
    return DeleteProfileValue(m_strPath, m_strGlobalSection, key);
}

BOOL CUniStammdaten::SetGlobalInt(const CString& key, int value)
{
    return SetGlobal(key, IntToString(value));
}

int CUniStammdaten::GetPerComputerInt(const CString& key, int defaultValue)
{
    // An empty default makes a missing key look like an empty value, and both then give the
    // caller's default.
    return ParseSettingInt(GetPerComputer(key, ""), defaultValue);
}

BOOL CUniStammdaten::SetPerComputerInt(const CString& key, int value)
{
    return SetPerComputer(key, IntToString(value));
}

CDate CUniStammdaten::GetGlobalDate(const CString& key, const CDate& defaultValue)
{
    const CString text = GetGlobal(key, "");
    CDate date(defaultValue);
    if (!text.IsEmpty()) date.ParseDotted(text);
    return date;
}

BOOL CUniStammdaten::SetGlobalDate(const CString& key, const CDate& date)
{
    return SetGlobal(key, date.FormatDMY());
}

CDate CUniStammdaten::GetPerComputerDate(const CString& key)
{
    const CString text = GetPerComputer(key, "");
    CDate date;
    if (!text.IsEmpty()) date.ParseDotted(text);
    return date;
}

BOOL CUniStammdaten::SetPerComputerDate(const CString& key, const CDate& date)
{
    return SetPerComputer(key, date.FormatDMY());
}

void CUniStammdaten::GetGlobalFlags(const CString& key, int flags[], int count)
{
    if (count <= 0) return;
    // Rounded up to whole bytes: 10 flags need 2.
    const int byteCount = (count + 7) / 8;
    CFwArray<int> bytes;
    const CTokenizer pieces(GetGlobal(key, ""), ",");
    for (int i = 0; i < pieces.m_nCount && bytes.GetSize() < byteCount; ++i) {
        // A skipped piece does not hold its place: "5,,2" is read as the bytes 5 and 2.
        const CString piece = pieces.GetItem(i);
        if (!piece.IsEmpty()) bytes.Add(ParseIntPrefix(piece));
    }
    for (int i = 0; i < count; ++i) {
        // With 10 flags and the text "5,2", byte 5 sets flags 0 and 2, and byte 2 sets flag 9.
        const int byte = i / 8 < bytes.GetSize() ? bytes[i / 8] : 0;
        flags[i] = (byte >> (i & 7)) & 1;
    }
}

BOOL CUniStammdaten::SetGlobalFlags(const CString& key, const int flags[], int count)
{
    CString text;
    for (int b = 0; b * 8 < count; ++b) {
        int byte = 0;
        // The second condition keeps the last, partly used byte from reading past the end of
        // flags.
        for (int bit = 0; bit < 8 && b * 8 + bit < count; ++bit) {
            if (flags[b * 8 + bit]) byte |= 1 << bit;
        }
        if (b > 0) text += ",";
        text += IntToString(byte);
    }
    return SetGlobal(key, text);
}

BOOL CUniStammdaten::HasStoredPassword()
{
    return !GetGlobal(kPasswordKey, "").IsEmpty();
}

BOOL CUniStammdaten::SetStoredPassword(const CString& password)
{
    if (password.IsEmpty()) return SetGlobal(kPasswordKey, "");
    const CString stored = MakePasswordHash(LowerText(password));
    // An empty hash means that hashing failed. Storing it would remove the password, since an
    // empty value stands for none.
    return !stored.IsEmpty() && SetGlobal(kPasswordKey, stored);
}

BOOL CUniStammdaten::CheckStoredPassword(const CString& password)
{
    const CString stored = GetGlobal(kPasswordKey, "");
    // Without a stored password even an empty one does not match; HasStoredPassword tells the two
    // cases apart.
    if (stored.IsEmpty()) return FALSE;
    const CString lower = LowerText(password);
    if (IsPasswordHash(stored)) return CheckPasswordHash(lower, stored);
    if (!SameSecret(lower, ShiftScrambleString(stored, 0))) return FALSE;
    // The result is ignored on purpose of the match: if the hash cannot be written, the older
    // value stays and is converted at a later check.
    SetStoredPassword(password);
    return TRUE;
}

CString CUniStammdaten::GetGlobalUnscrambled(const CString& key)
{
    const CString value = GetGlobal(key, "");
    return value.IsEmpty() ? value : UnscrambleString(value);
}

BOOL CUniStammdaten::SetGlobalScrambled(const CString& key, const CString& text)
{
    return SetGlobal(key, ScrambleString(text, 0));
}

BOOL CUniStammdaten::SetCloudPassword(const CString& password)
{
    if (password.IsEmpty()) return CUniStammdaten::SetGlobal(kCloudPasswordKey, "");
    CString stored;
    // The old value is overwritten only after the digest was protected. The qualified SetGlobal
    // keeps the secret in this object's file even when a subclass redirects the setter.
    return ProtectSecret(GetMD5Hex(password), stored) && CUniStammdaten::SetGlobal(kCloudPasswordKey, stored);
}

CString CUniStammdaten::GetCloudPasswordHash()
{
    const CString stored = CUniStammdaten::GetGlobal(kCloudPasswordKey, "");
    if (stored.IsEmpty()) return CString();
    CString hash;
    if (IsProtectedSecret(stored)) {
        UnprotectSecret(stored, hash);
        return hash;
    }
    if (stored.Find('$') >= 0) return CString();  // another build's kind: not ours to read
    // An older file: the scrambled clear password. Keep only its digest.
    const CString password = UnscrambleString(stored);
    hash = GetMD5Hex(password);
    CString protectedHash;
    // If protecting fails, the older value stays and can be read the same way next time; the
    // caller gets the digest in either case.
    if (ProtectSecret(hash, protectedHash)) CUniStammdaten::SetGlobal(kCloudPasswordKey, protectedHash);
    return hash;
}

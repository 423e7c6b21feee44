/*
 * Turns the bytes of a separated-values file into Windows-1252 text and splits it into records.
 * OpenFile and SetBytes load m_Text, then run Decode, which detects the encoding and rewrites the
 * text, then Start, which picks the separator and the first position; Start must come second
 * because it searches decoded text. ReadRecord advances m_nPos and m_nLine through that buffer,
 * and Rewind puts them back where Start left them. Characters that cannot be kept are replaced or
 * removed and counted in m_nLossy.
 */
#include "base/csvreader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "base/charcodec.h"
#include "fw/file.h"

namespace {

// Bounds the temporary buffer at 1 MiB whatever the size of the file.
const UINT kReadPiece = 1 << 20;

// Well-formed UTF-8 holding at least one multi-byte sequence.
bool LooksLikeUtf8(const std::string& b)
{
    // Stays false for pure ASCII, which reads the same in Windows-1252 and needs no conversion.
    bool multi = false;
    size_t i = 0;
    const size_t n = b.size();
    while (i < n) {
        const BYTE c = static_cast<BYTE>(b[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int follow = 0;
        DWORD cp = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            follow = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            follow = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            follow = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the data rules out UTF-8 for the whole text.
        if (i + static_cast<size_t>(follow) >= n) return false;
        for (int k = 1; k <= follow; ++k) {
            const BYTE d = static_cast<BYTE>(b[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = cp << 6 | (d & 0x3F);
        }
        // Rejects overlong forms, surrogates and values past the Unicode range: E0 80 80 assembles
        // to 0, below 0x800. Two-byte forms need no test because their leads start at C2.
        if ((follow == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (follow == 3 && (cp < 0x10000 || cp > 0x10FFFF))) {
            return false;
        }
        multi = true;
        i += static_cast<size_t>(follow) + 1;
    }
    return multi;
}

bool IsAsciiLetter(BYTE c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

CCsvReader::Encoding CCsvReader::DetectEncoding(const std::string& b)
{
    // Past the end it returns 0x100, which equals no byte, so the marks can be tested on short
    // input without a length check.
    const auto at = [&](size_t i) { return i < b.size() ? static_cast<BYTE>(b[i]) : 0x100; };
    if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) return kUtf8Bom;
    if (at(0) == 0xFF && at(1) == 0xFE) return kUtf16Le;
    if (at(0) == 0xFE && at(1) == 0xFF) return kUtf16Be;
    // Without a mark, two ASCII letters that are each followed by a zero byte are taken as
    // little-endian UTF-16.
    if (b.size() >= 4 && IsAsciiLetter(at(0)) && at(1) == 0 && IsAsciiLetter(at(2)) && at(3) == 0) return kUtf16Le;
    return LooksLikeUtf8(b) ? kUtf8 : kCp1252;
}

void CCsvReader::Decode()
{
    m_Encoding = DetectEncoding(m_Text);
    m_nLossy = 0;
    if (m_Encoding != kCp1252) {
        const std::string& bytes = m_Text;
        WideBuffer wide;
        if (m_Encoding == kUtf8 || m_Encoding == kUtf8Bom) {
            const size_t skip = m_Encoding == kUtf8Bom ? 3 : 0;
            wide = Utf8ToWide16(bytes.data() + skip, bytes.size() - skip);
        } else {
            // UTF-16 may have been detected from its letters alone, so two bytes are skipped only
            // if a mark is really there.
            const size_t skip = bytes.size() >= 2 && (static_cast<BYTE>(bytes[0]) == 0xFF || static_cast<BYTE>(bytes[0]) == 0xFE) &&
                                        (static_cast<BYTE>(bytes[1]) == 0xFE || static_cast<BYTE>(bytes[1]) == 0xFF)
                                    ? 2
                                    : 0;
            const bool le = m_Encoding == kUtf16Le;
            wide.reserve((bytes.size() - skip) / 2);
            // Stops before a lone last byte, which is counted below instead of being paired with
            // data past the end.
            for (size_t i = skip; i + 1 < bytes.size(); i += 2) {
                const BYTE lo = static_cast<BYTE>(bytes[le ? i : i + 1]);
                const BYTE hi = static_cast<BYTE>(bytes[le ? i + 1 : i]);
                wide.push_back(static_cast<WCHAR>(lo | hi << 8));
            }
            if ((bytes.size() - skip) % 2) ++m_nLossy;  // a torn last unit
        }
        std::string text;
        text.reserve(wide.size());
        for (size_t i = 0; i < wide.size(); ++i) {
            const WCHAR w = wide[i];
            const int c = w == 0xFFFD ? -1 : WideCharToCp1252(w);
            if (c >= 0) {
                text.push_back(static_cast<char>(c));
                continue;
            }
            // Ill-formed UTF-8 arrives here as U+FFFD, so it counts as a loss just like a
            // character the code page lacks.
            ++m_nLossy;
            text.push_back('?');
            // A surrogate pair is one character.
            if (w >= 0xD800 && w <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) ++i;
        }
        m_Text.swap(text);
    }
    // NULs would end the texts early.
    if (std::memchr(m_Text.data(), 0, m_Text.size())) {
        // Has to follow the conversion: in UTF-16 the zero bytes are halves of ordinary
        // characters. Text already in Windows-1252 passes through here as well.
        const size_t before = m_Text.size();
        m_Text.erase(std::remove(m_Text.begin(), m_Text.end(), '\0'), m_Text.end());
        m_nLossy += static_cast<int>(before - m_Text.size());
    }
}

// Counts the candidates outside quotes. Semicolon or tab must beat both others outright, so
// "a;b,c" with one of each gives a comma, as does a line with no separator.
char CCsvReader::DetectSeparator(const char* line, size_t length)
{
    int tabs = 0, semis = 0, commas = 0;
    bool quoted = false;
    for (size_t i = 0; i < length; ++i) {
        const char c = line[i];
        // A doubled quote flips the state twice and so changes nothing.
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted) {
            tabs += c == '\t';
            semis += c == ';';
            commas += c == ',';
        }
    }
    if (semis > commas && semis > tabs) return ';';
    if (tabs > commas && tabs > semis) return '\t';
    return ',';
}

void CCsvReader::Start()
{
    m_nPos = 0;
    m_nLine = 1;
    m_nDroppedFields = 0;
    const size_t end = m_Text.find_first_of("\r\n");
    const size_t lineEnd = end == std::string::npos ? m_Text.size() : end;
    size_t next = lineEnd;
    if (next < m_Text.size()) next += m_Text.compare(next, 2, "\r\n") == 0 ? 2 : 1;
    if (lineEnd >= 5 && (m_Text.compare(0, 4, "sep=") == 0 || m_Text.compare(0, 4, "SEP=") == 0 ||
                         m_Text.compare(0, 4, "Sep=") == 0)) {
        m_cSeparator = m_Text[4];
        m_nPos = next;
        m_nLine = 2;
    } else {
        m_cSeparator = DetectSeparator(m_Text.data(), lineEnd);
    }
    // Rewind returns to this point, behind a "sep=" line.
    m_nStart = m_nPos;
    m_nStartLine = m_nLine;
}

void CCsvReader::SetBytes(const std::string& bytes)
{
    m_Text = bytes;
    Decode();
    Start();
}

CCsvReader::Result CCsvReader::OpenFile(const CString& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) return kOpenFailed;
    const ULONGLONG length = file.GetLength();
    // Up to here a failure leaves the previously loaded text in place; the later ones go through
    // fail, which empties it.
    if (length > static_cast<ULONGLONG>(kMaxFileBytes)) return kTooLarge;
    // Read in pieces straight onto the text: no zero-filled buffer of the
    // file's size, no second copy of a Windows-1252 file.
    const auto fail = [this](Result result) {
        m_Text.clear();
        // Resets the position on the empty text, so ReadRecord then returns FALSE.
        Start();
        return result;
    };
    m_Text.clear();
    try {
        m_Text.reserve(static_cast<size_t>(length));
        std::unique_ptr<char[]> piece(new char[kReadPiece]);
        for (;;) {
            const UINT n = file.Read(piece.get(), kReadPiece);
            if (n == 0) break;
            // The length was checked before reading, so the limit is applied again to what really
            // arrives.
            if (m_Text.size() + n > static_cast<size_t>(kMaxFileBytes)) return fail(kTooLarge);  // grew while read
            m_Text.append(piece.get(), n);
        }
    } catch (const std::bad_alloc&) {
        // Lack of memory is reported as a file that is too large.
        return fail(kTooLarge);
    }
    // A read of 0 bytes ends the loop; only this check separates the end of the file from a failed
    // read.
    if (file.GetLastOsError() != 0) return fail(kReadFailed);
    Decode();
    Start();
    return kOk;
}

void CCsvReader::Rewind()
{
    m_nPos = m_nStart;
    m_nLine = m_nStartLine;
    // Dropped fields are counted per pass. The separator and m_nLossy belong to the loaded text
    // and stay.
    m_nDroppedFields = 0;
}

size_t CCsvReader::FindClosingQuote(size_t open) const
{
    // Linear over a file: after one quote found no partner, every later
    // quote run is of even length, so a later quoted field closes in its run.
    size_t i = open + 1;
    const size_t n = m_Text.size();
    for (;;) {
        i = m_Text.find('"', i);
        if (i == std::string::npos) return std::string::npos;
        // A doubled quote is content and is stepped over as a pair: in "a""b" with the opening
        // quote at 0, the pair at 2 and 3 is skipped and 5 is returned.
        if (i + 1 < n && m_Text[i + 1] == '"') {
            i += 2;
            continue;
        }
        return i;
    }
}

BOOL CCsvReader::ReadRecord(CStringArray& fields)
{
    const size_t n = m_Text.size();
    const char* text = m_Text.data();
    // Empty lines are no records.
    while (m_nPos < n && (text[m_nPos] == '\r' || text[m_nPos] == '\n')) {
        // A CR directly before an LF is not counted, since the LF counts for both.
        if (text[m_nPos] == '\n' || m_nPos + 1 >= n || text[m_nPos + 1] != '\n') ++m_nLine;
        ++m_nPos;
    }
    if (m_nPos >= n) {
        fields.RemoveAll();
        return FALSE;
    }
    // Taken before the fields are read, because line breaks inside quotes move m_nLine on.
    m_nRecordLine = m_nLine;
    const char sep = m_cSeparator;
    // The fields of the last record keep their buffers for this one.
    int count = 0;
    const auto put = [&](const char* value, size_t length) {
        // Surplus fields are counted but not stored; parsing continues, so the next record still
        // starts at the right place.
        if (count >= kMaxFields) {
            ++m_nDroppedFields;
            return;
        }
        if (count < fields.GetSize()) {
            fields.ElementAt(count).SetString(value, static_cast<int>(length));
        } else {
            fields.Add(CString(value, static_cast<int>(length)));
        }
        ++count;
    };
    for (;;) {
        size_t i = m_nPos;
        bool quoted = false;
        if (i < n && text[i] == '"') {
            const size_t close = FindClosingQuote(i);
            if (close != std::string::npos) {
                m_Field.clear();
                for (size_t k = i + 1; k < close; ++k) {
                    const char c = text[k];
                    if (c == '"') ++k;  // "" -> "
                    // Line breaks inside quotes belong to the field but still advance the line
                    // number, CR LF once.
                    if (c == '\n' || (c == '\r' && (k + 1 >= close || text[k + 1] != '\n'))) ++m_nLine;
                    m_Field.push_back(c);
                }
                i = close + 1;
                quoted = true;
            } else {
                ++i;  // unbalanced: the text after the quote, to the end of the line
            }
        }
        size_t end = i;
        while (end < n && text[end] != sep && text[end] != '\r' && text[end] != '\n') ++end;
        if (quoted) {
            // Text between the closing quote and the separator is kept: "ab"c gives abc.
            m_Field.append(text + i, end - i);
            put(m_Field.data(), m_Field.size());
        } else {
            put(text + i, end - i);
        }
        m_nPos = end;
        if (end < n && text[end] == sep) {
            // Going round again after a separator yields a field even at the end of the line, so
            // "a;b;" has three fields, the last one empty.
            ++m_nPos;
            continue;
        }
        // End of the line (or of the text).
        if (m_nPos < n) {
            m_nPos += m_Text.compare(m_nPos, 2, "\r\n") == 0 ? 2 : 1;
            ++m_nLine;
        }
        // Cuts off fields left over from a longer record before.
        fields.SetSize(count);
        return TRUE;
    }
}

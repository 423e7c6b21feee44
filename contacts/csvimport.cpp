/*
 * Turns CSV text into stored contacts. ReadHeader or ReadHeaderFromBytes must come first: it fills
 * m_Columns and the parallel m_Targets, which ApplyMapping or the caller then sets. For each data
 * row of Run, BuildContact makes a contact, AppendKey makes its duplicate key, and m_Keys decides
 * whether the row is new before the batch takes it. BuildContact and Run both add to m_Counts,
 * which FormatImportResult turns into the closing text.
 */
#include "contacts/csvimport.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string_view>

#include "base/date.h"
#include "base/language.h"
#include "contacts/adress.h"
#include "contacts/namestring.h"
#include "fw/casemap.h"
#include "store/insertbatch.h"
#include "store/varbase.h"

namespace {

// Where a target's value goes: the text index, or -1 for the targets with
// rules of their own.
int TextIndexOf(int target)
{
    // Each target with -1 here needs its own case in BuildContact, except 0, which is passed over
    // there: the default case uses this result as an index into feld without a check.
    static const int kIndex[IMPORT_TARGET_COUNT] = {
        -1, FIELD_NUMBER, FIELD_COMPANY, -1, FIELD_NAME, -1, -1,
        FIELD_STREET, FIELD_CITY, -1, -1, FIELD_COUNTRY, FIELD_PHONE, FIELD_OFFICE,
        FIELD_MOBILE, FIELD_FAX, FIELD_EMAIL, FIELD_WEB, -1, FIELD_EXTRA1, FIELD_EXTRA2,
        FIELD_EXTRA3};
    return target >= 0 && target < IMPORT_TARGET_COUNT ? kIndex[target] : -1;
}

const char kKeySeparator = '\x1F';  // values lose every control character but LF

// Letters and digits for the whole-word test in Guess. The values from 0x8A on take in the
// accented letters of code page 1252, so an umlaut does not end a word.
bool IsWordChar(char c)
{
    const BYTE b = static_cast<BYTE>(c);
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b >= 0xC0 || b == 0x8A ||
           b == 0x8C || b == 0x8E || b == 0x9A || b == 0x9C || b == 0x9E || b == 0x9F;
}

// Drops CR, TAB and the other control characters except LF; trims blanks.
CString CleanValue(const CString& value)
{
    CString out;
    const char* text = value.GetString();
    const int n = value.GetLength();
    bool clean = true;
    // The cast matters where char is signed: an umlaut would be negative there, compare below 0x20
    // and be dropped as a control character.
    for (int i = 0; i < n && clean; ++i) clean = static_cast<BYTE>(text[i]) >= 0x20 || text[i] == '\n';
    if (clean) {
        out = value;
    } else {
        for (int i = 0; i < n; ++i) {
            const char c = text[i];
            if (static_cast<BYTE>(c) >= 0x20 || c == '\n') out.AppendChar(c);
        }
    }
    out.Trim(' ');
    return out;
}

// The separator follows every part, empty ones too, so text cannot move from one field to the next
// unnoticed: "ab" and "c" give another key than "a" and "bc".
void AppendKeyPart(std::string& key, const CString& text)
{
    const char* p = text.GetString();
    const int n = text.GetLength();
    for (int i = 0; i < n; ++i) {
        const char c = static_cast<char>(Cp1252ToLower(static_cast<unsigned char>(p[i])));
        if (c != ' ') key.push_back(c);
    }
    key.push_back(kKeySeparator);
}

// The 32-bit count wraps after about 49.7 days; Run uses only differences of two readings, which
// unsigned arithmetic keeps right across the wrap.
DWORD SteadyTicks()
{
    using namespace std::chrono;
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

CString GetImportTargetText(int target)
{
    if (target <= 0 || target >= IMPORT_TARGET_COUNT) return "-";
    return GetTranslatedString(1119 + static_cast<UINT>(target));
}

CSalutationWords::CSalutationWords()
{
    // Salutation words and their letter forms ("Herrn", "Herrn und Frau"),
    // then the short forms; matched longest first.
    for (int a = 0; a <= 5; ++a) {
        if (a == ANREDE_NONE) continue;
        Add(GetAnredeWord(a), a);
        Add(GetAnredeLetterForm(a), a);
    }
    Add(GetTranslatedString(199), 0);
    Add(GetTranslatedString(200), 1);
    Add(GetTranslatedString(1169), 3);
    // Longest first, so that "herrn und frau" is tried before the "herrn" inside it.
    std::stable_sort(m_Words.begin(), m_Words.end(),
                     [](const Word& a, const Word& b) { return a.text.size() > b.text.size(); });
}

void CSalutationWords::Add(const CString& word, int value)
{
    CString lower(word);
    lower.MakeLower();
    std::string text(lower.GetString(), static_cast<size_t>(lower.GetLength()));
    if (text.empty()) return;
    for (const Word& w : m_Words) {
        if (w.text == text) return;
    }
    m_Words.push_back({text, value});
}

int CSalutationWords::Guess(const CString& text) const
{
    CString lower(text);
    lower.MakeLower();
    const std::string s(lower.GetString(), static_cast<size_t>(lower.GetLength()));
    for (const Word& w : m_Words) {
        const std::string& needle = w.text;
        for (size_t at = s.find(needle); at != std::string::npos; at = s.find(needle, at + 1)) {
            const size_t end = at + needle.size();
            // A boundary is asked for only where the needle itself has a word character at that
            // end. "hr." ends in a dot, so it is found in "hr.x", while "frau" is not found in
            // "frauen".
            const bool startOk = at == 0 || !IsWordChar(s[at - 1]) || !IsWordChar(needle.front());
            const bool endOk = end == s.size() || !IsWordChar(s[end]) || !IsWordChar(needle.back());
            if (startOk && endOk) return w.value;
        }
    }
    return ANREDE_NONE;
}

int GuessSalutation(const CString& text) { return CSalutationWords().Guess(text); }

// One pass collects up to three numbers, then their digit counts and the separator decide the
// order. The outputs are written only on success, so the caller's values survive a FALSE.
BOOL ParseImportDate(const CString& text, int* day, int* month, int* year)
{
    CString t(text);
    t.Trim();
    int parts[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int count = 0;
    char sep = 0;
    for (int i = 0; i < t.GetLength(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            if (count == 0) count = 1;
            if (digits[count - 1] >= 4) return FALSE;
            parts[count - 1] = parts[count - 1] * 10 + (c - '0');
            ++digits[count - 1];
        } else if ((c == '.' || c == '/' || c == '-') && count >= 1 && count < 3 && digits[count - 1] > 0 &&
                   (sep == 0 || sep == c)) {
            sep = c;
            ++count;
        } else if (c == ' ' && count == 3) {
            break;  // a time of day after the date is ignored
        } else {
            return FALSE;
        }
    }
    // The third number may still be missing: "5.3. 2020" stops at the blank with count 3 and no
    // year digits, and is refused.
    if (count != 3 || digits[2] == 0) return FALSE;
    int d, m, y;
    if (sep == '-' && digits[0] == 4) {
        y = parts[0];
        m = parts[1];
        d = parts[2];
    } else if (sep != '-' && digits[0] <= 2 && digits[1] <= 2) {
        d = parts[0];
        m = parts[1];
        y = parts[2];
        // Two-digit years turn at 50: 50 becomes 2050, 51 becomes 1951. A year of three or four
        // digits is taken as written.
        if (digits[2] <= 2) y += y <= 50 ? 2000 : 1900;
    } else {
        return FALSE;
    }
    // The month is checked first, so GetMonthLength is asked only about months 1 to 12. 30.02.2024
    // fails here because that month has 29 days.
    if (m < 1 || m > 12 || y < 1 || y > 2999 || d < 1 || d > CDate::GetMonthLength(m, y)) return FALSE;
    *day = d;
    *month = m;
    *year = y;
    return TRUE;
}

CCsvImport::CCsvImport() : m_Ticks(SteadyTicks) {}

CCsvImport::HeaderResult CCsvImport::TakeHeader()
{
    m_Columns.RemoveAll();
    m_Targets.clear();
    CStringArray cells;
    if (!m_Reader.ReadRecord(cells) || cells.GetSize() < 2) return kHeaderUnknownFormat;
    for (int i = 0; i < cells.GetSize(); ++i) {
        CString name = CleanValue(cells[i]);
        name.Replace("\n", " ");
        m_Columns.Add(name);
    }
    m_Targets.assign(static_cast<size_t>(m_Columns.GetSize()), 0);
    return kHeaderOk;
}

CCsvImport::HeaderResult CCsvImport::ReadHeader(const CString& path)
{
    m_Columns.RemoveAll();
    m_Targets.clear();
    switch (m_Reader.OpenFile(path)) {
    case CCsvReader::kOk: return TakeHeader();
    case CCsvReader::kTooLarge: return kHeaderTooLarge;
    default: return kHeaderOpenFailed;
    }
}

CCsvImport::HeaderResult CCsvImport::ReadHeaderFromBytes(const std::string& bytes)
{
    m_Reader.SetBytes(bytes);
    return TakeHeader();
}

void CCsvImport::ApplyMapping(const CStringArray& lines)
{
    for (int c = 0; c < m_Columns.GetSize(); ++c) {
        int target = 0;
        for (int t = 0; t < IMPORT_TARGET_COUNT && t < lines.GetSize(); ++t) {
            if (!lines[t].IsEmpty() && lines[t].CompareNoCase(m_Columns[c]) == 0) {
                target = t;
                break;
            }
        }
        m_Targets[static_cast<size_t>(c)] = target;
    }
}

void CCsvImport::MakeMappingLines(CStringArray& lines) const
{
    lines.RemoveAll();
    for (int t = 0; t < IMPORT_TARGET_COUNT; ++t) lines.Add(CString());
    for (int c = 0; c < m_Columns.GetSize(); ++c) {
        const int t = m_Targets[static_cast<size_t>(c)];
        if (t > 0 && t < IMPORT_TARGET_COUNT) lines[t] = m_Columns[c];
    }
}

BOOL CCsvImport::HasNameColumn() const
{
    for (int t : m_Targets) {
        if (t == IMPORT_NAME || t == IMPORT_FIRST_NAME || t == IMPORT_LAST_NAME) return TRUE;
    }
    return FALSE;
}

std::string CCsvImport::MakeKey(const CAdress& rec)
{
    std::string key;
    AppendKey(rec, key);
    return key;
}

// Appends without clearing, so callers empty the key first. With "|" for the separator, company "A
// B", name "C D", no street and city "12 E" give "ab|cd||12e|".
void CCsvImport::AppendKey(const CAdress& rec, std::string& key)
{
    for (int index : {FIELD_COMPANY, FIELD_NAME, FIELD_STREET, FIELD_CITY}) AppendKeyPart(key, rec.feld[index]);
}

void CImportKeys::Clear()
{
    m_Slots.clear();
    m_Text.clear();
    m_nCount = 0;
}

// The size starts at 1024 and doubles, so it stays a power of two and "& mask" works as a
// remainder. Entries move by their stored hash, and their offsets stay valid because the key text
// is not touched.
void CImportKeys::Grow()
{
    std::vector<Slot> old;
    old.swap(m_Slots);
    m_Slots.resize(old.empty() ? 1024 : old.size() * 2);
    const size_t mask = m_Slots.size() - 1;
    for (const Slot& slot : old) {
        if (!slot.used) continue;
        size_t i = slot.hash & mask;
        while (m_Slots[i].used) i = (i + 1) & mask;
        m_Slots[i] = slot;
    }
}

bool CImportKeys::Insert(const std::string& key)
{
    // Runs before the mask is taken, because Grow changes the size. With 1024 slots the 513th key
    // gives 1026 > 1024 and doubles the table; at least half the slots thus stay free, which ends
    // the probing loop below.
    if ((m_nCount + 1) * 2 > m_Slots.size()) Grow();
    const size_t hash = std::hash<std::string_view>()(key);
    const size_t mask = m_Slots.size() - 1;
    size_t i = hash & mask;
    for (; m_Slots[i].used; i = (i + 1) & mask) {
        const Slot& slot = m_Slots[i];
        if (slot.hash == hash && slot.length == key.size() && m_Text.compare(slot.offset, slot.length, key) == 0) {
            return false;
        }
    }
    Slot& slot = m_Slots[i];
    slot.used = true;
    slot.hash = hash;
    slot.offset = m_Text.size();
    slot.length = key.size();
    m_Text += key;
    ++m_nCount;
    return true;
}

BOOL CCsvImport::BuildContact(const CStringArray& cells, CAdress& rec)
{
    rec.Reset();
    rec.anrede = ANREDE_NONE;
    CString first, last, postcode, city;
    bool anyValue = false;
    const int n = std::min(static_cast<int>(cells.GetSize()), static_cast<int>(m_Targets.size()));
    for (int j = 0; j < n; ++j) {
        const int target = m_Targets[static_cast<size_t>(j)];
        if (target <= 0 || target >= IMPORT_TARGET_COUNT) continue;
        const CString value = CleanValue(cells[j]);
        // Only cells of assigned columns get here, so a row with text solely in unassigned columns
        // counts as empty too.
        if (!value.IsEmpty()) anyValue = true;
        switch (target) {
        case IMPORT_ANREDE:
            if (!m_pSalutations) m_pSalutations.reset(new CSalutationWords);
            rec.anrede = m_pSalutations->Guess(value);
            break;
        case IMPORT_NAME: {
            // Examples: "Last, First, Dr." becomes "First Last", without the part after the second
            // comma; "Last," becomes "Last"; ", First" becomes "First".
            const int comma = value.Find(',');
            if (comma < 0) {
                rec.feld[FIELD_NAME] = value;
                break;
            }
            CString before = value.Left(comma);
            CString after = value.Mid(comma + 1);
            const int more = after.Find(',');
            if (more >= 0) after = after.Left(more);
            before.Trim(' ');
            after.Trim(' ');
            rec.feld[FIELD_NAME] = after.IsEmpty() ? before : after + " " + before;
            rec.feld[FIELD_NAME].Trim(' ');
            break;
        }
        // Parts are held back until all cells are read, so the order of the columns does not
        // matter.
        case IMPORT_FIRST_NAME: first = value; break;
        case IMPORT_LAST_NAME: last = value; break;
        case IMPORT_POSTCODE: postcode = value; break;
        case IMPORT_CITY: city = value; break;
        case IMPORT_BIRTHDAY: {
            int d = 0, m = 0, y = 0;
            rec.gebdat.Clear();
            if (value.IsEmpty()) break;
            if (ParseImportDate(value, &d, &m, &y)) {
                rec.gebdat.SetOrClear(d, m, y);
            } else {
                ++m_Counts.badDates;
            }
            break;
        }
        default: rec.feld[TextIndexOf(target)] = value; break;
        }
    }
    // Parts replace a full-name (city-line) value only when one holds text,
    // so empty part columns never wipe a filled full column.
    if (!first.IsEmpty() || !last.IsEmpty()) {
        rec.feld[FIELD_NAME] = first.IsEmpty() ? last : (last.IsEmpty() ? first : first + " " + last);
        rec.feld[FIELD_NAME].Trim(' ');
    }
    if (!postcode.IsEmpty() || !city.IsEmpty()) {
        rec.feld[FIELD_CITY] = postcode.IsEmpty() ? city : (city.IsEmpty() ? postcode : postcode + " " + city);
        rec.feld[FIELD_CITY].Trim(' ');
    }
    // A width of 0 or less means no limit. Cutting happens before Run builds the key, so a long
    // value is compared in the same cut form in which an earlier import stored it.
    for (int i = 0; i < ADRESS_TEXT_COUNT; ++i) {
        const int width = GetAdressFieldWidth(i);
        if (width > 0 && rec.feld[i].GetLength() > width) {
            rec.feld[i] = rec.feld[i].Left(width);
            rec.feld[i].TrimRight(' ');
            ++m_Counts.cut;
        }
    }
    // Set by Run when no column holds the salutation. An unclear gender leaves ANREDE_NONE from
    // above.
    if (m_bGuessSalutation && !rec.feld[FIELD_NAME].IsEmpty()) {
        switch (CNameString(rec.feld[FIELD_NAME]).GetGender()) {
        case 1: rec.anrede = 0; break;
        case 2: rec.anrede = 1; break;
        default: break;
        }
    }
    if (m_nGroup >= 0 && m_nGroup < ADRESS_GROUP_COUNT) rec.gruppen[m_nGroup] = 1;
    return anyValue;
}

// Seeds the set with the contacts already stored, so that one Insert in Run finds duplicates of
// both the store and earlier rows.
BOOL CCsvImport::CollectStoredKeys()
{
    m_Keys.Clear();
    CAdress rec;
    while (rec.ReadNext()) {
        m_Key.clear();
        AppendKey(rec, m_Key);
        m_Keys.Insert(m_Key);
    }
    return TRUE;
}

CCsvImport::Outcome CCsvImport::Run(const std::atomic<bool>& cancel, const std::function<void(UINT, UINT)>& progress,
                                    const CString& path)
{
    m_Counts = CImportCounts();
    if (!path.IsEmpty()) {
        if (m_Reader.OpenFile(path) != CCsvReader::kOk) return kFileFailed;
    }
    // ReadHeader leaves the reader behind the header, so go back and read that record once more to
    // pass over it; the loop below then starts at the first data row.
    m_Reader.Rewind();
    CStringArray cells;
    if (!m_Reader.ReadRecord(cells)) return kFinished;  // not even the header
    m_bGuessSalutation = std::find(m_Targets.begin(), m_Targets.end(), IMPORT_ANREDE) == m_Targets.end();
    m_pSalutations.reset(new CSalutationWords);
    CollectStoredKeys();

    CVarInsertBatch batch(IMPORT_BATCH_RECORDS);
    CAdress rec;
    const UINT total = static_cast<UINT>(std::min<size_t>(m_Reader.GetLength(), 0xFFFFFFFFu));
    DWORD last = m_Ticks();
    if (progress) progress(0, total);
    Outcome outcome = kFinished;
    while (!cancel.load()) {
        if (!m_Reader.ReadRecord(cells)) break;
        if (progress) {
            const DWORD now = m_Ticks();
            if (now - last >= 50) {
                last = now;
                progress(static_cast<UINT>(std::min<size_t>(m_Reader.GetPosition(), total)), total);
            }
        }
        if (!BuildContact(cells, rec)) {
            ++m_Counts.empty;
            continue;
        }
        if (rec.feld[FIELD_NAME].IsEmpty() && rec.feld[FIELD_COMPANY].IsEmpty()) {
            ++m_Counts.skipped;
            continue;
        }
        m_Key.clear();
        AppendKey(rec, m_Key);
        // Insert tests and remembers in one step, before the row is written, so a repeat is caught
        // even while the first one still waits in the batch.
        if (!m_Keys.Insert(m_Key)) {
            ++m_Counts.duplicates;
            continue;
        }
        // A failed send drops the rows of its batch.
        if (!batch.Add(rec)) {
            outcome = kStoreFailed;
            break;
        }
    }
    if (outcome == kFinished && cancel.load()) outcome = kCancelled;
    // What was read before a cancel is stored too: whole records only.
    if (outcome != kStoreFailed && !batch.Flush(rec)) outcome = kStoreFailed;
    // Read only after Flush, since the last, partly filled batch is written there.
    m_Counts.imported = batch.GetWritten();
    m_Counts.lossy = m_Reader.GetLossyChars() + m_Reader.GetDroppedFields();
    if (progress) progress(total, total);
    return outcome;
}

// Finished and cancelled runs share text 195. Apart from 44001 the texts used here are format
// strings, each given one int.
CString FormatImportResult(CCsvImport::Outcome outcome, const CImportCounts& counts)
{
    CString text;
    if (outcome == CCsvImport::kStoreFailed) {
        text.Format(GetTranslatedString(44000), counts.imported);
    } else if (outcome == CCsvImport::kFileFailed) {
        text = GetTranslatedString(44001);
    } else {
        text.Format(GetTranslatedString(195), counts.imported);
    }
    const struct {
        int count;
        UINT id;
    } notes[] = {{counts.duplicates, 44002}, {counts.skipped, 44003}, {counts.badDates, 44004}, {counts.cut, 44005}, {counts.lossy, 44006}};
    for (const auto& note : notes) {
        if (note.count <= 0) continue;
        CString line;
        line.Format(GetTranslatedString(note.id), note.count);
        text += "<br>" + line;
    }
    return text;
}

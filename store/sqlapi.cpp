/*
 * Holds database rows as named text fields and keeps lists of such rows, found by id where the
 * list is indexed. Rows come in as tab-separated text, from a scrambled key=value file or through
 * a CVarBuffer; a typed getter converts the text on first use and keeps the result in the field's
 * slot. SetField sets text and slot together, so that no slot outlives its text. Const getters
 * write the slot, so threads that share a row need a lock even for reading. A field should be read
 * as one kind: GetLong on a slot filled by GetDate returns the packed date.
 */
#include "store/sqlapi.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <tuple>
#include <utility>
#include <vector>

#include "base/filehelpers.h"
#include "base/numformat.h"
#include "base/scramble.h"
#include "base/syshelpers.h"
#include "fw/stdiofile.h"
#include "store/varbuffer.h"

namespace {

// Goes through DWORD so that unsigned ids above the signed range keep their bits: "4294967295"
// becomes -1, and a cast back to DWORD restores it.
LONG ParseLong(const CString& text)
{
    return static_cast<LONG>(static_cast<DWORD>(std::strtoll(text.GetString(), nullptr, 10)));
}

// GetText returns a reference, so a missing field needs an empty text that outlives the call.
const CString& EmptyText()
{
    static const CString empty;
    return empty;
}

// Year from bit 9 up, month in bits 5 to 8, day in bits 0 to 4: 2024-03-15 gives 2024 * 512 + 3 *
// 32 + 15 = 1036399. An empty date is 0, which UnpackDate knows by its day 0.
LONG PackDate(const CDate& date)
{
    if (date.IsEmpty()) return 0;
    return static_cast<LONG>((static_cast<DWORD>(date.GetYear()) << 9) | ((date.GetMonth() & 15) << 5) |
                             (date.GetDay() & 31));
}

CDate UnpackDate(LONG packed)
{
    CDate date;
    DWORD value = static_cast<DWORD>(packed);
    date.m_nYear = static_cast<int>(value >> 9);
    date.m_nMonth = static_cast<int>((value >> 5) & 15);
    date.m_nDay = static_cast<int>(value & 31);
    if (date.m_nDay < 1) date.Clear();
    return date;
}

// The packed form only reaches from 2000 to August 2042 in a signed slot;
// any other stamp stays unconverted and is read from its text each time.
LONG PackStamp(const CTimeStamp& stamp)
{
    if (stamp.IsEmpty()) return 0;
    if (stamp.m_nYear < 2000 || stamp.m_nYear > 2042 || (stamp.m_nYear == 2042 && stamp.m_nMonth > 8)) {
        return CSqlItem::kNotConverted;
    }
    return static_cast<LONG>(stamp.GetKey());
}

// Months since January 2000 lie from bit 22 up: 290 gives 290 / 12 + 2000 = 2024 and 290 % 12 + 1
// = 3, March. August 2042 is month 511, the last that leaves the sign bit clear.
CTimeStamp UnpackStamp(LONG packed)
{
    DWORD value = static_cast<DWORD>(packed);
    CTimeStamp stamp;
    if (((value >> 17) & 31) == 0) return stamp;
    DWORD months = value >> 22;
    stamp.m_nYear = static_cast<int>(months / 12 + 2000);
    stamp.m_nMonth = static_cast<int>(months % 12 + 1);
    stamp.m_nDay = static_cast<int>((value >> 17) & 31);
    stamp.m_nHour = static_cast<int>((value >> 12) & 31);
    stamp.m_nMinute = static_cast<int>((value >> 6) & 63);
    stamp.m_nSecond = static_cast<int>(value & 63);
    CTimeStamp checked;
    checked = stamp;  // an invalid stamp becomes the zero stamp
    return checked;
}

// Splits at every occurrence of sep; an empty text gives one empty piece.
std::vector<CString> SplitAll(const CString& text, const char* sep)
{
    std::vector<CString> parts;
    const size_t sepLength = std::strlen(sep);
    int start = 0;
    for (;;) {
        int at = text.Find(sep, start);
        if (at < 0) {
            parts.push_back(text.Mid(start));
            return parts;
        }
        parts.push_back(text.Mid(start, at - start));
        start = at + static_cast<int>(sepLength);
    }
}

// DecodeValue changes only a text with a backslash or an ampersand.
bool NeedsDecoding(const CString& text) { return text.Find('\\') >= 0 || text.Find('&') >= 0; }

}  // namespace

const CSqlItem::Field* CSqlItem::FindField(const char* name) const
{
    auto it = m_Fields.find(std::string_view(name ? name : ""));
    return it == m_Fields.end() ? nullptr : &it->second;
}

// One search serves both cases: lower_bound finds the name or the place where it belongs, and that
// place is the hint for the insert.
CSqlItem::Field& CSqlItem::FieldToSet(const char* name)
{
    const std::string_view key(name ? name : "");
    auto it = m_Fields.lower_bound(key);
    if (it == m_Fields.end() || m_Fields.key_comp()(key, it->first)) {
        it = m_Fields.emplace_hint(it, std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple());
    }
    return it->second;
}

void CSqlItem::SetField(const char* name, const CString& text, LONG slot)
{
    Field& field = FieldToSet(name);
    field.text = text;
    field.slot = slot;
}

void CSqlItem::SetField(const char* name, CString&& text, LONG slot)
{
    Field& field = FieldToSet(name);
    field.text = std::move(text);
    field.slot = slot;
}

// id and stamp stay this row's own; the other fields arrive with their slots, converted or not.
void CSqlItem::MergeFields(const CSqlItem& other)
{
    for (const auto& field : other.m_Fields) {
        if (field.first == "id" || field.first == "stamp") continue;
        m_Fields[field.first] = field.second;
    }
}

// The reference points into the row and must not be used once that field is removed. FindText
// tells a missing field from an empty one, which this cannot.
const CString& CSqlItem::GetText(const char* name) const
{
    const Field* field = FindField(name);
    return field ? field->text : EmptyText();
}

const CString* CSqlItem::FindText(const char* name) const
{
    const Field* field = FindField(name);
    return field ? &field->text : nullptr;
}

void CSqlItem::SetText(const char* name, const CString& text) { SetField(name, text, kNotConverted); }

void CSqlItem::SetText(const char* name, CString&& text) { SetField(name, std::move(text), kNotConverted); }

BOOL CSqlItem::HasField(const char* name) const { return FindField(name) != nullptr; }

LONG CSqlItem::GetLong(const char* name) const
{
    const Field* field = FindField(name);
    if (!field) return 0;
    if (field->slot == kNotConverted) field->slot = ParseLong(field->text);
    return field->slot;
}

int CSqlItem::GetInt(const char* name) const { return static_cast<int>(GetLong(name)); }

// Parsed at each call, as a LONG slot is too narrow for 64 bits.
ULONGLONG CSqlItem::GetULong(const char* name) const
{
    const Field* field = FindField(name);
    return field ? static_cast<ULONGLONG>(std::strtoull(field->text.GetString(), nullptr, 10)) : 0;
}

void CSqlItem::SetNumber(const char* name, LONGLONG value, LONG slot)
{
    char text[kDecimalMaxChars];
    SetField(name, CString(text, static_cast<int>(WriteDecimal(text, value) - text)), slot);
}

// The text keeps the unsigned value while the slot holds its bits: 4294967295 is stored with slot
// -1, just as ParseLong would give.
void CSqlItem::SetULong(const char* name, DWORD value) { SetNumber(name, value, static_cast<LONG>(value)); }

void CSqlItem::SetLong(const char* name, LONG value) { SetNumber(name, value, value); }

void CSqlItem::SetInt(const char* name, int value) { SetNumber(name, value, value); }

void CSqlItem::GetDate(const char* name, CDate& date) const
{
    date.Clear();
    const Field* field = FindField(name);
    if (!field) return;
    if (field->slot == kNotConverted) {
        date.ParseSql(field->text);
        // A text that yields an empty date is kept as 0, so later reads skip the parsing.
        field->slot = PackDate(date);
        return;
    }
    date = UnpackDate(field->slot);
}

CDate CSqlItem::GetDateValue(const char* name) const
{
    CDate date;
    GetDate(name, date);
    return date;
}

void CSqlItem::SetDate(const char* name, const CDate& date)
{
    CString text("0000-00-00");
    if (!date.IsEmpty()) text.Format("%04d-%02d-%02d", date.GetYear(), date.GetMonth(), date.GetDay());
    SetField(name, text, PackDate(date));
}

void CSqlItem::GetDateTime(CTimeStamp& stamp) const
{
    stamp.Clear();
    const Field* field = FindField("stamp");
    if (!field) return;
    if (field->slot == kNotConverted) {
        stamp.ParseSql(field->text);
        field->slot = PackStamp(stamp);
        return;
    }
    stamp = UnpackStamp(field->slot);
}

CTimeStamp CSqlItem::GetStamp() const
{
    CTimeStamp stamp;
    GetDateTime(stamp);
    return stamp;
}

void CSqlItem::SetDateTime(const CTimeStamp& stamp) { SetField("stamp", stamp.Format(), PackStamp(stamp)); }

int CSqlItem::GetTextLength() const
{
    int length = 0;
    for (const auto& field : m_Fields) length += static_cast<int>(field.first.size()) + field.second.text.GetLength();
    return length;
}

void CSqlItem::GetFieldNames(Uni::StringArray& names) const
{
    names.RemoveAll();
    for (const auto& field : m_Fields) names.Add(CString(field.first.c_str()));
}

// Must run after the text has been split: with "=" sent as "&#61;", a ":=" inside a value does not
// act as a separator.
CString CSqlItem::DecodeValue(const CString& escaped)
{
    CString value = UnescapeString(escaped);
    value.Replace("&#61;", "=");
    return value;
}

// A piece without ":=" makes an empty field, text after a second ":=" is dropped, and a repeated
// name keeps its last value. FALSE means that no field came out.
BOOL CSqlItem::ParseText(const CString& text)
{
    Clear();
    for (const CString& piece : SplitAll(text, "\t")) {
        std::vector<CString> parts = SplitAll(piece, ":=");
        if (parts[0].IsEmpty()) continue;
        SetText(parts[0], parts.size() > 1 ? DecodeValue(parts[1]) : CString());
    }
    return !m_Fields.empty();
}

// Values go to the names by position; an empty name skips its value, and names past the last value
// get no field. An empty text still counts as one empty value, so a first name that is not empty
// gets a field.
BOOL CSqlItem::ParseRow(const Uni::StringArray& names, const CString& text)
{
    Clear();
    // Values beyond the names have no field to go to and are dropped; the
    // reply parser refuses such lines before they get here.
    const char* value = text.GetString();
    const char* const end = value + text.GetLength();
    for (int i = 0; i < names.GetSize(); ++i) {
        const char* tab = static_cast<const char*>(std::memchr(value, '\t', static_cast<size_t>(end - value)));
        const char* valueEnd = tab ? tab : end;
        const CString& name = names.GetAt(i);
        if (!name.IsEmpty()) {
            CString piece(value, static_cast<int>(valueEnd - value));
            if (NeedsDecoding(piece)) piece = DecodeValue(piece);
            SetField(name, std::move(piece), kNotConverted);
        }
        if (!tab) break;
        value = tab + 1;
    }
    return !m_Fields.empty();
}

BOOL CSqlItem::WriteKeyValueFile(const CString& path) const
{
    CStdioFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText)) return FALSE;
    BOOL ok = TRUE;
    for (const auto& field : m_Fields) {
        CString value = field.second.text;
        // ReadKeyValueFile skips lines that do not have exactly one "=", so those in the value are
        // replaced.
        value.Replace("=", "&#003d;");
        CString line;
        line.Format("%s=%s", field.first.c_str(), value.GetString());
        // The write stands before ok so that later lines are still written after one has failed;
        // Close below stands first for the same reason.
        ok = file.WriteString(ScrambleString(line, 0) + "\n") && ok;
    }
    return file.Close() && ok;
}

BOOL CSqlItem::ReadKeyValueFile(const CString& path)
{
    Clear();
    if (!FileExists(path)) return TRUE;
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText)) return FALSE;
    CString line;
    while (file.ReadString(line)) {
        line.TrimRight("\r");
        std::vector<CString> parts = SplitAll(UnscrambleString(line), "=");
        if (parts.size() != 2) continue;
        parts[1].Replace("&#003d;", "=");
        SetText(parts[0], parts[1]);
    }
    file.Close();
    return TRUE;
}

void CSqlItem::SerializeValues(const Uni::StringArray& names, CVarBuffer& buffer, const CSqlItem* templ)
{
    if (buffer.IsWriting()) {
        // With equal counts the fields go out in map order without a look at names, which must
        // then be this row's own names in that order, as GetFieldNames lists them.
        if (GetFieldCount() == names.GetSize()) {
            for (auto& field : m_Fields) buffer.SerializeString(field.second.text);
            return;
        }
        for (int i = 0; i < names.GetSize(); ++i) {
            // The reader expects one text per name, so a name the row lacks is added to it as a
            // new field.
            Field& field = m_Fields[names.GetAt(i).GetString()];
            buffer.SerializeString(field.text);
        }
        return;
    }
    if (templ) {
        // Fields outside names keep the template's values; with templ equal to this, the row
        // already is that base.
        if (templ != this) Copy(*templ);
    } else {
        Clear();
    }
    for (int i = 0; i < names.GetSize(); ++i) {
        CString text;
        buffer.SerializeString(text);
        SetText(names.GetAt(i), text);
    }
}

// In an indexed list m_Ids runs parallel to m_Rows, and a row whose id is already held overwrites
// the old one in place. With ids 5 and 9 held and a bound of 9, 12 is appended unsearched, 7 is
// searched for and then appended, and 9 replaces its row. A row without an id counts as id 0.
// Returns the row's index, or -1 when it could not be added.
int CSqlItemList::Add(std::unique_ptr<CSqlItem> row)
{
    if (!row) return -1;
    if (m_bIndexed) {
        DWORD id = static_cast<DWORD>(row->GetLong("id"));
        // Rows mostly arrive in id order: an id above every one held
        // needs no search.
        const bool above = m_Ids.GetSize() == 0 || id > m_dwIdBound;
        int at = above ? -1 : m_Ids.Find(id);
        if (at >= 0 && at < m_Rows.GetSize()) {
            m_Rows.GetAt(at)->Copy(*row);
            return at;
        }
        try {
            m_Ids.Add(id);
        } catch (const std::bad_alloc&) {
            return -1;
        }
        int added = m_Rows.Add(std::move(row));
        if (added < 0) {
            // Takes the id back out so that both arrays stay equally long.
            m_Ids.RemoveAt(m_Ids.GetSize() - 1);
        } else if (above) {
            m_dwIdBound = id;
        }
        return added;
    }
    return m_Rows.Add(std::move(row));
}

int CSqlItemList::AddCopy(const CSqlItem& row)
{
    std::unique_ptr<CSqlItem> copy(new (std::nothrow) CSqlItem(row));
    return Add(std::move(copy));
}

// Rows pass through Add, so in an indexed list they replace rows with the same id. The ids of
// other are dropped because its rows are gone; its reply stamp stays.
void CSqlItemList::TakeRows(CSqlItemList& other)
{
    if (&other == this) return;
    for (std::unique_ptr<CSqlItem>& row : other.m_Rows.ReleaseAll()) Add(std::move(row));
    other.m_Ids.RemoveAll();
    other.m_dwIdBound = 0;
}

int CSqlItemList::AddParsed(const CString& text)
{
    std::unique_ptr<CSqlItem> row(new (std::nothrow) CSqlItem);
    if (!row) return -1;
    row->ParseText(text);
    return Add(std::move(row));
}

int CSqlItemList::AddRow(const Uni::StringArray& names, const CString& text)
{
    std::unique_ptr<CSqlItem> row(new (std::nothrow) CSqlItem);
    if (!row) return -1;
    row->ParseRow(names, text);
    return Add(std::move(row));
}

void CSqlItemList::Clear()
{
    m_Rows.RemoveAll();
    m_Ids.RemoveAll();
    m_dwIdBound = 0;
    m_ReplyStamp.Clear();
}

int CSqlItemList::FindId(DWORD id) const { return m_Ids.Find(id); }

// Removing the same index from both arrays keeps them parallel. m_dwIdBound may stay higher than
// needed, which only costs Add a search.
void CSqlItemList::RemoveAt(int index)
{
    if (index < 0 || index >= m_Rows.GetSize()) return;
    m_Rows.RemoveAt(index);
    if (m_bIndexed && index < m_Ids.GetSize()) m_Ids.RemoveAt(index);
}

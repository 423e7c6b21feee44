/*
 * Decides what the contact editor may accept and propose, without any window. Two walks over the
 * store share the number logic: each contact's leading number can raise a running proposal that
 * starts at 1 and ends one past the largest. Other functions compare names and dates, build
 * escaped message texts, and measure a record by serializing it into a buffer. Group states start
 * from one contact's flags or are merged record by record, and can then be written back to
 * records.
 */
#include "contacts/editorchecks.h"

#include <climits>
#include <string>
#include <unordered_set>

#include "base/language.h"
#include "base/textconv.h"
#include "contacts/adress.h"
#include "contacts/namestring.h"
#include "store/varbuffer.h"

namespace {

const int kSalutationHerr = 0;
const int kSalutationFrau = 1;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

void AppendLine(CString& text, const CString& line)
{
    if (!line.IsEmpty())
        text += EscapeMarkupText(line) + "<br>";
}

}  // namespace

// Digits collect in 64 bits and stick at 2147483648, one past INT_MAX, so "-2147483648" still
// comes out exactly while "99999999999" returns 2147483647. Text without a leading number gives 0.
int ReadLeadingNumber(const CString& text)
{
    const char* p = text.GetString();
    while (IsBlank(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        return static_cast<int>(-value < INT_MIN ? INT_MIN : -value);
    return static_cast<int>(value > INT_MAX ? INT_MAX : value);
}

// A number below next changes nothing, and one equal to it counts as taken: with next at 5, "5a"
// gives 6 and "3" leaves 5.
void RaiseNextNumber(int& next, const CString& number)
{
    const int value = ReadLeadingNumber(number);
    if (value < next)
        return;
    next = value >= kMaxContactNumber ? kMaxContactNumber : value + 1;
}

void ScanContactsForEditor(CEditorScan& scan, BOOL trackNumber)
{
    scan.cities.RemoveAll();
    scan.countries.RemoveAll();
    scan.nextNumber = 1;
    CAdress contact;
    while (contact.ReadNext()) {
        if (!contact.feld[FIELD_CITY].IsEmpty())
            scan.cities.Add(contact.feld[FIELD_CITY]);
        if (!contact.feld[FIELD_COUNTRY].IsEmpty())
            scan.countries.Add(contact.feld[FIELD_COUNTRY]);
        if (trackNumber)
            RaiseNextNumber(scan.nextNumber, contact.feld[FIELD_NUMBER]);
    }
}

// The first spelling stays: "Bonn", "BONN", "Ulm" become "Bonn", "Ulm".
void RemoveRepeatsNoCase(CMyStringArray& texts)
{
    std::unordered_set<std::string> seen;
    seen.reserve(static_cast<size_t>(texts.GetSize()) * 2);
    CMyStringArray kept;
    for (INT_PTR i = 0; i < texts.GetSize(); ++i) {
        CString key = texts[i];
        key.MakeLower();
        if (seen.insert(std::string(key.GetString(), static_cast<size_t>(key.GetLength()))).second)
            kept.Add(texts[i]);
    }
    texts.RemoveAll();
    for (INT_PTR i = 0; i < kept.GetSize(); ++i)
        texts.Add(kept[i]);
}

CNumberCheck CheckContactNumber(const CString& number, DWORD recordId, BOOL isNew, BOOL searchDuplicate,
                                const CString& company, const CString& name)
{
    CNumberCheck check;
    CAdress contact;
    contact.Refresh();
    // The loop goes on after a hit, because nextNumber is right only once the whole store has been
    // walked.
    while (contact.ReadNext()) {
        const bool other = isNew || contact.GetRecordId() != recordId;
        if (other && contact.feld[FIELD_NUMBER].CompareNoCase(number) == 0)
            check.used = TRUE;
        RaiseNextNumber(check.nextNumber, contact.feld[FIELD_NUMBER]);
        // The first candidate wins; id 0 means none yet. The record's own id is not compared
        // below, so ask for the search only for a contact not yet stored.
        if (!searchDuplicate || check.candidateId)
            continue;
        // Empty texts must not match, otherwise two contacts without a company would count as
        // duplicates.
        const bool sameCompany =
            !company.IsEmpty() && !contact.feld[FIELD_COMPANY].IsEmpty() && contact.feld[FIELD_COMPANY].CompareNoCase(company) == 0;
        const bool sameName = !name.IsEmpty() && !contact.feld[FIELD_NAME].IsEmpty() && contact.feld[FIELD_NAME].CompareNoCase(name) == 0;
        if (sameCompany || sameName)
            check.candidateId = contact.GetRecordId();
    }
    return check;
}

CString MakeNumberUsedMessage(int nextNumber)
{
    CString text;
    FormatTranslatedString(text, IDS_NUMBER_USED, nextNumber);
    return text;
}

CString MakeDuplicateMessage(const CAdress& candidate)
{
    CString text = GetTranslatedString(IDS_DUPLICATE_CONTACT) + "<br><br>";
    // The number's line is added even when empty, unlike the lines below, which AppendLine then
    // skips.
    text += EscapeMarkupText(candidate.feld[FIELD_NUMBER]) + "<br>";
    for (int index : {FIELD_COMPANY, FIELD_COMPANY2, FIELD_NAME, FIELD_STREET, FIELD_CITY, FIELD_COUNTRY})
        AppendLine(text, candidate.feld[index]);
    return text;
}

BOOL IsBirthDateInYear(const CDate& birth, const CDate& today)
{
    return birth.GetDay() > 0 && birth.GetYear() == today.GetYear();
}

int GuessSalutation(int salutation, const CString& oldName, const CString& newName, BOOL chosenByHand)
{
    if (chosenByHand || salutation > ANREDE_NONE)
        return -1;
    // Leaving the edit with the same name must not undo "Herr" or "Frau"; without a salutation
    // even an unchanged name is guessed from.
    if (salutation != ANREDE_NONE && newName.CompareNoCase(oldName) == 0)
        return -1;
    int guess = -1;
    switch (CNameString(newName).GetGender()) {
    case 1:
        guess = kSalutationHerr;
        break;
    case 2:
        guess = kSalutationFrau;
        break;
    default:
        break;
    }
    return guess == salutation ? -1 : guess;
}

int GetEditLimit(int index, BOOL online)
{
    if (index < 0 || index >= ADRESS_TEXT_COUNT)
        return 0;
    if (online || index != FIELD_MEMO)
        return GetAdressFieldWidth(index);
    // Every other value at its largest: what remains is the memo's, less
    // its terminating zero byte.
    static const int s_nMemoLimit = [] {
        // Runs once, at the first local query for the memo; the result serves later calls.
        CAdress widest;
        for (int i = 0; i < ADRESS_TEXT_COUNT; ++i) {
            if (i != FIELD_MEMO)
                widest.feld[i] = CString('x', GetAdressFieldWidth(i));
        }
        CVarBuffer buffer(TRUE);
        widest.Serialize(buffer);
        return CVarBuffer::kDataSize - buffer.GetUsed();
    }();
    return s_nMemoLimit;
}

BOOL RecordFitsStore(CAdress& record, BOOL online)
{
    if (online) {
        for (int i = 0; i < ADRESS_TEXT_COUNT; ++i) {
            if (record.feld[i].GetLength() > GetAdressFieldWidth(i))
                return FALSE;
        }
    }
    // Online records go through this test too, after their column widths.
    CVarBuffer buffer(TRUE);
    record.Serialize(buffer);
    return !buffer.IsCut();
}

CGroupStates::CGroupStates()
{
    for (int& state : m_nStates)
        state = 0;
}

void CGroupStates::SetFromFlags(const int* flags)
{
    for (int i = 0; i < ADRESS_GROUP_COUNT; ++i)
        m_nStates[i] = flags[i] ? 1 : 0;
}

void CGroupStates::AddRecord(const CAdress& record)
{
    // Three records with the flags 1, 1, 0 take a state through 1, 1, 2, and 2 then stays. The
    // count rises only after the loop, so the first record sets the state of each group.
    for (int i = 0; i < ADRESS_GROUP_COUNT; ++i) {
        const int flag = record.gruppen[i] ? 1 : 0;
        if (m_nRecordCount == 0)
            m_nStates[i] = flag;
        else if (m_nStates[i] != 2 && m_nStates[i] != flag)
            m_nStates[i] = 2;
    }
    ++m_nRecordCount;
}

BOOL CGroupStates::ApplyToRecord(CAdress& record) const
{
    BOOL changed = FALSE;
    for (int i = 0; i < ADRESS_GROUP_COUNT; ++i) {
        int flag = record.gruppen[i] ? 1 : 0;
        if (m_nRecordCount == 1 || m_nStates[i] == 0 || m_nStates[i] == 1)
            flag = m_nStates[i] == 1 ? 1 : 0;
        // Flags are compared as 0 or 1, so a stored 5 that becomes 1 is no change.
        if (flag != (record.gruppen[i] ? 1 : 0))
            changed = TRUE;
        record.gruppen[i] = flag;
    }
    return changed;
}

/*
 * Turns a contact into an address block for the clipboard and reads such a block back into a
 * contact. Reading takes out the lines known by a label, a mark or a country name, and keeps the
 * rest in order. Among those it looks for the name line, by its salutation or else by a known
 * first name, and places the company, street and city lines around it. Without a name line, the
 * number of lines decides the fields.
 */
#include "contacts/adresstext.h"

#include <vector>

#include "base/language.h"
#include "base/personname.h"

namespace {

void AddLine(CString& text, const CString& line)
{
    if (!line.IsEmpty())
        text += line + "\r\n";
}

// length must be the length of prefix, since exactly that many characters are compared.
bool StartsWithNoCase(const CString& line, const char* prefix, int length)
{
    return line.GetLength() >= length && line.Left(length).CompareNoCase(prefix) == 0;
}

// The rest after a number label: blanks removed, one leading ":" dropped
// (mobile numbers also a "." before it, as in "Mobil.:").
CString NumberAfterPrefix(const CString& line, int length, bool mobile)
{
    // For the label "Mobil" (5), "Mobil.: 0171 234" becomes ".:0171234" after the blanks go, then
    // ":0171234", then "0171234".
    CString rest = line.Mid(length);
    rest.Trim();
    rest.Remove(' ');
    if (mobile && !rest.IsEmpty() && rest[0] == '.')
        rest = rest.Mid(1);
    if (!rest.IsEmpty() && rest[0] == ':')
        rest = rest.Mid(1);
    rest.Trim();
    return rest;
}

// The whole line has to match, and the names are those of the current program language.
bool IsCountryName(const CString& line)
{
    for (UINT id = IDS_FIRST_COUNTRY; id <= IDS_LAST_COUNTRY; ++id) {
        const CString country = GetTranslatedString(id);
        if (!country.IsEmpty() && line.CompareNoCase(country) == 0)
            return true;
    }
    return false;
}

// FALSE when the line is kept as an address line.
bool ClassifyLine(const CString& line, CAdress& record)
{
    // Tested before the "@" test, which would treat the label as part of the text. A label with
    // nothing behind it uses up the line but keeps an address found earlier.
    if (StartsWithNoCase(line, "E-Mail", 6)) {
        CString rest = line.Mid(6);
        rest.Trim();
        if (!rest.IsEmpty() && rest[0] == ':') {
            rest = rest.Mid(1);
            rest.Trim();
        }
        if (!rest.IsEmpty())
            record.feld[FIELD_EMAIL] = rest;
        return true;
    }
    if (line.Find('@') >= 0) {
        record.feld[FIELD_EMAIL] = ExtractWordAround(line, "@");
        return true;
    }
    if (line.Find("www.") >= 0) {
        record.feld[FIELD_WEB] = ExtractWordAround(line, "www.");
        return true;
    }
    if (StartsWithNoCase(line, "Tel.", 4) || StartsWithNoCase(line, "Telefon", 7)) {
        // The matched label decides how many characters are skipped: 4 for "Tel.", 7 for
        // "Telefon". "Telefax" matches neither and reaches the fax test below.
        record.feld[FIELD_PHONE] = NumberAfterPrefix(line, StartsWithNoCase(line, "Tel.", 4) ? 4 : 7, false);
        return true;
    }
    if (StartsWithNoCase(line, "Handy", 5) || StartsWithNoCase(line, "Mobil", 5)) {
        record.feld[FIELD_MOBILE] = NumberAfterPrefix(line, 5, true);
        return true;
    }
    if (StartsWithNoCase(line, "Fax", 3) || StartsWithNoCase(line, "Telefax", 7)) {
        record.feld[FIELD_FAX] = NumberAfterPrefix(line, StartsWithNoCase(line, "Fax", 3) ? 3 : 7, false);
        return true;
    }
    // Only the first country is taken; a second country name stays an address line.
    if (record.feld[FIELD_COUNTRY].IsEmpty() && IsCountryName(line)) {
        record.feld[FIELD_COUNTRY] = line;
        return true;
    }
    return false;
}

bool HasKnownGender(const CString& name)
{
    const int gender = GetGenderFromFirstName(FormatPersonName(name, nameOrderFirst));
    return gender == 1 || gender == 2;
}

CString* SlotField(CAdress& record, int slot)
{
    // Slots count from 1 to 5, in the order of an address block with the name in slot 3. Callers
    // must stay in that range, as it is not checked.
    static const int kFields[] = {FIELD_COMPANY, FIELD_COMPANY2, FIELD_NAME, FIELD_STREET, FIELD_CITY};
    return &record.feld[kFields[slot - 1]];
}

void AssignAroundAnchor(const std::vector<CString>& lines, int anchor, CAdress& record)
{
    int slot = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        slot = static_cast<int>(i) == anchor ? 3 : slot + 1;
        if (slot > 5)
            break;
        *SlotField(record, slot) = lines[i];
    }
}

void AssignWithoutAnchor(const std::vector<CString>& lines, CAdress& record)
{
    static const int kFew[] = {3, 4, 5};
    static const int kFour[] = {1, 3, 4, 5};
    static const int kFive[] = {1, 2, 3, 4, 5};
    // Up to three lines start at the name, a fourth adds the company in front, and a fifth the
    // second company line. Further lines are ignored.
    const int* slots = lines.size() < 4 ? kFew : lines.size() == 4 ? kFour
                                                                   : kFive;
    const size_t count = lines.size() < 5 ? lines.size() : 5;
    for (size_t i = 0; i < count; ++i)
        *SlotField(record, slots[i]) = lines[i];
}

}  // namespace

CString MakeAddressText(const CAdress& record)
{
    CString text;
    AddLine(text, record.feld[FIELD_COMPANY]);
    AddLine(text, record.feld[FIELD_COMPANY2]);
    if (!record.feld[FIELD_NAME].IsEmpty()) {
        const CString letterForm = GetAnredeLetterForm(record.anrede);
        const CString name = record.GetNameFirstLast();
        // With a company above it, the salutation stands on the name's line; a private address
        // gives it a line of its own. DetectSalutation reads both forms.
        const bool company = !record.feld[FIELD_COMPANY].IsEmpty() || !record.feld[FIELD_COMPANY2].IsEmpty();
        if (company) {
            AddLine(text, letterForm.IsEmpty() ? name : letterForm + " " + name);
        } else {
            AddLine(text, letterForm);
            AddLine(text, name);
        }
    }
    AddLine(text, record.feld[FIELD_STREET]);
    AddLine(text, record.feld[FIELD_CITY]);
    AddLine(text, record.feld[FIELD_COUNTRY]);
    return text;
}

CString ExtractWordAround(const CString& text, const CString& marker)
{
    const int at = text.Find(marker.GetString());
    if (at < 0)
        return text;
    int start = at;
    // Goes back to a blank or colon and forward to a blank: "a:b@c d" with the marker "@" gives
    // "b@c". Without the marker the whole text is returned.
    while (start > 0 && text[start - 1] != ' ' && text[start - 1] != ':')
        --start;
    int end = text.Find(' ', at);
    if (end < 0)
        end = text.GetLength();
    return text.Mid(start, end - start);
}

int DetectSalutation(CString& line)
{
    struct Candidate {
        CString word;
        int anrede;
    };
    std::vector<Candidate> candidates;
    // The first match wins, so the joint form 4 has to come before 0: "Herrn und Frau" also begins
    // with "Herrn".
    for (int anrede : {5, 4, 3, 1, 0}) {
        candidates.push_back({GetAnredeLetterForm(anrede), anrede});
        candidates.push_back({GetAnredeWord(anrede), anrede});
        if (anrede == 4) {
            // "Herr und Frau" beside the letter form "Herrn und Frau".
            const CString both = GetAnredeLetterForm(4);
            const CString man = GetAnredeLetterForm(0);
            if (both.GetLength() > man.GetLength() && both.Left(man.GetLength()).CompareNoCase(man) == 0)
                candidates.push_back({GetAnredeWord(0) + both.Mid(man.GetLength()), anrede});
        }
    }
    // The added blank makes only whole words match, also at the end of the line: "Frau" is found,
    // "Frauke" is not.
    CString probe = line + " ";
    probe.MakeLower();
    for (Candidate& candidate : candidates) {
        if (candidate.word.IsEmpty())
            continue;
        CString word = candidate.word + " ";
        word.MakeLower();
        if (probe.Left(word.GetLength()) == word) {
            // The salutation is cut from the caller's line, which ends up empty when nothing else
            // stood there.
            line = line.Mid(candidate.word.GetLength());
            line.Trim();
            return candidate.anrede;
        }
    }
    return ANREDE_NONE;
}

PasteResult ParseAddressText(const CString& text, CAdress& record)
{
    record.Reset();
    if (text.IsEmpty())
        return PASTE_EMPTY;
    CString plain = text;
    plain.Remove('\r');
    std::vector<CString> lines;
    int start = 0;
    for (int lf = plain.Find('\n'); lf >= 0; lf = plain.Find('\n', start)) {
        lines.push_back(plain.Mid(start, lf - start));
        start = lf + 1;
    }
    // The text after the last line feed counts as a line even when empty, so one line with a line
    // feed behind it passes the test below, while one without is refused.
    lines.push_back(plain.Mid(start));
    if (lines.size() < 2)
        return PASTE_NOT_RECOGNISED;

    // Set here because the loop uses this value to tell whether a salutation was found yet.
    record.anrede = ANREDE_NONE;
    std::vector<CString> kept;
    int anchor = -1;
    for (CString line : lines) {
        // Also takes off the ">" marks of quoted mail text; lines of at most one character are
        // then skipped.
        line.Trim(" ><");
        if (line.GetLength() <= 1)
            continue;
        if (record.anrede == ANREDE_NONE) {
            const int anrede = DetectSalutation(line);
            if (anrede != ANREDE_NONE) {
                record.anrede = anrede;
                // The index the next kept line will get: the rest of this line or, when the
                // salutation stood alone, a following one. After one kept company line, "Frau"
                // alone gives anchor 1, and the name below it lands there.
                anchor = static_cast<int>(kept.size());
            }
        }
        // The length is tested again because the salutation may have been cut off since the first
        // test.
        if (!ClassifyLine(line, record) && line.GetLength() > 1)
            kept.push_back(line);
    }
    if (anchor < 0) {
        for (size_t i = 0; i < kept.size() && anchor < 0; ++i) {
            // Only used without a salutation: the first line with a first name of known gender
            // becomes the name line.
            if (HasKnownGender(kept[i]))
                anchor = static_cast<int>(i);
        }
    }
    if (anchor >= 0)
        AssignAroundAnchor(kept, anchor, record);
    else
        AssignWithoutAnchor(kept, record);
    if (record.anrede == ANREDE_NONE && !record.feld[FIELD_NAME].IsEmpty()) {
        // A missing salutation is filled in from the first name, gender 1 giving 0 and gender 2
        // giving 1; otherwise it stays ANREDE_NONE.
        const int gender = GetGenderFromFirstName(FormatPersonName(record.feld[FIELD_NAME], nameOrderFirst));
        if (gender == 1)
            record.anrede = 0;
        else if (gender == 2)
            record.anrede = 1;
    }
    return PASTE_DONE;
}

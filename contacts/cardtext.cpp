/*
 * Composes a contact's texts in two forms at once: mark-up for the view, and raw text for printing
 * and dialling. BuildCardText collects address, reach and further lines in three blocks, which
 * CBlock::Markup joins, while the raw values go into the print lines and dial numbers. Text is
 * escaped first and gets its tags afterwards. BuildDialEntries fills lists that share one index,
 * and FindPresetEntry returns such an index.
 */
#include "contacts/cardtext.h"

#include <cstdio>
#include <cstring>

#include "base/language.h"
#include "base/textconv.h"
#include "contacts/adress.h"

namespace {

// A contact text for the mark-up view: escaped, and the words the view
// would make a link of ("www.", "http", "mailto:") split by "<hbmp>",
// which draws nothing, so that they show as plain text.
CString BreakAutoLinks(const CString& text)
{
    // The lower-case copy is used only for matching; index i means the same place in both strings.
    CString lower = text;
    lower.MakeLower();
    CString safe;
    for (int i = 0; i < text.GetLength(); ++i) {
        safe += text[i];
        const char* rest = lower.GetString() + i;
        if (std::strncmp(rest, "www.", 4) == 0 || std::strncmp(rest, "http", 4) == 0 ||
            std::strncmp(rest, "mailto:", 7) == 0)
            safe += "<hbmp>";
    }
    return safe;
}

// Escaping comes first; the other way round it would turn the inserted tags into visible text.
CString SafeText(const CString& text)
{
    return BreakAutoLinks(EscapeMarkupText(text));
}

struct CBlock {
    CStringArray lines;

    void Add(const CString& line) { lines.Add(line); }
    // "<bmp%d>", each line after a tab stop, then the filler lines.
    CString Markup(UINT bitmap) const
    {
        const int count = static_cast<int>(lines.GetSize());
        if (count == 0)
            return CString();
        CString text;
        text.Format("<bmp%u>", bitmap);
        for (int i = 0; i < count; ++i)
            text += "<tab50>" + lines[i] + "<br>";
        // One line gets two fillers and two lines get one, so a block is at least three lines
        // high; longer blocks get a single spacing line. An empty block has already returned,
        // without even its bitmap.
        const int fillers = count > 2 ? 1 : 3 - count;
        for (int i = 0; i < fillers; ++i)
            text += "<br>";
        return text;
    }
};

CString Strong(const CString& text)
{
    return "<strong>" + SafeText(text) + "</strong>";
}

// Only the label is escaped here. The value may hold a button or a link, so the caller must have
// escaped its text already.
CString Labelled(const CString& label, const CString& value)
{
    return SafeText(label) + ":<tab125>" + value;
}

CString PrintLine(const CString& label, const CString& value)
{
    return label + ":\t" + value;
}

}  // namespace

void BuildCardText(const CAdress& contact, const CString extraCaptions[3], CCardText& card)
{
    card.dialNumbers.RemoveAll();
    card.printLines.RemoveAll();
    card.heading.Empty();
    CBlock address, reach, more;
    CStringArray plain;

    // Tells whether a line already stands above: the first of company, second company line and
    // name is strong, the later ones are normal. The salutation does not count, so a name without
    // a company stays strong beneath it.
    bool lineBefore = false;
    if (!contact.feld[FIELD_COMPANY].IsEmpty()) {
        address.Add(Strong(contact.feld[FIELD_COMPANY]));
        plain.Add(contact.feld[FIELD_COMPANY]);
        lineBefore = true;
    }
    if (!contact.feld[FIELD_COMPANY2].IsEmpty()) {
        address.Add(lineBefore ? SafeText(contact.feld[FIELD_COMPANY2]) : Strong(contact.feld[FIELD_COMPANY2]));
        plain.Add(contact.feld[FIELD_COMPANY2]);
        lineBefore = true;
    }
    if (!contact.feld[FIELD_NAME].IsEmpty()) {
        const int salutation = contact.GetAnrede();
        if (salutation != ANREDE_NONE) {
            const CString word = GetAnredeWord(salutation);
            address.Add(SafeText(word));
            plain.Add(word);
        }
        address.Add(lineBefore ? SafeText(contact.feld[FIELD_NAME]) : Strong(contact.feld[FIELD_NAME]));
        plain.Add(contact.feld[FIELD_NAME]);
    }
    for (int index : {FIELD_STREET, FIELD_CITY, FIELD_COUNTRY}) {
        if (!contact.feld[index].IsEmpty()) {
            address.Add(SafeText(contact.feld[index]));
            plain.Add(contact.feld[index]);
        }
    }
    for (int index : {FIELD_COMPANY, FIELD_COMPANY2, FIELD_NAME}) {
        if (!contact.feld[index].IsEmpty()) {
            card.heading = "<h1><b>" + EscapeMarkupText(contact.feld[index]);
            break;
        }
    }

    CStringArray reachLines;
    const struct {
        int field;
        UINT label;
        int kind;  // 0 dial button, 1 plain, 2 mail link
    } kReach[] = {
        {FIELD_PHONE, IDS_LABEL_PHONE, 0},
        {FIELD_OFFICE, IDS_LABEL_OFFICE, 0},
        {FIELD_MOBILE, IDS_LABEL_MOBILE, 0},
        {FIELD_FAX, IDS_LABEL_FAX, 1},
        {FIELD_EMAIL, IDS_LABEL_EMAIL, 2},
        {FIELD_WEB, IDS_LABEL_INTERNET, 1},
    };
    for (const auto& r : kReach) {
        const CString& value = contact.feld[r.field];
        if (value.IsEmpty())
            continue;
        const CString label = GetTranslatedString(r.label);
        // The web address is meant to be a link; every other text is not.
        const CString safe = r.field == FIELD_WEB ? EscapeMarkupText(value) : SafeText(value);
        // Button and number are added together, so a button's position is its index in
        // dialNumbers: with no phone but office and mobile filled, button 0 is the office number.
        // GetCardDialNumber relies on this.
        if (r.kind == 0) {
            reach.Add(Labelled(label, "<button>" + safe + "</button>"));
            card.dialNumbers.Add(value);
        } else if (r.kind == 2) {
            // One word: a blank would end the link and show the rest as text.
            CString address = safe;
            address.Remove(' ');
            reach.Add(Labelled(label, "mailto:" + address));
        } else {
            reach.Add(Labelled(label, safe));
        }
        reachLines.Add(PrintLine(label, value));
    }

    CStringArray moreLines;
    if (!contact.gebdat.IsEmpty()) {
        const CString label = GetTranslatedString(IDS_LABEL_BIRTHDAY);
        const CString date = contact.gebdat.Format();
        more.Add(Labelled(label, SafeText(date)));
        moreLines.Add(PrintLine(label, date));
    }
    for (int i = 0; i < 3; ++i) {
        // The three extra fields must have consecutive indices from FIELD_EXTRA1 on.
        const CString& value = contact.feld[FIELD_EXTRA1 + i];
        if (value.IsEmpty())
            continue;
        more.Add(Labelled(extraCaptions[i], SafeText(value)));
        moreLines.Add(PrintLine(extraCaptions[i], value));
    }

    card.text = address.Markup(IDB_CARD_ADDRESS) + reach.Markup(IDB_CARD_CONTACT) + more.Markup(IDB_CARD_MORE);
    card.printLines.Append(plain);
    // Both separators are added even when a group is empty, so the print lines hold at least these
    // two.
    card.printLines.Add("\n");
    card.printLines.Append(reachLines);
    card.printLines.Add("\n");
    card.printLines.Append(moreLines);
}

CString MakeMemoMarkup(const CString& memo)
{
    CString text = memo;
    // Must come before the steps that insert tags, or the brackets of those tags would be removed
    // too.
    text.Remove('<');
    text.Remove('\r');
    text = BreakAutoLinks(text);
    text.Replace("\n", "<br>");
    return text;
}

CString GetCardDialNumber(const CCardText& card, int index)
{
    if (index < 0 || index >= static_cast<int>(card.dialNumbers.GetSize()))
        return CString();
    return card.dialNumbers[index];
}

// For example, 030/12-34 becomes 0301234. A text without a single kept character gives an empty
// result, by which BuildDialEntries drops the field.
CString MakeDialNumber(const CString& text)
{
    CString number;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        if ((c >= '0' && c <= '9') || c == ' ' || c == '(' || c == ')' || c == '+')
            number += c;
    }
    return number;
}

void BuildDialEntries(const CAdress& contact, CDialEntries& dial)
{
    dial.addressText.Empty();
    dial.calledParty.Empty();
    dial.entries.RemoveAll();
    dial.fieldTexts.RemoveAll();
    dial.numbers.RemoveAll();
    const CString name = contact.GetNameFirstLast();
    for (const CString& line : {contact.feld[FIELD_COMPANY], name, contact.feld[FIELD_STREET]}) {
        if (!line.IsEmpty())
            dial.addressText += SafeText(line) + "<br>";
    }
    if (!contact.feld[FIELD_CITY].IsEmpty())
        dial.addressText += SafeText(contact.feld[FIELD_CITY]);
    dial.calledParty = contact.feld[FIELD_COMPANY];
    if (!name.IsEmpty())
        dial.calledParty = name;
    const struct {
        int field;
        UINT label;
    } kPhones[] = {{FIELD_PHONE, IDS_LABEL_PHONE}, {FIELD_OFFICE, IDS_LABEL_OFFICE}, {FIELD_MOBILE, IDS_LABEL_MOBILE}};
    for (const auto& p : kPhones) {
        const CString number = MakeDialNumber(contact.feld[p.field]);
        // A skipped field adds to none of the three lists, which keeps one index valid for all of
        // them.
        if (number.IsEmpty())
            continue;
        dial.entries.Add(GetTranslatedString(p.label) + ": " + contact.feld[p.field]);
        dial.fieldTexts.Add(contact.feld[p.field]);
        dial.numbers.Add(number);
    }
}

int FindPresetEntry(const CDialEntries& dial, const CString& preset)
{
    if (preset.IsEmpty())
        return 0;
    const int count = static_cast<int>(dial.entries.GetSize());
    // Exact matches are tried over all entries first: for 123 with the stored texts 123 and 1234
    // this finds entry 0, where the looser search below would give 1.
    for (int i = count - 1; i >= 0; --i) {
        if (dial.fieldTexts[i] == preset)
            return i;
    }
    for (int i = count - 1; i >= 0; --i) {
        if (dial.entries[i].Find(preset) >= 0)
            return i;
    }
    // 0 is also the answer when there are no entries at all, so it does not prove a match.
    return 0;
}

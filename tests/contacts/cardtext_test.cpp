// The contact card's mark-up, dial numbers and print lines, the memo tab
// and the dial dialog's entries, built without windows.
#include <gtest/gtest.h>

#include <string>

#include "contacts/adress.h"
#include "contacts/cardtext.h"

namespace {

// Handed to every card the tests build, so the expected texts do not depend on captions stored
// anywhere.
const CString kCaptions[3] = {"Zusatzfeld 1", "Zusatzfeld 2", "Zusatzfeld 3"};

// Each call starts from a new CCardText, so no number or print line of an earlier contact can slip
// into the next comparison.
CCardText Build(const CAdress& a)
{
    CCardText card;
    BuildCardText(a, kCaptions, card);
    return card;
}

std::string Lines(const CStringArray& lines)
{
    // A bar after each entry keeps empty entries and lone line feeds visible: two blank print
    // lines after a name read as "\n|\n|" and cannot be mistaken for one.
    std::string all;
    for (int i = 0; i < lines.GetSize(); ++i)
        all += std::string(lines[i]) + "|";
    return all;
}

TEST(CardText, BlocksOfOnlyANameOrACompany)
{
    CAdress person;
    // Salutation 0 puts the line "Herr" above the name. The company below uses 2, which adds no
    // salutation line at all.
    person.anrede = 0;
    person.feld[3] = "Manfred Mustermann";
    CCardText card = Build(person);
    EXPECT_EQ("<bmp152><tab50>Herr<br><tab50><strong>Manfred Mustermann</strong><br><br>", std::string(card.text));
    EXPECT_EQ("<h1><b>Manfred Mustermann", std::string(card.heading));
    EXPECT_EQ("Herr|Manfred Mustermann|\n|\n|", Lines(card.printLines));

    CAdress company;
    company.anrede = 2;
    company.feld[1] = "Musterfirma";
    // With a company present the name loses its emphasis: the company takes the strong text and
    // the heading, and the person follows as a plain line.
    company.feld[3] = "Manfred Mustermann";
    company.feld[4] = "Musterweg 99";
    card = Build(company);
    EXPECT_EQ("<bmp152><tab50><strong>Musterfirma</strong><br><tab50>Manfred Mustermann<br>"
              "<tab50>Musterweg 99<br><br>",
              std::string(card.text));
    EXPECT_EQ("<h1><b>Musterfirma", std::string(card.heading));

    // A contact without any text must give an empty string, not a picture tag or line breaks with
    // nothing between them.
    CAdress empty;
    EXPECT_EQ("", std::string(Build(empty).text));
    EXPECT_EQ("", std::string(Build(empty).heading));
}

TEST(CardText, OnlyExistingNumbersBecomeButtonsInTheirOrder)
{
    CAdress a;
    a.feld[3] = "Erika";
    a.feld[9] = "0171 555";  // mobile only
    a.feld[11] = "erika@example.org";
    CCardText card = Build(a);
    // Dial numbers are indexed by their place among the numbers that exist, not by field: the
    // mobile number in feld[9] is number 0 here. An index past the end or below zero gives an
    // empty string.
    ASSERT_EQ(1, card.dialNumbers.GetSize());
    EXPECT_EQ(CString("0171 555"), GetCardDialNumber(card, 0));
    EXPECT_EQ(CString(), GetCardDialNumber(card, 1));
    EXPECT_EQ(CString(), GetCardDialNumber(card, -1));
    const std::string text(card.text);
    EXPECT_NE(std::string::npos, text.find("<bmp258><tab50>Handy:<tab125><button>0171 555</button><br>"
                                           "<tab50>E-Mail:<tab125>mailto:erika@example.org<br><br>"));
    EXPECT_NE(std::string::npos, Lines(card.printLines).find("Handy:\t0171 555|E-Mail:\terika@example.org|"));

    // Two phone numbers now come before the mobile one, so index 1 is the second phone and the
    // mobile number moves from 0 to 2.
    a.feld[7] = "030 1";
    a.feld[8] = "030 2";
    card = Build(a);
    ASSERT_EQ(3, card.dialNumbers.GetSize());
    EXPECT_EQ(CString("030 2"), GetCardDialNumber(card, 1));
}

TEST(CardText, ContactTextsCannotFormButtonsLinksOrFormats)
{
    CAdress a;
    a.feld[1] = "<button>Firma</button>";
    a.feld[3] = "<link>Name</link> <red>";
    // This text tries to close its own button and open a second one, which would put a number of
    // its choosing behind a button. The count of buttons below must therefore stay at one.
    a.feld[7] = "</button><button>110";
    a.feld[11] = "x@y.de <b>fett";
    a.feld[14] = "<h1>gross";
    // An address line may look like a web address, yet only the web and e-mail fields may act as
    // links. A tag put after the first letter breaks the word, so it is no longer recognised as
    // one.
    a.feld[4] = "www.strasse.de";
    a.feld[6] = "HTTP://land mailto:x@y.de";
    a.feld[12] = "www.example.org";
    const std::string text(Build(a).text);
    // Only the web address and the e-mail address stay link words.
    EXPECT_NE(std::string::npos, text.find("<tab125>www.example.org<br>")) << text;
    EXPECT_NE(std::string::npos, text.find("<tab50>w<hbmp>ww.strasse.de<br>")) << text;
    // Upper case is broken up too, and so is a link word in the middle of a line, not just one at
    // its start.
    EXPECT_NE(std::string::npos, text.find("H<hbmp>TTP://land m<hbmp>ailto:x@y.de")) << text;
    size_t buttons = 0;
    // The search resumes one character after the last hit, so every opening tag is counted. The
    // one expected belongs to the real phone number.
    for (size_t at = text.find("<button>"); at != std::string::npos; at = text.find("<button>", at + 1))
        ++buttons;
    EXPECT_EQ(1u, buttons) << text;
    // The card's own emphasis in the text uses the strong tag, and its h1 and b tags stand in the
    // heading string, so each hit here could come only from a contact's field.
    for (const char* tag : {"<link>", "<red>", "<b>", "<h1>", "</button><button>"})
        EXPECT_EQ(std::string::npos, text.find(tag)) << tag << " in " << text;
    // The heading is made from feld[1] separately from the text, so it needs its own check.
    EXPECT_EQ(std::string::npos, std::string(Build(a).heading).find("<button>"));
}

TEST(CardText, MemoShowsTagsAsPlainText)
{
    // Dropping the opening angle bracket is enough to turn a tag into plain text; the rest stays
    // readable. CR LF counts as one line break, as a lone LF does in the next case.
    EXPECT_EQ("Zeile b>1/b><br>zwei", std::string(MakeMemoMarkup("Zeile <b>1</b>\r\nzwei")));
    EXPECT_EQ("w<hbmp>ww.x.de<br>m<hbmp>ailto:a@b.de", std::string(MakeMemoMarkup("www.x.de\nmailto:a@b.de")));
}

TEST(DialEntries, NumbersKeepOnlyDialableCharacters)
{
    CAdress a;
    a.feld[1] = "Musterfirma";
    a.feld[7] = "030/123-45 (0) +49";
    // Nothing dialable is left of two dashes, so this field gives no entry and the mobile number
    // moves up to index 1.
    a.feld[8] = "--";
    a.feld[9] = "0171 555";
    CDialEntries dial;
    BuildDialEntries(a, dial);
    ASSERT_EQ(2, dial.entries.GetSize());
    // An entry and its number share the index. The entry shows the text as typed, while the number
    // to dial loses the slash and the dash but keeps blanks, brackets and the plus sign.
    EXPECT_EQ(CString("Telefon: 030/123-45 (0) +49"), dial.entries[0]);
    EXPECT_EQ(CString("03012345 (0) +49"), dial.numbers[0]);
    EXPECT_EQ(CString("Handy: 0171 555"), dial.entries[1]);
    EXPECT_EQ(CString("Musterfirma"), dial.calledParty);
    EXPECT_EQ(CString("Musterfirma<br>"), dial.addressText);

    a.anrede = 0;
    a.feld[3] = "Manfred Mustermann";
    a.feld[5] = "12345 <b>Stadt";
    // The same object is filled a second time on purpose. Once there is a name, the called party
    // is the person and no longer the company.
    BuildDialEntries(a, dial);
    EXPECT_EQ(CString("Manfred Mustermann"), dial.calledParty);
    EXPECT_EQ(std::string::npos, std::string(dial.addressText).find("<b>"));
}

TEST(DialEntries, PresetPrefersAnEqualNumberToAPartOfOne)
{
    CAdress a;
    a.feld[7] = "0123";
    a.feld[8] = "123";
    a.feld[9] = "0123";
    CDialEntries dial;
    BuildDialEntries(a, dial);
    // The three numbers become entries 0, 1 and 2. An empty preset is a part of every number, so a
    // plain substring search would give 2; it has to pick the first entry instead, as a number
    // found nowhere does.
    const struct {
        const char* preset;
        int entry;
    } cases[] = {
        {"", 0},
        {"123", 1},   // equal text wins over the substring of the others
        {"0123", 2},  // phone and mobile the same: the later one
        {"12", 2},    // no equal text: the last entry containing it
        {"999", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.entry, FindPresetEntry(dial, c.preset)) << c.preset;
}

}  // namespace

// Address text of a contact: the clipboard copy and the recognition of
// pasted address blocks.
#include <gtest/gtest.h>

#include <string>

#include "base/folders.h"
#include "base/personname.h"
#include "contacts/adress.h"
#include "contacts/adresstext.h"
#include "fw/file.h"
#include "tests/common/scratch_dir.h"
#include "tests/contacts/fake_contactos.h"

namespace {

// The first-name lists in the program folder, as the recognition reads them.
class AddressPaste : public ::testing::Test {
protected:
    // "Anna" decides the signature case: that block carries no salutation, yet it gets anrede 1
    // because the name stands in w.csv. A first name used in a new case without a salutation has
    // to be added here, or the block is treated as one without a known name and gets 2.
    void SetUp() override
    {
        // Called before the lists are written and again after they are removed, so that names read
        // for one test do not decide the result of another.
        ResetFirstNameListsForTest();
        ASSERT_TRUE(WriteFileBytes(GetProgramPath("w.csv"), "Anna\r\nSabine\r\n"));
        ASSERT_TRUE(WriteFileBytes(GetProgramPath("m.csv"), "J\xFCrgen\r\nManfred\r\n"));
    }
    void TearDown() override
    {
        // The lists lie in the program folder, where a later test would still find them if they
        // stayed.
        CFile::Remove(GetProgramPath("w.csv"));
        CFile::Remove(GetProgramPath("m.csv"));
        ResetFirstNameListsForTest();
    }
};

// One pasted block and the fields it must give. An empty string means that the field has to end up
// empty, so a line sorted into the wrong field fails twice: where it is missing and where it turns
// up.
struct PasteCase {
    const char* label;
    const char* text;
    // 0 Herr, 1 Frau, 2 no salutation, 3 Familie, 4 Herr und Frau, 5 Fräulein.
    int anrede;
    const char* company;
    const char* company2;
    const char* name;
    const char* street;
    const char* city;
    const char* country;
    const char* phone;
    const char* mobile;
    const char* fax;
    const char* email;
    const char* web;
};

TEST_F(AddressPaste, RecognisesGermanAddressBlocks)
{
    // Some literals are split after \xDF or \xE4 because a hex escape takes in every hex digit
    // that follows: unsplit, the e or f of the next letter would become part of the character.
    // Numbers lose their blanks but keep slash and hyphen: "089 / 12 34 56" gives "089/123456",
    // "040-123" stays as it is. In the imprint case "Noch eine Zeile", below the city, must not be
    // taken for the country.
    const PasteCase cases[] = {
        {"letterhead",
         "M\xFCller & S\xF6hne GmbH\r\nHerrn J\xFCrgen Wei\xDF\r\nHauptstra\xDF"
         "e 5\r\n80331 M\xFCnchen\r\nTel.: 089 / 12 34 56\r\nTelefax: 089 / 12 34 57\r\n"
         "E-Mail: info@mueller-soehne.de\r\nwww.mueller-soehne.de\r\n",
         0, "M\xFCller & S\xF6hne GmbH", "", "J\xFCrgen Wei\xDF", "Hauptstra\xDF"
                                                                  "e 5",
         "80331 M\xFCnchen", "", "089/123456", "", "089/123457", "info@mueller-soehne.de",
         "www.mueller-soehne.de"},
        {"Herr und Frau",
         "Herr und Frau Dr. Sch\xE4"
         "fer\nGartenweg 12\n01067 Dresden\nDeutschland\nMobil: 0171 234 56 78\nE-Mail:schaefer@example.de",
         4, "", "", "Dr. Sch\xE4"
                    "fer",
         "Gartenweg 12", "01067 Dresden", "Deutschland", "", "01712345678", "", "schaefer@example.de", ""},
        {"Herrn und Frau", "Herrn und Frau Peter Klein\nRingstr. 1\n10115 Berlin", 4, "", "", "Peter Klein",
         "Ringstr. 1", "10115 Berlin", "", "", "", "", "", ""},
        {"signature, first name from the lists",
         "K\xF6hler Steuerberatung\n  Anna K\xF6hler \nLindenallee 3\n50667 K\xF6ln\nTelefon: 0221 98 76 54\n"
         "Kontakt: anna.koehler@steuer-koehler.de bitte\n",
         1, "K\xF6hler Steuerberatung", "", "Anna K\xF6hler", "Lindenallee 3", "50667 K\xF6ln", "", "0221987654", "",
         "", "anna.koehler@steuer-koehler.de", ""},
        {"web imprint without a known name",
         "Ingenieurb\xFCro Gro\xDF\nAbteilung Vertrieb\nK. Gro\xDF\nAm Markt 1\n20095 Hamburg\nNoch eine Zeile\n"
         "Internet: www.ib-gross.de\nFax: 040-123\nHandy: 0160 111",
         2, "Ingenieurb\xFCro Gro\xDF", "Abteilung Vertrieb", "K. Gro\xDF", "Am Markt 1", "20095 Hamburg", "", "",
         "0160111", "040-123", "", "www.ib-gross.de"},
        {"salutation alone on its line", "Herrn\nManfred Mustermann\nMusterweg 99\n12345 Musterstadt", 0, "", "",
         "Manfred Mustermann", "Musterweg 99", "12345 Musterstadt", "", "", "", "", "", ""},
        {"quoted mail lines and a full stop after Mobil",
         "> Frau Sabine Ro\xDF<\n> Lindenweg 7 <\n> 04109 Leipzig\n>Mobil.: 0151 22\n>\n", 1, "", "",
         "Sabine Ro\xDF", "Lindenweg 7", "04109 Leipzig", "", "", "015122", "", "", ""},
        {"four lines without a known name", "Firma X\nY. Z\nWeg 1\n99999 Ort", 2, "Firma X", "", "Y. Z",
         "Weg 1", "99999 Ort", "", "", "", "", "", ""},
        {"two lines", "B. Beispiel\nBahnhofstr. 2", 2, "", "", "B. Beispiel", "Bahnhofstr. 2", "", "", "", "",
         "", "", ""},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.label);
        CAdress a;
        // No block has anything for this field, so the check for "" at the end of the loop shows
        // that recognition empties the fields it does not fill.
        a.feld[17] = "left over";
        // ASSERT leaves the whole test, so after a refused block the remaining cases do not run.
        ASSERT_EQ(PASTE_DONE, ParseAddressText(c.text, a));
        EXPECT_EQ(c.anrede, a.anrede);
        EXPECT_STREQ(c.company, a.feld[1]);
        EXPECT_STREQ(c.company2, a.feld[2]);
        EXPECT_STREQ(c.name, a.feld[3]);
        EXPECT_STREQ(c.street, a.feld[4]);
        EXPECT_STREQ(c.city, a.feld[5]);
        EXPECT_STREQ(c.country, a.feld[6]);
        EXPECT_STREQ(c.phone, a.feld[7]);
        // From here the indexes no longer run on with the columns of the table: feld[8] has no
        // column.
        EXPECT_STREQ(c.mobile, a.feld[9]);
        EXPECT_STREQ(c.fax, a.feld[10]);
        EXPECT_STREQ(c.email, a.feld[11]);
        EXPECT_STREQ(c.web, a.feld[12]);
        EXPECT_STREQ("", a.feld[17]);
    }
}

TEST(AddressTextHelpers, ExtractWordAroundAndSalutation)
{
    EXPECT_STREQ("info@x.de", ExtractWordAround("Mail: info@x.de bitte", "@"));
    EXPECT_STREQ("a@b", ExtractWordAround("mailto:a@b", "@"));
    // Without the marker the whole text comes back, so the result alone does not tell whether the
    // marker was found.
    EXPECT_STREQ("no marker", ExtractWordAround("no marker", "@"));
    EXPECT_STREQ("www.x.de", ExtractWordAround("www.x.de", "www."));

    // The salutation counts in either case, the \xC4 of Fräulein included, but only as a whole
    // word: "Herrmann Berg" stays untouched and gives 2.
    struct Case {
        const char* line;
        int anrede;
        const char* rest;
    } cases[] = {
        {"Herrn Manfred Mustermann", 0, "Manfred Mustermann"},
        {"herr Manfred", 0, "Manfred"},
        {"Herrmann Berg", 2, "Herrmann Berg"},
        {"Familie Berg", 3, "Berg"},
        {"Herr & Frau Berg", 4, "Berg"},
        {"Herr und Frau Berg", 4, "Berg"},
        {"Fr\xC4ULEIN Berg", 5, "Berg"},
        {"Frau", 1, ""},
    };
    for (const Case& c : cases) {
        // DetectSalutation cuts the salutation off the string it is given, hence a copy that can
        // be compared with rest afterwards.
        CString line = c.line;
        EXPECT_EQ(c.anrede, DetectSalutation(line)) << c.line;
        EXPECT_STREQ(c.rest, line) << c.line;
    }
}

TEST_F(AddressPaste, ClipboardCopyGivesCrLfLinesInWindows1252)
{
    // The contact is not handed the fake, it reaches it by itself. The fake therefore has to exist
    // before the first clipboard call.
    FakeContactOs os;
    CAdress a;
    a.feld[1] = "M\xFCller GmbH";
    a.anrede = 0;
    a.feld[3] = "J\xFCrgen Wei\xDF";
    a.feld[4] = "Hauptstra\xDF"
                "e 5";
    a.feld[5] = "80331 M\xFCnchen";
    ASSERT_TRUE(a.CopyToClipboard());
    // Fields without text leave no blank line: feld[2] and feld[6] are empty here and the lines
    // close up.
    EXPECT_EQ(std::string("M\xFCller GmbH\r\nHerrn J\xFCrgen Wei\xDF\r\nHauptstra\xDF"
                          "e 5\r\n80331 M\xFCnchen\r\n"),
              std::string(os.clipboard));

    // Reads back what the copy above left in os.clipboard. "Herrn" in front of the name has to
    // become anrede 0 again and must not stay in feld[3].
    CAdress b;
    ASSERT_TRUE(b.PasteFromClipboard());
    EXPECT_EQ(0, b.anrede);
    for (int i : {1, 3, 4, 5})
        EXPECT_STREQ(a.feld[i], b.feld[i]) << i;

    CAdress c;
    c.anrede = 1;
    c.feld[3] = "Sabine Ro\xDF";
    c.feld[6] = "Schweiz";
    ASSERT_TRUE(c.CopyToClipboard());
    // With no company in feld[1] and anrede 1, the salutation takes a line of its own, while the
    // contact above has it on the line of the name.
    EXPECT_EQ(std::string("Frau\r\nSabine Ro\xDF\r\nSchweiz\r\n"), std::string(os.clipboard));
    // anrede 2 writes no salutation line at all, and feld[2] is written even though feld[1] is
    // empty.
    c.anrede = 2;
    c.feld[2] = "Zweite Zeile";
    ASSERT_TRUE(c.CopyToClipboard());
    EXPECT_EQ(std::string("Zweite Zeile\r\nSabine Ro\xDF\r\nSchweiz\r\n"), std::string(os.clipboard));
    os.clipboardWorks = FALSE;
    EXPECT_FALSE(c.CopyToClipboard());
}

TEST_F(AddressPaste, UnusableClipboardShowsTheHint)
{
    FakeContactOs os;
    CAdress a;
    // An empty clipboard brings the hint but no message; text that is not recognised brings both.
    os.clipboard = "";
    EXPECT_FALSE(a.PasteFromClipboard());
    EXPECT_TRUE(os.messages.empty());
    ASSERT_EQ(1u, os.hints.size());
    EXPECT_EQ((std::vector<DWORD>{264, 265}), os.hints[0]);

    os.clipboard = "nur eine Zeile";
    EXPECT_FALSE(a.PasteFromClipboard());
    ASSERT_EQ(1u, os.messages.size());
    EXPECT_NE(std::string::npos, os.messages[0].find("Kontaktdaten nicht erkannt"));
    EXPECT_EQ(0x40u, os.styles[0]);
    // The fake keeps adding to its lists: two entries are one hint for each of the two failed
    // pastes.
    EXPECT_EQ(2u, os.hints.size());
}

}  // namespace

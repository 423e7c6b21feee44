/*
 * Checks how CAdress turns a set of flagged columns into the lines of a postal address. Each test
 * fills a contact, marks columns by number in a Flags object and compares the whole text, so
 * order, line breaks and captions count. The KIX code comes from a service that has to be
 * installed while the text is built.
 */
#include <gtest/gtest.h>

#include <string>

#include "contacts/adress.h"
#include "tests/contacts/fake_contactservices.h"

namespace {

// Only a city starting with "2521" has a code, ending in the last character of the street:
// "Kerkstraat 7" gives "2521CA7".
CString FakeKix(const CString& street, const CString& city)
{
    return city.Left(4) == "2521" ? CString("2521CA" + street.Right(1)) : CString();
}

// Flags of the columns listed, all others off.
struct Flags {
    // Indexed by column number without a range check, so listed columns must lie below
    // ADRESS_COLUMN_COUNT.
    int f[ADRESS_COLUMN_COUNT] = {0};
    Flags(std::initializer_list<int> on)
    {
        for (int c : on) f[c] = 1;
    }
};

void Contact(CAdress& a, int anrede)
{
    a.anrede = anrede;
    a.feld[1] = "Musterfirma";
    a.feld[3] = "Anna M\xFCller";
    a.feld[4] = "Hauptstra\xDF"
                "e 5";
    a.feld[5] = "80331 M\xFCnchen";
    a.feld[6] = "\xD6sterreich";
}

TEST(AddressBlock, LinesOfTheFlaggedColumns)
{
    // Salutation and name share one line when both are flagged. An empty field such as column 2
    // gives no line, but telephone and fax keep their captions.
    struct Case {
        int anrede;
        Flags flags;
        BOOL capitals;
        const char* block;
    } cases[] = {
        {1, {1, 4, 5, 6, 7}, TRUE, "Musterfirma\nAnna M\xFCller\nHauptstra\xDF"
                                   "e 5\n80331 M\xDCNCHEN\n\xD6STERREICH"},
        {1, {1, 4, 5, 6, 7}, FALSE, "Musterfirma\nAnna M\xFCller\nHauptstra\xDF"
                                    "e 5\n80331 M\xFCnchen\n\xD6sterreich"},
        {1, {1, 3, 4, 5}, FALSE, "Musterfirma\nFrau Anna M\xFCller\nHauptstra\xDF"
                                 "e 5"},
        {0, {1, 2, 3, 5}, FALSE, "Musterfirma\nHerrn\nHauptstra\xDF"
                                 "e 5"},       // salutation in the name's place
        {2, {3, 4}, FALSE, "Anna M\xFCller"},  // no salutation
        {2, {3}, FALSE, ""},
        {1, {9, 12}, FALSE, "Telefon: \nFax: "},  // captions of empty numbers
    };
    for (const Case& c : cases) {
        CAdress a;
        Contact(a, c.anrede);
        EXPECT_EQ(c.block, std::string(a.GetAddressBlock(c.flags.f, c.capitals))) << c.block;
    }
}

TEST(AddressBlock, KixCodeIsTheLastLineAndKeptApart)
{
    FakeContactServices services;
    services.kix = FakeKix;
    CAdress a;
    Contact(a, 1);
    a.feld[4] = "Kerkstraat 7";
    a.feld[5] = "2521 CA Den Haag";
    // A field holding the marker is only text in the structured form.
    a.feld[6] = "[KIXCODE:9999ZZ]";
    const Flags flags({4, 5, 6, 7, 18});
    EXPECT_EQ("Anna M\xFCller\nKerkstraat 7\n2521 CA DEN HAAG\n[KIXCODE:9999ZZ]\n[KIXCODE:2521CA7]",
              std::string(a.GetAddressBlock(flags.f, TRUE)));
    // Here the code comes back without its marker and apart from the lines.
    CString lines, kix;
    a.GetAddressLines(flags.f, TRUE, lines, kix);
    EXPECT_EQ("Anna M\xFCller\nKerkstraat 7\n2521 CA DEN HAAG\n[KIXCODE:9999ZZ]", std::string(lines));
    EXPECT_EQ("2521CA7", std::string(kix));
    // This city has no code, so the block ends with the country line.
    a.feld[5] = "80331 M\xFCnchen";
    EXPECT_EQ("Anna M\xFCller\nKerkstraat 7\n80331 M\xDCNCHEN\n[KIXCODE:9999ZZ]",
              std::string(a.GetAddressBlock(flags.f, TRUE)));
}

TEST(AddressBlock, SampleContact)
{
    CAdress a;
    a.feld[17] = "memo";
    a.SetSampleData();
    // Left out are the salutation, birthday, fax and KIX columns, among others. The memo has no
    // column and is checked on its own below.
    const Flags all({0, 1, 2, 4, 5, 6, 7, 9, 13, 14, 15, 16, 17});
    EXPECT_EQ("0815\nMusterfirma\nAbteilung A\nManfred Mustermann\nMusterweg 99\n12345 MUSTERSTADT\nDEUTSCHLAND\n"
              "Telefon: (01234) 12345678\nsupport@brevanto.de\nwww.brevanto.de\nZusatzfeld 1\nZusatzfeld 2\nZusatzfeld 3",
              std::string(a.GetAddressBlock(all.f, TRUE)));
    EXPECT_EQ("", std::string(a.feld[17]));
    EXPECT_EQ(1, a.GetBirthday().GetDay());
    EXPECT_EQ(1970, a.GetBirthday().GetYear());
}

}  // namespace

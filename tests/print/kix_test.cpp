/*
 * Checks how a street line and a city line become the text of a KIX code, and the parts this is
 * built from. GetKixCode finds the postal code in the city line and the house number with its
 * addition in the street line, and skips numbers that a risk file marks as part of the street
 * name. KixTest covers this whole path with a risk file per test. The remaining tests use the risk
 * table, the packed postal code, the counted and pooled objects and the string class directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "fw/file.h"
#include "print/kix.h"
#include "tests/common/scratch_dir.h"

namespace {

// Each test reads its own risk file (or none) at its first code.
class KixTest : public ::testing::Test {
protected:
    // The path set here is shared by the whole program. Pointing it at a file that is not created
    // gives a test an empty table, and the destructor does so again to drop the test's own table.
    KixTest() { SetKixRiskFile(m_dir.Path("none.txt")); }
    ~KixTest() override { SetKixRiskFile(m_dir.Path("none.txt")); }
    void UseRiskFile(const std::string& text)
    {
        const CString path = m_dir.Path("riskkix.txt");
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeWrite));
        file.Write(text.data(), static_cast<UINT>(text.size()));
        file.Close();
        // Comes after the file is closed, so that the first code reads complete contents.
        SetKixRiskFile(path);
    }
    static std::string Code(const char* street, const char* city)
    {
        return std::string(GetKixCode(street, city).GetString());
    }
    ScratchDir m_dir;
};

TEST_F(KixTest, CodesOfStreetAndCityLines)
{
    // A code is the postal code, the house number, then X and the addition in capitals without
    // signs: "1-3 hs" gives 1X3HS. The addition ends after six characters, so "bis voor" becomes
    // BISVOO. Wording for "opposite" (to, t.o., t/o, tegenover) drops the number, but only as a
    // word of its own, not in "Toren". Numbers above 99999 are dropped too; 4294967297 would be 1
    // if it wrapped at 32 bits. A bad postal code gives an empty result.
    struct Case {
        const char* street;
        const char* city;
        const char* code;
    } cases[] = {
        {"Kerkstraat 12a", "1234 ab Amsterdam", "1234AB12XA"},
        {"Damrak 1-3 hs", "1012LG Amsterdam", "1012LG1X3HS"},
        {"t.o. Kade 5", "1234AB", "1234AB"},
        {"Kade 5 T/O station", "1234AB", "1234AB"},
        {"Kade 5 tegenover het station", "1234AB", "1234AB"},
        {"Torenlaan 5", "1234AB", "1234AB5"},
        {"Laan TO 7", "1234AB", "1234AB"},
        {"Laan 7 to", "1234AB", "1234AB"},
        {"Laan Toren 7", "1234AB", "1234AB7"},
        {"Weg 3 bis voor", "1234AB", "1234AB3XBISVOO"},
        {"Kerkstraat 12", "0123 AB Utrecht", ""},
        {"Kerkstraat 12", " 0123 AB Utrecht", ""},
        {"Kerkstraat 12", "12345 Berlin", ""},
        {"Kerkstraat 12", "123 AB", ""},
        {"Kerkstraat 12", "1234ABAmsterdam", ""},
        {"Kerkstraat 12", "  1234AB  Amsterdam", "1234AB12"},
        {"Kerkstraat 12", "1234 AB", "1234AB12"},
        {"Weg 123456", "1234AB", "1234AB"},
        {"Weg 99999", "1234AB", "1234AB99999"},
        // A run far past 32 bits saturates: no number, no overflow.
        {"Weg 98765432109876543210", "1234AB", "1234AB"},
        {"Weg 4294967297", "1234AB", "1234AB"},
        {"12 Kerkstraat", "1234AB", "1234AB"},
        {"Kerkstraat", "1234AB", "1234AB"},
        {"", "1234AB", "1234AB"},
        // Bytes above 127 are text, never digits or letters.
        {"Stra\xDF"
         "e 4\xE9",
         "1234AB", "1234AB4"},
        {"Kerkstraat 12", "1234\xC4\xD6", ""},
        {"Kerkstraat 12", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.code, Code(c.street, c.city)) << c.street << " | " << c.city;
}

TEST_F(KixTest, RiskNumbersBelongToTheStreet)
{
    UseRiskFile(
        "header line\n"
        "1234AB 1940\r\n"
        "2345CD 1940/45&45\n"
        "3456EF 7\n"
        "3456EF 8\n"  // replaces the line before
        "4567GH\n"    // no number part
        "5678IJ \n"   // one group holding 0
        "bad line\n"
        "6789KL 1940\n");
    // A marked number is skipped when another follows: "Plein 1940 12" gives 12, while "Plein
    // 1940" alone keeps 1940. For 2345CD two of three 45s are skipped and the third is the house
    // number. Of the two lines for 3456EF the later counts, so 8 is skipped and 7 is not. 9999ZZ
    // has no entry and shows the result without the table. The unreadable line does not stop
    // 6789KL from being loaded.
    struct Case {
        const char* street;
        const char* city;
        const char* code;
    } cases[] = {
        {"Plein 1940 12", "1234AB", "1234AB12"},
        {"Plein 1940", "1234AB", "1234AB1940"},
        {"Plein 67476 12", "1234AB", "1234AB67476X12"},  // 65536 + 1940 is not 1940
        {"Plein 1940 45 3", "2345CD", "2345CD3"},
        {"Plein 45 45 1940 3", "2345CD", "2345CD1940X3"},
        {"Plein 45 45 45 3", "2345CD", "2345CD45X3"},
        {"Weg 7 8", "3456EF", "3456EF7X8"},
        {"Weg 8 7", "3456EF", "3456EF7"},
        {"Weg 0 3", "5678IJ", "5678IJ3"},
        {"Plein 1940 12", "6789KL", "6789KL12"},
        {"Plein 1940 12", "9999ZZ", "9999ZZ1940X12"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.code, Code(c.street, c.city)) << c.street << " | " << c.city;
}

TEST_F(KixTest, RiskFileIsReadOncePerRun)
{
    UseRiskFile("h\n1234AB 1940\n");
    EXPECT_EQ("1234AB12", Code("Plein 1940 12", "1234AB"));
    // Changed or removed afterwards, the table read stays.
    const CString path = m_dir.Path("riskkix.txt");
    // With the file gone, the second code can only come from the table in memory.
    CFile::Remove(path);
    EXPECT_EQ("1234AB12", Code("Plein 1940 12", "1234AB"));
}

TEST(KixRiskTable, LinesAndGroups)
{
    CTPGKIXOption3 factory;
    // The first line is skipped as a header. & separates groups and / the numbers within one; an
    // empty number is 0, so "1/2/" reads 1, 2, 0, and in "12x" the rest after the digits is
    // ignored. Small letters and "1237A1" are no postal codes, which leaves four entries. The last
    // line needs no line break, and its 70000 must survive without being cut to 16 bits.
    const std::string text = "h\n1234AB 1/2/&3&\n1235AB 12x/9\n1236AB\t/\n1234ab 5\n1237A1 5\n9999ZZ 70000";
    factory.LoadRiskText(text.data(), text.size());
    EXPECT_EQ(4u, factory.GetRiskCount());
    const CTPGKIXOption3::RiskGroups* groups = factory.FindRisk(CTPGPostalCode::FromText("1234AB"));
    ASSERT_NE(nullptr, groups);
    ASSERT_EQ(3u, groups->size());
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 0}), (*groups)[0]);
    EXPECT_EQ((std::vector<uint32_t>{3}), (*groups)[1]);
    EXPECT_EQ((std::vector<uint32_t>{0}), (*groups)[2]);
    groups = factory.FindRisk(CTPGPostalCode::FromText("1235AB"));
    ASSERT_NE(nullptr, groups);
    EXPECT_EQ((std::vector<uint32_t>{12, 9}), (*groups)[0]);
    groups = factory.FindRisk(CTPGPostalCode::FromText("1236AB"));
    ASSERT_NE(nullptr, groups);
    EXPECT_EQ((std::vector<uint32_t>{0, 0}), (*groups)[0]);
    groups = factory.FindRisk(CTPGPostalCode::FromText("9999ZZ"));
    ASSERT_NE(nullptr, groups);
    EXPECT_EQ((std::vector<uint32_t>{70000}), (*groups)[0]);
    EXPECT_FALSE(factory.LoadRiskFile("/nonexistent/riskkix.txt"));
}

TEST(KixPostalCode, PacksAndUnpacks)
{
    const CTPGPostalCode code = CTPGPostalCode::FromText("1234AB");
    // Each letter takes five bits counted from A = 0, so 1234AB is 1234 * 1024 + 0 * 32 + 1 =
    // 1263617. A code cannot begin with 0, which leaves the value 0 free to mean no code.
    EXPECT_EQ(1234u * 1024 + 0 * 32 + 1, code.GetValue());
    EXPECT_EQ("1234AB", code.ToText());
    EXPECT_EQ("9999ZZ", CTPGPostalCode::FromText("9999ZZ").ToText());
    // FromText is strict: small letters and a trailing blank fail here, although GetKixCode
    // accepts them in a city line.
    for (const char* bad : {"1234ab", "1234A", "12a4AB", "1234AB ", "0123AB", ""}) EXPECT_EQ(0u, CTPGPostalCode::FromText(bad).GetValue()) << bad;
    EXPECT_EQ("", CTPGPostalCode().ToText());
}

TEST(KixObjects, ReferenceCountsAndThePool)
{
    CTPGKIXOption3 factory;
    CTPGAddressBufferSimple* buffer = CTPGAddressBufferSimple::Create();
    EXPECT_EQ(1, buffer->GetRefCount());
    buffer->SetLine(5, "Kerkstraat 12a");
    buffer->SetLine(1, "1234 ab Amsterdam");
    EXPECT_EQ(5, buffer->LineCount());
    EXPECT_EQ("1234 ab Amsterdam;;;;Kerkstraat 12a", buffer->JoinLines());
    EXPECT_EQ("", buffer->GetLine(6));
    CTPGAddress* address = factory.CreateAddress(buffer);
    // The address holds its own reference to the buffer, next to the creator's.
    EXPECT_EQ(2, buffer->GetRefCount());
    EXPECT_STREQ("NL", address->m_szCountry);
    EXPECT_EQ(12u, address->m_nHouseNumber);
    EXPECT_EQ("A", address->m_strAddition);
    EXPECT_EQ("1234AB12XA", address->GetKixString());
    address->Release();
    // The released address goes back to the pool but gives up its reference at once, so a pooled
    // object does not keep a buffer alive.
    EXPECT_EQ(1, buffer->GetRefCount());
    // The next address reuses the pooled object, emptied.
    CTPGAddress* again = factory.CTPGAddressFactory::CreateAddress(buffer);
    EXPECT_EQ(address, again);
    // The qualified call above runs the base factory, which does not read the lines. A postal code
    // here would therefore be left over from the earlier use.
    EXPECT_EQ(0u, again->m_postalCode.GetValue());
    EXPECT_EQ("", again->GetKixString());
    again->Release();
    buffer->Release();
    EXPECT_THROW(factory.CreateAddress(nullptr), CTPGException);
}

TEST(KixStrings, InPlaceOperations)
{
    tpg_string text(" \t a-b c\xE9 ");
    // A separate copy, so that trimming one string must leave the other untouched. Mode 1 trims
    // the end, mode 0 both ends.
    tpg_string right = text;
    right.Trim(1);
    EXPECT_EQ(" \t a-b c\xE9", right);
    text.Trim(0);
    EXPECT_EQ("a-b c\xE9", text);
    // Removes the dash, the blank and the byte above 127, which does not count as a letter.
    text.RemoveNonAlnum();
    EXPECT_EQ("abc", text);
    text.ToUpper();
    EXPECT_EQ("ABC", text);
}

}  // namespace

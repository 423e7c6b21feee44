// The maker's web addresses by language, which addresses may reach the
// shell, the branding step and the version text of the about box.
#include "app/makerweb.h"

#include "store/unistammdaten.h"
#include "tests/common/scratch_dir.h"

#include <gtest/gtest.h>

namespace {

// Languages 0 to 6 each have their own ending; 7, -1 and 1000 lie outside that range and get the
// same ".de" as language 0, so a bad stored language still gives a usable address.
TEST(MakerWebAddress, EndsInTheLanguageCode)
{
    struct Case {
        int language;
        const char* expected;
    } cases[] = {
        {0, "https://www.brevanto.de"},
        {1, "https://www.brevanto.nl"},
        {2, "https://www.brevanto.com"},
        {3, "https://www.brevanto.fr"},
        {4, "https://www.brevanto.es"},
        {5, "https://www.brevanto.it"},
        {6, "https://www.brevanto.pl"},
        {7, "https://www.brevanto.de"},
        {-1, "https://www.brevanto.de"},
        {1000, "https://www.brevanto.de"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(FormMakerWebAddress(kDefaultMakerWebPrefix, c.language), c.expected) << c.language;
    EXPECT_STREQ(FormMakerWebAddress("http://intranet.example.", 2), "http://intranet.example.com");
}

TEST(MakerWebAddress, PrefixAndBaseAddressAreSettings)
{
    // The settings live in a scratch folder whose data.ini has no entries yet, so the first two
    // checks see the built-in defaults.
    ScratchDir dir;
    CUniStammdaten settings;
    settings.m_strPath = dir.Path("data.ini");
    EXPECT_STREQ(GetMakerWebAddress(settings, 3), "https://www.brevanto.fr");
    EXPECT_STREQ(GetMakerBaseUrl(settings), kDefaultMakerBaseUrl);

    // The blanks around the value are trimmed on reading; otherwise the address for language 2
    // would start with a blank and have another one before "com".
    ASSERT_TRUE(settings.SetGlobal("MakerWebPrefix", " http://intranet.example. "));
    ASSERT_TRUE(settings.SetGlobal("MakerBaseUrl", "https://updates.example/"));
    EXPECT_STREQ(GetMakerWebAddress(settings, 2), "http://intranet.example.com");
    EXPECT_STREQ(GetMakerBaseUrl(settings), "https://updates.example/");

    // A blank setting counts as missing; a strange one is kept, and only
    // the check before opening refuses it.
    ASSERT_TRUE(settings.SetGlobal("MakerWebPrefix", "  "));
    EXPECT_STREQ(GetMakerWebAddress(settings, 0), "https://www.brevanto.de");
    // The prefix ends in "?", so the appended "de" becomes a query and the path to the program
    // stays intact. GetMakerWebAddress hands this through, which is why callers must ask
    // IsOpenableWebAddress before opening.
    ASSERT_TRUE(settings.SetGlobal("MakerWebPrefix", "file:///c:/windows/system32/calc.exe?"));
    EXPECT_FALSE(IsOpenableWebAddress(GetMakerWebAddress(settings, 0)));
}

TEST(MakerWebAddress, OnlyPlainWebAddressesAreOpened)
{
    struct Case {
        const char* address;
        bool openable;
    } cases[] = {
        {"https://www.brevanto.de", true},
        {"http://www.brevanto.com", true},
        {"HTTPS://WWW.BREVANTO.DE/info", true},
        {"file:///c:/windows/system32/calc.exe", false},
        {"c:\\windows\\system32\\cmd.exe", false},
        {"javascript:alert(1)", false},
        {"www.brevanto.de", false},
        {"https://", false},
        {"https:///etc", false},
        {"https://www.brevanto.de \"/c calc\"", false},
        {"https://www.brevanto.de\r\nHost: x", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsOpenableWebAddress(c.address), c.openable) << c.address;
}

TEST(Branding, TextsStayAsTheyAre)
{
    // Branding must hand back empty text, markup and the maker's own name unchanged.
    for (const char* text : {"", "Tabulon3", "Brevanto Nimbora", "<h1>Brevanto</h1> Version 3.14"})
        EXPECT_STREQ(BrandText(text), text);
}

TEST(VersionText, ShowsTheLastTwoDigitsAfterThePoint)
{
    // The point goes before the last two digits, so "1205" gives "12.05" and the zeros of "300"
    // are kept. The single digit "8" has nothing to split and comes back as it is, like the empty
    // text.
    EXPECT_STREQ(FormatVersionText("314"), "3.14");
    EXPECT_STREQ(FormatVersionText("300"), "3.00");
    EXPECT_STREQ(FormatVersionText("1205"), "12.05");
    EXPECT_STREQ(FormatVersionText("8"), "8");
    EXPECT_STREQ(FormatVersionText(""), "");
}

}  // namespace

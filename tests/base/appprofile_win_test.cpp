// The registry profile, under a key of this test process that is removed
// afterwards, so the shared prefix keeps no trace.
#include <gtest/gtest.h>

#include <string>

#include "base/appconfig.h"
#include "base/basetexts.h"
#include "base/language.h"
#include "tests/base/text_fixtures.h"

namespace {

class RegistryProfile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps two test runs at the same time out of each other's key.
        key_ = "tabulo-test-" + std::to_string(GetCurrentProcessId());
        SetRegistryKey(key_.c_str(), "Tabulon3");
    }
    void TearDown() override
    {
        // These three settings are process-wide and InitLanguage changes them. The locale source
        // must go as well: the FakeLocale is a local of the test body and is already destroyed
        // when TearDown runs.
        SetLanguageIndex(0);
        SetDateFormatCode(0);
        SetLocaleSource(nullptr);
        RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\" + key_).c_str());
    }
    // Asks the registry directly instead of CAppProfile, so a test proves where a value is stored
    // and not just that it can be read back.
    DWORD ReadDword(const char* value)
    {
        // The call's result is not checked; a missing value shows as this preset.
        DWORD data = 0xFFFFFFFF, size = sizeof(data);
        // The name occurs twice in the path: first the application's key, then the section of the
        // same name.
        RegGetValueA(HKEY_CURRENT_USER, ("Software\\" + key_ + "\\Tabulon3\\Tabulon3").c_str(), value,
                     RRF_RT_REG_DWORD, nullptr, &data, &size);
        return data;
    }
    std::string key_;
};

TEST_F(RegistryProfile, ValuesLiveUnderTheApplicationsKey)
{
    CAppProfile& p = GetAppProfile();
    EXPECT_EQ(GetAppProfileSection(), "Tabulon3");
    EXPECT_EQ(p.GetProfileInt("Tabulon3", "Language", -1), -1);
    EXPECT_TRUE(p.WriteProfileInt("Tabulon3", "Language", 3));
    EXPECT_EQ(p.GetProfileInt("Tabulon3", "Language", -1), 3);
    EXPECT_EQ(ReadDword("Language"), 3u);
    EXPECT_TRUE(p.WriteProfileString("Tabulon3", "Path", "c:\\prog\\"));
    EXPECT_EQ(p.GetProfileString("Tabulon3", "Path"), "c:\\prog\\");
    EXPECT_EQ(p.GetProfileInt("Tabulon3", "Path", -7), -7);  // a text is no integer here
    EXPECT_EQ(p.GetProfileString("Other", "Path", "none"), "none");
}

TEST_F(RegistryProfile, InitLanguageWritesTheDetectedValues)
{
    FakeLocale locale;
    // This pattern is detected as date format 5, and "de" below as language 0.
    locale.texts[localeShortDate] = "yyyy-MM-dd";
    locale.texts[localeIsoLanguage] = "de";
    SetLocaleSource(&locale);
    InitLanguage("lang_registry_none_de.ini");
    EXPECT_EQ(ReadDword("Language"), 0u);
    EXPECT_EQ(ReadDword("DateFormat"), 5u);
    EXPECT_EQ(GetDateFormatCode(), 5);
}

}  // namespace

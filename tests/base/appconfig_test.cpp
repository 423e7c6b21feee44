/*
 * Checks the default program configuration, the in-memory settings store, and the global slot
 * through which a store becomes the application's profile. The store is tried both directly and
 * through GetAppProfile. The slot is process-wide, so a test that fills it has to empty it again.
 */
#include "base/appconfig.h"

#include <gtest/gtest.h>

namespace {

TEST(UniAppConfig, LibraryDefaults)
{
    const CUniAppConfig& config = GetUniAppConfig();
    EXPECT_EQ(config.m_strLanguageFile, "lang_mylib.ini");
    EXPECT_EQ(config.m_strRegistryKey, "brevanto");
    EXPECT_EQ(config.m_nVersionString, 29040u);
    EXPECT_EQ(config.m_nProgramNumberString, 29039u);
    // Compares addresses: both calls must return one shared object, not two equal ones.
    EXPECT_EQ(&config, &GetUniAppConfig());
}

TEST(MemoryProfile, IntegersAndTexts)
{
    CMemoryProfile p;
    EXPECT_EQ(p.GetProfileInt("Tabulon3", "Language", -1), -1);
    EXPECT_TRUE(p.WriteProfileInt("Tabulon3", "Language", 3));
    // Section and entry names match regardless of case.
    EXPECT_EQ(p.GetProfileInt("TABULON3", "language", -1), 3);
    EXPECT_EQ(p.GetProfileInt("Other", "Language", -1), -1);
    EXPECT_EQ(p.GetProfileString("Tabulon3", "Language", "d"), "d");  // an integer is no text

    EXPECT_TRUE(p.WriteProfileString("Tabulon3", "Path", "c:\\prog\\"));
    EXPECT_EQ(p.GetProfileString("Tabulon3", "Path"), "c:\\prog\\");
    EXPECT_TRUE(p.WriteProfileString("Tabulon3", "Number", "12abc"));
    // Reading stops at the first non-digit, so "12abc" gives 12.
    EXPECT_EQ(p.GetProfileInt("Tabulon3", "Number", -1), 12);
    p.RemoveValue("Tabulon3", "Language");
    EXPECT_FALSE(p.HasValue("Tabulon3", "Language"));
}

TEST(AppProfile, InstalledProfileIsUsedUntilRemoved)
{
    CMemoryProfile mine;
    SetAppProfile(&mine);
    GetAppProfile().WriteProfileInt("S", "E", 5);
    EXPECT_EQ(mine.GetProfileInt("S", "E", 0), 5);
    // The store is a local object; without this the global would outlive it.
    SetAppProfile(nullptr);
    EXPECT_NE(&GetAppProfile(), &mine);
}

}  // namespace

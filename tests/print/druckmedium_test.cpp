#include <gtest/gtest.h>

#include <string>

#include "print/druckmedium.h"
#include "store/profile.h"
#include "store/stammdaten.h"
#include "tests/common/scratch_dir.h"

namespace {

TEST(DruckMediumTest, DefaultsByType) {
    struct Case {
        int type;
        int subType;
        int layout[9];
    } cases[] = {
        {0, 0, {0, 0, 0, 0, 3, 8, 10, 1, 0}},
        {1, 1, {120, 50, 80, 45, 220, 110, 10, 1, 0}},
        {2, 2, {0, 0, 0, 0, 0, 0, 10, 1, 0}},
    };
    for (const Case& c : cases) {
        CDruckMedium medium;
        medium.m_nFields[3] = 1;
        medium.m_bPrintSender = TRUE;
        medium.m_strSender = "x";
        medium.SetMedium(c.type);
        EXPECT_EQ(c.type, medium.m_nType);
        EXPECT_EQ(c.subType, medium.m_nSubType) << c.type;
        for (int i = 0; i < 9; ++i) EXPECT_EQ(c.layout[i], medium.m_nLayout[i]) << c.type << " number " << i;
        EXPECT_EQ("Arial", std::string(medium.m_strFontFace));
        EXPECT_EQ(0, medium.m_nFields[3]);
        EXPECT_FALSE(medium.m_bPrintSender);
        EXPECT_EQ("", std::string(medium.m_strSender));
        EXPECT_EQ(7, medium.m_nSenderFontSize);
        EXPECT_TRUE(medium.m_bCapitals);
    }
}

class PrintMediumSettingsTest : public ::testing::Test {
protected:
    PrintMediumSettingsTest() : m_path(m_dir.Path("data.ini")) { m_settings.m_strPath = m_path; }
    void Global(const char* key, const char* value) { ASSERT_TRUE(m_settings.SetGlobal(key, value)); }

    ScratchDir m_dir;
    CString m_path;
    CStammDaten m_settings;
};

TEST_F(PrintMediumSettingsTest, StoredNumbersOverTheDefaults) {
    struct Case {
        int type;
        const char* key;
        const char* stored;
        int first, subType, capitals;
    } cases[] = {
        {0, "Etiketten", "5,6,7,8,2,4,12,1,0", 5, 0, 1},
        {1, "DruckMedium1", "5,6,7,8,2,4,12,1,0,3", 5, 3, 1},
        {2, "DruckMedium2", "5,6,7,8,2,4,12,1,0,3,0", 5, 3, 0},
        {1, "DruckMedium1", "5,6,7,8,2,4,12,1", 120, 1, 1},  // fewer than 9: none taken
        {-1, "Etiketten", "9,6,7,8,2,4,12,1,0,4,0", 9, 4, 0},
    };
    for (const Case& c : cases) {
        Global(c.key, c.stored);
        CDruckMedium medium;
        EXPECT_TRUE(LoadPrintMedium(m_settings, c.type, medium));
        EXPECT_EQ(c.first, medium.m_nLayout[0]) << c.stored;
        EXPECT_EQ(c.subType, medium.m_nSubType) << c.stored;
        EXPECT_EQ(c.capitals, medium.m_bCapitals) << c.stored;
        ASSERT_TRUE(m_settings.DeleteGlobal(c.key));
    }
}

TEST_F(PrintMediumSettingsTest, SaveAndLoadRoundTrip) {
    CDruckMedium medium;
    medium.SetMedium(1);
    medium.m_nLayout[CDruckMedium::layoutRows] = 114;
    medium.m_nSubType = 2;
    medium.m_bCapitals = FALSE;
    medium.m_nFields[0] = 1;
    medium.m_strFontFace = "Verdana";
    medium.m_nSenderFontSize = 8;
    medium.m_bPrintSender = TRUE;
    medium.m_strSender = "Max Muster, Weg 1";
    ASSERT_TRUE(SavePrintMedium(m_settings, 1, medium));
    CString value;
    ASSERT_TRUE(ReadProfileValue(m_path, "GLOBAL", "DruckMedium1", value));
    EXPECT_EQ("120,50,80,45,220,114,10,1,0,2,0", std::string(value));

    CDruckMedium back;
    LoadPrintMedium(m_settings, 1, back);
    EXPECT_EQ(114, back.m_nLayout[CDruckMedium::layoutRows]);
    EXPECT_EQ(2, back.m_nSubType);
    EXPECT_FALSE(back.m_bCapitals);
    EXPECT_EQ(1, back.m_nFields[0]);
    EXPECT_EQ("Verdana", std::string(back.m_strFontFace));
    EXPECT_EQ(8, back.m_nSenderFontSize);
    EXPECT_TRUE(back.m_bPrintSender);
    EXPECT_EQ("Max Muster, Weg 1", std::string(back.m_strSender));

    // Sender off stores an empty sender, shared by every medium.
    medium.m_bPrintSender = FALSE;
    ASSERT_TRUE(SavePrintMedium(m_settings, 1, medium));
    CDruckMedium labels;
    LoadPrintMedium(m_settings, 0, labels);
    EXPECT_FALSE(labels.m_bPrintSender);
    EXPECT_EQ("", std::string(labels.m_strSender));
    EXPECT_EQ("Verdana", std::string(labels.m_strFontFace));
    EXPECT_EQ(3, labels.m_nLayout[CDruckMedium::layoutColumns]);
}

}  // namespace

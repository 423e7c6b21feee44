/*
 * Checks how typed settings travel to and from an ini file, what they fall back to when a value is
 * missing or unusable, and which section they belong to. The fixture's tests write raw text with
 * Global or Computer, into the GLOBAL or PC1 section, and read it through CStammDaten; for the
 * other direction a setter runs and Raw or ReadProfileValue shows the stored text. Each of these
 * tests has its own scratch directory, so no value carries over. The card-column test works on
 * plain numbers, and the date-format test swaps in a profile held in memory.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/appconfig.h"
#include "base/date.h"
#include "base/folders.h"
#include "store/profile.h"
#include "store/stammdaten.h"
#include "tests/common/scratch_dir.h"

namespace {

class StammDatenTest : public ::testing::Test {
protected:
    StammDatenTest() : m_path(m_dir.Path("data.ini"))
    {
        m_settings.m_strPath = m_path;
        m_settings.m_strComputerSection = "PC1";
    }
    // The qualified call picks the member of CUniStammdaten even where CStammDaten has one of the
    // same name. A failed ASSERT_TRUE leaves this helper only, not the test.
    void Global(const char* key, const char* value) { ASSERT_TRUE(m_settings.CUniStammdaten::SetGlobal(key, value)); }
    void Computer(const char* key, const char* value) { ASSERT_TRUE(m_settings.CUniStammdaten::SetPerComputer(key, value)); }
    // Reads the file past m_settings, and the marker text tells an absent key from one stored with
    // an empty value.
    std::string Raw(const char* key)
    {
        CString value;
        return ReadProfileValue(m_path, "GLOBAL", key, value) ? std::string(value) : "<missing>";
    }

    // Has to stay ahead of m_path: members are initialised in the order of their declaration, and
    // m_path is built from this directory.
    ScratchDir m_dir;
    CString m_path;
    CStammDaten m_settings;
};

TEST_F(StammDatenTest, SimpleAccessorDefaults)
{
    struct Case {
        int (CStammDaten::*get)();
        const char* key;
        bool global;
        int fallback;
    } cases[] = {
        {&CStammDaten::GetBackupWdh, "BackupWdh", false, 1},
        {&CStammDaten::GetAutoBackup, "AutoBackup", false, 0},
        {&CStammDaten::GetTerminAnpassen, "TerminAnpassen", false, 0},
        {&CStammDaten::GetLastChild, "LastChild", false, 6},
        {&CStammDaten::GetStartAtView, "StartAtView", false, -1},
        {&CStammDaten::GetHomeDisabled, "HomeDisabled", false, 1},
        {&CStammDaten::GetToolbarColor, "ToolbarColor", false, 0},
        {&CStammDaten::GetSchriftGroesser, "SchriftGroesser", false, 0},
        {&CStammDaten::GetPasteHinweis, "PasteHinweis", false, 1},
        {&CStammDaten::GetListSort, "ListSort1", false, 0},
        {&CStammDaten::GetPrintMedium, "PrintMedium", true, 0},
        {&CStammDaten::GetPrintColumn, "PrintColumn", true, 3},
        {&CStammDaten::GetListFontsize, "ListFontsize", true, 6},
        {&CStammDaten::GetAbsFontsize, "AbsFontsize", true, 7},
        {&CStammDaten::GetHomeBgTyp, "HomeBgTyp", true, 7},
        {&CStammDaten::GetHomeAll, "HomeAll", true, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.fallback, (m_settings.*c.get)()) << c.key << " missing";
        // An empty value counts as missing for these numbers and gives the fallback, not 0.
        c.global ? Global(c.key, "") : Computer(c.key, "");
        EXPECT_EQ(c.fallback, (m_settings.*c.get)()) << c.key << " empty";
        c.global ? Global(c.key, "42") : Computer(c.key, "42");
        EXPECT_EQ(42, (m_settings.*c.get)()) << c.key;
        // The other section does not count.
        !c.global ? Global(c.key, "5") : Computer(c.key, "5");
        // The 5 was written last, so an accessor that looked in the wrong section, or in both with
        // the wrong one first, would return it.
        EXPECT_EQ(42, (m_settings.*c.get)()) << c.key;
    }
    EXPECT_TRUE(m_settings.SetListSort(4));
    EXPECT_EQ(4, m_settings.GetListSort());
}

TEST_F(StammDatenTest, TextAccessors)
{
    EXPECT_EQ("Arial", std::string(m_settings.GetFontface()));
    EXPECT_EQ("", std::string(m_settings.GetAbsender()));
    EXPECT_EQ("", std::string(m_settings.GetHomeBgFile()));
    Global("HomeBgFile", "strand.jpg");
    EXPECT_EQ("strand.jpg", std::string(m_settings.GetHomeBgFile()));
    // Without a stored path the setting falls back to the global function of the same name.
    // BackupPath is kept per computer, while Fontface and HomeBgFile are global.
    EXPECT_EQ(std::string(::GetBackupPath("")), std::string(m_settings.GetBackupPath()));
    Global("Fontface", "Verdana");
    Computer("BackupPath", "D:\\Sicherung\\");
    EXPECT_EQ("Verdana", std::string(m_settings.GetFontface()));
    EXPECT_EQ("D:\\Sicherung\\", std::string(m_settings.GetBackupPath()));
}

TEST_F(StammDatenTest, ZusatzCaptions)
{
    // The index counts from 0, the key and the default caption from 1: index 1 gives Zusatzfeld 2,
    // and index 0 is stored as Zusatz1.
    EXPECT_EQ("Zusatzfeld 2", std::string(m_settings.GetZusatzCaption(1)));
    EXPECT_TRUE(m_settings.SetZusatzCaption(0, "Hobby"));
    Global("Zusatz3", "");
    EXPECT_EQ("Hobby", std::string(m_settings.GetZusatzCaption(0)));
    // Unlike the numbers above, an empty caption that is stored stays empty; the default stands in
    // only for a missing key.
    EXPECT_EQ("", std::string(m_settings.GetZusatzCaption(2)));
    EXPECT_EQ("Hobby", Raw("Zusatz1"));
}

TEST_F(StammDatenTest, ColumnCaptionsAreTheTitlesButTheExtraFieldsShowTheirCaptions)
{
    Global("Zusatz1", "Hobby");
    Global("Zusatz3", "Beruf");
    const struct {
        int column;
        const char* caption;
    } cases[] = {
        {COLUMN_NUMBER, "Nummer"},
        {COLUMN_NAME, "Name"},
        {COLUMN_WEB, "Internet"},
        {COLUMN_EXTRA1, "Hobby"},
        {COLUMN_EXTRA2, "Zusatzfeld 2"},
        {COLUMN_EXTRA3, "Beruf"},
        {COLUMN_KIX, "Kixcode"},
        {ADRESS_COLUMN_COUNT, ""},
        {-1, ""},
    };
    // Zusatz2 is not set, so the second extra field shows its default. An index past either end
    // gives an empty caption.
    for (const auto& c : cases)
        EXPECT_EQ(c.caption, std::string(GetAdressColumnCaption(m_settings, c.column))) << c.column;
    EXPECT_EQ("Zusatzfeld 1", std::string(GetAdressColumnTitle(COLUMN_EXTRA1))) << "titles ignore the captions";
}

TEST_F(StammDatenTest, BackupNext)
{
    CDate today;
    today.SetToday();
    EXPECT_EQ(today, m_settings.GetBackupNext());
    Computer("BackupNext", "00.05.2024");
    // Day 0 makes the stored date unusable, so it is treated like a missing one.
    EXPECT_EQ(today, m_settings.GetBackupNext());
    CDate date;
    // Packed with the day in the low byte, the month in the next and the year from bit 16. Saving
    // pulls the day back to the last of the month, so 31 April is stored as 30.04.2024.
    date.SetDWord(31 | 4 << 8 | 2024 << 16);  // 31 April is kept unchecked
    EXPECT_TRUE(m_settings.SetBackupNext(date));
    CString value;
    ASSERT_TRUE(ReadProfileValue(m_path, "PC1", "BackupNext", value));
    EXPECT_EQ("30.04.2024", std::string(value));
    EXPECT_EQ(30, m_settings.GetBackupNext().GetDay());
}

TEST_F(StammDatenTest, CtrlFields)
{
    struct Case {
        const char* stored;
        int phone, fax, email, internet, birthday, photo, number, country, columns, extra, salutation;
    } cases[] = {
        {"0", 0, 0, 1, 0, 0, 1, 0, 0, 3, 0, 0},
        {"1,1,0,1,1,0,1,1,4,1,1", 1, 1, 0, 1, 1, 0, 1, 1, 4, 1, 1},
        {"1,1,0,1,1,0,1,1,7,1,1", 1, 1, 0, 1, 1, 0, 1, 1, 3, 1, 1},
        {"1,1,0,1,1,0,1,1,0", 1, 1, 0, 1, 1, 0, 1, 1, 3, 0, 0},
        {"0,1,0,0,0,0,0,0", 0, 1, 0, 0, 0, 0, 0, 0, 3, 0, 0},
        {"1,1,1,1,1,1,1,1,6,1", 1, 1, 1, 1, 1, 1, 1, 1, 6, 1, 0},
    };
    for (const Case& c : cases) {
        // Numbers missing at the end of the list take defaults: from "0" only the phone flag is
        // read, while email and photo stay 1. A column count of 0 or 7 becomes 3, whereas 4 and 6
        // are kept.
        Global("CtrlFields", c.stored);
        CCtrlFields f;
        m_settings.GetCtrlFields(f);
        const int got[11] = {f.m_bPhone, f.m_bFax, f.m_bEmail, f.m_bInternet, f.m_bBirthday, f.m_bPhoto,
                             f.m_bNumber, f.m_bCountry, f.m_nColumns, f.m_bExtraFields, f.m_bSalutation};
        const int want[11] = {c.phone, c.fax, c.email, c.internet, c.birthday, c.photo,
                              c.number, c.country, c.columns, c.extra, c.salutation};
        for (int i = 0; i < 11; ++i) EXPECT_EQ(want[i], got[i]) << c.stored << " number " << i;
    }
    CCtrlFields f;
    f.m_bNumber = 1;
    f.m_nColumns = 5;
    f.m_bSalutation = 1;
    EXPECT_TRUE(m_settings.SetCtrlFields(f));
    // The list has the order of the checks above, flags as 0 or 1 and the column count in ninth
    // place. Members not set here carry the defaults of CCtrlFields.
    EXPECT_EQ("1,0,1,0,0,1,1,0,5,0,1", Raw("CtrlFields"));
}

TEST_F(StammDatenTest, CtrlFieldsMissingTakeTheScreensColumns)
{
    CCtrlFields f;
    // Set beforehand to show that loading overwrites the whole state of the caller's struct, even
    // without a stored value.
    f.m_bFax = 1;
    m_settings.GetCtrlFields(f);
    EXPECT_EQ(0, f.m_bFax);
    EXPECT_EQ(1, f.m_bPhone);
    EXPECT_EQ(GetDefaultCardColumns(), f.m_nColumns);
}

TEST(CardColumnsTest, ScreenAndCharacterWidth)
{
    EXPECT_EQ(3, ComputeDefaultCardColumns(1024, 7));  // 2 before the limit
    EXPECT_EQ(5, ComputeDefaultCardColumns(2560, 8));  // 6 before the limit
    EXPECT_EQ(4, ComputeDefaultCardColumns(1600, 8));
    EXPECT_EQ(5, ComputeDefaultCardColumns(1250, 0));  // width at least 5
    EXPECT_EQ(3, ComputeDefaultCardColumns(0, 0));
    // Depends on the machine's screen, so only the limits 3 and 5 can be checked.
    const int columns = GetDefaultCardColumns();
    EXPECT_GE(columns, 3);
    EXPECT_LE(columns, 5);
}

TEST_F(StammDatenTest, ListOptions)
{
    CListOptions options;
    m_settings.GetListOptions(options, FALSE);
    EXPECT_EQ(0, options.m_bNameOrder);
    EXPECT_EQ(1, options.m_bAllGroups);
    const int fields[19] = {1, 1, 0, 0, 1, 1, 1, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0};
    for (int i = 0; i < 19; ++i) EXPECT_EQ(fields[i], options.m_nFields[i]) << i;

    Global("ListNameDrehen", "1");
    Global("ListAllGroup", "0");
    // Each number carries eight flags, lowest bit first: the 2 sets field 1, and the 4 in third
    // place sets field 2 * 8 + 2 = 18. In ListGroup the 8 in thirteenth place sets group 12 * 8 +
    // 3 = 99.
    Global("ListField", "2,0,4");
    Global("ListGroup", "0,0,0,0,0,0,0,0,0,0,0,0,8");
    // TRUE reads the two head switches but leaves fields and groups at their defaults, so field 0
    // is still 1 although the stored list clears it.
    m_settings.GetListOptions(options, TRUE);
    EXPECT_EQ(1, options.m_bNameOrder);
    EXPECT_EQ(0, options.m_bAllGroups);
    EXPECT_EQ(1, options.m_nFields[0]);  // head only: defaults
    EXPECT_EQ(0, options.m_nGroups[99]);
    m_settings.GetListOptions(options, FALSE);
    EXPECT_EQ(0, options.m_nFields[0]);
    EXPECT_EQ(1, options.m_nFields[1]);
    EXPECT_EQ(1, options.m_nFields[18]);
    EXPECT_EQ(1, options.m_nGroups[99]);
    EXPECT_EQ(0, options.m_nGroups[0]);
}

TEST_F(StammDatenTest, PrintMargins)
{
    struct Case {
        const char* stored;
        int margins[4];
    } cases[] = {
        {"5,6,7", {10, 10, 10, 10}},
        {"5,6,7,8", {5, 6, 7, 8}},
        {"5,6,7,8,9", {5, 6, 7, 8}},
        {"", {10, 10, 10, 10}},
    };
    // Fewer than four numbers discard the whole list, so "5,6,7" gives 10 on all sides and not a
    // mix; a fifth number is ignored.
    for (const Case& c : cases) {
        Global("DruckenRand", c.stored);
        int m[4];
        m_settings.GetPrintMargins(m);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(c.margins[i], m[i]) << c.stored;
    }
    EXPECT_TRUE(m_settings.SetPrintMargins(1, 2, 3, -4));
    EXPECT_EQ("1,2,3,-4", Raw("DruckenRand"));
}

TEST_F(StammDatenTest, PrintFields)
{
    int flags[19];
    m_settings.LoadPrintFields(0, flags);
    for (int i = 0; i < 19; ++i) EXPECT_EQ(i == 1 || (i >= 4 && i <= 7) ? 1 : 0, flags[i]) << i;
    // The default flags 1 and 4 to 7 make 2 + 16 + 32 + 64 + 128 = 242, and flag 0 adds 1. The 19
    // flags take three numbers, hence 243,0,0.
    flags[0] = 1;
    EXPECT_TRUE(m_settings.SavePrintFields(-1, flags));
    EXPECT_EQ("243,0,0", Raw("EtikettField"));
    EXPECT_TRUE(m_settings.SavePrintFields(2, flags));
    EXPECT_EQ("243,0,0", Raw("PrintField2"));
    int back[19];
    m_settings.LoadPrintFields(2, back);
    EXPECT_EQ(1, back[0]);
    // Nothing was stored for index 1, so the defaults must overwrite the flags left in back by the
    // load before.
    m_settings.LoadPrintFields(1, back);
    EXPECT_EQ(0, back[0]);
}

TEST_F(StammDatenTest, StartPassword)
{
    EXPECT_FALSE(m_settings.HasPassword());
    ASSERT_TRUE(m_settings.SetPassword("Tabulo"));
    EXPECT_TRUE(m_settings.HasPassword());
    EXPECT_TRUE(m_settings.CheckPassword("TABULO"));
    // Upper and lower case are treated alike, but a password one letter short does not match.
    EXPECT_FALSE(m_settings.CheckPassword("tabul"));
}

TEST(DateFormatSettingTest, ReadsTheProfileAndFillsAMissingValue)
{
    CMemoryProfile profile;
    SetAppProfile(&profile);
    const CString section = GetAppProfileSection();
    profile.WriteProfileInt(section, "DateFormat", 3);
    EXPECT_EQ(3, GetDateFormatSetting());
    profile.RemoveValue(section, "DateFormat");
    const int detected = GetDateFormatSetting();
    EXPECT_GE(detected, 0);
    EXPECT_LE(detected, 5);
    // The fallback of -1 can't equal a detected value of 0 to 5, so a match proves that the
    // detected format was written to the profile.
    EXPECT_EQ(detected, profile.GetProfileInt(section, "DateFormat", -1));
    // 9 lies outside the formats 0 to 5 and is handled like a missing value.
    profile.WriteProfileInt(section, "DateFormat", 9);
    EXPECT_EQ(detected, GetDateFormatSetting());
    // The profile is a local variable, so the global pointer to it has to be cleared before the
    // test returns.
    SetAppProfile(nullptr);
}

}  // namespace

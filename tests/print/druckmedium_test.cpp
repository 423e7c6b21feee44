/*
 * Checks the print medium from its defaults through storage to the drawn layout, and the table of
 * standard label sheets. SetMedium fills a medium with the defaults of its type, and
 * LoadPrintMedium lays the stored numbers over them and clamps what cannot be printed.
 * SavePrintMedium writes the numbers under a key of the medium's type, while font and sender are
 * shared between types. The settings tests work on an ini file in a scratch directory. DrawLayout
 * turns the millimetres of the layout into tenths, and the tests compare the resulting items as
 * text.
 */
#include <gtest/gtest.h>

#include <string>

#include "print/druckmedium.h"
#include "print/printdoc.h"
#include "print/standardsheets.h"
#include "store/profile.h"
#include "store/stammdaten.h"
#include "tests/common/scratch_dir.h"

namespace {

TEST(DruckMediumTest, DefaultsByType)
{
    struct Case {
        int type;
        int subType;
        int layout[9];
    } cases[] = {
        {0, 0, {0, 5, 0, 5, 3, 8, 10, 1, 0}},
        {1, 1, {120, 50, 80, 45, 220, 110, 10, 1, 0}},
        {2, 2, {6, 5, 6, 5, 89, 36, 10, 1, 0}},
    };
    for (const Case& c : cases) {
        CDruckMedium medium;
        // These members are moved off their defaults first, so the checks below prove that
        // SetMedium resets them and does not merely leave them as constructed.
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

    // The order of these members matters: m_path is built from m_dir in the constructor's
    // initializer list, so the directory must be declared first.
    ScratchDir m_dir;
    CString m_path;
    CStammDaten m_settings;
};

TEST_F(PrintMediumSettingsTest, StoredNumbersOverTheDefaults)
{
    // The stored text holds nine layout numbers, then the subtype, then the capitals flag. Missing
    // numbers at the end keep their defaults: ten numbers ending in 3 set subtype 3 and leave
    // capitals at 1. Type -1 reads "Etiketten" just as type 0 does.
    struct Case {
        int type;
        const char* key;
        const char* stored;
        int first, subType, capitals;
    } cases[] = {
        {0, "Etiketten", "5,6,7,8,2,4,12,1,0", 5, 0, 1},
        {1, "DruckMedium1", "5,6,7,8,200,140,12,1,0,3", 5, 3, 1},
        {2, "DruckMedium2", "5,6,7,8,200,140,12,1,0,3,0", 5, 3, 0},
        {1, "DruckMedium1", "5,6,7,8,2,4,12,1", 120, 1, 1},  // fewer than 9: none taken
        {1, "DruckMedium1", "120,50,80,45,220,110,10,1,0", 120, 1, 1},
        {-1, "Etiketten", "9,6,7,8,2,4,12,1,0,4,0", 9, 4, 0},
    };
    for (const Case& c : cases) {
        Global(c.key, c.stored);
        CDruckMedium medium;
        EXPECT_TRUE(LoadPrintMedium(m_settings, c.type, medium));
        EXPECT_EQ(c.first, medium.m_nLayout[0]) << c.stored;
        EXPECT_EQ(c.subType, medium.m_nSubType) << c.stored;
        EXPECT_EQ(c.capitals, medium.m_bCapitals) << c.stored;
        // Removes the key again, so that the next case finds nothing but its own stored text.
        ASSERT_TRUE(m_settings.DeleteGlobal(c.key));
    }
}

TEST_F(PrintMediumSettingsTest, SaveAndLoadRoundTrip)
{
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
    // Read from the ini file directly, past m_settings, so the stored form itself is checked and
    // not just that loading undoes saving.
    ASSERT_TRUE(ReadProfileValue(m_path, "GLOBAL", "DruckMedium1", value));
    // Nine layout numbers with the changed 114 in sixth place, then subtype 2 and 0 for capitals
    // off. Font and sender are not part of this value.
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

    // Sender off stores an empty "Absender", shared by every medium, and
    // keeps the text for when it is switched on again.
    medium.m_bPrintSender = FALSE;
    ASSERT_TRUE(SavePrintMedium(m_settings, 1, medium));
    ASSERT_TRUE(ReadProfileValue(m_path, "GLOBAL", "Absender", value));
    EXPECT_EQ("", std::string(value));
    CDruckMedium labels;
    // Type 0 was not saved here, yet it takes over the sender text and the font saved with type 1.
    // Its grid still comes from the defaults, hence 3 columns.
    LoadPrintMedium(m_settings, 0, labels);
    EXPECT_FALSE(labels.m_bPrintSender);
    EXPECT_EQ("Max Muster, Weg 1", std::string(labels.m_strSender));
    EXPECT_EQ("Verdana", std::string(labels.m_strFontFace));
    EXPECT_EQ(3, labels.m_nLayout[CDruckMedium::layoutColumns]);
}

TEST_F(PrintMediumSettingsTest, StoredNonsenseIsClamped)
{
    // At least 1 mm must remain between opposite margins. On a sheet 210 mm wide, a left margin of
    // 100 cuts the right one from 150 to 109. Columns and rows are kept at 1 or more, and 9999
    // columns become 100. For an envelope the third and fourth numbers are the size of the box: at
    // left 200 on a width of 220, its 80 shrink to 20. A label height of -36 becomes 1 and leaves
    // no room for margins above and below.
    struct Case {
        int type;
        const char* stored;
        int layout[6];
    } cases[] = {
        {0, "-4,0,250,300,0,-3,0,1,0,0,1", {0, 0, 209, 296, 1, 1}},
        {0, "100,5,150,5,9999,8,10,1,0,0,1", {100, 5, 109, 5, 100, 8}},
        {1, "300,-1,0,90,0,0,10,1,0,0,1", {0, 0, 1, 1, 1, 1}},
        {1, "200,100,80,45,220,110,10,1,0,0,1", {200, 100, 20, 10, 220, 110}},
        {2, "50,5,50,5,89,-36,10,1,0,2,1", {50, 0, 38, 0, 89, 1}},
    };
    for (const Case& c : cases) {
        Global(CStammDaten::GetPrintMediumKey(c.type), c.stored);
        CDruckMedium medium;
        LoadPrintMedium(m_settings, c.type, medium);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(c.layout[i], medium.m_nLayout[i]) << c.stored << " number " << i;
        // The first case stores a font size of 0, which has to be raised as well.
        EXPECT_GE(medium.m_nLayout[CDruckMedium::layoutFontSize], 1) << c.stored;
    }
}

TEST(DruckMediumTest, DymoTypes)
{
    // Types 0 and 7 are unknown and fall back to 89 x 36, the same size as type 2.
    struct Case {
        int type, width, height;
    } cases[] = {{1, 89, 28}, {2, 89, 36}, {3, 101, 54}, {0, 89, 36}, {7, 89, 36}};
    for (const Case& c : cases) {
        CDruckMedium medium;
        medium.SetMedium(CDruckMedium::kDymo);
        // An unusual subtype is set beforehand to show that SetDymoType changes the size and
        // leaves the subtype to the caller.
        medium.m_nSubType = 5;
        medium.SetDymoType(c.type);
        const int expected[6] = {6, 5, 6, 5, c.width, c.height};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(expected[i], medium.m_nLayout[i]) << c.type << " number " << i;
        EXPECT_EQ(5, medium.m_nSubType);
    }
}

TEST(DruckMediumTest, DefaultEnvelopeBoxes)
{
    // For format 1 the right-hand box ends 20 mm before the edge: 220 - 80 - 20 = 120. Format 0
    // derives the box from the envelope: 250 x 176 gets the full 80 x 45 at 150, 121, while 100 x
    // 60 gets half its size, 50 x 30, at 30, 20. An unknown format such as 3 gives four zeros.
    struct Case {
        int format, width, height;
        bool right;
        int box[4];
    } cases[] = {
        {1, 220, 110, true, {120, 50, 80, 45}},
        {1, 220, 110, false, {20, 50, 80, 45}},
        {2, 162, 114, true, {73, 54, 70, 45}},
        {2, 162, 114, false, {20, 54, 70, 45}},
        {0, 100, 60, true, {30, 20, 50, 30}},
        {0, 100, 60, false, {20, 20, 50, 30}},
        {0, 250, 176, true, {150, 121, 80, 45}},
        {3, 220, 110, true, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        CDruckMedium medium;
        medium.SetMedium(CDruckMedium::kEnvelope);
        medium.m_nSubType = c.format;
        medium.m_nLayout[CDruckMedium::layoutColumns] = c.width;
        medium.m_nLayout[CDruckMedium::layoutRows] = c.height;
        // Left uninitialized, so GetDefaultBox has to write all four values even for a format it
        // does not know.
        int box[4];
        medium.GetDefaultBox(c.right, box);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(c.box[i], box[i]) << c.format << " " << c.right << " value " << i;
    }
}

// The layout's items as "L x1 y1 x2 y2" and "F l t r b", one per line.
std::string Items(const CPrintDocument& doc)
{
    std::string out;
    for (int i = 0; i < doc.GetItemCount(); ++i) {
        const CPrintItem& item = doc.GetItem(i);
        const RECT& r = item.m_rect;
        out += item.m_nKind == kItemLine ? "L" : item.m_nKind == kItemFrame ? "F"
                                                                            : "?";
        out += " " + std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
               std::to_string(r.bottom) + "\n";
        // Being a non-fatal check, this may stand in a function that returns a value; an ASSERT
        // could not. Layout items must leave their colour unset.
        EXPECT_EQ(kNoColor, item.m_color);
    }
    return out;
}

TEST(DruckMediumTest, SheetLayoutLeavesOutTheSheetEdges)
{
    // Without SetMedium the medium is already a 3 x 8 label sheet with margins of 5 mm at top and
    // bottom.
    CDruckMedium medium;
    CPrintDocument doc;
    medium.DrawLayout(&doc, false);
    // Coordinates are tenths of a millimetre. 2100 / 3 = 700 puts the inner column lines at 700
    // and 1400; those at 0 and 2100 would fall on the sheet's edges and are left out. They run
    // between the margins, from 50 to 2970 - 50 = 2920.
    std::string expected = "L 700 50 700 2920\nL 1400 50 1400 2920\n";
    // Nine row lines for eight rows, since with margins the outer two lie inside the sheet. The
    // row height (2970 - 100) / 8 is cut to 358, so the last line is at 2914 and not at 2920.
    for (int j = 0; j <= 8; ++j) {
        const std::string y = std::to_string(50 + j * 358);
        expected += "L 0 " + y + " 2100 " + y + "\n";
    }
    EXPECT_EQ(expected, Items(doc));
    EXPECT_EQ(2100, doc.m_rcPage.right);
    EXPECT_EQ(2970, doc.m_rcPage.bottom);
    EXPECT_EQ(0xC8C8C8u, doc.m_clrFrame);

    // No cells counts as one; margins 0 leave out all four edges.
    medium.m_nLayout[CDruckMedium::layoutColumns] = 0;
    medium.m_nLayout[CDruckMedium::layoutRows] = 0;
    medium.m_nLayout[CDruckMedium::layoutTop] = 0;
    medium.m_nLayout[CDruckMedium::layoutBottom] = 0;
    CPrintDocument empty;
    medium.DrawLayout(&empty, false);
    EXPECT_EQ("", Items(empty));
}

TEST(DruckMediumTest, EnvelopeAndDymoLayouts)
{
    // Rotating the envelope swaps the page sides and turns the box: its top 50 mm becomes left
    // 500, and its right edge at 2000 becomes top 2200 - 2000 = 200. The label printer's frame is
    // the page less its margins, 890 - 60 = 830 by 360 - 50 = 310, and ignores the rotation flag.
    struct Case {
        int medium;
        bool rotated;
        const char* items;
        int pageRight, pageBottom;
    } cases[] = {
        {CDruckMedium::kEnvelope, false, "F 1200 500 2000 950\n", 2200, 1100},
        {CDruckMedium::kEnvelope, true, "F 500 200 950 1000\n", 1100, 2200},
        {CDruckMedium::kDymo, false, "F 60 50 830 310\n", 890, 360},
        {CDruckMedium::kDymo, true, "F 60 50 830 310\n", 890, 360},
    };
    for (const Case& c : cases) {
        CDruckMedium medium;
        medium.SetMedium(c.medium);
        CPrintDocument doc;
        medium.DrawLayout(&doc, c.rotated);
        EXPECT_EQ(c.items, Items(doc)) << c.medium << " " << c.rotated;
        EXPECT_EQ(c.pageRight, doc.m_rcPage.right) << c.medium;
        EXPECT_EQ(c.pageBottom, doc.m_rcPage.bottom) << c.medium;
    }
}

TEST(StandardSheetsTest, TableAndMargins)
{
    int avery = 0, herma = 0;
    // Sheet numbers start at 1. The first maker holds 1 to 33 and the second the 16 up to 49, so
    // inserting a sheet shifts the numbers behind it.
    for (int number = 1; number <= kStandardSheetCount; ++number) {
        const CStandardSheet* sheet = GetStandardSheet(number);
        ASSERT_NE(nullptr, sheet);
        (sheet->makerId == IDS_MAKER_AVERY ? avery : herma) += 1;
        EXPECT_EQ(number <= 33 ? IDS_MAKER_AVERY : IDS_MAKER_HERMA, sheet->makerId) << number;
        CSheetMargins m;
        ASSERT_TRUE(ComputeSheetMargins(number, m));
        EXPECT_EQ(m.left, m.right);
        EXPECT_EQ(m.top, m.bottom);
        EXPECT_EQ(sheet->columns, m.columns);
        EXPECT_EQ(sheet->rows, m.rows);
        // The grid printing lays out with these margins holds the sheet's
        // labels: each cell at least a label, less than 2 mm / count wider.
        const int cw = (2100 - (m.left + m.right) * 10) / m.columns;
        const int ch = (2970 - (m.top + m.bottom) * 10) / m.rows;
        EXPECT_GE(cw, sheet->width) << number;
        // Rounding down to whole millimetres takes less than 1 mm off each margin, so under 20
        // tenths are shared out among the columns. The 1 makes up for the integer division.
        EXPECT_LT(cw, sheet->width + 20 / m.columns + 1) << number;
        EXPECT_GE(ch, sheet->height) << number;
        EXPECT_LT(ch, sheet->height + 20 / m.rows + 1) << number;
    }
    EXPECT_EQ(33, avery);
    EXPECT_EQ(16, herma);
    EXPECT_EQ(nullptr, GetStandardSheet(0));
    EXPECT_EQ(nullptr, GetStandardSheet(50));
    CSheetMargins m;
    EXPECT_FALSE(ComputeSheetMargins(50, m));

    // Margins are half of what the labels leave free, cut to whole millimetres. Sheet 40: (2100 -
    // 2 * 787) / 2 = 263 tenths gives 26, and (2970 - 2 * 1397) / 2 = 88 gives 8.
    struct Case {
        int number, article, left, top, columns, rows;
    } cases[] = {
        {40, 4472, 26, 8, 2, 2},  // 78.7 x 139.7
        {8, 3427, 0, 0, 2, 4},    // the height's 1 mm halves to 5 tenths
        {1, 3420, 0, 4, 3, 17},
        {49, 4267, 5, 13, 2, 8},
        {27, 3666, 10, 0, 5, 14},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(ComputeSheetMargins(c.number, m));
        EXPECT_EQ(c.article, GetStandardSheet(c.number)->article);
        EXPECT_EQ(c.left, m.left) << c.number;
        EXPECT_EQ(c.top, m.top) << c.number;
        EXPECT_EQ(c.columns, m.columns) << c.number;
        EXPECT_EQ(c.rows, m.rows) << c.number;
    }
}

}  // namespace

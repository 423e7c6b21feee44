/*
 * Tests the comparison of two cell texts for every sort kind, and the list model that sorts its
 * rows with it. Fixed tables pin the rule of each kind and the tie-break by position; then the
 * model's bounds and its visible order after SortByColumn are checked. Two tests with random rows
 * guard the general properties: the comparison must be consistent for any mix of texts, and the
 * model's order must equal that of a plain stable sort using the same comparison. The seeds are
 * fixed, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "ui/lists/listmodel.h"
#include "ui/lists/listsort.h"

namespace {

// The texts are given in the order a, b, and expected is the result for that order; the test
// derives the swapped result by negating it.
struct SortCase {
    int kind;
    const char* a;
    const char* b;
    int expected;  // without position tie-break
};

TEST(ListSortCompare, KindRules)
{
    const SortCase cases[] = {
        {0, "\xC4pfel", "aepfel", 0},  // transliterated, case-insensitive
        {0, "Bonn", "aachen", 1},
        {0, "", "", 0},
        {1, "1.234", "1234", 0},
        {1, "9", "10", -1},
        {1, "-5", "3", -1},
        {1, "99999999999999", "2147483647", 0},  // saturates like a 32-bit atol
        {5, "10", "9", -1},
        {2, "01.02.2020", "31.01.2020", 1},
        {6, "01.02.2020", "31.01.2020", -1},
        {3, "9:30", "10:00", -1},
        {3, "", "00:00", -1},  // no time before every time
        {11, "9:30", "10:00", 1},
        {4, "03.01.1990", "02.02.1950", -1},  // the year is ignored
        {7, "Raum 9", "Raum 10", -1},
        {8, "Raum 9", "Raum 10", 1},
        {8, "B 5", "A 5", 1},  // equal numbers: text ascending
        {7, "a 5", "B 5", 1},  // case-sensitive text order
        {9, "12.03.2014 08:15", "12.03.2014 14:30", -1},
        {10, "12.03.2014 08:15", "12.03.2014 14:30", 1},
        {9, "11.03.2014 23:00", "12.03.2014 08:15", -1},
        {9, "", "12.03.2014 08:15", 1},    // empty last
        {10, "", "12.03.2014 08:15", -1},  // empty first
        {9, "", "", 0},
        {9, "12.03.2014", "12.03.2014 08:15", -1},  // no time before a time
        {9, "13.03.2014", "12.03.2014 08:15", 1},   // a date alone is still a date
        {12, "a", "b", 0},
        {-1, "a", "b", 0},
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ": '" << c.a << "' vs '" << c.b << "'");
        // Both positions are 0 and the tie-break is off, so the result depends on the texts alone.
        EXPECT_EQ(CompareListTexts(c.kind, c.a, c.b, 0, 0, FALSE), c.expected);
        // Swapping the texts must flip the sign, and equal must stay equal. A comparison that
        // breaks this would give a sort no valid order.
        EXPECT_EQ(CompareListTexts(c.kind, c.b, c.a, 0, 0, FALSE), -c.expected);
    }
}

TEST(ListSortCompare, PositionTieBreak)
{
    // Ascending kinds order equal keys by position, descending ones reversed.
    EXPECT_EQ(CompareListTexts(1, "1.234", "1234", 3, 7, TRUE), -1);
    // Both texts have the number 1234, so only the positions 3 and 7 can decide. The descending
    // kind returns the opposite sign.
    EXPECT_EQ(CompareListTexts(5, "1.234", "1234", 3, 7, TRUE), 1);
    EXPECT_EQ(CompareListTexts(1, "1.234", "1234", 3, 7, FALSE), 0);
    // Text, number-text and date-time kinds have no tie-break.
    EXPECT_EQ(CompareListTexts(0, "a", "A", 3, 7, TRUE), 0);
    EXPECT_EQ(CompareListTexts(9, "", "", 3, 7, TRUE), 0);
}

TEST(ListModel, ColumnsAndCellsAreBounded)
{
    CListModel model;
    model.SetColumnCount(150);  // beyond the window's fixed 100 colour slots
    EXPECT_TRUE(model.SetColumnColors(120, 0x0000FF, 0));
    EXPECT_EQ(model.GetColumn(120).m_crBack, 0x0000FFu);
    // Valid columns are 0 to 149, so 150 is the first one rejected.
    EXPECT_FALSE(model.SetColumnColors(150, 0, 0));
    EXPECT_FALSE(model.DefineColumn(-1, "x", kListFormatLeft, 1));
    // An unknown column reads as an empty column definition instead of failing.
    EXPECT_EQ(model.GetColumn(999).m_strTitle, "");
    model.SetColumnCount(2);
    EXPECT_EQ(model.GetColumnCount(), 2);
    EXPECT_EQ(model.AddItem("a"), 0);
    // Inserting at 0 moves a to row 1; c asks for position 99 and lands at 2, the end of the list.
    EXPECT_EQ(model.AddItem("b", 3, 0), 0);    // inserted before
    EXPECT_EQ(model.AddItem("c", -1, 99), 2);  // beyond the end: appended
    EXPECT_EQ(model.GetItemImage(0), 3);
    EXPECT_EQ(model.GetItemImage(5), -1);
    EXPECT_FALSE(model.SetCellText(5, 0, "x"));
    // A row accepts cells beyond the two defined columns. Setting cell 4 leaves the gap at cell 3
    // reading as empty.
    EXPECT_TRUE(model.SetCellText(1, 4, "far"));
    EXPECT_EQ(model.GetCellText(1, 4), "far");
    EXPECT_EQ(model.GetCellText(1, 3), "");
    EXPECT_EQ(model.GetCellText(-1, 0), "");
    // Deleting row 0 removes b, and a moves up into its place.
    EXPECT_TRUE(model.DeleteItem(0));
    EXPECT_EQ(model.GetCellText(0, 0), "a");
}

TEST(ListModelSort, NoColumnsSortsFirstCellsCaseInsensitively)
{
    // No column is defined, so there is no sort kind to look up; the sort must still order by the
    // first cell as text.
    CListModel model;
    for (const char* text : {"beta", "Alpha", "gamma", "ALPHA"})
        model.AddItem(text);
    model.SortByColumn(0);
    EXPECT_EQ(model.GetCellText(0, 0), "Alpha");
    // Alpha and ALPHA compare as equal, so they keep the order in which they were added.
    EXPECT_EQ(model.GetCellText(1, 0), "ALPHA");
    EXPECT_EQ(model.GetCellText(2, 0), "beta");
    EXPECT_EQ(model.GetCellText(3, 0), "gamma");
}

TEST(ListModelSort, DescendingDateIsRepeatableAndTiesReversed)
{
    CListModel model;
    model.SetColumnCount(2);
    model.DefineColumn(0, "Datum", kListFormatLeft, 6);
    const char* dates[] = {"01.01.2020", "05.05.2021", "01.01.2020", "31.12.2019"};
    for (int i = 0; i < 4; ++i) {
        model.AddItem(dates[i]);
        // The item data records where each row started, which is the only way to tell the two
        // equal dates apart after sorting.
        model.SetItemData(i, i);
    }
    model.SortByColumn(0);
    EXPECT_EQ(model.GetCellText(0, 0), "05.05.2021");
    // equal dates of a descending kind: the later position first
    EXPECT_EQ(model.GetItemData(1), 2);
    EXPECT_EQ(model.GetItemData(2), 0);
    EXPECT_EQ(model.GetCellText(3, 0), "31.12.2019");
    // The dates do not change direction on a second sort. The tied rows now stand at positions 1
    // and 2 as data 2 and 0, and reversing them gives 0 and 2.
    model.SortByColumn(0);
    EXPECT_EQ(model.GetItemData(0), 1);
    EXPECT_EQ(model.GetItemData(1), 0);  // positions changed, so the tie flips back
}

// Compared as raw text, <b> would come before <red> and leave Zander on top. Only the display
// texts put Adler first, while the stored cell keeps its tag.
TEST(ListModelSort, MarkupIsIgnoredBySorting)
{
    CListModel model;
    model.m_bMarkup = TRUE;
    model.SetColumnCount(1);
    model.DefineColumn(0, "Name", kListFormatLeft, 0);
    model.AddItem("<b>Zander");
    model.AddItem("<red>Adler");
    model.SortByColumn(0);
    EXPECT_EQ(model.GetCellText(0, 0), "<red>Adler");
}

// Random rows: for every kind the comparison is a strict weak order (never
// a < b and b < a, transitive), and after sorting no adjacent pair is out of
// order.
TEST(ListModelSort, PropertyRandomRowsSortConsistently)
{
    // The pool mixes texts that are valid for some kinds with impossible dates and times, plain
    // words and spellings that compare as equal, since a column may hold any text whatever its
    // kind.
    const char* pool[] = {"", " ", "0", "1.234", "1234", "-7", "10", "9", "abc", "Abc", "\xC4rger", "Aerger",
                          "12.03.2014", "12.03.2014 08:15", "12.03.2014 14:30", "01.01.1999 23:59", "x y",
                          "9:30", "10:00", "25:99", "Raum 9", "Raum 10", "raum 10", "31.02.2020", "1.1.", "zz 0"};
    const int poolSize = static_cast<int>(sizeof(pool) / sizeof(pool[0]));
    // A fixed seed gives the same sequence on each run, so a reported kind and triple can be
    // reproduced.
    std::mt19937 random(12345);
    for (int kind = 0; kind < kListSortKindCount; ++kind) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        std::vector<CString> texts;
        for (int i = 0; i < 60; ++i)
            texts.push_back(pool[random() % poolSize]);
        for (int i = 0; i < 300; ++i) {
            const CString& a = texts[random() % texts.size()];
            const CString& b = texts[random() % texts.size()];
            const CString& c = texts[random() % texts.size()];
            int ab = CompareListTexts(kind, a, b, 0, 0, FALSE);
            int bc = CompareListTexts(kind, b, c, 0, 0, FALSE);
            int ac = CompareListTexts(kind, a, c, 0, 0, FALSE);
            // The tie-break is off in these calls, so equal keys must give 0 in both directions.
            ASSERT_EQ(ab, -CompareListTexts(kind, b, a, 0, 0, FALSE));
            if (ab <= 0 && bc <= 0) {
                ASSERT_LE(ac, 0) << a << " / " << b << " / " << c;
            }
            // Being equal must carry over as well: if a equals b and b equals c, then a must equal
            // c. A sort needs this to form groups of equal rows.
            if (ab == 0 && bc == 0) {
                ASSERT_EQ(ac, 0) << a << " / " << b << " / " << c;
            }
        }
        CListModel model;
        model.SetColumnCount(2);
        model.DefineColumn(1, "Wert", kListFormatLeft, kind);
        for (const CString& text : texts) {
            // Column 0 holds the same text in each row, so only column 1 can influence the order.
            int item = model.AddItem("row");
            model.SetCellText(item, 1, text);
        }
        model.SortByColumn(1);
        ASSERT_EQ(model.GetItemCount(), 60);
        // Comparing neighbours is enough, because the transitivity checked above extends the order
        // to all pairs.
        for (int i = 1; i < model.GetItemCount(); ++i)
            ASSERT_LE(CompareListTexts(kind, model.GetCellText(i - 1, 1), model.GetCellText(i, 1), 0, 0, FALSE), 0)
                << "at " << i;
    }
}

// The model's sort gives the order of a plain stable sort by the kind's
// comparison and the position tie-break, for every kind: long texts sharing
// their first bytes, case and umlauts, equal texts, texts shorter than eight
// bytes that begin another.
TEST(ListModelSort, OrderIsThatOfTheKindsComparison)
{
    const char* pool[] = {"", "a", "A", "ab", "abcdefgh", "ABCDEFGH", "abcdefghi", "abcdefgh ", "Erika Mustermann-12",
                          "erika mustermann-12", "Erika Mustermann-120", "Erika Mustermann-2", "\xC4rger", "Aerger",
                          "\xE4rger", "12.03.2014", "12.03.2014 08:15", "01.01.1999", "9:30", "10:00", "Raum 9",
                          "Raum 10", "1.234", "-7", "10", "zz 0", "Zz 0"};
    const int poolSize = static_cast<int>(sizeof(pool) / sizeof(pool[0]));
    std::mt19937 random(777);
    for (int kind = 0; kind < kListSortKindCount; ++kind) {
        // With the tie-break on, descending kinds reverse rows that compare as equal; with it off,
        // such rows must keep their original order. Both settings run for each kind.
        for (BOOL tieByPosition : {TRUE, FALSE}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " tie " << tieByPosition);
            CListModel model;
            model.SetColumnCount(2);
            model.DefineColumn(1, "Wert", kListFormatLeft, kind);
            std::vector<CString> texts;
            for (int i = 0; i < 200; ++i) {
                texts.push_back(pool[random() % poolSize]);
                // Each text goes into the vector and the model in the same step, so index i means
                // the same row in both.
                model.SetCellText(model.AddItem("row"), 1, texts.back());
            }
            std::vector<int> expected(texts.size());
            for (size_t i = 0; i < expected.size(); ++i)
                expected[i] = static_cast<int>(i);
            // The reference sorts row numbers, not texts. The numbers a and b also serve as the
            // positions for the tie-break, since they are the rows' places before sorting.
            std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
                return CompareListTexts(kind, texts[static_cast<size_t>(a)], texts[static_cast<size_t>(b)], a, b,
                                        tieByPosition) < 0;
            });
            // ComputeSortOrder returns the row numbers in sorted order, so the two permutations
            // can be compared directly, including the order among equal texts.
            EXPECT_EQ(model.ComputeSortOrder(1, tieByPosition), expected);
        }
    }
}

}  // namespace

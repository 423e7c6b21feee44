/*
 * Tests sorting a table column by kind: the texts stay in place and the result lists row indexes
 * in display order. Kinds 1 and 5, 2 and 6, and 7 and 8 are ascending and descending forms of
 * numbers, dates and trailing numbers. Much of the expected order depends on ties and on cells
 * that cannot be read, which often take the key of the row above. The keyed variant settles ties
 * by a number per row instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/columnsort.h"
#include "tests/base/base_fixtures.h"

namespace {

// Dates are read according to the regional settings, so the fixture's fixed date format is needed
// here.
class ColumnSortTest : public RegionalTest {};

CStringArray Texts(std::initializer_list<const char*> items)
{
    CStringArray a;
    for (const char* t : items) a.Add(t);
    return a;
}

std::vector<DWORD> Sorted(const CStringArray& texts, int kind)
{
    CDWordArray out;
    // A leftover entry in the output must be gone after the sort.
    out.Add(99);
    SortColumnByKind(texts, kind, out);
    std::vector<DWORD> v;
    for (INT_PTR i = 0; i < out.GetSize(); ++i) v.push_back(out[i]);
    return v;
}

TEST_F(ColumnSortTest, EmptyAndSingleColumns)
{
    for (int kind : {0, 1, 2, 3, 4, 5, 6, 7, 8, 11}) {
        EXPECT_TRUE(Sorted(CStringArray(), kind).empty()) << kind;
        EXPECT_EQ(std::vector<DWORD>{0}, Sorted(Texts({"x"}), kind)) << kind;
    }
}

TEST_F(ColumnSortTest, Integers)
{
    CStringArray texts = Texts({"10", "2", "33"});
    EXPECT_EQ((std::vector<DWORD>{1, 0, 2}), Sorted(texts, 1));
    EXPECT_EQ((std::vector<DWORD>{2, 0, 1}), Sorted(texts, 5));
    // Separators are dropped before reading: 1.234,50 is 123450.
    EXPECT_EQ((std::vector<DWORD>{1, 2, 0}), Sorted(Texts({"1.234,50", "-7", "999"}), 1));
}

TEST_F(ColumnSortTest, DatesInOneYear)
{
    CStringArray texts = Texts({"5.3.2024", "1.1.2024", "24.12.2024"});
    EXPECT_EQ((std::vector<DWORD>{1, 0, 2}), Sorted(texts, 2));
    EXPECT_EQ((std::vector<DWORD>{2, 0, 1}), Sorted(texts, 6));
}

TEST_F(ColumnSortTest, DatesOverSeveralYearsByYearBuckets)
{
    CStringArray texts = Texts({"", "3.3.2024", "1.1.2019", "7.7.2024", "x", "31.12.2019"});
    // Row 0 (no date yet) first; row 4 does not parse and takes 7.7.2024,
    // so rows 3 and 4 tie and come out in reverse order.
    EXPECT_EQ((std::vector<DWORD>{0, 2, 5, 1, 4, 3}), Sorted(texts, 2));
    // Descending: 2024 first, latest first; the empty date last.
    EXPECT_EQ((std::vector<DWORD>{3, 4, 1, 5, 2, 0}), Sorted(texts, 6));
}

TEST_F(ColumnSortTest, ManyDatesOverManyYearsNeverDecrease)
{
    CStringArray texts;
    std::vector<int> ymd;
    for (int i = 0; i < 3000; ++i) {
        // The factor 7919 scatters the years over 1950 to 2024, and days stop at 28 so that every
        // date exists.
        int year = 1950 + (i * 7919) % 75, month = 1 + (i * 31) % 12, day = 1 + (i * 17) % 28;
        CString t;
        t.Format("%d.%d.%d", day, month, year);
        texts.Add(t);
        // Year, month and day as one number compare like the dates: 5.3.2024 is 20240305.
        ymd.push_back(year * 10000 + month * 100 + day);
    }
    std::vector<DWORD> asc = Sorted(texts, 2), desc = Sorted(texts, 6);
    ASSERT_EQ(3000u, asc.size());
    for (size_t i = 1; i < asc.size(); ++i) {
        ASSERT_LE(ymd[asc[i - 1]], ymd[asc[i]]);
        ASSERT_GE(ymd[desc[i - 1]], ymd[desc[i]]);
    }
    // Sorted, the indexes must read 0 to 2999, which proves that no row is lost or listed twice.
    std::vector<DWORD> check = asc;
    std::sort(check.begin(), check.end());
    for (size_t i = 0; i < check.size(); ++i) ASSERT_EQ(i, check[i]);
}

TEST_F(ColumnSortTest, DayOfYear)
{
    // The year does not lead here: 3.1.1990 comes before 2.2.1980.
    CStringArray texts = Texts({"2.2.1985", "3.1.1990", "2.2.1980", ""});
    // Row 3 is empty text: it fails to parse and keeps 2.2.1980.
    EXPECT_EQ((std::vector<DWORD>{1, 3, 2, 0}), Sorted(texts, 4));
    // With no row above to copy from, the empty first row sorts to the front.
    EXPECT_EQ((std::vector<DWORD>{0, 1, 2}), Sorted(Texts({"", "3.1.1990", "2.2.1980"}), 4));
}

TEST_F(ColumnSortTest, TimesTakeTheRowAboveWhenUnreadable)
{
    // "25:00" is unreadable and takes 930 from above, but the empty cell counts as 0 and not as
    // 915. Ascending, ties come out in reverse row order; descending, kind 11, in row order.
    CStringArray texts = Texts({"9:30", "25:00", "9:15", "", "0:00"});
    // Keys 930, 930, 915, 0, 0.
    EXPECT_EQ((std::vector<DWORD>{4, 3, 2, 1, 0}), Sorted(texts, 3));
    EXPECT_EQ((std::vector<DWORD>{0, 1, 2, 3, 4}), Sorted(texts, 11));
}

TEST_F(ColumnSortTest, TextsFoldedAndStable)
{
    CStringArray texts = Texts({"apfel", "\xC4pfel", "Birne", "APFEL"});
    // Keys apfel, aepfel, birne, apfel: equal keys keep their row order.
    EXPECT_EQ((std::vector<DWORD>{1, 0, 3, 2}), Sorted(texts, 0));
    // Kind 9 gives the same order as the text sort.
    EXPECT_EQ(Sorted(texts, 0), Sorted(texts, 9));
}

TEST_F(ColumnSortTest, TrailingNumbers)
{
    // As plain text "Nr 100" would come before "Nr 9"; here the numbers 10, 9 and 100 decide.
    CStringArray texts = Texts({"Nr 10", "Nr 9", "Nr 100"});
    EXPECT_EQ((std::vector<DWORD>{1, 0, 2}), Sorted(texts, 7));
    EXPECT_EQ((std::vector<DWORD>{2, 0, 1}), Sorted(texts, 8));
}

TEST_F(ColumnSortTest, KeyedModeBreaksTiesByRowKey)
{
    CStringArray texts = Texts({"b", "a", "b", "a"});
    // The "a" rows 1 and 3 have keys 9 and 0, giving 3, 1; the "b" rows 0 and 2 have 5 and 1,
    // giving 2, 0.
    ULONGLONG rowKeys[] = {5, 9, 1};  // row 3 has none: 0
    CDWordArray out;
    SortColumnByKindKeyed(texts, 0, rowKeys, 3, out);
    ASSERT_EQ(4, out.GetSize());
    EXPECT_EQ((std::vector<DWORD>{3, 1, 2, 0}), (std::vector<DWORD>{out[0], out[1], out[2], out[3]}));
    CStringArray times = Texts({"10:00", "", "9:00"});
    // No row keys at all is allowed, with a count of 0. The empty time counts as 0 and comes last
    // in descending order.
    SortColumnByKindKeyed(times, 11, nullptr, 0, out);
    EXPECT_EQ((std::vector<DWORD>{0, 2, 1}), (std::vector<DWORD>{out[0], out[1], out[2]}));
}

}  // namespace

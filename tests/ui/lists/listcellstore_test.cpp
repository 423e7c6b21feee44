// The owner-data list's cell store: rows, per-row values, display order by
// the column sort, type-ahead search and the cell mark-up the list draws.
#include <gtest/gtest.h>

#include "ui/lists/listcellstore.h"

namespace {

// Column 0 is written by AddRow itself and column 1 by SetText, so the column count has to stand
// at 2 before the first row goes in.
void Fill(CListCellStore& store, std::initializer_list<std::pair<const char*, const char*>> rows)
{
    store.SetColumnCount(2);
    for (const auto& r : rows) {
        const int row = store.AddRow(r.first);
        store.SetText(row, 1, r.second);
    }
}

// RowAt maps a display position to a row number, so the result lists row numbers in the order they
// are shown.
std::vector<int> Shown(const CListCellStore& store)
{
    std::vector<int> rows;
    for (int p = 0; p < store.GetShownCount(); ++p)
        rows.push_back(store.RowAt(p));
    return rows;
}

TEST(ListCellStore, ReadsOutsideTheArraysGiveEmptyOrZero)
{
    CListCellStore store;
    Fill(store, {{"Anna", "1"}, {"Bert", "2"}});
    store.SetRowImage(1, 4);
    store.SetRowColor(1, 0x00FF00);
    EXPECT_EQ(store.GetRowImage(1), 4);
    EXPECT_EQ(store.GetRowImage(0), -1);
    // The store holds rows 0 and 1: -1 lies just below them, 2 is the first past the end and 1000
    // is far outside.
    for (int row : {-1, 2, 1000}) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(store.GetText(row, 0).IsEmpty());
        EXPECT_EQ(store.GetState(row), 0u);
        EXPECT_EQ(store.GetRowColor(row), 0u);
        EXPECT_EQ(store.GetRowImage(row), -1);
        EXPECT_EQ(store.GetRowKey(row), 0u);
        EXPECT_FALSE(store.SetState(row, 1));
    }
    EXPECT_TRUE(store.GetText(0, 2).IsEmpty());
    EXPECT_TRUE(store.GetText(0, -1).IsEmpty());
    EXPECT_FALSE(store.SetText(0, 2, "x"));
    EXPECT_EQ(store.RowAt(2), -1);
    EXPECT_EQ(store.RowAt(-1), -1);
}

TEST(ListCellStore, ColumnsAddedLaterHoldOneTextPerRow)
{
    CListCellStore store;
    Fill(store, {{"a", "1"}, {"b", "2"}});
    // The columns grow from 2 to 4 while rows already exist. Column 3 must be writable in old rows
    // and must read as empty where nothing was set.
    store.SetColumnCount(4);
    EXPECT_TRUE(store.SetText(1, 3, "neu"));
    EXPECT_STREQ(store.GetText(1, 3), "neu");
    EXPECT_TRUE(store.GetText(0, 3).IsEmpty());
    // Clearing drops the rows and the display order but leaves the columns defined.
    store.ClearRows();
    EXPECT_EQ(store.GetRowCount(), 0);
    EXPECT_EQ(store.GetShownCount(), 0);
    EXPECT_EQ(store.GetColumnCount(), 4);
}

TEST(ListCellStore, SortRewritesOnlyTheOrder)
{
    CListCellStore store;
    Fill(store, {{"Zoe", "01.02.2019"}, {"anna", "03.04.2021"}, {"Bert", "05.06.2020"}});
    ASSERT_TRUE(store.Sort(0, 0, false));
    // Ignoring case, anna (row 1) comes before Bert (row 2) and Zoe (row 0). A plain byte
    // comparison would put the lower-case name last.
    EXPECT_EQ(Shown(store), (std::vector<int>{1, 2, 0}));
    // Kind 6: the latest date first, and again the same.
    ASSERT_TRUE(store.Sort(1, 6, false));
    EXPECT_EQ(Shown(store), (std::vector<int>{1, 2, 0}));
    // Sorting the same column again must not toggle the direction; the sort kind alone decides it.
    ASSERT_TRUE(store.Sort(1, 6, false));
    EXPECT_EQ(Shown(store), (std::vector<int>{1, 2, 0}));
    ASSERT_TRUE(store.Sort(1, 2, false));
    // Kind 2 puts the earliest date first: 2019 is row 0, 2020 is row 2 and 2021 is row 1.
    EXPECT_EQ(Shown(store), (std::vector<int>{0, 2, 1}));
    // The rows keep their texts.
    EXPECT_STREQ(store.GetText(0, 0), "Zoe");
    // With two columns, column 2 does not exist. The sort reports failure and all three rows stay
    // shown.
    EXPECT_FALSE(store.Sort(2, 0, false));
    EXPECT_EQ(store.GetShownCount(), 3);
}

TEST(ListCellStore, KeyedSortBreaksTiesByRowKey)
{
    CListCellStore store;
    Fill(store, {{"x", ""}, {"x", ""}, {"a", ""}});
    // Rows 0 and 1 share the text x, so their keys decide: 3 comes before 9 and row 1 is shown
    // ahead of row 0. Row 2 leads by its text alone.
    store.SetRowKey(0, 9);
    store.SetRowKey(1, 3);
    ASSERT_TRUE(store.Sort(0, 0, true));
    EXPECT_EQ(Shown(store), (std::vector<int>{2, 1, 0}));
}

TEST(ListCellStore, FindTextSearchesShownOrderFromStart)
{
    CListCellStore store;
    Fill(store, {{"M\xFCller", ""}, {"Meier", ""}, {"Ahrens", ""}});
    store.Sort(0, 0, false);  // Ahrens, Meier, Müller
    // Both start and found are display positions, not row numbers, and the start position itself
    // is searched. With m, start 0 finds Meier at 1, while start 2 finds Müller at 2.
    struct Case {
        const char* prefix;
        int column, start, found;
    } cases[] = {
        {"m", 0, 0, 1},
        {"M\xDC", 0, 0, 2},  // case-insensitive beyond ASCII
        {"m", 0, 2, 2},
        {"a", 0, 1, -1},  // no wrap-around
        {"meier", 0, 0, 1},
        {"meierx", 0, 0, -1},
        {"m", 1, 0, -1},
        {"m", 5, 0, -1},
        {"m", 0, -1, -1},
        {"m", 0, 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        EXPECT_EQ(store.FindText(c.prefix, c.column, c.start), c.found);
    }
}

TEST(ListCellStore, CellMarkupHelpers)
{
    // The first colour tag decides the index, and it is removed wherever it stands, repeats
    // included. A tag of another colour stays in the text.
    struct Tag {
        const char* text;
        int index;
        const char* rest;
    } tags[] = {
        {"<red>rot<red>", 1, "rot"},
        {"a<gray>b", 3, "ab"},
        {"<green>gr\xFCn", 2, "gr\xFCn"},
        {"<red><gray>x", 1, "<gray>x"},
        {"plain", 0, "plain"},
    };
    for (const Tag& t : tags) {
        // The helpers cut the mark-up out of the string they are given, so each case works on its
        // own CString.
        CString text = t.text;
        EXPECT_EQ(TakeList6ColorTag(text), t.index) << t.text;
        EXPECT_STREQ(text, t.rest);
    }
    // The first character is consumed even when it is not a digit: xy gives 0 and leaves y. An
    // empty text stays empty.
    struct Rating {
        const char* text;
        int count;
        const char* rest;
    } ratings[] = {{"3Gut", 3, "Gut"}, {"0Gut", 0, "Gut"}, {"", 0, ""}, {"xy", 0, "y"}};
    for (const Rating& r : ratings) {
        CString text = r.text;
        EXPECT_EQ(TakeList6Rating(text), r.count) << r.text;
        EXPECT_STREQ(text, r.rest);
    }
    COLORREF c = 1;
    // Index 0 means no colour of its own, reported by the return value. Index 15 yields the same
    // colour as 5.
    EXPECT_FALSE(GetList6TextColor(0, &c));
    EXPECT_TRUE(GetList6TextColor(1, &c));
    EXPECT_EQ(c, 0x0000A4u);
    EXPECT_TRUE(GetList6TextColor(5, &c));
    EXPECT_EQ(c, 0x830E5Du);
    EXPECT_TRUE(GetList6TextColor(15, &c));
    EXPECT_EQ(c, 0x830E5Du);
}

TEST(ListCellStore, CheckStatesInTheStateWord)
{
    // The colour index sits above the two lowest bits, so 3u << 2 must read back as 3 next to the
    // other flags.
    const DWORD state = LIST6_BOLD | LIST6_INDENT | (3u << 2);
    EXPECT_EQ(List6CheckState(List6WithCheck(state, 2)), 2);
    EXPECT_EQ(List6WithCheck(state, 2) & ~LIST6_CHECK_MASK, state);
    // Out-of-range check states are clamped, not masked: 7 becomes 2 and -1 becomes 0.
    EXPECT_EQ(List6CheckState(List6WithCheck(state, 7)), 2);
    EXPECT_EQ(List6CheckState(List6WithCheck(state, -1)), 0);
    EXPECT_EQ(List6ColorIndex(state), 3);
    int three[4], two[4];
    for (int s = 0; s < 3; ++s) {
        three[s] = NextList6CheckState(s, true);
        // In two-state mode a 2 left over from three-state mode goes to 0, as a checked box would.
        two[s] = NextList6CheckState(s, false);
    }
    EXPECT_EQ(three[0], 1);
    EXPECT_EQ(three[1], 2);
    EXPECT_EQ(three[2], 0);
    EXPECT_EQ(two[0], 1);
    EXPECT_EQ(two[1], 0);
    EXPECT_EQ(two[2], 0);
}

}  // namespace

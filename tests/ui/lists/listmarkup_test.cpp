/*
 * Checks the rules that turn a cell's raw text into what the lists show, and the arithmetic behind
 * bars, column widths, check states and row backgrounds. The parsers peel leading tags off a text
 * in a fixed order, so most cases are about which tags are taken and which remain as plain text.
 * The width tests replace font measuring with a fixed character width and build on a CListModel,
 * which makes each expected number computable by hand.
 */
#include <gtest/gtest.h>

#include "ui/lists/listfit.h"
#include "ui/lists/listmarkup.h"
#include "ui/lists/listvalues.h"
#include "ui/core/theme.h"

namespace {

// A row tag counts only at the very start of the text and in any case. For a normal row the rest
// is the whole text, unchanged.
TEST(ListMarkup, RowKinds)
{
    CString rest;
    EXPECT_EQ(GetListRowKind("<GROUP>Kunden", &rest), kListRowGroup);
    EXPECT_EQ(rest, "Kunden");
    EXPECT_EQ(GetListRowKind("<subgroup>Bonn", &rest), kListRowSubgroup);
    EXPECT_EQ(rest, "Bonn");
    EXPECT_EQ(GetListRowKind("<line>", &rest), kListRowLine);
    EXPECT_EQ(GetListRowKind("x<group>", &rest), kListRowNormal);
    EXPECT_EQ(GetListRowKind("<grou", &rest), kListRowNormal);  // shorter than the tag
    EXPECT_EQ(rest, "<grou");
}

TEST(ListMarkup, DisplayText)
{
    // Tags are tried once each in a fixed order, so a tag that comes too late remains visible.
    // Progress values and line rows have no display text at all.
    const struct {
        const char* raw;
        const char* shown;
    } cases[] = {
        {"<b><strike><tab><icon><gray>Text", "Text"},
        {"<B>Fett", "Fett"},
        {"<tab><b>Text", "<b>Text"},        // a tag after a later one stays
        {"<red><blue>Text", "<blue>Text"},  // only one colour
        {"<group>Kunden", "Kunden"},
        {"<b><group>Kunden", "Kunden"},
        {"<line>", ""},
        {"<proz>50", ""},
        {"<strike>", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetListDisplayText(c.raw), c.shown) << c.raw;
}

TEST(ListMarkup, ReportCellOrder)
{
    CListCellMarkup cell = ParseReportCellMarkup("<b><tab><red>Meier");
    EXPECT_TRUE(cell.m_bBold);
    EXPECT_TRUE(cell.m_bIndent);
    EXPECT_EQ(cell.m_nColor, kListColorRed);
    EXPECT_EQ(cell.m_strText, "Meier");

    // The colour is looked for after bold and indent. Once it is taken, a following <b> is
    // ordinary text and the cell is not bold.
    cell = ParseReportCellMarkup("<red><b>Meier");
    EXPECT_FALSE(cell.m_bBold);
    EXPECT_EQ(cell.m_nColor, kListColorRed);
    EXPECT_EQ(cell.m_strText, "<b>Meier");

    // For icons and progress cells the number after the tag moves into m_nValue and the text is
    // left empty.
    cell = ParseReportCellMarkup("<icon>3");
    EXPECT_TRUE(cell.m_bIcons);
    EXPECT_EQ(cell.m_nValue, 3);
    EXPECT_TRUE(cell.m_strText.IsEmpty());

    cell = ParseReportCellMarkup("<green><proz>-30");
    EXPECT_TRUE(cell.m_bProgress);
    EXPECT_EQ(cell.m_nValue, -30);

    cell = ParseReportCellMarkup("<strike>x");  // drawn as text by the report list
    EXPECT_EQ(cell.m_strText, "<strike>x");
}

TEST(ListMarkup, CheckListCellOrder)
{
    // Bold and strike exclude each other here: whichever comes first is taken and the other stays
    // in the text.
    CListCellMarkup cell = ParseCheckListCellMarkup("<b><strike>x");
    EXPECT_TRUE(cell.m_bBold);
    EXPECT_FALSE(cell.m_bStrike);
    EXPECT_EQ(cell.m_strText, "<strike>x");

    cell = ParseCheckListCellMarkup("<strike><b>x");
    EXPECT_TRUE(cell.m_bStrike);
    EXPECT_FALSE(cell.m_bBold);
    EXPECT_EQ(cell.m_strText, "<b>x");

    cell = ParseCheckListCellMarkup("<tab><gray>x");
    EXPECT_TRUE(cell.m_bIndent);
    EXPECT_EQ(cell.m_nColor, kListColorGray);
}

TEST(ListMarkup, ProgressBarLengths)
{
    EXPECT_EQ(GetProgressBarLength(150, 200), 198);  // full less 2
    // The sign does not shorten the bar: 30 percent of 200 is 60.
    EXPECT_EQ(GetProgressBarLength(-30, 200), 60);
    // A value of 0 still gets a bar of 5.
    EXPECT_EQ(GetProgressBarLength(0, 200), 5);
    // Half of 3 is cut to 1, which is also the full length of 3 less 2.
    EXPECT_EQ(GetProgressBarLength(50, 3), 1);
    EXPECT_EQ(GetProgressBarLength(50, 0), 0);  // never negative
    EXPECT_EQ(GetCheckListProgressBarLength(0, 200), 5);
    // The check list's bar is limited to the full 200, without the 2 taken off in the report list.
    EXPECT_EQ(GetCheckListProgressBarLength(-250, 200), 200);
    EXPECT_EQ(GetCheckListProgressBarLength(50, 200), 100);
    // Huge and non-numeric values: clamped, never overflowing.
    EXPECT_EQ(ParseListValue("-99999999999999999999"), -1000000);
    EXPECT_EQ(ParseListValue("abc"), 0);
    // The value is clamped to -1000000 first, so taking its absolute value cannot overflow. It
    // then counts as a full bar, 1000 less 2.
    EXPECT_EQ(GetProgressBarLength(ParseListValue("-2147483648"), 1000), 998);
}

// Seven units per character, independent of any installed font.
int CharWidth(const CString& text) { return 7 * text.GetLength(); }

TEST(ListFit, FittingCases)
{
    // The room is the client width less the scroll bar. Without a valid stretch column it is
    // shared in proportion and cut to whole numbers: 383 * 100 / 150 gives 255 and 383 * 50 / 150
    // gives 127. When nothing is applied the width list is empty.
    const struct {
        std::vector<int> natural;
        int client, scroll, stretch;
        bool applied, stretched;
        std::vector<int> widths;
    } cases[] = {
        {{100, 50}, 400, 17, 1, true, true, {100, 281}},  // 50 + (383 - 150) - 2
        {{100, 100}, 417, 17, -1, true, true, {200, 200}},
        {{100, 50}, 317, 17, -1, true, true, {200, 100}},
        {{300, 200}, 400, 17, 0, true, false, {300, 200}},
        {{100, 50}, 10, 17, -1, true, false, {100, 50}},  // narrower than the widths
        {{0, 0}, 400, 17, -1, false, false, {}},          // zero sum: nothing, no division
        {{100}, 0, 17, -1, false, false, {}},
        {{100, 50}, 400, 17, 5, true, true, {255, 127}},  // stretch column outside: proportional
        {{100, 50}, 160, 17, 1, true, false, {100, 50}},  // the bar stays when room is left
        {{10, 5}, 16, 17, -1, true, true, {10, 5}},       // no room for the bar: all of 16, truncated
    };
    for (const auto& c : cases) {
        CListFitResult result = FitListColumns(c.natural, c.client, c.scroll, c.stretch);
        EXPECT_EQ(result.m_bApplied, c.applied);
        EXPECT_EQ(result.m_bStretched, c.stretched);
        EXPECT_EQ(result.m_widths, c.widths) << c.client << " " << c.stretch;
    }
}

TEST(ListFit, NaturalWidths)
{
    CListModel model;
    model.SetColumnCount(2);
    model.DefineColumn(0, "Nr", kListFormatLeft, 0);
    model.DefineColumn(1, "Name", kListFormatLeft, 0);
    model.AddItem("12345");
    model.SetCellText(0, 1, "Al");
    CListSumLine sum;
    sum.m_texts = {"", "Summe 100"};
    auto cell = [&](int item, int sub) { return CharWidth(model.GetDisplayText(item, sub)); };
    std::vector<int> widths = ComputeNaturalColumnWidths(model, CharWidth, cell, &sum, TRUE);
    // The size has to be asserted first, because the next lines index both entries.
    ASSERT_EQ(widths.size(), 2u);
    EXPECT_EQ(widths[0], 35 + 20 + 20);  // widest cell + 20, first column extra
    // The sum text, 9 characters plus 2, beats the cell Al with 14 + 20 = 34.
    EXPECT_EQ(widths[1], 7 * 11);        // "Summe 100XX"
    std::vector<int> samples = ComputeSampleColumnWidths({"abc"}, 2, CharWidth, FALSE);
    // Sample abc measures 21 and gets 14 and 16 added; the second column has no sample and keeps
    // the bare 14.
    EXPECT_EQ(samples, (std::vector<int>{21 + 14 + 16, 14}));
}

}  // namespace

namespace {

TEST(ListDataValues, SharedPerDataValueAndCycled)
{
    CListDataValues checks;
    EXPECT_EQ(checks.Get(42), 0);
    int state = 0;
    int seen[3];
    for (int& s : seen) {  // three clicks in three-state mode
        // The next state is only computed here, so it has to be stored under the data value before
        // the next round reads it.
        state = GetNextListCheckState(checks.Get(42), TRUE);
        checks.Set(42, state);
        s = checks.Get(42);
    }
    EXPECT_EQ(seen[0], 1);
    EXPECT_EQ(seen[1], 2);
    EXPECT_EQ(seen[2], 0);
    checks.Set(7, 1);
    checks.Set(7, 2);  // overwritten, not appended
    // The two entries are 42 and 7. Setting 42 back to 0 does not remove its entry.
    EXPECT_EQ(checks.GetCount(), 2);
    // States outside 0 to 2 are treated as unchecked, so the next one is 1.
    EXPECT_EQ(GetNextListCheckState(5, TRUE), 1);
    EXPECT_EQ(GetNextListCheckState(-1, FALSE), 1);
    EXPECT_EQ(GetNextListCheckState(2, FALSE), 0);
}

TEST(ListDataValues, RowBackgrounds)
{
    // With FALSE the index selects from the fixed row colours, and 0 or an index out of range
    // gives white. With TRUE the colour comes from GetRowColor, again with white for a negative
    // index.
    EXPECT_EQ(GetListRowBackground(0, FALSE), 0xFFFFFFu);
    EXPECT_EQ(GetListRowBackground(2, FALSE), RowColorTable[2][2]);
    EXPECT_EQ(GetListRowBackground(8, FALSE), 0xFFFFFFu);
    EXPECT_EQ(GetListRowBackground(-3, FALSE), 0xFFFFFFu);
    EXPECT_EQ(GetListRowBackground(-1, TRUE), 0xFFFFFFu);
    EXPECT_EQ(GetListRowBackground(5, TRUE), GetRowColor(5));
}

}  // namespace

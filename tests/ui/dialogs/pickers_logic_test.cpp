// The pickers' lists and answers without a window.
#include <gtest/gtest.h>

#include "ui/dialogs/pickers_logic.h"

namespace {

// Checks the pickers' window-free functions on plain values. Tables of cases feed the language
// list, the date line and the chosen language, while the symbol count and the page test are
// checked by single calls. No state is carried from one case to the next, so a row can be added or
// changed alone.
TEST(PickerLists, GermanIsAlwaysListed)
{
    const struct {
        int offered[7];
        int count;
        int listed[7];
    } cases[] = {
        {{1, 1, 1, 1, 1, 1, 1}, 7, {0, 1, 2, 3, 4, 5, 6}},
        {{0, 0, 1, 1, 0, 0, 0}, 3, {0, 2, 3}},
        {{0, 0, 0, 0, 0, 0, 0}, 1, {0}},
        {{1, 0, 0, 0, 0, 0, 1}, 2, {0, 6}},
    };
    for (const auto& c : cases) {
        int out[7] = {};
        // A wrong count ends the test here, because the loop below uses it to index both arrays.
        ASSERT_EQ(GetListedLanguages(c.offered, out), c.count);
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(out[i], c.listed[i]) << i;
    }
    // The item data carries the language index in its low byte and again in the byte above: 2 + 2
    // * 256 = 514, and 514 / 256 gives 2 back.
    EXPECT_EQ(LanguageItemData(2), 2u + 512u);
    EXPECT_EQ(LanguageItemData(2) / 256, 2u);
}

TEST(PickerLists, DateFormatLinesShowTodayAndThePattern)
{
    const struct {
        const char* pattern;
        const char* line;
    } cases[] = {
        {"dd.mm.yyyy", "05.03.2026 (dd.mm.yyyy)"},
        {"dd-mm-yyyy", "05-03-2026 (dd-mm-yyyy)"},
        {"dd/mm/yyyy", "05/03/2026 (dd/mm/yyyy)"},
        {"mm/dd/yyyy", "03/05/2026 (mm/dd/yyyy)"},
        {"mm-dd-yyyy", "03-05-2026 (mm-dd-yyyy)"},
        {"yyyy-mm-dd", "2026-03-05 (yyyy-mm-dd)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeDateFormatLine(c.pattern, 5, 3, 2026), c.line);
    EXPECT_EQ(MakeDateFormatLine("dd.mm.yyyy", 31, 12, 999), "31.12.0999 (dd.mm.yyyy)");
}

TEST(PickerLists, OkKeepsACurrentLanguageThatIsNotListed)
{
    const struct {
        int current;
        bool shown;
        int chosen;
        int result;
    } cases[] = {
        {0, true, 2, 2},   // "English" chosen
        {2, true, 0, 0},   // back to German
        {5, false, 0, 5},  // Italian not offered: the combo showed nothing, Italian stays
        {3, true, 9, 3},   // item data that is no language
        {3, true, -1, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveChosenLanguage(c.current, c.shown, c.chosen), c.result) << c.current << " " << c.chosen;
}

TEST(PickerLists, SymbolStripAndVisiblePage)
{
    // Both widths are multiples of 32: 2048 / 32 = 64 and 1344 / 32 = 42. Zero and negative widths
    // still give one symbol.
    EXPECT_EQ(GetSymbolCount(2048), 64);
    EXPECT_EQ(GetSymbolCount(1344), 42);
    EXPECT_EQ(GetSymbolCount(0), 1);
    EXPECT_EQ(GetSymbolCount(-5), 1);
    EXPECT_FALSE(IsOutsidePage(0, 0, 10));
    EXPECT_FALSE(IsOutsidePage(9, 0, 10));
    EXPECT_TRUE(IsOutsidePage(10, 0, 10));
    EXPECT_TRUE(IsOutsidePage(40, 0, 20));
    EXPECT_TRUE(IsOutsidePage(3, 4, 10));
}

}  // namespace

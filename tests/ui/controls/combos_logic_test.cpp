// Text rules of the kit's combo boxes: duplicate buckets, item mark-up and
// the letter search of the bitmap combo.
#include <gtest/gtest.h>

#include "ui/controls/combos_logic.h"

#include <initializer_list>

namespace {

CStringArray Items(std::initializer_list<const char*> texts)
{
    CStringArray a;
    for (const char* t : texts)
        a.Add(t);
    return a;
}

// A digit gives its own value and a letter its distance from Z, so 'M' gives 90 - 77 = 13 and 'A'
// gives 25. Anything else, the empty text and umlauts included, goes to 36. Digits share 0 to 9
// with the letters Z to Q, so equal buckets don't mean equal texts.
TEST(AutoComboBucket, FirstCharacterChoosesTheBucketAndBothCasesMeet)
{
    struct {
        const char* text;
        int bucket;
    } cases[] = {
        {"0815", 0},
        {"9 Uhr", 9},
        {"Zimmer", 0},
        {"zimmer", 0},
        {"Anna", 25},
        {"anna", 25},
        {"Meier", 'Z' - 'M'},
        {"meier", 'z' - 'm'},
        {"", 36},
        {" Anna", 36},
        {"\xC4pfel", 36},
        {"<b>", 36},
        {"_x", 36},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.bucket, AutoComboBucket(c.text)) << c.text;
    for (char ch = 'A'; ch <= 'Z'; ++ch)
        EXPECT_EQ(AutoComboBucket(CString(ch)), AutoComboBucket(CString((char)(ch - 'A' + 'a')))) << ch;
    for (char ch : {'0', '9', 'A', 'Z', 'a', 'z', '#'}) {
        int b = AutoComboBucket(CString(ch));
        // Numbers 26 to 35 are not given out, yet the count must still cover 36.
        EXPECT_TRUE(b >= 0 && b < kAutoComboBucketCount && (b < 26 || b == 36)) << ch;
    }
}

// "<gray>" and "<n>" are taken out even behind other tags. "<tab>", "<b>" and "<line>" count just
// at the front and in that order, so in "<b><tab>Gruppe" the "<tab>" comes too late and stays as
// text. Upper-case "<B>" is no tag.
TEST(ComboItemMarkup, TagsAreTakenInTheirOrderOnly)
{
    struct {
        const char* raw;
        const char* text;
        bool gray, tab, bold, line;
    } cases[] = {
        {"Kontakt", "Kontakt", false, false, false, false},
        {"<tab><b>Gruppe", "Gruppe", false, true, true, false},
        {"<b><tab>Gruppe", "<tab>Gruppe", false, false, true, false},
        {"<gray>Alt<n>e", "Alte", true, false, false, false},
        {"<tab><gray>Alt", "Alt", true, true, false, false},
        {"<n><b>Fett", "Fett", false, false, true, false},
        {"<line>", "", false, false, false, true},
        {"<b><line>x", "x", false, false, true, true},
        {"<line><b>x", "<b>x", false, false, false, true},
        {"a<tab>b", "a<tab>b", false, false, false, false},
        {"<B>gross", "<B>gross", false, false, false, false},
        {"", "", false, false, false, false},
    };
    for (const auto& c : cases) {
        ComboItemMarkup m = ParseComboItemMarkup(c.raw);
        EXPECT_EQ(CString(c.text), m.m_Text) << c.raw;
        EXPECT_EQ(c.gray, m.m_bGray) << c.raw;
        EXPECT_EQ(c.tab, m.m_bTab) << c.raw;
        EXPECT_EQ(c.bold, m.m_bBold) << c.raw;
        EXPECT_EQ(c.line, m.m_bLine) << c.raw;
    }
}

// The search starts behind the current item and wraps, but doesn't report the current item itself.
// From 4 with 'B' it passes 5, 6 and 0 and stops at 1.
TEST(ComboLetterSearch, SearchesOnFromTheSelectionAndWrapsAround)
{
    CStringArray items = Items({"Anna", "<b>Berta", "anton", "Carl", "<tab>Bernd", "<gray>Bodo", "Axel"});
    struct {
        int current;
        char letter;
        int expected;
    } cases[] = {
        {0, 'A', 2},  // the next one, either case
        {2, 'A', 6},
        {6, 'A', 0},   // from the last match back to the top
        {0, 'B', 1},   // "<b>" is not part of the text
        {1, 'B', 4},   // nor "<tab>"
        {4, 'B', 1},   // "<gray>Bodo" starts with '<'
        {3, 'C', -1},  // only the selected item starts with it
        {0, 'Q', -1},
        {0, 'a', 2},
        {-1, 'A', 2},  // no selection: from item 1 on
        {0, '1', -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, FindComboLetterItem(items, c.current, c.letter)) << c.current << " " << c.letter;
    EXPECT_EQ(-1, FindComboLetterItem(Items({}), -1, 'A'));
    // The search text drops "<b>", "<n>" and "<tab>" wherever they stand but keeps "<gray>", which
    // is why "<gray>Bodo" isn't found under B.
    EXPECT_EQ(CString("Bodo<gray>x"), ComboSearchText("<b>Bo<n>do<gray><tab>x"));
}

}  // namespace

// Window-free rules of the tab strip, buttons, button bar and spin control:
// caption splitting and prefixes, colour words, metro colours and layouts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/cmdbar/buttonbar_logic.h"
#include "ui/controls/buttons_logic.h"
#include "ui/markup/dlgmarkup_logic.h"
#include "ui/controls/spinctrl_logic.h"
#include "ui/controls/tabctrls_logic.h"

namespace {

// RECT has no comparison of its own, and Str below makes a failed one readable in the test output.
bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Str(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

TEST(TabCaptions, SplitAtBarsUpToThirty)
{
    struct {
        const char* text;
        int count;
        const char* last;
    } cases[] = {
        {"Kontakt|Memo|Gruppen", 3, "Gruppen"},
        {"Kontakt|Memo|", 3, ""},  // a trailing bar gives an empty last tab
        {"", 1, ""},               // no captions: one empty tab
        {"Nur", 1, "Nur"},
    };
    for (const auto& c : cases) {
        CString captions[kMaxTabs];
        ASSERT_EQ(SplitTabCaptions(c.text, captions), c.count) << c.text;
        EXPECT_STREQ(captions[c.count - 1].GetString(), c.last) << c.text;
    }
    // 35 captions for 30 places: the surplus is dropped, not joined to the last tab, which
    // therefore reads "29".
    CString many;
    for (int i = 0; i < 35; i++)
        many += (i ? "|" : "") + CString(std::to_string(i).c_str());
    CString captions[kMaxTabs];
    EXPECT_EQ(SplitTabCaptions(many, captions), kMaxTabs);
    EXPECT_STREQ(captions[29].GetString(), "29");
}

// A tab is its text width plus 20, so 30, 40 and 10 give 50, 60 and 30. The classic style starts
// 20 pixels in, the flat one at the edge. From right to left the row starts at 300 - 20 = 280 and
// grows leftwards. An invisible tab gets an empty rectangle and no space, so the third moves up to
// 70.
TEST(TabLayout, PlacesTabsByStyleAndFlags)
{
    const SIZE text[3] = {{30, 15}, {40, 15}, {10, 15}};
    struct {
        const char* name;
        int flags;
        BOOL flat;
        LONG bottom;
        BOOL visible[3];
        RECT want[3];
    } cases[] = {
        {"classic bottom", kTabBottom, FALSE, 40, {1, 1, 1}, {{20, 17, 70, 39}, {70, 17, 130, 39}, {130, 17, 160, 39}}},
        {"flat bottom", kTabBottom, TRUE, 40, {1, 1, 1}, {{0, 17, 50, 40}, {50, 17, 110, 40}, {110, 17, 140, 40}}},
        {"hanging from the top", 0, FALSE, 40, {1, 1, 1}, {{20, 0, 70, 24}, {70, 0, 130, 24}, {130, 0, 160, 24}}},
        {"top, clipped to a low client", 0, FALSE, 20, {1, 1, 1}, {{20, 0, 70, 20}, {70, 0, 130, 20}, {130, 0, 160, 20}}},
        {"right to left", kTabBottom | kTabRightToLeft, FALSE, 40, {1, 1, 1}, {{230, 17, 280, 39}, {170, 17, 230, 39}, {140, 17, 170, 39}}},
        {"invisible middle tab", kTabBottom, FALSE, 40, {1, 0, 1}, {{20, 17, 70, 39}, {0, 0, 0, 0}, {70, 17, 100, 39}}},
    };
    for (const auto& c : cases) {
        TabLayoutParams p;
        p.client = {0, 0, 300, c.bottom};
        p.flags = c.flags;
        p.flat = c.flat;
        RECT got[3];
        LayoutTabs(p, text, c.visible, 3, got);
        for (int i = 0; i < 3; i++)
            EXPECT_TRUE(SameRect(got[i], c.want[i])) << c.name << " tab " << i << ": " << Str(got[i]);
    }
}

// Left and top belong to a tab, right and bottom do not, so x = 70 hits the third tab and not the
// first. The empty rectangle of the invisible tab contains no point, not even 0,0.
TEST(TabLayout, HitTestUsesHalfOpenRectangles)
{
    const RECT rects[3] = {{20, 17, 70, 39}, {0, 0, 0, 0}, {70, 17, 100, 39}};
    struct {
        int x, y, want;
    } cases[] = {
        {20, 17, 0},
        {69, 38, 0},
        {70, 20, 2},
        {100, 20, -1},
        {30, 39, -1},
        {0, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HitTestRects(rects, 3, c.x, c.y), c.want) << c.x << "," << c.y;
}

// The prefixes are tried once in the order left, big, b, without regard to case. One that comes
// too early in the text ends the search for those before it, and an unclosed "<bigger" is plain
// text.
TEST(ButtonCaption, PrefixesComeOffInTheirOrderOnly)
{
    struct {
        const char* caption;
        const char* text;
        BOOL left, big, bold;
    } cases[] = {
        {"<left><big><b>Text", "Text", 1, 1, 1},
        {"<b><left>Text", "<left>Text", 0, 0, 1},  // "<left>" after "<b>" stays text
        {"<LEFT><B>Ok", "Ok", 1, 0, 1},
        {"<big>", "", 0, 1, 0},
        {"<bigger", "<bigger", 0, 0, 0},
        {"Abbrechen", "Abbrechen", 0, 0, 0},
    };
    for (const auto& c : cases) {
        ButtonCaption got = ParseButtonCaption(c.caption);
        EXPECT_STREQ(got.m_Text.GetString(), c.text) << c.caption;
        EXPECT_EQ(got.m_bLeft, c.left) << c.caption;
        EXPECT_EQ(got.m_bBig, c.big) << c.caption;
        EXPECT_EQ(got.m_bBold, c.bold) << c.caption;
    }
}

// The words are looked for in the order of the colour table, not of the text. Each one found
// overwrites the row, and all its occurrences are cut out. In "<orange>x<blue>" orange comes later
// in the table, so row 7 stays although blue is last in the text.
TEST(ColorWords, LastWordInTableOrderWinsAndAllAreRemoved)
{
    struct {
        const char* text;
        int row;
        const char* rest;
    } cases[] = {
        {"<red>Speichern", 4, "Speichern"},
        {"<red>a<blue>b<red>", 4, "ab"},  // blue is looked for first, red later
        {"<orange>x<blue>", 7, "x"},
        {"<green><yellow>", 3, ""},
        {"Keine Farbe", 0, "Keine Farbe"},
    };
    for (const auto& c : cases) {
        CString text = c.text;
        // Row 0 means that no colour word was found; the return value must agree with it.
        int row = 0;
        EXPECT_EQ(ApplyColorWords(text, row), c.row != 0) << c.text;
        EXPECT_EQ(row, c.row) << c.text;
        EXPECT_STREQ(text.GetString(), c.rest) << c.text;
    }
}

// The gradient is 0x32 per channel: a light fill goes from 0xFF down to 0xCD, a dark one from 0x20
// + 0x32 = 0x52 down to 0x20. Disabled buttons keep the fill at both ends and move the text by
// 0x1E from it, to 0x20 + 0x1E = 0x3E or 0xF0 - 0x1E = 0xD2, so that it stays faintly visible.
TEST(MetroColors, GradientEndsAndTextColour)
{
    struct {
        COLORREF fill, hover;
        BOOL hovering, disabled;
        COLORREF top, bottom, text;
    } cases[] = {
        {0xFFFFFF, 0x1E140A, 0, 0, 0xFFFFFF, 0xCDCDCD, 0x141414},  // light: darker below
        {0x202020, 0x1E140A, 0, 0, 0x525252, 0x202020, 0xFFFFFF},  // dark: swapped, larger on top
        {0xFFFFFF, 0x202020, 1, 0, 0x525252, 0x202020, 0xFFFFFF},  // hovering takes the frame colour
        {0x202020, 0x1E140A, 0, 1, 0x202020, 0x202020, 0x3E3E3E},  // disabled: flat, text 30 lighter
        {0xF0F0F0, 0x1E140A, 0, 1, 0xF0F0F0, 0xF0F0F0, 0xD2D2D2},  // disabled light: 30 darker
    };
    for (const auto& c : cases) {
        MetroButtonColors got = GetMetroButtonColors(c.fill, c.hover, c.hovering, c.disabled);
        EXPECT_EQ(got.m_Top, c.top) << std::hex << c.fill;
        EXPECT_EQ(got.m_Bottom, c.bottom) << std::hex << c.fill;
        EXPECT_EQ(got.m_Text, c.text) << std::hex << c.fill;
    }
    EXPECT_EQ(GetClassicShadeColor(0xFFFFFF), 0xBEBEBEu);
    EXPECT_EQ(GetClassicShadeColor(0x808080), 0x585858u);
    // The mean is taken per channel and rounded down: (0xFF + 0) / 2 = 0x7F.
    EXPECT_EQ(MeanColor(0xFF0000, 0x0000FF), 0x7F007Fu);
}

TEST(ButtonBarCaption, BoldPiecesAndAtMostTwenty)
{
    // Neither array is initialised, so the split has to write FALSE for the pieces without a
    // prefix.
    CString texts[kMaxBarButtons];
    BOOL bold[kMaxBarButtons];
    ASSERT_EQ(SplitButtonBarCaption("<b>Neu|Liste|<B>Mehr|<b", texts, bold), 4);
    EXPECT_STREQ(texts[0].GetString(), "Neu");
    EXPECT_TRUE(bold[0]);
    EXPECT_FALSE(bold[1]);
    EXPECT_STREQ(texts[2].GetString(), "Mehr");
    EXPECT_TRUE(bold[2]);
    EXPECT_STREQ(texts[3].GetString(), "<b");
    EXPECT_FALSE(bold[3]);

    CString many;
    for (int i = 0; i < 25; i++)
        many += (i ? "|" : "") + CString(std::to_string(i).c_str());
    // As with the tabs, the surplus pieces are dropped; the limit here is 20.
    EXPECT_EQ(SplitButtonBarCaption(many, texts, bold), kMaxBarButtons);
    EXPECT_STREQ(texts[19].GetString(), "19");
}

// The first button is 10 + 20 = 30 wide, the second 20 + 20 and 16 more for its menu, 56 in all,
// with one pixel between them. The row ends at 87; aligned right in 200 it moves by 112 and ends
// at 199. In a client of 60 that shift would be negative, so the row stays at the left edge.
TEST(ButtonBarLayout, WidthsGapsAndRightAlignment)
{
    const int widths[2] = {10, 20};
    const BOOL menus[2] = {FALSE, TRUE};
    struct {
        LONG right;
        int align;
        RECT want[2];
    } cases[] = {
        {200, 0, {{0, 0, 30, 24}, {31, 0, 87, 24}}},
        {200, 2, {{112, 0, 142, 24}, {143, 0, 199, 24}}},
        {60, 2, {{0, 0, 30, 24}, {31, 0, 87, 24}}},  // too narrow: never moved left
    };
    for (const auto& c : cases) {
        RECT got[2];
        LayoutButtonBar({0, 0, c.right, 24}, widths, menus, 2, 5, c.align, got);
        for (int i = 0; i < 2; i++)
            EXPECT_TRUE(SameRect(got[i], c.want[i])) << c.right << "/" << c.align << " #" << i << ": " << Str(got[i]);
    }
}

// The control takes 64 x 32. Flag 2 puts it at the right, 100 - 64 = 36, and flag 8 at the bottom,
// 50 - 32 = 18. Flag 1 centres it both ways, at 18 and 9, but together with 8 the bottom wins for
// y. In a client of 40 x 20 the results would be negative, so the top left corner is used.
TEST(SpinLayout, PositionByFlagsNeverOutsideTheClient)
{
    struct {
        RECT client;
        int flags;
        LONG x, y;
    } cases[] = {
        {{0, 0, 100, 50}, 0, 0, 0},
        {{0, 0, 100, 50}, 4, 0, 0},
        {{0, 0, 100, 50}, 2, 36, 0},
        {{0, 0, 100, 50}, 1, 18, 9},
        {{0, 0, 100, 50}, 8, 0, 18},
        {{0, 0, 100, 50}, 2 | 8, 36, 18},
        {{10, 5, 110, 55}, 1 | 8, 28, 23},
        {{0, 0, 40, 20}, 2 | 8, 0, 0},
        {{0, 0, 40, 20}, 1, 0, 0},
    };
    for (const auto& c : cases) {
        POINT p = GetSpinPosition(c.client, c.flags);
        EXPECT_EQ(p.x, c.x) << Str(c.client) << " flags " << c.flags;
        EXPECT_EQ(p.y, c.y) << Str(c.client) << " flags " << c.flags;
    }
}

// Windows gives the keyboard delay as 0 to 3 and the speed as 0 to 31. The first delay grows by
// 250 ms per step, while the repeat delay shrinks from 400 ms at the slowest speed to 28 ms at the
// fastest.
TEST(SpinLayout, RepeatDelaysFollowTheKeyboardSettings)
{
    const UINT first[4] = {250, 500, 750, 1000};
    for (int d = 0; d < 4; d++)
        EXPECT_EQ(GetSpinFirstDelay(d), first[d]);
    EXPECT_EQ(GetSpinRepeatDelay(0), 400u);
    EXPECT_EQ(GetSpinRepeatDelay(31), 28u);
}

}  // namespace

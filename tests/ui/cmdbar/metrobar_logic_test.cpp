// The command bar's texts, colours and layout arithmetic.
#include "ui/cmdbar/metrobar_logic.h"

#include <gtest/gtest.h>

namespace {

// Checks the calculations behind the command bar without creating a window. Command strings are
// split into captions and tooltips, and style bits and image numbers become items. The three input
// colours become a set of text, fill, line and frame colours. Font sizes become metrics, from
// which button widths, positions and the bar height follow. The last test covers how the item
// array treats indexes outside its range.
TEST(MetroBarTexts, CaptionAndToolTipFromTheCommandString)
{
    struct Case {
        const char* string;
        const char* caption;
        const char* tipCaptioned;
        const char* tipIconOnly;
    };
    // The part after the newline becomes the caption only if both parts have text; otherwise the
    // whole string is used, newline included. A captioned button shows the first part as its tip.
    // An icon-only button shows the second, which is empty for "Kontakte".
    const Case cases[] = {
        {"Beendet die Anwendung\nBeenden", "Beenden", "Beendet die Anwendung", "Beenden"},
        {"Kontakte", "Kontakte", "Kontakte", ""},
        {"Ende\n", "Ende\n", "Ende", ""},
        {"\nKurz", "\nKurz", "", "Kurz"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(MetroCaptionFromString(c.string).GetString(), c.caption) << c.string;
        EXPECT_STREQ(MetroToolTipFromString(c.string, true).GetString(), c.tipCaptioned) << c.string;
        EXPECT_STREQ(MetroToolTipFromString(c.string, false).GetString(), c.tipIconOnly) << c.string;
    }
}

TEST(MetroBarItems, StyleBitsAndImages)
{
    // The literal is split because a hex escape takes every hex digit that follows: in "\xFCck"
    // the c would become part of the character code.
    CMetroBarItem plain = MakeMetroBarItem(53262, 0, false, "Zur\xFC"
                                                            "ck\nZur\xFC"
                                                            "ck",
                                           25);
    EXPECT_EQ(plain.image, 25);
    EXPECT_EQ(plain.isCommand, 1);
    EXPECT_STREQ(plain.caption.GetString(), "Zur\xFC"
                                            "ck");

    CMetroBarItem noImage = MakeMetroBarItem(32772, METRO_NO_IMAGE, false, "Kontakte\nKontakte", 43);
    EXPECT_EQ(noImage.image, -1) << "0x800 gives no icon even with a command image";

    CMetroBarItem bare = MakeMetroBarItem(57664, 2, true, "Info\nInfo", 2);
    EXPECT_TRUE(bare.caption.IsEmpty());
    EXPECT_EQ(bare.kind, METRO_KIND_RIGHT);

    // Command 0 makes a separator, which drops its image even though 7 is passed.
    CMetroBarItem separator = MakeMetroBarItem(0, 2, false, "", 7);
    EXPECT_EQ(separator.isCommand, 0);
    EXPECT_EQ(separator.image, -1);

    // The kind has to come out as 2 alone, without the flag bits that share the style value.
    CMetroBarItem flags = MakeMetroBarItem(32888, METRO_DROPDOWN | METRO_PAGE_IMAGE | 2, true, "", -1);
    EXPECT_EQ(flags.dropDown, 1);
    EXPECT_EQ(flags.pageImage, 1);
    EXPECT_EQ(flags.kind, 2);
}

TEST(MetroBarColors, DarkAndLightBars)
{
    // On a dark bar the colours are steps from the bar colour in each channel. For the top byte
    // 0x82, the fill adds 0x32 to give 0xB4, the disabled text adds 0x46 to give 0xC8, and the
    // frame takes off 0x0A to give 0x78.
    CMetroBarColors dark = ComputeMetroBarColors(0x825A3C, 0xC3A591, 0xC8C8C8);
    EXPECT_EQ(dark.text, 0xFFFFFFu);
    EXPECT_EQ(dark.disabledText, 0xC8A082u);
    EXPECT_EQ(dark.hoverFill, 0xB48C6Eu);
    EXPECT_EQ(dark.line, 0xB48C6Eu);
    EXPECT_EQ(dark.frame, 0x785032u);

    // On a light bar the hover fill and the line are the second and third arguments unchanged,
    // while the frame is 0x3C darker in each channel: 0xF0 becomes 0xB4.
    CMetroBarColors light = ComputeMetroBarColors(0xF0F0F0, 0xC3A591, 0xC8C8C8);
    EXPECT_EQ(light.text, 0x141414u);
    EXPECT_EQ(light.disabledText, 0x5A5A5Au);
    EXPECT_EQ(light.hoverFill, 0xC3A591u);
    EXPECT_EQ(light.line, 0xC8C8C8u);
    EXPECT_EQ(light.frame, 0xB4B4B4u);

    CMetroBarColors black = ComputeMetroBarColors(0x000005, 0, 0);
    EXPECT_EQ(black.frame, 0u) << "frame colour does not go below 0";
}

TEST(MetroBarLayout, WidthsAndPlacement)
{
    CMetroBarMetrics m;
    SetMetroMetricsFromFont(m, 6, 15);
    EXPECT_EQ(m.inset, 3);
    EXPECT_EQ(m.vSpacing, 3);
    EXPECT_EQ(m.vMargin, 3);
    SetMetroMetricsFromFont(m, 8, 30);
    EXPECT_EQ(m.vSpacing, 5);
    EXPECT_EQ(m.vMargin, 7);
    // Back to the first font, because the widths and heights below are worked out with its
    // metrics.
    SetMetroMetricsFromFont(m, 6, 15);

    CMetroBarItem both = MakeMetroBarItem(1, 0, false, "A\nAbc", 3);
    CMetroBarItem arrow = MakeMetroBarItem(2, METRO_DROPDOWN, false, "A\nAbc", 3);
    CMetroBarItem iconOnly = MakeMetroBarItem(3, 0, true, "", 3);
    CMetroBarItem textOnly = MakeMetroBarItem(4, METRO_NO_IMAGE, false, "A\nAbc", 3);
    CMetroBarItem separator = MakeMetroBarItem(0, 0, false, "", -1);
    CMetroBarItem hidden = both;
    hidden.visible = 0;
    const int caption = 30;
    // Caption 30, icon 20, a gap of 6 between them, and 3 + 6 on either side make 74. The
    // drop-down arrow adds 20. With only an icon or only a caption the gap goes too, leaving 38
    // and 48.
    EXPECT_EQ(MetroButtonWidth(both, m, caption), 30 + 20 + 6 + 2 * (3 + 6));
    EXPECT_EQ(MetroButtonWidth(arrow, m, caption), MetroButtonWidth(both, m, caption) + 20);
    EXPECT_EQ(MetroButtonWidth(iconOnly, m, 0), 20 + 18);
    EXPECT_EQ(MetroButtonWidth(textOnly, m, caption), 30 + 18);
    EXPECT_EQ(MetroButtonWidth(separator, m, 0), 6);
    EXPECT_EQ(MetroButtonWidth(hidden, m, caption), 0);

    CMetroBarItemArray items;
    const int widths[] = {50, 6, 40, 30, 20};
    const int kinds[] = {0, 0, 2, 0, 2};
    for (int i = 0; i < 5; ++i) {
        CMetroBarItem item;
        item.width = widths[i];
        item.kind = kinds[i];
        items.Add(item);
    }
    // Kind 2 items form the right-hand group, the others the left one, each in array order. The
    // left group is 50 + 6 + 30 = 86 wide, which is the result. The right group is 40 + 20 = 60
    // wide and starts at 500 - 60 = 440.
    EXPECT_EQ(PlaceMetroButtons(items, 500, 40), 86);
    const int lefts[] = {0, 50, 440, 56, 480};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(items[i].rect.left, lefts[i]) << i;
        EXPECT_EQ(items[i].rect.right, lefts[i] + widths[i]) << i;
        EXPECT_EQ(items[i].rect.bottom, 40);
    }
    // Narrower than both groups: the right one follows the left one.
    const int narrowLefts[] = {0, 50, 86, 56, 126};
    // At width 100 the right group would start at 100 - 60 = 40, on top of the left one, so it
    // starts at 86 instead.
    for (int width : {100, 0}) {
        EXPECT_EQ(PlaceMetroButtons(items, width, 40), 86);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(items[i].rect.left, narrowLefts[i]) << width << " " << i;
    }
    // A text height of 18 instead of 15 raises the inner part from 20 to 24, while the 12 around
    // it stays: 32 and 36.
    EXPECT_EQ(MetroBarHeight(m, 15), 20 + 2 * 6);
    EXPECT_EQ(MetroBarHeight(m, 18), 24 + 12);
}

TEST(TileArray, SpareItemAnswersBadIndexes)
{
    CMetroBarItemArray items;
    CMetroBarItem item;
    item.command = 5;
    EXPECT_EQ(items.Add(item), 0);
    // Index 7 is outside the array, so the 99 goes into the spare item and the stored one keeps
    // its command.
    items.GetAt(7).command = 99;
    EXPECT_EQ(items.GetAt(-1).command, 0u) << "the spare item is reset before each use";
    // An index beyond the end removes nothing, so the size stays 1.
    items.RemoveAt(3);
    EXPECT_EQ(items.GetSize(), 1);
    items.RemoveAt(0);
    EXPECT_EQ(items.GetSize(), 0);
    items.Add(item);
    items.Add(item);
    items.RemoveAll();
    EXPECT_EQ(items.GetSize(), 0);
}

}  // namespace

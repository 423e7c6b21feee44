// The classic page toolbar's sizes and texts.
#include <gtest/gtest.h>

#include "ui/cmdbar/mytoolbar_logic.h"

namespace {

// The width is what remains of the screen after 8 pixels per separator and 8 more, divided by the
// buttons and held between 50 and 100. Counting no button as one avoids a division by zero.
TEST(PageToolbar, MaximumButtonWidth)
{
    struct Case {
        int screen, buttons, separators, width;
    } cases[] = {
        {1280, 10, 2, 100},  // (1280 - 16 - 8) / 10 = 125, limited
        {800, 12, 1, 65},    // (800 - 8 - 8) / 12
        {640, 20, 0, 50},    // 31, raised to 50
        {1000, 0, 0, 100},   // no button: one assumed
        {0, 5, 0, 50},       // display mode unknown
        {-1, 5, 0, 50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetToolbarMaxButtonWidth(c.screen, c.buttons, c.separators), c.width) << c.screen << " " << c.buttons;
}

// The first "\n" divides tip from caption. The caption is the part behind it only if there is text
// on both sides, otherwise the whole string; the tip is whatever stands before it, even nothing.
TEST(PageToolbar, CaptionAndTipFromTheCommandString)
{
    struct Case {
        const char* string;
        const char* caption;
        const char* tip;
    } cases[] = {
        {"Neuen Kontakt anlegen\nNeu", "Neu", "Neuen Kontakt anlegen"},
        {"Drucken", "Drucken", "Drucken"},  // no "\n": the whole string
        {"\nNeu", "\nNeu", ""},             // "\n" first
        {"Neu\n", "Neu\n", "Neu"},          // "\n" last
        {"a\nb\nc", "b\nc", "a"},
        {"", "NO TEXT", ""},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(GetToolbarCaption(c.string), c.caption) << c.string;
        EXPECT_STREQ(GetToolbarTip(c.string), c.tip) << c.string;
    }
}

TEST(PageToolbar, StripImagesCentredInTheirCells)
{
    // The image size is held between 16 and 32.
    EXPECT_EQ(GetToolbarStripImageSize(18), 18);
    EXPECT_EQ(GetToolbarStripImageSize(12), 16);
    EXPECT_EQ(GetToolbarStripImageSize(48), 32);
    // Half of what a cell of 24 leaves free: (24 - 18) / 2 = 3. For 32 this would be -4, so 0 is
    // used.
    EXPECT_EQ(GetToolbarImageOffset(18), 3);
    EXPECT_EQ(GetToolbarImageOffset(24), 0);
    EXPECT_EQ(GetToolbarImageOffset(32), 0);  // never below 0
}

}  // namespace

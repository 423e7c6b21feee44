// The command group control's entries, heights, frames, hit tests and
// entry mark-up.
#include <gtest/gtest.h>

#include "ui/cmdbar/groupctrl_logic.h"

namespace {

// Checks how a menu becomes the flat list of headings and rows of the group control, using menus
// built in memory and no window. Popup makes one submenu, and Build runs a whole menu through
// BuildGroupEntries with simple text and image callbacks. The resulting entries are then measured,
// or laid out first and passed to the hit test and the frame calculation. The markup of a single
// entry text is parsed on its own.
GroupMenuItem Popup(const char* text, std::vector<int> ids)
{
    GroupMenuItem popup;
    popup.m_strText = text;
    popup.m_bPopup = true;
    for (int id : ids) {
        GroupMenuItem item;
        item.m_nId = id;
        item.m_strText.Format("Befehl %d", id);
        popup.m_items.push_back(item);
    }
    return popup;
}

// The callbacks leave visible traces: each text gets a leading "*", and the image is the last
// digit of the id, so 12 gives 2. Group -1 numbers the groups by popup, while 0 is given to all
// rows as it is.
std::vector<CGroupEntry> Build(const std::vector<GroupMenuItem>& menu, int group = -1)
{
    return BuildGroupEntries(
        menu, group, [](const CString& t) { return "*" + t; }, [](UINT id) { return static_cast<int>(id % 10); });
}

TEST(GroupEntries, ThreePopupsOfTwoCommands)
{
    const auto entries = Build({Popup("A", {11, 12}), Popup("B", {21, 22}), Popup("C", {31, 32})});
    ASSERT_EQ(entries.size(), 9u);
    std::vector<int> groups;
    int headings = 0;
    for (const CGroupEntry& e : entries) {
        if (e.IsHeading()) {
            ++headings;
            EXPECT_EQ(e.m_nGroup, -1);
        } else {
            groups.push_back(e.m_nGroup);
        }
    }
    EXPECT_EQ(headings, 3);
    EXPECT_EQ(groups, (std::vector<int>{1, 1, 2, 2, 3, 3}));
    EXPECT_STREQ(entries[0].m_strText, "*A");
    EXPECT_STREQ(entries[1].m_strText, "*Befehl 11");
    EXPECT_EQ(entries[2].m_nImage, 2);
    // Rows are 28 high and headings 40, so this is 120 + 168 + 7 = 295.
    EXPECT_EQ(GetGroupTotalHeight(entries, 28, 40), 3 * 40 + 6 * 28 + 7);
}

TEST(GroupEntries, GroupsStopAtSevenAndSeparatorsAreSkipped)
{
    std::vector<GroupMenuItem> menu;
    for (int i = 0; i < 9; ++i)
        menu.push_back(Popup("P", {100 + i}));
    menu[0].m_items.push_back(GroupMenuItem{});  // separator
    menu[0].m_items.push_back(Popup("nested", {5}));
    GroupMenuItem command;  // a command on the top level is no group
    command.m_nId = 7;
    menu.push_back(command);
    const auto entries = Build(menu);
    // Nine popups give a heading and one row each. The separator, the nested popup and the
    // top-level command add nothing.
    ASSERT_EQ(entries.size(), 18u);
    std::vector<int> groups;
    for (const CGroupEntry& e : entries)
        if (!e.IsHeading())
            groups.push_back(e.m_nGroup);
    // The eighth and ninth popups share group 7 with the seventh.
    EXPECT_EQ(groups, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 7, 7}));
    for (const CGroupEntry& e : Build(menu, 0)) {
        if (!e.IsHeading()) {
            EXPECT_EQ(e.m_nGroup, 0);
        }
    }
}

TEST(GroupEntries, HitTestsFindOnlyRows)
{
    // Gives four entries: heading A, rows 11 and 12, and heading B with nothing below it.
    auto entries = Build({Popup("A", {11, 12}), Popup("B", {})});
    LayoutGroupEntries(entries, 200, 5, 28, 40);
    // Heading A takes y 0 to 39, the rows start at 40 and 68, and heading B at 96. The margin of 5
    // leaves x 5 to 194 of the width 200, so x = 195 already misses.
    EXPECT_EQ(entries[1].m_rect.top, 40);
    EXPECT_EQ(entries[1].m_rect.left, 5);
    EXPECT_EQ(entries[1].m_rect.right, 195);
    struct Case {
        POINT p;
        int entry;
    } cases[] = {
        {{50, 10}, -1},  // heading
        {{50, 41}, 1},
        {{50, 68}, 2},
        {{2, 41}, -1},  // beside the rows
        {{195, 41}, -1},
        {{50, 200}, -1},  // below everything
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitTestGroupEntries(entries, c.p), c.entry) << c.p.x << "," << c.p.y;
    const auto frames = GetGroupFrames(entries, 3);
    ASSERT_EQ(frames.size(), 2u);
    // A frame reaches 3 pixels beyond its rows: 40 - 3 = 37 at the top and 96 + 3 = 99 at the
    // bottom.
    EXPECT_EQ(frames[0].m_rect.top, 37);
    EXPECT_EQ(frames[0].m_rect.bottom, 99);
    EXPECT_EQ(frames[0].m_nGroup, 1);
    EXPECT_EQ(frames[1].m_nGroup, 0);  // a heading without rows
}

TEST(GroupEntries, EntryMarkup)
{
    struct Case {
        const char* text;
        const char* shown;
        bool bold, colored;
        // A COLORREF has red in its lowest byte, so 0x000ACD is red 0xCD, green 0x0A and blue 0.
        // Without a colour tag the value stays 0.
        COLORREF color;
    } cases[] = {
        {"<red>Achtung", "Achtung", false, true, 0x000ACD},
        {"<b><red>Fett", "Fett", true, true, 0x000ACD},
        {"<green>Gut", "Gut", false, true, 0x006400},
        {"Normal", "Normal", false, false, 0},
    };
    for (const Case& c : cases) {
        const GroupEntryText t = ParseGroupEntryText(c.text);
        EXPECT_STREQ(t.m_strText, c.shown);
        EXPECT_EQ(t.m_bBold, c.bold) << c.text;
        EXPECT_EQ(t.m_bColored, c.colored) << c.text;
        EXPECT_EQ(t.m_crText, c.color) << c.text;
    }
}

}  // namespace

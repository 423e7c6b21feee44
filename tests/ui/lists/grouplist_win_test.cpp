// The scrolling group list with real child groups: heights, collapsing,
// layout, scrolling by bar and wheel, and item clicks reaching the parent.
#include <gtest/gtest.h>

#include "base/xfont.h"
#include "fw/dialog.h"
#include "tests/fw/dlgtemplate.h"
#include "tests/ui/kittest.h"
#include "ui/lists/grouplist.h"
#include "ui/core/theme.h"

#include <vector>

namespace {

using namespace kittest;

// The id stays below 5000, where the item commands start, so the dialog can tell the list's own
// command from an item's.
enum {
    IDC_GROUPS = 300
};
// Pixels, set with MoveWindow. The expected positions and scroll ranges below are worked out from
// these two numbers, so changing them changes the results of most cases.
const int kListWidth = 240, kListHeight = 200;

// A child group that paints its title bar and items, so screenshots show it.
class TestGroup : public CGroupChildWnd {
public:
    // Draws from the heights in m_ItemHeights and measures nothing itself. Items start at y = 30,
    // and a group is 36 pixels taller than its items, so 6 pixels stay free below the last one.
    void OnPaint()
    {
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, 0xFFFFFF);
        dc.FillSolidRect(r.left, r.top, r.Width(), 24, 0xC08040);
        CXFont font;
        font.CreatePointFont(m_nFontSize, GetUIFontName(), dc.m_hDC);
        // Declared after the font and so destroyed before it: the font object outlives its
        // selection.
        CDCSelect sel(dc.m_hDC, (HGDIOBJ)font.GetSafeHandle());
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(0xFFFFFF);
        RECT title = {8, 0, r.right, 24};
        CString caption = GetWindowText();
        dc.DrawText(caption, &title, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        // A collapsed group is 24 pixels high, just the title bar, so there is no room for items.
        if (m_bCollapsed)
            return;
        dc.SetTextColor(0x141414);
        int y = 30;
        for (int i = 0; i < m_nItemCount; ++i) {
            RECT item = {35, y, r.right - 5, y + m_ItemHeights[i]};
            dc.DrawText(m_ItemTexts[i], &item, DT_WORDBREAK | DT_NOPREFIX);
            y += m_ItemHeights[i];
        }
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestGroup, CGroupChildWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

class CommandDlg : public CDialog {
public:
    std::vector<WPARAM> m_commands;
    // Keeps item commands and the list's own command, and passes other ids on to CDialog. A zero
    // lParam means the command carries no control handle. The whole wParam is stored, so comparing
    // it with a plain id also checks that the high word is zero.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) >= 5000 || LOWORD(wParam) == IDC_GROUPS) {
            m_commands.push_back(wParam);
            EXPECT_EQ(0, lParam);
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }
};

// The dialog is the real parent of the list, and the list is the parent of the groups, so commands
// travel the same way as in a program. A test adds groups, calls Paint to get them laid out, sends
// messages to the list and then reads positions or recorded commands.
class GroupListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetThemeTables();
        DialogTemplateBuilder t("Gruppen", WS_POPUP | WS_CAPTION | WS_VISIBLE, 200, 160);
        // WS_CLIPCHILDREN keeps the list's own painting off the areas its child groups cover.
        t.Add("BUTTON", "<group>", IDC_GROUPS, BS_OWNERDRAW | WS_CLIPCHILDREN, 5, 5, 150, 130);
        m_template = t;
        ASSERT_TRUE(m_dlg.CreateIndirect(m_template.Get(), nullptr));
        ASSERT_TRUE(m_list.SubclassDlgItem(IDC_GROUPS, &m_dlg));
        // The template's numbers are dialog units, whose pixel size depends on the dialog font.
        // Setting the size in pixels makes exact rectangles comparable.
        m_list.MoveWindow(8, 8, kListWidth, kListHeight);
    }
    void TearDown() override
    {
        // TearDown also runs when an assertion in SetUp has failed, so there may be no window yet.
        // Destroying the dialog takes the list and group windows with it while their C++ objects
        // still exist.
        if (m_dlg.m_hWnd)
            m_dlg.DestroyWindow();
    }
    // Groups of itemCount short items each; ids 5000 + 10 * group + item.
    void AddGroups(int count, int itemCount)
    {
        // With more than 10 items the ids of neighbouring groups would overlap: item 10 of group 0
        // would get 5010, the id of item 0 in group 1. A failed assertion here leaves just this
        // helper, and the calling test goes on.
        for (int g = 0; g < count; ++g) {
            CString caption;
            caption.Format("Gruppe %d", g + 1);
            // A placeholder size; the list's layout replaces it at the next paint.
            RECT r = {0, 0, 100, 50};
            ASSERT_TRUE(m_groups[g].CreateEx(0, nullptr, caption, WS_CHILD | WS_VISIBLE, r, &m_list, 400 + g));
            for (int i = 0; i < itemCount; ++i) {
                CString text;
                text.Format("Eintrag %d", i + 1);
                m_groups[g].AddItem(text, 5000 + 10 * g + i);
            }
            // The index must equal g, because the toggle and click messages name a group by its
            // place in the list.
            ASSERT_EQ(g, m_list.AddChild(&m_groups[g]));
        }
    }
    // Paints until the layout has settled (a scroll bar that comes narrows
    // the client area once).
    void Paint()
    {
        // Layout is done while painting. After adding or toggling groups, a test has to call this
        // before it reads ChildRect; scrolling moves the children at once and needs no call.
        for (int i = 0; i < 3; ++i) {
            m_list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            PumpMessages();
        }
        EXPECT_FALSE(m_list.m_bNeedsLayout);
    }
    // Relative to the list's client area, so a group scrolled out at the top has a negative top.
    CRect ChildRect(int g)
    {
        CRect r;
        m_groups[g].GetWindowRect(&r);
        m_list.ScreenToClient(&r);
        return r;
    }

    DialogTemplateBuilder m_template{"", 0, 0, 0};
    CommandDlg m_dlg;
    CNewGroupList m_list;
    TestGroup m_groups[CNewGroupList::kMaxChildren];
};

TEST_F(GroupListTest, ChildrenAreStackedWithMarginAndSpacing)
{
    EXPECT_EQ(10, m_list.m_nMargin);
    EXPECT_EQ(10, m_list.m_nSpacing);
    EXPECT_EQ(GetThemeColor(10), m_list.m_crBackground);
    AddGroups(2, 1);
    Paint();
    CRect client;
    m_list.GetClientRect(&client);
    EXPECT_EQ(kListWidth, client.Width());  // no scroll bar needed
    // One item of 22 plus 36 makes a group 58 high. The second one starts at 10 + 58 + 10 = 78.
    EXPECT_EQ(CRect(10, 10, kListWidth - 10, 10 + 58), ChildRect(0));
    EXPECT_EQ(CRect(10, 78, kListWidth - 10, 78 + 58), ChildRect(1));
    // The content ends at 78 + 58 + 10 = 146, less than the height of 200, so there is nothing to
    // scroll.
    EXPECT_EQ(0, m_list.GetScrollMaximum());
    // Short children: the wheel does nothing.
    m_list.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)-120), 0);
    EXPECT_EQ(0, m_list.GetScrollPosition());
    EXPECT_EQ(10, ChildRect(0).top);
}

TEST_F(GroupListTest, MarginsAndFirstOffsetAtALargeDpi)
{
    // 10 pixels at 96 dpi become 10 * 144 / 96 = 15 for a list constructed while this is in force.
    ScopedTestDpi dpi(144);
    CNewGroupList list;
    EXPECT_EQ(15, list.m_nMargin);
    EXPECT_EQ(15, list.m_nSpacing);
    // The fixture's list was constructed before the dpi changed and still holds 10, so it takes
    // over the values of the new one.
    m_list.m_nMargin = list.m_nMargin;
    m_list.m_nSpacing = list.m_nSpacing;
    AddGroups(2, 1);
    Paint();
    // The spacing passes through the scaling once more for the first offset.
    EXPECT_EQ(CRect(15, 22, kListWidth - 15, 22 + 58), ChildRect(0));
    // Just the first offset is scaled twice, 15 * 1.5 = 22.5, cut to 22. The gap between the
    // groups stays at 15, so the second starts at 95.
    EXPECT_EQ(22 + 58 + 15, ChildRect(1).top);
}

TEST_F(GroupListTest, GroupHeightsFromTheirItems)
{
    AddGroups(3, 3);
    m_groups[1].AddItem("Ein langer Eintrag, der in der schmalen Gruppe auf mehrere Zeilen umbricht", 5019);
    // The group stays registered with the list although its window is gone; the layout has to cope
    // with that.
    m_groups[2].DestroyWindow();
    Paint();
    EXPECT_EQ(3 * 22 + 36, m_groups[0].GetGroupHeight());
    EXPECT_EQ(3 * 22 + 36, ChildRect(0).Height());
    // Index 3 is the long item, added after the three short ones. Its exact height depends on the
    // font and the wrapping, so the test asks for at least 23, more than the 22 of a single line.
    int wrapped = m_groups[1].m_ItemHeights[3];
    EXPECT_GE(wrapped, 17 + 6);
    EXPECT_EQ(m_groups[1].m_nItemsHeight, 3 * 22 + wrapped);
    EXPECT_EQ(3 * 22 + wrapped + 36, ChildRect(1).Height());
    EXPECT_EQ(0, m_groups[2].GetGroupHeight());  // no window
    // This group has no window: adding items works without one. A full group refuses the next item
    // with -1.
    TestGroup full;
    for (int i = 0; i < CGroupChildWnd::kMaxItems; ++i)
        EXPECT_EQ(i, full.AddItem("x", i));
    EXPECT_EQ(-1, full.AddItem("x", 99));
}

TEST_F(GroupListTest, TogglesCollapseAndExpandAndOutOfRangeDoesNothing)
{
    AddGroups(2, 2);
    Paint();
    const int open = 2 * 22 + 36;
    // An odd number of toggles, so the group ends up collapsed; an even number would leave it
    // open.
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(0, m_list.SendMessage(WM_KIT_GROUP_TOGGLE, 0));
    EXPECT_TRUE(m_groups[0].m_bCollapsed);
    // The group's own height changes with the toggle, while its window is checked after the next
    // paint.
    EXPECT_EQ(24, m_groups[0].GetGroupHeight());
    Paint();
    EXPECT_EQ(24, ChildRect(0).Height());
    EXPECT_EQ(10 + 24 + 10, ChildRect(1).top);
    m_list.SendMessage(WM_KIT_GROUP_TOGGLE, 0);
    Paint();
    EXPECT_EQ(open, ChildRect(0).Height());
    // Index 2 is the first one past the two groups. As an unsigned value -1 is huge, but a signed
    // comparison with the upper bound alone would let it through.
    for (WPARAM bad : {(WPARAM)2, (WPARAM)19, (WPARAM)20, (WPARAM)-1}) {
        EXPECT_EQ(0, m_list.SendMessage(WM_KIT_GROUP_TOGGLE, bad));
        // The paint before this loop cleared the flag, so a flag still clear shows that the
        // message was ignored.
        EXPECT_FALSE(m_list.m_bNeedsLayout) << bad;
    }
}

TEST_F(GroupListTest, ScrollBarAndWheelMoveTheChildrenByTenPixels)
{
    AddGroups(4, 5);  // 4 x (5 x 22 + 36) + 5 x 10 = 634 pixels
    Paint();
    // 634 - 200 = 434, the furthest position.
    const int maximum = 634 - kListHeight;
    EXPECT_EQ(maximum, m_list.GetScrollMaximum());
    CRect client;
    m_list.GetClientRect(&client);
    EXPECT_LT(client.Width(), kListWidth);  // the scroll bar came
    EXPECT_EQ(client.Width() - 10, ChildRect(0).right);

    // The rows build on each other: each starts at the position the row before it left. Lines and
    // pages both move by 10, and the ends are clamped: from 430 a line down would give 440 but
    // stops at 434.
    struct Step {
        UINT message;
        int code;  // scroll code, or wheel delta
        int thumb;
        int position;
    } steps[] = {
        {WM_VSCROLL, SB_LINEUP, 0, 0},
        {WM_VSCROLL, SB_LINEDOWN, 0, 10},
        {WM_VSCROLL, SB_PAGEDOWN, 0, 20},
        {WM_VSCROLL, SB_LINEUP, 0, 10},
        {WM_VSCROLL, SB_THUMBTRACK, 5, 5},
        {WM_VSCROLL, SB_PAGEUP, 0, 0},  // less than 10 left: to 0
        {WM_VSCROLL, SB_THUMBTRACK, maximum - 4, maximum - 4},
        {WM_VSCROLL, SB_LINEDOWN, 0, maximum},
        {WM_VSCROLL, SB_LINEDOWN, 0, maximum},
        {WM_VSCROLL, SB_ENDSCROLL, 0, maximum},
        {WM_MOUSEWHEEL, 120, 0, maximum - 10},
        {WM_MOUSEWHEEL, -240, 0, maximum},
        {WM_VSCROLL, SB_THUMBPOSITION, 100, 100},
        {WM_MOUSEWHEEL, 120, 0, 90},
        {WM_VSCROLL, SB_TOP, 0, 90},
    };
    for (const Step& s : steps) {
        if (s.message == WM_VSCROLL)
            m_list.SendMessage(WM_VSCROLL, MAKEWPARAM(s.code, s.thumb), 0);
        else
            EXPECT_TRUE(m_list.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)s.code), 0));
        EXPECT_EQ(s.position, m_list.GetScrollPosition()) << s.code;
        // The list keeps its own position besides the one in the Windows scroll bar, and the two
        // must agree.
        EXPECT_EQ(s.position, m_list.GetScrollPos(SB_VERT)) << s.code;
        EXPECT_EQ(10 - s.position, ChildRect(0).top) << s.code;
        // A group of 146 plus a gap of 10 makes 156 per step. At position 434 the last group
        // starts at 10 - 434 + 468 = 44 and ends at 190, which leaves the margin of 10 above the
        // lower edge at 200.
        EXPECT_EQ(10 - s.position + 156 * 3, ChildRect(3).top) << s.code;
        EXPECT_EQ(146, ChildRect(3).Height()) << s.code;
    }
    // Collapsing the groups lowers the maximum and with it the position.
    for (int g = 0; g < 4; ++g)
        m_list.SendMessage(WM_KIT_GROUP_TOGGLE, g);
    // Four title bars and five gaps take 4 * 24 + 5 * 10 = 146 pixels, which fit into 200. The
    // position of 90 left by the last step therefore has to fall to 0.
    Paint();
    EXPECT_EQ(0, m_list.GetScrollMaximum());
    EXPECT_EQ(0, m_list.GetScrollPosition());
    EXPECT_EQ(10, ChildRect(0).top);
}

TEST_F(GroupListTest, ItemClicksPostTheItemsCommand)
{
    AddGroups(2, 3);
    Paint();
    // An expected 0 means that no command arrives. With two groups of three items, item 3 and
    // group 2 are the first indexes past the end.
    struct {
        WPARAM group;
        LPARAM item;
        int expected;
    } cases[] = {
        {1, 2, 5012},
        {0, 0, 5000},
        {1, 3, 0},
        {0, -1, 0},
        {2, 0, 0},
        {20, 0, 0},
    };
    for (const auto& c : cases) {
        m_dlg.m_commands.clear();
        EXPECT_EQ(0, m_list.SendMessage(WM_KIT_GROUP_ITEMCLICK, c.group, c.item));
        // The command is posted, not sent, so it reaches the dialog when the queue is pumped.
        PumpMessages();
        if (c.expected) {
            ASSERT_EQ(1u, m_dlg.m_commands.size()) << c.group << " " << c.item;
            EXPECT_EQ((WPARAM)c.expected, m_dlg.m_commands[0]);
        } else {
            EXPECT_TRUE(m_dlg.m_commands.empty()) << c.group << " " << c.item;
        }
    }
    // With this switched off the list reports its own id, 300, in place of the item's.
    m_list.m_bPostItemCommands = FALSE;
    m_dlg.m_commands.clear();
    m_list.SendMessage(WM_KIT_GROUP_ITEMCLICK, 1, 2);
    PumpMessages();
    ASSERT_EQ(1u, m_dlg.m_commands.size());
    EXPECT_EQ((WPARAM)IDC_GROUPS, m_dlg.m_commands[0]);
}

TEST_F(GroupListTest, Screenshot)
{
    AddGroups(3, 4);
    // Set directly, without a toggle message; that is enough here because the new groups have not
    // been laid out yet. The content is then 124 + 24 + 124 + 40 = 312 high, so the line down
    // below really scrolls.
    m_groups[1].m_bCollapsed = TRUE;
    Paint();
    m_list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_TRUE(SaveWindowShot(m_dlg.m_hWnd, "grouplist.png"));
}

}  // namespace

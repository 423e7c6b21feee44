// The side dialog bar on a real frame: docked at the left, its group
// control made from a menu (headings, rows, command states, clicks),
// shortened and compact in a short bar, and the banner link.
#include <gtest/gtest.h>

#include "fw/frame.h"
#include "res/resource.h"
#include "tests/ui/kittest.h"
#include "ui/core/theme.h"
#include "ui/dialogs/dialogbar.h"

using namespace kittest;

namespace {

// Docks a CNewDialogBar in a real frame window, fills its group control from a menu resource and
// drives it with mouse messages. A click on a row posts a command to the bar, which passes it on
// to the frame; a click on the banner posts straight to the frame. SideFrame supplies the handlers
// that show whether a command arrived and which one is disabled. The tests change the shared theme
// tables, so the fixture resets them on both sides.
class SideFrame : public CFrameWnd {
public:
    int m_nNewContact = 0;
    void On42510() { ++m_nNewContact; }
    void On42512() {}
    // Keeps 42512 disabled, which the group control must take over and then refuse clicks on that
    // row.
    void OnUpdate42512(CCmdUI* ui) { ui->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SideFrame, CFrameWnd)
    ON_COMMAND(42510, On42510)
    ON_COMMAND(42512, On42512)
    ON_UPDATE_COMMAND_UI(42512, OnUpdate42512)
END_MESSAGE_MAP()

class SideBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetThemeTables();
        ApplyApplicationTheme(0);
        ParkCursor();
        frame = new SideFrame;
        ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW));
        ::SetMenu(frame->m_hWnd, nullptr);
        frame->SetWindowPos(nullptr, 0, 0, 700, 700, SWP_NOZORDER | SWP_SHOWWINDOW);
    }
    void TearDown() override
    {
        // The bar is a member of the fixture and a child of the frame, so its window is destroyed
        // while the frame still exists.
        bar.DestroyWindow();
        // SetUp can stop before the frame has a window, and TearDown runs even then.
        if (frame && frame->m_hWnd)
            frame->DestroyWindow();
        ResetThemeTables();
    }
    void MakeBar()
    {
        // The order matters: SetGroupMenu fails while the bar has no window, and the layout runs
        // first so that the bar has its docked size when the groups are made.
        ASSERT_TRUE(bar.CreateSideBar(frame));
        frame->RecalcLayout();
        ASSERT_TRUE(bar.SetGroupMenu(IDM_KIT_SIDE_GROUPS));
    }
    void SetBarHeight(int height)
    {
        RECT r = {};
        bar.GetWindowRect(&r);
        // Changes only the height and goes past the frame's layout, so a test can give the bar a
        // height that the frame would not.
        bar.SetWindowPos(nullptr, 0, 0, r.right - r.left, height, SWP_NOMOVE | SWP_NOZORDER);
    }
    int GroupHeight()
    {
        RECT r = {};
        bar.m_groupCtrl.GetWindowRect(&r);
        return r.bottom - r.top;
    }
    // Posted commands to the window, in order.
    std::vector<UINT> PostedCommands(HWND wnd)
    {
        std::vector<UINT> ids;
        MSG m;
        // The filter takes WM_COMMAND for this window and its children and leaves other messages
        // queued. Reading also empties the queue, so the tests call this beforehand to drop old
        // commands.
        while (::PeekMessageA(&m, wnd, WM_COMMAND, WM_COMMAND, PM_REMOVE))
            ids.push_back(LOWORD(m.wParam));
        return ids;
    }
    SideFrame* frame = nullptr;
    CNewDialogBar bar;
};

TEST_F(SideBarTest, BeforeItExistsTheGroupMenuIsOnlyRemembered)
{
    // The call reports failure without a window but still stores the menu id.
    EXPECT_FALSE(bar.SetGroupMenu(IDM_KIT_SIDE_GROUPS));
    EXPECT_EQ(bar.m_nGroupMenu, static_cast<UINT>(IDM_KIT_SIDE_GROUPS));
}

TEST_F(SideBarTest, DockedLeftWithItsGroupsFromTheMenu)
{
    MakeBar();
    EXPECT_EQ(bar.GetDlgCtrlID(), static_cast<int>(AFX_IDW_DIALOGBAR));
    RECT r = {};
    bar.GetWindowRect(&r);
    ::MapWindowPoints(nullptr, frame->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    // The rectangle was mapped from screen to frame client coordinates, so 0 means the bar touches
    // the frame's left edge.
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(bar.m_nGroupId, 49200u);
    EXPECT_GT(bar.m_nTopHeight, 0);
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(bar.m_hWnd, -16216)));
    ASSERT_NE(bar.m_groupCtrl.m_hWnd, nullptr);
    const auto& entries = bar.m_groupCtrl.m_entries;
    // Headings and rows share one list: entry 0 is a heading, entries 1 and 2 are the rows below
    // it.
    ASSERT_EQ(entries.size(), 9u);
    EXPECT_STREQ(entries[0].m_strText, "Kontakte");
    EXPECT_EQ(entries[2].m_nCommand, 42511u);  // the separator is skipped
    EXPECT_EQ(entries[8].m_nGroup, 3);
    EXPECT_EQ(GroupHeight(), bar.m_groupCtrl.GetTotalHeight());
}

TEST_F(SideBarTest, ShortBarShortensTheGroupsAndDrawsThemCompact)
{
    MakeBar();
    const int total = bar.m_groupCtrl.GetTotalHeight();
    // Leaves half of the needed height below the top of the groups, which is too little for the
    // normal look.
    SetBarHeight(bar.m_rcGroup.top + total / 2);
    EXPECT_TRUE(bar.m_groupCtrl.m_bCompact);
    EXPECT_LT(GroupHeight(), total);
    // Given enough room again, the control must return to its full height and the normal look by
    // itself.
    SetBarHeight(bar.m_rcGroup.top + total + 400);
    EXPECT_FALSE(bar.m_groupCtrl.m_bCompact);
    EXPECT_EQ(GroupHeight(), total);
}

TEST_F(SideBarTest, RowClicksPostTheirCommandsUnlessDisabled)
{
    MakeBar();
    // The test runs no idle loop that would update the commands, so the update is called by hand.
    // It asks the frame's handlers and carries their answer into the entries.
    bar.OnUpdateCmdUI(frame, FALSE);
    auto& entries = bar.m_groupCtrl.m_entries;
    EXPECT_EQ(entries[4].m_nCommand, 42512u);
    EXPECT_EQ(entries[4].m_bEnabled, 0);
    EXPECT_EQ(entries[1].m_bEnabled, 1);
    PostedCommands(bar.m_hWnd);
    // Entry 1 is an enabled row, entry 4 the disabled one and entry 0 a heading, so only the first
    // click may post.
    for (int i : {1, 4, 0}) {
        const RECT& r = entries[static_cast<size_t>(i)].m_rect;
        bar.m_groupCtrl.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, CentreOf(r));
    }
    // At the height of row 1 but at x = 1, left of its rectangle: the height alone must not count
    // as a hit.
    bar.m_groupCtrl.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, entries[1].m_rect.top + 2));
    EXPECT_EQ(PostedCommands(bar.m_hWnd), (std::vector<UINT>{42510}));
    // A row's command goes on from the bar to the frame's handler.
    bar.SendMessage(WM_COMMAND, 42510, 0);
    EXPECT_EQ(frame->m_nNewContact, 1);
    // The control draws itself whole: the hovered row in its medium colour.
    bar.m_groupCtrl.SendMessage(WM_MOUSEMOVE, 0, CentreOf(entries[1].m_rect));
    EXPECT_EQ(bar.m_groupCtrl.m_nHover, 1);
    RECT client = {};
    bar.m_groupCtrl.GetClientRect(&client);
    Canvas canvas(client.right, client.bottom);
    DrawOnCanvas(bar.m_groupCtrl, canvas);
    // Two pixels in from the corner lies the row's background, clear of the text. The number
    // passed to the colour lookup is the row's group, not its index.
    EXPECT_EQ(canvas.Pixel(entries[1].m_rect.left + 2, entries[1].m_rect.top + 2), GetRowColorMedium(1));
    EXPECT_EQ(canvas.Pixel(entries[7].m_rect.left + 2, entries[7].m_rect.top + 2), GetRowColor(3));
}

// The large look: no group frames, every entry on the background (only the
// hovered row in the hover fill), larger row text than the normal look.
TEST_F(SideBarTest, LargeLookDrawsNoFramesAndLargerText)
{
    MakeBar();
    CGroupCtrl2& groups = bar.m_groupCtrl;
    auto& entries = groups.m_entries;
    ASSERT_GT(entries.size(), 7u);
    groups.SendMessage(WM_MOUSEMOVE, 0, CentreOf(entries[1].m_rect));
    RECT client = {};
    groups.GetClientRect(&client);
    auto isRowColour = [](COLORREF c) {
        for (int g = 1; g <= 7; ++g)
            if (c == GetRowColor(g) || c == RowColorTable[2][g])
                return true;
        return false;
    };
    auto isDark = [](COLORREF c) { return GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100; };
    // Height of the dark text pixels of row 7.
    auto textHeight = [&](Canvas& canvas) {
        const RECT& r = entries[7].m_rect;
        int top = -1, bottom = -1;
        // Starts 40 pixels in from the left edge so that only what lies further right is measured.
        // With no dark pixel at all the height is 0.
        for (int y = r.top; y < r.bottom; ++y)
            if (canvas.Count(r.left + 40, y, r.right, y + 1, isDark) > 0) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        return top < 0 ? 0 : bottom - top + 1;
    };
    Canvas normal(client.right, client.bottom);
    DrawOnCanvas(groups, normal);
    // Proves that the normal look contains such colours. Without this, finding none in the large
    // look would say nothing.
    EXPECT_GT(normal.Count(0, 0, client.right, client.bottom, isRowColour), 0);
    const int normalText = textHeight(normal);

    // The flag is set without a new layout, so both drawings use the same entry rectangles and can
    // be compared point by point.
    groups.m_bLargeLook = 1;
    Canvas large(client.right, client.bottom);
    DrawOnCanvas(groups, large);
    EXPECT_EQ(large.Count(0, 0, client.right, client.bottom, isRowColour), 0);
    EXPECT_EQ(large.Pixel(entries[1].m_rect.left + 2, entries[1].m_rect.top + 2), groups.m_crHoverFill);
    EXPECT_EQ(large.Pixel(entries[7].m_rect.left + 2, entries[7].m_rect.top + 2), groups.m_crBackground);
    EXPECT_EQ(large.Pixel(entries[0].m_rect.left + 2, entries[0].m_rect.top + 2), groups.m_crBackground);
    EXPECT_GT(textHeight(large), normalText);
}

TEST_F(SideBarTest, BannerClickPostsTheBannerCommandOnlyInsideIt)
{
    // The banner has to be in the table before the background is drawn, since drawing decides its
    // rectangle.
    ThemeBitmapTable[THEME_BMP_SIDEBAR_BANNER] = IDB_MAKER_LOGO;
    MakeBar();
    RECT client = {};
    bar.GetClientRect(&client);
    CClientDC dc(&bar);
    // Drawing also stores the banner's place in m_rcBanner, which the click test reads, so it must
    // happen before the first click.
    bar.DrawBackground(&dc, RECT{});
    const RECT banner = bar.m_rcBanner;
    ASSERT_LT(banner.left, banner.right);
    EXPECT_EQ(banner.bottom, client.bottom - bar.m_nBannerMargin);
    PostedCommands(frame->m_hWnd);
    // One pixel above the top edge, to check that the clickable area ends exactly there.
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(banner.left, banner.top - 1));
    EXPECT_TRUE(PostedCommands(frame->m_hWnd).empty()) << "just above the banner";
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, CentreOf(banner));
    EXPECT_EQ(PostedCommands(frame->m_hWnd), (std::vector<UINT>{kBannerCommand}));
    // With an id in this table entry, a click posts that id instead of kBannerCommand.
    ThemeBitmapTable[THEME_BMP_BANNER_COMMAND] = 42514;
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, CentreOf(banner));
    EXPECT_EQ(PostedCommands(frame->m_hWnd), (std::vector<UINT>{42514}));

    ThemeBitmapTable[THEME_BMP_SIDEBAR_BANNER] = 0;
    // The area is updated by drawing, so the background is drawn again before the click at the
    // banner's old place.
    bar.DrawBackground(&dc, RECT{});
    EXPECT_EQ(bar.m_rcBanner.right - bar.m_rcBanner.left, 0) << "no banner, no link area";
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, CentreOf(banner));
    EXPECT_TRUE(PostedCommands(frame->m_hWnd).empty());
}

TEST_F(SideBarTest, BannerLinkOpensNoLocalTarget)
{
    // These targets are all refused, so the test starts no program and no browser.
    EXPECT_FALSE(CNewDialogBar::OpenBannerLink("C:\\Windows\\notepad.exe"));
    EXPECT_FALSE(CNewDialogBar::OpenBannerLink("file:///C:/Windows/notepad.exe"));
    EXPECT_FALSE(CNewDialogBar::OpenBannerLink(""));
}

}  // namespace

// Tab strips: the "<tab>" converter, selection by click and keys with the
// click notification to the owner, hover and leave through the mouse hook,
// drawing of the classic and flat styles, and the left tab list.
#include <gtest/gtest.h>

#include "tests/ui/kittest.h"
#include "ui/markup/buttonsmarkup.h"
#include "ui/controls/tabctrls.h"
#include "ui/core/theme.h"

using namespace kittest;

namespace {

// Drives a horizontal tab strip and a vertical tab list, both made from owner-drawn buttons in one
// dialog, with the messages a user's mouse and keys would cause. The dialog records the command
// notifications they send, and TakeCommands hands them over and empties the record, so tests drain
// it before the step they measure. Tab rectangles are read after a redraw, as changed settings
// need a new layout first. The mouse hook is shared state outside the fixture, so it is cleaned up
// after each test.
enum {
    IDC_TAB = 301,
    IDC_LEFT = 302
};

class TabTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetThemeTables();
        ParkCursor();
        DialogTemplateBuilder t("Tabs", WS_POPUP | WS_VISIBLE, 240, 120);
        t.Add("BUTTON", "<tab>Kontakt|Memo|Gruppen", IDC_TAB, BS_OWNERDRAW, 5, 5, 220, 16)
            .Add("BUTTON", "Allgemein|Adresse|Notizen", IDC_LEFT, BS_OWNERDRAW, 5, 30, 80, 80);
        ASSERT_TRUE(dlg.Make(t));
        options.m_PanelBack = 0xF0F0F0;
        options.m_PanelText = 0x202020;
        CMarkupItem item = dlg.Item(IDC_TAB, MK_TAB, "Kontakt|Memo|Gruppen", &options);
        // The converter creates the object and attaches it to the button's window. The fixture
        // only borrows the pointer, because the strip deletes itself with its window.
        tab = static_cast<CMyTabCtrl*>(ConvertTabMarkup(item));
        ASSERT_NE(tab, nullptr);
        // Drawn once up front, so the tests can use m_TabRects straight away.
        tab->UpdateWindow();
        tab->RedrawWindow();
    }
    void TearDown() override
    {
        // This destroys the strip's window as well and with it the object, so tab must not be used
        // from here on.
        dlg.DestroyWindow();
        UnregisterMouseHookWnd(nullptr);
        ResetThemeTables();
    }
    // Takes a rectangle in the strip's client coordinates. SendMessage returns after the message
    // is handled, so selection and notification can be checked right after the call.
    void Click(const RECT& r)
    {
        tab->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, CentreOf(r));
        tab->SendMessage(WM_LBUTTONUP, 0, CentreOf(r));
    }
    CommandDlg dlg;
    CMarkupOptions options;
    CMyTabCtrl* tab = nullptr;
};

TEST_F(TabTest, ConverterMakesAHookedStripOfTheCaptions)
{
    EXPECT_EQ(CWnd::FromHandlePermanent(::GetDlgItem(dlg, IDC_TAB)), tab);
    EXPECT_TRUE(tab->m_bAutoDelete);
    EXPECT_EQ(GetMouseHookWndCount(tab->m_hWnd), 1);
    EXPECT_STREQ(tab->GetWindowText().GetString(), "Kontakt|Memo|Gruppen");
    EXPECT_EQ(tab->m_Background, 0xF0F0F0u);
    EXPECT_EQ(tab->m_nCount, 3);
    EXPECT_EQ(tab->GetCurSel(), 0);
    EXPECT_STREQ(tab->m_Captions[2].GetString(), "Gruppen");
    for (int i = 0; i < 3; i++)
        EXPECT_GT(tab->m_TabRects[i].right, tab->m_TabRects[i].left) << i;

    // Destroying the window deletes the object and leaves the hook.
    HWND hwnd = tab->m_hWnd;
    ::DestroyWindow(hwnd);
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
    EXPECT_EQ(GetMouseHookWndCount(hwnd), 0);
    // The strip was the last window registered, so the hook itself goes too.
    EXPECT_FALSE(IsMouseHookInstalled());
}

TEST_F(TabTest, ClickSelectsAndNotifiesTheOwnerOnRelease)
{
    // The rows build on each other: the last one expects 1 because the row before selected it.
    struct {
        int tab;
        int selected;
    } cases[] = {
        {2, 2},
        {2, 2},  // the selected tab again: still a click notification
        {1, 1},
        {-1, 1},  // inside the control, outside every tab: selection kept
    };
    for (const auto& c : cases) {
        // The centre of this small corner rectangle is (1, 1), which no tab covers.
        RECT r = c.tab >= 0 ? tab->m_TabRects[c.tab] : RECT{0, 0, 2, 2};
        Click(r);
        EXPECT_EQ(tab->GetCurSel(), c.selected) << c.tab;
        std::vector<RecordedCommand> got = dlg.TakeCommands();
        // Exactly one notification per click, even where the selection does not change.
        ASSERT_EQ(got.size(), 1u) << c.tab;
        EXPECT_EQ(got[0].id, (UINT)IDC_TAB);
        EXPECT_EQ(got[0].code, (UINT)BN_CLICKED);
        EXPECT_EQ((HWND)got[0].control, tab->m_hWnd);
    }
}

// A press that ends without a click leaves the strip on the tab the owner
// shows: released off the strip, the capture taken away, the focus moved.
TEST_F(TabTest, PressThatEndsWithoutAClickKeepsTheSelection)
{
    enum Ending {
        kReleasedOutside,
        kCaptureLost,
        kFocusMoved
    };
    for (Ending ending : {kReleasedOutside, kCaptureLost, kFocusMoved}) {
        SCOPED_TRACE(ending);
        // Starts each round from tab 1, so falling back to it can be told from falling back to the
        // first tab. Its own notification is thrown away.
        Click(tab->m_TabRects[1]);
        dlg.TakeCommands();
        const LPARAM on = CentreOf(tab->m_TabRects[2]);
        tab->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, on);
        EXPECT_EQ(tab->GetCurSel(), 2);  // shown pressed while the button is down
        if (ending == kReleasedOutside) {
            tab->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(400, 400));
            tab->SendMessage(WM_LBUTTONUP, 0, ClientPoint(400, 400));
        } else {
            if (ending == kCaptureLost)
                ::ReleaseCapture();
            else
                ::SetFocus(::GetDlgItem(dlg, IDC_LEFT));
            // The release is over the pressed tab, yet it must not count, since losing the capture
            // or the focus has already ended the press.
            tab->SendMessage(WM_LBUTTONUP, 0, on);
        }
        EXPECT_EQ(tab->GetCurSel(), 1);
        EXPECT_TRUE(dlg.TakeCommands().empty());
        // The next click goes through as ever.
        Click(tab->m_TabRects[2]);
        EXPECT_EQ(tab->GetCurSel(), 2);
        EXPECT_EQ(dlg.TakeCommands().size(), 1u);
    }
}

TEST_F(TabTest, SpaceKeyClicksWithoutMovingTheSelection)
{
    // Tab 1 rather than the initial 0, so a key press that reset the selection would be noticed.
    Click(tab->m_TabRects[1]);
    dlg.TakeCommands();
    tab->SetFocus();
    tab->SendMessage(WM_KEYDOWN, VK_SPACE, 0x00390001);
    tab->SendMessage(WM_KEYUP, VK_SPACE, 0xC0390001);
    std::vector<RecordedCommand> got = dlg.TakeCommands();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].code, (UINT)BN_CLICKED);
    EXPECT_EQ(tab->GetCurSel(), 1);
}

TEST_F(TabTest, HoverFollowsTheMouseAndEndsWhenTheHookSeesItLeave)
{
    tab->m_bFlat = TRUE;
    tab->m_bHoverTracking = TRUE;
    tab->m_SelectedFill = 0x804000;
    // The style changed after the last layout, so the rectangles have to be worked out again
    // before one is copied below.
    tab->m_bLayoutNeeded = TRUE;
    tab->RedrawWindow();

    const RECT r = tab->m_TabRects[1];
    tab->SendMessage(WM_MOUSEMOVE, 0, CentreOf(r));
    EXPECT_EQ(tab->m_nHovered, 1);

    // The hook reports screen coordinates, while the tab's rectangle is in client coordinates.
    RECT screen = r;
    tab->ClientToScreen(&screen);
    MOUSEHOOKSTRUCT m = {};
    m.pt = {(screen.left + screen.right) / 2, (screen.top + screen.bottom) / 2};
    // First a move inside the tab, then one 200 pixels below it: the hook has to see the mouse
    // inside before it can see it leave.
    MouseHookProc(HC_ACTION, WM_MOUSEMOVE, (LPARAM)&m);
    m.pt = {screen.left, screen.bottom + 200};
    MouseHookProc(HC_ACTION, WM_MOUSEMOVE, (LPARAM)&m);
    // Lets the strip handle whatever the hook has posted rather than sent, before the hover is
    // checked.
    CommandDlg::Pump();
    EXPECT_EQ(tab->m_nHovered, -1);
}

TEST_F(TabTest, ClassicAndFlatDrawing)
{
    tab->m_SelectedFill = 0x00C0FF;
    tab->m_UnselectedFill = 0xE0E0E0;
    tab->m_OutlineColor = 0x0000FF;
    // Only the third tab gets a colour of its own; the other two show the general fills.
    tab->m_TabColors[2] = 0x006000;
    RECT client;
    tab->GetClientRect(&client);
    {
        Canvas c(client.right, client.bottom);
        DrawOnCanvas(*tab, c);
        const RECT s = tab->m_TabRects[0], u = tab->m_TabRects[1], own = tab->m_TabRects[2];
        EXPECT_EQ(c.Pixel(s.left + 3, s.top + 2), 0x00C0FFu);         // selected fill
        EXPECT_EQ(c.Pixel(u.left + 3, u.top + 2), 0xE0E0E0u);         // unselected fill
        EXPECT_EQ(c.Pixel(own.left + 3, own.top), 0x006000u);         // gradient from its own colour
        EXPECT_EQ(c.Pixel(own.left + 3, own.bottom - 1), 0x00C0FFu);  // to the selected fill
        EXPECT_EQ(c.Pixel(own.left, (own.top + own.bottom) / 2), tab->m_SeparatorColor) << "separator";
        EXPECT_EQ(c.Pixel(u.left, (u.top + u.bottom) / 2), 0xE0E0E0u) << "none after the selected tab";
        EXPECT_EQ(c.Pixel(2, client.bottom - 1), 0x0000FFu);  // outline along the bottom
        EXPECT_EQ(c.Pixel(s.left, s.top + 2), 0x0000FFu);     // up the selected tab's side
        EXPECT_EQ(c.Pixel(2, 2), 0xF0F0F0u);                  // background above
        c.Save("tabs_classic.png");
    }
    tab->m_bFlat = TRUE;
    tab->m_bHoverTracking = TRUE;
    // Set directly, so the drawing is tested without any mouse message.
    tab->m_nHovered = 1;
    tab->m_bLayoutNeeded = TRUE;
    {
        Canvas c(client.right, client.bottom);
        DrawOnCanvas(*tab, c);
        // Read again, because the flat style has been laid out anew during the drawing.
        const RECT s = tab->m_TabRects[0], h = tab->m_TabRects[1], own = tab->m_TabRects[2];
        EXPECT_EQ(c.Pixel(s.left + 1, s.top + 1), 0x00C0FFu);
        // 40 is 0x28: 0x00 becomes 0x28, 0xC0 becomes 0xE8, and 0xFF is capped. The hovered tab
        // starts from the selected fill, not from the unselected one.
        EXPECT_EQ(c.Pixel(h.left + 1, h.top + 1), 0x28E8FFu);      // hovered: 40 lighter
        EXPECT_EQ(c.Pixel(own.left + 1, own.top + 1), 0xF0F0F0u);  // unhovered: background
        c.Save("tabs_flat.png");
    }
}

// Adds the vertical list to the dialog of the strip tests. Here the control object is a fixture
// member, so unlike the strip it outlives its window.
class LeftTabTest : public TabTest {
protected:
    void SetUp() override
    {
        TabTest::SetUp();
        ASSERT_TRUE(left.SubclassDlgItem(IDC_LEFT, &dlg));
        left.RedrawWindow();
    }
    // Takes the item numbers for press and release. With items 40 pixels high, item 2 is hit at y
    // = 2 * 40 + 5 = 85.
    void PressRelease(int down, int up)
    {
        left.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(5, down * left.m_nItemHeight + 5));
        left.SendMessage(WM_LBUTTONUP, 0, ClientPoint(5, up * left.m_nItemHeight + 5));
    }
    CLeftTabCtrl left;
};

TEST_F(LeftTabTest, ReleaseOnThePressedItemSelectsItAndEveryReleaseNotifies)
{
    ASSERT_EQ(left.m_Captions.GetSize(), 3);
    EXPECT_STREQ(left.GetItemText(1).GetString(), "Adresse");
    // One past the last item gives an empty text instead of failing.
    EXPECT_STREQ(left.GetItemText(3).GetString(), "");
    EXPECT_GE(left.m_nItemHeight, 40);
    // The selection carries over from row to row: the second row still expects the 1 chosen by the
    // first.
    struct {
        int down, up, selected;
    } cases[] = {
        {1, 1, 1},
        {0, 2, 1},  // released over another item: nothing selected
        {2, 2, 2},
    };
    for (const auto& c : cases) {
        PressRelease(c.down, c.up);
        EXPECT_EQ(left.m_nSelected, c.selected) << c.down << "->" << c.up;
        // Whether or not the release selected something, it has to end the hover and give the
        // capture back.
        EXPECT_EQ(left.m_nHovered, -1);
        EXPECT_EQ(::GetCapture(), nullptr);
        std::vector<RecordedCommand> got = dlg.TakeCommands();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].id, (UINT)IDC_LEFT);
        EXPECT_EQ(got[0].code, 0u);
        // Unlike the strip, the list sends no window handle along, so the owner can tell it only
        // by its ID.
        EXPECT_EQ(got[0].control, 0);
    }
}

TEST_F(LeftTabTest, ImageListsOfTwentyFourPixelsAndTheIndentTheyBring)
{
    ASSERT_TRUE(left.SetBitmap(24691));  // two 32-pixel images
    EXPECT_EQ(left.m_Images24.GetImageCount(), 2);
    EXPECT_EQ(left.m_HoverImages24.GetImageCount(), 2);
    IMAGEINFO info = {};
    ASSERT_TRUE(left.m_Images24.GetImageInfo(0, &info));
    EXPECT_EQ(info.rcImage.right - info.rcImage.left, 24);

    // Text of an item without an image still starts 32 pixels further right.
    RECT client;
    left.GetClientRect(&client);
    // Draws the list and returns the first column in which the item differs from its background,
    // or -1 when it is blank. Columns are the outer loop, so the first hit is the leftmost one.
    // Two pixels at the top, bottom and right are left out, which keeps edge lines there from
    // passing for text.
    auto firstTextColumn = [&](int item) {
        Canvas c(client.right, client.bottom);
        DrawOnCanvas(left, c);
        c.Save("lefttabs.png");
        const int y0 = left.m_nTopOffset + item * left.m_nItemHeight;
        for (int x = 0; x < client.right - 2; x++)
            for (int y = y0 + 2; y < y0 + left.m_nItemHeight - 2; y++)
                if (c.Pixel(x, y) != left.m_ItemBack)
                    return x;
        return -1;
    };
    // Keeps item 1 unselected, so its background is m_ItemBack, which the search compares with.
    left.m_nSelected = 0;
    // The stored number is one higher than the image's index.
    left.m_Images.SetAt(0, 2);  // the first item shows image 1
    // Without the image list the first measurement gives the text's place with no indent;
    // SetBitmap then fills the list again for the second.
    left.m_Images24.DeleteImageList();
    const int without = firstTextColumn(1);
    ASSERT_TRUE(left.SetBitmap(24691));
    const int with = firstTextColumn(1);
    // Item 1 has no image in either drawing, so the shift comes from the list having images at
    // all. That keeps the texts of all items aligned.
    EXPECT_EQ(with - without, 32);
}

}  // namespace

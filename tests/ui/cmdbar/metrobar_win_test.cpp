// The command bar control: buttons from command lists, clicks that post the
// command, drop-downs reported to the main window, command state from the
// update handlers, tooltips and the hover look.
#include <gtest/gtest.h>

#include "fw/winapp.h"
#include "tests/ui/fake_uiservices.h"
#include "tests/ui/kittest.h"
#include "ui/cmdbar/metrobar.h"
#include "ui/core/theme.h"

#include <commctrl.h>
#include <vector>

namespace {

struct Recorded {
    std::vector<UINT> commands;
    std::vector<UINT> dropDowns;
};
Recorded g_seen;
// When set, drop-downs reported to the host open at once, as the frame does.
CMetroBarCtrl* g_menuBar = nullptr;

class Host : public CWnd {
public:
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        g_seen.commands.push_back(LOWORD(wParam));
        return TRUE;
    }
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override
    {
        const NMTOOLBARA* nm = (const NMTOOLBARA*)lParam;
        if (nm->hdr.code == (UINT)TBN_DROPDOWN && nm->hdr.idFrom == IDC_METROBAR_MAIN)
            g_seen.dropDowns.push_back((UINT)nm->iItem);
        if (g_menuBar)
            g_menuBar->ShowItemMenu((UINT)nm->iItem, this);
        *result = 0;
        return TRUE;
    }
};

class StateTarget : public CCmdTarget {
public:
    void OnUpdateListe(CCmdUI* ui)
    {
        ui->Enable(FALSE);
    }
    void OnUpdateLabels(CCmdUI* ui)
    {
        ui->SetCheck(1);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(StateTarget, CCmdTarget)
    ON_UPDATE_COMMAND_UI(32812, OnUpdateListe)
    ON_UPDATE_COMMAND_UI(32830, OnUpdateLabels)
END_MESSAGE_MAP()

void Pump()
{
    kittest::PumpMessages(1);
}

CUIntArray List(std::initializer_list<UINT> values)
{
    CUIntArray a;
    for (UINT v : values)
        a.Add(v);
    return a;
}

struct BarFixture : ::testing::Test {
    FakeUiServices services;
    CWinApp app{"metrobartest"};
    Host host;
    CMetroBarCtrl bar;

    void SetUp() override
    {
        g_seen = Recorded();
        ResetThemeTables();
        ThemeStyleTable[9] = 0;  // solid bar, so fills can be read back
        SetCommandImage(32772, 5);
        SetCommandImage(53262, 6);
        RECT r = {0, 0, 800, 80};
        ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, r, nullptr, 0));
        app.m_pMainWnd = &host;
        CButton* button = new CButton;
        button->m_bAutoDelete = true;
        RECT br = {0, 0, 700, 48};
        ASSERT_TRUE(button->Create("", BS_OWNERDRAW | WS_VISIBLE, br, &host, IDC_METROBAR_MAIN));
        // Replace the plain button's object by the bar (subclassing).
        HWND hwnd = button->UnsubclassWindow();
        delete button;
        ASSERT_TRUE(bar.Attach(IDC_METROBAR_MAIN, &host));
        ASSERT_EQ(bar.m_hWnd, hwnd);
        bar.m_pTarget = &host;
    }
    void TearDown() override
    {
        g_menuBar = nullptr;
        services.page = nullptr;
        app.m_pMainWnd = nullptr;
        if (host.m_hWnd)
            host.DestroyWindow();
        ResetThemeTables();
    }
    POINT CenterOf(int index)
    {
        const RECT& r = bar.GetItem(index).rect;
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void Press(int index) { SendTo(WM_LBUTTONDOWN, CenterOf(index)); }
    void Release(int index) { SendTo(WM_LBUTTONUP, CenterOf(index)); }
    void SendTo(UINT message, POINT p) { bar.SendMessage(message, 0, MAKELPARAM(p.x, p.y)); }
};

TEST_F(BarFixture, SetItemsFillsMissingStylesAndLabels)
{
    int height = bar.SetItems(List({53262, 0, 32772, 32812}), List({0, 0}), List({1}));
    EXPECT_GT(height, 0);
    ASSERT_EQ(bar.GetItemCount(), 4);
    EXPECT_TRUE(bar.GetItem(0).caption.IsEmpty()) << "label flag 1: icon only";
    EXPECT_EQ(bar.GetItem(0).image, 6);
    EXPECT_EQ(bar.GetItem(1).isCommand, 0);
    EXPECT_STREQ(bar.GetItem(2).caption.GetString(), "Kontakte");
    EXPECT_EQ(bar.GetItem(3).kind, 0) << "a missing style counts as 0";
    EXPECT_STREQ(bar.GetItem(3).caption.GetString(), "Liste") << "a missing label flag counts as false";
    EXPECT_EQ(bar.FindItem(32812), 3);
    EXPECT_EQ(bar.FindItem(4711), -1);

    bar.SetItemEnabled(4711, FALSE);
    bar.SetItemText(4711, "x");
    for (int i = 0; i < bar.GetItemCount(); ++i)
        EXPECT_EQ(bar.GetItem(i).enabled, 1) << "a command no button has changes nothing";
    EXPECT_EQ(bar.GetItem(-1).command, 0u);
}

TEST_F(BarFixture, RightHandGroupEndsAtTheRightEdge)
{
    bar.SetItems(List({32772, 0, 57664}), List({0, 2, 2}), List({0, 0, 1}));
    RECT client;
    bar.GetClientRect(&client);
    EXPECT_EQ(bar.GetItem(2).rect.right, client.right);
    EXPECT_EQ(bar.GetItem(1).rect.right, bar.GetItem(2).rect.left);
    EXPECT_EQ(bar.GetItem(0).rect.left, 0);
}

TEST_F(BarFixture, ClickPostsTheCommandOnlyWhenPressAndReleaseMeet)
{
    bar.SetItems(List({32772, 0, 32812}), List({}), List({}));
    Press(0);
    Release(0);
    Pump();
    ASSERT_EQ(g_seen.commands.size(), 1u);
    EXPECT_EQ(g_seen.commands[0], 32772u);

    Press(0);
    Release(2);
    Pump();
    EXPECT_EQ(g_seen.commands.size(), 1u) << "released over another button";

    Press(1);
    Release(1);
    bar.SetItemEnabled(32812, FALSE);
    Press(2);
    Release(2);
    Pump();
    EXPECT_EQ(g_seen.commands.size(), 1u) << "separators and disabled buttons post nothing";
}

TEST_F(BarFixture, ButtonWithAMenuReportsItsDropDownToTheMainWindow)
{
    bar.SetItems(List({32772, 32888}), List({0, 2}), List({0, 1}));
    bar.SetItemMenu(32888, 128);
    Press(1);
    Release(1);
    Pump();
    ASSERT_EQ(g_seen.dropDowns.size(), 1u);
    EXPECT_EQ(g_seen.dropDowns[0], 32888u);
    EXPECT_TRUE(g_seen.commands.empty()) << "a drop-down button posts no command";
}

TEST_F(BarFixture, CommandStateComesFromTheUpdateHandlers)
{
    bar.SetItems(List({32772, 32812, 32830}), List({}), List({}));
    StateTarget target;
    bar.UpdateCommandUI(&target);
    EXPECT_EQ(bar.GetItem(0).enabled, 1) << "no handler: unchanged";
    EXPECT_EQ(bar.GetItem(1).enabled, 0);
    EXPECT_EQ(bar.GetItem(2).checked, 1);
}

// A menu owner whose update handlers check one item, leave one unchecked
// and disable a third.
class MenuStateOwner : public CWnd {
public:
    void OnUpdateChecked(CCmdUI* ui) { ui->SetCheck(1); }
    void OnUpdateUnchecked(CCmdUI* ui) { ui->SetCheck(0); }
    void OnUpdateDisabled(CCmdUI* ui) { ui->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MenuStateOwner, CWnd)
    ON_UPDATE_COMMAND_UI(32873, OnUpdateChecked)
    ON_UPDATE_COMMAND_UI(32874, OnUpdateUnchecked)
    ON_UPDATE_COMMAND_UI(53258, OnUpdateDisabled)
END_MESSAGE_MAP()

// The states of the tracked menu's items when it opened.
struct OpenedMenuStates {
    bool seen = false;
    UINT states[3] = {};
} g_menuStates;
const UINT kStateCommands[3] = {32873, 32874, 53258};

LRESULT CALLBACK NoteMenuStates(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* msg = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && msg->message == WM_INITMENUPOPUP && !g_menuStates.seen) {
        g_menuStates.seen = true;
        for (int i = 0; i < 3; ++i)
            g_menuStates.states[i] =
                ::GetMenuState(reinterpret_cast<HMENU>(msg->wParam), kStateCommands[i], MF_BYCOMMAND);
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(BarFixture, DropDownMenuShowsTheStatesOfTheTargetsUpdateHandlers)
{
    MenuStateOwner owner;
    RECT r = {0, 0, 50, 50};
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, r, nullptr, 0));
    bar.SetItems(List({32772, 32888}), List({0, 2}), List({0, 1}));
    bar.SetItemMenu(32888, 243);  // the contacts page's options menu
    g_menuStates = OpenedMenuStates();
    HHOOK hook = ::SetWindowsHookExA(WH_CALLWNDPROC, NoteMenuStates, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    ::SetForegroundWindow(owner.m_hWnd);
    owner.PostMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    bar.ShowItemMenu(32888, &owner);
    ::UnhookWindowsHookEx(hook);
    owner.DestroyWindow();
    ASSERT_TRUE(g_menuStates.seen) << "no menu opened";
    EXPECT_TRUE(g_menuStates.states[0] & MF_CHECKED) << "checked by its handler";
    EXPECT_FALSE(g_menuStates.states[1] & MF_CHECKED);
    EXPECT_FALSE(g_menuStates.states[1] & MF_GRAYED);
    EXPECT_TRUE(g_menuStates.states[2] & MF_GRAYED) << "disabled by its handler";
}

TEST_F(BarFixture, ToolTipsFromTheCommandStrings)
{
    bar.SetItems(List({53262, 0, 32772}), List({}), List({1}));
    EXPECT_EQ(bar.m_toolTip.m_hWnd, nullptr) << "the tooltip window waits for the pointer";
    MSG move = {bar.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(1, 1)};
    bar.PreTranslateMessage(&move);
    ASSERT_NE(bar.m_toolTip.m_hWnd, nullptr);
    EXPECT_EQ(bar.m_toolTip.SendMessage(TTM_GETTOOLCOUNT), 2) << "one tool per command button";
    char text[80] = "";
    TTTOOLINFOA ti = {sizeof(ti)};
    ti.lpszText = text;
    ASSERT_TRUE(bar.m_toolTip.SendMessage(TTM_ENUMTOOLSA, 0, (LPARAM)&ti));
    EXPECT_STREQ(text, "Zur\xFC"
                       "ck");
    EXPECT_EQ(ti.rect.left, bar.GetItem(0).rect.left);
}

TEST_F(BarFixture, HoveredButtonIsFilledWithTheHoverColour)
{
    bar.SetItems(List({32772, 32812}), List({}), List({}));
    SendTo(WM_MOUSEMOVE, CenterOf(1));
    RECT client;
    bar.GetClientRect(&client);
    kittest::Canvas canvas(client.right, client.bottom);
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_BUTTON;
    dis.hwndItem = bar.m_hWnd;
    dis.hDC = canvas.hdc();
    dis.rcItem = client;
    bar.DrawItem(&dis);
    const CMetroBarMetrics& m = bar.m_metrics;
    auto inside = [&](int index) {
        const RECT& r = bar.GetItem(index).rect;
        return canvas.Pixel(r.left + m.inset + 2, (r.top + r.bottom) / 2);
    };
    EXPECT_EQ(inside(1), bar.m_colors.hoverFill);
    EXPECT_EQ(inside(0), bar.m_colors.bar);
}

// The bar takes only its buttons' pictures from the strip; each must still
// be the strip's picture of its command, recoloured as the whole strip is
// for the normal, hover and disabled looks.
TEST_F(BarFixture, EachButtonShowsItsCommandsPictureOfTheStrip)
{
    SetCommandImage(32812, 14);
    SetCommandImage(32830, 42);
    SetCommandImage(57664, 70);  // in the strip's second bitmap
    bar.SetItems(List({53262, 32772, 32812, 32830, 57664}), List({}), List({}));
    StateTarget target;
    bar.UpdateCommandUI(&target);  // 32812 disabled
    SendTo(WM_MOUSEMOVE, CenterOf(3));
    RECT client;
    bar.GetClientRect(&client);
    kittest::Canvas canvas(client.right, client.bottom);
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_BUTTON;
    dis.hwndItem = bar.m_hWnd;
    dis.hDC = canvas.hdc();
    dis.rcItem = client;
    bar.DrawItem(&dis);

    const CMetroBarMetrics& m = bar.m_metrics;
    const int size = m.iconHeight;
    // The reference: the whole strip made into a list for a look.
    auto whole = [&](CImageList& list, COLORREF background, COLORREF icon) {
        CNewBitmapX strip;
        ASSERT_TRUE(strip.LoadThemed(kMonoCommandStrip, background, icon));
        ASSERT_TRUE(strip.Resize(background, -1, size));
        ASSERT_TRUE(list.Create(size, size, ILC_COLOR24 | ILC_MASK, 128, 1));
        list.Add(&strip, kKitMaskColor);
    };
    CImageList normal, hover, disabled;
    whole(normal, bar.m_colors.bar, 1);
    whole(hover, bar.m_colors.hoverFill, 1);
    whole(disabled, bar.m_colors.bar, bar.m_colors.disabledText);
    const struct {
        int index;
        CImageList* list;
        COLORREF fill;
        int shift;  // a checked button is drawn pressed, one pixel down and right
    } cases[] = {{0, &normal, bar.m_colors.bar, 0}, {1, &normal, bar.m_colors.bar, 0}, {2, &disabled, bar.m_colors.bar, 0}, {3, &hover, bar.m_colors.hoverFill, 1}, {4, &normal, bar.m_colors.bar, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const CMetroBarItem& item = bar.GetItem(c.index);
        ASSERT_GE(item.image, 0);
        const int x = item.rect.left + m.inset + m.spacing + c.shift;
        const int height = item.rect.bottom - item.rect.top;
        const int y = item.rect.top + ((height - size) / 2 > 0 ? (height - size) / 2 : 0) + c.shift;
        kittest::Canvas expected(size, size, c.fill);
        c.list->SetBkColor(c.fill);
        ImageList_Draw(*c.list, item.image, expected.hdc(), 0, 0, ILD_TRANSPARENT);
        // The square's edge is left out: the pressed look's frame may cross
        // it, and the pictures keep a margin there.
        int differing = 0, inked = 0;
        for (int v = 1; v + 1 < size; ++v)
            for (int u = 1; u + 1 < size; ++u) {
                differing += canvas.Pixel(x + u, y + v) != expected.Pixel(u, v) ? 1 : 0;
                inked += expected.Pixel(u, v) != c.fill ? 1 : 0;
            }
        // Scaling blends a cell's outer pixels with its neighbour's, and the
        // neighbours differ between the two strips: a few pixels may; a wrong
        // or missing picture differs in hundreds.
        EXPECT_LE(differing, size / 4);
        EXPECT_GT(inked, size) << "a picture, not an empty cell";
    }
}

// A page whose drop-down returns at once, as a menu closed by the user; it
// notes what the user would see while the menu is open.
struct DropDownPage : CMetroBarPage {
    CMetroBarCtrl* bar = nullptr;
    int shown = 0;
    bool toolTipVisible = false;
    bool postClosingPress = false;
    // The menu's loop runs until a timer of this delay, set now, fires:
    // timers that were due before it have had their turn by then.
    UINT openMs = 0;
    POINT press = {};
    int DrawMetroButton(CDC*, int, int, int, int, COLORREF, CMetroBarItem*) override { return 0; }
    void OnToolbarDropDown(int, int, CWnd*, CMetroBarItem*) override
    {
        ++shown;
        if (openMs) {
            const UINT_PTR closing = ::SetTimer(nullptr, 0, openMs, nullptr);
            MSG msg;
            while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
                if (msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam == closing)
                    break;
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
            ::KillTimer(nullptr, closing);
        }
        toolTipVisible = ::IsWindowVisible(bar->m_toolTip.m_hWnd) != FALSE;
        if (postClosingPress)
            bar->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
    }
};
DropDownPage g_page;
CMetroBarPage* CurrentPage() { return &g_page; }

struct DropDownFixture : BarFixture {
    POINT button = {};
    void SetUp() override
    {
        BarFixture::SetUp();
        g_page = DropDownPage();
        g_page.bar = &bar;
        g_menuBar = &bar;
        services.page = &CurrentPage;
        bar.SetItems(List({32772, 57664}), List({0, 2}), List({0, 0}));
        bar.SetItemMenu(57664, METRO_MENU_BY_PAGE);
        button = CenterOf(1);
        g_page.press = button;
    }
    // The pointer rests on the drop-down button, where the user clicked.
    void PointAtButton()
    {
        POINT screen = button;
        bar.ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
    }
    // A press is new when its message time is later than the menu's close:
    // the clock has moved on from it.
    void PastMenuClose()
    {
        const DWORD closed = bar.m_dwMenuClosed;
        while ((LONG)(::GetTickCount() - closed) <= 0)
            ::Sleep(1);
    }
    void PressButton()
    {
        PointAtButton();
        bar.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(button.x, button.y));
        Pump();
    }
};

TEST_F(DropDownFixture, PressThatClosedTheMenuIsSwallowedButTheNextOneOpensItAgain)
{
    g_page.postClosingPress = true;
    PressButton();
    EXPECT_EQ(g_page.shown, 1) << "the press queued while the menu was open opens nothing";
    g_page.postClosingPress = false;
    PastMenuClose();
    PressButton();
    EXPECT_EQ(g_page.shown, 2) << "a new press on the button opens its drop-down again";
    PastMenuClose();
    PressButton();
    EXPECT_EQ(g_page.shown, 3);
}

TEST_F(DropDownFixture, ToolTipIsHiddenWhileTheMenuIsOpen)
{
    // The pointer came to rest on the button just before the press: its
    // tooltip is due while the menu is open (the menu's loop runs its timer).
    g_page.openMs = 200;
    PointAtButton();
    bar.EnsureToolTip();
    bar.m_toolTip.SendMessage(TTM_SETDELAYTIME, TTDT_INITIAL, 50);
    MSG move = {bar.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(button.x, button.y)};
    move.time = ::GetTickCount();
    bar.m_toolTip.RelayEvent(&move);
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(button.x, button.y));
    ASSERT_EQ(g_page.shown, 1);
    EXPECT_FALSE(g_page.toolTipVisible) << "the tooltip would cover the drop-down";
}

TEST_F(BarFixture, NarrowBarKeepsTheRightGroupBesideTheLeftOne)
{
    bar.SetItems(List({32772, 32812, 32830, 53262, 57664}), List({0, 0, 0, 2, 2}), List({}));
    int needed = bar.GetMinimumWidth();
    bar.SetWindowPos(nullptr, 0, 0, needed / 2, 48, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(bar.GetItem(3).rect.left, bar.GetItem(2).rect.right);
    bar.SetWindowPos(nullptr, 0, 0, needed + 100, 48, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(bar.GetItem(4).rect.right, needed + 100);
    EXPECT_EQ(bar.GetItem(3).rect.left, bar.GetItem(2).rect.right + 100);
}

}  // namespace

// The shell's windows in process: the page base's proportional layout and
// hooks, the page host's swap (a page that cannot be created leaves the old
// one), the command bar shown and hidden with the page's command list, the
// owner-drawn menus, the restart's failure report and the version switch.
#include <gtest/gtest.h>

#include "app/emptypage.h"
#include "app/mainframe.h"
#include "app/optioncloud.h"
#include "app/optiondlg.h"
#include "app/tabuloapp.h"
#include "app/uniapp.h"
#include "base/basetexts.h"
#include "base/fileerror.h"
#include "base/language.h"
#include "base/platformhelpers.h"
#include "fw/dialog.h"
#include "fw/msgbox.h"
#include "res/resource.h"
#include "tests/base/fake_baseservices.h"
#include "tests/common/clipboard_lock_win.h"
#include "tests/fw/dlgtemplate.h"
#include "tests/ui/kittest.h"
#include "ui/core/theme.h"

#include <commctrl.h>

#include <string>
#include <vector>

namespace {

// Lets posted messages run before a test looks at their effect. Messages sent with SendMessage
// need no pumping, since they are handled before the call returns.
void Pump()
{
    kittest::PumpMessages(1);
}

// Gives the child's outer rectangle in the parent's client coordinates. GetWindowRect answers in
// screen coordinates; a null source window makes MapWindowPoints take them as such, and the count
// of 2 maps both corners. A top of 0 therefore means the child touches the top of the parent's
// client area.
RECT RectIn(HWND parent, HWND child)
{
    RECT r;
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, parent, (POINT*)&r, 2);
    return r;
}

// Stands in for a menu item or button in an update request. Both results start at -1, so a test
// can tell a command that no handler answered (-1) from one that was disabled or unchecked (0).
class RecordingUI : public CCmdUI {
public:
    explicit RecordingUI(UINT id) { m_nID = id; }
    int enabled = -1, checked = -1;
    void Enable(BOOL on) override
    {
        enabled = on ? 1 : 0;
        // This override does not call the base, so the mark that Enable was called has to be set
        // here.
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int check) override { checked = check; }
    void SetText(LPCSTR) override {}
};

// A page with four controls inside a visible popup. The application object is declared first, so
// it exists before the windows and outlives them. The page gets template number 0 because SetUp
// builds it from the template in memory and not from a resource.
struct PageFixture : ::testing::Test {
    CUniApp app;
    CWnd parent;
    CMainChildDlg page{0};
    DialogTemplateBuilder tmpl{"", WS_CHILD | DS_CONTROL, 470, 290};

    void SetUp() override
    {
        RECT r = {0, 0, 1400, 800};
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "pages", WS_POPUP | WS_VISIBLE, r, nullptr, 0));
        // Each control stands for one case of the layout: the edit box stretches, the combo box
        // must keep its height, the picture moves without growing, and the OK button gives IDOK a
        // real control.
        tmpl.Add("EDIT", "", 1001, WS_BORDER, 10, 20, 100, 12)
            .Add("COMBOBOX", "", 1002, CBS_DROPDOWNLIST, 10, 40, 100, 60)
            .Add("STATIC", "", 1003, SS_BITMAP | SS_REALSIZECONTROL, 200, 120, 20, 20)
            .Add("BUTTON", "OK", IDOK, BS_PUSHBUTTON, 300, 200, 50, 14);
        ASSERT_TRUE(page.CreateIndirect(tmpl.Get(), &parent));
    }
    void TearDown() override
    {
        // The page has no window if SetUp failed before creating it. It goes before the parent,
        // whose destruction would otherwise take the child window along.
        if (page.m_hWnd)
            page.DestroyWindow();
        parent.DestroyWindow();
    }
};

TEST_F(PageFixture, ControlsStretchWithThePageCombosAndPicturesKeepTheirSize)
{
    // The template adds four controls, so the layout count has to lie above 4 before the positions
    // are worth comparing.
    ASSERT_GT(page.m_nLayoutCount, 4);
    RECT client;
    page.GetClientRect(&client);
    RECT edit = RectIn(page.m_hWnd, page.GetDlgItem(1001)->m_hWnd);
    RECT combo = RectIn(page.m_hWnd, page.GetDlgItem(1002)->m_hWnd);
    RECT picture = RectIn(page.m_hWnd, page.GetDlgItem(1003)->m_hWnd);

    // Only the width doubles, so horizontal values must double while vertical ones stay. The
    // template gives the page no border, which is why a client size can be passed as a window
    // size. An edit box at 15 with a width of 150 ends up at 30 with a width of 300.
    page.SetWindowPos(nullptr, 0, 0, client.right * 2, client.bottom, SWP_NOZORDER | SWP_NOMOVE);
    RECT e2 = RectIn(page.m_hWnd, page.GetDlgItem(1001)->m_hWnd);
    RECT c2 = RectIn(page.m_hWnd, page.GetDlgItem(1002)->m_hWnd);
    RECT p2 = RectIn(page.m_hWnd, page.GetDlgItem(1003)->m_hWnd);
    EXPECT_EQ(e2.left, edit.left * 2);
    EXPECT_EQ(e2.right - e2.left, (edit.right - edit.left) * 2);
    EXPECT_EQ(e2.top, edit.top);
    EXPECT_EQ(c2.right - c2.left, (combo.right - combo.left) * 2);
    EXPECT_EQ(c2.bottom - c2.top, combo.bottom - combo.top) << "a combo box keeps its height";
    EXPECT_EQ(p2.left, picture.left * 2) << "a picture moves";
    EXPECT_EQ(p2.right - p2.left, picture.right - picture.left) << "and keeps its size";

    // The expected positions are those of the doubled width, the last layout with a real size, and
    // not the ones the page started with.
    page.SetWindowPos(nullptr, 0, 0, 0, client.bottom, SWP_NOZORDER | SWP_NOMOVE);
    RECT e3 = RectIn(page.m_hWnd, page.GetDlgItem(1001)->m_hWnd);
    EXPECT_EQ(e3.left, e2.left) << "a client of zero width leaves the controls alone";
    EXPECT_EQ(e3.right, e2.right);
}

TEST_F(PageFixture, EnterAndEscapeDoNotEndThePage)
{
    // A plain dialog ends on these two commands. They are sent, so the handlers have finished
    // here; the pumping then runs whatever they may have posted.
    page.SendMessage(WM_COMMAND, IDOK, 0);
    page.SendMessage(WM_COMMAND, IDCANCEL, 0);
    Pump();
    EXPECT_TRUE(::IsWindow(page.m_hWnd));
    // The template has no WS_VISIBLE, so a page that was never shown passes as well. The check
    // fails only for a page that carries the style while a window above it is hidden.
    EXPECT_TRUE(page.IsWindowVisible() || !(page.GetStyle() & WS_VISIBLE));
}

TEST_F(PageFixture, DropDownListKeepsOneEntryPerCommand)
{
    // The third call names the first command again with another menu. Entry 0 must change from 243
    // to 245 in place, and the list must stay at two entries.
    page.SetToolbarDropDown(32888, 243);
    page.SetToolbarDropDown(32891, 242);
    page.SetToolbarDropDown(32888, 245);
    ASSERT_EQ(page.m_DropDownCommands.GetSize(), 2);
    EXPECT_EQ(page.m_DropDownCommands[0], 32888u);
    EXPECT_EQ(page.m_DropDownMenus[0], 245u);
}

// The command lists of the settings page and the online-store page, with the
// home page on and off: (command, style, label flag) triples in order.
TEST(PageCommandLists, SettingsAndOnlineStorePagesCarryTheirOwnSeparators)
{
    typedef std::vector<std::vector<UINT>> Triples;
    // Reads the three arrays as parallel ones: index i in each belongs to the same command. A page
    // that changes one list has to change all three alike.
    auto listOf = [](const CMainChildDlg& page) {
        Triples got;
        for (INT_PTR i = 0; i < page.m_Commands.GetSize(); ++i)
            got.push_back({page.m_Commands[i], page.m_Styles[i], page.m_Labels[i]});
        return got;
    };
    const int saved = g_nHomeDisabled;
    for (int homeOff : {0, 1}) {
        // The switch has to be set before the pages are constructed, because their lists are read
        // straight after construction, without any window being made.
        g_nHomeDisabled = homeOff;
        // The part both pages share. It has four triples with the home page on and two with it
        // off; a triple with command 0 is a separator.
        Triples head = {{53262, 0, 1}, {0, 0, 0}};
        if (!homeOff) {
            head.push_back({32893, 2048, 0});
            head.push_back({0, 0, 0});
        }
        Triples settings = head, online = head;
        // The loop runs over a list of one element and merely gives the temporary a name. The
        // settings page adds nine triples, the online-store page five without separators: with the
        // home page on that makes 13 and 9, with it off 11 and 7.
        for (const Triples& tail : {Triples{{32772, 2048, 0}, {0, 0, 0}, {32812, 2048, 0}, {0, 0, 0}, {32830, 2048, 0}, {0, 0, 0}, {0, 2, 0}, {32888, 2, 1}, {57664, 2, 1}}})
            settings.insert(settings.end(), tail.begin(), tail.end());
        for (const Triples& tail : {Triples{{32772, 2048, 0}, {32812, 2048, 0}, {32830, 2048, 0}, {32888, 2, 1}, {57664, 2, 1}}})
            online.insert(online.end(), tail.begin(), tail.end());
        COptionDlg settingsPage;
        COptionCloudDlg onlinePage;
        EXPECT_EQ(listOf(settingsPage), settings) << "settings page, home off " << homeOff;
        EXPECT_EQ(listOf(onlinePage), online) << "online-store page, home off " << homeOff;
    }
    // The switch is global, so later tests would see a changed value. The checks above are
    // EXPECTs, which do not return on a mismatch, so this line is still reached.
    g_nHomeDisabled = saved;
}

TEST_F(PageFixture, PeriodCommandsCheckTheSelectedYear)
{
    // With 2027 as the last offered year and 2026 selected, the check mark belongs to command
    // 53315 and to no other in the range.
    page.m_nLastOfferedYear = 2027;
    page.m_nSelectedYear = 2026;
    for (UINT id = ID_PERIOD_FIRST; id <= ID_PERIOD_LAST; ++id) {
        RecordingUI ui(id);
        page.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        // This number lies inside the range but must stay unanswered: enabled keeps its starting
        // -1, where a disabled command would show 0.
        if (id == 53307) {
            EXPECT_EQ(ui.enabled, -1) << "53307 is no period command";
            continue;
        }
        EXPECT_EQ(ui.enabled, 1) << id;
        // The unselected years must be unchecked explicitly. A handler that skipped SetCheck for
        // them would leave -1 and fail here.
        EXPECT_EQ(ui.checked, id == 53315 ? 1 : 0) << id;
    }
}

// A page whose window cannot be made (its template does not exist).
class BrokenPage : public CMainChildDlg {
public:
    BrokenPage() : CMainChildDlg(31999) {}
};

// Counts the leave calls of all counting pages. It is global because the frame makes its pages
// itself and the test holds none of them; SetUp sets it back to 0.
int g_leaves = 0;

// An empty page that reports when it is left. With commands set to false it clears all three
// parallel lists together, which gives the frame a page without a command bar.
class CountingPage : public CEmptyPage {
public:
    explicit CountingPage(int kind, bool commands = true) : CEmptyPage(kind)
    {
        if (!commands) {
            m_Commands.RemoveAll();
            m_Styles.RemoveAll();
            m_Labels.RemoveAll();
        }
    }
    void OnLeavePage() override { ++g_leaves; }
};

// The kind a test asks for chooses the behaviour: VIEW_LISTE gives a page whose creation fails,
// VIEW_ETIKETTEN one without commands, and the other kinds an ordinary page.
class TestFrame : public CMainFrame {
public:
    CMainChildDlg* CreatePage(int kind) override
    {
        if (kind == VIEW_LISTE)
            return new BrokenPage;
        if (kind == VIEW_ETIKETTEN)
            return new CountingPage(kind, false);
        return new CountingPage(kind);
    }
};

// A frame with no page shown yet.
struct EmptyFrameFixture : ::testing::Test {
    CUniApp app;
    CMainFrame* frame = nullptr;

    // Lets a derived fixture supply another frame. It is called from SetUp because a virtual call
    // in the constructor would not reach the derived class.
    virtual CMainFrame* MakeFrame() { return new TestFrame; }
    void SetUp() override
    {
        g_leaves = 0;
        // The theme tables are shared by the whole process, so they are reset before the theme is
        // applied and again in TearDown; no test then builds on what another one left.
        ResetThemeTables();
        ApplyApplicationTheme(0);
        frame = MakeFrame();
        ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW));
        app.m_pMainWnd = frame;
        // The frame has to be visible, since IsWindowVisible on the bar or a page is true only if
        // the windows above it are shown too. The fixed size keeps the layout independent of the
        // system's default placement.
        frame->SetWindowPos(nullptr, 0, 0, 1000, 700, SWP_NOZORDER | SWP_SHOWWINDOW);
    }
    void TearDown() override
    {
        // Cleared first, so that the application object holds no pointer to a frame that is being
        // destroyed. The frame object itself is not deleted here; only its window is destroyed.
        app.m_pMainWnd = nullptr;
        if (frame && ::IsWindow(frame->m_hWnd))
            ::DestroyWindow(frame->m_hWnd);
        Pump();
        ResetThemeTables();
    }
    HWND Host() { return frame->m_pHost->m_hWnd; }
};

// Starts with the contacts page shown and an empty history, so one further page switch leaves
// exactly one entry.
struct FrameFixture : EmptyFrameFixture {
    void SetUp() override
    {
        EmptyFrameFixture::SetUp();
        ASSERT_TRUE(frame->ShowPage(VIEW_KONTAKTE, FALSE));
    }
};

// Back after a start on another page than contacts leads only to pages
// the user saw.
TEST_F(EmptyFrameFixture, TheFirstPageOfAStartLeavesNoWayBack)
{
    ASSERT_TRUE(frame->ShowPage(VIEW_ETIKETTEN, FALSE));
    EXPECT_TRUE(frame->m_History.IsEmpty()) << "no contacts page the user never saw";
    CTestCmdUI back(ID_BACK);
    frame->OnCmdMsg(ID_BACK, CN_UPDATE_COMMAND_UI, &back, nullptr);
    EXPECT_FALSE(back.m_bEnabled);
    // A disabled command can still arrive as a message. With an empty history it must leave the
    // page as it is.
    frame->SendMessage(WM_COMMAND, ID_BACK, 0);
    EXPECT_EQ(frame->m_nCurrentKind, VIEW_ETIKETTEN);

    ASSERT_TRUE(frame->ShowPage(VIEW_HOME, FALSE));
    // The entry names the page that was left, not the one now shown. Going back takes it out again
    // and adds nothing for the home page, so the history ends empty.
    ASSERT_EQ(frame->m_History.GetCount(), 1);
    EXPECT_EQ(frame->m_History.GetAt(0), VIEW_ETIKETTEN);
    frame->SendMessage(WM_COMMAND, ID_BACK, 0);
    EXPECT_EQ(frame->m_nCurrentKind, VIEW_ETIKETTEN) << "back returns to the first page";
    EXPECT_TRUE(frame->m_History.IsEmpty());
}

// The settings page's language tile: a click on its link reaches the
// frame's language command, as the tile list posts it.
TEST_F(FrameFixture, TheSettingsPageLanguageTileAsksForTheLanguageChoice)
{
    // The page goes straight into the host because this frame's CreatePage would make a counting
    // page instead. ShowPage is bypassed, so the current kind stays VIEW_KONTAKTE, which the last
    // check relies on.
    ASSERT_TRUE(frame->m_pHost->SetPage(new COptionDlg, ""));
    COptionDlg* page = dynamic_cast<COptionDlg*>(frame->m_pHost->m_pPage);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->m_Tiles.m_hWnd, nullptr);
    // The link rectangle read below has to come from a finished drawing. RDW_UPDATENOW paints
    // before the call returns, without a message loop.
    page->m_Tiles.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    int language = -1;
    std::vector<UINT> commands;
    for (int i = 0; i < kOptionSlots; ++i) {
        // Slots without a title are unused and left out of the order. The language index still
        // counts slots, so it can be used directly on m_items.
        if (page->m_Tiles.m_items[i].strTitle.IsEmpty())
            continue;
        commands.push_back(page->m_Tiles.m_items[i].nCommand);
        if (page->m_Tiles.m_items[i].nCommand == ID_OPTIONS_LANGUAGE)
            language = i;
    }
    ASSERT_GE(language, 0) << "the settings page offers the language choice";
    const std::vector<UINT> order = {32848, 32846, 32782, 32801, 32895, 32911,
                                     32859, 32851, 32869, 32913, 32877, 32924};
    EXPECT_EQ(commands, order) << "the twelve tiles in their order";
    // The text is in the ANSI code page: \xE4 is a single byte, and the h after it ends the
    // escape.
    EXPECT_STREQ(page->m_Tiles.m_items[language].strLink.GetString(), "Sprache w\xE4hlen");
    EXPECT_EQ(page->m_Tiles.m_imageList.GetImageCount(), 18) << "the tile pictures (bitmap 142) are there";
    const RECT link = page->m_Tiles.m_items[language].rcLink;
    ASSERT_LT(link.left, link.right) << "the link was drawn";
    // The middle of the link in the tile window's client coordinates, as mouse messages carry it.
    // A link from 100 to 180 is clicked at 140.
    const LPARAM at = MAKELPARAM((link.left + link.right) / 2, (link.top + link.bottom) / 2);
    page->m_Tiles.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    page->m_Tiles.SendMessage(WM_LBUTTONUP, 0, at);

    // The tile's command goes through the page, which hands the language
    // command to the main window; that one is not run (it opens the modal
    // picker).
    bool asked = false;
    MSG msg;
    // A loop of its own instead of Pump, so the language command can be taken out before it is
    // dispatched. PeekMessage does not wait and ends the loop on an empty queue; the limit of 50
    // ends it if messages keep coming.
    for (int i = 0; i < 50 && !asked && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (msg.message == WM_COMMAND && LOWORD(msg.wParam) == ID_CHOOSE_LANGUAGE) {
            EXPECT_EQ(msg.hwnd, frame->m_hWnd);
            asked = true;
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    EXPECT_TRUE(asked) << "the language tile reached the language command";
    EXPECT_EQ(frame->m_nCurrentKind, VIEW_KONTAKTE) << "the page stays";
}

// The start-up's frame step: the frame owns the clipboard while the
// program copies (the system refuses clipboard data without an owner), and
// carries the program icon at both sizes.
class StartupSteps : public Ctabulo2App {
public:
    using Ctabulo2App::CreateMainFrame;
};

TEST(StartupFrame, OwnsTheClipboardAndCarriesTheProgramIcon)
{
    // The clipboard is shared with other processes, which could replace its content between the
    // copy and the checks. The lock is therefore taken first and held to the end of the test.
    const clipboard::TestLock clipboardLock;
    ASSERT_TRUE(clipboardLock.Held());
    ResetThemeTables();
    ApplyApplicationTheme(0);
    StartupSteps app;
    CMainFrame* frame = app.CreateMainFrame();
    ASSERT_NE(frame, nullptr);
    HWND main = frame->m_hWnd;
    EXPECT_EQ(app.m_pMainWnd, frame);
    EXPECT_EQ(::GetMenu(main), nullptr);

    ASSERT_TRUE(CopyTextToClipboard("Kopie \xFC"));
    EXPECT_EQ(::GetClipboardOwner(), main);
    // Opening the clipboard for reading does not change its owner; only emptying it does. The data
    // handle stays the clipboard's property, so it is locked and unlocked but not freed, and the
    // text is compared before the clipboard is closed.
    ASSERT_TRUE(::OpenClipboard(nullptr));
    HANDLE data = ::GetClipboardData(CF_TEXT);
    const char* text = data ? static_cast<const char*>(::GlobalLock(data)) : nullptr;
    EXPECT_STREQ(text ? text : "", "Kopie \xFC");
    if (text)
        ::GlobalUnlock(data);
    ::CloseClipboard();

    struct Size {
        int which;
        int metric;
    };
    // Pairs each class icon with the system metric for its width. At 96 DPI these are usually 32
    // and 16 pixels.
    for (Size s : {Size{GCLP_HICON, SM_CXICON}, Size{GCLP_HICONSM, SM_CXSMICON}}) {
        HICON icon = (HICON)::GetClassLongPtrA(main, s.which);
        ASSERT_NE(icon, nullptr) << s.which;
        ICONINFO info = {};
        // GetIconInfo hands out copies of both bitmaps, which the caller has to delete. The icon
        // belongs to the window class and is left alone. A monochrome icon has no colour bitmap,
        // hence the fallback to the mask.
        ASSERT_TRUE(::GetIconInfo(icon, &info));
        BITMAP bm = {};
        ::GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bm), &bm);
        EXPECT_EQ(bm.bmWidth, ::GetSystemMetrics(s.metric)) << "an image of the icon's own size";
        EXPECT_EQ(bm.bmBitsPixel, 32) << "with its alpha channel";
        if (info.hbmColor)
            ::DeleteObject(info.hbmColor);
        ::DeleteObject(info.hbmMask);
    }

    ::DestroyWindow(main);
    Pump();
    app.m_pMainWnd = nullptr;
    // The second copy is made after the window has gone. It must still succeed, and without naming
    // the old handle as owner.
    ASSERT_TRUE(CopyTextToClipboard("danach"));
    EXPECT_NE(::GetClipboardOwner(), main) << "a closed frame is no longer named as owner";
    ResetThemeTables();
}

// Counts WM_SIZE over all pages of this type and is never reset, so a test has to compare two
// readings and not expect a fixed number.
int g_pageSizes = 0;

class SizeCountingPage : public CountingPage {
public:
    using CountingPage::CountingPage;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SIZE)
            ++g_pageSizes;
        return CountingPage::WindowProc(message, wParam, lParam);
    }
};

class HiddenStartFrame : public CMainFrame {
public:
    CMainChildDlg* CreatePage(int kind) override { return new SizeCountingPage(kind); }
};

// Start-up puts the first page into the hidden, maximised frame: the page is
// laid out there once, below the command bar, and showing the frame moves
// nothing. The hidden window commands are not set up; the status bar is
// made only when asked for: hidden, with its five panes, taking no room.
TEST(StartupFrame, TheFirstPageIsLaidOutOnceBeforeTheFrameShows)
{
    ResetThemeTables();
    ApplyApplicationTheme(0);
    CUniApp app;
    HiddenStartFrame* frame = new HiddenStartFrame;
    frame->m_bMenuBar = FALSE;
    // WS_MAXIMIZE without WS_VISIBLE gives a hidden frame that already has its final size. Without
    // it, the later showing would resize the frame and lay the page out again.
    ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | WS_MAXIMIZE | FWS_ADDTOTITLE));
    app.m_pMainWnd = frame;
    HWND main = frame->m_hWnd;
    EXPECT_EQ(::GetMenu(main), nullptr);
    ASSERT_FALSE(frame->IsWindowVisible());
    ASSERT_TRUE(frame->ShowPage(VIEW_KONTAKTE, FALSE));
    HWND page = frame->m_pHost->m_pPage->m_hWnd;
    const RECT bar = RectIn(main, frame->m_CommandBar.m_hWnd);
    const RECT before = RectIn(main, page);
    EXPECT_GT(bar.bottom, 0);
    EXPECT_EQ(RectIn(main, frame->m_pHost->m_hWnd).top, bar.bottom) << "the host lies below the bar already";
    // The reading after the first layout. Showing the frame and pumping must not add a single
    // WM_SIZE to it.
    const int sizes = g_pageSizes;

    frame->ShowWindow(SW_SHOWMAXIMIZED);
    frame->UpdateWindow();
    Pump();
    EXPECT_TRUE(::IsZoomed(main));
    const RECT after = RectIn(main, page);
    EXPECT_TRUE(::EqualRect(&before, &after)) << "the page keeps its place";
    EXPECT_EQ(g_pageSizes, sizes) << "the page is not laid out again";

    EXPECT_EQ(frame->m_CommandBar.m_windowBar.m_hWnd, nullptr) << "the hidden window commands are not set up";
    // The window is looked up by its number because m_windowBar holds no handle yet: the control
    // exists in the command bar, but hidden.
    HWND windowCommands = ::GetDlgItem(frame->m_CommandBar.m_hWnd, IDC_COMMAND_BAR_WINDOW);
    ASSERT_NE(windowCommands, nullptr);
    EXPECT_FALSE(::IsWindowVisible(windowCommands));
    EXPECT_EQ(frame->m_StatusBar.m_hWnd, nullptr) << "no status bar on the way to the first page";
    // The first call makes the bar and later calls return the same object. Asking for it earlier
    // would defeat the check above that none exists.
    CStatusBar* status = frame->GetStatusBar();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetDlgCtrlID(), (int)AFX_IDW_STATUS_BAR);
    EXPECT_FALSE(status->IsWindowVisible());
    // With a count of 0, SB_GETPARTS fills no array and just returns the number of panes.
    EXPECT_EQ(status->SendMessage(SB_GETPARTS, 0, 0), 5);
    EXPECT_EQ(frame->GetStatusBar(), status) << "made once";
    // Forces a new layout with the status bar present. Without it the comparison below would only
    // look at positions worked out before the bar existed.
    frame->RecalcLayout();
    const RECT withStatus = RectIn(main, page);
    EXPECT_TRUE(::EqualRect(&after, &withStatus)) << "the hidden status bar takes no room";

    ::DestroyWindow(main);
    Pump();
    app.m_pMainWnd = nullptr;
    ResetThemeTables();
}

TEST_F(FrameFixture, APageThatCannotBeCreatedLeavesTheOldPageShown)
{
    CMainChildDlg* old = frame->m_pHost->m_pPage;
    // The handle is kept apart from the pointer, so the window can be checked without going
    // through an object that a wrong switch might have deleted.
    HWND oldWindow = old->m_hWnd;
    frame->SetWindowText("before");
    // ShowPage tells the old page that it is being left and appends to the history before it tries
    // to make the new one. A failure undoes neither, so one leave call and one entry remain
    // although the page, kind and title are unchanged.
    EXPECT_FALSE(frame->ShowPage(VIEW_LISTE, FALSE));
    EXPECT_EQ(frame->m_pHost->m_pPage, old);
    EXPECT_TRUE(::IsWindowVisible(oldWindow));
    EXPECT_EQ(frame->m_nCurrentKind, VIEW_KONTAKTE);
    EXPECT_STREQ(frame->GetWindowText().GetString(), "before") << "the title stays";
    EXPECT_EQ(g_leaves, 1) << "the old page was told it is being left";
    EXPECT_EQ(frame->m_History.GetCount(), 1) << "the entry appended before the switch stays";
}

// A page switch posted into a modal loop that a page's handler runs (a
// dialog, a message box, a file picker) must not destroy that page under
// the handler: it is carried out once the loop has ended and the handler
// has returned.
class AllKindsFrame : public CMainFrame {
public:
    CMainChildDlg* CreatePage(int kind) override { return new CountingPage(kind); }
};

enum class PageLoop {
    Dialog,
    MessageBox,
    FilePicker
};

// What the test and the callbacks share. A timer procedure has no parameter for user data, so the
// state lives in one global object that is set afresh for each loop.
struct InsideLoop {
    CMainFrame* frame = nullptr;
    UINT command = 0;
    CMainChildDlg* page = nullptr;
    int ticks = 0;
    bool done = false;
    bool pageKept = false;
};
InsideLoop g_inside;

BOOL CALLBACK CloseProbeWindow(HWND wnd, LPARAM)
{
    char title[64] = "";
    ::GetWindowTextA(wnd, title, sizeof title);
    // The dialog and the message box both carry this title, and IDOK ends either. It is posted, so
    // the window closes from its own loop after the timer callback has returned. The return value
    // TRUE continues the enumeration.
    if (::IsWindowVisible(wnd) && lstrcmpA(title, "modal probe") == 0)
        ::PostMessageA(wnd, WM_COMMAND, IDOK, 0);
    return TRUE;
}

// First tick: the switch is posted; second tick (the posted command has
// been dispatched by the loop): the page is looked at and the loop ended.
void CALLBACK InsideTick(HWND, UINT, UINT_PTR timer, DWORD)
{
    // The increment comes after the comparison: the first tick sees 0 and posts, the second sees 1
    // and checks. Timer messages are handed out only when no posted message is waiting, so the
    // command has left the queue by then.
    if (g_inside.ticks++ == 0) {
        g_inside.frame->PostMessage(WM_COMMAND, g_inside.command);
        return;
    }
    ::KillTimer(nullptr, timer);
    // The pointers are compared first, so the page's handle is read only while the host still
    // holds that page.
    g_inside.pageKept = g_inside.frame->m_pHost->m_pPage == g_inside.page && ::IsWindow(g_inside.page->m_hWnd);
    g_inside.done = true;
    ::EnumThreadWindows(::GetCurrentThreadId(), CloseProbeWindow, 0);
}

// Takes the place of the system's file dialog with a plain message loop. It has no window to close
// and ends when the second tick sets done; FALSE is what a cancelled picker returns.
BOOL WINAPI PickerLoop(LPOPENFILENAMEA)
{
    MSG msg;
    while (!g_inside.done && ::GetMessageA(&msg, nullptr, 0, 0)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return FALSE;
}

// Runs one kind of modal loop the way a page's handler would, and returns only once that loop has
// ended.
void RunPageLoop(PageLoop loop, CMainChildDlg* page)
{
    switch (loop) {
    case PageLoop::Dialog: {
        DialogTemplateBuilder t("modal probe", WS_POPUP | WS_CAPTION | WS_VISIBLE, 160, 80);
        t.Add("BUTTON", "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 100, 60, 50, 14);
        CDialog dialog;
        dialog.InitModalIndirect(t.Get(), page);
        dialog.DoModal();
        break;
    }
    case PageLoop::MessageBox:
        FwMessageBox(nullptr, "text", "modal probe", MB_OK);
        break;
    case PageLoop::FilePicker: {
        // Both functions are replaced for this one call and set back to null afterwards, so the
        // replacement does not reach later tests.
        SetFileDialogFunctionsForTest(PickerLoop, PickerLoop);
        CString name, path;
        BrowseForOpenFile("JPG-Dateien|*.jpg||", name, path);
        SetFileDialogFunctionsForTest(nullptr, nullptr);
        break;
    }
    }
}

class PageSwitchInModalLoop : public EmptyFrameFixture, public ::testing::WithParamInterface<int> {
protected:
    CMainFrame* MakeFrame() override { return new AllKindsFrame; }
};

TEST_P(PageSwitchInModalLoop, WaitsUntilTheLoopHasEndedAndTheHandlerReturned)
{
    const int kind = GetParam();
    // The remainder wraps the last kind round to kind 0, so every kind has a different page to
    // switch to.
    const int next = (kind + 1) % VIEW_COUNT;
    for (PageLoop loop : {PageLoop::Dialog, PageLoop::MessageBox, PageLoop::FilePicker}) {
        // The previous round left the frame on the next page, so each round has to return to its
        // own kind first.
        ASSERT_TRUE(frame->ShowPage(kind, FALSE));
        CMainChildDlg* page = frame->m_pHost->m_pPage;
        g_inside = InsideLoop();
        g_inside.frame = frame;
        g_inside.command = GetPageCommand(next);
        g_inside.page = page;
        // A timer without a window gets its number from the system, and the callback receives the
        // same number to stop it. The second KillTimer after the loop covers a loop that ended
        // before the second tick.
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, InsideTick);
        RunPageLoop(loop, page);
        ::KillTimer(nullptr, timer);
        // Both values are taken before the pumping, at the point where a page's handler would go
        // on after its loop. Read later, they would already show the switched page.
        const int shown = frame->m_nCurrentKind;
        const bool pageAfterLoop = frame->m_pHost->m_pPage == page && ::IsWindow(page->m_hWnd);
        Pump();
        EXPECT_TRUE(g_inside.done) << (int)loop;
        EXPECT_TRUE(g_inside.pageKept) << (int)loop << ": the page outlives the loop";
        EXPECT_TRUE(pageAfterLoop) << (int)loop << ": and is still there when the handler goes on";
        EXPECT_EQ(shown, kind) << (int)loop;
        EXPECT_EQ(frame->m_nCurrentKind, next) << (int)loop << ": the switch follows afterwards";
    }
}

// The end of Range is exclusive, so the kinds run from 0 to VIEW_COUNT - 1.
INSTANTIATE_TEST_SUITE_P(EveryKind, PageSwitchInModalLoop, ::testing::Range(0, (int)VIEW_COUNT));

TEST_F(FrameFixture, AnEmptyCommandListHidesTheBarAndTheNextPageShowsItAgain)
{
    CMetroBar& bar = frame->m_CommandBar;
    ASSERT_TRUE(bar.IsWindowVisible());
    RECT withBar = RectIn(frame->m_hWnd, Host());
    EXPECT_GT(withBar.top, 0);

    ASSERT_TRUE(frame->ShowPage(VIEW_ETIKETTEN, FALSE));
    EXPECT_FALSE(bar.IsWindowVisible());
    EXPECT_EQ(RectIn(frame->m_hWnd, Host()).top, 0) << "the host takes the bar's place";

    ASSERT_TRUE(frame->ShowPage(VIEW_OPTIONEN, FALSE));
    EXPECT_TRUE(bar.IsWindowVisible());
    EXPECT_EQ(RectIn(frame->m_hWnd, Host()).top, withBar.top) << "the bar is back at the same place";
    // The back button must be the first item: nothing from the earlier lists may stand before it
    // once the bar is filled again.
    EXPECT_EQ(bar.m_mainBar.FindItem(ID_BACK), 0);
    EXPECT_EQ(bar.m_mainBar.GetItem(bar.m_mainBar.FindItem(ID_OPTIONS_MENU)).menuId,
              (UINT)IDM_PAGE_EMPTY_OPTIONS)
        << "the page's drop-down reaches its button";
}

TEST_F(FrameFixture, BackIsEnabledWhileTheHistoryHasEntries)
{
    CTestCmdUI before(ID_BACK);
    frame->OnCmdMsg(ID_BACK, CN_UPDATE_COMMAND_UI, &before, nullptr);
    EXPECT_FALSE(before.m_bEnabled);
    ASSERT_TRUE(frame->ShowPage(VIEW_OPTIONEN, FALSE));
    CTestCmdUI after(ID_BACK);
    frame->OnCmdMsg(ID_BACK, CN_UPDATE_COMMAND_UI, &after, nullptr);
    EXPECT_TRUE(after.m_bEnabled);
    frame->SendMessage(WM_COMMAND, ID_BACK, 0);
    EXPECT_EQ(frame->m_nCurrentKind, VIEW_KONTAKTE);
    EXPECT_TRUE(frame->m_History.IsEmpty());
}

TEST_F(FrameFixture, OwnerDrawnMenusCarryKindImageAndLevelAndTranslateTexts)
{
    SetCommandImage(32786, 7);
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 32786, "Neu\tStrg+N");
    menu.AppendMenu(MF_SEPARATOR);
    CMenu sub;
    sub.CreatePopupMenu();
    sub.AppendMenu(MF_STRING, 4711, "Ohne Bild");
    // Detach gives up the handle because the parent menu takes the sub-menu over and destroys it
    // with itself. Otherwise both objects would destroy the same menu.
    menu.AppendMenu(MF_POPUP, (UINT_PTR)sub.Detach(), "Mehr");

    CLanguageTable& table = CLanguageTable::GetInstance();
    table.Clear();
    // The same row in two columns: column 0 holds the German text that is looked up, column 3 its
    // translation. The table is marked as loaded once it is filled by hand, and the old mark is
    // put back at the end.
    table.m_Columns[0].Add("Ohne Bild");
    table.m_Columns[3].Add("Sans image");
    int loaded = table.m_bLoaded;
    table.m_bLoaded = 1;

    SetLanguageIndex(0);
    EXPECT_EQ(frame->m_pHost->MakeOwnerDrawMenu(&menu, TRUE), 1);
    auto data = [](HMENU m, int pos) {
        MENUITEMINFOA info = {sizeof(info)};
        info.fMask = MIIM_DATA | MIIM_FTYPE;
        ::GetMenuItemInfoA(m, pos, TRUE, &info);
        EXPECT_TRUE(info.fType & MFT_OWNERDRAW);
        return (DWORD)info.dwItemData;
    };
    // The item data packs three values: the image in the upper 16 bits (0xFFFF for none), the kind
    // from bit 8 on (0 text, 1 separator, 2 sub-menu) and 1 in the lowest bit for a top-level
    // item. Image 7 on a plain top-level item gives 0x00070001, the separator 0xFFFF0101.
    EXPECT_EQ(data(menu.m_hMenu, 0), (7u << 16) | (0u << 8) | 1u);
    EXPECT_EQ(data(menu.m_hMenu, 1), (0xFFFFu << 16) | (1u << 8) | 1u);
    EXPECT_EQ(data(menu.m_hMenu, 2), (0xFFFFu << 16) | (2u << 8) | 1u);
    HMENU inner = ::GetSubMenu(menu.m_hMenu, 2);
    EXPECT_EQ(data(inner, 0), (0xFFFFu << 16) | 0u) << "sub-menu items are not top level";
    char text[64] = "";
    ::GetMenuStringA(inner, 0, text, sizeof(text), MF_BYPOSITION);
    EXPECT_STREQ(text, "Ohne Bild") << "German stays untouched";

    SetLanguageIndex(3);
    // The same menu is converted a second time, now in language 3. The lookup works because the
    // first run left the German text in the item.
    frame->m_pHost->MakeOwnerDrawMenu(&menu, TRUE);
    ::GetMenuStringA(inner, 0, text, sizeof(text), MF_BYPOSITION);
    EXPECT_STREQ(text, "Sans image");
    SetLanguageIndex(0);
    table.Clear();
    table.m_bLoaded = loaded;
}

TEST(Restart, StartsTheOwnProgramFileAndReportsAFailure)
{
    CString self = GetRestartProgramPath();
    self.MakeLower();
    // The last 14 characters are the file name of 13 plus the backslash before it, so a longer
    // name with the same ending would not pass. Lower case is used because Windows ignores case in
    // file names.
    EXPECT_STREQ(self.Right(14).GetString(), "\\app_tests.exe") << "this process's own file";
    // Collects the message boxes, so the failure report can be read from the list and no window
    // waits for a click.
    FakeBaseServices boxes;
    EXPECT_FALSE(StartProgramInstance("Z:\\nowhere\\missing\\tabulo3.exe", ""));
    ASSERT_EQ(boxes.boxes.size(), 1u) << "the failure is reported";
    EXPECT_NE(boxes.boxes[0].text.find("missing\\tabulo3.exe"), std::string::npos);
}

TEST(VersionSwitch, AnywhereInTheCommandLineIgnoringCase)
{
    struct Case {
        const char* line;
        bool expected;
    };
    // The switch may stand anywhere in the line and in any case, but it needs its slash and its
    // full length. A null line counts as one without the switch.
    const Case cases[] = {
        {"/version", true},
        {"/VERSION", true},
        {"start /Version now", true},
        {"/versio", false},
        {"", false},
        {nullptr, false},
        {"-version", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasVersionSwitch(c.line), c.expected) << (c.line ? c.line : "(null)");
}

TEST(VersionSwitch, FileHoldsTheVersionTextAndIsReplaced)
{
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    CString folder = temp;
    if (folder.Right(1) != "\\")
        folder += "\\";
    CString path = folder + "version.htm";
    // The old content is 24 characters long on purpose. If the file were overwritten without being
    // cut, it would read "314older and longer text" afterwards. The handle shares nothing, so it
    // has to be closed before the file is written again.
    HANDLE h = ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD n = 0;
    ::WriteFile(h, "an older and longer text", 24, &n, nullptr);
    ::CloseHandle(h);
    ASSERT_TRUE(WriteVersionFile(folder, "314"));
    h = ::CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // The buffer starts zeroed and the read leaves its last byte free, so the text is terminated
    // whatever the file holds.
    char buffer[64] = "";
    ::ReadFile(h, buffer, sizeof(buffer) - 1, &n, nullptr);
    ::CloseHandle(h);
    EXPECT_STREQ(buffer, "314");
    ::DeleteFileA(path);
    // A folder that does not exist has to be reported as a failure.
    EXPECT_FALSE(WriteVersionFile("Z:\\nowhere\\missing\\", "314"));
}

}  // namespace

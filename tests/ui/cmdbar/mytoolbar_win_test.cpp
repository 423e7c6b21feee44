// The classic page toolbar on a real window: buttons and separators from a
// command list, captions and tooltips from the command strings, images
// from the command strip or the page's bitmap, drop-down buttons and the
// tracking of their menus.
#include <gtest/gtest.h>

#include <string>

#include "base/basetexts.h"
#include "base/language.h"
#include "res/resource.h"
#include "tests/ui/kittest.h"
#include "ui/cmdbar/metromenu.h"
#include "ui/cmdbar/mytoolbar.h"
#include "ui/core/theme.h"

#include <commctrl.h>

using namespace kittest;

namespace {

const UINT kNoString = 42500;  // a command without a string

// A toolbar whose drop-down menus are built in memory.
class TestToolbar : public CMyToolbar {
protected:
    // Returns a bar with the popup as its first submenu, the shape a menu resource has when
    // loaded. The id is ignored, so every registered id opens the same two items. The popup is
    // attached to the bar and is destroyed with it.
    HMENU LoadDropDownMenu(UINT) override
    {
        HMENU bar = ::CreateMenu();
        HMENU popup = ::CreatePopupMenu();
        ::AppendMenuA(popup, MF_STRING, 4001, "Eins");
        ::AppendMenuA(popup, MF_STRING, 4002, "Zwei");
        ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "x");
        return bar;
    }
};

// What the tracked menu looked like when it opened.
struct OpenedMenu {
    // Set at the first WM_INITMENUPOPUP, after which the record is left alone. It must be false
    // again before another menu is watched.
    bool seen = false;
    bool pressed = false;
    bool ownerDrawn = false;
    bool current = false;
    // The toolbar and the command are filled in by the test before the hook is installed; they
    // tell the hook which button to ask about.
    HWND toolbar = nullptr;
    UINT command = 0;
} g_opened;

// The menu call returns only after the menu has closed and the button is up again, so the state in
// between has to be read from inside. A WH_CALLWNDPROC hook sees the message before the window
// does, so marking and pressing must already be done by then.
LRESULT CALLBACK WatchMenuOpening(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* msg = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && msg->message == WM_INITMENUPOPUP && !g_opened.seen) {
        g_opened.seen = true;
        g_opened.pressed = ::SendMessageA(g_opened.toolbar, TB_ISBUTTONPRESSED, g_opened.command, 0) != 0;
        g_opened.current = ActiveOwnerDrawMenu != nullptr;
        MENUITEMINFOA info = {};
        info.cbSize = sizeof(info);
        // The first item stands for the whole menu: if it is owner-drawn, the menu was marked
        // before it opened.
        info.fMask = MIIM_FTYPE;
        ::GetMenuItemInfoA(reinterpret_cast<HMENU>(msg->wParam), 0, TRUE, &info);
        g_opened.ownerDrawn = (info.fType & MFT_OWNERDRAW) != 0;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// Any dialog box the thread activates is noted and closed.
HWND g_box = nullptr;
// Kept outside the hook because the box is gone by the time the test can look at it.
std::string g_boxText;

// A message box runs its own loop and would wait for a user. This hook recognises the dialog class
// when the box is activated, copies its message from control 0xFFFF and has it closed with OK. The
// command is posted, not sent, so that the box finishes its activation first.
LRESULT CALLBACK CloseAnyBox(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE) {
        char cls[16] = "";
        ::GetClassNameA(reinterpret_cast<HWND>(wParam), cls, sizeof(cls));
        if (std::string(cls) == "#32770") {
            g_box = reinterpret_cast<HWND>(wParam);
            char text[128] = "";
            ::GetDlgItemTextA(g_box, 0xFFFF, text, sizeof(text));
            g_boxText = text;
            ::PostMessageA(g_box, WM_COMMAND, IDOK, 0);
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

class PageToolbarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registers the toolbar and tooltip window classes, without which the bar could not be
        // created.
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_BAR_CLASSES};
        InitCommonControlsEx(&icc);
        ResetThemeTables();
        ApplyApplicationTheme(0);
        // The expected captions are those of language 0, and the index is global, so it is set
        // before each test.
        SetLanguageIndex(0);
        ASSERT_TRUE(host.Make());
        // The zero makes a separator, so the bar has Kontakte at index 0, the separator at 1, Back
        // at 2 and the command without a string at 3. The tests use these indexes.
        commands.Add(ID_VIEW_KONTAKTE);
        commands.Add(0);
        commands.Add(ID_BACK);
        commands.Add(kNoString);
    }
    void TearDown() override
    {
        // The bar goes before its parent. A test may already have destroyed it; a second call then
        // finds no window and does nothing.
        bar.DestroyWindow();
        host.DestroyWindow();
        ResetThemeTables();
    }
    std::string Caption(UINT command)
    {
        // TB_GETBUTTONTEXTA takes no buffer size, so the buffer has to be larger than any caption
        // used here. It starts empty, so an unknown command gives an empty string.
        char text[64] = "";
        bar.SendMessage(TB_GETBUTTONTEXTA, command, reinterpret_cast<LPARAM>(text));
        return text;
    }
    ListTestHost host;
    TestToolbar bar;
    CDWordArray commands;
};

TEST_F(PageToolbarTest, ButtonsCaptionsAndImagesFromTheCommandList)
{
    ASSERT_TRUE(bar.CreateBar(&host, commands, 0));
    EXPECT_EQ(bar.GetDlgCtrlID(), static_cast<int>(AFX_IDW_TOOLBAR));
    EXPECT_EQ(bar.GetCount(), 4);
    EXPECT_TRUE(bar.GetButtonStyle(1) & BTNS_SEP);
    EXPECT_EQ(Caption(ID_VIEW_KONTAKTE), "Kontakte");
    // The literal is split because "c" is a hex digit: written in one piece, the escape would read
    // on past FC.
    EXPECT_EQ(Caption(ID_BACK), "Zur\xFC"
                                "ck");
    EXPECT_EQ(Caption(kNoString), "NO TEXT");
    EXPECT_TRUE(bar.GetBarStyle() & CBRS_TOOLTIPS);
    EXPECT_TRUE(bar.GetBarStyle() & CBRS_SIZE_FIXED);
    ASSERT_NE(bar.m_images.GetSafeHandle(), nullptr);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(bar.m_images.GetSafeHandle(), &cx, &cy);
    EXPECT_EQ(cx, 24);
    EXPECT_EQ(cy, 24);
    // Separators take no image, so four entries need three, and the button at index 3 uses image
    // 2.
    EXPECT_EQ(ImageList_GetImageCount(bar.m_images.GetSafeHandle()), 3);
    TBBUTTON b = {};
    bar.SendMessage(TB_GETBUTTON, 3, reinterpret_cast<LPARAM>(&b));
    EXPECT_EQ(b.iBitmap, 2);
}

TEST_F(PageToolbarTest, APageBitmapGivesItsOwnImages)
{
    ASSERT_TRUE(bar.CreateBar(&host, commands, IDB_OPTIONS_TILES));
    int cx = 0, cy = 0;
    ImageList_GetIconSize(bar.m_images.GetSafeHandle(), &cx, &cy);
    // The image size now follows the page's bitmap and is no longer the 24 x 24 of the command
    // strip.
    EXPECT_EQ(cx, 22);
    EXPECT_EQ(cy, 20);
}

TEST_F(PageToolbarTest, AListWithoutButtonsStillMakesABar)
{
    CDWordArray separators;
    separators.Add(0);
    ASSERT_TRUE(bar.CreateBar(&host, separators, 0));
    EXPECT_EQ(bar.GetCount(), 1);
    // The image list is created with one image even though no button uses it.
    EXPECT_EQ(ImageList_GetImageCount(bar.m_images.GetSafeHandle()), 1);
}

TEST_F(PageToolbarTest, TooltipsFromTheCommandStrings)
{
    ASSERT_TRUE(bar.CreateBar(&host, commands, 0));
    // The notification is built by hand and sent to the bar itself. The wide and the narrow form
    // are both tried, since a tooltip control may ask in either.
    NMTTDISPINFOW w = {};
    w.hdr = {nullptr, ID_BACK, static_cast<UINT>(TTN_GETDISPINFOW)};
    bar.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&w));
    EXPECT_EQ(std::wstring(w.szText), L"Zur\xFC"
                                      L"ck");
    EXPECT_STREQ(bar.m_strTip, "Zur\xFC"
                               "ck");
    NMTTDISPINFOA a = {};
    a.hdr = {nullptr, ID_VIEW_KONTAKTE, static_cast<UINT>(TTN_GETDISPINFOA)};
    bar.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&a));
    EXPECT_STREQ(a.szText, "Kontakte");
    // Another language without its table loaded: left to the control.
    CLanguageTable& table = CLanguageTable::GetInstance();
    // The loaded flag and the language index are global, so both are put back before the result is
    // checked. The structure starts zeroed, so an empty text means that nobody wrote a tip.
    const int loaded = table.m_bLoaded;
    table.m_bLoaded = 0;
    SetLanguageIndex(2);
    NMTTDISPINFOA other = {};
    other.hdr = {nullptr, ID_VIEW_KONTAKTE, static_cast<UINT>(TTN_GETDISPINFOA)};
    bar.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&other));
    SetLanguageIndex(0);
    table.m_bLoaded = loaded;
    EXPECT_STREQ(other.szText, "");
}

TEST_F(PageToolbarTest, DropDownButtons)
{
    ASSERT_TRUE(bar.CreateBar(&host, commands, 0));
    bar.SetDropDownMenu(ID_BACK, IDM_OPTIONS_PAGE);
    bar.SetDropDownMenu(ID_SEARCH, IDM_OPTIONS_PAGE);  // no button: kept all the same
    EXPECT_TRUE(bar.GetButtonStyle(2) & BTNS_DROPDOWN);
    EXPECT_FALSE(bar.GetButtonStyle(0) & BTNS_DROPDOWN);
    // The command without a button counts as well. Commands and menu ids are parallel lists, so
    // index 1 is the second registration in both.
    EXPECT_EQ(bar.m_dropDownCommands.size(), 2u);
    EXPECT_EQ(bar.m_dropDownMenus[1], static_cast<UINT>(IDM_OPTIONS_PAGE));
    EXPECT_FALSE(bar.ShowDropDownMenu(ID_VIEW_KONTAKTE, &host)) << "not a drop-down command";
    EXPECT_FALSE(bar.ShowDropDownMenu(ID_SEARCH, &host)) << "no button";
    // Registered without a menu: the developer's box says so, no menu
    // opens, the button stays up.
    bar.SetDropDownMenu(kNoString, 0);
    EXPECT_TRUE(bar.GetButtonStyle(3) & BTNS_DROPDOWN);
    g_box = nullptr;
    // The hook must be in place before the call, because the box would otherwise stay open and
    // block the test. It is limited to this thread.
    HHOOK hook = ::SetWindowsHookExA(WH_CBT, CloseAnyBox, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    EXPECT_FALSE(bar.ShowDropDownMenu(kNoString, &host));
    ::UnhookWindowsHookEx(hook);
    ASSERT_NE(g_box, nullptr) << "no box was shown";
    EXPECT_EQ(g_boxText, "no menu id (mytoolbar)");
    EXPECT_FALSE(bar.SendMessage(TB_ISBUTTONPRESSED, kNoString, 0));
    MSG m;
    EXPECT_FALSE(host.Take(WM_COMMAND, &m));
    // Destroying the window must release the image list too, leaving no handle behind.
    bar.DestroyWindow();
    EXPECT_EQ(bar.m_images.GetSafeHandle(), nullptr);
}

// The menu opens with its button held down, drawn in the kit's style as
// the current owner-drawn menu; the chosen command reaches the owner and
// the button comes back up.
TEST_F(PageToolbarTest, DropDownMenuIsTrackedWithItsButtonPressed)
{
    ASSERT_TRUE(bar.CreateBar(&host, commands, 0));
    bar.SetDropDownMenu(ID_BACK, IDM_OPTIONS_PAGE);
    // Clears the record; a leftover "seen" would stop the hook from noting this menu.
    g_opened = OpenedMenu();
    g_opened.toolbar = bar.m_hWnd;
    g_opened.command = ID_BACK;
    HHOOK hook = ::SetWindowsHookExA(WH_CALLWNDPROC, WatchMenuOpening, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    ::SetForegroundWindow(host.m_hWnd);
    // A WM_COMMAND left over from before would be taken further down for the menu's choice.
    host.Drop(WM_COMMAND, WM_COMMAND);
    // Two steps down go from "Eins" (4001) to "Zwei" (4002), and Return chooses it.
    host.PostMessage(WM_KEYDOWN, VK_DOWN, 1);
    host.PostMessage(WM_KEYDOWN, VK_DOWN, 1);
    host.PostMessage(WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_TRUE(bar.ShowDropDownMenu(ID_BACK, &host));
    ::UnhookWindowsHookEx(hook);
    EXPECT_TRUE(g_opened.seen);
    EXPECT_TRUE(g_opened.pressed);
    EXPECT_TRUE(g_opened.ownerDrawn);
    EXPECT_TRUE(g_opened.current);
    MSG m;
    ASSERT_TRUE(host.Take(WM_COMMAND, &m));
    EXPECT_EQ(LOWORD(m.wParam), 4002);
    EXPECT_EQ(ActiveOwnerDrawMenu, nullptr);
    EXPECT_FALSE(bar.SendMessage(TB_ISBUTTONPRESSED, ID_BACK, 0));
    // Key messages the menu did not use up must not reach the next test.
    host.Drop(WM_KEYFIRST, WM_KEYLAST);
}

}  // namespace

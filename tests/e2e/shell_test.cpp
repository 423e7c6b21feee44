// The application shell end to end: the main frame with its command bar, the
// first page chosen from the settings, page switches and the back history,
// "LastChild" stored at the close, the close request of the maker's other
// programs, and "/version".
#include "tools/e2e/driver.h"
#include "tools/e2e/popupmenu.h"
#include "tools/e2e/programdata.h"
#include "res/resource.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const WORD kKontakte = 32772;
const WORD kDrucken = 32810;
const int kPreviewPageBar = 1016;
const WORD kListe = 32812;
const WORD kEtiketten = 32830;
const WORD kHome = 32893;
const WORD kBack = 53262;
const WORD kOptionen = 32775;

// The title of the page shown, polled until it is expected (pages are
// replaced by new windows, so the control is looked up each time).
std::string PageTitle(HWND main)
{
    std::string title;
    e2e::WaitFor([&] {
        // The home page shows its tile canvas instead of a title.
        if (e2e::WaitForControl(main, 1197, 0)) {
            title = "Home";
            return true;
        }
        if (HWND t = e2e::WaitForControl(main, IDC_PAGE_TITLE, 0)) {
            title = e2e::GetText(t);
            return true;
        }
        return false;
    },
                 e2e::kPatienceMs);
    return title;
}

bool WaitForPage(HWND main, const std::string& expected, DWORD timeoutMs = e2e::kPatienceMs)
{
    DWORD start = GetTickCount();
    do {
        if (PageTitle(main) == expected)
            return true;
        Sleep(30);
    } while (GetTickCount() - start < timeoutMs);
    return false;
}

// The settings page shows its tile list instead of a title.
const int kSettingsTiles = 1005;

bool WaitForSettingsPage(HWND main, DWORD timeoutMs = e2e::kPatienceMs)
{
    return e2e::WaitForControl(main, kSettingsTiles, timeoutMs) != nullptr;
}

void ShowByCommand(HWND main, WORD command, const char* expected)
{
    e2e::PostCommand(main, command);
    ASSERT_TRUE(e2e::Sync(main));
    EXPECT_TRUE(WaitForPage(main, expected)) << "command " << command << " shows " << PageTitle(main);
}

// The page shown: the page host's child (the home page has no title).
HWND PageWindow(HWND main)
{
    const int kPageHost = 0xE900;
    HWND page = nullptr;
    e2e::WaitFor([&] {
        HWND host = GetDlgItem(main, kPageHost);
        page = host ? GetWindow(host, GW_CHILD) : nullptr;
        return page != nullptr;
    },
                 e2e::kPatienceMs);
    return page;
}

// A command that must leave the page as it is: the same page window stays.
void ExpectNoSwitch(HWND main, WORD command)
{
    HWND before = PageWindow(main);
    // Sent, not posted: back here once the frame has handled it.
    ASSERT_TRUE(e2e::SendCommand(main, command));
    ASSERT_TRUE(e2e::Sync(main));
    EXPECT_EQ(PageWindow(main), before) << "command " << command << " changed the page";
}

TEST(Shell, MainFrameShowsTheCommandBarAndTheFirstPage)
{
    e2e::Program prog;
    HWND main = prog.StartMain("shell_frame");
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(IsZoomed(main));
    EXPECT_EQ(e2e::GetText(main), "Tabulon3");
    EXPECT_EQ(GetMenu(main), nullptr) << "no menu bar";

    HWND bar = e2e::WaitForControl(main, IDC_COMMAND_BAR_MAIN);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(IsWindowVisible(bar));
    HWND windowBar = e2e::WaitForControl(main, IDC_COMMAND_BAR_WINDOW);
    ASSERT_NE(windowBar, nullptr);
    EXPECT_FALSE(IsWindowVisible(windowBar)) << "window commands are hidden";
    EXPECT_TRUE(WaitForPage(main, "Kontakte")) << "a first start opens the contacts page";

    RECT client, barRect, pageRect;
    GetClientRect(main, &client);
    GetWindowRect(bar, &barRect);
    HWND page = GetParent(e2e::WaitForControl(main, IDC_PAGE_TITLE));
    ASSERT_NE(page, nullptr);
    GetWindowRect(page, &pageRect);
    POINT origin = {0, 0};
    ClientToScreen(main, &origin);
    EXPECT_EQ(barRect.top, origin.y) << "the bar lies along the top";
    EXPECT_EQ(barRect.right - barRect.left, client.right) << "the bar spans the client width";
    EXPECT_GE(pageRect.top, barRect.bottom) << "the page lies below the bar";
    EXPECT_EQ(pageRect.bottom, origin.y + client.bottom) << "the page fills the rest";

    ASSERT_TRUE(e2e::Sync(main));
    EXPECT_TRUE(e2e::WaitForPaint(bar));
    ASSERT_TRUE(e2e::Screenshot(main, e2e::OutPath("shell_frame.png")));
    EXPECT_GT(e2e::CountColours(bar), 2) << "the bar is drawn";

    // A hovered button, for looking at (the fill itself is checked in
    // process: windows of tests running beside this one may cover the screen).
    PostMessageA(bar, WM_MOUSEMOVE, 0, MAKELPARAM(145, 6));
    ASSERT_TRUE(e2e::Sync(main));
    ASSERT_TRUE(e2e::Screenshot(main, e2e::OutPath("shell_hover.png")));
    EXPECT_TRUE(prog.CloseCleanly(main));
}

// A frame made as small as it goes keeps room for the bar's buttons and the
// page below it.
TEST(Shell, FrameHasAMinimumSize)
{
    e2e::Program prog;
    HWND main = prog.StartMain("shell_narrow");
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(WaitForPage(main, "Kontakte"));
    ShowWindow(main, SW_RESTORE);
    ASSERT_TRUE(e2e::Sync(main));
    SetWindowPos(main, nullptr, 40, 40, 150, 100, SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(e2e::Sync(main));
    RECT client;
    GetClientRect(main, &client);
    EXPECT_GE(client.right, 480) << "the frame keeps a minimum width";
    EXPECT_GE(client.bottom, 320) << "the frame keeps a minimum height";

    HWND bar = e2e::WaitForControl(main, IDC_COMMAND_BAR_MAIN);
    ASSERT_NE(bar, nullptr);
    RECT barRect;
    GetClientRect(bar, &barRect);
    EXPECT_EQ(barRect.right, client.right) << "the bar spans the narrowed frame";
    // The contacts page's index tabs sit at its right edge.
    enum {
        kIndexTabs = 1016
    };
    HWND tabs = e2e::WaitForControl(main, kIndexTabs);
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(IsWindowVisible(tabs));
    RECT tabsRect;
    GetWindowRect(tabs, &tabsRect);
    POINT origin = {0, 0};
    ClientToScreen(main, &origin);
    EXPECT_LE(tabsRect.right, origin.x + client.right) << "the page's right edge lies inside the frame";
    EXPECT_TRUE(e2e::WaitForPaint(main));
    EXPECT_TRUE(e2e::Screenshot(main, e2e::OutPath("shell_narrow.png")));
    EXPECT_TRUE(prog.CloseCleanly(main));
}

TEST(Shell, FirstPageFollowsTheSettings)
{
    struct Case {
        const char* startAtView;
        const char* lastChild;
        const char* homeDisabled;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, "0", "Home"},
        {"3", "1", nullptr, "Liste"},
        {"-1", "9", "0", "Kontakte"},
        {nullptr, "6", "1", "Kontakte"},
        {nullptr, "4", nullptr, "Etiketten"},
    };
    int n = 0;
    for (const Case& c : cases) {
        e2e::Program prog;
        ASSERT_TRUE(prog.Prepare("shell_first" + std::to_string(n++)));
        CUniStammdaten settings = e2e::SettingsOf(prog);
        if (c.startAtView)
            settings.SetPerComputer("StartAtView", c.startAtView);
        if (c.lastChild)
            settings.SetPerComputer("LastChild", c.lastChild);
        if (c.homeDisabled)
            settings.SetPerComputer("HomeDisabled", c.homeDisabled);
        HWND main = prog.LaunchMain();
        ASSERT_NE(main, nullptr);
        EXPECT_TRUE(WaitForPage(main, c.expected)) << c.expected << " expected, shown: " << PageTitle(main);
        // The first page has no page before it: back stays where it is.
        ASSERT_NE(PageWindow(main), nullptr);
        ExpectNoSwitch(main, kBack);
        EXPECT_EQ(PageTitle(main), c.expected);
        EXPECT_TRUE(prog.CloseCleanly(main));
    }
}

TEST(Shell, PageSwitchesAndBackFollowTheHistory)
{
    e2e::Program prog;
    HWND main = prog.StartMain("shell_history");
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(WaitForPage(main, "Kontakte"));

    ExpectNoSwitch(main, kBack);  // empty history
    HWND first = PageWindow(main);
    e2e::PostCommand(main, kKontakte);
    ASSERT_TRUE(e2e::Sync(main));
    e2e::WaitFor([&] { return PageWindow(main) != first; }, e2e::kPatienceMs);
    EXPECT_NE(PageWindow(main), first) << "the page shown is built anew";
    EXPECT_EQ(PageTitle(main), "Kontakte");
    ShowByCommand(main, kListe, "Liste");
    ShowByCommand(main, kEtiketten, "Etiketten");
    ShowByCommand(main, kBack, "Liste");
    ShowByCommand(main, kBack, "Kontakte");
    ExpectNoSwitch(main, kBack);  // the rebuild of the same page left no entry
    EXPECT_TRUE(prog.CloseCleanly(main));
}

TEST(Shell, ClickOnACommandBarButtonSwitchesThePage)
{
    e2e::Program prog;
    HWND main = prog.StartMain("shell_click");
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(WaitForPage(main, "Kontakte"));
    HWND bar = e2e::WaitForControl(main, IDC_COMMAND_BAR_MAIN);
    ASSERT_NE(bar, nullptr);
    RECT r;
    GetClientRect(bar, &r);
    // Back (disabled) and "Kontakte" come first; the first button further
    // right that changes the page is "Liste".
    bool switched = false;
    for (int x = 2; x < 400 && !switched; x += 8) {
        e2e::PostClick(bar, x, r.bottom / 2);
        ASSERT_TRUE(e2e::Sync(main));
        // The bar posts its command, so the switch may come a moment later.
        switched = WaitForPage(main, "Liste", 150);
    }
    ASSERT_TRUE(switched) << "no button of the bar switched to the list page";
    ShowByCommand(main, kBack, "Kontakte");
    EXPECT_TRUE(prog.CloseCleanly(main));
}

TEST(Shell, DropDownMenuOfTheBarShowsTheChosenPage)
{
    e2e::Program prog;
    HWND main = prog.StartMain("shell_dropdown");
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(WaitForPage(main, "Kontakte"));
    HWND bar = e2e::WaitForControl(main, IDC_COMMAND_BAR_MAIN);
    ASSERT_NE(bar, nullptr);
    // The options button stands second from the right, before "Info". A
    // menu closes when another window takes the activation (tests run side
    // by side), so the whole choice is tried a few times.
    bool chosen = false;
    for (int attempt = 0; attempt < 3 && !chosen; ++attempt) {
        HWND menu = e2e::PressForPopupMenu(prog.ProcessId(), bar, 50, 200, 500);
        ASSERT_NE(menu, nullptr) << "no drop-down menu opened";
        // The menu window exists before its items are drawn.
        if (attempt == 0) {
            EXPECT_TRUE(e2e::WaitFor([&] { return e2e::ShowsAPopupMenu(menu); }, e2e::kPatienceMs))
                << "the drop-down is not drawn as a menu";
            EXPECT_TRUE(e2e::Screenshot(nullptr, e2e::OutPath("shell_dropdown.png")));
            EXPECT_TRUE(e2e::Screenshot(menu, e2e::OutPath("shell_dropdown_menu.png")));
        }
        e2e::PostKey(menu, VK_DOWN);
        e2e::PostKey(menu, VK_RETURN);
        chosen = WaitForSettingsPage(main, 3000);
    }
    EXPECT_TRUE(chosen) << "the first item shows the settings page";
    EXPECT_TRUE(prog.CloseCleanly(main));
}

TEST(Shell, ClosingStoresTheLastPageButNotThePrintPreview)
{
    e2e::Program prog;
    HWND main = prog.StartMain("shell_lastchild");
    ASSERT_NE(main, nullptr);
    ShowByCommand(main, kEtiketten, "Etiketten");
    EXPECT_TRUE(prog.CloseCleanly(main));
    EXPECT_EQ(std::string(e2e::SettingsOf(prog).GetPerComputer("LastChild", "").GetString()), "4");

    main = prog.LaunchMain();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(WaitForPage(main, "Etiketten")) << "the next start opens the stored page";
    e2e::PostCommand(main, kDrucken);
    ASSERT_TRUE(e2e::Sync(main));
    // The print preview page shows its page bar instead of a title; with
    // nothing printed yet its printout is one empty page.
    HWND bar = e2e::WaitForControl(main, kPreviewPageBar, e2e::kPatienceMs);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(e2e::GetText(bar), "<h1>Seite 1 von 1");
    EXPECT_TRUE(prog.CloseCleanly(main));
    EXPECT_EQ(std::string(e2e::SettingsOf(prog).GetPerComputer("LastChild", "").GetString()), "4")
        << "the print preview is never stored";
}

TEST(Shell, CloseRequestOfOtherProgramsEndsTheProgramCleanly)
{
    e2e::Program prog;
    ASSERT_TRUE(prog.Prepare("shell_brevanto"));
    e2e::SettingsOf(prog).SetPerComputer("HomeDisabled", "0");
    HWND main = prog.LaunchMain();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(WaitForPage(main, "Home"));
    ShowByCommand(main, kListe, "Liste");
    UINT message = RegisterWindowMessageA("MSG_BREVANTO");
    ASSERT_NE(message, 0u);
    for (WPARAM other : {0, 2, 4}) {
        PostMessageA(main, message, other, 0);
        ASSERT_TRUE(e2e::Sync(main));
        EXPECT_TRUE(prog.IsRunning()) << "wParam " << other << " is ignored";
    }
    DWORD_PTR answer = 0;
    EXPECT_NE(SendMessageTimeoutA(main, message, 7, 0, SMTO_BLOCK, 5000, &answer), 0);
    EXPECT_EQ(answer, 1u) << "the request is always answered with 1";
    PostMessageA(main, message, 3, 0);
    DWORD code = 1;
    ASSERT_TRUE(prog.WaitForExit(10000, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(std::string(e2e::SettingsOf(prog).GetPerComputer("LastChild", "").GetString()), "3");
}

TEST(Shell, VersionSwitchWritesTheFileBesideTheProgramAndPrints)
{
    for (const char* args : {"/version", "/VERSION", "start /Version now"}) {
        e2e::Program prog;
        ASSERT_TRUE(prog.Prepare("shell_version"));
        std::string out = prog.Folder() + "\\tmp\\stdout.txt";
        std::string file = prog.Folder() + "\\version.htm";
        ASSERT_TRUE(prog.Launch(args, out));
        DWORD code = 1;
        ASSERT_TRUE(prog.WaitForExit(10000, &code)) << args;
        EXPECT_EQ(code, 0u) << args;
        EXPECT_EQ(e2e::ReadBytes(file), "314") << args;
        EXPECT_EQ(e2e::ReadBytes(out), "Version 314") << args;
        EXPECT_EQ(prog.WaitForWindow("Tabulon3Frame", nullptr, 200), nullptr) << "no window";
    }
}

}  // namespace

namespace {

// Keeps the program's language profile values as they were before the test
// (the profile lives in the registry, which every test shares).
class LanguageProfileGuard {
public:
    LanguageProfileGuard()
    {
        for (Value& v : m_values)
            v.present = Read(v.name, &v.data);
    }
    ~LanguageProfileGuard()
    {
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
            return;
        for (const Value& v : m_values) {
            if (v.present)
                RegSetValueExA(key, v.name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v.data), sizeof(v.data));
            else
                RegDeleteValueA(key, v.name);
        }
        RegCloseKey(key);
    }

private:
    static constexpr const char* kKey = "Software\\brevanto\\Tabulon3\\Tabulon3";
    struct Value {
        const char* name;
        DWORD data;
        bool present;
    };
    static bool Read(const char* name, DWORD* data)
    {
        DWORD size = sizeof(*data);
        return RegGetValueA(HKEY_CURRENT_USER, kKey, name, RRF_RT_REG_DWORD, nullptr, data, &size) == ERROR_SUCCESS;
    }
    Value m_values[2] = {{"Language", 0, false}, {"DateFormat", 0, false}};
};

// The language command: the picker's choice rebuilds the page in the new
// language; Cancel leaves the page as it is.
TEST(Shell, LanguageChoiceRebuildsThePage)
{
    LanguageProfileGuard keepLanguage;
    const WORD kChooseLanguage = 32861;
    const int kLanguageCombo = 20483;
    const int kEnglish = 2;
    e2e::Program prog;
    HWND main = prog.StartMain("shell_language");
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(WaitForPage(main, "Kontakte"));

    e2e::PostCommand(main, kChooseLanguage);
    HWND picker = prog.WaitForWindow(nullptr, "Sprache w\xE4hlen");
    ASSERT_NE(picker, nullptr);
    e2e::PostCommand(picker, IDCANCEL);
    ASSERT_TRUE(e2e::Sync(main));
    EXPECT_TRUE(WaitForPage(main, "Kontakte"));

    HWND before = PageWindow(main);
    e2e::PostCommand(main, kChooseLanguage);
    picker = prog.WaitForWindow(nullptr, "Sprache w\xE4hlen");
    ASSERT_NE(picker, nullptr);
    HWND combo = e2e::WaitForControl(picker, kLanguageCombo);
    ASSERT_NE(combo, nullptr);
    int english = -1;
    const int count = (int)SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        if ((int)SendMessageA(combo, CB_GETITEMDATA, i, 0) / 256 == kEnglish)
            english = i;
    }
    ASSERT_GE(english, 0) << "English is offered";
    SendMessageA(combo, CB_SETCURSEL, english, 0);
    e2e::PostCommand(picker, IDOK);
    EXPECT_TRUE(WaitForPage(main, "Contacts")) << "shows " << PageTitle(main);
    EXPECT_NE(PageWindow(main), before) << "the page was built again";
    EXPECT_EQ(e2e::GetText(main), "Tabulon3");
    EXPECT_TRUE(prog.CloseCleanly(main));
}

// The language choice is reached from the settings page: its
// "Sprach-Einstellungen" tile (the tenth) opens the picker.
TEST(Shell, SettingsPageTileOpensTheLanguagePicker)
{
    e2e::Program prog;
    HWND main = prog.StartMain("shell_language_tile");
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(WaitForPage(main, "Kontakte"));
    e2e::PostCommand(main, kOptionen);
    ASSERT_TRUE(WaitForSettingsPage(main));
    HWND tiles = e2e::WaitForControl(main, kSettingsTiles);
    ASSERT_NE(tiles, nullptr);
    ASSERT_TRUE(e2e::Sync(main));
    ASSERT_TRUE(e2e::Screenshot(main, e2e::OutPath("shell_settings.png")));

    e2e::PostKey(tiles, VK_HOME);
    for (int i = 0; i < 9; ++i)
        e2e::PostKey(tiles, VK_DOWN);
    e2e::PostKey(tiles, VK_RETURN);
    ASSERT_TRUE(e2e::Sync(main));
    HWND picker = prog.WaitForWindow(nullptr, "Sprache w\xE4hlen", e2e::kPatienceMs);
    ASSERT_NE(picker, nullptr) << "the language tile did not open the picker";
    EXPECT_TRUE(WaitForSettingsPage(main, 100)) << "the settings page stays behind the picker";
    e2e::PostCommand(picker, IDCANCEL);
    ASSERT_TRUE(e2e::Sync(main));
    EXPECT_TRUE(WaitForSettingsPage(main));
    EXPECT_TRUE(prog.CloseCleanly(main));
}

}  // namespace

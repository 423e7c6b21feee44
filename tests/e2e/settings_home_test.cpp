// The settings page and the home page end to end under Wine, as a user
// works them: every settings tile by mouse and by keyboard (also in Dutch,
// in the same order), the groups tile writing "gruppen.txt", the home page
// switched off for good, the first all-contacts tile, group tiles chosen in
// the options, a dragged tile kept over a restart, a double click on a
// group tile, a new contact made from home selected on the contacts page and
// the clock following the minute.
#include "tests/common/clipboard_lock_win.h"
#include "tools/e2e/driver.h"
#include "tools/e2e/popupmenu.h"
#include "tools/e2e/programdata.h"

#include "contacts/adress.h"
#include "contacts/editorpages.h"
#include "contacts/homedata.h"
#include "res/resource.h"
#include "ui/core/kitmessages.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

const WORD kOptionen = 32775;
const WORD kBack = 53262;
const WORD kCustomizeHome = 32895;
const WORD kContactGroups = 32782;
const int kTiles = 1005;
const int kCanvas = 1197;

// Input handlers post further commands (a link its tile's command, that
// command a page switch): each Sync lets one more round of them run.
bool Settle(HWND main)
{
    for (int i = 0; i < 3; ++i)
        if (!e2e::Sync(main))
            return false;
    return true;
}

// The wait of these tests where they name none.
bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs = e2e::kPatienceMs)
{
    return e2e::WaitFor(done, timeoutMs);
}

const int kManualViewer = 1171;
// The online-store page's status panel.
const int kCloudStatus = 49361;

std::string PageTitle(HWND main)
{
    HWND title = e2e::WaitForControl(main, IDC_PAGE_TITLE, 300);
    return title ? e2e::GetText(title) : std::string();
}

struct HomeRow {
    int gruppe = -2;
    int posx = 0;
    int posy = 0;
};

// The program's home rows, read from its record file after it closed.
std::vector<HomeRow> HomeRows(const e2e::Program& prog)
{
    const e2e::ProgramRecords records(prog.Folder());
    std::vector<HomeRow> rows;
    CHomeData row;
    while (row.ReadNext())
        rows.push_back({row.gruppe, row.posx, row.posy});
    return rows;
}

bool WriteHomeRows(const e2e::Program& prog, const std::vector<std::pair<int, POINT>>& rows)
{
    const e2e::ProgramRecords records(prog.Folder());
    bool ok = true;
    for (const auto& r : rows) {
        CHomeData row;
        row.gruppe = r.first;
        row.posx = r.second.x;
        row.posy = r.second.y;
        ok = ok && row.Insert();
    }
    return ok;
}

// A top-level window of the program besides the main frame.
HWND OtherWindow(const e2e::Program& prog, HWND main)
{
    struct Find {
        DWORD pid;
        HWND main;
        HWND found;
    } f = {prog.ProcessId(), main, nullptr};
    EnumWindows(
        [](HWND wnd, LPARAM lp) -> BOOL {
            Find* f = reinterpret_cast<Find*>(lp);
            DWORD pid = 0;
            GetWindowThreadProcessId(wnd, &pid);
            if (pid == f->pid && wnd != f->main && IsWindowVisible(wnd) && GetWindow(wnd, GW_OWNER)) {
                f->found = wnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&f));
    return f.found;
}

// What a window shows, by a control only it has.
std::string KindOf(HWND dialog)
{
    struct Kind {
        int control;
        const char* name;
    } kinds[] = {
        {1114, "basic settings"},
        {1150, "groups"},
        {1105, "print options"},
        {1062, "card fields"},
        {1221, "home options"},
        {20483, "language"},
        {49288, "update settings"},
    };
    for (const Kind& k : kinds)
        if (GetDlgItem(dialog, k.control))
            return k.name;
    return "notice";
}

void CloseDialog(HWND dialog)
{
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    if (!WaitFor([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 1500))
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    WaitFor([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, e2e::kPatienceMs);
}

// The effect of a tile just triggered: the dialog it opened (closed again)
// or the page it switched to (then back to the settings page); every tile
// has one, so it is waited for until it shows.
std::string TakeEffect(e2e::Program& prog, HWND main)
{
    std::string effect;
    WaitFor([&] {
        if (HWND dialog = OtherWindow(prog, main)) {
            effect = KindOf(dialog);
            CloseDialog(dialog);
            return true;
        }
        // A placeholder page shows its title; the manual page its viewer,
        // the online-store page its status panel.
        if (!e2e::WaitForControl(main, kTiles, 0) &&
            (e2e::WaitForControl(main, kManualViewer, 0) || e2e::WaitForControl(main, kCloudStatus, 0) ||
             !PageTitle(main).empty())) {
            effect = "page";
            return true;
        }
        return false;
    });
    if (effect == "page") {
        e2e::PostCommand(main, kBack);
        e2e::Sync(main);
        WaitFor([&] { return e2e::WaitForControl(main, kTiles, 0) != nullptr; });
    }
    return effect;
}

const std::vector<std::string> kTileEffects = {
    "basic settings",
    "print options",
    "groups",
    "card fields",
    "home options",
    "notice",
    "notice",
    "notice",
    "update settings",
    "language",
    "page",
    "page",
};

std::vector<std::string> TilesByKeyboard(e2e::Program& prog, HWND main)
{
    std::vector<std::string> effects;
    for (size_t i = 0; i < kTileEffects.size(); ++i) {
        HWND tiles = e2e::WaitForControl(main, kTiles);
        if (!tiles)
            break;
        e2e::PostKey(tiles, VK_HOME);
        for (size_t k = 0; k < i; ++k)
            e2e::PostKey(tiles, VK_DOWN);
        e2e::PostKey(tiles, VK_RETURN);
        effects.push_back(TakeEffect(prog, main));
    }
    return effects;
}

// The link of a tile as the list draws it now, in its client coordinates;
// empty until it is drawn.
RECT LinkRect(HWND tiles, size_t tile)
{
    RECT link = {};
    if (!e2e::SendForRect(tiles, WM_KIT_OPTION_LINKRECT, tile, link))
        link = RECT{};
    return link;
}

// Each tile's link clicked in its middle, once the scroll bar's page steps
// have brought it into view (back from a page, the list is new and scrolled
// to the top); a link that cannot be brought into view counts as
// "unreachable".
std::vector<std::string> TilesByMouse(e2e::Program& prog, HWND main)
{
    std::vector<std::string> effects;
    for (size_t i = 0; i < kTileEffects.size(); ++i) {
        HWND tiles = e2e::WaitForControl(main, kTiles);
        RECT link = {};
        if (!tiles || !WaitFor([&] { return !IsRectEmpty(&(link = LinkRect(tiles, i))); }))
            break;
        RECT client;
        GetClientRect(tiles, &client);
        for (RECT before = {}; link.bottom > client.bottom && !EqualRect(&link, &before);) {
            before = link;
            PostMessageA(tiles, WM_VSCROLL, SB_PAGEDOWN, 0);
            e2e::Sync(tiles);
            link = LinkRect(tiles, i);
        }
        if (IsRectEmpty(&link) || link.top < 0 || link.bottom > client.bottom) {
            effects.push_back("unreachable");
            continue;
        }
        e2e::PostClick(tiles, (link.left + link.right) / 2, (link.top + link.bottom) / 2);
        effects.push_back(TakeEffect(prog, main));
    }
    return effects;
}

HWND StartProgram(e2e::Program& prog, const std::string& name, const std::function<void(CUniStammdaten&)>& set = {})
{
    return prog.StartMain(name, [&](const std::string&) {
        CUniStammdaten settings = e2e::SettingsOf(prog);
        if (set)
            set(settings);
    });
}

bool ShowSettings(HWND main)
{
    e2e::PostCommand(main, kOptionen);
    return e2e::Sync(main) && e2e::WaitForControl(main, kTiles) != nullptr;
}

// Keeps the language profile value of the shared registry.
class LanguageGuard {
public:
    LanguageGuard()
    {
        DWORD size = sizeof(m_value);
        m_present = RegGetValueA(HKEY_CURRENT_USER, kKey, "Language", RRF_RT_REG_DWORD, nullptr, &m_value, &size) ==
                    ERROR_SUCCESS;
    }
    ~LanguageGuard()
    {
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
            return;
        if (m_present)
            RegSetValueExA(key, "Language", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&m_value), sizeof(m_value));
        else
            RegDeleteValueA(key, "Language");
        RegCloseKey(key);
    }
    static bool Set(DWORD language)
    {
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
            return false;
        const bool ok = RegSetValueExA(key, "Language", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&language),
                                       sizeof(language)) == ERROR_SUCCESS;
        RegCloseKey(key);
        return ok;
    }

private:
    static constexpr const char* kKey = "Software\\brevanto\\Tabulon3\\Tabulon3";
    DWORD m_value = 0;
    bool m_present = false;
};

TEST(SettingsPage, EveryTileIsReachedByKeyboardAndByMouse)
{
    e2e::Program prog;
    HWND main = StartProgram(prog, "settings_tiles");
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(ShowSettings(main));
    ASSERT_TRUE(e2e::WaitForPaint(e2e::WaitForControl(main, kTiles)));
    EXPECT_TRUE(e2e::Screenshot(main, e2e::OutPath("settings_page.png")));
    EXPECT_EQ(TilesByKeyboard(prog, main), kTileEffects);
    EXPECT_EQ(TilesByMouse(prog, main), kTileEffects);
    EXPECT_TRUE(prog.CloseCleanly(main));
}

TEST(SettingsPage, DutchKeepsTheTileOrder)
{
    LanguageGuard keep;
    ASSERT_TRUE(LanguageGuard::Set(1));
    e2e::Program prog;
    HWND main = StartProgram(prog, "settings_tiles_nl");
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(ShowSettings(main));
    ASSERT_TRUE(e2e::WaitForPaint(e2e::WaitForControl(main, kTiles)));
    EXPECT_TRUE(e2e::Screenshot(main, e2e::OutPath("settings_page_nl.png")));
    EXPECT_EQ(TilesByKeyboard(prog, main), kTileEffects);
    EXPECT_TRUE(prog.CloseCleanly(main));
}

TEST(SettingsPage, GroupsTileWritesTheGroupsFile)
{
    e2e::Program prog;
    HWND main = StartProgram(prog, "settings_groups");
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(ShowSettings(main));
    e2e::PostCommand(main, kContactGroups);
    HWND groups = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (groups = OtherWindow(prog, main)) != nullptr && GetDlgItem(groups, 1008); }));
    e2e::ClickButton(GetDlgItem(groups, 1008));
    HWND edit = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        edit = OtherWindow(prog, main);
        return edit && edit != groups && GetDlgItem(edit, 1003);
    })) << "the new group's dialog";
    HWND name = GetDlgItem(edit, 1003);
    ASSERT_TRUE(e2e::SetText(name, "Golfclub"));
    Settle(main);
    ASSERT_EQ(e2e::GetText(name), "Golfclub");
    e2e::ClickButton(GetDlgItem(edit, IDOK));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(edit); }));
    e2e::ClickButton(GetDlgItem(groups, IDOK));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(groups); }));
    // The file is saved once the dialog has ended.
    EXPECT_TRUE(WaitFor([&] {
        return e2e::ReadBytes(prog.Folder() + "\\daten\\gruppen.txt").find("Golfclub;") != std::string::npos;
    }));
    EXPECT_TRUE(prog.CloseCleanly(main));
}

TEST(HomePage, SwitchedOffItLeavesTheBarAndTheHistory)
{
    e2e::Program prog;
    HWND main = StartProgram(prog, "home_off", [](CUniStammdaten& s) { s.SetPerComputer("HomeDisabled", "0"); });
    ASSERT_NE(main, nullptr);
    ASSERT_NE(e2e::WaitForControl(main, kCanvas), nullptr) << "the first page is the home page";
    ASSERT_TRUE(ShowSettings(main));
    e2e::PostCommand(main, kCustomizeHome);
    HWND options = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (options = OtherWindow(prog, main)) != nullptr && GetDlgItem(options, 1221); }));
    e2e::ClickButton(GetDlgItem(options, 1221));
    Settle(main);
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(GetDlgItem(options, 1004)) != FALSE; }))
        << "the switched-off text replaces the groups";
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(GetDlgItem(options, 1007)); }));
    EXPECT_TRUE(e2e::Screenshot(options, e2e::OutPath("home_options_off.png")));
    e2e::ClickButton(GetDlgItem(options, IDOK));
    HWND ask = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        ask = OtherWindow(prog, main);
        return ask && ask != options;
    })) << "the question before switching off";
    PostMessageA(ask, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(options); }));
    ASSERT_TRUE(e2e::Sync(main));
    ASSERT_TRUE(WaitFor([&] { return e2e::WaitForControl(main, kTiles, 0) != nullptr; }));
    for (int i = 0; i < 3; ++i) {
        e2e::PostCommand(main, kBack);
        ASSERT_TRUE(e2e::Sync(main));
        EXPECT_EQ(e2e::WaitForControl(main, kCanvas, 300), nullptr) << "back never returns to the home page";
    }
    EXPECT_NE(e2e::WaitForControl(main, kTiles, 300), nullptr);
    EXPECT_TRUE(prog.CloseCleanly(main));
    EXPECT_STREQ(e2e::SettingsOf(prog).GetPerComputer("HomeDisabled", "").GetString(), "1");
}

TEST(HomePage, FirstStartShowsTheAllContactsTile)
{
    e2e::Program prog;
    HWND main = StartProgram(prog, "home_first", [](CUniStammdaten& s) { s.SetPerComputer("HomeDisabled", "0"); });
    ASSERT_NE(main, nullptr);
    HWND canvas = e2e::WaitForControl(main, kCanvas);
    ASSERT_NE(canvas, nullptr);
    RECT r;
    GetClientRect(canvas, &r);
    EXPECT_GT(r.right, 1000) << "the canvas fills the page";
    ASSERT_TRUE(e2e::WaitForPaint(canvas));
    EXPECT_TRUE(e2e::Screenshot(main, e2e::OutPath("home_first.png")));
    EXPECT_TRUE(prog.CloseCleanly(main));
    EXPECT_STREQ(e2e::SettingsOf(prog).GetGlobal("HomeAll", "").GetString(), "1");
    const std::vector<HomeRow> rows = HomeRows(prog);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].gruppe, -1);
    EXPECT_EQ(rows[0].posx, 0);
    EXPECT_EQ(rows[0].posy, 0);
}

TEST(HomePage, GroupTilesChosenInTheOptionsAndADragKeptOverARestart)
{
    e2e::Program prog;
    HWND main = StartProgram(prog, "home_groups", [](CUniStammdaten& s) { s.SetPerComputer("HomeDisabled", "0"); });
    ASSERT_NE(main, nullptr);
    ASSERT_NE(e2e::WaitForControl(main, kCanvas), nullptr);
    e2e::PostCommand(main, kCustomizeHome);
    HWND options = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (options = OtherWindow(prog, main)) != nullptr && GetDlgItem(options, 1007); }));
    HWND list = GetDlgItem(options, 1007);
    ASSERT_GE(ListView_GetItemCount(list), 2) << "all contacts and the default groups";
    // The first group below "Alle Kontakte", checked with the space bar.
    SetFocus(list);
    e2e::PostKey(list, VK_HOME);
    e2e::PostKey(list, VK_DOWN);
    e2e::PostKey(list, VK_SPACE);
    e2e::Sync(main);
    EXPECT_TRUE(e2e::Screenshot(options, e2e::OutPath("home_options.png")));
    e2e::ClickButton(GetDlgItem(options, IDOK));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(options); }));
    HWND canvas = e2e::WaitForControl(main, kCanvas);
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(e2e::Sync(main));

    // The group tile took the second cell; it is dragged to column 4, row 2.
    const int left = (1280 % 110) / 2, top = 20;
    const POINT from = {left + 110 + 55, top + 50};
    const POINT to = {left + 4 * 110 + 55, top + 2 * 105 + 50};
    RECT client;
    GetClientRect(canvas, &client);
    ASSERT_GT(client.bottom, to.y);
    PostMessageA(canvas, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    for (int i = 1; i <= 8; ++i)
        PostMessageA(canvas, WM_MOUSEMOVE, MK_LBUTTON,
                     MAKELPARAM(from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8));
    PostMessageA(canvas, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    ASSERT_TRUE(e2e::Sync(main));
    EXPECT_TRUE(e2e::Screenshot(main, e2e::OutPath("home_dragged.png")));
    EXPECT_TRUE(prog.CloseCleanly(main));

    auto groupRow = [](const std::vector<HomeRow>& rows) {
        for (const HomeRow& r : rows)
            if (r.gruppe >= 0)
                return r;
        return HomeRow();
    };
    HomeRow dragged = groupRow(HomeRows(prog));
    ASSERT_GE(dragged.gruppe, 0) << "a row for the checked group";
    EXPECT_EQ(dragged.posx, 4);
    EXPECT_EQ(dragged.posy, 2);

    main = prog.LaunchMain();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(e2e::WaitForControl(main, kCanvas), nullptr);
    ASSERT_TRUE(e2e::Sync(main));
    EXPECT_TRUE(prog.CloseCleanly(main));
    dragged = groupRow(HomeRows(prog));
    EXPECT_EQ(dragged.posx, 4) << "still there after a restart";
    EXPECT_EQ(dragged.posy, 2);
}

TEST(HomePage, DoubleClickOnAGroupTileShowsTheContacts)
{
    e2e::Program prog;
    ASSERT_TRUE(prog.Prepare("home_double"));
    e2e::SettingsOf(prog).SetPerComputer("HomeDisabled", "0");
    ASSERT_TRUE(WriteHomeRows(prog, {{-1, POINT{0, 0}}, {0, POINT{1, 0}}}));
    HWND main = prog.LaunchMain();
    ASSERT_NE(main, nullptr);
    HWND canvas = e2e::WaitForControl(main, kCanvas);
    ASSERT_NE(canvas, nullptr);
    const int left = (1280 % 110) / 2, top = 20;
    const LPARAM at = MAKELPARAM(left + 110 + 55, top + 50);
    PostMessageA(canvas, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(canvas, WM_LBUTTONUP, 0, at);
    PostMessageA(canvas, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageA(canvas, WM_LBUTTONUP, 0, at);
    ASSERT_TRUE(e2e::Sync(main));
    EXPECT_TRUE(WaitFor([&] { return PageTitle(main) == "Kontakte"; })) << "the contacts page";
    EXPECT_TRUE(prog.CloseCleanly(main));
}

// The group tiles on the home page, each with its group's symbol as a small
// badge in the corner of its people, on a light, a dark and the default
// picture background: the badge's square shows the symbol from the
// program's own 16-pixel strip, pixel for pixel; a group without a symbol
// has none.
TEST(HomePage, GroupTilesWearTheirGroupsSymbols)
{
    const char kGroups[] = "Private Adressen;6\r\nGesch\xE4"
                           "ftlich;2\r\nVerein;-1\r\nKunden;19\r\n";
    const int symbols[] = {6, 2, -1, 19};  // groups 0..3, in cells 1..4
    const struct {
        int kind;
        const char* shot;
    } backgrounds[] = {{1, "home_badges_white.png"}, {2, "home_badges_dark.png"}, {7, "home_badges_picture.png"}};
    for (const auto& b : backgrounds) {
        SCOPED_TRACE(b.shot);
        e2e::Program prog;
        ASSERT_TRUE(prog.Prepare("home_badges"));
        {
            CUniStammdaten settings = e2e::SettingsOf(prog);
            settings.SetPerComputer("HomeDisabled", "0");
            settings.SetGlobalInt("HomeBgTyp", b.kind);
        }
        FILE* file = fopen((prog.Folder() + "\\daten\\gruppen.txt").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        fputs(kGroups, file);
        fclose(file);
        ASSERT_TRUE(WriteHomeRows(prog, {{-1, POINT{0, 0}}, {0, POINT{1, 0}}, {1, POINT{2, 0}}, {2, POINT{3, 0}}, {3, POINT{4, 0}}}));
        HWND main = prog.LaunchMain();
        ASSERT_NE(main, nullptr);
        HWND canvas = e2e::WaitForControl(main, kCanvas);
        ASSERT_NE(canvas, nullptr);
        EXPECT_TRUE(e2e::SettledScreenshot(main, e2e::OutPath(b.shot)));

        // The program's own small symbols.
        HMODULE exe = LoadLibraryExA((prog.Folder() + "\\tabulo3.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(exe, nullptr);
        HBITMAP strip = (HBITMAP)LoadImageA(exe, MAKEINTRESOURCEA(137), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
        ASSERT_NE(strip, nullptr);
        HDC sdc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(sdc, strip);
        const int left = (1280 % 110) / 2, top = 20;
        for (int group = 0; group < 4; ++group) {
            SCOPED_TRACE(testing::Message() << "group " << group);
            // The badge's square: the picture's bottom-right 16 x 16.
            const int x = left + (group + 1) * 110 + 5 + (100 - 48) / 2 + 48 - 16;
            const int y = top + 5 + 5 + 48 - 16;
            const std::vector<COLORREF> shown = e2e::ClientPixels(canvas, RECT{x, y, x + 16, y + 16});
            ASSERT_EQ(shown.size(), 256u);
            for (int symbol : symbols) {
                if (symbol < 0)
                    continue;
                int pixels = 0, same = 0;
                for (int v = 0; v < 16; ++v)
                    for (int u = 0; u < 16; ++u) {
                        const COLORREF want = GetPixel(sdc, symbol * 16 + u, v);
                        if (want == RGB(128, 0, 128))
                            continue;
                        ++pixels;
                        same += shown[(size_t)(v * 16 + u)] == want;
                    }
                ASSERT_GT(pixels, 0);
                if (symbol == symbols[group])
                    EXPECT_EQ(same, pixels) << "its own symbol " << symbol;
                else
                    EXPECT_LT(same, pixels / 2) << "another group's symbol " << symbol;
            }
        }
        SelectObject(sdc, old);
        DeleteDC(sdc);
        DeleteObject(strip);
        FreeLibrary(exe);
        EXPECT_TRUE(prog.CloseCleanly(main));
    }
}

// The clipboard of the session: empty, or one text.
bool SetClipboardText(const char* text)
{
    if (!OpenClipboard(nullptr))
        return false;
    EmptyClipboard();
    bool ok = true;
    if (text) {
        const size_t size = strlen(text) + 1;
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
        ok = memory != nullptr;
        if (ok) {
            memcpy(GlobalLock(memory), text, size);
            GlobalUnlock(memory);
            ok = SetClipboardData(CF_TEXT, memory) != nullptr;
        }
    }
    CloseClipboard();
    return ok;
}

// The tile menu opened by a right click at a point of the canvas, as drawn:
// the PNG bytes of the menu window, empty when none opened.
std::string TileMenuPicture(e2e::Program& prog, HWND main, HWND canvas, LPARAM at, const std::string& name)
{
    return e2e::MenuPicture(
        main,
        [&] {
            PostMessageA(canvas, WM_RBUTTONDOWN, MK_RBUTTON, at);
            return e2e::WaitForPopupMenu(prog.ProcessId(), e2e::kPatienceMs / 4);
        },
        [&] {
            PostMessageA(canvas, WM_RBUTTONUP, 0, at);
            e2e::Sync(main);
        },
        name);
}

// "Einfügen" in the tile menu is enabled only while the clipboard holds
// text ("Kopieren" never is for a group tile): the menu looks different.
TEST(HomePage, TileMenuShowsPasteOnlyWithTextOnTheClipboard)
{
    const clipboard::TestLock clipboardLock;
    ASSERT_TRUE(clipboardLock.Held());
    e2e::Program prog;
    ASSERT_TRUE(prog.Prepare("home_tile_menu"));
    e2e::SettingsOf(prog).SetPerComputer("HomeDisabled", "0");
    ASSERT_TRUE(WriteHomeRows(prog, {{-1, POINT{0, 0}}}));
    HWND main = prog.LaunchMain();
    ASSERT_NE(main, nullptr);
    HWND canvas = e2e::WaitForControl(main, kCanvas);
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(e2e::WaitForPaint(canvas));
    ASSERT_TRUE(e2e::BringToFront(main));
    const int left = (1280 % 110) / 2, top = 20;
    const LPARAM tile = MAKELPARAM(left + 55, top + 50);
    ASSERT_TRUE(SetClipboardText(nullptr));
    const std::string empty = TileMenuPicture(prog, main, canvas, tile, "home_tile_menu_empty.png");
    ASSERT_FALSE(empty.empty()) << "no tile menu";
    ASSERT_TRUE(SetClipboardText("Erika Muster"));
    const std::string text = TileMenuPicture(prog, main, canvas, tile, "home_tile_menu_text.png");
    ASSERT_FALSE(text.empty()) << "no tile menu";
    EXPECT_NE(empty, text) << "paste looks the same with and without text";
    SetClipboardText(nullptr);
    EXPECT_TRUE(prog.CloseCleanly(main));
}

// The contact editor the program shows: a sheet whose page holds the name.
HWND WaitForEditor(const e2e::Program& prog)
{
    HWND found = nullptr;
    WaitFor([&] {
        HWND sheet = prog.WaitForWindow("#32770", nullptr, 200);
        HWND page = sheet ? (HWND)SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0) : nullptr;
        if (page && GetDlgItem(page, IDC_NAME_NAME))
            found = sheet;
        return found != nullptr;
    },
            15000);
    return found;
}

// A contact made with the home page's "Neu" and not kept on the home page
// is shown selected on the contacts page, among others that sort around it.
TEST(HomePage, ANewContactMadeThereIsSelectedOnTheContactsPage)
{
    e2e::Program prog;
    ASSERT_TRUE(prog.Prepare("home_new_contact"));
    e2e::SettingsOf(prog).SetPerComputer("HomeDisabled", "0");
    {
        const e2e::ProgramRecords records(prog.Folder());
        for (const char* name : {"Anna Albers", "Bernd Brandt", "Yvonne Young", "Zeno Zander"}) {
            CAdress a;
            a.Reset();
            a.feld[3] = name;
            EXPECT_TRUE(a.Insert());
        }
    }
    HWND main = prog.LaunchMain();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(e2e::WaitForControl(main, kCanvas), nullptr);
    ASSERT_TRUE(e2e::Sync(main));

    e2e::PostCommand(main, ID_NEW_CONTACT);
    HWND sheet = WaitForEditor(prog);
    ASSERT_NE(sheet, nullptr) << "no contact editor";
    ASSERT_TRUE(e2e::Sync(sheet));
    ASSERT_TRUE(e2e::WaitForPaint(sheet));
    HWND page = (HWND)SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
    e2e::SetText(GetDlgItem(page, IDC_NAME_NAME), "Mira M\xFChlenbeck");
    HWND home = GetDlgItem(page, IDC_NAME_HOME);
    ASSERT_NE(home, nullptr);
    // The kit's check box keeps its own state: one click turns the home
    // flag of a contact made on the home page off.
    e2e::ClickButton(home);
    ASSERT_TRUE(e2e::Sync(sheet));
    ASSERT_TRUE(e2e::WaitForPaint(sheet));
    EXPECT_TRUE(e2e::Screenshot(sheet, e2e::OutPath("home_new_contact_editor.png")));
    EXPECT_EQ("Mira M\xFChlenbeck", e2e::GetText(GetDlgItem(page, IDC_NAME_NAME)));
    PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    const bool closed = WaitFor([&] { return !IsWindow(sheet); }, e2e::kPatienceMs);
    if (!closed)
        e2e::Screenshot(nullptr, e2e::OutPath("home_new_contact_editor.png"));
    ASSERT_TRUE(closed) << "the editor stays open";

    EXPECT_TRUE(WaitFor([&] { return PageTitle(main) == "Kontakte"; })) << "the contacts page";
    HWND gallery = e2e::WaitForControl(main, 1004);
    ASSERT_NE(gallery, nullptr);
    ASSERT_TRUE(e2e::Sync(main));
    EXPECT_TRUE(WaitFor([&] { return e2e::GetText(gallery) == "M\xFChlenbeck, Mira"; }))
        << "selected: " << e2e::GetText(gallery);
    EXPECT_TRUE(e2e::Screenshot(main, e2e::OutPath("home_new_contact.png")));
    EXPECT_TRUE(prog.CloseCleanly(main));
}

// The canvas as the screen shows it, as PNG bytes.
std::string CanvasImage(HWND canvas, const std::string& name)
{
    const std::string path = e2e::OutPath(name);
    return e2e::Screenshot(canvas, path) ? e2e::ReadBytes(path) : std::string();
}

TEST(HomePage, ClockFollowsTheMinute)
{
    e2e::Program prog;
    HWND main = StartProgram(prog, "home_clock", [](CUniStammdaten& s) { s.SetPerComputer("HomeDisabled", "0"); });
    ASSERT_NE(main, nullptr);
    HWND canvas = e2e::WaitForControl(main, kCanvas);
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(e2e::WaitForPaint(canvas));
    ASSERT_TRUE(e2e::BringToFront(main));
    ASSERT_TRUE(e2e::Sync(main));
    SYSTEMTIME before;
    GetLocalTime(&before);
    const std::string shown = CanvasImage(canvas, "home_clock_before.png");
    ASSERT_FALSE(shown.empty());
    SYSTEMTIME now;
    ASSERT_TRUE(WaitFor([&] {
        GetLocalTime(&now);
        return now.wMinute != before.wMinute;
    },
                        65000));
    // The page's 30-second timer, a little early.
    PostMessageA(GetParent(canvas), WM_TIMER, 101, 0);
    ASSERT_TRUE(e2e::Sync(main));
    EXPECT_TRUE(WaitFor([&] { return CanvasImage(canvas, "home_clock_after.png") != shown; }, 3000))
        << "the clock shows the new minute";
    EXPECT_TRUE(e2e::Screenshot(main, e2e::OutPath("home_clock.png")));
    EXPECT_TRUE(prog.CloseCleanly(main));
}

}  // namespace

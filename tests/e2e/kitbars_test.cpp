// The kit parts the program's main window never switches on, in the
// gallery host's bars mode, driven from outside with real mouse and keys:
// the owner-data list (header sort, three-state checks, type-ahead, the
// parent's context menu), the side bar's command groups (clicks, a
// disabled row, compact when short, the banner link) and the classic page
// toolbar (commands, tooltips, a drop-down menu, a drop-down without one).
#include "tests/e2e/gallery/kitmodes.h"
#include "tools/e2e/driver.h"
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace {

bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs = e2e::kPatienceMs)
{
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs)
            return false;
        Sleep(20);
    }
    return true;
}

// Moves the real pointer (SendInput), client coordinates of wnd.
void SendMove(HWND wnd, int x, int y)
{
    POINT pt = {x, y};
    ClientToScreen(wnd, &pt);
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dx = (pt.x * 65535 + sw / 2) / (sw - 1);
    in.mi.dy = (pt.y * 65535 + sh / 2) / (sh - 1);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof(INPUT));
}

void SendRightClick(HWND wnd, int x, int y)
{
    SendMove(wnd, x, y);
    INPUT in[2] = {};
    for (INPUT& i : in)
        i.type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
    SendInput(2, in, sizeof(INPUT));
}

// A visible window of the class in the process (tooltips, menus, boxes).
HWND FindShown(DWORD pid, const char* cls)
{
    struct Search {
        DWORD pid;
        const char* cls;
        HWND found;
    } s = {pid, cls, nullptr};
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            Search* s = reinterpret_cast<Search*>(p);
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == s->pid && IsWindowVisible(w) && e2e::ClassOf(w) == s->cls) {
                s->found = w;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&s));
    return s.found;
}

// The host's frame in the bars mode and its report.
class BarsHost {
public:
    bool Start(const char* folder)
    {
        if (!prog.StartExe(folder, e2e::SiblingPath("kitgallery.exe"), "/bars"))
            return false;
        frame = prog.WaitForWindow(nullptr, HOST_BARS_TITLE, e2e::kPatienceMs);
        if (!frame)
            return false;
        report = e2e::WaitForControl(frame, IDC_HOST_BARS_REPORT);
        return report && e2e::WaitForPaint(frame, 8, e2e::kPatienceMs) && e2e::BringToFront(frame);
    }
    // The report renewed: "key=value;" pairs.
    std::map<std::string, std::string> Report()
    {
        e2e::PostCommand(frame, ID_HOST_BARS_REPORT);
        e2e::Sync(frame);
        std::map<std::string, std::string> values;
        const std::string text = e2e::GetText(report);
        size_t at = 0;
        while (at < text.size()) {
            size_t end = text.find(';', at);
            if (end == std::string::npos)
                end = text.size();
            const std::string pair = text.substr(at, end - at);
            const size_t eq = pair.find('=');
            if (eq != std::string::npos)
                values[pair.substr(0, eq)] = pair.substr(eq + 1);
            at = end + 1;
        }
        return values;
    }
    std::string Value(const std::string& key) { return Report()[key]; }
    bool WaitForValue(const std::string& key, const std::string& value)
    {
        return WaitFor([&] { return Value(key) == value; });
    }
    // A reported rectangle ("l,t,r,b", frame client coordinates).
    RECT Rect(const std::string& key)
    {
        RECT r = {};
        const std::string v = Value(key);
        std::sscanf(v.c_str(), "%ld,%ld,%ld,%ld", &r.left, &r.top, &r.right, &r.bottom);
        return r;
    }
    // A real click at the rectangle's centre.
    void Click(const std::string& key, int dx = 0)
    {
        const RECT r = Rect(key);
        e2e::SendClick(frame, (r.left + r.right) / 2 + dx, (r.top + r.bottom) / 2);
    }
    void Hover(const std::string& key)
    {
        const RECT r = Rect(key);
        SendMove(frame, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    e2e::Program prog;
    HWND frame = nullptr;
    HWND report = nullptr;
};

#define EXPECT_VALUE_SOON(host, key, value) \
    EXPECT_TRUE((host).WaitForValue(key, value)) \
        << key << " is \"" << (host).Value(key) << "\" instead of \"" << (value) << "\""

TEST(KitBars, OwnerDataListSortsChecksFindsAndAsksForItsMenu)
{
    BarsHost host;
    ASSERT_TRUE(host.Start("kitbars_list"));
    auto r = host.Report();
    EXPECT_EQ(r["count"], "2000");
    EXPECT_EQ(r["sort"], "-1");
    EXPECT_EQ(r["row0"], "Schneider 0000");
    EXPECT_EQ(r["row1"], "\xD6zt\xFCrk 0001");
    ASSERT_TRUE(e2e::Screenshot(host.frame, e2e::OutPath("kitbars.png")));

    // A header click sorts the store's order; the list view keeps its count.
    host.Click("h0");
    EXPECT_VALUE_SOON(host, "sort", "0");
    r = host.Report();
    EXPECT_EQ(r["row0"], "Becker 0009");
    EXPECT_EQ(r["row1"], "Becker 0019");
    EXPECT_EQ(r["count"], "2000");

    // Clicks on the first row's box cycle 0 -> 1 -> 2 -> 0; a click beside
    // the box selects the row and leaves its check.
    const RECT row = host.Rect("r0");
    const int boxX = row.left + 8, boxY = (row.top + row.bottom) / 2;
    for (const char* state : {"1", "2", "0", "1"}) {
        SCOPED_TRACE(state);
        e2e::SendClick(host.frame, boxX, boxY);
        EXPECT_VALUE_SOON(host, "check0", state);
    }
    e2e::SendClick(host.frame, (row.left + row.right) / 2, boxY);
    EXPECT_VALUE_SOON(host, "sel", "0");
    EXPECT_EQ(host.Value("check0"), "1");
    EXPECT_EQ(host.Value("check1"), "0");

    // Type-ahead searches the sorted column from the selection on.
    e2e::SendKey('W');
    EXPECT_TRUE(WaitFor([&] { return host.Value("seltext").rfind("Wagner ", 0) == 0; }))
        << "selected: " << host.Value("seltext");
    EXPECT_NE(host.Value("top"), "0") << "the found row is scrolled into view";
    ASSERT_TRUE(e2e::SettledScreenshot(host.frame, e2e::OutPath("kitbars_list.png")));

    // The right click asks the parent for its menu.
    const RECT shown = host.Rect("r1");
    SendRightClick(host.frame, (shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2);
    EXPECT_VALUE_SOON(host, "menus", "1");

    EXPECT_TRUE(host.prog.CloseCleanly(host.frame));
}

TEST(KitBars, CommandGroupsPostTheirCommandsAndShrinkWhenShort)
{
    BarsHost host;
    ASSERT_TRUE(host.Start("kitbars_groups"));
    host.Click("g42510");
    EXPECT_VALUE_SOON(host, "cmd", "42510");
    // The disabled row posts nothing; the next enabled one does.
    host.Click("g42512");
    host.Click("g42514");
    EXPECT_VALUE_SOON(host, "cmd", "42514");
    EXPECT_EQ(host.Value("commands"), "2");
    host.Hover("g42513");
    ASSERT_TRUE(e2e::SettledScreenshot(host.frame, e2e::OutPath("kitbars_groups.png")));

    // Too short for every group: shortened and compact; taller again: whole.
    RECT window = {};
    GetWindowRect(host.frame, &window);
    const int total = std::stoi(host.Value("grouptotal"));
    const RECT first = host.Rect("g42510");
    SetWindowPos(host.frame, nullptr, 0, 0, window.right - window.left, first.top + total / 2 + 40,
                 SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_VALUE_SOON(host, "compact", "1");
    EXPECT_LT(std::stoi(host.Value("groupheight")), total);
    ASSERT_TRUE(e2e::SettledScreenshot(host.frame, e2e::OutPath("kitbars_short.png")));
    SetWindowPos(host.frame, nullptr, 0, 0, window.right - window.left, window.bottom - window.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_VALUE_SOON(host, "compact", "0");
    EXPECT_EQ(host.Value("groupheight"), std::to_string(total));

    // The banner posts its command; beside it nothing.
    const RECT banner = host.Rect("banner");
    ASSERT_FALSE(IsRectEmpty(&banner)) << "no banner reported";
    e2e::SendClick(host.frame, banner.left - 3, (banner.top + banner.bottom) / 2);
    host.Click("banner");
    EXPECT_VALUE_SOON(host, "cmd", "53265");
    EXPECT_EQ(host.Value("commands"), "3");

    EXPECT_TRUE(host.prog.CloseCleanly(host.frame));
}

TEST(KitBars, PageToolbarCommandsTooltipsAndDropDowns)
{
    BarsHost host;
    ASSERT_TRUE(host.Start("kitbars_toolbar"));
    const DWORD pid = host.prog.ProcessId();
    host.Click("b32772");
    EXPECT_VALUE_SOON(host, "cmd", "32772");

    // Resting on a button shows its command string as the tooltip.
    host.Hover("b32903");
    HWND tip = nullptr;
    EXPECT_TRUE(WaitFor([&] {
        tip = FindShown(pid, "tooltips_class32");
        return tip && e2e::GetText(tip) == "Suchen";
    })) << "tooltip: "
        << (tip ? e2e::GetText(tip) : std::string("none"));

    // The drop-down's menu opens below its button; the chosen command
    // reaches the frame.
    host.Click("b53262");
    HWND menu = nullptr;
    EXPECT_TRUE(WaitFor([&] { return (menu = FindShown(pid, "#32768")) != nullptr; })) << "no menu";
    if (menu) {
        RECT m = {};
        GetWindowRect(menu, &m);
        RECT button = host.Rect("b53262");
        MapWindowPoints(host.frame, nullptr, reinterpret_cast<POINT*>(&button), 2);
        EXPECT_NEAR(m.left, button.left, 4);
        EXPECT_NEAR(m.top, button.bottom, 4);
        // The pointer rests on the button while the menu is open: the
        // button's tooltip, due by now, does not come over the menu.
        Sleep(GetDoubleClickTime() + 300);
        HWND tipOverMenu = FindShown(pid, "tooltips_class32");
        EXPECT_EQ(tipOverMenu, nullptr) << "tooltip over the menu: " << e2e::GetText(tipOverMenu);
        ASSERT_TRUE(e2e::Screenshot(nullptr, e2e::OutPath("kitbars_dropdown.png")));
        e2e::SendKey(VK_DOWN);
        e2e::SendKey(VK_DOWN);
        e2e::SendKey(VK_RETURN);
    }
    EXPECT_VALUE_SOON(host, "cmd", std::to_string(ID_HOST_DROP_SECOND));
    EXPECT_EQ(host.Value("drops"), "1");
    EXPECT_EQ(host.Value("drop"), "1");

    // A drop-down registered without a menu shows the developer's box and
    // no menu, and says so to its caller once the box is closed.
    host.Click("b32903");
    HWND box = nullptr;
    EXPECT_TRUE(WaitFor([&] { return (box = FindShown(pid, "#32770")) != nullptr; })) << "no box";
    if (box) {
        EXPECT_EQ(e2e::GetText(GetDlgItem(box, 0xFFFF)), "no menu id (mytoolbar)");
        EXPECT_EQ(FindShown(pid, "#32768"), nullptr) << "a menu appeared";
        e2e::WaitForPaint(box);
        ASSERT_TRUE(e2e::Screenshot(nullptr, e2e::OutPath("kitbars_nomenu_box.png")));
        PostMessage(box, WM_COMMAND, IDOK, 0);
    }
    EXPECT_VALUE_SOON(host, "drops", "2");
    EXPECT_EQ(host.Value("drop"), "0");
    EXPECT_EQ(FindShown(pid, "#32768"), nullptr) << "a menu appeared";

    EXPECT_TRUE(host.prog.CloseCleanly(host.frame));
}

}  // namespace

/*
 * Opens popup menus of another process and captures them by polling that process's windows and the
 * screen. MenuPicture runs one try in a fixed order: main to the front, open(), the capture,
 * after(). The handle from open() goes into SettledMenuPicture, and the flag that comes back
 * decides whether an empty picture is worth another try.
 */
#include "tools/e2e/popupmenu.h"

#include "tools/e2e/driver.h"

#include <cstdio>

namespace e2e {

HWND WaitForPopupMenu(DWORD pid, DWORD timeoutMs)
{
    HWND menu = nullptr;
    WaitFor([&] { return (menu = FindTopWindow(pid, "#32768")) != nullptr; }, timeoutMs);
    return menu;
}

HWND PressForPopupMenu(DWORD pid, HWND bar, int fromRight, int toRight, DWORD waitMs)
{
    RECT r;
    if (!GetClientRect(bar, &r))
        return nullptr;
    BringToFront(GetAncestor(bar, GA_ROOT));
    Sync(bar);
    // With a right edge of 400, fromRight 10 and toRight 40, the presses land at x 390, 380 and
    // 370; 360 is left out.
    for (int x = r.right - fromRight; x > r.right - toRight; x -= 10) {
        PostMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, r.bottom / 2));
        if (HWND menu = WaitForPopupMenu(pid, waitMs))
            return menu;
        // Reached only when no menu came: after a success the button stays down, and releasing it
        // is left to the caller.
        PostMessageA(bar, WM_LBUTTONUP, 0, MAKELPARAM(x, r.bottom / 2));
        Sync(bar);
    }
    return nullptr;
}

std::string SettledMenuPicture(HWND menu, const std::string& name, bool* closedFirst)
{
    auto closed = [&] { return !IsWindow(menu) || !IsWindowVisible(menu); };
    std::string last;
    bool settled = false;
    bool gone = false;
    WaitFor([&] {
        if (closed())
            return gone = true;
        if (!ShowsAPopupMenu(menu) || !Screenshot(menu, OutPath(name)))
            return false;
        const std::string now = ReadBytes(OutPath(name));
        // The first capture never settles, as last is still empty then.
        settled = !now.empty() && now == last;
        last = now;
        return settled;
    },
            kPatienceMs);
    if (!closed()) {
        PostKey(menu, VK_ESCAPE);
        WaitFor(closed, kPatienceMs);
    }
    if (closedFirst)
        *closedFirst = gone;
    return settled ? last : std::string();
}

std::string MenuPicture(HWND main, const std::function<HWND()>& open, const std::function<void()>& after,
                        const std::string& name)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        BringToFront(main);
        Sync(main);
        HWND menu = open();
        bool gone = false;
        std::string picture = menu ? SettledMenuPicture(menu, name, &gone) : std::string();
        after();
        if (!picture.empty())
            return picture;
        if (menu && !gone)
            break;  // shown the whole wait but never settled
        fprintf(stderr, "%s: try %d: %s\n", name.c_str(), attempt + 1,
                menu ? "the menu closed before it settled" : "no menu opened");
    }
    return std::string();
}

}  // namespace e2e

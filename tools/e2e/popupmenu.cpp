#include "tools/e2e/popupmenu.h"

#include "tools/e2e/driver.h"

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
    for (int x = r.right - fromRight; x > r.right - toRight; x -= 10) {
        PostMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, r.bottom / 2));
        if (HWND menu = WaitForPopupMenu(pid, waitMs))
            return menu;
        PostMessageA(bar, WM_LBUTTONUP, 0, MAKELPARAM(x, r.bottom / 2));
        Sync(bar);
    }
    return nullptr;
}

std::string SettledMenuPicture(HWND menu, const std::string& name)
{
    std::string last;
    WaitFor([&] {
        if (!ShowsAPopupMenu(menu) || !Screenshot(menu, OutPath(name)))
            return false;
        const std::string now = ReadBytes(OutPath(name));
        const bool settled = !now.empty() && now == last;
        last = now;
        return settled;
    },
            kPatienceMs);
    PostKey(menu, VK_ESCAPE);
    WaitFor([&] { return !IsWindow(menu) || !IsWindowVisible(menu); }, kPatienceMs);
    return last;
}

}  // namespace e2e

#include "tools/e2e/popupmenu.h"

#include "tools/e2e/driver.h"

namespace e2e {

namespace {

struct MenuFind {
    DWORD pid;
    HWND found;
};

BOOL CALLBACK FindMenuWindow(HWND wnd, LPARAM lp)
{
    MenuFind* f = reinterpret_cast<MenuFind*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    if (pid == f->pid && IsWindowVisible(wnd) && ClassOf(wnd) == "#32768") {
        f->found = wnd;
        return FALSE;
    }
    return TRUE;
}

} // namespace

HWND WaitForPopupMenu(DWORD pid, DWORD timeoutMs)
{
    MenuFind f = { pid, nullptr };
    const DWORD start = GetTickCount();
    for (;;) {
        EnumWindows(FindMenuWindow, reinterpret_cast<LPARAM>(&f));
        if (f.found || GetTickCount() - start > timeoutMs)
            return f.found;
        Sleep(25);
    }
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

} // namespace e2e

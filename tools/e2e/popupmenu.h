#pragma once
// Popup menus of another process: a shown menu is a visible top-level
// window of class "#32768" there. Wine keeps menus per process, so the
// items cannot be read from here; tests choose them with keys.
#include <windows.h>

#include <functional>
#include <string>

namespace e2e {

// The visible popup menu of process pid, polled until timeout; null when
// none opened.
HWND WaitForPopupMenu(DWORD pid, DWORD timeoutMs);

// Presses the mouse on the bar at points from fromRight to toRight pixels
// left of its right edge, 10 apart, until a popup menu of process pid
// opens within waitMs; a press that opens none is released again. The
// bar's window is brought to the front first. The menu, or null.
HWND PressForPopupMenu(DWORD pid, HWND bar, int fromRight, int toRight, DWORD waitMs);

// The open menu's picture as PNG bytes, written to OutPath(name), then the
// menu closed with Escape. The menu draws its items one by one: the picture
// counts once the screen shows a menu there (ShowsAPopupMenu) and two
// captures in a row are the same. Empty when none settled or the menu
// closed first (*closedFirst then true).
std::string SettledMenuPicture(HWND menu, const std::string& name, bool* closedFirst = nullptr);

// The settled picture of the menu that open() shows (null when it showed
// none), with main brought to the front before each try. A menu closes
// when another program takes the foreground (other test programs share
// the display): one that closed before it settled, or did not open, is
// opened again, a few times. after() runs after each try, as the menu's
// caller needs (a button released). Empty when no try gave a picture.
std::string MenuPicture(HWND main, const std::function<HWND()>& open, const std::function<void()>& after,
                        const std::string& name);

}  // namespace e2e

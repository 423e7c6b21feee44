#pragma once
// The UI thread's mouse hook: one WH_MOUSE thread hook shared by every
// registered window. A window the cursor has just left gets a posted
// WM_MOUSEMOVE (WPARAM 0, the cursor in its client coordinates, so outside
// its client area); a window that asks for outside clicks gets
// WM_USER+99 for a left click outside it.
//
// The registry and the hook belong to the UI thread: the hook is installed
// by the first registration and removed when the last window goes.

#include "fw/ctrls.h"

// Posted to a registered window for a left click outside it.
#define WM_MOUSEHOOK_OUTSIDECLICK (WM_USER + 99)

// One registered window.
struct MouseHookWnd {
    HWND m_hWnd = nullptr;
    BOOL m_bInside = FALSE;        // the cursor was inside at the last move
    BOOL m_bOutsideClick = FALSE;  // report left clicks outside the window
};

class HookButton;

// Installs the hook when none is installed (FALSE when that fails), then adds
// an entry for the window (FALSE when memory runs out).
BOOL RegisterMouseHookWnd(HookButton* window);
// Removes every entry of the window; null removes all. The hook goes with the
// last entry.
void UnregisterMouseHookWnd(CWnd* window);

LRESULT CALLBACK MouseHookProc(int code, WPARAM message, LPARAM lParam);

// State seen by the tests.
int GetMouseHookWndCount(HWND hwnd);
BOOL IsMouseHookInstalled();
// The entry of the window (its first one), null when it has none.
MouseHookWnd* FindMouseHookWnd(HWND hwnd);

// Owner-drawn button base registered with the mouse hook while its window
// lives.
class HookButton : public CButton {
public:
    // Subclasses the template control and registers it; FALSE only when the
    // subclassing fails.
    BOOL SubclassAndHook(UINT id, CWnd* parent);

    void DrawItem(LPDRAWITEMSTRUCT) override {}

    void OnDestroy();

    DECLARE_MESSAGE_MAP()
};

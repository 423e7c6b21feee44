/*
 * Watches the UI thread's mouse messages and tells registered windows when the cursor leaves them
 * or a left click lands outside them. The hook procedure passes moves and presses to two helpers,
 * which compare the screen position with each entry's window rectangle and post the result. The
 * entries, the hook handle and the last position live in one shared state object without locking,
 * so all calls belong on the UI thread. The hook lasts as long as there are entries, and a
 * HookButton removes its own on destruction.
 */
#include "ui/core/mousehook.h"

#include "base/uniarray.h"

namespace {

struct MouseHookState {
    Uni::BasicClassArrayT<MouseHookWnd> m_Windows;
    HHOOK m_hHook = nullptr;
    POINT m_LastPos = {0, 0};
};

MouseHookState& State()
{
    static MouseHookState s_State;
    return s_State;
}

LPARAM ClientPointParam(HWND hwnd, POINT screen)
{
    POINT p = screen;
    ::ScreenToClient(hwnd, &p);
    // The casts keep negative coordinates intact in 16 bits: x = -5 is packed as 0xFFFB, which
    // GET_X_LPARAM turns back into -5.
    return MAKELPARAM((WORD)(short)p.x, (WORD)(short)p.y);
}

void OnHookMove(POINT pos)
{
    MouseHookState& s = State();
    // Repeated messages for an unmoved cursor are dropped before the window list is walked.
    if (pos.x == s.m_LastPos.x && pos.y == s.m_LastPos.y)
        return;
    s.m_LastPos = pos;
    for (int i = 0; i < s.m_Windows.GetSize(); i++) {
        MouseHookWnd* w = s.m_Windows.GetAt(i);
        RECT r;
        if (!::GetWindowRect(w->m_hWnd, &r))
            continue;
        if (::PtInRect(&r, pos)) {
            w->m_bInside = TRUE;
        } else if (w->m_bInside) {
            // Clearing the flag first means one message per departure; the next comes only after
            // the cursor has been seen inside again.
            w->m_bInside = FALSE;
            ::PostMessageA(w->m_hWnd, WM_MOUSEMOVE, 0, ClientPointParam(w->m_hWnd, pos));
        }
    }
}

void OnHookClick(POINT pos)
{
    MouseHookState& s = State();
    for (int i = 0; i < s.m_Windows.GetSize(); i++) {
        MouseHookWnd* w = s.m_Windows.GetAt(i);
        RECT r;
        // Registration leaves m_bOutsideClick off. It can be switched on through the entry that
        // FindMouseHookWnd returns.
        if (!w->m_bOutsideClick || !::GetWindowRect(w->m_hWnd, &r) || ::PtInRect(&r, pos))
            continue;
        ::PostMessageA(w->m_hWnd, WM_MOUSEHOOK_OUTSIDECLICK, 0, ClientPointParam(w->m_hWnd, pos));
    }
}

}  // namespace

LRESULT CALLBACK MouseHookProc(int code, WPARAM message, LPARAM lParam)
{
    if (code >= 0 && lParam) {
        const MOUSEHOOKSTRUCT* m = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
        if (message == WM_MOUSEMOVE)
            OnHookMove(m->pt);
        else if (message == WM_LBUTTONDOWN)
            OnHookClick(m->pt);
    }
    // Every call is passed on, including negative codes, which a hook must forward without
    // processing.
    return ::CallNextHookEx(State().m_hHook, code, message, lParam);
}

BOOL RegisterMouseHookWnd(HookButton* window)
{
    MouseHookState& s = State();
    if (!window || !window->m_hWnd)
        return FALSE;
    if (!s.m_hHook) {
        // A hook limited to the current thread, with its procedure in this process, needs no
        // module handle.
        s.m_hHook = ::SetWindowsHookExA(WH_MOUSE, MouseHookProc, nullptr, ::GetCurrentThreadId());
        if (!s.m_hHook)
            return FALSE;
    }
    std::unique_ptr<MouseHookWnd> entry = s.m_Windows.NewItem();
    if (!entry)
        return FALSE;
    // There is no check for an existing entry, so registering a window twice gives two entries and
    // each posts its own messages.
    entry->m_hWnd = window->m_hWnd;
    return s.m_Windows.Add(std::move(entry)) >= 0;
}

void UnregisterMouseHookWnd(CWnd* window)
{
    MouseHookState& s = State();
    if (!window) {
        s.m_Windows.RemoveAll();
    } else {
        // Every entry of the window goes: one left behind would keep the hook
        // and post to a dead (or reused) handle.
        for (int i = s.m_Windows.GetSize() - 1; i >= 0; i--) {
            // The loop runs backwards because RemoveAt shifts the later entries down; going
            // forwards would skip the one after each removal.
            if (s.m_Windows.GetAt(i)->m_hWnd == window->m_hWnd)
                s.m_Windows.RemoveAt(i);
        }
    }
    if (s.m_Windows.IsEmpty() && s.m_hHook) {
        ::UnhookWindowsHookEx(s.m_hHook);
        s.m_hHook = nullptr;
    }
}

int GetMouseHookWndCount(HWND hwnd)
{
    MouseHookState& s = State();
    int n = 0;
    for (int i = 0; i < s.m_Windows.GetSize(); i++)
        n += s.m_Windows.GetAt(i)->m_hWnd == hwnd;
    return n;
}

BOOL IsMouseHookInstalled()
{
    return State().m_hHook != nullptr;
}

MouseHookWnd* FindMouseHookWnd(HWND hwnd)
{
    MouseHookState& s = State();
    for (int i = 0; i < s.m_Windows.GetSize(); i++) {
        if (s.m_Windows.GetAt(i)->m_hWnd == hwnd)
            return s.m_Windows.GetAt(i);
    }
    return nullptr;
}

BEGIN_MESSAGE_MAP(HookButton, CButton)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL HookButton::SubclassAndHook(UINT id, CWnd* parent)
{
    if (!SubclassDlgItem(id, parent))
        return FALSE;
    // The result is dropped on purpose of the return value's meaning: the button works as a
    // control even without mouse tracking.
    RegisterMouseHookWnd(this);
    return TRUE;
}

void HookButton::OnDestroy()
{
    // This must happen while m_hWnd is still set, because entries are matched by handle.
    UnregisterMouseHookWnd(this);
    Default();
}

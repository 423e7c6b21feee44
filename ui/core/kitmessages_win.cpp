/*
 * Both ends of the background request between a transparent control and its parent: one sends its
 * own area in parent coordinates, the other checks the request before reading the rectangle.
 */
#include "ui/core/kitmessages.h"
#include "fw/wnd.h"

LRESULT AskParentToRepaint(CWnd* control)
{
    HWND parent = control && control->m_hWnd ? ::GetParent(control->m_hWnd) : nullptr;
    if (!parent)
        return 0;
    RECT r;
    ::GetClientRect(control->m_hWnd, &r);
    ::MapWindowPoints(control->m_hWnd, parent, (POINT*)&r, 2);
    return ::SendMessageA(parent, WM_KIT_REPAINT_RECT, (WPARAM)control->m_hWnd, (LPARAM)&r);
}

bool ReadRepaintRequest(HWND parent, WPARAM wParam, LPARAM lParam, RECT& rect)
{
    HWND sender = (HWND)wParam;
    // InSendMessage is true for a message sent from another thread. These tests must come before
    // lParam is dereferenced.
    if (!lParam || !sender || !parent || ::InSendMessage() || ::GetParent(sender) != parent)
        return false;
    rect = *(const RECT*)lParam;
    return rect.right > rect.left && rect.bottom > rect.top;
}

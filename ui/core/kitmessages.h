#pragma once
// Window messages of the kit, one numbering for all controls.

#include "fw/platform.h"

enum : UINT {
    WM_KIT_GROUP_TOGGLE = WM_USER + 10,
    WM_KIT_GROUP_ITEMCLICK = WM_USER + 11,
    WM_KIT_OUTSIDE_CLICK = WM_USER + 99,
    WM_KIT_LIST_SELECTION = WM_USER + 102,
    WM_KIT_LIST_ITEMSTATE = WM_USER + 103,
    // Parent: repaint your background into the RECT* in lParam (parent
    // client coordinates); wParam is the sending child. A list also posts
    // it to itself with (cx, cy).
    WM_KIT_REPAINT_RECT = WM_USER + 104,
    WM_KIT_LIST_CONTEXTMENU = WM_USER + 105,
    WM_KIT_CHECKBOX_QUERY = WM_USER + 106,
    // Options list: the link of entry wParam as drawn now, into the RECT*
    // in lParam (client coordinates, scrolled); 0 for an entry without a
    // drawn link or while a new layout waits for the next paint.
    WM_KIT_OPTION_LINKRECT = WM_USER + 107,
};

// The colour that means "transparent" in a kit control.
const COLORREF kKitTransparent = 0x010101;

#ifdef _WIN32
class CWnd;
// A transparent control asks its parent to paint the parent's background
// under it. The message is sent, never posted: the rectangle lives on the
// caller's stack only for the duration of the call.
LRESULT AskParentToRepaint(CWnd* control);
// The parent's side: the rectangle of a WM_KIT_REPAINT_RECT that parent
// may paint, or false for a request to ignore. The rectangle is a pointer
// into the sender's stack, so only a direct child of parent on parent's own
// thread may ask; a null or empty rectangle asks for nothing.
bool ReadRepaintRequest(HWND parent, WPARAM wParam, LPARAM lParam, RECT& rect);
#endif

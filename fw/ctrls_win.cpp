/*
 * Routes reflected owner-draw messages to the controls' virtual methods and implements the text
 * and selection calls that need more than one message. A message that is not an owner-draw one
 * goes on to CWnd::OnChildNotify.
 */
#include "fw/ctrls.h"

namespace {

// Returns TRUE when the message was handled. The template lets combo and list boxes share the
// dispatch, although their virtual methods have no common base.
template <typename Control>
BOOL OwnerDrawNotify(Control* control, UINT message, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_DRAWITEM:
        control->DrawItem((LPDRAWITEMSTRUCT)lParam);
        break;
    case WM_MEASUREITEM:
        control->MeasureItem((LPMEASUREITEMSTRUCT)lParam);
        break;
    case WM_COMPAREITEM: {
        // The comparison itself is the message's answer, so it must not be replaced by the TRUE
        // stored for the other messages.
        int r = control->CompareItem((LPCOMPAREITEMSTRUCT)lParam);
        if (result)
            *result = r;
        return TRUE;
    }
    case WM_DELETEITEM:
        control->DeleteItem((LPDELETEITEMSTRUCT)lParam);
        break;
    default:
        return FALSE;
    }
    if (result)
        *result = TRUE;
    return TRUE;
}

}  // namespace

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Buttons have no measure, compare or delete step, so drawing is the only message taken here.
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, result);
    DrawItem((LPDRAWITEMSTRUCT)lParam);
    if (result)
        *result = TRUE;
    return TRUE;
}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (OwnerDrawNotify(this, message, lParam, result))
        return TRUE;
    return CWnd::OnChildNotify(message, wParam, lParam, result);
}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (OwnerDrawNotify(this, message, lParam, result))
        return TRUE;
    return CWnd::OnChildNotify(message, wParam, lParam, result);
}

void CEdit::SetSel(int start, int end, BOOL noScroll)
{
    SendMessage(EM_SETSEL, start, end);
    if (!noScroll)
        SendMessage(EM_SCROLLCARET);
}

void CEdit::GetSel(int& start, int& end) const
{
    DWORD s = 0, e = 0;
    SendMessage(EM_GETSEL, (WPARAM)&s, (LPARAM)&e);
    start = (int)s;
    end = (int)e;
}

void CComboBox::GetLBText(int index, CString& text) const
{
    int n = GetLBTextLen(index);
    // Covers both an empty item (0) and a bad index (CB_ERR), which the caller cannot tell apart.
    if (n <= 0) {
        text.Empty();
        return;
    }
    // The reported length leaves out the terminator, hence n + 1: a text of 5 characters needs 6.
    n = (int)SendMessage(CB_GETLBTEXT, index, (LPARAM)text.GetBuffer(n + 1));
    text.ReleaseBuffer(n > 0 ? n : 0);
}

int CListBox::GetText(int index, CString& text) const
{
    int n = (int)SendMessage(LB_GETTEXTLEN, index);
    if (n <= 0) {
        text.Empty();
        // A bad index stays negative, while an empty item gives 0.
        return n < 0 ? n : 0;
    }
    n = (int)SendMessage(LB_GETTEXT, index, (LPARAM)text.GetBuffer(n + 1));
    text.ReleaseBuffer(n > 0 ? n : 0);
    return n;
}

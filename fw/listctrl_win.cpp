/*
 * Wraps list view messages in typed calls. Most methods fill an LVITEMA or LVCOLUMNA, or place
 * their inputs in the caller's RECT, and let the control answer; no item data is cached here.
 * OnChildNotify runs the other way and turns owner-draw messages into calls on this object.
 */
#include "fw/listctrl.h"

int CListCtrl::InsertItem(int index, LPCSTR text, int image)
{
    LVITEMA item = {};
    // A negative image leaves LVIF_IMAGE out, so the control ignores iImage.
    item.mask = LVIF_TEXT | (image >= 0 ? LVIF_IMAGE : 0);
    item.iItem = index;
    item.pszText = const_cast<char*>(text);
    item.iImage = image;
    return InsertItem(&item);
}

CString CListCtrl::GetItemText(int item, int subItem) const
{
    // The list view does not tell the length; grow until the text fits.
    for (int size = 256; size <= 65536; size *= 4) {
        CString text;
        LVITEMA lv = {};
        lv.iSubItem = subItem;
        lv.cchTextMax = size;
        lv.pszText = text.GetBuffer(size);
        int n = (int)SendMessage(LVM_GETITEMTEXTA, item, (LPARAM)&lv);
        text.ReleaseBuffer(n > 0 ? n : 0);
        // The control copies at most size - 1 characters, so 255 from a 256 buffer may be a cut
        // text and 1024 is tried next. A text of 65535 characters or more ends as an empty string.
        if (n < size - 1)
            return text;
    }
    return CString();
}

BOOL CListCtrl::SetItemText(int item, int subItem, LPCSTR text)
{
    LVITEMA lv = {};
    lv.iSubItem = subItem;
    lv.pszText = const_cast<char*>(text);
    return (BOOL)SendMessage(LVM_SETITEMTEXTA, item, (LPARAM)&lv);
}

DWORD_PTR CListCtrl::GetItemData(int item) const
{
    LVITEMA lv = {};
    lv.mask = LVIF_PARAM;
    lv.iItem = item;
    // 0 means either a failed call or a stored value of 0.
    return GetItem(&lv) ? (DWORD_PTR)lv.lParam : 0;
}

BOOL CListCtrl::SetItemData(int item, DWORD_PTR data)
{
    LVITEMA lv = {};
    lv.mask = LVIF_PARAM;
    lv.iItem = item;
    lv.lParam = (LPARAM)data;
    return SetItem(&lv);
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask)
{
    LVITEMA lv = {};
    lv.state = state;
    lv.stateMask = mask;
    // Bits outside mask keep their value, and item -1 applies the change to all items.
    return (BOOL)SendMessage(LVM_SETITEMSTATE, item, (LPARAM)&lv);
}

BOOL CListCtrl::GetItemRect(int item, RECT* r, UINT code) const
{
    // The message reads the wanted part from left before it overwrites the rectangle, so r is
    // input too.
    r->left = (LONG)code;
    return (BOOL)SendMessage(LVM_GETITEMRECT, item, (LPARAM)r);
}

BOOL CListCtrl::GetSubItemRect(int item, int subItem, int code, RECT* r) const
{
    r->top = subItem;
    r->left = code;
    return (BOOL)SendMessage(LVM_GETSUBITEMRECT, item, (LPARAM)r);
}

int CListCtrl::InsertColumn(int index, LPCSTR heading, int format, int width, int subItem)
{
    LVCOLUMNA col = {};
    // Negative width or subItem drops its flag, so the control does not read that field.
    col.mask = LVCF_TEXT | LVCF_FMT | (width >= 0 ? LVCF_WIDTH : 0) | (subItem >= 0 ? LVCF_SUBITEM : 0);
    col.fmt = format;
    col.pszText = const_cast<char*>(heading);
    col.cx = width;
    col.iSubItem = subItem;
    return (int)SendMessage(LVM_INSERTCOLUMNA, index, (LPARAM)&col);
}

BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_DRAWITEM)
        DrawItem((LPDRAWITEMSTRUCT)lParam);
    else if (message == WM_MEASUREITEM)
        MeasureItem((LPMEASUREITEMSTRUCT)lParam);
    else
        return CWnd::OnChildNotify(message, wParam, lParam, result);
    if (result)
        *result = TRUE;
    return TRUE;
}

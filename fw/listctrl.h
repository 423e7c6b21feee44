/*
 * Turns method calls into LVM_ and HDM_ messages sent to the control's window, which holds the
 * rows, columns and selection; the classes keep no state of their own. Results are the control's
 * replies cast to the expected type, so failure shows up as the message defines it, often FALSE or
 * -1. Structures are passed by address and their mask field tells the control which members to
 * read or fill. The ANSI message variants are named explicitly, so text is char whatever the
 * build's character set.
 */
#pragma once
// Thin wrappers of the list view and its header. An owner-drawn report list
// (LVS_OWNERDRAWFIXED) gets WM_DRAWITEM and WM_MEASUREITEM reflected to
// DrawItem and MeasureItem.

#include "fw/wnd.h"

class CHeaderCtrl : public CWnd {
public:
    int GetItemCount() const { return (int)SendMessage(HDM_GETITEMCOUNT); }
    BOOL GetItem(int index, HDITEMA* item) const { return (BOOL)SendMessage(HDM_GETITEMA, index, (LPARAM)item); }
    BOOL SetItem(int index, HDITEMA* item) { return (BOOL)SendMessage(HDM_SETITEMA, index, (LPARAM)item); }
    BOOL GetItemRect(int index, RECT* r) const { return (BOOL)SendMessage(HDM_GETITEMRECT, index, (LPARAM)r); }
};

class CListCtrl : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        // WS_CHILD is added here; the caller's style supplies the view type and the other LVS_
        // flags.
        return CWnd::CreateEx(0, WC_LISTVIEWA, "", style | WS_CHILD, rect, parent, id);
    }

    int GetItemCount() const { return (int)SendMessage(LVM_GETITEMCOUNT); }
    // Sends no flags, so an owner-data list repaints all its visible rows. For other lists the
    // count just reserves memory and adds no rows.
    BOOL SetItemCount(int count) { return (BOOL)SendMessage(LVM_SETITEMCOUNT, count, 0); }
    // Owner-data lists (LVS_OWNERDATA): the row count with LVSICF_* flags
    // (LVSICF_NOINVALIDATEALL, LVSICF_NOSCROLL); the list view then asks for
    // each visible cell with LVN_GETDISPINFO.
    BOOL SetItemCountEx(int count, DWORD flags = LVSICF_NOINVALIDATEALL)
    {
        return (BOOL)SendMessage(LVM_SETITEMCOUNT, count, flags);
    }
    BOOL IsOwnerData() const { return (GetStyle() & LVS_OWNERDATA) != 0; }
    int InsertItem(int index, LPCSTR text, int image = -1);
    // Returns the index the row really got, which in a sorted list can differ from the one asked
    // for, or -1 on failure.
    int InsertItem(const LVITEMA* item) { return (int)SendMessage(LVM_INSERTITEMA, 0, (LPARAM)item); }
    BOOL DeleteItem(int index) { return (BOOL)SendMessage(LVM_DELETEITEM, index); }
    BOOL DeleteAllItems() { return (BOOL)SendMessage(LVM_DELETEALLITEMS); }
    // The caller sets mask, iItem and iSubItem first, and for LVIF_TEXT also a buffer in pszText
    // with its size in cchTextMax.
    BOOL GetItem(LVITEMA* item) const { return (BOOL)SendMessage(LVM_GETITEMA, 0, (LPARAM)item); }
    BOOL SetItem(const LVITEMA* item) { return (BOOL)SendMessage(LVM_SETITEMA, 0, (LPARAM)item); }
    CString GetItemText(int item, int subItem) const;
    BOOL SetItemText(int item, int subItem, LPCSTR text);
    DWORD_PTR GetItemData(int item) const;
    BOOL SetItemData(int item, DWORD_PTR data);
    UINT GetItemState(int item, UINT mask) const { return (UINT)SendMessage(LVM_GETITEMSTATE, item, mask); }
    BOOL SetItemState(int item, UINT state, UINT mask);
    // The search begins after start, so pass -1 to include row 0, then the last result to
    // continue; -1 means no further match. With LVNI_SELECTED this walks the selection.
    int GetNextItem(int start, UINT flags) const { return (int)SendMessage(LVM_GETNEXTITEM, start, flags); }
    UINT GetSelectedCount() const { return (UINT)SendMessage(LVM_GETSELECTEDCOUNT); }
    BOOL GetCheck(int item) const { return ((GetItemState(item, LVIS_STATEIMAGEMASK) >> 12) - 1) > 0; }
    // The check box is a state image kept in bits 12 to 15: image 2 is checked (0x2000) and image
    // 1 unchecked (0x1000). The mask limits the change to those bits, so selection and focus stay
    // as they are.
    BOOL SetCheck(int item, BOOL check = TRUE) { return SetItemState(item, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK); }
    BOOL EnsureVisible(int item, BOOL partialOk) { return (BOOL)SendMessage(LVM_ENSUREVISIBLE, item, partialOk); }
    BOOL GetItemRect(int item, RECT* r, UINT code) const;
    BOOL GetSubItemRect(int item, int subItem, int code, RECT* r) const;
    // The caller fills info->pt in client coordinates; the control writes the flags and the item
    // back. The result is -1 when no item is hit.
    int HitTest(LVHITTESTINFO* info) const { return (int)SendMessage(LVM_HITTEST, 0, (LPARAM)info); }
    int SubItemHitTest(LVHITTESTINFO* info) { return (int)SendMessage(LVM_SUBITEMHITTEST, 0, (LPARAM)info); }
    int GetTopIndex() const { return (int)SendMessage(LVM_GETTOPINDEX); }
    int GetCountPerPage() const { return (int)SendMessage(LVM_GETCOUNTPERPAGE); }
    BOOL Scroll(SIZE s) { return (BOOL)SendMessage(LVM_SCROLL, s.cx, s.cy); }
    // Only marks the rows from first to last, both included, for repainting; they are drawn with
    // the next WM_PAINT.
    BOOL RedrawItems(int first, int last) { return (BOOL)SendMessage(LVM_REDRAWITEMS, first, last); }
    // The compare function receives the item data of two rows, not their indexes, with data as its
    // third argument. Rows therefore need item data that tells them apart.
    BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data) { return (BOOL)SendMessage(LVM_SORTITEMS, data, (LPARAM)compare); }

    int InsertColumn(int index, LPCSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    BOOL DeleteColumn(int index) { return (BOOL)SendMessage(LVM_DELETECOLUMN, index); }
    BOOL GetColumn(int index, LVCOLUMNA* column) const { return (BOOL)SendMessage(LVM_GETCOLUMNA, index, (LPARAM)column); }
    BOOL SetColumn(int index, const LVCOLUMNA* column) { return (BOOL)SendMessage(LVM_SETCOLUMNA, index, (LPARAM)column); }
    int GetColumnWidth(int index) const { return (int)SendMessage(LVM_GETCOLUMNWIDTH, index); }
    // The width travels in the low 16 bits of the parameter, so it must fit in a word.
    BOOL SetColumnWidth(int index, int width) { return (BOOL)SendMessage(LVM_SETCOLUMNWIDTH, index, MAKELPARAM(width, 0)); }
    // The cast is unchecked. CHeaderCtrl adds only non-virtual methods that send messages, and it
    // must stay free of fields and virtual functions because the object behind the pointer may be
    // a plain CWnd.
    CHeaderCtrl* GetHeaderCtrl() const { return static_cast<CHeaderCtrl*>(CWnd::FromHandle((HWND)SendMessage(LVM_GETHEADER))); }

    DWORD GetExtendedStyle() const { return (DWORD)SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE); }
    // The mask argument is 0, which makes the control replace all extended styles. To add one,
    // pass GetExtendedStyle() combined with the new bit. Returns the previous styles.
    DWORD SetExtendedStyle(DWORD style) { return (DWORD)SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style); }
    // Hands over the raw handle, so the CImageList must outlive its use by the control. A null
    // list removes the current one; the previous handle is returned.
    HIMAGELIST SetImageList(CImageList* list, int which) { return (HIMAGELIST)SendMessage(LVM_SETIMAGELIST, which, (LPARAM)(list ? list->m_hImageList : nullptr)); }
    COLORREF SetBkColor(COLORREF c) { return (COLORREF)SendMessage(LVM_SETBKCOLOR, 0, c); }
    COLORREF SetTextBkColor(COLORREF c) { return (COLORREF)SendMessage(LVM_SETTEXTBKCOLOR, 0, c); }
    COLORREF SetTextColor(COLORREF c) { return (COLORREF)SendMessage(LVM_SETTEXTCOLOR, 0, c); }

    // The empty bodies let a list without owner drawing ignore both calls; an owner-drawn list
    // overrides DrawItem, or its rows stay unpainted.
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    // Left as it is, the row height keeps the value it arrived with in the structure.
    virtual void MeasureItem(LPMEASUREITEMSTRUCT) {}
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

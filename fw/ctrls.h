/*
 * Turns method calls on buttons, statics, edits, combo boxes and list boxes into the matching
 * window messages. The objects keep no copy of the control's state, so a call is useful only while
 * a window is attached, and most results are the control's raw answer, with negative values for
 * errors. Each Create adds WS_CHILD but not WS_VISIBLE, which the caller must pass. For owner
 * drawing, OnChildNotify receives the reflected parent message and calls a virtual method that
 * derived classes override.
 */
#pragma once
// Thin wrappers of the standard controls. Owner-drawn controls get their
// WM_DRAWITEM (and WM_MEASUREITEM, WM_COMPAREITEM, WM_DELETEITEM) reflected
// from the parent to the virtual DrawItem and friends.

#include "fw/wnd.h"

class CButton : public CWnd {
public:
    BOOL Create(LPCSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::CreateEx(0, "BUTTON", caption, style | WS_CHILD, rect, parent, id);
    }
    int GetCheck() const { return (int)SendMessage(BM_GETCHECK); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, check); }
    // A set of flags, to be tested with a mask: a checked button that has the focus gives
    // BST_CHECKED | BST_FOCUS, 1 + 8 = 9, which equals neither flag.
    UINT GetState() const { return (UINT)SendMessage(BM_GETSTATE); }
    // Changes only the pressed look; the check state stays as it is.
    void SetState(BOOL highlight) { SendMessage(BM_SETSTATE, highlight); }
    // The low 16 bits hold the button's own styles: 0x50010009 (child, visible, tab stop, auto
    // radio button) gives 0x0009.
    UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }
    // Returns the previous bitmap, or null. The button does not delete either one, so the caller
    // keeps ownership of both.
    HBITMAP SetBitmap(HBITMAP bitmap) { return (HBITMAP)SendMessage(BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)bitmap); }
    HICON SetIcon(HICON icon) { return (HICON)SendMessage(BM_SETIMAGE, IMAGE_ICON, (LPARAM)icon); }

    // An owner-drawn button stays blank unless this is overridden.
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CStatic : public CWnd {
public:
    // Statics left with the default id share it, so GetDlgItem cannot tell them apart; pass a
    // distinct id for one that must be found later.
    BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF)
    {
        return CWnd::CreateEx(0, "STATIC", text, style | WS_CHILD, rect, parent, id);
    }
    HBITMAP SetBitmap(HBITMAP bitmap) { return (HBITMAP)SendMessage(STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)bitmap); }
    HICON SetIcon(HICON icon) { return (HICON)SendMessage(STM_SETICON, (WPARAM)icon); }
};

class CEdit : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::CreateEx(0, "EDIT", "", style | WS_CHILD, rect, parent, id);
    }
    // SetSel(0, -1) selects the whole text, and a start of -1 removes the selection. The caret is
    // scrolled into view unless noScroll is set.
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    void GetSel(int& start, int& end) const;
    // Without a selection the text is inserted at the caret.
    void ReplaceSel(LPCSTR text, BOOL canUndo = FALSE) { SendMessage(EM_REPLACESEL, canUndo, (LPARAM)text); }
    // 0 means the control's largest limit, not an empty edit. The limit holds for user input, not
    // for text set by the program.
    void LimitText(int max = 0) { SendMessage(EM_LIMITTEXT, max); }
    BOOL SetReadOnly(BOOL readOnly = TRUE) { return (BOOL)SendMessage(EM_SETREADONLY, readOnly); }
    int GetLineCount() const { return (int)SendMessage(EM_GETLINECOUNT); }
    // The left margin goes into the low word and the right one into the high word, in pixels: 4
    // and 6 are sent as 0x00060004.
    void SetMargins(UINT left, UINT right) { SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(left, right)); }
};

class CComboBox : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::CreateEx(0, "COMBOBOX", "", style | WS_CHILD, rect, parent, id);
    }
    // In a sorted combo box the new item need not be last, so use the returned index for
    // SetItemData.
    int AddString(LPCSTR text) { return (int)SendMessage(CB_ADDSTRING, 0, (LPARAM)text); }
    // An index of -1 appends. The list is not sorted, even with CBS_SORT.
    int InsertString(int index, LPCSTR text) { return (int)SendMessage(CB_INSERTSTRING, index, (LPARAM)text); }
    int DeleteString(UINT index) { return (int)SendMessage(CB_DELETESTRING, index); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int GetCount() const { return (int)SendMessage(CB_GETCOUNT); }
    int GetCurSel() const { return (int)SendMessage(CB_GETCURSEL); }
    // -1 clears the selection. The parent gets no CBN_SELCHANGE for a change made this way.
    int SetCurSel(int index) { return (int)SendMessage(CB_SETCURSEL, index); }
    int GetLBTextLen(int index) const { return (int)SendMessage(CB_GETLBTEXTLEN, index); }
    void GetLBText(int index, CString& text) const;
    int SetItemData(int index, DWORD_PTR data) { return (int)SendMessage(CB_SETITEMDATA, index, (LPARAM)data); }
    // An error comes back as CB_ERR (-1), which looks the same as a stored value of -1.
    DWORD_PTR GetItemData(int index) const { return (DWORD_PTR)SendMessage(CB_GETITEMDATA, index); }
    // Matches a prefix without regard to case. The search begins after start and wraps around, so
    // -1 searches from the first item.
    int FindString(int start, LPCSTR text) const { return (int)SendMessage(CB_FINDSTRING, start, (LPARAM)text); }
    int FindStringExact(int start, LPCSTR text) const { return (int)SendMessage(CB_FINDSTRINGEXACT, start, (LPARAM)text); }
    int SelectString(int start, LPCSTR text) { return (int)SendMessage(CB_SELECTSTRING, start, (LPARAM)text); }
    // Index -1 sets the height of the selection field instead of that of the list items.
    int SetItemHeight(int index, UINT height) { return (int)SendMessage(CB_SETITEMHEIGHT, index, height); }
    int GetItemHeight(int index) const { return (int)SendMessage(CB_GETITEMHEIGHT, index); }
    void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, show); }
    BOOL GetDroppedState() const { return (BOOL)SendMessage(CB_GETDROPPEDSTATE); }
    int SetDroppedWidth(UINT width) { return (int)SendMessage(CB_SETDROPPEDWIDTH, width); }
    BOOL LimitText(int max) { return (BOOL)SendMessage(CB_LIMITTEXT, max); }
    BOOL SetEditSel(int start, int end) { return (BOOL)SendMessage(CB_SETEDITSEL, 0, MAKELONG(start, end)); }

    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    virtual void MeasureItem(LPMEASUREITEMSTRUCT) {}
    // Return -1, 0 or 1 for the sort order. The base calls all items equal, so a sorted
    // owner-drawn box without strings needs an override.
    virtual int CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
    // The place to release what an item's data points to when the item goes away.
    virtual void DeleteItem(LPDELETEITEMSTRUCT) {}
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CListBox : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::CreateEx(0, "LISTBOX", "", style | WS_CHILD, rect, parent, id);
    }
    int AddString(LPCSTR text) { return (int)SendMessage(LB_ADDSTRING, 0, (LPARAM)text); }
    int InsertString(int index, LPCSTR text) { return (int)SendMessage(LB_INSERTSTRING, index, (LPARAM)text); }
    int DeleteString(UINT index) { return (int)SendMessage(LB_DELETESTRING, index); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    int GetCount() const { return (int)SendMessage(LB_GETCOUNT); }
    int GetCurSel() const { return (int)SendMessage(LB_GETCURSEL); }
    // Meant for single-selection lists. Passing -1 clears the selection and returns LB_ERR
    // although nothing failed.
    int SetCurSel(int index) { return (int)SendMessage(LB_SETCURSEL, index); }
    int GetText(int index, CString& text) const;
    int SetItemData(int index, DWORD_PTR data) { return (int)SendMessage(LB_SETITEMDATA, index, (LPARAM)data); }
    DWORD_PTR GetItemData(int index) const { return (DWORD_PTR)SendMessage(LB_GETITEMDATA, index); }
    int SetItemHeight(int index, UINT height) { return (int)SendMessage(LB_SETITEMHEIGHT, index, height); }
    int GetItemRect(int index, RECT* r) const { return (int)SendMessage(LB_GETITEMRECT, index, (LPARAM)r); }
    int GetTopIndex() const { return (int)SendMessage(LB_GETTOPINDEX); }
    int SetTopIndex(int index) { return (int)SendMessage(LB_SETTOPINDEX, index); }

    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    virtual void MeasureItem(LPMEASUREITEMSTRUCT) {}
    virtual int CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
    virtual void DeleteItem(LPDELETEITEMSTRUCT) {}
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

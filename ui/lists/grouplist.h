#pragma once
// CNewGroupList: a vertically scrolling column of up to 20 collapsible
// child groups. The owner creates the children (CGroupChildWnd windows with
// the list as parent) and puts them into the slots with AddChild; the list
// only places them, it never creates or deletes one. The layout runs at the
// next paint after anything changed (DrawItem draws nothing else).
//
// Messages: WM_KIT_GROUP_TOGGLE (wParam child index) collapses or expands a
// child; WM_KIT_GROUP_ITEMCLICK (wParam child index, lParam item index)
// posts WM_COMMAND to the parent with the item's command id (or, with
// m_bPostItemCommands clear, the list's own id). Out-of-range indexes do
// nothing; both return 0.

#include "fw/ctrls.h"
#include "ui/core/kitmessages.h"

// What the list needs of a group: its items' texts and command ids, and its
// height, measured at its current width when a layout is due.
class CGroupChildWnd : public CWnd {
public:
    static const int kMaxItems = 20;
    static const int kCollapsedHeight = 24;

    // The item's index, -1 when the group is full.
    int AddItem(const CString& text, UINT commandId);

    // 0 without a window, 24 collapsed, else the items' height + 36 (the
    // items measured first when a layout is due).
    int GetGroupHeight();
    // Measures every item's text in the rectangle (35 in from the left, 5
    // from the right), word-wrapped, in the UI font at m_nFontSize.
    void MeasureGroupItems(CDC* dc, int left, int top, int right, int bottom);

    CString m_ItemTexts[kMaxItems];
    UINT m_ItemIds[kMaxItems] = {};
    int m_ItemHeights[kMaxItems] = {};
    int m_nItemsHeight = 0;
    CSize m_XSize;
    BOOL m_bNeedsLayout = TRUE;
    int m_nItemCount = 0;
    BOOL m_bCollapsed = FALSE;
    int m_nFontSize = 90;

protected:
    // A new width re-wraps the texts.
    void OnSize(UINT type, int cx, int cy);

    DECLARE_MESSAGE_MAP()
};

class CNewGroupList : public CButton {
public:
    static const int kMaxChildren = 20;
    static const int kScrollStep = 10;

    CNewGroupList();

    // The slot index, -1 when all slots are taken or child is null.
    int AddChild(CGroupChildWnd* child);
    CGroupChildWnd* GetChild(int index) const;
    int GetScrollPosition() const { return m_nScrollPos; }
    int GetScrollMaximum() const { return m_nScrollMax; }
    // Lays the children out now (also done by the next paint when due).
    void LayoutChildren();

    void DrawItem(LPDRAWITEMSTRUCT dis) override;

    int m_nMargin;
    int m_nSpacing;
    CGroupChildWnd* m_pChildren[kMaxChildren] = {};
    CRect m_ChildRects[kMaxChildren];
    int m_nChildCount = 0;
    BOOL m_bNeedsLayout = TRUE;
    int m_nScrollPos = 0;
    int m_nScrollMax = 0;
    COLORREF m_crBackground;
    BOOL m_bPostItemCommands = TRUE;

protected:
    void ScrollTo(int position);

    LRESULT OnToggleGroup(WPARAM index, LPARAM);
    LRESULT OnItemClick(WPARAM index, LPARAM item);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* dc);

    DECLARE_MESSAGE_MAP()
};

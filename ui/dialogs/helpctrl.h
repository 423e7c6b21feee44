#pragma once
// CNewHelpCtrl: the help pane of kit dialogs and property sheets, an
// owner-drawn button at the right edge of its window. It shows its window
// text with a small mark-up of its own and a toggle icon in its top corner;
// clicks on the icon or a link reach the owner as BN_CLICKED (id 49321).
// Collapsing, resizing and choosing the text are the owner's work.
//
// The pane is normally a member of its owner; m_bAutoDelete is set only for
// a pane made on the heap.

#include "base/arrays.h"
#include "fw/ctrls.h"
#include "fw/imagelist.h"
#include "ui/markup/dlgmarkup_logic.h"

class CNewHelpCtrl : public CButton {
public:
    CNewHelpCtrl();
    ~CNewHelpCtrl() override;

    COLORREF m_crBack = 0xFFFFFF;  // 0x010101: the parent paints under the pane
    COLORREF m_crText;             // palette 79
    COLORREF m_crHeading;          // palette 78: "<h1>" and "<blue>"
    COLORREF m_crDisabledLink = 0xC0C0C0;
    COLORREF m_crLink;        // palette 44
    COLORREF m_crLine;        // palette 6
    int m_nClickedArea = -1;  // 0 toggle icon, 1.. links in text order
    CRectArray m_HitAreas;    // rebuilt at every paint
    int m_nLargeLineHeight = 10;
    HCURSOR m_hHandCursor = nullptr;
    CImageList m_ToggleImages;
    BOOL m_bCollapsed = FALSE;

    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    // Lays the window text out in the rectangle, draws it, records the link
    // areas; the height used.
    int DrawHelpText(CDC* dc, int left, int top, int right, int bottom);
    static BOOL NextHelpToken(CString& token, CString& rest, int& kind)
    {
        return ::NextHelpToken(token, rest, kind);
    }
    // Index of the hit area holding the point (client coordinates), -1 none.
    int HitTest(int x, int y) const;

    void OnMouseMove(UINT flags, CPoint point);
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnDestroy();
    void OnLButtonDown(UINT flags, CPoint point);

    DECLARE_MESSAGE_MAP()
};

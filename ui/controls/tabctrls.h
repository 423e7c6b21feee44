#pragma once
// Owner-drawn tab strips. CMyTabCtrl: a horizontal strip of up to 30 text
// tabs from its "|"-separated window text, laid out lazily at the next
// paint. CLeftTabCtrl: a vertical list of tabs with an icon each. Both paint
// into a memory bitmap and copy it in one BitBlt; the owner reads and writes
// the selected index directly and hears of clicks through WM_COMMAND.

#include "fw/array.h"
#include "base/xfont.h"
#include "fw/imagelist.h"
#include "ui/core/mousehook.h"
#include "ui/controls/tabctrls_logic.h"

class CMyTabCtrl : public HookButton {
public:
    CMyTabCtrl();

    BOOL m_bFlat = FALSE;
    BOOL m_bRightToLeft = FALSE;
    BOOL m_bHoverTracking = FALSE;
    int m_nLayoutFlags = kTabBottom;
    COLORREF m_SelectedFill = 0;      // 0 = none; end colour of per-tab gradients
    COLORREF m_SelectedFillText = 0;  // 0 = keep
    COLORREF m_UnselectedFill;
    COLORREF m_UnselectedText;
    COLORREF m_Background;
    COLORREF m_SelectedText;
    COLORREF m_SeparatorColor;
    COLORREF m_OutlineColor;
    int m_nFontSize = 90;
    HCURSOR m_hHandCursor;
    BOOL m_bLayoutNeeded = TRUE;
    int m_nSelected = 0;
    int m_nHovered = -1;
    CString m_Captions[kMaxTabs];
    RECT m_TabRects[kMaxTabs] = {};
    COLORREF m_TabColors[kMaxTabs] = {};
    BOOL m_bTabVisible[kMaxTabs];
    int m_nCount = 0;

    // The tab under the point, -1 for none or while the layout is pending.
    int HitTest(int x, int y) const;
    int GetCurSel() const { return m_nSelected; }
    // Computes the tab rectangles from the window text on the DC.
    void Layout(CDC* dc);

    void DrawItem(LPDRAWITEMSTRUCT dis) override;

    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnSize(UINT type, int cx, int cy);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnCaptureChanged(CWnd* other);
    void OnMouseMove(UINT flags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    SIZE m_Pad = {20, 2};
    int m_nPressedFrom = -1;  // the selection before the press in progress moved it
    void CancelPress();
    void DrawClassic(CDC* dc, const RECT& client, CFont* normal, CFont* bold);
    void DrawFlat(CDC* dc, CFont* normal);
};

class CLeftTabCtrl : public CButton {
public:
    CLeftTabCtrl();

    LOGFONT m_Font = {};  // empty face: the 10-point UI font
    int m_nTextIndent = 0;
    int m_nItemHeight = 0;
    CStringArray m_Captions;
    CUIntArray m_Images;  // image number + 1, 0 = none
    int m_nTopOffset = 0;
    int m_nPressed = -1;
    int m_nSelected = -1;
    int m_nHovered = -1;
    BOOL m_bCaptured = FALSE;
    COLORREF m_HoverBack, m_HoverText;
    COLORREF m_SelectedBack, m_SelectedText;
    COLORREF m_ItemBack, m_ItemText;
    COLORREF m_ControlBack;
    COLORREF m_LineColor;
    CImageList m_Images24;       // on the control background
    CImageList m_HoverImages24;  // on the hover background
    BOOL m_bLineRight = TRUE;
    int m_nExtraIndent = 0;

    // Both 24 x 24 image lists from a strip of square images.
    BOOL SetBitmap(UINT bitmapId);
    CString GetItemText(int index) const;
    int HitTest(int x, int y) const;
    void UpdateMetrics();

    void DrawItem(LPDRAWITEMSTRUCT dis) override;

    void OnMouseMove(UINT flags, CPoint point);
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    BOOL MakeFont(CXFont& font, BOOL bold) const;
    void Repaint() { RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }
};

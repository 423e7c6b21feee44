#pragma once
// CNewDCPreview: one page of a print document on screen. Pages and dialogs
// subclass an owner-drawn button of their template with it. Every paint
// renders the whole page into a memory bitmap and copies it in one block,
// so scrolling and page changes do not flicker. Without zoom the page is
// fitted into the client area; with zoom it is as wide as the control and
// scrolls vertically. The owner sets the fields and repaints; the owner
// owns the document, which must outlive the control's use of it.

#include "fw/ctrls.h"

class CPrintDocument;

class CNewDCPreview : public CButton {
public:
    CNewDCPreview();

    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    void UpdateScrollRange();

    CPrintDocument* m_pDocument;
    COLORREF m_clrBackground;
    int m_nPage;
    bool m_bZoom;
    int m_nScroll;
    RECT m_rcPage;  // at the last paint or scroll-range update
    UINT m_nAlign;

protected:
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    int ScrollMax() const;
    void ScrollTo(int position);
};

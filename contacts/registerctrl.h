#pragma once
// CRegisterCtrl: the index tabs beside the card gallery, "123" and "A" ..
// "Z" stacked down an owner-drawn button of the page template. The tab
// under the pointer is highlighted; a click posts the control's own
// command to the parent, which reads the hovered tab.

#include "base/xfont.h"
#include "contacts/registertabs.h"
#include "fw/ctrls.h"

class CRegisterCtrl : public CButton {
public:
    CRegisterCtrl();

    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    int HitTest(int x, int y) const;

    CString m_strTabs[REGISTER_TAB_COUNT];
    int m_nFlags[REGISTER_TAB_COUNT] = {};
    COLORREF m_crBack;
    COLORREF m_crTabFill;
    COLORREF m_crFrame;
    COLORREF m_crText;
    COLORREF m_crFlagged;
    COLORREF m_crHoverFill;
    COLORREF m_crHoverText;
    HCURSOR m_hHand;
    int m_bCaptured = 0;
    int m_nHover = -1;
    int m_nTabHeight = 0;
    int m_nFontSize = REGISTER_FONT_START;
    int m_bFlat = 0;

protected:
    void MeasureTabs(HDC dc, const RECT& client);
    void DrawTab(HDC dc, const RECT& rect, const CString& text, COLORREF fill, COLORREF textColour);
    void SetHover(int tab);

    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);

    int m_nMeasuredCount = 0;
    CXFont m_Font;

    DECLARE_MESSAGE_MAP()
};

#pragma once
// The kit's owner-drawn buttons.
//   CNewButtonCtrl2   rounded push button with caption prefixes and an
//                     optional drop-down part; keeps the standard click
//                     notification.
//   CColoredButton    flat coloured button with an optional icon; posts
//                     WM_COMMAND (id, 0) to its parent.
//   CImagelistButton  one square image of a strip; standard notification.
// Each paints its whole client area (WM_ERASEBKGND does nothing). The owner
// sets the public members directly after construction. Controls made by
// the mark-up engine set m_bAutoDelete.

#include "fw/ctrls.h"
#include "fw/imagelist.h"
#include "ui/core/bitmapx.h"
#include "ui/core/newimage.h"

class CNewButtonCtrl2 : public CButton {
public:
    CNewButtonCtrl2();

    COLORREF m_BorderColor;
    COLORREF m_FillColor;
    COLORREF m_TextColor;
    COLORREF m_DisabledBorderColor;
    COLORREF m_DisabledFillColor;
    COLORREF m_DisabledTextColor;
    COLORREF m_HoverFrameColor;
    COLORREF m_HoverTextColor;
    BOOL m_bHovering = FALSE;
    int m_nImage = -1;
    CImageList m_Images;          // 16 x 16, built on first use
    BOOL m_bHasDropDown = FALSE;  // the right 30 pixels are a drop-down part
    BOOL m_bArrowOnly = FALSE;
    BOOL m_bDropDownHit = FALSE;  // the last press/release fell into the drop-down part
    BOOL m_bArrowUp = FALSE;

    void DrawItem(LPDRAWITEMSTRUCT dis) override;

    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    CImageList m_Arrows;
    void TrackHover(CPoint point);
    BOOL InDropDown(CPoint point) const;
    void DrawClassic(CDC* dc, RECT r, const LPDRAWITEMSTRUCT dis);
    void DrawMetro(CDC* dc, const RECT& r, const LPDRAWITEMSTRUCT dis, int style);
    void DrawCaption(CDC* dc, RECT r, UINT extraFormat);
};

class CColoredButton : public CButton {
public:
    CColoredButton();

    COLORREF m_LineColor;
    COLORREF m_FillColor = 0xFFFFFF;
    COLORREF m_TextColor = 0x1E1E1E;
    COLORREF m_HoverFillColor;
    COLORREF m_HoverTextColor;
    COLORREF m_DisabledFillColor = 0;  // 0 = the fill colour
    COLORREF m_DisabledTextColor = 0xA0A0A0;
    HCURSOR m_hHandCursor;
    BOOL m_bHovering = FALSE;
    BOOL m_bCaptured = FALSE;
    BOOL m_bPressed = FALSE;
    BOOL m_bLineOnTop = TRUE;
    BOOL m_bLineAtBottom = FALSE;
    CNewBitmapX m_IconBitmap;
    UINT m_nIconBitmapId = 0;  // 0 = none
    int m_nIconSize = 24;

    // Takes the colour words out of the window text and colours the button
    // by the last one found.
    void ApplyColorWords();

    void DrawItem(LPDRAWITEMSTRUCT dis) override;

    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    void Repaint() { RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }
};

class CImagelistButton : public CButton {
public:
    CImagelistButton();

    CNewImageList m_Images;
    int m_nImageSize = 32;
    UINT m_nBitmapId;  // the strip
    COLORREF m_Background;
    int m_nImage = 0;
    BOOL m_bHandCursor = FALSE;
    HCURSOR m_hHandCursor;
    int m_nAlign = 0;  // 4 centred vertically, 8 at the bottom

    void SetImage(int index);
    void SetImageSize(int size);
    void SetBitmap(UINT bitmapId);

    void DrawItem(LPDRAWITEMSTRUCT dis) override;

    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnMouseMove(UINT flags, CPoint point);

    DECLARE_MESSAGE_MAP()
};

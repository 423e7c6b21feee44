#pragma once
// The static-looking controls of the kit: the text panel CNewTextCtrl
// ("<text>", "<head>"), the label CTextWnd ("<textwnd>", "<bluewnd>",
// "<headwnd>"), the line CLineCtrl ("<line>", "<grayline>"), the group
// frame CGroupButtonCtrl (group boxes) and CSearchEdit, an edit that posts
// a command on Enter. The button-based ones are owner-drawn and erase
// nothing; those made by the mark-up engine delete themselves after
// WM_NCDESTROY (m_bAutoDelete).

#include "fw/ctrls.h"
#include "fw/imagelist.h"

class CNewTextCtrl : public CButton {
public:
    LOGFONT m_Font{};              // empty: the 9-point UI font
    COLORREF m_crBack = 0xC0FFFF;  // 0x010101: the parent paints under it
    COLORREF m_crText = 0x141414;
    COLORREF m_crFrame = 0;  // 0: no frame
    int m_nFrameWidth = 1;
    int m_nPanelStyle = 0;  // 0 rectangle, 1 rounded top corners and a frame
    UINT m_nFormat = DT_VCENTER;
    int m_nIndent = 0;

    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }

    DECLARE_MESSAGE_MAP()
};

class CTextWnd : public CButton {
public:
    CTextWnd();

    UINT m_nFormat = 0;
    COLORREF m_crText;  // system window text
    COLORREF m_crBack;  // system window
    BOOL m_bBold = FALSE;
    CImageList m_Images;  // 16 x 16
    int m_nImage = -1;    // -1: none
    UINT m_nMenuId = 0;   // context menu resource, 0 none
    BOOL m_bWordWrap = FALSE;
    int m_nFontSize = 0;  // tenths of a point, 0: the window's font
    int m_nMarginX = 3;
    int m_nMarginY = 1;

    // Replaces the image list by one of 16 x 16 images from the bitmap (0: none).
    void SetImageBitmap(UINT bitmapId);
    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnContextMenu(CWnd* wnd, CPoint point);

    DECLARE_MESSAGE_MAP()
};

class CLineCtrl : public CButton {
public:
    CLineCtrl();

    COLORREF m_crBack;  // palette 4
    COLORREF m_crLine;  // palette 58
    int m_nWidth;       // style 11

    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnLButtonDown(UINT, CPoint) {}

    DECLARE_MESSAGE_MAP()
};

class CGroupButtonCtrl : public CButton {
public:
    CGroupButtonCtrl();

    COLORREF m_crBack;   // palette 4
    COLORREF m_crTitle;  // palette 5
    COLORREF m_crFrame;  // palette 6
    LOGFONT m_Font{};    // empty: the UI font at 8.5 points

    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    // The frame lies over the controls it groups: clicks pass through it.
    LRESULT OnNcHitTest(CPoint) { return HTTRANSPARENT; }

    DECLARE_MESSAGE_MAP()
};

class CSearchEdit : public CEdit {
public:
    CFont m_Font;
    UINT m_nCommand = 0;  // posted to the parent on Enter

    BOOL PreTranslateMessage(MSG* msg) override;
};

// Installs the converters of MK_TEXT, MK_HEAD, MK_TEXTWND, MK_HEADWND,
// MK_LINE, MK_GRAYLINE and MK_GROUPBOX.
void RegisterTextCtrlsMarkup();

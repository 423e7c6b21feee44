#pragma once
// CHtmlTextCtrl: an owner-drawn button that shows a short mark-up text (a
// caption, a status line, a line of links; ui/markup/markuplayout.h) aligned left,
// right (BS_RIGHT) or centred and top, centred or bottom, with an optional
// icon before it, a pair of arrow buttons that repeat while held, a frame
// and a focus rectangle. Clicks on a link, on the text of a control without
// links or on an arrow, and Enter or Down in a focusable control, are posted
// to the parent as WM_COMMAND (control id, code 0, no control window); the
// parent reads m_nClickedLink or m_nArrowHit. A link with a menu id opens
// that menu instead.
//
// Arrow repeat: idle -> pressed (timer 97 after the keyboard delay) ->
// repeating (timer 96 at the keyboard speed) -> idle on button release or
// capture loss.

#include "base/arrays.h"
#include "fw/ctrls.h"
#include "ui/markup/markuplayout.h"
#include "ui/core/newimage.h"

const UINT kHtmlTextRepeatDelayTimer = 97;
const UINT kHtmlTextRepeatTimer = 96;
const UINT kInlineIconStrip = 24695;
const UINT kArrowStrip = 24691;

class CHtmlTextCtrl : public CButton {
public:
    CHtmlTextCtrl();
    ~CHtmlTextCtrl() override = default;

    enum {
        kModeDraw = 0,
        kModeHeight = 1,
        kModeWidth = 2
    };

    LOGFONTA m_logFont = {};
    COLORREF m_clrBack = 0xFFFFFF;
    COLORREF m_clrText = 0x000000;
    COLORREF m_clrFrame = 0xE6E6E6;
    COLORREF m_clrBlue;
    COLORREF m_clrBlueDisabled;
    COLORREF m_clrRed;
    COLORREF m_clrGreen = 0x006400;
    COLORREF m_clrGray = 0xC0C0C0;
    COLORREF m_clrLink;
    COLORREF m_clrLine;
    COLORREF m_clrMark = 0x78DCFF;
    COLORREF m_clrArrow;
    int m_nIcon = -1;
    UINT m_nIconBitmap = 0;
    int m_nIconSize = 32;
    BOOL m_bAutoIconSize = FALSE;
    int m_nIconAlign = 4;
    BOOL m_bBottom = FALSE;
    BOOL m_bVCenter = FALSE;
    BOOL m_bHCenter = FALSE;
    BOOL m_bGradient = FALSE;
    BOOL m_bFrame = FALSE;
    BOOL m_bFocusable = FALSE;
    int m_nInnerMargin = 4;
    int m_nBigSize;
    BOOL m_bUnderlineLinks = TRUE;
    int m_nTabPos = 0;
    int m_nLineHeight = 10;
    CString m_strText;
    int m_nTextHeight = 0;
    CRectArray m_linkRects;
    CUIntArray m_linkMenus;
    CWnd* m_pMenuTarget = nullptr;
    int m_nClickedLink = -1;
    BOOL m_bArrows = FALSE;
    BOOL m_bArrowsEnabled = TRUE;
    CRectArray m_arrowRects;
    int m_nArrowHit = -1;
    int m_nArrowSize = 32;
    HCURSOR m_hCursor = nullptr;

    // Mode 0 draws and returns the height; 1 returns the height of the
    // laid-out text, 2 the width of its widest line. A null or empty text
    // means the window text.
    int DrawHtmlText(CDC* dc, int mode, LPCSTR text, int left, int top, int right, int bottom);

    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    void OnCaptureChanged(CWnd* other);
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }

    // Arrow repeat state (0 idle, 1 waiting for the first repeat, 2 repeating).
    int GetRepeatPhase() const { return m_nRepeatPhase; }

protected:
    DECLARE_MESSAGE_MAP()

private:
    int LinkAt(CPoint p) const;
    int ArrowAt(CPoint p) const;
    void PostClick();
    void ArrowStep();
    void StopRepeat();
    void ShowLinkMenu(int link);
    int ReferenceSize();

    CNewImageList m_inlineIcons;
    CNewImageList m_iconList;
    CNewImageList m_arrowsOn;
    CNewImageList m_arrowsOff;
    COLORREF m_clrInlineBack = 0;
    int m_nArrowListSize = 0;
    BOOL m_bHeightValid = FALSE;
    BOOL m_bCapture = FALSE;
    UINT_PTR m_nTimer = 0;
    int m_nRepeatPhase = 0;
    BOOL m_bRepeatActive = FALSE;
    int m_nPressedLink = -1;
};

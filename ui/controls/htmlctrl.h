#pragma once
// CNewHtmlCtrl: an owner-drawn button that shows its window text as
// wrapped mark-up (ui/markup/markuplayout.h): bold, links, headings, colours, tab
// stops, rules, pictures and button regions. The whole text is laid out
// into a back buffer once per text, size or selection change; painting and
// scrolling copy from it. Web links open through the shell (http and https
// only), mail links through the mail hook (ui/markup/markuplinks.h); a click on a
// button region reaches the parent as BN_CLICKED, which then reads
// m_nClickedButton: the button's position among the text's buttons. With m_bSelectable, dragging selects words, Ctrl+C,
// Ctrl+Insert and the context menu copy them.
//
// The creator writes the settings directly. Self-deleting (m_bAutoDelete)
// when made by the mark-up engine.

#include "base/arrays.h"
#include "fw/ctrls.h"
#include "ui/markup/markuplayout.h"
#include "ui/core/newimage.h"

const UINT kHtmlCopyTextCommand = 53286;  // "Text kopieren"
const UINT kHtmlContextMenu = 24640;

class CNewHtmlCtrl : public CButton {
public:
    CNewHtmlCtrl();
    ~CNewHtmlCtrl() override = default;

    LOGFONTA m_logFont = {};
    int m_nImageSize = 16;
    CNewImageList m_imageList;
    CBitmap m_bmpBuffer;
    BOOL m_bLaidOut = FALSE;
    CString m_strText;
    int m_nScrollPos = 0;
    RECT m_rcLayout = {0, 0, 0, 0};
    int m_rcMargins[4] = {3, 2, 3, 2};
    int m_nScrollMax = 0;
    int m_nLineHeight = 10;
    COLORREF m_clrBack = 0xFFFFFF;
    COLORREF m_clrText = 0x000000;
    COLORREF m_clrRed = 0x000AC8;
    COLORREF m_clrBlue = 0x993300;
    COLORREF m_clrHeading = 0x993300;
    COLORREF m_clrLine;
    RECT m_rcLinks[kHtmlLinkSlots] = {};
    CString m_strLinks[kHtmlLinkSlots];
    int m_nLinkType[kHtmlLinkSlots] = {};
    HCURSOR m_hCursor = nullptr;
    int m_nClickedButton = -1;
    CRectArray m_wordRects;
    COLORREF m_clrSelBack;
    COLORREF m_clrSelText;
    CString m_strSelection;
    BOOL m_bSelectable = FALSE;
    POINT m_ptAnchor = {0, 0};
    CMyDWordArray m_selectedWords;
    BOOL m_bCheckDark = FALSE;

    // Subclasses the dialog item and adds WS_VSCROLL.
    BOOL AttachToDlgItem(UINT nID, CWnd* pParent);
    // Image strip from a bitmap resource cut into squares as high as it.
    BOOL LoadImageStrip(UINT nBitmapId);
    // Image strip recoloured for the background at icon size 32 (scaled).
    BOOL CreateImageStrip(UINT nBitmapId);
    // Height the window text needs at the current client width.
    int GetTextHeight();
    // Bottom of the last line of text laid out over the rectangle less a
    // scroll bar's width.
    int MeasureText(LPCSTR text, int left, int top, int right, int bottom);

    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnVScroll(UINT code, UINT pos, CScrollBar*);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint screen);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnCopyText();

    // Copies the selection text to the clipboard.
    BOOL CopySelection();
    // Scrolls to an offset (clipped) and repaints at once.
    void ScrollTo(int pos);

    // The wheel counter shared by all views (tests reset it).
    static int s_nWheelSum;

protected:
    DECLARE_MESSAGE_MAP()

private:
    void Layout(CDC* dc, const CString& text, const RECT& client);
    void UpdateScrollBar(int bufferHeight, int clientHeight);
    void DrawSteps(CDC* dc, const HtmlViewLayout& layout, class CMarkupFontSet& fonts);
    void RunPass(CDC* dc, const char* text, const RECT& rect, HtmlViewLayout& out, class CMarkupFontSet& fonts);
    int LinkAt(CPoint client) const;

    HtmlViewLayout m_layout;
};

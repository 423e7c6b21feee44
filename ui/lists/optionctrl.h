#pragma once
// COptionCtrl: an owner-drawn list of up to 40 entries, each with an icon,
// a title, a text and a third line that is its link; a click on the link
// posts the entry's command to the frame; WM_KIT_OPTION_LINKRECT tells
// where a link is drawn. Entries stand in two columns
// (even slots left, odd right) or one, and scroll vertically. The whole list
// is rendered once into a back buffer and then only copied.

#include "fw/ctrls.h"
#include "ui/core/newimage.h"
#include "ui/lists/optionctrl_logic.h"

struct COptionItem {
    CString strTitle;
    CString strText;
    CString strLink;
    RECT rcLink = {};
    int nImage = -1;
    UINT nCommand = 0;
    int nHeight = 0;
};

class COptionCtrl : public CButton {
public:
    COptionCtrl();
    ~COptionCtrl() override;

    COptionItem m_items[kOptionSlots];
    HCURSOR m_hCursor;
    BOOL m_bDirty = TRUE;
    UINT m_nImageBitmap = 0;
    CNewImageList m_imageList;
    CBitmap m_bmpBuffer;
    COLORREF m_clrBack;
    int m_nScrollPos = 0;
    int m_nContentHeight = 0;
    int m_nScrollMax = 0;
    BOOL m_bPressed = FALSE;
    BOOL m_bUIFonts = FALSE;
    BOOL m_bCompact = FALSE;
    BOOL m_bSingleColumn = FALSE;
    int m_nTextSize = 90;
    int m_nTitleSize = 120;
    COLORREF m_clrTitle = 0x126E00;
    int m_nIconSize;

    // The slot filled, or -1 when all 40 are used.
    int AddItem(LPCSTR title, LPCSTR text, LPCSTR link, int nImage, UINT nCommand);
    // The translated string split at "|" into title, text and link; -1
    // for fewer than three parts.
    int AddItemById(UINT nStringId, int nImage, UINT nCommand);
    void RemoveAll();
    // The entry whose link holds the client point, or -1.
    int HitLink(POINT client) const;

    void DrawItem(LPDRAWITEMSTRUCT dis) override;

protected:
    void Render(const RECT& client);
    void UpdateScrollBar();
    void OnSize(UINT type, int cx, int cy);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnDestroy();
    LRESULT OnLinkRect(WPARAM slot, LPARAM rect);
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()
};

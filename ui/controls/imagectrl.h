#pragma once
// CImageControl: an owner-drawn button that shows one picture fitted into
// its client area (ui/controls/imagectrl_logic.h), with an optional white frame and a
// coloured corner mark. The application shows the contact photo in it.

#include "fw/ctrls.h"
#include "ui/core/newimage.h"

class CImageControl : public CButton {
public:
    CImageControl();

    // Releases the current picture and loads the file; false (no picture
    // shown) when it cannot be read, else the control repaints.
    bool SetImageFile(LPCSTR fileName);

    void DrawItem(LPDRAWITEMSTRUCT dis) override;

    CRect m_rcImage;  // where the picture was drawn at the last paint
    CNewImage m_Image;
    COLORREF m_crBackground = 0xFFFFFF;
    COLORREF m_crFrame;                  // palette 2
    COLORREF m_crCornerMark = 0xFFFFFF;  // 0xFFFFFF: no corner mark
    BOOL m_bFramed = FALSE;
    int m_nAlignment = 5;  // 1 centre, 2 right, 4 middle, 8 bottom
    int m_nStretchMode = HALFTONE;
    BOOL m_bNaturalSize = FALSE;
    COLORREF m_crTransparent = 1;  // 1: none
    int m_nZoomLimit = 100;        // largest scale in per cent

protected:
    void DrawPicture(CDC* dc, const CRect& r);
    void DrawDecoration(CDC* dc, CRect r);
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }

    DECLARE_MESSAGE_MAP()
};

#pragma once
// CEtikettVorschau: an owner-drawn button showing an A4 sheet with its
// label grid; when selectable, the selected label is filled red and a click
// on a label selects it. The owner sets the fields and repaints.

#include "fw/ctrls.h"
#include "print/sheetpreview.h"

class CEtikettVorschau : public CButton {
public:
    int m_nMargins[4] = {0, 0, 0, 0};  // left, top, right, bottom in mm
    int m_nColumns = 3;
    int m_nRows = 8;
    int m_nSelected = 0;  // row by row from 0; -1: none
    BOOL m_bSelectable = FALSE;

    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    // Shrinks the control, keeping its top-left corner, to the largest
    // rectangle of A4 proportions inside its client size.
    void FitToA4();
    CSheetPreviewGeometry GetGeometry() const;

protected:
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

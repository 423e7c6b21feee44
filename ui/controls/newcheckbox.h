#pragma once
// CNewCheckBox: the kit's check box and three-state button, owner-drawn
// from the box strip 24694 scaled to the caption's font. Its caption may
// hold "<h1>" (heading size), "<b>" (bold) and "<blue>". A click cycles
// the state and posts WM_COMMAND (id, 0) to the parent. It answers
// WM_USER+106 with 1, which is how DDX_NewCheck recognises it.

#include "fw/ctrls.h"
#include "fw/ddx.h"
#include "fw/imagelist.h"

class CNewCheckBox : public CButton {
public:
    CNewCheckBox();
    ~CNewCheckBox() override;

    LOGFONT m_Font{};        // filled at the first paint
    CImageList m_BoxImages;  // made at the first paint
    COLORREF m_crText;       // palette 5
    COLORREF m_crBlue;       // palette 67
    COLORREF m_crBack;       // palette 4
    int m_nState = 0;        // 0 unchecked, 1 checked, 2 indeterminate
    BOOL m_bThreeState = FALSE;
    int m_nBoxSize = 13;
    int m_nFontSize = 90;  // tenths of a point
    int m_nHeadingSize;    // style 2

    void DrawItem(LPDRAWITEMSTRUCT dis) override;

    void OnDestroy();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnClicked();
    LRESULT OnQuery(WPARAM, LPARAM) { return 1; }

    DECLARE_MESSAGE_MAP()
};

// Exchanges the state of a CNewCheckBox with value; other controls are left alone.
void DDX_NewCheck(CDataExchange* dx, int id, int& value);

// Installs the MK_CHECKBOX converter.
void RegisterCheckBoxMarkup();

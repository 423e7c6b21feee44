#pragma once
// CNew3DCtrl: a pie chart of up to 20 values drawn as a tilted disc with a
// visible rim, each slice labelled with its percentage. The owner clears
// the values, writes m_dValue and m_nValues, and invalidates the control.

#include "fw/ctrls.h"
#include "ui/controls/new3dctrl_logic.h"

class CNew3DCtrl : public CButton {
public:
    CNew3DCtrl();

    COLORREF m_clrBack;
    CString m_strTitle;
    double m_dValue[kPieValues] = {};
    int m_nValues = 0;
    double m_dShare[kPieValues] = {};
    POINT m_ptStart[kPieValues] = {};
    POINT m_ptEnd[kPieValues] = {};
    POINT m_ptLabel[kPieValues] = {};
    COLORREF m_clrSlice[kPieValues];
    COLORREF m_clrSide[kPieValues] = {};
    BOOL m_bDirty = TRUE;

    void ClearValues();
    void DrawItem(LPDRAWITEMSTRUCT dis) override;

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT, CPoint) {}
    DECLARE_MESSAGE_MAP()
};

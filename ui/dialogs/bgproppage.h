#pragma once
// CBgPropertyPage: a property page in the kit's look. Its initialisation is
// the dialog base's in short: the 9-point UI font, translation and widening
// of the control texts, bitmap scaling and the mark-up engine; it paints its
// background, draws owner-drawn statics with DrawMarkupText and colours the
// focused control.

#include <vector>

#include "base/xfont.h"
#include "fw/propsheet.h"

class CBgPropertyPage : public CPropertyPage {
public:
    explicit CBgPropertyPage(UINT templateId);
    ~CBgPropertyPage() override;

    BOOL OnInitDialog() override;

    CBrush m_FocusBrush;    // palette 63, made on first use
    CXFont m_UIFont;        // the page's 9-point UI font
    COLORREF m_crBack;      // palette 4
    COLORREF m_crText;      // palette 5: owner-drawn statics
    COLORREF m_crHeadBack;  // palette 39, for the engine
    COLORREF m_crHeadText;  // palette 40
    BOOL m_bConvertLists = TRUE;
    BOOL m_bConvertCombos = TRUE;
    int m_nAveCharWidth = 0;
    int m_nLineHeight = 0;
    int m_nDpi = 96;

    BOOL OnEraseBkgnd(CDC* dc);
    void OnDestroy();
    void OnDrawItem(int id, LPDRAWITEMSTRUCT dis);
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT ctlType);
    LRESULT OnRepaintRect(WPARAM wParam, LPARAM lParam);
    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT mis);

    DECLARE_MESSAGE_MAP()

private:
    void ReadChildren(BOOL translate);

    std::vector<CBitmap> m_ScaledBitmaps;  // set on the SS_BITMAP statics
};

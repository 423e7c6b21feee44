#pragma once
// CNewPropertySheet: a property sheet in the kit's look. The framework's tab
// control gives way to the kit's tab strip with a title line above the
// pages and a grey button band at the bottom; the pages' templates and the
// sheet's own get the 9-point UI font before their windows are made.
// Sizes are dialog units of the sheet's UI font (ui/dialogs/propsheetx_logic.h).
//
// A vertical tab list instead of the strip and a help pane exist as
// options that a derived sheet sets before the window is made; nothing in
// the program switches them on.

#include <vector>

#include "base/arrays.h"
#include "base/xfont.h"
#include "fw/propsheet.h"
#include "ui/dialogs/propsheetx_logic.h"
#include "ui/dialogs/helpctrl.h"
#include "ui/controls/htmltextctrl.h"
#include "ui/controls/tabctrls.h"

class CNewPropertySheet : public CPropertySheet {
public:
    CNewPropertySheet(UINT captionId, CWnd* parent, UINT firstPage = 0);
    ~CNewPropertySheet() override;

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    // The framework's page array, each page template with the UI font.
    virtual void BuildPropPageArray();
    // Paints the sheet around its page; an empty clip means everything.
    virtual void DrawBackground(CDC* dc, RECT clip);

    CLeftTabCtrl m_LeftTabs;  // left-list mode: id 49330
    CUIntArray m_PageImages;  // per page, image number + 1 in the tab list (0 = none)
    CHtmlTextCtrl m_Title;    // id 49331
    CMyTabCtrl m_TabStrip;    // id 49330
    CNewHelpCtrl m_HelpPane;  // id 49321
    CXFont m_UIFont;
    RECT m_rcTitleBand = {};  // left-list mode: painted behind the title
    COLORREF m_crBand;        // palette 18: strip, title and band background
    COLORREF m_crTitleText;   // palette 19
    COLORREF m_crPage;        // palette 4: between title and button band
    COLORREF m_crLine;        // palette 6, for the engine
    COLORREF m_crText;        // palette 5, for the engine
    RECT m_rcButtonBand = {};
    int m_nAveCharWidth = 0;
    int m_nLineHeight = 0;
    BOOL m_bLeftList = FALSE;  // set by a derived sheet before the window exists
    BOOL m_bHelpPane = FALSE;
    int m_nHelpWidth = 0;  // taken when the help pane is made
    int m_nSheetWidth = 0;
    CMyStringArray m_HelpTexts;  // keyed by page index + 1; key 0 the default
    CMyDWordArray m_HelpKeys;
    CStringArray m_PageTitles;  // per page; missing ones are the tab captions
    CStringArray m_TabCaptions;

    // The strip (or the left list), the title and the help text follow the
    // page.
    void OnPageActivated(int index) override;
    BOOL OnEraseBkgnd(CDC* dc);
    void OnTabChange();
    void OnHelpToggle();

    DECLARE_MESSAGE_MAP()

private:
    CSheetUnits Units() const { return CSheetUnits{m_nAveCharWidth, m_nLineHeight}; }
    void ReadTabCaptions(BOOL translate);
    void Layout();
    void CreateTabStrip();
    void CreateLeftTabs();
    void CreateHelpPane();
    void ShowHelpText(int index);
    void LayoutHelpPane();
    void ShowPageTitle(int index);

    std::vector<std::vector<BYTE>> m_Templates;  // the pages' rewritten templates
};

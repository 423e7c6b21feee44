#pragma once
// The page of a kind whose own page is not part of the program yet: its
// template shows the page's title, and its command bar offers the way to
// the other pages.

#include "ui/pages/mainchilddlg.h"

class CEmptyPage : public CMainChildDlg {
public:
    explicit CEmptyPage(int kind);

    BOOL OnInitDialog() override;
    // The settings page's basic settings (until the settings page with its
    // tiles exists, a button of its command bar).
    void OnBasicSettings();
    void OnUpdateBasicSettings(CCmdUI* ui);

    int m_nKind;

    DECLARE_MESSAGE_MAP()
};

// The page object of a kind (kinds outside 0..7 count as 0): the settings
// page, the home page, the print preview page, or the empty page of a kind
// whose own page is not built yet; built with new and no parent, the page
// host owns it from then on.
CMainChildDlg* CreatePageOfKind(int kind);

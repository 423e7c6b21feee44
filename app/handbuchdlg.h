#pragma once
// CHandbuchDlg: the manual page (page kind 5). A tab strip switches between
// the PDF manual with its contents list and the update notes; both files
// lie in the "manual" folder, one per language, German as the fallback.
// The shown view and the manual's scroll position outlive the page for the
// rest of the run.

#include "print/pdfviewer.h"
#include "ui/lists/reportviewctrl.h"
#include "ui/pages/mainchilddlg.h"

enum {
    IDD_HANDBUCH_PAGE = 229,
    IDC_HANDBUCH_TABS = 1067,
    IDC_HANDBUCH_LINE = 1287,
    IDC_HANDBUCH_CONTENTS = 1258,
    IDC_HANDBUCH_LOAD = 1259,
    IDC_HANDBUCH_VIEWER = 1171,
    IDC_HANDBUCH_REPORT = 1172,
};

class CNewListCtrl2;

class CHandbuchDlg : public CMainChildDlg {
public:
    CHandbuchDlg();

    BOOL OnInitDialog() override;

    CPdfViewer m_Viewer;
    CReportCtrl m_Report;

    // 0 the manual, 1 the update notes.
    void ShowView(int view);
    // Scrolls the manual to a page (from 1), showing the manual first.
    void GoToPage(int page);
    CNewListCtrl2* Contents();

    // Program-wide: the shown view and the manual's position, as a page and
    // offset (the page height differs when the window size changed).
    static int s_nView;
    static CPdfPagePosition s_Position;

protected:
    void OnLoadPdf();
    void OnTabClicked();
    void OnContentsDblClk(NMHDR* header, LRESULT* result);
    void OnPrint();
    void OnDestroy();

    DECLARE_MESSAGE_MAP()
};

/*
 * Shows either the manual or the update notes, with a contents list for jumping to pages of the
 * manual. OnInitDialog prepares the controls and posts the load command; OnLoadPdf then reads both
 * files and fills the list. ShowView switches between the two, for tab clicks and GoToPage alike.
 * View and scroll position are static, so they are still there when the page is opened again.
 */
#include "app/handbuchdlg.h"

#include "app/handbuchlogic.h"
#include "base/dpi.h"
#include "base/folders.h"
#include "base/language.h"
#include "fw/frame.h"
#include "fw/winapp.h"
#include "print/printdoc.h"
#include "print/reportviewprint.h"
#include "res/resource.h"
#include "store/stammdaten.h"
#include "ui/cmdbar/metrobar_logic.h"
#include "ui/controls/tabctrls.h"
#include "ui/lists/newlistctrl2.h"
#include "ui/pages/pagelayout.h"

int CHandbuchDlg::s_nView = 0;
CPdfPagePosition CHandbuchDlg::s_Position;

namespace {

const UINT kIdsContents = 41000;  // "Inhalt"
const UINT kIdsPage = 41001;      // "Seite"
const UINT kViewMenu = 240;

// Null when the control is missing, has no permanent CWnd or is of another class, so callers test
// the result.
CMyTabCtrl* TabsOf(CWnd* page)
{
    return dynamic_cast<CMyTabCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(page->m_hWnd, IDC_HANDBUCH_TABS)));
}

}  // namespace

BEGIN_MESSAGE_MAP(CHandbuchDlg, CMainChildDlg)
    ON_COMMAND(IDC_HANDBUCH_LOAD, OnLoadPdf)
    ON_BN_CLICKED(IDC_HANDBUCH_TABS, OnTabClicked)
    ON_NOTIFY(NM_DBLCLK, IDC_HANDBUCH_CONTENTS, OnContentsDblClk)
    ON_COMMAND(ID_PRINT, OnPrint)
    // void OnDestroy()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CHandbuchDlg::CHandbuchDlg()
    : CMainChildDlg(IDD_HANDBUCH_PAGE)
{
    m_nMenuId = PAGE_NO_MENU;
    AddPageSwitchCommands(false);
    AddCommand(ID_PRINT, METRO_KIND_RIGHT, 1);
    AddCommand(ID_APP_ABOUT, METRO_KIND_RIGHT, 1);
}

CNewListCtrl2* CHandbuchDlg::Contents()
{
    return dynamic_cast<CNewListCtrl2*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, IDC_HANDBUCH_CONTENTS)));
}

BOOL CHandbuchDlg::OnInitDialog()
{
    CMainChildDlg::OnInitDialog();
    SetToolbarDropDown(ID_VIEW_MENU, kViewMenu);
    const int textSize = ReduceFontSizeForDpi(120, 110);
    if (CMyTabCtrl* tabs = TabsOf(this)) {
        tabs->m_nFontSize = textSize;
        tabs->m_UnselectedText = 0x3C3C3C;
        tabs->m_Background = RGB(255, 255, 255);
        tabs->m_bLayoutNeeded = TRUE;
    }
    if (CNewListCtrl2* list = Contents()) {
        list->SetColumnCount(2);
        list->DefineColumn(0, GetTranslatedString(kIdsContents), LVCFMT_LEFT, 0);
        list->DefineColumn(1, GetTranslatedString(kIdsPage), LVCFMT_RIGHT, 1);
        // Sample texts for the column widths: the second gives room for page numbers of three
        // digits.
        const char* const samples[] = {"a", "000"};
        list->SizeColumnsToTexts(0, samples);
        // SWP_FRAMECHANGED is needed for a changed border style to show, as Windows keeps the old
        // frame until it is recalculated.
        list->ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED);
    }
    if (m_Viewer.SubclassDlgItem(IDC_HANDBUCH_VIEWER, this)) {
        m_Viewer.ModifyStyle(WS_BORDER, WS_VSCROLL, SWP_FRAMECHANGED);
        m_Viewer.m_nSeparatorStyle = 1;
        m_Viewer.m_nMaxPageWidth = ScaleSizeForDpi(900, 900).cx;
    }
    if (m_Report.SubclassDlgItem(IDC_HANDBUCH_REPORT, this)) {
        m_Report.ModifyStyle(WS_BORDER, WS_VSCROLL, SWP_FRAMECHANGED);
        m_Report.m_nFontSize = textSize;
    }
    ShowView(s_nView);
    // Posted, so that the load runs after this method has returned and not within it.
    PostMessage(WM_COMMAND, IDC_HANDBUCH_LOAD);
    return TRUE;
}

void CHandbuchDlg::OnLoadPdf()
{
    const CString folder = GetBasePath("manual\\");
    const CString code = GetLanguageCode();
    m_Viewer.LoadFile(ChooseManualFile(folder, "manual_%s.pdf", code));
    // The position is applied after the load, since it is a page and an offset within the loaded
    // document.
    m_Viewer.SetPagePosition(s_Position);
    m_Report.LoadFile(ChooseManualFile(folder, "update_%s.txt", code));
    if (CNewListCtrl2* list = Contents()) {
        list->DeleteAllItems();
        CStringArray titles;
        CDWordArray pages;
        const int count = m_Viewer.m_Document.GetOutlines(titles, pages);
        for (int i = 0; i < count; ++i) {
            const int item = list->AddItem(titles[i], -1);
            CString number;
            number.Format("%d", static_cast<int>(pages[i]));
            list->SetCellText(item, 1, number);
            // The page number is kept as item data too; OnContentsDblClk reads it from there and
            // need not parse the cell text.
            list->SetItemData(item, pages[i]);
        }
    }
    ShowView(s_nView);
    Invalidate(FALSE);
}

void CHandbuchDlg::ShowView(int view)
{
    // Values other than 1 count as the manual, so s_nView is 0 or 1 afterwards.
    s_nView = view == 1 ? 1 : 0;
    if (CMyTabCtrl* tabs = TabsOf(this)) {
        if (tabs->m_nSelected != s_nView) {
            tabs->m_nSelected = s_nView;
            tabs->Invalidate(FALSE);
        }
    }
    if (m_Viewer.m_hWnd)
        m_Viewer.ShowWindow(s_nView == 0 ? SW_SHOW : SW_HIDE);
    if (m_Report.m_hWnd)
        m_Report.ShowWindow(s_nView == 1 ? SW_SHOW : SW_HIDE);
    CWnd& shown = s_nView == 0 ? static_cast<CWnd&>(m_Viewer) : static_cast<CWnd&>(m_Report);
    // The hidden view should not keep the keyboard, so the focus moves to the shown one.
    if (shown.m_hWnd)
        shown.SetFocus();
}

void CHandbuchDlg::OnTabClicked()
{
    if (CMyTabCtrl* tabs = TabsOf(this)) {
        if (tabs->GetCurSel() != s_nView)
            ShowView(tabs->GetCurSel());
    }
}

void CHandbuchDlg::GoToPage(int page)
{
    // The manual has to be visible before UpdateWindow, because a hidden window gets no paint
    // message and its layout would not be forced.
    if (s_nView != 0)
        ShowView(0);
    // Forces the layout, so that the page height is known.
    if (m_Viewer.m_hWnd)
        m_Viewer.UpdateWindow();
    m_Viewer.SetScrollPosition(ManualScrollForPage(page, m_Viewer.GetPageHeight(), m_Viewer.GetPageCount()));
    if (m_Viewer.m_hWnd)
        m_Viewer.SetFocus();
}

void CHandbuchDlg::OnContentsDblClk(NMHDR*, LRESULT* result)
{
    if (result)
        *result = 0;
    CNewListCtrl2* list = Contents();
    if (!list)
        return;
    int position = -1;
    const int item = list->GetNextSelected(&position);
    if (item >= 0)
        GoToPage(static_cast<int>(list->GetItemData(item)));
}

void CHandbuchDlg::OnPrint()
{
    if (s_nView == 0) {
        m_Viewer.Print();
        return;
    }
    // The notes are laid out in portrait and landscape from the same content, so that both
    // directions are ready for the preview. The page switch is posted and comes after this
    // handler.
    ResetPrintDocuments();
    int margins[4] = {0, 0, 0, 0};
    CStammDaten settings;
    settings.GetPrintMargins(margins);
    const CReportViewContent content = m_Report.PrintContent();
    PrintReportView(content, g_PrintDocPortrait, FALSE, margins[0], margins[1], margins[2], margins[3]);
    PrintReportView(content, g_PrintDocLandscape, TRUE, margins[0], margins[1], margins[2], margins[3]);
    g_LandscapeAvailable = true;
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_COMMAND, ID_VIEW_DRUCKEN);
}

void CHandbuchDlg::OnDestroy()
{
    // Read before the base class handles the message. With the update notes shown, the last saved
    // position stays.
    if (s_nView == 0)
        s_Position = m_Viewer.GetPagePosition();
    CMainChildDlg::OnDestroy();
}

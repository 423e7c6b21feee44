/*
 * Shows a prepared printout page by page and carries out the page's commands. The documents and
 * the landscape flags are globals filled before the page opens; the page points its two preview
 * controls at the documents and keeps only the current page and the page count itself.
 * ShownDocument and ShownPreview choose by g_LandscapeShown, so that flag must be right before
 * anything else is refreshed. Each change of page goes through ShowPage, which repaints the
 * preview and renews the page text. Mailing stands apart from the page: it writes a PDF file and
 * then hands its path to the mail program.
 */
#include "print/druckendlg.h"

#include "base/folders.h"
#include "base/language.h"
#include "base/textconv.h"
#include "fw/osenv.h"
#include "fw/winapp.h"
#include "print/mapimail.h"
#include "print/previewlogic.h"
#include "print/printdialog.h"
#include "print/printdoc.h"
#include "print/quickpdf.h"
#include "res/resource.h"
#include "ui/cmdbar/metrobar_logic.h"
#include "ui/controls/htmltextctrl.h"

namespace {

const UINT kIdsPageText = 181;     // "Seite %d von %d"
const UINT kIdsPdfFileName = 261;  // "kontakte.pdf"
const UINT kIdsPdfMailFailed = 29126;
const UINT kIdsMailNotHandedOver = 29622;
const UINT kNoImage = METRO_NO_IMAGE;

}  // namespace

// It lies outside the page object, so a page created later starts with the zoom last chosen.
bool g_PreviewZoom = false;

BEGIN_MESSAGE_MAP(CDruckenDlg, CMainChildDlg)
    ON_COMMAND(IDC_PREVIEW_PAGEBAR, OnPageBar)
    ON_COMMAND(ID_PRINT, OnPrint)
    ON_COMMAND(ID_CREATE_PDF, OnPdfFile)
    ON_COMMAND(ID_PDF_MAIL, OnPdfMail)
    ON_COMMAND(ID_ZOOM, OnZoom)
    ON_COMMAND(ID_LANDSCAPE, OnLandscape)
    ON_UPDATE_COMMAND_UI(ID_CREATE_PDF, OnUpdatePdfFile)
    ON_UPDATE_COMMAND_UI(ID_PDF_MAIL, OnUpdatePdfMail)
    ON_UPDATE_COMMAND_UI(ID_ZOOM, OnUpdateZoom)
    ON_UPDATE_COMMAND_UI(ID_LANDSCAPE, OnUpdateLandscape)
END_MESSAGE_MAP()

CDruckenDlg::CDruckenDlg() : CMainChildDlg(IDD_DRUCKEN_PAGE)
{
    m_nMenuId = PAGE_NO_MENU;
    AddCommand(ID_BACK, 0, 1);
    AddCommand(0, 0, 0);
    AddCommand(ID_CREATE_PDF, kNoImage, 0);
    AddCommand(0, 0, 0);
    AddCommand(ID_PDF_MAIL, kNoImage, 0);
    AddCommand(0, 0, 0);
    AddCommand(ID_PRINT, kNoImage, 0);
    AddCommand(0, 0, 0);
    AddCommand(ID_ZOOM, kNoImage, 0);
    AddCommand(0, 0, 0);
    AddCommand(ID_LANDSCAPE, kNoImage, 0);
    AddCommand(0, METRO_KIND_RIGHT, 0);
    AddOptionsAndAboutCommands();
}

BOOL CDruckenDlg::OnInitDialog()
{
    CMainChildDlg::OnInitDialog();
    if (CHtmlTextCtrl* bar = PageBar())
        bar->m_bArrows = TRUE;
    SetToolbarDropDown(ID_OPTIONS_MENU, IDM_DRUCKEN_OPTIONS);

    m_nCurrentPage = 0;
    m_nPageCount = ShownDocument().GetPageCount();
    // Each document is judged by its own page count, because the user can switch to the other one
    // without this code running again.
    g_PrintDocPortrait.m_bPageRange = g_PrintDocPortrait.GetPageCount() > 1;
    g_PrintDocLandscape.m_bPageRange = g_PrintDocLandscape.GetPageCount() > 1;

    struct Preview {
        CNewDCPreview& control;
        UINT id;
        CPrintDocument& document;
        bool zoom;
    };
    const Preview previews[] = {
        {m_PreviewPortrait, IDC_PREVIEW_PORTRAIT, g_PrintDocPortrait, g_PreviewZoom},
        {m_PreviewLandscape, IDC_PREVIEW_LANDSCAPE, g_PrintDocLandscape, false},
    };
    for (const Preview& p : previews) {
        // The frame colour is set before the control is looked for, so the document gets it even
        // when its control is missing and the rest of the loop is skipped.
        p.document.m_clrFrame = g_PreviewFrameColor;
        if (!p.control.SubclassDlgItem(p.id, this))
            continue;
        // The scroll bar is added to an existing window; SWP_FRAMECHANGED makes Windows work out
        // the frame again, without which the new style would not show reliably.
        p.control.ModifyStyle(0, WS_VSCROLL, SWP_FRAMECHANGED);
        p.control.m_clrBackground = m_crSurroundBack;
        p.control.m_pDocument = &p.document;
        p.control.m_bZoom = p.zoom;
        p.control.m_nPage = 0;
    }
    // This must come after the loop: UpdateControls shows or hides only previews that have a
    // window handle, and they get theirs by subclassing.
    UpdateControls();
    UpdatePageText();
    return TRUE;
}

CPrintDocument& CDruckenDlg::ShownDocument() const
{
    return g_LandscapeShown ? g_PrintDocLandscape : g_PrintDocPortrait;
}

CNewDCPreview& CDruckenDlg::ShownPreview()
{
    return g_LandscapeShown ? m_PreviewLandscape : m_PreviewPortrait;
}

// Null when the control is missing, has no permanent window object or is of another class, so
// callers test the result.
CHtmlTextCtrl* CDruckenDlg::PageBar() const
{
    return dynamic_cast<CHtmlTextCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, IDC_PREVIEW_PAGEBAR)));
}

void CDruckenDlg::UpdateControls()
{
    const int arrows = m_nPageCount > 1 ? 1 : 0;
    if (CHtmlTextCtrl* bar = PageBar()) {
        // The field starts at -1, which differs from both 0 and 1, so the first call sets the bar
        // in either case. Later the bar is repainted only on a real change, as when a printout
        // goes from 3 pages to 1.
        if (arrows != m_nArrowsShown) {
            bar->m_bArrowsEnabled = arrows;
            bar->Invalidate();
        }
    }
    m_nArrowsShown = arrows;
    if (m_PreviewPortrait.m_hWnd)
        m_PreviewPortrait.ShowWindow(g_LandscapeShown ? SW_HIDE : SW_SHOW);
    if (m_PreviewLandscape.m_hWnd)
        m_PreviewLandscape.ShowWindow(g_LandscapeShown ? SW_SHOW : SW_HIDE);
}

void CDruckenDlg::UpdatePageText()
{
    const CString text = PreviewPageText(GetTranslatedString(kIdsPageText), m_nCurrentPage, m_nPageCount);
    if (CWnd* bar = GetDlgItem(IDC_PREVIEW_PAGEBAR)) {
        bar->SetWindowText(text);
        bar->Invalidate();
    }
}

// The page is not checked here. Callers pass 0, the current page or the result of PreviewStepPage,
// and g_LandscapeShown must already name the preview meant.
void CDruckenDlg::ShowPage(int page)
{
    m_nCurrentPage = page;
    CNewDCPreview& preview = ShownPreview();
    preview.m_nPage = page;
    if (preview.m_hWnd)
        preview.Invalidate();
    UpdatePageText();
}

void CDruckenDlg::OnPageBar()
{
    CHtmlTextCtrl* bar = PageBar();
    if (!bar)
        return;
    // The bar also reports clicks on its text; only an arrow steps, and each
    // report is taken once.
    const int arrow = bar->m_nArrowHit;
    bar->m_nArrowHit = -1;
    const int page = PreviewStepPage(m_nCurrentPage, m_nPageCount, arrow);
    // An unchanged page means that the click led nowhere, and nothing is repainted.
    if (page != m_nCurrentPage)
        ShowPage(page);
}

void CDruckenDlg::OnPrint()
{
    // The flag goes along with the document chosen by it, so the two agree.
    ShownDocument().Print(g_LandscapeShown, m_hWnd);
}

void CDruckenDlg::OnPdfFile()
{
    // Only the portrait document is written to a file, so the command does nothing while landscape
    // is shown, however it was sent.
    if (g_LandscapeShown)
        return;
    const CString proposal = PreviewPdfFileProposal(GetTranslatedString(kIdsPdfFileName));
    // The document carries this setting itself, so it must be set before SavePdf.
    g_PrintDocPortrait.m_bFitTexts = TRUE;
    g_PrintDocPortrait.SavePdf(FALSE, proposal, TRUE);
}

void CDruckenDlg::OnPdfMail()
{
    // The same test as in OnUpdatePdfMail, so the command and its enabled state follow one rule.
    if (!PreviewCommandEnabled(ID_PDF_MAIL, g_LandscapeShown, g_LandscapeAvailable, GetQuickPdf().IsUsable()))
        return;
    MailPrintDocument(ShownDocument(), g_LandscapeShown, g_PrintTitle, GetTranslatedString(IDS_APP_TITLE));
}

void CDruckenDlg::OnZoom()
{
    if (g_LandscapeShown)
        return;
    g_PreviewZoom = !g_PreviewZoom;
    // The control holds its own copy of the flag; ShowPage then repaints it on the page already
    // shown.
    m_PreviewPortrait.m_bZoom = g_PreviewZoom;
    ShowPage(m_nCurrentPage);
}

void CDruckenDlg::OnLandscape()
{
    if (!g_LandscapeAvailable)
        return;
    // The flag is switched first because ShownDocument and ShowPage depend on it, and the count is
    // renewed before ShowPage writes it into the page text. The other document starts at page 0,
    // since its length may differ: index 4 of 5 pages would not exist among 2. UpdateControls
    // comes last and swaps the visible preview.
    g_LandscapeShown = !g_LandscapeShown;
    m_nPageCount = ShownDocument().GetPageCount();
    ShowPage(0);
    UpdateControls();
}

void CDruckenDlg::OnUpdatePdfFile(CCmdUI* ui)
{
    // Only the mail command asks GetQuickPdf; the other commands pass a fixed false here.
    ui->Enable(PreviewCommandEnabled(ID_CREATE_PDF, g_LandscapeShown, g_LandscapeAvailable, false));
}

void CDruckenDlg::OnUpdatePdfMail(CCmdUI* ui)
{
    ui->Enable(PreviewCommandEnabled(ID_PDF_MAIL, g_LandscapeShown, g_LandscapeAvailable,
                                     GetQuickPdf().IsUsable()));
}

void CDruckenDlg::OnUpdateZoom(CCmdUI* ui)
{
    ui->Enable(PreviewCommandEnabled(ID_ZOOM, g_LandscapeShown, g_LandscapeAvailable, false));
    ui->SetCheck(g_PreviewZoom ? 1 : 0);
}

void CDruckenDlg::OnUpdateLandscape(CCmdUI* ui)
{
    ui->Enable(PreviewCommandEnabled(ID_LANDSCAPE, g_LandscapeShown, g_LandscapeAvailable, false));
    ui->SetCheck(g_LandscapeShown ? 1 : 0);
}

bool ShowPrintPreview()
{
    CWnd* main = AfxGetMainWnd();
    if (!main || !main->m_hWnd)
        return false;
    // Posting returns before the page is shown, so the documents and flags must stay as they are
    // until the main window handles the command. TRUE means only that the message was queued.
    return main->PostMessage(WM_COMMAND, ID_VIEW_DRUCKEN) != FALSE;
}

CString PreviewMailPath(const CString& title, const CString& appTitle)
{
    const CString name = PreviewPlainMailName(title, appTitle);
    if (fw::PathExists(GetTmpPath("")))
        return GetTmpPath(name);
    return GetDataPath(name);
}

bool MailPrintDocument(CPrintDocument& doc, BOOL landscape, const CString& title, const CString& appTitle)
{
    const CString path = PreviewMailPath(title, appTitle);
    doc.m_bFitTexts = TRUE;
    CString error;
    // Without a written file the mail program is not started.
    if (!doc.WritePdfFile(landscape, path, &error)) {
        ShowPrintMessage(GetTranslatedString(kIdsPdfMailFailed));
        return false;
    }
    CMailResult mail;
    const CString subject = GetFileNameFromPath(path);
    if (mail.SendMailWithFiles("", subject, "", path))
        return true;
    // A cancelled mail still returns false, just without a message.
    if (mail.m_nCode != CMailResult::kUserAbort) {
        CString text;
        // The PDF is not deleted here, so the message can name its path; it is escaped so that a
        // character such as & appears as itself.
        FormatTranslatedString(text, kIdsMailNotHandedOver, EscapeMarkupText(path).GetString());
        ShowPrintMessage(text);
    }
    return false;
}

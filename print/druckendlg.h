#pragma once
// CDruckenDlg: the print preview page (page kind 2). It shows the
// application's print documents page by page, portrait or, when the
// printout also exists in landscape, landscape, and prints the document
// shown, writes the portrait document as a PDF file, or writes the document
// shown as a PDF into the "tmp" folder and hands it to the mail program.
// The page only reads the documents and the print state (print/printdoc.h);
// the page host owns the page.

#include "print/newdcpreview.h"
#include "ui/pages/mainchilddlg.h"

class CHtmlTextCtrl;
class CPrintDocument;

enum : UINT {
    IDD_DRUCKEN_PAGE = 168,
    IDM_DRUCKEN_OPTIONS = 241,  // the page's "Optionen" drop-down
    IDC_PREVIEW_PORTRAIT = 1015,
    IDC_PREVIEW_PAGEBAR = 1016,
    IDC_PREVIEW_LANDSCAPE = 1017,
};

// The page-width view of the portrait preview; kept for the whole run.
extern bool g_PreviewZoom;

class CDruckenDlg : public CMainChildDlg {
public:
    CDruckenDlg();

    BOOL OnInitDialog() override;

    CNewDCPreview m_PreviewPortrait;
    CNewDCPreview m_PreviewLandscape;
    int m_nCurrentPage = 0;
    int m_nPageCount = 1;

    // The document shown and its preview.
    CPrintDocument& ShownDocument() const;
    CNewDCPreview& ShownPreview();
    CHtmlTextCtrl* PageBar() const;

    void UpdateControls();
    void UpdatePageText();

    void OnPageBar();
    void OnPrint();
    void OnPdfFile();
    void OnPdfMail();
    void OnZoom();
    void OnLandscape();
    void OnUpdatePdfFile(CCmdUI* ui);
    void OnUpdatePdfMail(CCmdUI* ui);
    void OnUpdateZoom(CCmdUI* ui);
    void OnUpdateLandscape(CCmdUI* ui);

    DECLARE_MESSAGE_MAP()

private:
    void ShowPage(int page);
    int m_nArrowsShown = -1;  // whether the page bar's arrows were last enabled
};

// How a printing feature hands its printout to this page: after
// ResetPrintDocuments, filling g_PrintDocPortrait and/or g_PrintDocLandscape
// and setting g_LandscapeAvailable, g_LandscapeShown, g_PreviewFrameColor and
// g_PrintTitle, it calls ShowPrintPreview, which posts the print preview
// command (32810) to the main window; the main frame then shows this page.
// False when there is no main window.
bool ShowPrintPreview();

// Writes the document as a PDF for mailing and hands it to the mail
// program, subject the file name. The file is named by the print title
// (else appTitle), made a plain file name, and lies in the program's "tmp"
// folder, or in "daten" when "tmp" does not exist. Its texts are fitted as
// for "Pdf erstellen". A failure is shown to the user; the user's Cancel in
// the mail program is not.
bool MailPrintDocument(CPrintDocument& doc, BOOL landscape, const CString& title, const CString& appTitle);
// The path MailPrintDocument writes to.
CString PreviewMailPath(const CString& title, const CString& appTitle);

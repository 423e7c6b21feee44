// The preview host of the end-to-end tests: the program's main frame with a
// sample printout handed to the print preview page the way every printing
// feature hands it (ResetPrintDocuments, fill, ShowPrintPreview), so a
// driver in another process can look at the page and use its commands. Not
// part of the program. Command line: "landscape" also fills the landscape
// document and offers the switch.
#include "app/mainframe.h"
#include "fw/winapp.h"
#include "print/druckendlg.h"
#include "print/printdoc.h"
#include "res/resource.h"
#include "ui/core/theme.h"

#include <commctrl.h>
#include <cstring>

namespace {

// Three portrait pages: a framed title in bold with umlauts, lines, a grey
// fill and a guide mark; one word per page to find it again in print.
void FillPortrait(CPrintDocument& doc)
{
    for (int page = 0; page < 3; ++page) {
        if (page)
            doc.NewItem()->m_nKind = kItemPageBreak;
        CString title;
        title.Format("Seite %d: Kontakte (M\xFCller) \\ Gr\xFC\xDF"
                     "e",
                     page + 1);
        RECT r = {200, 200, 1900, 320};
        doc.AddText(title, &r, 0x1 | 0x20, 16, TRUE);
        CPrintItem* frame = doc.NewItem();
        frame->m_nKind = kItemFrame;
        frame->m_rect = RECT{150, 150, 1950, 370};
        doc.AddFilledRect(RGB(200, 200, 200), 200, 500, 1900, 700);
        for (int line = 0; line < 10; ++line) {
            doc.AddLine(200, 900 + line * 150, 1900, 900 + line * 150);
            CString text;
            text.Format("Zeile %d auf Seite %d", line + 1, page + 1);
            RECT t = {220, 800 + line * 150, 1900, 890 + line * 150};
            doc.AddText(text, &t, 0x20, 10, FALSE);
        }
        doc.m_clrLine = kNoColor;
        doc.AddLine(100, 2800, 2000, 2800);
        doc.m_clrLine = 0;
    }
}

void FillLandscape(CPrintDocument& doc)
{
    RECT r = {200, 200, 2700, 320};
    doc.AddText("Querformat", &r, 0x1 | 0x20, 20, TRUE);
    doc.AddFilledRect(RGB(0, 0, 0), 200, 600, 1400, 1600);
}

class CPreviewHostApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
        ::InitCommonControlsEx(&icc);
        ApplyApplicationTheme(0);
        CMainFrame* frame = new CMainFrame;
        m_pMainWnd = frame;
        if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW)) {
            m_pMainWnd = nullptr;
            delete frame;
            return FALSE;
        }
        ::SetMenu(frame->m_hWnd, nullptr);
        frame->SetWindowPos(nullptr, 0, 0, 1000, 760, SWP_NOZORDER | SWP_SHOWWINDOW);
        frame->ShowPage(VIEW_KONTAKTE, FALSE);

        const bool landscape = m_lpCmdLine && std::strstr(m_lpCmdLine, "landscape");
        ResetPrintDocuments();
        FillPortrait(g_PrintDocPortrait);
        if (landscape) {
            FillLandscape(g_PrintDocLandscape);
            g_LandscapeAvailable = true;
        }
        g_PrintTitle = "Vorschau";
        return ShowPrintPreview();
    }
};

CPreviewHostApp theHost;

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show)
{
    return FwWinMain(instance, commandLine, show);
}

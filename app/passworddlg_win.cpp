/*
 * Holds start-up at a modal prompt while a start password is stored. Each OK reads the entry,
 * checks it against the settings and either ends the dialog or prepares it for another try.
 */
#include "app/passworddlg.h"

#include "app/mainframe.h"
#include "app/pagelogic.h"
#include "fw/ddx.h"
#include "res/resource.h"
#include "store/stammdaten.h"
#include "ui/dialogs/unibox.h"

CPasswordDlg::CPasswordDlg(CWnd* parent) : CNewDialog(IDD_PASSWORD, parent) {}

CPasswordDlg::~CPasswordDlg() = default;

void CPasswordDlg::DoDataExchange(CDataExchange* dx)
{
    CNewDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_PASSWORD_ENTRY, m_strPassword);
}

void CPasswordDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    CStammDaten settings;
    const BOOL correct = settings.CheckPassword(m_strPassword);
    // Emptied before the result is acted on, so the member keeps the entry on neither path.
    m_strPassword.Empty();
    if (correct) {
        EndDialog(IDOK);
        return;
    }
    UniMessageBoxId(IDS_PASSWORD_WRONG, MB_OK | MB_ICONINFORMATION);
    // WM_NEXTDLGCTL moves the focus through the dialog manager, and selecting 0 to -1 marks the
    // whole entry, so typing replaces it.
    HWND entry = ::GetDlgItem(m_hWnd, IDC_PASSWORD_ENTRY);
    if (entry) {
        ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, (WPARAM)entry, 1);
        ::SendMessageA(entry, EM_SETSEL, 0, -1);
    }
}

BOOL AskStartPassword(CMainFrame* frame)
{
    if (!CStammDaten().HasPassword())
        return TRUE;
    frame->ShowPage(VIEW_OPTIONEN, FALSE);
    CPasswordDlg prompt(frame);
    return prompt.DoModal() == IDOK;
}

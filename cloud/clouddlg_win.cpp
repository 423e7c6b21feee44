#include "cloud/clouddlg.h"

#include "base/language.h"
#include "base/platformhelpers.h"
#include "cloud/cloudaccount.h"
#include "cloud/sqlbase.h"
#include "fw/ddx.h"
#include "ui/dialogs/unibox.h"

namespace {

const UINT kTextTestPassed = 29146;
const UINT kTextCaption = 29142;

}  // namespace

void OpenCloudInfoPage()
{
    CString base = GetCloudController().m_strMakerAddress;
    while (!base.IsEmpty() && base[base.GetLength() - 1] == '/') base = base.Left(base.GetLength() - 1);
    GetCloudController().Ui().OpenWebPage(base + "/nimbora.php");
}

// CUniCloudDlg

BEGIN_MESSAGE_MAP(CUniCloudDlg, CNewDialog)
    ON_BN_CLICKED(IDC_CLOUD_USE, OnUseChanged)
    ON_BN_CLICKED(IDC_CLOUD_TEST, OnTest)
    ON_COMMAND(IDC_CLOUD_INFO_LINK, OnInfoLink)
    ON_COMMAND(IDC_CLOUD_ORDER_LINK, OnInfoLink)
END_MESSAGE_MAP()

CUniCloudDlg::CUniCloudDlg(CWnd* parent) : CNewDialog(IDD_CLOUD_ACCOUNT, parent) {}

BOOL CUniCloudDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    SetWindowText(GetTranslatedString(kTextCaption));
    m_Use.SubclassDlgItem(IDC_CLOUD_USE, this);
    m_Use.m_nState = m_nUse ? 1 : 0;
    SetDlgItemText(IDC_CLOUD_USER, m_strUser);
    SetDlgItemText(IDC_CLOUD_PASSWORD_EDIT, CloudPasswordField(m_strPasswordHash));
    EnableAccountControls();
    return TRUE;
}

void CUniCloudDlg::ReadControls()
{
    m_nUse = m_Use.m_nState == 1 ? 1 : 0;
    GetDlgItemText(IDC_CLOUD_USER, m_strUser);
    m_strUser.Trim();
    CString field;
    GetDlgItemText(IDC_CLOUD_PASSWORD_EDIT, field);
    m_strPasswordHash = CloudPasswordDigest(field, m_strPasswordHash);
    field.Empty();
    // A typed password now stands for its digest in the field.
    SetDlgItemText(IDC_CLOUD_PASSWORD_EDIT, CloudPasswordField(m_strPasswordHash));
}

void CUniCloudDlg::EnableAccountControls()
{
    const BOOL on = m_Use.m_nState == 1;
    for (int id : {IDC_CLOUD_USER, IDC_CLOUD_PASSWORD_EDIT, IDC_CLOUD_TEST}) {
        if (HWND control = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(control, on);
    }
}

void CUniCloudDlg::OnUseChanged()
{
    ReadControls();
    EnableAccountControls();
}

BOOL CUniCloudDlg::TestAccount()
{
    int focus = CLOUD_FOCUS_NONE;
    const BOOL ok = TestCloudAccount(this, m_strUser, m_strPasswordHash, m_nUse, focus);
    const int id = focus == CLOUD_FOCUS_USER ? IDC_CLOUD_USER : focus == CLOUD_FOCUS_PASSWORD ? IDC_CLOUD_PASSWORD_EDIT : 0;
    if (id) {
        if (HWND control = ::GetDlgItem(m_hWnd, id)) ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, (WPARAM)control, 1);
    }
    return ok;
}

void CUniCloudDlg::OnTest()
{
    ReadControls();
    if (TestAccount()) UniMessageBox(GetTranslatedString(kTextTestPassed), MB_OK | MB_ICONINFORMATION);
}

void CUniCloudDlg::OnOK()
{
    ReadControls();
    if (TestAccount()) EndDialog(IDOK);
}

void CUniCloudDlg::OnInfoLink()
{
    OpenCloudInfoPage();
}

// CUniCloudErrorDlg

BEGIN_MESSAGE_MAP(CUniCloudErrorDlg, CNewDialog)
    ON_COMMAND(IDC_CLOUD_SETTINGS_LINK, OnSettings)
END_MESSAGE_MAP()

CUniCloudErrorDlg::CUniCloudErrorDlg(CWnd* parent) : CNewDialog(IDD_CLOUD_ERROR, parent) {}

BOOL CUniCloudErrorDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    SetWindowText(GetTranslatedString(kTextCaption));
    SetDlgItemText(IDC_CLOUD_ERROR_TEXT, "<htext>" + m_strErrorText);
    return TRUE;
}

void CUniCloudErrorDlg::OnSettings()
{
    CUniCloudDlg dlg(this);
    dlg.m_strUser = m_strUser;
    dlg.m_strPasswordHash = m_strPasswordHash;
    dlg.m_nUse = m_nUse;
    if (dlg.DoModal() != IDOK) return;
    const BOOL changed = dlg.m_nUse != m_nUse || dlg.m_strUser != m_strUser || dlg.m_strPasswordHash != m_strPasswordHash;
    m_strUser = dlg.m_strUser;
    m_strPasswordHash = dlg.m_strPasswordHash;
    m_nUse = dlg.m_nUse;
    if (changed) PostMessage(WM_COMMAND, IDOK, 0);
}

// CCloudDialogsUi

int CCloudDialogsUi::ShowLoginError(CWnd* parent, const CString& errorText, CString& user, CString& passwordHash,
                                    int& use)
{
    CUniCloudErrorDlg dlg(parent);
    dlg.m_strUser = user;
    dlg.m_strPasswordHash = passwordHash;
    dlg.m_nUse = use;
    dlg.m_strErrorText = errorText;
    const INT_PTR result = dlg.DoModal();
    if (result != IDOK) return IDCANCEL;
    user = dlg.m_strUser;
    passwordHash = dlg.m_strPasswordHash;
    use = dlg.m_nUse;
    return IDOK;
}

int CCloudDialogsUi::ShowMessage(CWnd*, const CString& text, UINT style)
{
    return UniMessageBox(text, style);
}

BOOL CCloudDialogsUi::ShowAccountDialog(CWnd* parent, CString& user, CString& passwordHash, int& use)
{
    CUniCloudDlg dlg(parent);
    dlg.m_strUser = user;
    dlg.m_strPasswordHash = passwordHash;
    dlg.m_nUse = use;
    if (dlg.DoModal() != IDOK) return FALSE;
    user = dlg.m_strUser;
    passwordHash = dlg.m_strPasswordHash;
    use = dlg.m_nUse;
    return TRUE;
}

BOOL CCloudDialogsUi::OpenWebPage(const CString& address)
{
    return ShellOpen(address);
}

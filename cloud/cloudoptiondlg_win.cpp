/*
 * Builds the settings page and the transfer dialog and carries out their commands. OnInitDialog
 * attaches the controls, fills them from the shared CCloudStatus and the SQL login, and lets
 * UpdateLayout choose between the connected and the offline set. The commands act through the
 * cloud controller, the table registry and the transfer functions; those that change the account
 * or the data finish in Restart, which hands over to the main window. Because of that restart, the
 * page does not refill itself after such a command.
 */
#include "cloud/cloudoptiondlg.h"

#include "base/date.h"
#include "base/language.h"
#include "cloud/cloudaccount.h"
#include "cloud/clouddlg.h"
#include "cloud/cloudfiles.h"
#include "cloud/cloudstatus.h"
#include "cloud/sqlbase.h"
#include "store/sqltable.h"
#include "fw/winapp.h"
#include "ui/dialogs/unibox.h"

namespace {

// The kText values are text numbers for GetTranslatedString; kRestartCommand is instead a command
// id sent to the main window.
enum : UINT {
    kTextRestart = 29158,
    kTextConnect = 29165,
    kTextDbLabel = 29174,
    kTextFilesLabel = 29175,
    kTextAskClearCache = 29179,
    kTextCacheCleared = 29180,
    kTextAskDeleteAll = 29181,
    kTextConfirmDeleteAll = 29182,
    kTextAskToCloud = 29187,
    kTextAskToLocal = 29188,
    kTextWorkLocally = 29189,
    kRestartCommand = 53333,
};

// UpdateLayout shows one of these two lists and hides the other, so a control added to the page
// belongs in one of them or it stays as the template has it.
const UINT kConnectedControls[] = {IDC_CLOUD_OPTIONS, IDC_CLOUD_STATUS, IDC_CLOUD_HEAD_STATUS,
                                   IDC_CLOUD_HEAD_SETTINGS, IDC_CLOUD_CHART_DB, IDC_CLOUD_CHART_FILES,
                                   IDC_CLOUD_TEXT_DB, IDC_CLOUD_TEXT_FILES};
const UINT kOfflineControls[] = {IDC_CLOUD_DESCRIPTION, IDC_CLOUD_CONNECT_TEXT, IDC_CLOUD_CONNECT_NOW};

// Turns a percentage into two slices that add up to 100: a share of 30 gives 30 used and 70 free.
// The values are stored even without a window, and only the repaint depends on a handle.
void SetChart(CNew3DCtrl& chart, int share, COLORREF used, COLORREF free, UINT label)
{
    chart.ClearValues();
    chart.m_dValue[0] = share;
    chart.m_dValue[1] = 100 - share;
    chart.m_nValues = 2;
    chart.m_clrSlice[0] = used;
    chart.m_clrSlice[1] = free;
    chart.m_strTitle = GetTranslatedString(label);
    chart.m_bDirty = TRUE;
    if (chart.m_hWnd) chart.Invalidate(FALSE);
}

}  // namespace

BEGIN_MESSAGE_MAP(CUniCloudOptionDlg, CMainChildDlg)
    ON_COMMAND(ID_CLOUD_CONNECT, OnConnect)
    ON_COMMAND(ID_CLOUD_CLEAR_CACHE, OnClearCache)
    ON_COMMAND(ID_CLOUD_DELETE_ALL, OnDeleteAll)
    ON_COMMAND(ID_CLOUD_TRANSFER, OnTransfer)
    ON_BN_CLICKED(IDC_CLOUD_CONNECT_NOW, OnConnectNow)
    ON_COMMAND(IDC_CLOUD_DESCRIPTION, OnDescriptionLink)
    ON_COMMAND(IDC_CLOUD_STATUS, OnStatusLink)
END_MESSAGE_MAP()

CUniCloudOptionDlg::CUniCloudOptionDlg(CWnd*) : CMainChildDlg(IDD_CLOUD_OPTIONS) {}

// The base class runs first because the controls have to exist before they can be subclassed.
// Filling comes after attaching, since FillOptionList does nothing without a list and FillStatus
// lays out the rows only when m_Status has a window.
BOOL CUniCloudOptionDlg::OnInitDialog()
{
    CMainChildDlg::OnInitDialog();
    m_DbChart.SubclassDlgItem(IDC_CLOUD_CHART_DB, this);
    m_FileChart.SubclassDlgItem(IDC_CLOUD_CHART_FILES, this);
    // The dialog's mark-up may have made the list already; then that one
    // is filled.
    if (!OptionList()) m_Options.SubclassDlgItem(IDC_CLOUD_OPTIONS, this);
    if (COptionCtrl* options = OptionList()) {
        options->ModifyStyle(0, WS_VSCROLL | WS_TABSTOP);
        options->m_bSingleColumn = TRUE;
    }
    if (m_Status.SubclassDlgItem(IDC_CLOUD_STATUS, this)) m_Status.ModifyStyle(0, WS_VSCROLL);
    SetDlgItemText(IDC_CLOUD_HEAD_STATUS, "<h1><blue>Nimbora Status");
    SetDlgItemText(IDC_CLOUD_HEAD_SETTINGS, "<h1><blue>Einstellungen");
    CString description;
    // The description is spread over four consecutive texts, joined here without a separator, so
    // any spacing or line break has to be in the texts.
    for (UINT id = 29161; id <= 29164; ++id) description += GetTranslatedString(id);
    SetDlgItemText(IDC_CLOUD_DESCRIPTION, description);
    SetDlgItemText(IDC_CLOUD_CONNECT_TEXT, GetTranslatedString(kTextConnect));
    FillOptionList();
    FillStatus();
    UpdateLayout();
    return TRUE;
}

// Prefers m_Options once it is attached, otherwise looks for a list object already bound to the
// control. FromHandlePermanent creates no temporary wrapper, and the cast yields null for a
// control of another class, so null means there is no usable list and callers must test for it.
COptionCtrl* CUniCloudOptionDlg::OptionList()
{
    if (m_Options.m_hWnd) return &m_Options;
    return dynamic_cast<COptionCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, IDC_CLOUD_OPTIONS)));
}

void CUniCloudOptionDlg::FillOptionList()
{
    COptionCtrl* options = OptionList();
    if (!options) return;
    // Emptied first so that a second call replaces the entries instead of doubling them.
    options->RemoveAll();
    options->AddItemById(29157, 43, ID_CLOUD_CONNECT);
    options->AddItemById(29160, 45, ID_CLOUD_CLEAR_CACHE);
    options->AddItemById(29159, 44, ID_CLOUD_TRANSFER);
    options->AddItemById(29178, 46, ID_CLOUD_DELETE_ALL);
}

// Works from the figures already held in GetCloudStatus and requests nothing from the server
// itself. Each chart and the text belonging to it use the same pair of used and maximum values, so
// they have to be changed together.
void CUniCloudOptionDlg::FillStatus()
{
    CDate today;
    today.SetToday();
    m_Status.m_rows.RemoveAll();
    MakeCloudStatusRows(GetSqlBase().GetLoginUser(), today, m_Status.m_rows);
    if (m_Status.m_hWnd) m_Status.Relayout();
    const CCloudStatus& status = GetCloudStatus();
    SetChart(m_DbChart, CloudChartShare(status.m_nTotalDbSize, status.m_nMaxDbSize), 15114370, 16768190,
             kTextDbLabel);
    SetChart(m_FileChart, CloudChartShare(status.m_nFilesUsed, status.m_nMaxFileSize), 11200255, 13828095,
             kTextFilesLabel);
    SetDlgItemText(IDC_CLOUD_TEXT_DB, FormatCloudUse(status.m_nTotalDbSize, status.m_nMaxDbSize));
    SetDlgItemText(IDC_CLOUD_TEXT_FILES, FormatCloudUse(status.m_nFilesUsed, status.m_nMaxFileSize));
}

void CUniCloudOptionDlg::UpdateLayout()
{
    // DrawBackground reads m_bConnected, so it is set before Invalidate makes the page paint
    // again; otherwise the frame around the connect controls would follow the old state.
    m_bConnected = GetSqlBase().IsLoggedIn() ? 1 : 0;
    for (UINT id : kConnectedControls) {
        if (HWND control = ::GetDlgItem(m_hWnd, id)) ::ShowWindow(control, m_bConnected ? SW_SHOW : SW_HIDE);
    }
    for (UINT id : kOfflineControls) {
        if (HWND control = ::GetDlgItem(m_hWnd, id)) ::ShowWindow(control, m_bConnected ? SW_HIDE : SW_SHOW);
    }
    Invalidate();
}

// Adds a rounded frame around the connect controls while offline. The frame control only supplies
// the rectangle, so a template without it just loses the line.
void CUniCloudOptionDlg::DrawBackground(CDC* dc, RECT clip)
{
    CMainChildDlg::DrawBackground(dc, clip);
    if (m_bConnected) return;
    HWND frame = ::GetDlgItem(m_hWnd, IDC_CLOUD_CONNECT_FRAME);
    if (!frame) return;
    // GetWindowRect gives screen coordinates, while the drawing needs the dialog's own. The
    // rectangle is mapped as two points, its top left and bottom right corners.
    RECT box;
    ::GetWindowRect(frame, &box);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&box), 2);
    // The pen is declared before selectPen and so is destroyed after it. The null brush leaves the
    // inside of the frame unfilled.
    CPen pen(PS_SOLID, 1, m_crLine);
    CDCSelect selectPen(dc, &pen);
    CDCSelect selectBrush(dc->m_hDC, ::GetStockObject(NULL_BRUSH));
    dc->RoundRect(box.left, box.top, box.right, box.bottom, 5, 5);
}

// The command is posted, not sent, so the calling handler and any open dialog code can return
// before the main window acts on it. The message offers only OK, so the user cannot decline at
// this point.
void CUniCloudOptionDlg::Restart()
{
    UniMessageBox(GetTranslatedString(kTextRestart), MB_OK | MB_ICONINFORMATION);
    if (CWnd* main = AfxGetMainWnd()) ::PostMessageA(main->m_hWnd, WM_COMMAND, kRestartCommand, 0);
}

void CUniCloudOptionDlg::OnConnect()
{
    CCloudController& controller = GetCloudController();
    controller.LoadAccount();
    // The old state is read before the dialog, which can change m_nUse. Local copies are set aside
    // only on the step from off to on; editing an account that was already on leaves them alone.
    const int wasOn = controller.m_nUse;
    if (!controller.ShowAccountDlg(this)) return;
    if (!wasOn && controller.m_nUse) GetCloudFileIndex().SetAsideLocalCopies();
    Restart();
}

void CUniCloudOptionDlg::OnClearCache()
{
    if (UniMessageBox(GetTranslatedString(kTextAskClearCache), MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) != IDOK)
        return;
    GetSqlTableRegistry().ClearAllCaches();
    UniMessageBox(GetTranslatedString(kTextCacheCleared), MB_OK | MB_ICONINFORMATION);
}

// Both questions have Cancel as the default button, so pressing Enter twice deletes nothing. After
// the second OK the local caches go first, then the server's tables, then the online files, and
// the restart begins with none of the old table contents cached.
void CUniCloudOptionDlg::OnDeleteAll()
{
    if (UniMessageBox(GetTranslatedString(kTextAskDeleteAll), MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) != IDOK)
        return;
    if (UniMessageBox(GetTranslatedString(kTextConfirmDeleteAll), MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) !=
        IDOK)
        return;
    GetSqlTableRegistry().ClearAllCaches();
    GetSqlTableRegistry().DropAllOnServer();
    GetSqlBase().RemoveAllFiles();
    Restart();
}

void CUniCloudOptionDlg::OnTransfer()
{
    CUniCloudDatenDlg dlg(this);
    // The transfer dialog ends with IDOK only after a transfer that reported success, so
    // cancelling or a failed copy causes no restart.
    if (dlg.DoModal() == IDOK) Restart();
}

void CUniCloudOptionDlg::OnConnectNow()
{
    // Takes the same path as the list's connect entry. Posting lets the button's click handler
    // finish before the account dialog opens.
    PostMessage(WM_COMMAND, ID_CLOUD_CONNECT, 0);
}

void CUniCloudOptionDlg::OnDescriptionLink()
{
    OpenCloudInfoPage();
}

void CUniCloudOptionDlg::OnStatusLink()
{
    // The index is the link's place in the status rows: 0 opens page 3, 1 opens page 2, and other
    // values do nothing. A change to the order of links in MakeCloudStatusRows has to be matched
    // here.
    const int link = m_Status.m_nClickedLink;
    if (link == 0) OpenCloudCustomerPage(3);
    else if (link == 1) OpenCloudCustomerPage(2);
}

// CUniCloudDatenDlg

BEGIN_MESSAGE_MAP(CUniCloudDatenDlg, CNewDialog)
    ON_COMMAND(IDC_CLOUD_TO_LOCAL, OnCloudToLocal)
    ON_COMMAND(IDC_CLOUD_TO_CLOUD, OnLocalToCloud)
END_MESSAGE_MAP()

CUniCloudDatenDlg::CUniCloudDatenDlg(CWnd* parent) : CNewDialog(IDD_CLOUD_DATEN, parent) {}

void CUniCloudDatenDlg::OnCloudToLocal()
{
    if (UniMessageBox(GetTranslatedString(kTextAskToLocal), MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) != IDOK)
        return;
    // A transfer that returns false leaves the dialog open and the account as it was, so another
    // choice can be made.
    if (!TransferCloudToLocal(this)) return;
    if (UniMessageBox(GetTranslatedString(kTextWorkLocally), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) {
        CCloudController& controller = GetCloudController();
        // Switching the account off must be saved before the dialog ends, because the restart that
        // follows loses the value in memory. On a no the account stays on, yet the dialog still
        // ends with IDOK and the program restarts.
        controller.m_nUse = 0;
        controller.SaveAccount();
    }
    EndDialog(IDOK);
}

void CUniCloudDatenDlg::OnLocalToCloud()
{
    if (UniMessageBox(GetTranslatedString(kTextAskToCloud), MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDOK)
        return;
    // The account setting is not touched in this direction; the dialog closes only on success.
    if (TransferLocalToCloud(this)) EndDialog(IDOK);
}

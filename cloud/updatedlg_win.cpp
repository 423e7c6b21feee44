/*
 * Runs the silent and the interactive update: asks the service for the newest version, downloads
 * the installer in a modal dialog, checks it and starts it. RunUpdateDownload makes a private
 * folder and shows CUniDownloadDlg; StartCheckedInstaller then removes file and folder when the
 * check or the start fails. In the dialog a worker thread does the transfer. It shares m_bRunning
 * and m_bCancel with the window's thread and reports its result as a posted OK or Cancel command.
 * Product downloads take the same path without the version check.
 */
#include "cloud/updatedlg.h"

#include <commctrl.h>

#include "base/folders.h"
#include "base/language.h"
#include "cloud/cloudservices.h"
#include "cloud/installer.h"
#include "cloud/updateflow.h"
#include "fw/frame.h"
#include "fw/winapp.h"
#include "res/resource.h"
#include "store/stammdaten.h"
#include "ui/dialogs/unibox.h"

namespace {

const UINT kInfoStyle = MB_OK | MB_ICONINFORMATION;
const UINT kStopStyle = MB_OK | MB_ICONSTOP;

// The progress bar's range and position, posted so that the worker never
// waits for the UI thread.
class PostedProgress : public DownloadProgress {
public:
    explicit PostedProgress(HWND bar) : m_bar(bar) {}
    void SetRange(int kb) override { ::PostMessageA(m_bar, PBM_SETRANGE32, 0, kb); }
    void SetPos(int kb) override
    {
        // Several chunks can fall within one kilobyte count, so an unchanged position is not
        // posted again; m_last starts at -1 to let position 0 through.
        if (kb != m_last) ::PostMessageA(m_bar, PBM_SETPOS, static_cast<WPARAM>(kb), 0);
        m_last = kb;
    }

private:
    HWND m_bar;
    int m_last = -1;
};

CString BaseUrl()
{
    const UpdateService& service = GetCloudServices().GetUpdateService();
    return service.baseUrl ? service.baseUrl() : CString();
}

BOOL IsNetworkFolder(const CString& folder)
{
    return folder.Find("\\\\") >= 0;
}

// Checks the downloaded file and starts it from its folder with the program
// folder as working folder; refused or not started, the file and its folder
// are removed.
BOOL StartCheckedInstaller(const CString& path, const CString& folder, BOOL update)
{
    CCheckedInstaller installer;
    const CString& fixed = GetCloudServices().GetUpdateService().publisher;
    // A publisher set in the service replaces the one from the settings. Any result but
    // INSTALLER_TRUSTED ends here with the file removed.
    if (installer.Check(path, fixed.IsEmpty() ? GetUpdatePublisher() : fixed) != INSTALLER_TRUSTED) {
        RemoveDownload(path, folder);
        UniMessageBoxId(IDS_INSTALLER_REFUSED, kStopStyle);
        return FALSE;
    }
    // Set before the start because a new process by default inherits the environment its parent
    // has at that moment. Product downloads pass update as FALSE and leave the variable alone.
    if (update) ::SetEnvironmentVariableA("BVUpdate", GetProgramFolder());
    if (!installer.Start(GetProgramFolder())) {
        RemoveDownload(path, folder);
        UniMessageBoxId(IDS_UPDATE_DOWNLOAD_FAILED, kStopStyle);
        return FALSE;
    }
    return TRUE;
}

BOOL DownloadAndStart(const CString& fileName, int sizeKb, CWnd* parent, const CString& description, BOOL update)
{
    CString path, folder;
    if (!RunUpdateDownload(fileName, sizeKb, parent, description, path, folder)) return FALSE;
    return StartCheckedInstaller(path, folder, update);
}

}  // namespace

// CUniDownloadDlg

BEGIN_MESSAGE_MAP(CUniDownloadDlg, CNewDialog)
    ON_BN_CLICKED(IDC_DOWNLOAD_START, OnStart)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CUniDownloadDlg::CUniDownloadDlg(CWnd* parent) : CNewDialog(IDD_DOWNLOAD, parent)
{
    m_strHost = BaseUrl();
}

CUniDownloadDlg::~CUniDownloadDlg()
{
    // The worker's lambda holds this and uses both flags, so the object must outlive it: the
    // cancel flag shortens the wait, and Wait lets the thread end before the members are
    // destroyed.
    m_bCancel = 1;
    m_Worker.Wait();
}

BOOL CUniDownloadDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    CString heading;
    GetDlgItemText(IDC_DOWNLOAD_HEADING, heading);
    heading.Replace("<big>", "<h1>");
    heading.Replace("</big>", "</h1>");
    SetDlgItemText(IDC_DOWNLOAD_HEADING, heading);
    if (!m_strDescription.IsEmpty()) SetDlgItemText(IDC_DOWNLOAD_TEXT, m_strDescription);
    // Posted rather than called, so that OnStart runs from the message loop once initialisation is
    // done. The notification code 0 is BN_CLICKED, which the message map routes to OnStart.
    PostMessage(WM_COMMAND, IDC_DOWNLOAD_START, 0);
    return TRUE;
}

void CUniDownloadDlg::OnStart()
{
    if (m_bRunning) return;
    m_bRunning = 1;
    const HWND self = m_hWnd;
    const HWND bar = ::GetDlgItem(m_hWnd, IDC_DOWNLOAD_PROGRESS);
    // Copies for the worker, so that it reads none of the dialog's strings while running; through
    // this it uses just the two atomic flags.
    const CString host = m_strHost, remote = m_strRemotePath, local = m_strLocalPath;
    const int size = m_nSize;
    const BOOL started = m_Worker.Start([this, self, bar, host, remote, local, size]() -> UINT {
        PostedProgress progress(bar);
        const BOOL ok = HttpDownloadFile(host, remote, local, bar ? &progress : nullptr, size, &m_bCancel);
        // Must be cleared before the post: a posted IDCANCEL reaches OnCancel, which while
        // m_bRunning is set would take it for the user's cancel and leave the dialog open. Cleared
        // first, the dialog ends with m_bCancel still 0, and RunUpdateDownload can tell a failure
        // from a cancel.
        m_bRunning = 0;
        ::PostMessageA(self, WM_COMMAND, ok ? IDOK : IDCANCEL, 0);
        return ok ? 1 : 0;
    });
    // Without a thread nobody would post the closing command, so the dialog is ended here and
    // counts as failed, not cancelled.
    if (!started) {
        m_bRunning = 0;
        EndDialog(IDCANCEL);
    }
}

void CUniDownloadDlg::OnCancel()
{
    if (m_bRunning) {
        m_bCancel = 1;
        if (HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL)) ::EnableWindow(cancel, FALSE);
        return;
    }
    EndDialog(IDCANCEL);
}

void CUniDownloadDlg::OnDestroy()
{
    if (m_bRunning) {
        m_bCancel = 1;
        // Sleeps at most 14 times 300 ms, about 4.2 seconds, for the worker to end; the destructor
        // waits for whatever is left.
        for (int waited = 0; m_bRunning && waited < 4000; waited += 300) ::Sleep(300);
    }
    CNewDialog::OnDestroy();
}

// CUniUpdateDlg

BEGIN_MESSAGE_MAP(CUniUpdateDlg, CNewDialog)
    ON_BN_CLICKED(IDC_UPDATE_CHECK_NOW, OnCheckNow)
END_MESSAGE_MAP()

CUniUpdateDlg::CUniUpdateDlg(CWnd* parent) : CNewDialog(IDD_UPDATE_SETTINGS, parent) {}

BOOL CUniUpdateDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    m_Automatic.SubclassDlgItem(IDC_UPDATE_AUTO, this);
    UpdateData(FALSE);
    return TRUE;
}

void CUniUpdateDlg::DoDataExchange(CDataExchange* dx)
{
    CNewDialog::DoDataExchange(dx);
    DDX_NewCheck(dx, IDC_UPDATE_AUTO, m_nAutomatic);
}

void CUniUpdateDlg::OnCheckNow()
{
    // The dialog closes with OK; ShowUpdateSettingsDialog then sees the flag and runs the check
    // after the dialog is gone.
    m_nCheckNow = 1;
    OnOK();
}

// The flows

BOOL RunUpdateDownload(const CString& fileName, int sizeKb, CWnd* parent, const CString& description,
                       CString& localPath, CString& folder)
{
    localPath.Empty();
    folder.Empty();
    if (!IsPlainExeName(fileName)) {
        UniMessageBoxId(IDS_DOWNLOAD_BAD_NAME, kStopStyle);
        return FALSE;
    }
    CString fresh;
    if (!CreatePrivateDownloadFolder(fresh)) {
        UniMessageBoxId(IDS_UPDATE_DOWNLOAD_FAILED, kStopStyle);
        return FALSE;
    }
    CUniDownloadDlg dlg(parent);
    dlg.m_strRemotePath.Format("download/%s", fileName.GetString());
    dlg.m_strLocalPath = JoinDownloadPath(fresh, fileName);
    dlg.m_nSize = sizeKb;
    dlg.m_strDescription = description;
    const INT_PTR result = dlg.DoModal();
    if (result != IDOK) {
        // A cancel is silent, while a failure gets a message. A failed transfer removes its own
        // partial file, but the folder is still there and has to go here.
        const BOOL cancelled = dlg.m_bCancel != 0;
        RemoveDownload(dlg.m_strLocalPath, fresh);
        if (!cancelled) UniMessageBoxId(IDS_UPDATE_DOWNLOAD_FAILED, kStopStyle);
        return FALSE;
    }
    localPath = dlg.m_strLocalPath;
    folder = fresh;
    return TRUE;
}

BOOL AutoUpdate(const CString& updateFile, CWnd* parent, BOOL ask, BOOL* answered)
{
    if (answered) *answered = FALSE;
    if (IsNetworkFolder(GetProgramFolder())) return FALSE;
    const UpdateService& service = GetCloudServices().GetUpdateService();
    int newest = -1, size = 0;
    if (!RequestUpdateInfo(BaseUrl(), service.program, service.installed, newest, size) || newest < 0)
        return FALSE;
    // Set as soon as a version is known, so the caller can tell an up-to-date program or a
    // declined update from a check that never got through.
    if (answered) *answered = TRUE;
    if (JudgeUpdate(service.installed, newest) != UPDATE_AVAILABLE) return FALSE;
    if (ask && UniMessageBoxId(29038, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return FALSE;
    return DownloadAndStart(updateFile, size, parent, CString(), TRUE);
}

BOOL CheckForUpdates(const CString& updateFile, CWnd* parent)
{
    const UpdateService& service = GetCloudServices().GetUpdateService();
    int newest = -1, size = 0;
    if (!RequestUpdateInfo(BaseUrl(), service.program, service.installed, newest, size) || newest < 0) {
        UniMessageBoxId(29035, kInfoStyle);
        return FALSE;
    }
    switch (JudgeUpdate(service.installed, newest)) {
    case UPDATE_CURRENT:
        UniMessageBoxId(29036, kInfoStyle);
        return FALSE;
    case UPDATE_NEW_GENERATION:
        UniMessageBoxId(29037, kInfoStyle);
        return FALSE;
    case UPDATE_AVAILABLE:
        break;
    }
    if (UniMessageBoxId(29038, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return FALSE;
    if (!DownloadAndStart(updateFile, size, parent, CString(), TRUE)) return FALSE;
    // Posted, so this function returns TRUE to its caller before the main window handles the exit
    // command.
    if (CWnd* main = AfxGetMainWnd()) ::PostMessageA(main->m_hWnd, WM_COMMAND, ID_APP_EXIT, 0);
    return TRUE;
}

int ShowUpdateSettingsDialog(CWnd* parent, BOOL& runSwitch, const CString& updateFile, CUniStammdaten* given)
{
    CStammDaten own;
    CUniStammdaten& settings = given ? *given : own;
    CString stored = settings.GetGlobal("AutoUpdateService", "");
    CUniUpdateDlg dlg(parent);
    // A missing setting counts as on. Otherwise a number other than 0 means on, and text that is
    // no number reads as 0, thus off.
    dlg.m_nAutomatic = stored.IsEmpty() ? 1 : (atoi(stored) ? 1 : 0);
    dlg.m_nCheckNow = 0;
    if (dlg.DoModal() != IDOK) return 0;
    if ((dlg.m_nAutomatic != 0) != (runSwitch != 0))
        settings.SetGlobal("AutoUpdateService", dlg.m_nAutomatic ? "1" : "0");
    if (dlg.m_nCheckNow && !updateFile.IsEmpty()) return CheckForUpdates(updateFile, parent);
    runSwitch = dlg.m_nAutomatic;
    return 0;
}

BOOL CDownloadInfo::DownloadAndRun(CWnd* parent) const
{
    if (m_strFile.IsEmpty()) return FALSE;
    CString download = GetTranslatedString(29135);
    CString description;
    description.Format("%s %s", download.GetString(), m_strName.GetString());
    return DownloadAndStart(m_strFile, m_nSize, parent, description, FALSE);
}

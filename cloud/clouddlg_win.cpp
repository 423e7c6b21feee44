/*
 * Shows the account, login error and transfer dialogs and connects them to the controller's UI
 * calls. Account values go into a dialog's public members before DoModal and come back out only
 * after IDOK. The transfer dialog starts its worker thread with a command posted to itself; from
 * then on the worker's texts, questions and end notice arrive as posted messages. m_Lock guards
 * the two texts and the one pending question, while the inherited flags steer stopping. The thread
 * is waited for before the dialog's result is set, in OnDestroy and again in the destructor.
 */
#include "cloud/clouddlg.h"

#include "base/fileerror.h"
#include "base/language.h"
#include "base/platformhelpers.h"
#include "cloud/cloudaccount.h"
#include "cloud/cloudservices.h"
#include "cloud/sqlbase.h"
#include "fw/ddx.h"
#include "ui/dialogs/unibox.h"

#include <commctrl.h>

namespace {

const UINT kTextTestPassed = 29146;
const UINT kMsgTexts = WM_APP + 41;
const UINT kMsgWorkerDone = WM_APP + 42;
// Sent as the command id of a WM_COMMAND, not as a message of its own; WM_APP + 43 is 32811, which
// fits the 16 bits of a command id.
const UINT kMsgStart = WM_APP + 43;
const UINT kMsgAsk = WM_APP + 44;

}  // namespace

void OpenCloudInfoPage()
{
    // Trailing slashes are cut so that the join gives exactly one, however many the address ends
    // with.
    CString base = GetCloudController().m_strMakerAddress;
    while (!base.IsEmpty() && base[base.GetLength() - 1] == '/') base = base.Left(base.GetLength() - 1);
    GetCloudServices().GetControllerUi().OpenWebPage(base + "/nimbora.php");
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
    m_Use.SubclassDlgItem(IDC_CLOUD_USE, this);
    m_Use.m_nState = m_nUse ? 1 : 0;
    SetDlgItemText(IDC_CLOUD_USER, m_strUser);
    SetDlgItemText(IDC_CLOUD_PASSWORD_EDIT, CloudPasswordField(m_strPasswordHash));
    // Must follow the setting of m_Use.m_nState, which it reads instead of m_nUse.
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
    // The old digest goes in as well, because an untouched placeholder has to give it back
    // unchanged.
    m_strPasswordHash = CloudPasswordDigest(field, m_strPasswordHash);
    field.Empty();
    // A typed password now stands for its digest in the field.
    SetDlgItemText(IDC_CLOUD_PASSWORD_EDIT, CloudPasswordField(m_strPasswordHash));
}

// The use switch is not in the list, so it can still be turned on again when everything else is
// grey.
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

// Tests the members, not the controls, so callers run ReadControls first. On failure the focus
// goes to the field that TestCloudAccount names, if it names one.
BOOL CUniCloudDlg::TestAccount()
{
    int focus = CLOUD_FOCUS_NONE;
    const BOOL ok = TestCloudAccount(this, m_strUser, m_strPasswordHash, m_nUse, focus);
    int id = 0;
    if (focus == CLOUD_FOCUS_USER)
        id = IDC_CLOUD_USER;
    else if (focus == CLOUD_FOCUS_PASSWORD)
        id = IDC_CLOUD_PASSWORD_EDIT;
    if (id) {
        // With 1 as the last argument, WM_NEXTDLGCTL takes a window handle; the dialog manager
        // then moves the focus and keeps the default button in step, which a bare SetFocus would
        // not do.
        if (HWND control = ::GetDlgItem(m_hWnd, id)) ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, (WPARAM)control, 1);
    }
    return ok;
}

void CUniCloudDlg::OnTest()
{
    ReadControls();
    if (TestAccount()) UniMessageBox(GetTranslatedString(kTextTestPassed), MB_OK | MB_ICONINFORMATION);
}

// A failed test leaves the dialog open with the values as typed, so IDOK means that the test
// passed.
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
    SetDlgItemText(IDC_CLOUD_ERROR_TEXT, m_strErrorText);
    return TRUE;
}

void CUniCloudErrorDlg::OnSettings()
{
    CUniCloudDlg dlg(this);
    dlg.m_strUser = m_strUser;
    dlg.m_strPasswordHash = m_strPasswordHash;
    dlg.m_nUse = m_nUse;
    if (dlg.DoModal() != IDOK) return;
    // Compared before the members are overwritten. OK without a change returns to the error
    // dialog, so the user still has to choose there.
    const BOOL changed = dlg.m_nUse != m_nUse || dlg.m_strUser != m_strUser || dlg.m_strPasswordHash != m_strPasswordHash;
    m_strUser = dlg.m_strUser;
    m_strPasswordHash = dlg.m_strPasswordHash;
    m_nUse = dlg.m_nUse;
    // New values answer the error dialog with OK at once, and ShowLoginError hands them to its
    // caller. Posting lets this handler return first.
    if (changed) PostMessage(WM_COMMAND, IDOK, 0);
}

// CUniCloudTransferDlg

BEGIN_MESSAGE_MAP(CUniCloudTransferDlg, CNewDialog)
    ON_MESSAGE(kMsgTexts, OnTexts)
    ON_MESSAGE(kMsgWorkerDone, OnWorkerDone)
    ON_MESSAGE(kMsgAsk, OnAsk)
    ON_COMMAND(kMsgStart, OnStart)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CUniCloudTransferDlg::CUniCloudTransferDlg(CWnd* parent, CloudWorker worker)
    : CNewDialog(IDD_CLOUD_TRANSFER, parent), m_pWorker(worker)
{
    ::InitializeCriticalSection(&m_Lock);
}

CUniCloudTransferDlg::~CUniCloudTransferDlg()
{
    // Set before the wait, so that ShouldStop turns true for the worker and AskOnUiThread queues
    // no further box.
    m_bClosing = 1;
    WaitForWorker();
    ::DeleteCriticalSection(&m_Lock);
}

// Waits for the worker thread to end; a box it asks for meanwhile is
// answered with IDCANCEL, so it never waits for this thread in turn.
void CUniCloudTransferDlg::WaitForWorker()
{
    while (!m_Thread.Wait(50)) AnswerPendingBox(FALSE);
}

// Reads and clears the pointer in one locked step, so a request goes to exactly one taker: the UI
// thread that answers it or the worker that withdraws it.
CUniCloudTransferDlg::BoxRequest* CUniCloudTransferDlg::TakeRequest()
{
    ::EnterCriticalSection(&m_Lock);
    BoxRequest* request = m_pRequest;
    m_pRequest = nullptr;
    ::LeaveCriticalSection(&m_Lock);
    return request;
}

void CUniCloudTransferDlg::AnswerPendingBox(BOOL show)
{
    BoxRequest* request = TakeRequest();
    if (!request) return;
    // The box runs outside the lock. The result has to be stored before the event is set, because
    // the request lives on the worker's stack and may be gone right after.
    request->result = show && !m_bClosing ? request->box() : IDCANCEL;
    ::SetEvent(request->done);
}

int CUniCloudTransferDlg::AskOnUiThread(const std::function<int()>& box)
{
    // On the window's own thread the box is shown directly; waiting there for a posted message
    // would never end.
    if (!m_hWnd || ::GetWindowThreadProcessId(m_hWnd, nullptr) == ::GetCurrentThreadId()) return box();
    BoxRequest request;
    request.box = box;
    request.done = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!request.done) return IDCANCEL;
    ::EnterCriticalSection(&m_Lock);
    // A request is refused while closing or while another is pending; its result then stays
    // IDCANCEL.
    const BOOL queued = !m_bClosing && !m_pRequest;
    if (queued) m_pRequest = &request;
    ::LeaveCriticalSection(&m_Lock);
    if (queued) {
        // If posting fails and the request can be taken back, nobody will answer and IDCANCEL
        // stands. Otherwise the wait ends through OnAsk or, when the dialog closes, through the
        // polling in WaitForWorker.
        if (::PostMessageA(m_hWnd, kMsgAsk, 0, 0)) {
            ::WaitForSingleObject(request.done, INFINITE);
        } else if (TakeRequest() != &request) {
            // Taken by the UI thread meanwhile: its answer comes.
            ::WaitForSingleObject(request.done, INFINITE);
        }
    }
    ::CloseHandle(request.done);
    return request.result;
}

LRESULT CUniCloudTransferDlg::OnAsk(WPARAM, LPARAM)
{
    AnswerPendingBox(TRUE);
    return 0;
}

BOOL CUniCloudTransferDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    // Posted, so the worker starts only after the initialisation has returned.
    PostMessage(WM_COMMAND, kMsgStart, 0);
    return TRUE;
}

void CUniCloudTransferDlg::OnStart()
{
    if (m_nStartedOnce) return;
    m_nStartedOnce = 1;
    // Set before the thread starts; set afterwards, it could overwrite the 0 of a worker that
    // finished at once.
    m_bRunning = 1;
    if (!m_Thread.Start([this]() -> UINT {
            // Lets ShowMessage, when called on this thread, find the dialog and pass its boxes to
            // the UI thread.
            SetCurrentCloudWorker(this);
            // A file error box of the worker would belong to no window of
            // the program; the dialog shows it when the worker has ended.
            CFileErrorCollector errors;
            const UINT result = static_cast<UINT>(m_pWorker(*this));
            SetCurrentCloudWorker(nullptr);
            // Read only once the thread has ended (WaitForWorker).
            m_WorkerFileErrors.Copy(errors.m_Texts);
            return result;
        })) {
        // No thread exists, so no end notice will come; the dialog has to end itself here.
        m_bRunning = 0;
        m_bFailed = 1;
        EndDialog(IDCANCEL);
    }
}

// Stores the text and posts a message that carries none; OnTexts shows whatever is current, so
// quick updates may merge. Setting the control from the worker would block it while the UI thread
// sits in WaitForWorker.
void CUniCloudTransferDlg::PostText(int which, const CString& text)
{
    ::EnterCriticalSection(&m_Lock);
    (which == 0 ? m_strDescription : m_strStatus) = text;
    ::LeaveCriticalSection(&m_Lock);
    if (!m_bClosing) ::PostMessageA(m_hWnd, kMsgTexts, 0, 0);
}

void CUniCloudTransferDlg::SetDescription(const CString& text)
{
    PostText(0, text);
}

void CUniCloudTransferDlg::SetStatus(const CString& text)
{
    PostText(1, text);
}

void CUniCloudTransferDlg::SetProgressRange(int low, int high)
{
    if (HWND bar = ::GetDlgItem(m_hWnd, IDC_CLOUD_TRANSFER_PROGRESS))
        ::PostMessageA(bar, PBM_SETRANGE32, static_cast<WPARAM>(low), static_cast<LPARAM>(high));
}

void CUniCloudTransferDlg::SetProgressPos(int pos)
{
    if (HWND bar = ::GetDlgItem(m_hWnd, IDC_CLOUD_TRANSFER_PROGRESS))
        ::PostMessageA(bar, PBM_SETPOS, static_cast<WPARAM>(pos), 0);
}

void CUniCloudTransferDlg::PostOk()
{
    ::PostMessageA(m_hWnd, kMsgWorkerDone, 0, 0);
}

LRESULT CUniCloudTransferDlg::OnTexts(WPARAM, LPARAM)
{
    ::EnterCriticalSection(&m_Lock);
    const CString description = m_strDescription;
    const CString status = m_strStatus;
    ::LeaveCriticalSection(&m_Lock);
    SetDlgItemText(IDC_CLOUD_TRANSFER_TEXT, description);
    SetDlgItemText(IDC_CLOUD_TRANSFER_STATUS, status);
    return 0;
}

LRESULT CUniCloudTransferDlg::OnWorkerDone(WPARAM, LPARAM)
{
    // The notice is posted while the thread is still finishing; only after its end is
    // m_WorkerFileErrors complete.
    WaitForWorker();
    // The first of its file errors; the later ones follow from it.
    if (m_WorkerFileErrors.GetSize() > 0)
        ShowFileErrorText(m_WorkerFileErrors[0]);
    // A cancel counts even when the worker got through its last item before seeing the flag.
    EndDialog(m_bFailed || m_bCancel ? IDCANCEL : IDOK);
    return 0;
}

void CUniCloudTransferDlg::OnOK()
{
    // Enter does not end a running transfer.
}

void CUniCloudTransferDlg::OnCancel()
{
    if (m_bRunning) {
        // Only asks the worker to stop; the dialog stays until OnWorkerDone ends it.
        m_bCancel = 1;
        if (HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL)) ::EnableWindow(cancel, FALSE);
        return;
    }
    EndDialog(IDCANCEL);
}

void CUniCloudTransferDlg::OnDestroy()
{
    // Closed while the worker runs: it stops and posts nothing more.
    if (m_bRunning) {
        m_bClosing = 1;
        m_bCancel = 1;
    }
    // Comes before the base call, so that the window handle is still valid for whatever the worker
    // posts last.
    WaitForWorker();
    CNewDialog::OnDestroy();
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
    // Any other result leaves the caller's account values untouched.
    if (result != IDOK) return IDCANCEL;
    user = dlg.m_strUser;
    passwordHash = dlg.m_strPasswordHash;
    use = dlg.m_nUse;
    return IDOK;
}

int CCloudDialogsUi::ShowMessage(CWnd*, const CString& text, UINT style)
{
    auto box = [&]() { return UniMessageBox(text, style); };
    // The lambda refers to this call's arguments; that holds because AskOnUiThread returns only
    // once the box was answered or dropped.
    if (CCloudWorkerHost* worker = CurrentCloudWorker()) return worker->AskOnUiThread(box);
    return box();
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

BOOL CCloudDialogsUi::RunWorker(CWnd* parent, CloudWorker worker)
{
    CUniCloudTransferDlg dlg(parent, worker);
    // The worker has ended by the time DoModal returns, so its failed flag is final here.
    return dlg.DoModal() == IDOK && !dlg.m_bFailed;
}

BOOL CCloudDialogsUi::OpenWebPage(const CString& address)
{
    return ShellOpen(address);
}

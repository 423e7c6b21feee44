#pragma once
// The account dialog CUniCloudDlg (use switch, account name, password, the
// test button and two links to the information page) and the error dialog
// CUniCloudErrorDlg of the start-up login, and CCloudDialogsUi, which puts
// them and the program's message boxes behind the controller.
//
// The password is kept only as its digest: the dialogs carry the digest
// and show a placeholder in the password field; an untouched field keeps
// the stored digest, a typed password replaces it.

#include "cloud/cloudcontroller.h"
#include "fw/cstring.h"
#include "fw/thread.h"
#include "ui/controls/newcheckbox.h"
#include "ui/dialogs/newdialog.h"

enum : UINT {
    IDD_CLOUD_ACCOUNT = 24667,
    IDD_CLOUD_ERROR = 24668,
    IDC_CLOUD_USE = 49341,
    IDC_CLOUD_USER = 49342,
    IDC_CLOUD_PASSWORD_EDIT = 49343,
    IDC_CLOUD_INFO_LINK = 49344,
    IDC_CLOUD_TEST = 49345,
    IDC_CLOUD_ORDER_LINK = 49347,
    IDC_CLOUD_SETTINGS_LINK = 49348,
    IDC_CLOUD_ERROR_TEXT = 46000,
    IDD_CLOUD_TRANSFER = 24669,
    IDC_CLOUD_TRANSFER_TEXT = 49158,
    IDC_CLOUD_TRANSFER_PROGRESS = 49175,
    IDC_CLOUD_TRANSFER_STATUS = 49283,
};

class CUniCloudDlg : public CNewDialog {
public:
    explicit CUniCloudDlg(CWnd* parent);

    CString m_strUser;
    CString m_strPasswordHash;  // digest; never shown
    int m_nUse = 0;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnUseChanged();
    void OnTest();
    void OnInfoLink();
    BOOL TestAccount();

    DECLARE_MESSAGE_MAP()

private:
    // Reads the controls into the members.
    void ReadControls();
    void EnableAccountControls();
    CNewCheckBox m_Use;
};

class CUniCloudErrorDlg : public CNewDialog {
public:
    explicit CUniCloudErrorDlg(CWnd* parent);

    CString m_strUser;
    CString m_strPasswordHash;
    int m_nUse = 0;
    CString m_strErrorText;  // the client's plain error text

    BOOL OnInitDialog() override;
    void OnSettings();

    DECLARE_MESSAGE_MAP()
};

// The progress dialog of a transfer or of the cache load: the worker runs in
// its own thread while the dialog is modal and reaches the dialog only
// through posted messages (texts are handed over under a lock). Cancel
// while the worker runs sets the cancel flag, and the worker's last act
// posts the end; closing waits for the worker, so it never outlives the
// dialog.
class CUniCloudTransferDlg : public CNewDialog, public CCloudWorkerHost {
public:
    CUniCloudTransferDlg(CWnd* parent, CloudWorker worker);
    ~CUniCloudTransferDlg() override;

    void SetDescription(const CString& text) override;
    void SetStatus(const CString& text) override;
    void SetProgressRange(int low, int high) override;
    void SetProgressPos(int pos) override;
    void PostOk() override;
    int AskOnUiThread(const std::function<int()>& box) override;

    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override;
    void OnStart();
    LRESULT OnTexts(WPARAM, LPARAM);
    LRESULT OnWorkerDone(WPARAM, LPARAM);
    LRESULT OnAsk(WPARAM, LPARAM);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    // A box the worker waits for; one at a time (there is one worker).
    struct BoxRequest {
        std::function<int()> box;
        int result = IDCANCEL;
        HANDLE done = nullptr;
    };
    BoxRequest* TakeRequest();
    // show: on the UI thread's turn; else answered IDCANCEL unshown.
    void AnswerPendingBox(BOOL show);
    void WaitForWorker();
    void PostText(int which, const CString& text);
    BoxRequest* m_pRequest = nullptr;
    CloudWorker m_pWorker;
    CWorkerThread m_Thread;
    CRITICAL_SECTION m_Lock;
    // The worker's file errors, shown by this thread once it ended.
    CStringArray m_WorkerFileErrors;
    CString m_strDescription;
    CString m_strStatus;
    int m_nStartedOnce = 0;
};

class CCloudDialogsUi : public CCloudControllerUi {
public:
    int ShowLoginError(CWnd* parent, const CString& errorText, CString& user, CString& passwordHash,
                       int& use) override;
    int ShowMessage(CWnd* parent, const CString& text, UINT style) override;
    BOOL ShowAccountDialog(CWnd* parent, CString& user, CString& passwordHash, int& use) override;
    BOOL OpenWebPage(const CString& address) override;
    BOOL RunWorker(CWnd* parent, CloudWorker worker) override;
};

// "%s/nimbora.php" of the maker's address, opened with the shell.
void OpenCloudInfoPage();

#pragma once
// The download dialog (one download with its progress, run by a worker
// thread while the dialog is modal) and the update settings dialog.
//
// Download dialog states: init -> "Start" posted -> worker running -> OK or
// Cancel posted by the worker -> closed. Cancel while running only sets the
// cancel flag; the worker stops at its next chunk (the partial file is
// removed) and posts Cancel. The worker touches the dialog only through
// posted messages, so a dialog that closes first never waits on it there.

#include <atomic>

#include "cloud/update.h"
#include "fw/cstring.h"
#include "fw/thread.h"
#include "ui/controls/newcheckbox.h"
#include "ui/dialogs/newdialog.h"

class CUniDownloadDlg : public CNewDialog {
public:
    explicit CUniDownloadDlg(CWnd* parent);
    ~CUniDownloadDlg() override;

    CString m_strHost;        // the base address; the maker's by default
    CString m_strRemotePath;  // below the base address
    CString m_strLocalPath;   // a path that does not exist yet
    std::atomic<int> m_bRunning{0};
    std::atomic<int> m_bCancel{0};
    int m_nSize = 0;  // expected size, kilobytes
    CString m_strDescription;

    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnStart();
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    CWorkerThread m_Worker;
};

class CUniUpdateDlg : public CNewDialog {
public:
    explicit CUniUpdateDlg(CWnd* parent);

    int m_nAutomatic = 1;
    int m_nCheckNow = 0;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnCheckNow();

    DECLARE_MESSAGE_MAP()

private:
    CNewCheckBox m_Automatic;
};

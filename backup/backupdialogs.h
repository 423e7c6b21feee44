#pragma once
// The dialogs of the backup and the take-over (win build): the choice
// between backing up and restoring, the automatic backup's settings, the
// take-over of an earlier version's data, and the online password asked
// again after a restore. The run functions below do what the settings
// page's commands do around them.

#include "backup/autobackup.h"
#include "fw/cstring.h"
#include "fw/thread.h"
#include "ui/controls/newcheckbox.h"
#include "ui/dialogs/newdialog.h"

class CBackupRestoreDlg : public CNewDialog {
public:
    explicit CBackupRestoreDlg(CWnd* parent);
    int m_nChoice = 1;  // 1 back up, 0 restore

    void OnBackupNow();
    void OnRestore();
    void OnSchedule();

    DECLARE_MESSAGE_MAP()
};

class AutoBackupDlg : public CNewDialog {
public:
    explicit AutoBackupDlg(CWnd* parent);

    CString m_strFolder;
    int m_nOn = 0;
    CDate m_Next;
    int m_nInterval = 1;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

    void OnSwitch();
    void OnDateKillFocus();
    void OnIntervalLink();
    void OnChooseFolder();

    DECLARE_MESSAGE_MAP()

private:
    void UpdateIntervalText();
    void UpdateEnabled();
    void FocusControl(int id);

    CNewCheckBox m_Switch;
};

class CUebernahmeDlg2 : public CNewDialog {
public:
    explicit CUebernahmeDlg2(CWnd* parent);
    ~CUebernahmeDlg2() override;

    CString m_strFolder;
    volatile int m_bRunning = 0;
    volatile int m_bCancel = 0;
    BOOL m_bAutoStart = FALSE;
    int m_nVersion = 2;
    // What the worker reported (TakeOverResult), -1 while none ran.
    int m_nResult = -1;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override;

    void OnStart();
    void OnVersionLink();
    void OnPanel();
    void OnFolderChange();
    void OnBrowse();

    DECLARE_MESSAGE_MAP()

private:
    void UpdateHeaders();
    void UpdateStartButton();

    CWorkerThread m_Worker;
};

class CCloudPasswordAgainDlg : public CNewDialog {
public:
    explicit CCloudPasswordAgainDlg(CWnd* parent);
    CString m_strPassword;
    void DoDataExchange(CDataExchange* dx) override;
};

// The settings page's commands: each runs its dialogs and messages.
// Backup or restore: TRUE when a restore asks for the restart.
BOOL RunBackupRestoreChoice(CWnd* parent);
// Backup of every file into a file the user names; TRUE when written.
BOOL RunManualBackup(CWnd* parent);
// Restore from a file the user picks: TRUE when the data were replaced
// (the caller restarts the program).
BOOL RunRestore(CWnd* parent);
// The automatic backup's settings; TRUE after OK.
BOOL RunAutoBackupSettings(CWnd* parent);
// The take-over dialog for version 2 (auto-start with the offer at start);
// TRUE when the data were taken over (the caller restarts the program).
BOOL RunTakeOver(CWnd* parent, BOOL autoStart);
// After a restore: asks for the online password when the restored settings
// name an account whose password this user cannot read.
void AskCloudPasswordAgain(CWnd* parent);

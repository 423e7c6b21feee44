#pragma once
// CCloudController: the user's online-store account (name, password digest,
// use switch), the record prototypes of a running transfer, and the
// connection at start-up: login with its error loop, the minimum-version
// check, the account status, the creation or column alignment of the online
// tables and the cache load. At shut-down it writes the tables' cache files.
//
// Account keys in section "GLOBAL" of the ini file: "usecloud" (decimal,
// 1 = on), "clouduser" (scrambled) and "cloudpw". The password itself is
// never kept: "cloudpw" holds its MD5 digest (what the login sends),
// protected for the current user, and the controller holds that digest.
//
// Everything that shows a window goes through the CCloudControllerUi of the
// cloud services (cloud/cloudservices.h); the win build's services give the
// dialogs, tests their own answers. The workers of the transfer dialog talk
// to it only through CCloudWorkerHost.

#include <functional>
#include <vector>

#include "fw/cstring.h"
#include "fw/platform.h"

class CVarData2;
class CWnd;

// The transfer dialog as its worker sees it: flags with one writer each
// (the dialog writes cancel and closing, the worker running and failed)
// and the controls the worker writes.
class CCloudWorkerHost {
public:
    virtual ~CCloudWorkerHost() = default;
    virtual void SetDescription(const CString&) {}
    virtual void SetStatus(const CString&) {}
    virtual void SetProgressRange(int, int) {}
    virtual void SetProgressPos(int) {}
    // The worker's last act unless closing: the dialog turns the flags
    // into its result.
    virtual void PostOk() {}
    // Called between the rows of a table so a test can cancel mid-way.
    virtual void OnItem() {}
    // A message box the worker needs: the dialog shows it on its UI thread
    // and hands back the answer (IDCANCEL when the dialog is closing). The
    // default shows it on the calling thread.
    virtual int AskOnUiThread(const std::function<int()>& box) { return box(); }

    BOOL ShouldStop() const { return m_bFailed || m_bCancel || m_bClosing; }
    // Ends the worker: running cleared, OK posted unless closing.
    void Finish();

    volatile int m_bRunning = 0;
    volatile int m_bCancel = 0;
    volatile int m_bClosing = 0;
    volatile int m_bFailed = 0;
};

using CloudWorker = int (*)(CCloudWorkerHost& host);

// The transfer dialog whose worker runs on the calling thread, else null;
// its message boxes go through the host's AskOnUiThread.
CCloudWorkerHost* CurrentCloudWorker();
void SetCurrentCloudWorker(CCloudWorkerHost* host);

// The file folder as the connection and the transfers use it.
class CCloudFileSync {
public:
    virtual ~CCloudFileSync() = default;
    // The online files missing locally or changed; FALSE when the list
    // cannot be had.
    virtual BOOL ListChanged(std::vector<CString>& names);
    virtual BOOL DownloadList(const std::vector<CString>& names, CCloudWorkerHost& host);
    // The files missing or changed locally, downloaded (cloud to local).
    virtual BOOL DownloadChanged(CCloudWorkerHost& host);
    // Every online file of the program removed (local to cloud).
    virtual BOOL RemoveAll();
    // The local path of a file of the upload list, and its upload.
    virtual CString GetPath(const CString& name);
    virtual BOOL Upload(const CString& name);
};

// What the controller shows.
class CCloudControllerUi {
public:
    virtual ~CCloudControllerUi() = default;
    // The error dialog of the login loop with the client's error text.
    // IDOK: the account values (possibly changed) are to be used; IDCANCEL
    // ends the connection. passwordHash is the digest; the dialog never
    // shows it.
    virtual int ShowLoginError(CWnd* parent, const CString& errorText, CString& user, CString& passwordHash,
                               int& use);
    // A mark-up message with the platform style; the platform's answer id.
    virtual int ShowMessage(CWnd* parent, const CString& text, UINT style);
    // The client's connection error box: TRUE to try again.
    virtual BOOL AskRetryConnection();
    // The account dialog; TRUE on OK with the values changed. An untouched
    // password field keeps passwordHash.
    virtual BOOL ShowAccountDialog(CWnd* parent, CString& user, CString& passwordHash, int& use);
    // Opens a web address with the shell (the customer and information
    // pages); the default opens nothing.
    virtual BOOL OpenWebPage(const CString& address);
    // The update without its question; TRUE when an installer was started.
    virtual BOOL RunAutoUpdate(CWnd* parent);
    // Runs the worker in the transfer dialog; TRUE when the dialog ended
    // with OK. The default runs it on this thread.
    virtual BOOL RunWorker(CWnd* parent, CloudWorker worker);
};

// The copy of the application's own record tables in a full transfer (the
// cloud services give it).
class CCloudTransfer {
public:
    virtual ~CCloudTransfer() = default;
    virtual bool CloudToLocal(CWnd* frame);
    virtual bool LocalToCloud(CWnd* frame);
    virtual int Reserved() { return 0; }

    bool StartCloudToLocal(CWnd* parent);
    bool StartLocalToCloud(CWnd* parent);
};

class CCloudController {
public:
    enum : int {
        kProgramVersion = 314
    };

    CCloudController() = default;
    CCloudController(const CCloudController&) = delete;
    CCloudController& operator=(const CCloudController&) = delete;

    BOOL Init(CWnd* frame);
    BOOL LoadAccount();
    BOOL SaveAccount();
    BOOL SaveAccountTo(const CString& iniPath);
    void ResetTables();
    BOOL Connect(CWnd* frame);
    BOOL ShowAccountDlg(CWnd* parent);
    CString GetIniPath() const;
    void SetIniPath(const CString& path) { m_strIniPath = path; }
    CString GetUser() const { return m_strUser; }
    CString GetPasswordHash() const { return m_strPasswordHash; }
    // The account values as the account dialog changes them; an empty
    // typed password keeps the stored digest.
    void SetAccount(const CString& user, const CString& typedPassword, int use);
    BOOL SaveCaches();

    // The crash marker of the cache load.
    CString GetCrashMarkerPath() const;
    // Folder of the crash marker (tests); empty means the data folder.
    void SetDataFolder(const CString& folder) { m_strDataFolder = folder; }

    // The minimum-version text: the title, a blank and "3.15" for 315.
    static CString FormatVersionTitle(const CString& title, int version);

    std::vector<CVarData2*> m_Prototypes;
    // The files a local-to-cloud transfer uploads, filled with the
    // prototypes; emptied with them.
    std::vector<CString> m_UploadFiles;
    // File names of the upload list or the server that were not plain
    // file names and were left out.
    int m_nSkippedFileNames = 0;
    CString m_strIniPath;
    CString m_strUser;
    CString m_strPasswordHash;
    int m_nUse = 0;
    int m_bCachesLoaded = 0;
    int m_nProgramVersion = kProgramVersion;
    // For "[URL]" of the update failure text (the application sets it).
    CString m_strMakerAddress;

private:
    BOOL CheckTables();

    CString m_strDataFolder;
};

CCloudController& GetCloudController();

// The worker of the cache load.
int CacheLoadThread(CCloudWorkerHost& host);

// The full transfers through the cloud services' copy of the program's
// tables; FALSE when there is none.
BOOL TransferCloudToLocal(CWnd* parent);
BOOL TransferLocalToCloud(CWnd* parent);

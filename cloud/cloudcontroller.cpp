/*
 * Brings the program's tables into step with the cloud store and keeps the account that is used
 * for it. Init resets the tables, reads the account from the ini file and calls Connect, which
 * logs in, checks the version, loads the status, compares the table schemas and runs
 * CacheLoadThread to fill the tables. The worker reports to its caller through the
 * CCloudWorkerHost flags, not through its return value. The controller is one shared object, and
 * its m_bCachesLoaded flag decides whether SaveCaches may write.
 */
#include "cloud/cloudcontroller.h"

#include "base/appconfig.h"
#include "base/filehelpers.h"
#include "base/folders.h"
#include "base/language.h"
#include "base/md5.h"
#include "base/platformhelpers.h"
#include "base/syshelpers.h"
#include "cloud/cloudservices.h"
#include "cloud/cloudstatus.h"
#include "cloud/sqlbase.h"
#include "cloud/updateflow.h"
#include "fw/stdiofile.h"
#include "store/secret.h"
#include "store/sqloption.h"
#include "store/unistammdaten.h"

namespace {

enum : int {
    kAnswerOk = 1,
    kAnswerCancel = 2,
    kStyleOkCancelExclamation = 0x31,
    kStyleStop = 0x10,
    kTextTransferCount = 29148,
    kTextCacheLoad = 29151,
    kTextNeedVersion = 29224,
    kTextUpdateFailed = 29225,
    kTextTitle = 57344,
    kCaptionsRepeat = 29238,
};

const char* const kUseKey = "usecloud";
const char* const kUserKey = "clouduser";
const char* const kPasswordKey = "cloudpw";
const char* const kMarkerText = "loading cache files...";

}  // namespace

namespace {
// Each thread has its own pointer, null until SetCurrentCloudWorker is called on that same thread.
// The host isn't owned here, so it has to be unset before the host goes away.
thread_local CCloudWorkerHost* t_pWorkerHost = nullptr;
}  // namespace

CCloudWorkerHost* CurrentCloudWorker()
{
    return t_pWorkerHost;
}

void SetCurrentCloudWorker(CCloudWorkerHost* host)
{
    t_pWorkerHost = host;
}

void CCloudWorkerHost::Finish()
{
    // Cleared before PostOk, so that the worker already counts as stopped when the post is made. A
    // host that is closing gets no post.
    m_bRunning = 0;
    if (!m_bClosing) PostOk();
}

BOOL CCloudFileSync::ListChanged(std::vector<CString>& names)
{
    // An empty list together with success makes CacheLoadThread pass over its download step.
    names.clear();
    return TRUE;
}

BOOL CCloudFileSync::DownloadList(const std::vector<CString>&, CCloudWorkerHost&)
{
    return TRUE;
}

BOOL CCloudFileSync::DownloadChanged(CCloudWorkerHost&)
{
    return TRUE;
}

BOOL CCloudFileSync::RemoveAll()
{
    return TRUE;
}

CString CCloudFileSync::GetPath(const CString& name)
{
    return GetPicturePath(name);
}

BOOL CCloudFileSync::Upload(const CString&)
{
    return TRUE;
}

// Until the account dialogs exist the login error offers only to try the
// same account again.
int CCloudControllerUi::ShowLoginError(CWnd*, const CString& errorText, CString&, CString&, int&)
{
    // Any answer but OK becomes cancel, which ends the login loop in Connect.
    return GetSqlBase().Hooks().MessageBox(errorText, GetTranslatedString(kCaptionsRepeat),
                                           kStyleOkCancelExclamation, 0) == kAnswerOk
               ? kAnswerOk
               : kAnswerCancel;
}

int CCloudControllerUi::ShowMessage(CWnd*, const CString& text, UINT style)
{
    return GetSqlBase().Hooks().MessageBox(text, CString(), style, 0);
}

BOOL CCloudControllerUi::AskRetryConnection()
{
    return GetSqlBase().ShowConnectionErrorDlg() == 1;
}

BOOL CCloudControllerUi::ShowAccountDialog(CWnd*, CString&, CString&, int&)
{
    // FALSE makes ShowAccountDlg return without changing or saving the account.
    return FALSE;
}

BOOL CCloudControllerUi::OpenWebPage(const CString&)
{
    return FALSE;
}

BOOL CCloudControllerUi::RunAutoUpdate(CWnd* parent)
{
    const CString& updateFile = GetUniAppConfig().m_strUpdateFile;
    // Without both a file name and a base address there is nothing to fetch, and Connect then
    // shows its update failure text.
    if (updateFile.IsEmpty() || !GetCloudServices().GetUpdateService().baseUrl) return FALSE;
    return AutoUpdate(updateFile, parent, FALSE);
}

// Runs the worker on the calling thread and returns when it is done, so the host can live on the
// stack. The result comes from the failed and cancel flags; the worker's own return value is
// ignored.
BOOL CCloudControllerUi::RunWorker(CWnd*, CloudWorker worker)
{
    CCloudWorkerHost host;
    host.m_bRunning = 1;
    worker(host);
    host.m_bRunning = 0;
    return !host.m_bFailed && !host.m_bCancel;
}

bool CCloudTransfer::CloudToLocal(CWnd*)
{
    return false;
}

bool CCloudTransfer::LocalToCloud(CWnd*)
{
    return false;
}

bool CCloudTransfer::StartCloudToLocal(CWnd* parent)
{
    // Tested before anything is cleared, so a call without a login leaves the prototypes and the
    // upload list as they were.
    if (!GetSqlConnection().IsLoggedIn()) return false;
    GetCloudController().m_Prototypes.clear();
    GetCloudController().m_UploadFiles.clear();
    return CloudToLocal(parent);
}

bool CCloudTransfer::StartLocalToCloud(CWnd* parent)
{
    if (!GetSqlConnection().IsLoggedIn()) return false;
    // Only this direction also drops the table caches; StartCloudToLocal leaves them alone.
    GetSqlTableRegistry().ClearAllCaches();
    GetCloudController().m_Prototypes.clear();
    GetCloudController().m_UploadFiles.clear();
    return LocalToCloud(parent);
}

BOOL TransferCloudToLocal(CWnd* parent)
{
    CCloudTransfer* transfer = GetCloudServices().GetTransfer();
    // Without a transfer object the result is FALSE, the same as for a failed transfer.
    return transfer && transfer->StartCloudToLocal(parent);
}

BOOL TransferLocalToCloud(CWnd* parent)
{
    CCloudTransfer* transfer = GetCloudServices().GetTransfer();
    return transfer && transfer->StartLocalToCloud(parent);
}

CCloudController& GetCloudController()
{
    static CCloudController controller;
    return controller;
}

BOOL CCloudController::Init(CWnd* frame)
{
    // Emptied first, so that GetIniPath falls back to data.ini in the data folder when LoadAccount
    // asks for it.
    m_strIniPath.Empty();
    ResetTables();
    LoadAccount();
    return Connect(frame);
}

CString CCloudController::GetIniPath() const
{
    return m_strIniPath.IsEmpty() ? GetDataPath("data.ini") : m_strIniPath;
}

BOOL CCloudController::LoadAccount()
{
    CUniStammdaten settings;
    settings.m_strPath = GetIniPath();
    m_strUser = settings.GetGlobalUnscrambled(kUserKey);
    m_strPasswordHash = settings.GetCloudPasswordHash();
    m_nUse = ParseSettingInt(settings.GetGlobal(kUseKey, ""), 0);
    return TRUE;
}

BOOL CCloudController::SaveAccount()
{
    return SaveAccountTo(GetIniPath());
}

BOOL CCloudController::SaveAccountTo(const CString& iniPath)
{
    CUniStammdaten settings;
    settings.m_strPath = iniPath;
    // The new call stands before "&& ok" in the lines below, so each value is still written after
    // an earlier one failed, while a single failure is enough to make the result FALSE.
    BOOL ok = settings.SetGlobalScrambled(kUserKey, m_strUser);
    CString stored;
    if (m_strPasswordHash.IsEmpty()) {
        ok = settings.SetGlobal(kPasswordKey, "") && ok;
    } else if (ProtectSecret(m_strPasswordHash, stored)) {
        ok = settings.SetGlobal(kPasswordKey, stored) && ok;
    } else {
        ok = FALSE;  // the stored value stays as it was rather than in the clear
    }
    return settings.SetGlobalInt(kUseKey, m_nUse) && ok;
}

void CCloudController::SetAccount(const CString& user, const CString& typedPassword, int use)
{
    // Compared before m_strUser is overwritten. A new user without a typed password must not
    // inherit the old user's digest; for the same user an empty password means that the stored
    // digest stays.
    if (user != m_strUser && typedPassword.IsEmpty()) m_strPasswordHash.Empty();
    m_strUser = user;
    if (!typedPassword.IsEmpty()) m_strPasswordHash = GetMD5Hex(typedPassword);
    m_nUse = use;
}

void CCloudController::ResetTables()
{
    GetSqlBase().Reset();
    std::vector<CSqlTable*> tables;
    GetSqlTableRegistry().GetTables(tables);
    for (CSqlTable* table : tables) table->ClearRows();
    // The tables are empty now, and with this flag at 0 SaveCaches returns early instead of
    // writing them over the cached data.
    m_bCachesLoaded = 0;
}

CString CCloudController::FormatVersionTitle(const CString& title, int version)
{
    CString text;
    // Three digits at least, so that two always remain behind the point: 512 becomes "5.12" and 7
    // becomes "0.07".
    text.Format("%s %03d", title.GetString(), version);
    return text.Left(text.GetLength() - 2) + "." + text.Right(2);
}

// TRUE means that the program may go on, either connected or with the cloud switched off; m_nUse
// tells which. The steps build on each other: the table check compares against the status loaded
// before it, and the cache worker needs the login.
BOOL CCloudController::Connect(CWnd* frame)
{
    if (m_nUse == 0) return TRUE;
    CSqlBase& sql = GetSqlBase();
    CCloudControllerUi& ui = GetCloudServices().GetControllerUi();
    BOOL changed = FALSE;
    while (!sql.Login(m_strUser, m_strPasswordHash)) {
        // The dialog gets copies, so cancelling leaves the account members untouched.
        CString user = m_strUser;
        CString hash = m_strPasswordHash;
        int use = m_nUse;
        if (ui.ShowLoginError(frame, sql.GetErrorText(TRUE), user, hash, use) != kAnswerOk) return FALSE;
        m_nUse = use;
        if (m_nUse == 0) return TRUE;
        m_strUser = user;
        m_strPasswordHash = hash;
        changed = TRUE;
    }
    // Reached only after a successful login, so a changed account that was refused is never
    // written to the ini file.
    if (changed) SaveAccount();
    if (!GetSqlTableRegistry().Exists(GetOptionTableName())) {
        CSqlOption option;
        option.RegisterTable();
    }

    const int minVersion = GetCloudStatus().m_nMinVersion;
    if (m_nProgramVersion < minVersion) {
        CString text = GetTranslatedString(kTextNeedVersion);
        text.Replace("[VERSION]", FormatVersionTitle(GetTranslatedString(kTextTitle), minVersion));
        // The update starts only after OK, and the failure text appears only if that update didn't
        // succeed. Whatever the answer, the connection ends here, because the running program is
        // still too old.
        if (ui.ShowMessage(frame, text, kStyleOkCancelExclamation) == kAnswerOk && !ui.RunAutoUpdate(frame)) {
            CString failed = GetTranslatedString(kTextUpdateFailed);
            failed.Replace("[URL]", m_strMakerAddress);
            ui.ShowMessage(frame, failed, kStyleStop);
        }
        return FALSE;
    }

    while (!LoadCloudStatus()) {
        if (!ui.AskRetryConnection()) return FALSE;
    }
    if (!CheckTables()) {
        sql.SetQuiet(TRUE);
        sql.SetResultCode(0);
        return FALSE;
    }
    if (ui.RunWorker(frame, CacheLoadThread)) {
        // Set only after the worker has run without failure or cancel, since SaveCaches relies on
        // it.
        m_bCachesLoaded = 1;
        sql.SetQuiet(FALSE);
        sql.SetEstablished(TRUE);
        return TRUE;
    }
    sql.SetQuiet(TRUE);
    sql.SetResultCode(0);
    return FALSE;
}

// Goes through the registered tables, creates those the status doesn't list and alters those whose
// columns differ. It stops at the first failure, so earlier tables may already have been created
// or altered.
BOOL CCloudController::CheckTables()
{
    CSqlBase& sql = GetSqlBase();
    CCloudStatus& status = GetCloudStatus();
    sql.SetQuiet(FALSE);
    std::vector<CSqlTable*> tables;
    GetSqlTableRegistry().GetTables(tables);
    for (CSqlTable* table : tables) {
        if (table->m_bLocalOnly) continue;
        const int index = status.FindTable(table->GetName());
        if (index < 0) {
            if (!sql.CreateTable(*table)) {
                sql.SetQuiet(TRUE);
                // A table that can't be created switches the cloud off in memory; the ini file
                // isn't written here.
                m_nUse = 0;
                return FALSE;
            }
            continue;
        }
        // The option table and "files" are left out of the schema comparison but still take over
        // their status time below.
        if (table->GetName() != GetOptionTableName() && table->GetName() != "files") {
            Uni::StringArray add, drop, change;
            if (!sql.CompareSchema(*table, add, drop, change)) return FALSE;
            if ((add.GetSize() || drop.GetSize() || change.GetSize()) && !sql.AlterTable(*table, add, drop, change)) {
                return FALSE;
            }
        }
        table->m_StatusTime = status.m_Tables[index].m_Time;
    }
    return TRUE;
}

BOOL CCloudController::ShowAccountDlg(CWnd* parent)
{
    // Reads the ini file again, so the dialog starts from the saved account and unsaved changes in
    // the members are lost.
    LoadAccount();
    CString user = m_strUser;
    CString hash = m_strPasswordHash;
    int use = m_nUse;
    if (!GetCloudServices().GetControllerUi().ShowAccountDialog(parent, user, hash, use)) return FALSE;
    m_strUser = user;
    m_strPasswordHash = hash;
    m_nUse = use;
    SaveAccount();
    return TRUE;
}

BOOL CCloudController::SaveCaches()
{
    if (m_nUse == 0 || m_bCachesLoaded == 0) return TRUE;
    std::vector<CSqlTable*> tables;
    GetSqlTableRegistry().GetTables(tables);
    for (CSqlTable* table : tables) {
        if (table->GetName() == "files") continue;
        // The first failed save ends the loop, and the tables after it are not written.
        if (!table->SaveCache()) return FALSE;
    }
    return TRUE;
}

CString CCloudController::GetCrashMarkerPath() const
{
    CString name;
    // The computer's name is part of the file name, so that computers sharing a data folder can
    // tell their markers apart.
    name.Format("%s_loadcache.txt", MakeIdentifier(GetLocalComputerName()).GetString());
    return m_strDataFolder.IsEmpty() ? GetDataPath(name) : AddTrailingBackslash(m_strDataFolder) + name;
}

// Fills each table that is neither lazy nor "files" from its local cache, from the store or from
// both, then fetches the changed files. A marker file exists while this runs; finding one at the
// start means that an earlier run never reached its end. Each way out calls Finish, and a failure
// is reported only through host.m_bFailed.
int CacheLoadThread(CCloudWorkerHost& host)
{
    CCloudController& controller = GetCloudController();
    CSqlConnection& connection = GetSqlConnection();
    host.SetDescription(GetTranslatedString(kTextCacheLoad));
    if (!connection.IsLoggedIn()) {
        host.m_bFailed = 1;
        host.Finish();
        return 0;
    }
    host.SetProgressPos(0);
    std::vector<CString> files;
    CCloudFileSync& folder = GetCloudServices().GetFileSync();
    if (!folder.ListChanged(files)) {
        host.m_bFailed = 1;
        host.Finish();
        return 0;
    }
    std::vector<CSqlTable*> tables;
    GetSqlTableRegistry().GetTables(tables);
    const int count = static_cast<int>(tables.size());
    host.SetProgressRange(0, count);
    host.SetProgressPos(0);

    const CString marker = controller.GetCrashMarkerPath();
    // Has to be asked before the marker is written below, or every run would look like one after a
    // crash.
    const BOOL crashed = FileExists(marker);
    {
        CStdioFile file;
        if (file.Open(marker, CFile::modeCreate | CFile::modeWrite | CFile::typeText)) {
            file.WriteString(kMarkerText);
            file.Close();
        }
    }
    // Counts from 1 because i is also shown to the user as "i of count"; the table index is
    // therefore i - 1. A stop request takes effect between two tables, not within one.
    for (int i = 1; i <= count && !host.ShouldStop(); ++i) {
        CString text;
        FormatTranslatedString(text, kTextTransferCount, i, count);
        host.SetStatus(text);
        host.SetProgressPos(i);
        CSqlTable* table = tables[i - 1];
        if (table->GetName() == "files" || table->m_bLazy) continue;
        BOOL ran = FALSE;
        BOOL ok = FALSE;
        // After a crash the local cache is not read at all, as it may be what broke the last run;
        // the table is loaded in full instead.
        if (crashed) {
            ran = TRUE;
            ok = table->LoadAll();
        } else {
            const BOOL fromCache = table->LoadCache();
            // Asked after LoadCache, so that the answer can take the cached state into account. A
            // table that is still current only gets a new refresh time and isn't saved again.
            if (!table->NeedsRefresh()) {
                table->m_dwLastRefresh = connection.GetTickCount();
            } else if (fromCache) {
                ran = TRUE;
                // A refresh that returns FALSE still counts as done while the result code is at
                // most 1.
                ok = table->Refresh(TRUE, TRUE) || connection.GetResultCode() <= 1;
            } else {
                ran = TRUE;
                ok = table->LoadAll();
            }
        }
        if (ran) {
            if (!ok && connection.GetResultCode() > 1) {
                // The loop goes on with the remaining tables, but from here on none is saved to
                // its cache, and RunWorker will return FALSE.
                host.m_bFailed = 1;
            } else if (ok && !host.m_bFailed) {
                table->SaveCache();
            }
        }
        host.OnItem();
    }
    if (!files.empty() && !host.ShouldStop()) folder.DownloadList(files, host);
    // Failed and stopped runs come through here too, so the marker stays behind only when the run
    // breaks off inside the work above.
    DeleteFileQuiet(marker);
    host.SetStatus(CString());
    host.Finish();
    return 0;
}

/*
 * Copies the whole data set between the local storage and the online store, one worker thread
 * function per direction. The Run functions hand such a function to the controller's dialog; it
 * takes the prototypes from the shared controller, moves settings, files and records, and reports
 * progress and failure through the host. A prototype serves as record buffer and as the link
 * between a local store and its SQL table. Cloud to local stages record and settings files and
 * swaps them in last, while local to cloud empties the online side first. EndTransfer clears the
 * controller's lists, so they must be filled again before another run.
 */
#include "cloud/cloudtransfer.h"

#include <map>
#include <string>
#include <vector>

#include "base/filehelpers.h"
#include "base/folders.h"
#include "base/language.h"
#include "cloud/cloudcontroller.h"
#include "cloud/cloudfiles.h"
#include "cloud/cloudservices.h"
#include "cloud/sqlbase.h"
#include "fw/file.h"
#include "fw/stdiofile.h"
#include "store/sqloption.h"
#include "store/sqltable.h"
#include "store/unistammdaten.h"
#include "store/varbase.h"
#include "store/vardata2.h"

namespace {

// Numbers of the translated texts; kTextTransferCount is a format that takes two integers, the
// current position and the count.
enum : int {
    kTextLocalToCloud = 29147,
    kTextTransferCount = 29148,
    kTextFiles = 29149,
    kTextCloudToLocal = 29150,
};

// Both suffixes keep the file in the folder of the live one, so SwapIn only has to rename. A
// ".old" file is needed only while a swap runs.
const char* const kNewSuffix = ".new";
const char* const kOldSuffix = ".old";

// i counts from one: the loops pass their index plus one, so the first of four tables shows 1 and
// 4.
void ShowCount(CCloudWorkerHost& host, int i, int count)
{
    CString text;
    FormatTranslatedString(text, kTextTransferCount, i, count);
    host.SetStatus(text);
}

// Puts the finished file in place of the live one; the live one comes back
// when that fails.
BOOL SwapIn(const CString& fresh, const CString& live)
{
    const CString old = live + kOldSuffix;
    // A leftover ".old" file would be in the way of the rename that moves the live file aside.
    DeleteFileQuiet(old);
    // Without a live file, as on a first download, there is nothing to move aside and nothing to
    // put back on failure.
    const BOOL hadLive = FileExists(live);
    if (hadLive && !CFile::Rename(live, old)) return FALSE;
    if (!CFile::Rename(fresh, live)) {
        if (hadLive) CFile::Rename(old, live);
        return FALSE;
    }
    DeleteFileQuiet(old);
    return TRUE;
}

// Shared last step of both threads, also when NotReady refuses. The threads work on their own
// copies of the lists, and Finish comes after the controller and the status text have been
// cleared.
void EndTransfer(CCloudWorkerHost& host)
{
    CCloudController& controller = GetCloudController();
    controller.m_Prototypes.clear();
    controller.m_UploadFiles.clear();
    host.SetStatus(CString());
    host.Finish();
}

// Not logged in, or no record table to copy (an empty or broken prototype
// list): the transfer fails at once, before anything is removed.
BOOL NotReady(CCloudWorkerHost& host)
{
    const std::vector<CVarData2*>& prototypes = GetCloudController().m_Prototypes;
    BOOL complete = !prototypes.empty();
    for (CVarData2* proto : prototypes) {
        if (!proto) complete = FALSE;
    }
    if (GetSqlConnection().IsLoggedIn() && complete) return FALSE;
    host.m_bFailed = 1;
    EndTransfer(host);
    return TRUE;
}

}  // namespace

// Used in both directions: an upload leaves these lines out of the option table, and a download
// ignores option rows of these names, so the account in the settings file comes from SaveAccountTo
// alone.
BOOL IsAccountKey(const CString& name)
{
    return name.CompareNoCase("usecloud") == 0 || name.CompareNoCase("clouduser") == 0 ||
           name.CompareNoCase("cloudpw") == 0;
}

// Without a login the dialog is not opened at all; NotReady asks again inside the worker, where a
// refusal is reported through the host.
BOOL RunCloudToLocal(CWnd* parent)
{
    if (!GetSqlConnection().IsLoggedIn()) return FALSE;
    return GetCloudServices().GetControllerUi().RunWorker(parent, CloudToLocalThread);
}

BOOL RunLocalToCloud(CWnd* parent)
{
    if (!GetSqlConnection().IsLoggedIn()) return FALSE;
    return GetCloudServices().GetControllerUi().RunWorker(parent, LocalToCloudThread);
}

// The return value is 0 on every path; the outcome is in host.m_bFailed. A failure while staging
// only sets that flag, and the swap at the end checks it before the first live file is touched.
int CloudToLocalThread(CCloudWorkerHost& host)
{
    host.SetDescription(GetTranslatedString(kTextCloudToLocal));
    if (NotReady(host)) return 0;
    CCloudController& controller = GetCloudController();
    const std::vector<CVarData2*> prototypes = controller.m_Prototypes;
    host.SetProgressRange(0, 3);
    host.SetProgressPos(0);

    // The new record files beside the live ones, one per file.
    std::vector<CString> paths;
    std::map<std::string, std::unique_ptr<CVarBase>> fresh;
    std::map<std::string, UINT> largest;
    for (CVarData2* proto : prototypes) {
        const CString path = proto->GetStore().GetPath();
        // Several prototypes may keep their records in one file. Three prototypes of which two
        // share a path give two entries here, and both sharers later write into the same CVarBase.
        if (fresh.count(path.GetString())) continue;
        paths.push_back(path);
        DeleteFileQuiet(path + kNewSuffix);
        fresh[path.GetString()] = std::make_unique<CVarBase>(path + kNewSuffix);
    }

    // Settings: the account, then every online option but the account's.
    const CString iniPath = controller.GetIniPath();
    const CString newIni = iniPath + kNewSuffix;
    DeleteFileQuiet(newIni);
    if (!controller.SaveAccountTo(newIni)) host.m_bFailed = 1;
    host.SetProgressPos(1);
    CSqlTable* options = GetOptionTable();
    if (!host.ShouldStop() && options) {
        if (!options->LoadAll()) {
            host.m_bFailed = 1;
        } else {
            CUniStammdaten settings;
            settings.m_strPath = newIni;
            for (int i = 0; i < options->GetRowCount(); ++i) {
                CSqlItem row(*options->GetRows().GetAt(i));
                CSqlOption option;
                option.LoadFromRow(row);
                // Rows without a name carry no setting; the upload produces such a row for a blank
                // line of the settings file.
                if (option.m_strName.IsEmpty() || IsAccountKey(option.m_strName)) continue;
                settings.SetValue(option.m_strSection, option.m_strName, option.m_strValue);
            }
        }
    }
    controller.SaveAccountTo(newIni);
    host.SetProgressPos(2);

    host.SetStatus(GetTranslatedString(kTextFiles));
    if (!host.ShouldStop()) GetCloudServices().GetFileSync().DownloadChanged(host);
    host.SetProgressPos(3);

    int total = 0;
    // The sum of all tables' counts is the range of the progress bar; position runs on across the
    // tables and is not reset for each one.
    for (CVarData2* proto : prototypes) total += proto->GetCount();
    host.SetProgressRange(0, total);
    host.SetProgressPos(0);
    int position = 1;
    const int count = static_cast<int>(prototypes.size());
    for (int i = 0; i < count && !host.ShouldStop(); ++i) {
        ShowCount(host, i + 1, count);
        CVarData2* proto = prototypes[i];
        CSqlTable* table = proto->GetSqlTable();
        if (!table) {
            host.m_bFailed = 1;
            break;
        }
        // A full read: a copy that replaces the local data must not rest on
        // a mirror an incremental refresh may have missed rows of.
        if (!table->LoadAll()) {
            host.m_bFailed = 1;
            break;
        }
        // The entry exists for every prototype, since the first loop made one per path. The lookup
        // in largest creates a zero on first use and is then shared by all prototypes of that
        // file.
        CVarBase& target = *fresh[proto->GetStore().GetPath().GetString()];
        UINT& maxId = largest[proto->GetStore().GetPath().GetString()];
        CSqlItem row;
        while (table->GetNext(row)) {
            proto->Reset();
            proto->LoadFromRow(row);
            if (!target.WriteNewRecord(*proto, proto->m_dwId == 0)) {
                // Leaving the loop before GetNext has returned false needs EndPass to close the
                // pass over the rows. The break ends only this table's loop; m_bFailed keeps the
                // result from being swapped in.
                table->EndPass();
                host.m_bFailed = 1;
                break;
            }
            if (proto->m_dwId > maxId) maxId = proto->m_dwId;
            host.OnItem();
            if (host.ShouldStop()) {
                table->EndPass();
                break;
            }
            host.SetProgressPos(position++);
        }
        proto->Reset();
    }
    for (auto& entry : fresh) {
        // The next id must lie above every id taken over, or a later new record could get one in
        // use. Ids 3, 17 and 9 in one file give 18. Zero means no row with an id arrived, and the
        // counter is left alone.
        const UINT maxId = largest[entry.first];
        if (maxId && !entry.second->SetNextId(maxId + 1)) host.m_bFailed = 1;
        // The new files are closed here because they are renamed below.
        entry.second->Close();
    }

    // Everything arrived: the new files replace the old ones.
    if (!host.ShouldStop()) {
        for (const CString& path : paths) {
            // Every store on this path has to let go of the live file before it is renamed, not
            // just the first one found.
            for (CVarData2* proto : prototypes) {
                if (proto->GetStore().GetPath() == path) proto->GetStore().CloseIdleFile();
            }
            // If no row created the new file, SwapIn would have nothing to rename into place, so
            // an empty CVarBase is opened and closed under that name first.
            if (!FileExists(path + kNewSuffix)) {
                CVarBase empty(path + kNewSuffix);
                if (!empty.Open()) host.m_bFailed = 1;
                empty.Close();
            }
            // The flag is tested first, so a failure anywhere earlier in the transfer ends the
            // loop without calling SwapIn.
            if (host.m_bFailed || !SwapIn(path + kNewSuffix, path)) {
                host.m_bFailed = 1;
                break;
            }
            // An index built from the old file does not fit the new one, so each store on this
            // path drops it and gets its path set again.
            for (CVarData2* proto : prototypes) {
                if (proto->GetStore().GetPath() == path) {
                    proto->GetStore().InvalidateIndex();
                    proto->GetStore().SetPath(path);
                }
            }
        }
        // The settings file goes last, and only after every record file was swapped in.
        if (!host.m_bFailed && !SwapIn(newIni, iniPath)) host.m_bFailed = 1;
    }
    // After a successful swap these names no longer exist; the calls clear up what a failed or
    // stopped transfer left.
    for (const CString& path : paths) DeleteFileQuiet(path + kNewSuffix);
    DeleteFileQuiet(newIni);
    EndTransfer(host);
    return 0;
}

// Nothing is staged in this direction: the old online files and tables go before the new content
// is sent, so NotReady has to come first. As in CloudToLocalThread, the result is 0 on every path
// and the outcome is in host.m_bFailed.
int LocalToCloudThread(CCloudWorkerHost& host)
{
    host.SetDescription(GetTranslatedString(kTextLocalToCloud));
    if (NotReady(host)) return 0;
    CCloudController& controller = GetCloudController();
    const std::vector<CVarData2*> prototypes = controller.m_Prototypes;
    const std::vector<CString> uploads = controller.m_UploadFiles;
    host.SetProgressRange(0, 4);
    host.SetProgressPos(0);

    CCloudFileSync& folder = GetCloudServices().GetFileSync();
    folder.RemoveAll();
    host.SetProgressPos(1);
    GetSqlTableRegistry().DropAllOnServer();
    host.SetProgressPos(2);
    std::vector<CSqlTable*> tables;
    GetSqlTableRegistry().GetTables(tables);
    // Tables are created here only when the active connection is the very object GetSqlBase
    // returns. Local-only tables and "files" are left out.
    if (&GetSqlConnection() == static_cast<CSqlConnection*>(&GetSqlBase())) {
        for (CSqlTable* table : tables) {
            if (!table->m_bLocalOnly && table->GetName() != "files") GetSqlBase().CreateTable(*table);
        }
    }
    host.SetProgressPos(3);

    // Settings: one option row per line of the settings file.
    CSqlTable* options = GetOptionTable();
    CStdioFile ini;
    if (options && ini.Open(controller.GetIniPath(), CFile::modeRead | CFile::typeText)) {
        CSqlItemList batch;
        int length = 0;
        // Lines ahead of the first section heading are stored under this section.
        CString section = "GLOBAL";
        CString line;
        while (!host.m_bFailed && ini.ReadString(line)) {
            // "[Print]" switches the section to Print; "Left=5" gives name Left and value 5; "abc"
            // gives name abc and an empty value. Only the first "=" divides, so "a=b=c" has the
            // value "b=c". A line that starts with "[" but holds an "=" counts as a setting.
            const int eq = line.Find('=');
            if (eq < 0 && line.Left(1) == "[") {
                section = line;
                section.Remove('[');
                section.Remove(']');
                continue;
            }
            const CString name = eq < 0 ? line : line.Left(eq);
            if (IsAccountKey(name)) continue;
            CSqlOption option;
            // Section, name and value are cut to the widths given for the option columns.
            option.m_strSection = section.Left(kOptionSectionWidth);
            option.m_strName = name.Left(kOptionNameWidth);
            option.m_strValue = eq < 0 ? CString() : line.Mid(eq + 1).Left(kOptionValueWidth);
            CSqlItem row;
            option.StoreToRow(row);
            length += row.GetTextLength();
            batch.AddCopy(row);
            // The check follows the adding, so a batch exceeds the limit by at most its last row:
            // with rows of 25000 the third brings 75000 and all three are sent together. What
            // stays below the limit is sent after the loop.
            if (length > kTransferBatchText) {
                if (!options->InsertMany(batch, FALSE)) host.m_bFailed = 1;
                batch.Clear();
                length = 0;
            }
        }
        if (!host.m_bFailed && batch.GetSize() && !options->InsertMany(batch, FALSE)) host.m_bFailed = 1;
        ini.Close();
    }
    host.SetProgressPos(4);

    // The first element may be used unchecked because NotReady has refused an empty list and null
    // entries.
    host.SetProgressRange(0, static_cast<int>(prototypes[0]->GetStore().GetBlockCount()));
    host.SetProgressPos(0);
    int position = 1;
    const int count = static_cast<int>(prototypes.size());
    for (int i = 0; i < count && !host.ShouldStop(); ++i) {
        ShowCount(host, i + 1, count);
        CVarData2* proto = prototypes[i];
        CSqlTable* table = proto->GetSqlTable();
        if (!table) {
            host.m_bFailed = 1;
            break;
        }
        table->ClearRows();
        // The prototype is reset before its local records are read and again after the table, so
        // no values of the last record stay in it.
        proto->Reset();
        CSqlItemList batch;
        int length = 0;
        while (proto->ReadNextLocal()) {
            CSqlItem row;
            proto->StoreToRow(row);
            length += row.GetTextLength();
            batch.AddCopy(row);
            if (length > kTransferBatchText) {
                if (!table->InsertMany(batch, TRUE)) {
                    host.m_bFailed = 1;
                    // Both early exits make the same two calls in this order: the stop request,
                    // then one more ReadNextLocal for the iteration to act on it.
                    proto->StopLocalIteration();
                    proto->ReadNextLocal();
                    break;
                }
                batch.Clear();
                length = 0;
            }
            host.OnItem();
            if (host.ShouldStop()) {
                proto->StopLocalIteration();
                proto->ReadNextLocal();
                break;
            }
            host.SetProgressPos(position++);
        }
        // Sends the rows that never reached the limit; after a stop they are dropped.
        if (!host.ShouldStop() && batch.GetSize() && !table->InsertMany(batch, TRUE)) host.m_bFailed = 1;
        proto->Reset();
    }

    // Files: every name of the upload list that is a plain file name.
    host.SetProgressRange(0, static_cast<int>(uploads.size()));
    for (size_t i = 0; i < uploads.size() && !host.ShouldStop(); ++i) {
        host.SetProgressPos(static_cast<int>(i + 1));
        const CString& name = uploads[i];
        // A name that is not a plain file name is counted in the controller and passed over; it
        // does not make the transfer fail.
        if (!IsPlainCloudFileName(name)) {
            ++controller.m_nSkippedFileNames;
            continue;
        }
        host.SetStatus(name);
        // A listed file that does not exist locally is passed over silently. A failed upload marks
        // the transfer as failed, but the loop itself goes on to the next name.
        if (FileExists(folder.GetPath(name)) && !folder.Upload(name)) host.m_bFailed = 1;
    }
    EndTransfer(host);
    return 0;
}

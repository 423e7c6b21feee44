/*
 * Moves files between the local folder and the online store and finds out which local copies are
 * out of date. A name first becomes a path, from the outside-file index or else from the files
 * folder, and the transfers then work on that path through the shared SQL client. Downloads and
 * uploads stamp the local file with the server's time, and ListChangedCloudFiles relies on that
 * stamp when it compares. CCloudFolderSync offers the same functions to the controller and its
 * transfer workers.
 */
#include "cloud/cloudfiles.h"

#include <map>
#include <memory>

#include "base/filehelpers.h"
#include "base/folders.h"
#include "base/language.h"
#include "base/syshelpers.h"
#include "base/timestamp.h"
#include "cloud/cloudstatus.h"
#include "cloud/sqlbase.h"
#include "fw/file.h"
#include "store/sqltable.h"

namespace {

enum : UINT {
    kStyleExclamation = 0x30,
    kTextFileTooBig = 29236,
    kTextTooManyFiles = 29237,
};

// Appended to the whole path, so "logo.png" becomes "logo.png.offline".
const char* const kSetAsideSuffix = ".offline";

BOOL LoggedIn()
{
    return GetSqlBase().IsLoggedIn();
}

// Copies source over target through a ".part" file, so a failed copy
// leaves the target as it was.
BOOL CopyReplacing(const CString& source, const CString& target)
{
    CFile in;
    if (!in.Open(source, CFile::modeRead)) return FALSE;
    // Lies beside the target, so the last step is a rename within one folder.
    const CString part = target + ".part";
    CFile out;
    if (!out.Open(part, CFile::modeCreate | CFile::modeWrite)) return FALSE;
    BOOL ok = TRUE;
    std::unique_ptr<BYTE[]> buffer(new BYTE[65536]);
    for (;;) {
        // A file of 150000 bytes takes reads of 65536, 65536 and 18928 bytes; the next read gives
        // 0 and ends the loop.
        const UINT got = in.Read(buffer.get(), 65536);
        if (got == 0) break;
        if (!out.Write(buffer.get(), got)) {
            ok = FALSE;
            break;
        }
    }
    in.Close();
    // Close stands on the left so that it runs even after a failed write; its own failure counts
    // too, since buffered data may be written only then.
    ok = out.Close() && ok;
    if (ok && FileExists(target)) ok = DeleteFileQuiet(target);
    if (ok) ok = CFile::Rename(part, target);
    if (!ok) DeleteFileQuiet(part);
    return ok;
}

CString LowerName(const CString& name)
{
    CString lower = name;
    lower.MakeLower();
    return lower;
}

}  // namespace

// Returned by reference so that start-up code can assign another name; GetFilesPath builds each
// path anew and follows the change at once.
CString& GetFilesFolderName()
{
    static CString s_Name = "files";
    return s_Name;
}

// The base folder is joined without a separator, so it has to end with a backslash: "C:\prog\" and
// "logo.png" give "C:\prog\files\logo.png", and an empty name gives "C:\prog\files".
CString GetFilesPath(const CString& name)
{
    CString path;
    if (name.IsEmpty())
        path.Format("%s%s", GetBaseFolder().GetString(), GetFilesFolderName().GetString());
    else
        path.Format("%s%s\\%s", GetBaseFolder().GetString(), GetFilesFolderName().GetString(), name.GetString());
    return path;
}

BOOL IsPlainCloudFileName(const CString& name)
{
    if (!IsPlainFileName(name)) return FALSE;
    // Needs at least one character, so it relies on the check above to refuse an empty name.
    const char last = name[name.GetLength() - 1];
    return last != '.' && last != ' ';
}

int CCloudFileIndex::Add(const CString& path)
{
    const CString name = GetFileNameFromPath(path);
    // A path without a file name part ("C:\x\") gives no plain name.
    if (!IsPlainCloudFileName(name)) return -1;
    const int known = Find(name);
    // Only the path is replaced. Adding "D:\b\LOGO.png" after "C:\a\logo.png" keeps the index and
    // the spelling "logo.png".
    if (known >= 0) {
        m_Paths.SetAt(known, path);
        return known;
    }
    // Names and paths are parallel arrays: both grow here and are emptied together, so one index
    // fits both.
    m_Names.Add(name);
    return static_cast<int>(m_Paths.Add(path));
}

int CCloudFileIndex::Find(const CString& name) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (m_Names.GetAt(i).CompareNoCase(name) == 0) return i;
    }
    return -1;
}

// An index out of range gives an empty string, so the -1 of Find may be passed in.
CString CCloudFileIndex::GetName(int index) const
{
    return index >= 0 && index < GetCount() ? m_Names.GetAt(index) : CString();
}

CString CCloudFileIndex::GetPath(int index) const
{
    return index >= 0 && index < GetCount() ? m_Paths.GetAt(index) : CString();
}

void CCloudFileIndex::RemoveAll()
{
    m_Names.RemoveAll();
    m_Paths.RemoveAll();
}

void CCloudFileIndex::SetAsideLocalCopies()
{
    // A pass of its own, so old set-aside copies also go where the original no longer exists.
    for (int i = 0; i < GetCount(); ++i) {
        const CString aside = m_Paths.GetAt(i) + kSetAsideSuffix;
        if (FileExists(aside)) DeleteFileQuiet(aside);
    }
    for (int i = 0; i < GetCount(); ++i) {
        const CString& path = m_Paths.GetAt(i);
        if (!FileExists(path)) continue;
        // The original goes only when its copy was made.
        if (CopyReplacing(path, path + kSetAsideSuffix)) DeleteFileQuiet(path);
    }
}

CCloudFileIndex& GetCloudFileIndex()
{
    static CCloudFileIndex s_Index;
    return s_Index;
}

CString GetCloudFilePath(const CString& name)
{
    const CCloudFileIndex& index = GetCloudFileIndex();
    const int at = index.Find(name);
    return at >= 0 ? index.GetPath(at) : GetFilesPath(name);
}

BOOL DownloadCloudFile(const CString& path)
{
    if (!IsPlainCloudFileName(GetFileNameFromPath(path))) return FALSE;
    CTimeStamp stamp;
    if (!GetSqlBase().DownloadFile(path, stamp)) return FALSE;
    // With the server's time on it, the copy compares as equal in the next ListChangedCloudFiles
    // and is not fetched again. An empty stamp leaves the time alone.
    if (!stamp.IsEmpty() && FileExists(path)) SetFileModifiedLocal(path, stamp);
    return TRUE;
}

BOOL FetchCloudFile(const CString& name)
{
    if (!IsPlainCloudFileName(name)) return FALSE;
    const CString path = GetCloudFilePath(name);
    // An existing copy is enough here, whatever its age. TRUE does not prove that the file exists:
    // without a login a missing file gives TRUE too.
    if (!LoggedIn() || FileExists(path)) return TRUE;
    return DownloadCloudFile(path);
}

BOOL UploadCloudFile(const CString& path)
{
    const CString name = GetFileNameFromPath(path);
    if (!IsPlainCloudFileName(name)) return FALSE;
    const CString target = GetCloudFilePath(name);
    // A file from elsewhere is copied into place first and the upload reads that copy; this comes
    // before the login check, so it works offline as well.
    if (target.CompareNoCase(path) != 0 && !CopyReplacing(path, target)) return FALSE;
    if (!LoggedIn()) return TRUE;
    CSqlBase& client = GetSqlBase();
    CTimeStamp stamp;
    if (client.UploadFile(target, stamp)) {
        if (!stamp.IsEmpty()) SetFileModifiedLocal(target, stamp);
        return TRUE;
    }
    CString text;
    if (client.GetResultCode() == SQL_FILE_TOO_BIG) {
        text = GetTranslatedString(kTextFileTooBig);
        text.Replace("[MB]", FormatMegabytes(CSqlBase::kMaxFileSize));
    } else if (client.GetResultCode() == SQL_TOO_MANY_FILES) {
        FormatTranslatedString(text, kTextTooManyFiles, GetCloudStatus().m_nMaxFileCount);
    }
    // Only the two limits have a text; after any other failure the caller just gets FALSE.
    if (!text.IsEmpty()) client.Hooks().MessageBox(text, CString(), kStyleExclamation, 0);
    return FALSE;
}

BOOL DeleteCloudFile(const CString& name)
{
    if (!IsPlainCloudFileName(name)) return FALSE;
    const CString path = GetCloudFilePath(name);
    if (FileExists(path)) DeleteFileQuiet(path);
    if (!LoggedIn()) return TRUE;
    return GetSqlBase().RemoveFile(path);
}

BOOL RemoveAllCloudFiles()
{
    return LoggedIn() && GetSqlBase().RemoveAllFiles();
}

BOOL ListChangedCloudFiles(std::vector<CString>& paths, int* skipped)
{
    paths.clear();
    if (!LoggedIn()) return TRUE;
    CSqlItemList reply;
    if (!GetSqlBase().ListFiles(reply)) return FALSE;
    // Local times by lower-case name: the folder's names ignore case.
    std::map<CString, CTimeStamp> local;
    {
        // One listing of the folder serves all rows, which spares a disk lookup for each online
        // file found there.
        std::map<CString, CFileListInfo> listed;
        ListFilesWithInfo(GetFilesPath("*.*"), listed);
        for (const auto& entry : listed) local[LowerName(entry.first)] = entry.second.modified;
    }
    for (int i = 0; i < reply.GetSize(); ++i) {
        const CSqlItem& row = *reply.GetAt(i);
        const CString& name = row.GetText("name");
        const CString& text = row.GetText("stamp");
        // Without a name or a stamp there is nothing to compare.
        if (name.IsEmpty() || text.IsEmpty()) continue;
        if (!IsPlainCloudFileName(name)) {
            // Added to, never reset here, so the count runs on over several calls.
            if (skipped) ++*skipped;
            continue;
        }
        CTimeStamp stamp;
        stamp.Parse(text);
        // The zero stamp is no upload time either.
        if (stamp.IsEmpty()) continue;
        const auto found = local.find(LowerName(name));
        if (found != local.end()) {
            // A local time of 10:00 against a stamp of 10:05 is listed; equal times are not.
            if (found->second < stamp) paths.push_back(GetFilesPath(name));
            continue;
        }
        // An indexed file, or one missing from the folder.
        const CString path = GetCloudFilePath(name);
        // The listing of this single path is empty when the file is missing.
        std::map<CString, CFileListInfo> one;
        ListFilesWithInfo(path, one);
        if (one.empty() || one.begin()->second.modified < stamp) paths.push_back(path);
    }
    return TRUE;
}

BOOL DownloadCloudFileList(const std::vector<CString>& paths, CCloudWorkerHost* host)
{
    if (!LoggedIn() || paths.empty()) return TRUE;
    CSqlBase& client = GetSqlBase();
    if (host) host->SetProgressRange(0, static_cast<int>(paths.size()));
    for (size_t i = 0; i < paths.size(); ++i) {
        // Checked between files only, so a download under way is finished first; files already
        // fetched stay.
        if (host && host->ShouldStop()) return FALSE;
        // Cleared so that the code read below belongs to this file. A name refused before the
        // client is asked leaves 0, which ends the list instead of being skipped.
        client.SetResultCode(0);
        if (host) {
            // Counts the file about to be fetched: with 3 files the bar shows 1, 2 and 3 of 3, and
            // is full while the last one loads.
            host->SetProgressPos(static_cast<int>(i + 1));
            host->SetStatus(GetFileNameFromPath(paths[i]));
        }
        if (DownloadCloudFile(paths[i])) continue;
        if (client.GetResultCode() == SQL_DOWNLOAD_FAILED) continue;
        return FALSE;
    }
    return TRUE;
}

// Runs without a host, so it shows no progress and cannot be cancelled; names left out are not
// counted.
BOOL DownloadChangedCloudFiles()
{
    if (!LoggedIn()) return TRUE;
    std::vector<CString> paths;
    return ListChangedCloudFiles(paths) && DownloadCloudFileList(paths, nullptr);
}

BOOL CCloudFolderSync::ListChanged(std::vector<CString>& paths)
{
    // Names left out add to the controller's count.
    return ListChangedCloudFiles(paths, &GetCloudController().m_nSkippedFileNames);
}

BOOL CCloudFolderSync::DownloadList(const std::vector<CString>& paths, CCloudWorkerHost& host)
{
    return DownloadCloudFileList(paths, &host);
}

BOOL CCloudFolderSync::DownloadChanged(CCloudWorkerHost& host)
{
    std::vector<CString> paths;
    // Goes through the virtual methods, so a derived class that replaces either of them changes
    // this one too.
    return ListChanged(paths) && DownloadList(paths, host);
}

BOOL CCloudFolderSync::RemoveAll()
{
    return RemoveAllCloudFiles();
}

CString CCloudFolderSync::GetPath(const CString& name)
{
    return GetCloudFilePath(name);
}

BOOL CCloudFolderSync::Upload(const CString& name)
{
    // The path given is already the file's own place, so UploadCloudFile copies nothing and goes
    // straight to the upload.
    return UploadCloudFile(GetCloudFilePath(name));
}

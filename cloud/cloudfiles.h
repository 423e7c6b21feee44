#pragma once
// The online file folder: the program's files of the online store live
// locally in one folder below the program folder (its name set at start-up,
// "bilder" here); a few files that live elsewhere are registered by name in
// the outside-file index. Every operation works on the local copy alone
// while the SQL client is not logged in, so callers use the same calls with
// and without the online store.
//
// A local copy's modification time is set to the server stamp after every
// download and upload; an older local time marks an outdated copy. Names
// from the server are used only when they are plain file names
// (IsPlainCloudFileName); others are skipped and counted.

#include <vector>

#include "cloud/cloudcontroller.h"
#include "fw/array.h"
#include "fw/cstring.h"
#include "fw/platform.h"

// The folder's name below the base folder ("files" until replaced).
CString& GetFilesFolderName();
// Base folder + folder name + "\" + name; for an empty name the folder
// itself without a trailing backslash.
CString GetFilesPath(const CString& name);

// IsPlainFileName, and no trailing dot or blank (Windows drops those, so
// "a." would be the file "a").
BOOL IsPlainCloudFileName(const CString& name);

// Files of the online store that live outside the folder, by name
// (compared ignoring case) with their full paths.
class CCloudFileIndex {
public:
    // The name is the path's last part; a path without a plain file name
    // there adds nothing (-1). A known name gets the new path and keeps its
    // index.
    int Add(const CString& path);
    int Find(const CString& name) const;
    int GetCount() const { return m_Names.GetSize(); }
    CString GetName(int index) const;
    CString GetPath(int index) const;
    void RemoveAll();
    // Moves every indexed file that exists to its path + ".offline" (an old
    // ".offline" copy is deleted first), so that each is fetched from the
    // online store when next read. File errors are ignored.
    void SetAsideLocalCopies();

private:
    CStringArray m_Names;
    CStringArray m_Paths;
};

CCloudFileIndex& GetCloudFileIndex();

// The indexed path of a name, else GetFilesPath(name).
CString GetCloudFilePath(const CString& name);

// Downloads the file named by the path's last part into the path and sets
// its modification time to the server stamp. FALSE only when the download
// failed (also for a name that is not plain).
BOOL DownloadCloudFile(const CString& path);
// When logged in and the local copy is missing: its download. Else TRUE.
BOOL FetchCloudFile(const CString& name);
// Copies the file to GetCloudFilePath of its name when it lies elsewhere,
// then uploads it when logged in and sets the copy's time to the stamp.
// Failures show the size and count limits' texts; the local copy stays.
BOOL UploadCloudFile(const CString& path);
// Deletes the local copy (errors ignored) and, when logged in, the file on
// the server (that result).
BOOL DeleteCloudFile(const CString& name);
// Every file of the program removed on the server; FALSE when not logged in.
BOOL RemoveAllCloudFiles();
// The local paths of the online files whose copy is missing or older than
// the server stamp. TRUE with an empty list when not logged in; FALSE when
// the server list cannot be read. Names that are not plain are skipped and
// added to skipped when given.
BOOL ListChangedCloudFiles(std::vector<CString>& paths, int* skipped = nullptr);
// Downloads every path in order, showing progress on host when given. A
// file the server fails to deliver (result 8) is skipped; any other failure
// ends the list with FALSE, keeping the files downloaded before.
BOOL DownloadCloudFileList(const std::vector<CString>& paths, CCloudWorkerHost* host);
BOOL DownloadChangedCloudFiles();

// The controller's file operations over the folder above.
class CCloudFolderSync : public CCloudFileSync {
public:
    BOOL ListChanged(std::vector<CString>& paths) override;
    BOOL DownloadList(const std::vector<CString>& paths, CCloudWorkerHost& host) override;
    BOOL DownloadChanged(CCloudWorkerHost& host) override;
    BOOL RemoveAll() override;
    CString GetPath(const CString& name) override;
    BOOL Upload(const CString& name) override;
};

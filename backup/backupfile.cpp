#include "backup/backupfile.h"

#include <cstring>
#include <memory>
#include <vector>

#include "base/fileerror.h"
#include "base/filehelpers.h"
#include "base/folders.h"
#include "fw/file.h"
#include "fw/osfile.h"
#include "fw/osenv.h"
#include "store/varbase.h"

namespace {

BackupPhotoLister g_photoLister = nullptr;

const char kDataPrefix[] = "daten/";
const char kPicturePrefix[] = "bilder/";
const ULONGLONG kMaxEntrySize = 0xFFFFFFFFull;  // 4 GiB and more do not fit

void PutInt32(BYTE* p, DWORD value)
{
    p[0] = static_cast<BYTE>(value);
    p[1] = static_cast<BYTE>(value >> 8);
    p[2] = static_cast<BYTE>(value >> 16);
    p[3] = static_cast<BYTE>(value >> 24);
}

DWORD GetInt32(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
           static_cast<DWORD>(p[3]) << 24;
}

CString FolderPath(int folder, const CString& name)
{
    return folder == BACKUP_FOLDER_PICTURES ? GetPicturePath(name) : GetDataPath(name);
}

// One list entry split into its folder and bare name.
void SplitEntry(const CString& entry, int& folder, CString& name)
{
    folder = entry.Find(kPicturePrefix) >= 0 ? BACKUP_FOLDER_PICTURES : BACKUP_FOLDER_DATA;
    name = entry;
    name.Replace(kDataPrefix, "");
    name.Replace(kPicturePrefix, "");
}

void FillHeader(BYTE* header, const CString& name, DWORD size, int count, int folder)
{
    std::memset(header, 0, BACKUP_HEADER_SIZE);
    PutInt32(header, BACKUP_PROGRAM_NUMBER);
    PutInt32(header + 4, BACKUP_MAJOR_VERSION);
    const CString stored = GetBackupEntryName(name);
    std::memcpy(header + 8, stored.GetString(), static_cast<size_t>(stored.GetLength()));
    PutInt32(header + 88, size);
    PutInt32(header + 92, static_cast<DWORD>(count));
    PutInt32(header + 96, static_cast<DWORD>(folder));
}

// Copies exactly size bytes from source to target in chunks; FALSE on any
// short read or failed write.
BOOL CopyBytes(CFile& source, CFile& target, ULONGLONG size, BYTE* buffer)
{
    while (size > 0) {
        const UINT chunk = size < BACKUP_CHUNK ? static_cast<UINT>(size) : static_cast<UINT>(BACKUP_CHUNK);
        if (source.Read(buffer, chunk) != chunk || !target.Write(buffer, chunk))
            return FALSE;
        size -= chunk;
    }
    return TRUE;
}

// Puts the finished file temp in target's place; the old target is moved to
// old first and put back when the second rename fails.
BOOL ReplaceFile(const CString& temp, const CString& target, const CString& old)
{
    const BOOL hadTarget = fw::FileExists(target);
    if (hadTarget && !CFile::Rename(target, old))
        return FALSE;
    if (!CFile::Rename(temp, target)) {
        if (hadTarget)
            CFile::Rename(old, target);
        return FALSE;
    }
    return TRUE;
}

// A free name beside path: each candidate is asked of the file system
// alone, so a folder of many photos is not listed once per file.
CString TempPathBeside(const CString& path, const char* extension)
{
    const CString folder = GetDirectoryFromPath(path);
    const CString name = GetFileNameFromPath(path) + extension;
    if (folder == path)
        return MakeUniquePath(path + extension);
    const CString free =
        PickFreeFileName(name, [&folder](const CString& candidate) { return FileExists(folder + candidate) != FALSE; });
    return free.IsEmpty() ? CString() : folder + free;
}

}  // namespace

void SetBackupPhotoLister(BackupPhotoLister lister)
{
    g_photoLister = lister;
}

BOOL HasBackupPhotoLister()
{
    return g_photoLister != nullptr;
}

BOOL IsBackupEntryName(const CString& name)
{
    return name.GetLength() < BACKUP_NAME_FIELD && IsKeptFileName(name);
}

CString GetBackupEntryName(const CString& name)
{
    return name.Left(BACKUP_NAME_FIELD - 1);
}

void CBackupList::AddDataFile(const CString& name)
{
    Add(CString(kDataPrefix) + name);
}

void CBackupList::AddPictureFile(const CString& name)
{
    Add(CString(kPicturePrefix) + name);
}

void CBackupList::AddAllFiles()
{
    AddDataFile("kontakte3.vdt");
    AddDataFile("gruppen.txt");
    AddDataFile("data.ini");
    if (!g_photoLister)
        return;
    CStringArray photos;
    g_photoLister(photos);
    for (INT_PTR i = 0; i < photos.GetSize(); ++i) {
        if (!photos[i].IsEmpty())
            AddPictureFile(photos[i]);
    }
}

BOOL CBackupList::Write(const CString& target, BOOL isPath)
{
    if (!isPath || target.IsEmpty())
        return FALSE;  // the save dialog belongs to the win build's caller
    // The store's file is copied below; its kept handle would hold a view
    // of the file older than the copy on some systems.
    GetVarBase().Close();

    BOOL refused = FALSE;
    for (INT_PTR i = 0; i < GetSize();) {
        int folder;
        CString name;
        SplitEntry(GetAt(i), folder, name);
        CFileStatus status;
        // A name a restore would refuse, or write as another file, is never
        // dropped unseen.
        const BOOL safe = IsKeptFileName(name) && IsBackupEntryName(GetBackupEntryName(name));
        if (!safe) {
            ShowFileErrorText(FormatFileErrorText(fw::GetOsErrorText(fw::kOsErrInvalidName), FolderPath(folder, name)));
            refused = TRUE;
        }
        const BOOL listed =
            safe && CFile::GetStatus(FolderPath(folder, name), status) && !(status.m_attribute & CFile::directory);
        if (listed && status.m_size > kMaxEntrySize)
            refused = TRUE;
        if (!listed || status.m_size > kMaxEntrySize)
            RemoveAt(i);
        else
            ++i;
    }
    const int count = static_cast<int>(GetSize());

    const CString temp = TempPathBeside(target, ".tmp");
    CFile out;
    if (temp.IsEmpty() || !out.Open(temp, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive)) {
        ShowFileError(target);
        return FALSE;
    }
    std::unique_ptr<BYTE[]> buffer(new BYTE[BACKUP_CHUNK]);
    BOOL ok = TRUE;
    std::vector<ULONGLONG> headers;  // where each written header starts
    ULONGLONG at = 0;
    for (INT_PTR i = 0; ok && i < GetSize(); ++i) {
        int folder;
        CString name;
        SplitEntry(GetAt(i), folder, name);
        const CString path = FolderPath(folder, name);
        CFile source;
        // Others may keep the file open for writing (the store does).
        if (!source.Open(path, CFile::modeRead | CFile::shareDenyNone)) {
            ShowFileError(path);
            continue;
        }
        const ULONGLONG size = source.GetLength();
        ok = size <= kMaxEntrySize;
        BYTE header[BACKUP_HEADER_SIZE];
        FillHeader(header, name, static_cast<DWORD>(size), count, folder);
        ok = ok && out.Write(header, BACKUP_HEADER_SIZE) && CopyBytes(source, out, size, buffer.get());
        headers.push_back(at);
        at += BACKUP_HEADER_SIZE + size;
    }
    // Skipped entries: every header counts the entries written.
    if (ok && headers.size() != static_cast<size_t>(count)) {
        BYTE written[4];
        PutInt32(written, static_cast<DWORD>(headers.size()));
        for (size_t i = 0; ok && i < headers.size(); ++i)
            ok = out.Seek(static_cast<LONGLONG>(headers[i] + 92), CFile::begin) == headers[i] + 92 &&
                 out.Write(written, sizeof written);
    }
    ok = out.Close() && ok;
    const CString old = ok ? TempPathBeside(target, ".old") : CString();
    ok = ok && !old.IsEmpty() && ReplaceFile(temp, target, old);
    if (ok)
        CFile::Remove(old);
    else
        CFile::Remove(temp);
    return ok && !refused;
}

namespace {

// Where pass one reads headers from: the backup file or bytes in memory.
class HeaderSource {
public:
    virtual ~HeaderSource() = default;
    virtual ULONGLONG Size() const = 0;
    virtual BOOL ReadHeader(ULONGLONG at, BYTE* header) = 0;
};

class MemorySource : public HeaderSource {
public:
    MemorySource(const BYTE* data, size_t size) : m_data(data), m_size(size) {}
    ULONGLONG Size() const override { return m_size; }
    BOOL ReadHeader(ULONGLONG at, BYTE* header) override
    {
        std::memcpy(header, m_data + at, BACKUP_HEADER_SIZE);
        return TRUE;
    }

private:
    const BYTE* m_data;
    size_t m_size;
};

class FileSource : public HeaderSource {
public:
    FileSource(CFile& file, ULONGLONG size) : m_file(file), m_size(size) {}
    ULONGLONG Size() const override { return m_size; }
    BOOL ReadHeader(ULONGLONG at, BYTE* header) override
    {
        return m_file.Seek(static_cast<LONGLONG>(at), CFile::begin) == at &&
               m_file.Read(header, BACKUP_HEADER_SIZE) == BACKUP_HEADER_SIZE;
    }

private:
    CFile& m_file;
    ULONGLONG m_size;
};

BackupReadResult ParseHeader(const BYTE* header, BackupEntry& entry, int& count)
{
    if (static_cast<int>(GetInt32(header)) != BACKUP_PROGRAM_NUMBER ||
        static_cast<int>(GetInt32(header + 4)) != BACKUP_MAJOR_VERSION)
        return backupWrongProgram;
    const char* name = reinterpret_cast<const char*>(header + 8);
    if (!std::memchr(name, 0, BACKUP_NAME_FIELD))
        return backupBadName;
    entry.name = CString(name);
    if (!IsBackupEntryName(entry.name))
        return backupBadName;
    entry.folder = static_cast<int>(GetInt32(header + 96));
    if (entry.folder != BACKUP_FOLDER_DATA && entry.folder != BACKUP_FOLDER_PICTURES)
        return backupBadFolder;
    entry.size = GetInt32(header + 88);
    count = static_cast<int>(GetInt32(header + 92));
    return backupReadOk;
}

// The entries a header's count announces: a count of 0 still has the entry
// of its own header.
int EntriesOfCount(int count)
{
    return count == 0 ? 1 : count;
}

// Every header in turn; the entries must fill the source exactly and be as
// many as every header's count says.
BackupReadResult ScanHeaders(HeaderSource& source, std::vector<BackupEntry>& entries)
{
    entries.clear();
    const ULONGLONG size = source.Size();
    ULONGLONG at = 0;
    int count = 0;
    BYTE header[BACKUP_HEADER_SIZE];
    do {
        if (size - at < BACKUP_HEADER_SIZE)
            return backupCut;
        if (!source.ReadHeader(at, header))
            return backupCannotOpen;
        BackupEntry entry;
        int headerCount = 0;
        const BackupReadResult result = ParseHeader(header, entry, headerCount);
        if (result != backupReadOk)
            return result;
        if (entries.empty())
            count = headerCount;
        if (headerCount != count || count < 0 || entries.size() >= static_cast<size_t>(EntriesOfCount(count)))
            return backupBadCount;
        at += BACKUP_HEADER_SIZE;
        if (entry.size > size - at)
            return backupCut;
        entry.offset = at;
        at += entry.size;
        entries.push_back(entry);
    } while (at < size);
    return entries.size() == static_cast<size_t>(EntriesOfCount(count)) ? backupReadOk : backupCut;
}

}  // namespace

BackupReadResult CheckBackupBytes(const BYTE* data, size_t size, std::vector<BackupEntry>& entries)
{
    MemorySource source(data, size);
    return ScanHeaders(source, entries);
}

BackupReadResult CheckBackupFile(const CString& path, std::vector<BackupEntry>& entries)
{
    entries.clear();
    CFile in;
    if (!in.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return backupCannotOpen;
    const ULONGLONG size = in.GetLength();
    if (size == CFile::seekFailed)
        return backupCannotOpen;
    FileSource source(in, size);
    return ScanHeaders(source, entries);
}

namespace {

struct StagedFile {
    CString target;
    CString temp;
    CString old;
    BOOL replaced = FALSE;
};

void RemoveStaged(const std::vector<StagedFile>& staged)
{
    for (const StagedFile& file : staged)
        CFile::Remove(file.temp);
}

BOOL EnsureFolder(const CString& path)
{
    CString folder = GetDirectoryFromPath(path);
    if (folder.GetLength() > 1 && (folder.Right(1) == "\\" || folder.Right(1) == "/"))
        folder = folder.Left(folder.GetLength() - 1);
    return fw::DirExists(folder) || fw::CreateDir(folder);
}

}  // namespace

namespace {

bool IsStagingName(const CString& name)
{
    const int length = name.GetLength();
    return length > 4 && name.Right(4).CompareNoCase(".new") == 0 && name.Left(length - 4).Find('.') > 0;
}

void RemoveStagingFiles(const CString& folderWildcard)
{
    std::vector<DirEntry> entries;
    ListDirectory(folderWildcard, entries);
    const CString folder = GetDirectoryFromPath(folderWildcard);
    for (const DirEntry& entry : entries) {
        if (!entry.directory && IsStagingName(entry.name))
            CFile::Remove(folder + entry.name);
    }
}

}  // namespace

void RemoveRestoreLeftovers()
{
    RemoveStagingFiles(GetDataPath("*.new"));
    RemoveStagingFiles(GetPicturePath("*.new"));
}

BackupReadResult RestoreBackupFile(const CString& path)
{
    RemoveRestoreLeftovers();
    std::vector<BackupEntry> entries;
    BackupReadResult result = CheckBackupFile(path, entries);
    if (result != backupReadOk)
        return result;
    CFile in;
    if (!in.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return backupCannotOpen;

    // Pass two: every entry into a temporary file beside its target.
    std::unique_ptr<BYTE[]> buffer(new BYTE[BACKUP_CHUNK]);
    std::vector<StagedFile> staged;
    for (const BackupEntry& entry : entries) {
        StagedFile file;
        file.target = FolderPath(entry.folder, entry.name);
        file.temp = EnsureFolder(file.target) ? TempPathBeside(file.target, ".new") : CString();
        CFile out;
        const BOOL ok = !file.temp.IsEmpty() &&
                        out.Open(file.temp, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
        if (ok)
            staged.push_back(file);
        if (!ok || in.Seek(static_cast<LONGLONG>(entry.offset), CFile::begin) != entry.offset ||
            !CopyBytes(in, out, entry.size, buffer.get()) || !out.Close()) {
            out.Abort();
            RemoveStaged(staged);
            return in.GetLastCause() != CFileException::none ? backupCannotOpen : backupWriteFailed;
        }
    }
    in.Close();

    // The store's kept handle would still show the file being replaced.
    GetVarBase().Close();
    for (size_t i = 0; i < staged.size(); ++i) {
        StagedFile& file = staged[i];
        file.old = TempPathBeside(file.target, ".old");
        file.replaced = !file.old.IsEmpty() && ReplaceFile(file.temp, file.target, file.old);
        if (!file.replaced) {
            // Put back what was replaced so far, newest first.
            for (size_t j = i; j-- > 0;) {
                CFile::Remove(staged[j].target);
                if (fw::FileExists(staged[j].old))
                    CFile::Rename(staged[j].old, staged[j].target);
            }
            RemoveStaged(staged);
            return backupWriteFailed;
        }
    }
    for (const StagedFile& file : staged)
        CFile::Remove(file.old);
    return backupReadOk;
}

BOOL ReplaceWithFile(const CString& temp, const CString& target)
{
    const CString old = TempPathBeside(target, ".old");
    if (old.IsEmpty() || !ReplaceFile(temp, target, old))
        return FALSE;
    CFile::Remove(old);
    return TRUE;
}

BOOL CopyFileReplacing(const CString& source, const CString& target)
{
    CFile in;
    if (!in.Open(source, CFile::modeRead | CFile::shareDenyWrite))
        return FALSE;
    const ULONGLONG size = in.GetLength();
    const CString temp = EnsureFolder(target) ? TempPathBeside(target, ".new") : CString();
    CFile out;
    if (size == CFile::seekFailed || temp.IsEmpty() ||
        !out.Open(temp, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive))
        return FALSE;
    std::unique_ptr<BYTE[]> buffer(new BYTE[BACKUP_CHUNK]);
    const BOOL copied = CopyBytes(in, out, size, buffer.get());
    in.Close();
    if (!out.Close() || !copied || !ReplaceWithFile(temp, target)) {
        CFile::Remove(temp);
        return FALSE;
    }
    return TRUE;
}

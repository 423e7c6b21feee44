#include "backup/backupfile.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <vector>

#include "backup/backupservices.h"
#include "base/fileerror.h"
#include "base/filehelpers.h"
#include "base/folders.h"
#include "fw/file.h"
#include "fw/osfile.h"
#include "fw/osenv.h"
#include "store/varbase.h"

namespace {

const char kDataPrefix[] = "daten/";
const char kPicturePrefix[] = "bilder/";
const ULONGLONG kMaxEntrySize = 0xFFFFFFFFull;  // 4 GiB and more do not fit
const ULONGLONG kReserveEntries = 100000;       // room made ahead at most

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

// The backup file as it is written: headers and file bytes gather in one
// buffer, which goes out whenever it is full, so small files cost no write
// of their own.
class BackupWriter {
public:
    explicit BackupWriter(CFile& out) : m_out(out), m_buffer(new BYTE[BACKUP_CHUNK]) {}

    BOOL PutHeader(const BYTE* header)
    {
        if (BACKUP_CHUNK - m_used < BACKUP_HEADER_SIZE && !Flush())
            return FALSE;
        std::memcpy(m_buffer.get() + m_used, header, BACKUP_HEADER_SIZE);
        m_used += BACKUP_HEADER_SIZE;
        return TRUE;
    }
    // Exactly size bytes of source, read straight into the buffer.
    BOOL PutFile(CFile& source, ULONGLONG size)
    {
        while (size > 0) {
            if (m_used == BACKUP_CHUNK && !Flush())
                return FALSE;
            const UINT room = BACKUP_CHUNK - m_used;
            const UINT chunk = size < room ? static_cast<UINT>(size) : room;
            if (source.Read(m_buffer.get() + m_used, chunk) != chunk)
                return FALSE;
            m_used += chunk;
            size -= chunk;
        }
        return TRUE;
    }
    BOOL Flush()
    {
        const UINT used = m_used;
        m_used = 0;
        return used == 0 || m_out.Write(m_buffer.get(), used);
    }

private:
    CFile& m_out;
    std::unique_ptr<BYTE[]> m_buffer;
    UINT m_used = 0;
};

// The backup file read front to back in large pieces; the entries' bytes
// are handed on from the piece in memory.
class BackupReader {
public:
    explicit BackupReader(CFile& in) : m_in(in), m_buffer(new BYTE[BACKUP_CHUNK]) {}

    // Copies the size bytes at offset into out; FALSE on a short read or a
    // failed write.
    BOOL CopyTo(ULONGLONG offset, ULONGLONG size, CFile& out)
    {
        while (size > 0) {
            if ((offset < m_start || offset >= m_start + m_length) && !Fill(offset))
                return FALSE;
            const UINT at = static_cast<UINT>(offset - m_start);
            const UINT left = m_length - at;
            const UINT chunk = size < left ? static_cast<UINT>(size) : left;
            if (!out.Write(m_buffer.get() + at, chunk))
                return FALSE;
            offset += chunk;
            size -= chunk;
        }
        return TRUE;
    }

private:
    BOOL Fill(ULONGLONG offset)
    {
        m_length = 0;
        if (offset != m_next && m_in.Seek(static_cast<LONGLONG>(offset), CFile::begin) != offset)
            return FALSE;
        m_start = offset;
        m_length = m_in.Read(m_buffer.get(), BACKUP_CHUNK);
        m_next = offset + m_length;
        return m_length > 0;
    }

    CFile& m_in;
    std::unique_ptr<BYTE[]> m_buffer;
    ULONGLONG m_start = 0;
    UINT m_length = 0;
    ULONGLONG m_next = 0;  // the file's position
};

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

BOOL HasBackupPhotoLister()
{
    return GetBackupServices().CanListPhotos();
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
    IBackupServices& services = GetBackupServices();
    if (!services.CanListPhotos())
        return;
    CStringArray photos;
    services.ListContactPhotos(photos);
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
    BackupWriter writer(out);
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
        ok = ok && writer.PutHeader(header) && writer.PutFile(source, size);
        headers.push_back(at);
        at += BACKUP_HEADER_SIZE + size;
    }
    ok = ok && writer.Flush();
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
        return m_file.ReadAt(at, header, BACKUP_HEADER_SIZE) == BACKUP_HEADER_SIZE;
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
        if (entries.empty()) {
            count = headerCount;
            // As many as the first header announces and the file can hold.
            const ULONGLONG fit = std::min<ULONGLONG>(size / BACKUP_HEADER_SIZE, kReserveEntries);
            if (count > 0)
                entries.reserve(static_cast<size_t>(std::min<ULONGLONG>(static_cast<ULONGLONG>(count), fit)));
        }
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
    bool inFreshFolder = false;  // temp lies in the fresh picture folder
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

CString LowerName(const CString& name)
{
    CString lower = name;
    lower.MakeLower();
    return lower;
}

bool IsStagingName(const CString& name)
{
    const int length = name.GetLength();
    return length > 4 && name.Right(4).CompareNoCase(".new") == 0 && name.Left(length - 4).Find('.') > 0;
}

// The names ending in ".new" that a folder holds once its staging files are
// gone, to pick free staging names without asking the file system for each.
struct NewNames {
    bool listed = false;
    std::unordered_set<CString> lower;
};

// The file a staging file stands for: its path without ".new".
CString ReplacedPath(const CString& folder, const CString& stagingName)
{
    return folder + stagingName.Left(stagingName.GetLength() - 4);
}

// A replacement (the file aside as "<name>.old", then the finished
// "<name>.new" into its place) stopped between its two renames left the
// file missing with both beside it.
bool IsCutReplacement(const CString& target)
{
    return !fw::PathExists(target) && fw::FileExists(target + ".old");
}

// Staging had ended before the first rename: the staged file takes the
// file's place and the old one goes. Where the rename fails, both stay for
// the next try.
BOOL FinishReplacement(const CString& staged, const CString& target)
{
    if (!CFile::Rename(staged, target))
        return FALSE;
    CFile::Remove(target + ".old");
    return TRUE;
}

// The staging files the wildcard lists go, but for those of a cut
// replacement, which take their file's place.
void RemoveStagingFiles(const CString& folderWildcard, NewNames* remaining)
{
    std::vector<DirEntry> entries;
    const BOOL listed = ListDirectory(folderWildcard, entries);
    const CString folder = GetDirectoryFromPath(folderWildcard);
    for (const DirEntry& entry : entries) {
        if (!entry.directory && IsStagingName(entry.name)) {
            const CString target = ReplacedPath(folder, entry.name);
            if (IsCutReplacement(target)) {
                if (FinishReplacement(folder + entry.name, target)) {
                    if (remaining)
                        remaining->lower.insert(LowerName(GetFileNameFromPath(target)));
                    continue;
                }
            } else if (CFile::Remove(folder + entry.name)) {
                continue;
            }
        }
        if (remaining)
            remaining->lower.insert(LowerName(entry.name));
    }
    if (remaining)
        remaining->listed = listed != FALSE;
}

// The picture folder, without its closing separator, and the folder beside
// it where a restore into an empty picture folder gathers the photos.
CString PictureFolder()
{
    const CString path = GetPicturePath("");
    return path.Left(path.GetLength() - 1);
}

CString FreshPictureFolder()
{
    return PictureFolder() + ".new";
}

// Removes the fresh picture folder an interrupted restore left, with the
// files in it, and the empty picture folder it had put aside; TRUE when the
// fresh folder is gone. A folder in it keeps it there.
BOOL RemoveFreshPictureFolder()
{
    fw::RemoveDir(PictureFolder() + ".old");  // only when empty
    const CString fresh = FreshPictureFolder();
    if (!fw::DirExists(fresh))
        return !fw::PathExists(fresh);
    std::vector<DirEntry> entries;
    ListDirectory(fresh + "\\*", entries);
    for (const DirEntry& entry : entries) {
        if (!entry.directory)
            CFile::Remove(fresh + "\\" + entry.name);
    }
    return fw::RemoveDir(fresh);
}

// What a case-blind compare of lowered names may miss: short-name aliases
// and letters outside ASCII are asked of the file system.
bool NeedsFileSystem(const CString& name)
{
    for (int i = 0; i < name.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c == '~' || c >= 0x80)
            return true;
    }
    return false;
}

// A free staging name beside target; the names of the folder's listing and
// those taken since count as taken.
CString StagingPathBeside(const CString& target, NewNames& names)
{
    if (!names.listed)
        return TempPathBeside(target, ".new");
    const CString folder = GetDirectoryFromPath(target);
    if (folder == target)
        return TempPathBeside(target, ".new");
    const CString free = PickFreeFileName(GetFileNameFromPath(target) + ".new", [&](const CString& candidate) {
        return names.lower.count(LowerName(candidate)) > 0 ||
               (NeedsFileSystem(candidate) && FileExists(folder + candidate));
    });
    if (free.IsEmpty())
        return CString();
    names.lower.insert(LowerName(free));
    return folder + free;
}

// Puts temp in target's place. A target that is not there takes one rename;
// one that is there is moved aside to file.old first.
BOOL PutStagedInPlace(StagedFile& file)
{
    if (CFile::Rename(file.temp, file.target))
        return TRUE;
    if (!fw::FileExists(file.target))
        return FALSE;
    if (file.inFreshFolder && !fw::FileExists(file.temp))
        return TRUE;  // an earlier entry moved this very file (a name in other letters)
    file.old = TempPathBeside(file.target, ".old");
    return !file.old.IsEmpty() && ReplaceFile(file.temp, file.target, file.old);
}

// The fresh picture folder in the empty picture folder's place: one rename
// for all photos instead of one each. The empty folder is renamed aside
// first, not removed: removing one that another program holds open (with
// delete sharing) would only be pending, and its name would stay taken.
BOOL PutFreshFolderInPlace()
{
    const CString folder = PictureFolder();
    CString aside;
    if (fw::DirExists(folder)) {
        if (!IsFolderEmpty(folder))
            return FALSE;  // something came into it meanwhile
        aside = TempPathBeside(folder, ".old");
        if (aside.IsEmpty() || !CFile::Rename(folder, aside))
            return FALSE;
    }
    if (!CFile::Rename(FreshPictureFolder(), folder)) {
        if (!aside.IsEmpty())
            CFile::Rename(aside, folder);
        return FALSE;
    }
    if (!aside.IsEmpty())
        fw::RemoveDir(aside);
    return TRUE;
}

}  // namespace

// A restore killed between the two renames of PutFreshFolderInPlace left no
// picture folder, the empty one aside and the fresh one beside it. The data
// files come before the photos in a backup, so they were all in place by
// then: the fresh folder takes its place.
void FinishPictureFolderMove()
{
    const CString folder = PictureFolder();
    const CString aside = folder + ".old";
    const CString fresh = FreshPictureFolder();
    if (fw::PathExists(folder) || !fw::DirExists(aside) || !fw::DirExists(fresh))
        return;
    if (CFile::Rename(fresh, folder))
        fw::RemoveDir(aside);
}

void FinishFileReplacements()
{
    std::vector<DirEntry> entries;
    const CString folder = GetDataPath("");
    ListDirectory(folder + "*.new", entries);
    for (const DirEntry& entry : entries) {
        if (entry.directory || !IsStagingName(entry.name))
            continue;
        const CString target = ReplacedPath(folder, entry.name);
        if (IsCutReplacement(target))
            FinishReplacement(folder + entry.name, target);
    }
}

void RemoveRestoreLeftovers()
{
    RemoveStagingFiles(GetDataPath("*.new"), nullptr);
    FinishPictureFolderMove();
    RemoveStagingFiles(GetPicturePath("*.new"), nullptr);
    RemoveFreshPictureFolder();
}

BackupReadResult RestoreBackupFile(const CString& path)
{
    NewNames newNames[2];  // by folder
    RemoveStagingFiles(GetDataPath("*.new"), &newNames[BACKUP_FOLDER_DATA]);
    RemoveStagingFiles(GetPicturePath("*.new"), &newNames[BACKUP_FOLDER_PICTURES]);
    // Photos bound for a picture folder that holds nothing are written into a
    // fresh folder beside it under their own names, which then takes its
    // place as a whole.
    const CString pictureFolder = PictureFolder();
    const CString freshFolder = FreshPictureFolder();
    const bool pictureFolderEmpty = !fw::PathExists(pictureFolder) || IsFolderEmpty(pictureFolder);
    bool freshPictures = RemoveFreshPictureFolder() && pictureFolderEmpty;
    std::vector<BackupEntry> entries;
    BackupReadResult result = CheckBackupFile(path, entries);
    if (result != backupReadOk)
        return result;
    CFile in;
    if (!in.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return backupCannotOpen;

    // Pass two: every entry into a temporary file beside its target, or into
    // the fresh picture folder.
    BackupReader reader(in);
    bool folderReady[2] = {false, false};
    std::vector<StagedFile> staged;
    staged.reserve(entries.size());
    std::unordered_set<CString> freshNames;  // staged in the fresh folder
    auto failStaging = [&] {
        RemoveStaged(staged);
        if (freshPictures)
            RemoveFreshPictureFolder();
    };
    for (const BackupEntry& entry : entries) {
        StagedFile file;
        file.target = FolderPath(entry.folder, entry.name);
        if (!folderReady[entry.folder]) {
            // Where no folder can be made beside it, photo by photo.
            if (entry.folder == BACKUP_FOLDER_PICTURES && freshPictures)
                freshPictures = fw::CreateDir(freshFolder) != FALSE;
            folderReady[entry.folder] = (entry.folder == BACKUP_FOLDER_PICTURES && freshPictures) ||
                                        EnsureFolder(file.target) != FALSE;
        }
        file.inFreshFolder = freshPictures && entry.folder == BACKUP_FOLDER_PICTURES;
        if (file.inFreshFolder)
            file.temp = freshFolder + "\\" + entry.name;
        else if (folderReady[entry.folder])
            file.temp = StagingPathBeside(file.target, newNames[entry.folder]);
        // A name staged in the fresh folder before is written again in place.
        const bool again = file.inFreshFolder && !freshNames.insert(entry.name).second;
        CFile out;
        const BOOL ok = !file.temp.IsEmpty() &&
                        out.Open(file.temp, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
        if (ok && !again)
            staged.push_back(file);
        if (!ok || !reader.CopyTo(entry.offset, entry.size, out) || !out.Close()) {
            out.Abort();
            failStaging();
            return in.GetLastCause() != CFileException::none ? backupCannotOpen : backupWriteFailed;
        }
    }
    in.Close();

    // The store's kept handle would still show the file being replaced.
    GetVarBase().Close();
    bool freshTried = false;
    bool freshInPlace = false;
    for (size_t i = 0; i < staged.size(); ++i) {
        StagedFile& file = staged[i];
        if (file.inFreshFolder && !freshTried) {
            freshTried = true;
            freshInPlace = PutFreshFolderInPlace() != FALSE;
        }
        file.replaced = file.inFreshFolder && freshInPlace ? TRUE : PutStagedInPlace(file);
        if (!file.replaced) {
            // Put back what was replaced so far, newest first; photos of a
            // fresh folder in place are all out of it again.
            for (size_t j = staged.size(); j-- > 0;) {
                if (j >= i && !(staged[j].inFreshFolder && freshInPlace))
                    continue;
                CFile::Remove(staged[j].target);
                if (!staged[j].old.IsEmpty() && fw::FileExists(staged[j].old))
                    CFile::Rename(staged[j].old, staged[j].target);
            }
            failStaging();
            return backupWriteFailed;
        }
    }
    if (freshPictures && !freshInPlace)
        fw::RemoveDir(freshFolder);
    for (const StagedFile& file : staged) {
        if (!file.old.IsEmpty())
            CFile::Remove(file.old);
    }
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

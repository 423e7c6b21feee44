#pragma once
// The backup file (".bk4"): the data files of the data folder and the
// contact photos in one file, and restoring them.
//
// The file is a plain row of entries, no file header, no trailer. Each entry
// is a 100-byte header followed by exactly "size" bytes of the file.
// Integers are 32-bit little-endian; the header is zero-filled first.
//
//   offset  width  meaning
//   0       4      program number (signed), 3
//   4       4      major version (signed), 3
//   8       80     bare file name, NUL-terminated, at most 79 characters
//   88      4      file size in bytes (unsigned)
//   92      4      entry count of the file (signed), the same in every header
//   96      4      folder: 0 = data folder, 1 = picture folder
//
// Everything read from a backup is untrusted. A restore reads in two passes:
// first every header, name and size is checked against the file (a cut
// file, a count that does not match the entries, a name that is not a plain
// file name or a folder other than 0 and 1 refuses the whole backup), then
// each entry is copied into a temporary file beside its target and only
// when all are written are the targets replaced. A failed restore leaves
// every current file as it was.

#include <vector>

#include "fw/array.h"
#include "fw/cstring.h"
#include "fw/platform.h"

enum : int {
    BACKUP_PROGRAM_NUMBER = 3,
    BACKUP_MAJOR_VERSION = 3,
    BACKUP_HEADER_SIZE = 100,
    BACKUP_NAME_FIELD = 80,
    BACKUP_CHUNK = 1 << 20,  // bytes read or written at once
    BACKUP_FOLDER_DATA = 0,
    BACKUP_FOLDER_PICTURES = 1,
};

// Whether the backup services list the contacts' photos; without the list
// a backup holds the data files only.
BOOL HasBackupPhotoLister();

// TRUE for a name a backup may carry and a restore may write: a kept file
// name (base/folders.h: plain, not ending in a dot or a blank) that fits the
// header's name field.
BOOL IsBackupEntryName(const CString& name);
// The name as an entry header stores it: cut to the field's 79 characters.
CString GetBackupEntryName(const CString& name);

// The files of a backup, relative to the program folder: "daten/<name>" or
// "bilder/<name>". Entries may repeat.
class CBackupList : public CStringArray {
public:
    void AddDataFile(const CString& name);
    void AddPictureFile(const CString& name);
    // "kontakte3.vdt", "gruppen.txt", "data.ini", then one entry per contact
    // photo (through the photo lister).
    void AddAllFiles();
    // With isPath the target is the backup file's path; otherwise it is a
    // proposed name and the user picks the file (win build only). Entries
    // whose file is missing are dropped from the list first. A name whose
    // stored form could not be restored as the same file is left out with
    // the file error box and makes the result FALSE, as does a file of 4 GiB
    // or more. A listed file that cannot be opened is skipped after the
    // file error box naming it; the headers then count the entries written.
    // The backup is written into a temporary file beside the target, which
    // replaces the target only when every entry was written.
    BOOL Write(const CString& target, BOOL isPath);
};

// Why a backup cannot be restored.
enum BackupReadResult {
    backupReadOk,
    backupCannotOpen,    // the file cannot be opened or read
    backupWrongProgram,  // a header of another program or version
    backupCut,           // a header or an entry's bytes past the end
    backupBadName,       // a name that is not a plain file name
    backupBadFolder,     // a folder other than data and pictures
    backupBadCount,      // the count does not match the entries present
    backupWriteFailed,   // a target could not be written or replaced
};

struct BackupEntry {
    CString name;
    int folder = BACKUP_FOLDER_DATA;
    DWORD size = 0;
    ULONGLONG offset = 0;  // of the entry's bytes in the backup file
};

// Pass one: every header checked against the file; entries in file order.
BackupReadResult CheckBackupFile(const CString& path, std::vector<BackupEntry>& entries);
// The same over bytes in memory (for tests and the fuzzer).
BackupReadResult CheckBackupBytes(const BYTE* data, size_t size, std::vector<BackupEntry>& entries);
// Removes the staging files that a restore (or a replacement through
// ReplaceWithFile) ended between its steps left in the data and picture
// folders: "<name>.<ext>.new" and the numbered "<name>.<ext><n>.new". A file
// whose name has no dot before ".new" is no staging file and stays; one whose
// replacement was cut short takes its file's place (FinishFileReplacements).
// A fresh picture folder whose move into place was cut short takes its place
// (FinishPictureFolderMove); any other goes. The program runs it once it is
// up; RestoreBackupFile removes the staging files itself first.
void RemoveRestoreLeftovers();
// A fresh picture folder whose move into place a killed restore cut short
// (no picture folder left, the empty one put aside) takes its place: three
// checks of names when there is none. The program runs it at start, before
// the first page reads photos.
void FinishPictureFolderMove();
// A file of the data folder whose replacement (the file aside as
// "<name>.old", then the finished "<name>.new" into its place) was stopped
// between its two renames is missing with both beside it: the new one
// takes its place and the old one goes. The program runs it at start,
// before the store opens; RemoveRestoreLeftovers and RestoreBackupFile do
// the same in both folders where they remove staging files.
void FinishFileReplacements();
// Both passes: the entries into the data and picture folders. Closes the
// record store first, whose file may be among them.
BackupReadResult RestoreBackupFile(const CString& path);

// Puts the finished file temp in target's place (the old target is put back
// when that fails); TRUE when target now holds temp's bytes.
BOOL ReplaceWithFile(const CString& temp, const CString& target);
// Copies source into a new file beside target, which then replaces target;
// a failed copy leaves target as it was. The source is only read.
BOOL CopyFileReplacing(const CString& source, const CString& target);

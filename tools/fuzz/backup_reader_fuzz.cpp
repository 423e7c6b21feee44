// The backup reader on untrusted files: the input is checked in memory and
// as a file (both must agree), then restored into a program folder of its
// own, where only the checked entries may appear.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "backup/backupfile.h"
#include "base/baseservices.h"
#include "base/filehelpers.h"
#include "base/folders.h"
#include "fw/file.h"
#include "fw/osenv.h"

namespace {

struct QuietBoxes : IBaseServices {
    int ShowMessage(const CString&, UINT) override { return 1; }
} quiet;

void Fail(const char* what)
{
    std::fputs(what, stderr);
    std::fputc('\n', stderr);
    __builtin_trap();
}

std::string g_dir;

// Removes every file of the folder; the names left over.
std::set<std::string> Empty(const std::string& folder)
{
    std::set<std::string> names;
    std::vector<DirEntry> entries;
    ListDirectory((folder + "/*").c_str(), entries);
    for (const DirEntry& e : entries) {
        names.insert(e.name.GetString());
        CFile::Remove((folder + "/" + e.name.GetString()).c_str());
    }
    return names;
}

// The program folder goes with the process, so runs leave nothing in /tmp.
void RemoveProgramFolder()
{
    for (const char* sub : {"/daten", "/bilder"}) {
        Empty(g_dir + sub);
        fw::RemoveDir((g_dir + sub).c_str());
    }
    Empty(g_dir);
    fw::RemoveDir(g_dir.c_str());
}

// The program folder, made once: /tmp/backup_reader_fuzz_<pid>. The folders
// take it from the current directory at their first call, so it is entered
// only for that call: the fuzzer's inputs may be relative paths.
std::string EnterProgramFolder()
{
    std::string& dir = g_dir;
    if (dir.empty()) {
        dir = "/tmp/backup_reader_fuzz_" + std::to_string(getpid());
        std::atexit(RemoveProgramFolder);
        fw::CreateDir(dir.c_str());
        const CString home = fw::GetCurrentDir();
        fw::SetCurrentDir(dir.c_str());
        ResetProgramFoldersForTest();
        GetProgramFolder();
        GetBaseFolder();
        fw::SetCurrentDir(home);
        fw::CreateDir((dir + "/daten").c_str());
        fw::CreateDir((dir + "/bilder").c_str());
    }
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetBaseServices(&quiet);
    const std::string dir = EnterProgramFolder();
    std::vector<BackupEntry> inMemory;
    const BackupReadResult memoryResult = CheckBackupBytes(data, size, inMemory);
    if (memoryResult == backupReadOk) {
        ULONGLONG end = 0;
        for (const BackupEntry& e : inMemory) {
            if (!IsBackupEntryName(e.name) || e.offset != end + BACKUP_HEADER_SIZE)
                Fail("entry not checked");
            end = e.offset + e.size;
        }
        if (end != size)
            Fail("entries do not fill the file");
    }

    const std::string path = dir + "/input.bk4";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    std::vector<BackupEntry> fromFile;
    if (CheckBackupFile(path.c_str(), fromFile) != memoryResult || fromFile.size() != inMemory.size())
        Fail("file and memory checks disagree");

    const BackupReadResult restored = RestoreBackupFile(path.c_str());
    std::remove(path.c_str());
    if (restored != memoryResult)
        Fail("restore disagrees with the check");
    std::set<std::string> expected[2];
    for (const BackupEntry& e : inMemory)
        expected[e.folder].insert(e.name.GetString());
    const std::set<std::string> data0 = Empty(dir + "/daten");
    const std::set<std::string> pictures = Empty(dir + "/bilder");
    if (restored != backupReadOk && (!data0.empty() || !pictures.empty()))
        Fail("a refused backup left files");
    if (restored == backupReadOk && (data0 != expected[0] || pictures != expected[1]))
        Fail("restored files differ from the entries");
    return 0;
}

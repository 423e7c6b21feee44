// Backup and restore as whole processes (the peers of tar cf and tar xf in
// the backup benchmark), over the program's backup code:
//   backup_process backup <program folder> <file.bk4>
//     lists the data files and the photos the contacts name, writes the file
//   backup_process restore <file.bk4> <program folder>
//     checks and writes every entry into the folder's daten and bilder
#include <cstring>

#include "backup/backupfile.h"
#include "backup/backupservices.h"
#include "base/folders.h"
#include "bench/backupcontact.h"
#include "fw/osenv.h"
#include "store/varbase.h"

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const bool backup = std::strcmp(argv[1], "backup") == 0;
    if (!backup && std::strcmp(argv[1], "restore") != 0)
        return 2;
    if (!fw::SetCurrentDir(backup ? argv[2] : argv[3]))
        return 1;
    ResetProgramFoldersForTest();
    GetVarBase().SetPath(GetDataPath("kontakte3.vdt"));
    struct BenchServices : IBackupServices {
        BOOL CanListPhotos() override { return TRUE; }
        void ListContactPhotos(CStringArray& names) override { ListBenchPhotos(names); }
    } services;
    SetBackupServices(&services);
    bool ok;
    if (backup) {
        CBackupList list;
        list.AddAllFiles();
        ok = list.Write(argv[3], TRUE) != FALSE;
    } else {
        ok = RestoreBackupFile(argv[2]) == backupReadOk;
    }
    GetVarBase().Close();
    return ok ? 0 : 1;
}

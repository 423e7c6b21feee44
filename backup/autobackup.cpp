/*
 * Loads and stores the automatic backup's settings through CStammDaten and checks them for the
 * dialog, which must call the check before saving.
 */
#include "backup/autobackup.h"

#include "base/filehelpers.h"
#include "base/folders.h"
#include "fw/file.h"
#include "store/stammdaten.h"

AutoBackupSettings LoadAutoBackupSettings()
{
    CStammDaten stored;
    AutoBackupSettings settings;
    settings.on = stored.GetAutoBackup();
    settings.interval = stored.GetBackupWdh();
    settings.next = stored.GetBackupNext();
    settings.folder = stored.GetBackupPath();
    return settings;
}

BOOL SaveAutoBackupSettings(const AutoBackupSettings& settings)
{
    CStammDaten stored;
    // Each later store stands before "&& ok", so one failure does not skip the rest, yet the
    // result still becomes FALSE.
    BOOL ok = stored.SetPerComputerInt("AutoBackup", settings.on);
    ok = stored.SetPerComputerInt("BackupWdh", settings.interval) && ok;
    ok = stored.SetBackupNext(settings.next) && ok;
    ok = stored.SetPerComputer("BackupPath", settings.folder) && ok;
    return ok;
}

BOOL IsFolderWritable(const CString& folder)
{
    if (folder.IsEmpty())
        return FALSE;
    const CString path = AddTrailingBackslash(folder) + "writetest.txt";
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite))
        return FALSE;
    file.Close();
    DeleteFileQuiet(path);
    return TRUE;
}

AutoBackupInput CheckAutoBackupInput(const AutoBackupSettings& settings)
{
    if (!settings.on)
        return autoBackupInputOk;
    // The date is checked before the folder, so with both missing the date is reported and no test
    // file is written.
    if (settings.next.GetDay() < 1)
        return autoBackupNeedsDate;
    return IsFolderWritable(settings.folder) ? autoBackupInputOk : autoBackupFolderRefused;
}

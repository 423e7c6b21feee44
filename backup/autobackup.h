#pragma once
// The settings of the automatic backup, as its dialog checks and stores
// them (all per computer): "AutoBackup", "BackupWdh", "BackupNext",
// "BackupPath".

#include "base/date.h"
#include "fw/cstring.h"
#include "fw/platform.h"

struct AutoBackupSettings {
    int on = 0;
    int interval = 1;  // 0 daily, 1 weekly, other monthly
    CDate next;
    CString folder;
};

AutoBackupSettings LoadAutoBackupSettings();
BOOL SaveAutoBackupSettings(const AutoBackupSettings& settings);

// TRUE when a file can be made in the folder: "writetest.txt" is created
// there and removed again. FALSE for an empty folder text.
BOOL IsFolderWritable(const CString& folder);

enum AutoBackupInput {
    autoBackupInputOk,
    autoBackupNeedsDate,      // switched on without a next date
    autoBackupFolderRefused,  // switched on with an empty or unwritable folder
};
// What OK of the dialog finds; a switched-off backup is stored unchecked.
AutoBackupInput CheckAutoBackupInput(const AutoBackupSettings& settings);

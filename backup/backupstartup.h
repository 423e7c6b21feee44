#pragma once
// What the application's start-up asks of the backup and the take-over of
// earlier versions' data.

#include "fw/cstring.h"
#include "fw/platform.h"

class CWnd;

enum : int {
    BACKUP_NOT_IN_USE = -1,
    BACKUP_FAILED = 0,
    BACKUP_DONE = 1,
};

// A new file for the automatic backup in folder (the program's "backup"
// folder, made when missing, for an empty one): autobackup.bk4, else
// autobackup2.bk4, autobackup3.bk4 ...; never an existing file. Empty when
// no name is left.
CString GetAutoBackupPath(const CString& folder);
// The automatic backup into folder: BACKUP_DONE, BACKUP_FAILED (the caller
// reports it and keeps the due date) or BACKUP_NOT_IN_USE (nothing ran, the
// due date stays).
int RunAutoBackup(CWnd* frame, const CString& folder);
// The offer to take over the data of program version 2 at a start without
// contacts, made when a version-2 installation with its block file is
// found: BACKUP_DONE when data were taken over (the program restarts),
// BACKUP_FAILED when nothing was, BACKUP_NOT_IN_USE when there is nothing to
// offer (and always in the native build, which has no dialogs).
int OfferTakeOverAtStart(CWnd* frame);

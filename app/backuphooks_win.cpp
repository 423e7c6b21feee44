#include "app/backuphooks.h"

#include "app/optionhooks.h"
#include "backup/backupdialogs.h"
#include "fw/winapp.h"
#include "res/resource.h"
#include "ui/dialogs/unibox.h"

namespace {

const UINT IDS_RESTART = 167;
const UINT IDS_TAKEN_OVER = 251;

// Restore and take-over replace the data under the running program: it
// starts again to read them.
void RestartWith(UINT messageId)
{
    UniMessageBoxId(messageId, MB_OK | MB_ICONINFORMATION);
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_COMMAND, ID_RESTART_PROGRAM, 0);
}

}  // namespace

void RunBackupDialog(CWnd* parent)
{
    if (RunBackupRestoreChoice(parent))
        RestartWith(IDS_RESTART);
}

void RunBackupNow(CWnd* parent)
{
    RunManualBackup(parent);
}

void RunRestoreDialog(CWnd* parent)
{
    if (RunRestore(parent))
        RestartWith(IDS_RESTART);
}

void RunBackupScheduleDialog(CWnd* parent)
{
    RunAutoBackupSettings(parent);
}

void RunTakeOverDialog(CWnd* parent)
{
    if (RunTakeOver(parent, FALSE))
        RestartWith(IDS_TAKEN_OVER);
}

void InstallBackupTiles()
{
    // The dialogs restart the program themselves; the tiles need do nothing after.
    SetOptionTileHandler(ID_BACKUP_OR_RESTORE, [](CWnd* p) { RunBackupDialog(p); return 0; });
    SetOptionTileHandler(ID_BACKUP, [](CWnd* p) { RunBackupNow(p); return 0; });
    SetOptionTileHandler(ID_RESTORE, [](CWnd* p) { RunRestoreDialog(p); return 0; });
    SetOptionTileHandler(ID_TAKE_OVER_DATA, [](CWnd* p) { RunTakeOverDialog(p); return 0; });
}

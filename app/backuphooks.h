#pragma once
// The entry points of the settings page's backup and take-over tiles (win
// build); what the backup reaches of the contacts is in appservices.h.

class CWnd;

// "Sichern & Wiederherstellen": the choice dialog, then the backup or the
// restore it asks for (a restore restarts the program).
void RunBackupDialog(CWnd* parent);
// The backup into a file the user names.
void RunBackupNow(CWnd* parent);
// The restore from a file the user picks; on success the program restarts.
void RunRestoreDialog(CWnd* parent);
// The automatic backup's settings.
void RunBackupScheduleDialog(CWnd* parent);
// "Daten übernehmen": the take-over dialog; on success the program restarts.
void RunTakeOverDialog(CWnd* parent);
// Puts the four entries above behind the settings page's tiles.
void InstallBackupTiles();

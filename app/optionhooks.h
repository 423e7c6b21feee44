#pragma once
// The settings page's tiles and the offer dialogs reach features that other
// parts of the program bring (print options, backup and restore, the CSV
// import, the take-over of old data, the update settings, the downloads)
// through handlers those parts install at start. A tile whose handler is
// not installed shows a short notice instead.
//
// Installing, e.g. from the start-up:
//   SetOptionTileHandler(ID_BACKUP, [](CWnd* p) { return RunBackupDialog(p) ? 1 : 0; });
//
// What a handler returns, by command:
//   ID_PRINT_OPTIONS (32846)    runs the print options on "DruckenRand",
//                               "ListFontsize", "PrintColumn" and stores them
//                               on OK; the result is not used
//   ID_BACKUP_OR_RESTORE (32911) the choice dialog: ID_BACKUP or ID_RESTORE
//                               to run next, 0 for Cancel
//   ID_BACKUP (32854)           the manual backup; result not used
//   ID_RESTORE (32856)          the restore; nonzero: restored, the program
//                               restarts
//   ID_IMPORT_CONTACTS (32859)  the import dialog (after the page's
//                               warning); result not used
//   ID_TAKE_OVER_DATA (32851)   the take-over dialog; nonzero: data taken
//                               over, the program restarts
//   ID_INTERNET_UPDATE (32869)  the update settings; result not used

#include "fw/platform.h"

class CWnd;


typedef int (*OptionTileHandler)(CWnd* parent);

void SetOptionTileHandler(UINT command, OptionTileHandler handler);
OptionTileHandler GetOptionTileHandler(UINT command);

// Fetches the download description of a product and downloads and runs its
// installer with owner as the dialogs' owner; FALSE when the download
// service does not know the product.
typedef BOOL (*ProductDownloadHandler)(int product, CWnd* owner);
void SetProductDownloadHandler(ProductDownloadHandler handler);
ProductDownloadHandler GetProductDownloadHandler();

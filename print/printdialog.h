#pragma once
// The print dialog CPrintDocument::Print shows: replaceable for tests, which
// answer it with a chosen printer, a page range or Cancel.

#ifdef _WIN32
#include <windows.h>
#include <commdlg.h>

#include "fw/cstring.h"

typedef BOOL(WINAPI* PrintDialogFunction)(LPPRINTDLGA);
// nullptr restores PrintDlgA.
void SetPrintDialogFunctionForTest(PrintDialogFunction function);
// Receives the messages of printing and saving instead of the message box.
typedef void (*PrintMessageFunction)(const CString& text);
void SetPrintMessageFunctionForTest(PrintMessageFunction function);
// A message of printing, saving or mailing: the message box with the
// information icon, or the test's receiver.
void ShowPrintMessage(const CString& text);
// The print dialog, or what a test put in its place.
BOOL ShowPrintDialog(LPPRINTDLGA pd);
// The default printer's settings with the orientation set (nothing when the
// machine has no printer).
void PreparePrintDevMode(PRINTDLGA& pd, BOOL landscape);
#endif

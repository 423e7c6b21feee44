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
#endif

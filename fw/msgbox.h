#pragma once
// Message boxes callable from any thread. On the UI thread the box is owned
// by the given window (else the active window of the thread, else the main
// window). A worker thread never uses the UI thread's windows as owner (the
// UI thread may be blocked waiting for it): its box is task-modal, topmost
// and owned by nobody.

#include "fw/platform.h"

int FwMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
// Caption: the application's name.
int AfxMessageBox(LPCSTR text, UINT type = MB_OK);

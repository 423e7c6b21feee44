#pragma once
// Message boxes callable from any thread. On the UI thread the box is owned
// by the given window when it is enabled, else by the modal window on top
// (FwGetModalOwner, fw/modal.h). A worker thread never uses the UI thread's windows as owner (the
// UI thread may be blocked waiting for it): its box is task-modal, topmost
// and owned by nobody.

#include "fw/platform.h"

int FwMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
// Caption: the application's name.
int AfxMessageBox(LPCSTR text, UINT type = MB_OK);

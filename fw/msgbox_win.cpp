/*
 * Shows message boxes with an owner chosen by the calling thread.
 */
#include "fw/msgbox.h"
#include "fw/modal.h"
#include "fw/winapp.h"

int FwMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    if (!FwIsUiThread())
        return ::MessageBoxA(nullptr, text, caption, type | MB_TASKMODAL | MB_TOPMOST | MB_SETFOREGROUND);
    if (!owner || !::IsWindowEnabled(owner))
        owner = FwGetModalOwner();
    // Lives until MessageBoxA has returned; its destructor then posts the waiting messages if no
    // outer loop runs.
    CModalLoop loop;
    return ::MessageBoxA(owner, text, caption, type);
}

int AfxMessageBox(LPCSTR text, UINT type)
{
    CWinApp* app = AfxGetApp();
    // The null owner makes FwMessageBox pick one.
    return FwMessageBox(nullptr, text, app ? app->m_strAppName.GetString() : "", type);
}

/*
 * Finds strings, dialog templates, cursors and icons by numeric id in one shared module handle,
 * which falls back to the executable while it is null.
 */
#include "fw/resources.h"

namespace {
HINSTANCE g_resourceModule = nullptr;
}

HINSTANCE FwGetResourceHandle()
{
    return g_resourceModule ? g_resourceModule : ::GetModuleHandleA(nullptr);
}

void FwSetResourceHandle(HINSTANCE module)
{
    g_resourceModule = module;
}

CString FwLoadString(UINT id)
{
    // A string-table entry holds at most 4095 characters.
    char buffer[4096];
    int n = ::LoadStringA(FwGetResourceHandle(), id, buffer, sizeof(buffer));
    // LoadStringA returns 0 for a missing id, which becomes an empty string.
    return n > 0 ? CString(buffer, n) : CString();
}

const DLGTEMPLATE* FwLoadDialogTemplate(UINT id)
{
    HINSTANCE module = FwGetResourceHandle();
    HRSRC res = ::FindResourceA(module, MAKEINTRESOURCEA(id), (LPCSTR)RT_DIALOG);
    if (!res)
        return nullptr;
    HGLOBAL data = ::LoadResource(module, res);
    // The pointer refers to the module's own memory: it needs no freeing and is valid while the
    // module stays loaded.
    return data ? static_cast<const DLGTEMPLATE*>(::LockResource(data)) : nullptr;
}

HCURSOR FwLoadCursor(UINT id)
{
    return ::LoadCursorA(FwGetResourceHandle(), MAKEINTRESOURCEA(id));
}

HICON FwLoadIcon(UINT id)
{
    return ::LoadIconA(FwGetResourceHandle(), MAKEINTRESOURCEA(id));
}

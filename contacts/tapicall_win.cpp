/*
 * Places a phone call through the Windows telephony library, which is loaded at the first call, so
 * the program starts without it.
 */
#include <windows.h>

#include "contacts/carddlg.h"

namespace {

typedef LONG(WINAPI* TapiRequestMakeCallA)(LPCSTR destination, LPCSTR appName, LPCSTR calledParty, LPCSTR comment);

}  // namespace

CString GetTapiLibraryPath()
{
    char folder[MAX_PATH] = "";
    const UINT length = ::GetSystemDirectoryA(folder, MAX_PATH);
    // For a buffer that is too small the function returns the size needed, so MAX_PATH or more
    // means failure too.
    if (length == 0 || length >= MAX_PATH)
        return CString();
    CString path = folder;
    // A root folder already ends in a backslash.
    if (path.Right(1) != "\\")
        path += "\\";
    return path + "tapi32.dll";
}

LONG CallTapiRequestMakeCall(const CString& destination, const CString& appName, const CString& calledParty,
                             const CString& comment)
{
    // Loaded once and kept: the telephony program may call back into it.
    static HMODULE s_hTapi = nullptr;
    static TapiRequestMakeCallA s_pMakeCall = nullptr;
    if (!s_hTapi) {
        const CString path = GetTapiLibraryPath();
        if (path.IsEmpty())
            return -1;
        // The full path keeps the library search out of other folders. A failed load is tried
        // again at the next call.
        s_hTapi = ::LoadLibraryA(path);
        if (!s_hTapi)
            return -1;
        s_pMakeCall = reinterpret_cast<TapiRequestMakeCallA>(
            reinterpret_cast<void*>(::GetProcAddress(s_hTapi, "tapiRequestMakeCallA")));
    }
    // If the library lacks the function, it stays loaded and later calls end here at once.
    if (!s_pMakeCall)
        return -1;
    return s_pMakeCall(destination, appName, calledParty, comment.IsEmpty() ? nullptr : comment.GetString());
}

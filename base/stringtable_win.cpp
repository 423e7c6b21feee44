// Win build: the string resources of the executable. LoadStringW with a zero
// buffer length hands out the resource's own text, so a string of any length
// is read whole (LoadStringA would cut it at a fixed buffer).
#include "base/codepage.h"
#include "base/stringtable.h"

BOOL LoadStringResource(UINT id, CString& text)
{
    const WCHAR* resource = nullptr;
    int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&resource), 0);
    if (length <= 0 || !resource)
        return FALSE;
    CString converted = WideToAnsi(CStringW(resource, length));
    if (converted.IsEmpty())
        return FALSE;
    text = converted;
    return TRUE;
}

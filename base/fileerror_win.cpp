/*
 * Asks Windows for the text of the last error and shows messages in a system box titled from the
 * string table.
 */
#include "base/fileerror.h"
#include "base/fileerror_os.h"
#include "base/stringtable.h"

CString GetLastErrorText()
{
    DWORD error = GetLastError();
    if (error == 0)
        return CString();
    char* buffer = nullptr;
    // The system allocates the buffer, so the pointer's own address is passed and LocalFree must
    // release it. Inserts such as %1 stay in the text, since no arguments are given for them.
    DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, error, 0x400, reinterpret_cast<char*>(&buffer), 0, nullptr);
    CString text;
    if (length > 0 && buffer)
        text = CString(buffer, static_cast<int>(length));
    if (buffer)
        LocalFree(buffer);
    return text;
}

int ShowPlainMessageBox(const CString& text, UINT style)
{
    CString title;
    // The literal title serves when the string cannot be loaded.
    if (!LoadStringResource(128, title))
        title = "Tabulon3";
    return MessageBoxA(GetActiveWindow(), text, title, style | MB_TASKMODAL);
}

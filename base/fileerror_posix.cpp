/*
 * Takes the error text from fw and writes messages to stderr, answering 1 at once because nothing
 * waits for a click.
 */
#include <cstdio>

#include "base/fileerror.h"
#include "base/fileerror_os.h"
#include "fw/osenv.h"

CString GetLastErrorText()
{
    DWORD error = fw::GetLastOsError();
    if (error == 0)
        return CString();
    return fw::GetOsErrorText(error);
}

int ShowPlainMessageBox(const CString& text, UINT)
{
    std::fprintf(stderr, "%s\n", text.GetString());
    return 1;
}

/*
 * Gives the first 15 characters of the host name, read once and then cached.
 */
#include <unistd.h>

#include "base/platformhelpers.h"

CString GetLocalComputerName()
{
    static const CString name = [] {
        char buffer[256] = {0};
        if (gethostname(buffer, sizeof buffer - 1) != 0) return CString();
        return CString(buffer).Left(15);
    }();
    return name;
}

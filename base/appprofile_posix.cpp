/*
 * Yields null, so GetAppProfile falls back to the memory profile.
 */
#include "base/appprofile_os.h"

CAppProfile* CreateOsProfile(const CString&, const CString&)
{
    return nullptr;
}

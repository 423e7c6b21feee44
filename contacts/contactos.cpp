/*
 * Chooses the services in use, where an object set for tests wins over the build's default, and
 * gives the later dialog and call functions fallbacks that report failure.
 */
#include "contacts/contactos.h"

namespace {

CContactOs* g_pContactOs = nullptr;

}  // namespace

CContactOs& GetContactOs()
{
    return g_pContactOs ? *g_pContactOs : GetPlatformContactOs();
}

// The object is not owned here and must stay alive until it is replaced.
void SetContactOsForTest(CContactOs* os)
{
    g_pContactOs = os;
}

BOOL CContactOs::RunCardDialog(CAdress&, int&)
{
    return FALSE;
}

void CContactOs::RunDialDialog(CAdress&, const CString&) {}

LONG CContactOs::RequestMakeCall(const CString&, const CString&, const CString&, const CString&)
{
    return -1;
}

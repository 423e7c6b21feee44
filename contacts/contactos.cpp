#include "contacts/contactos.h"

namespace {

CContactOs* g_pContactOs = nullptr;
ContactShellDialogs g_ShellDialogs;

}  // namespace

CContactOs& GetContactOs()
{
    return g_pContactOs ? *g_pContactOs : GetPlatformContactOs();
}

void SetContactOsForTest(CContactOs* os)
{
    g_pContactOs = os;
}

void SetContactShellDialogs(const ContactShellDialogs& dialogs)
{
    g_ShellDialogs = dialogs;
}

const ContactShellDialogs& GetContactShellDialogs()
{
    return g_ShellDialogs;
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

#include "contacts/contactos.h"

namespace {

CContactOs* g_pContactOs = nullptr;

}  // namespace

CContactOs& GetContactOs()
{
    return g_pContactOs ? *g_pContactOs : GetPlatformContactOs();
}

void SetContactOsForTest(CContactOs* os)
{
    g_pContactOs = os;
}

/*
 * Hands out the installed services, or one shared default object while none are set; the pointer
 * is only borrowed, so nothing here deletes it.
 */
#include "ui/core/uiservices.h"

namespace {

IUiServices* g_pServices = nullptr;

}  // namespace

CMetroBarPage* IUiServices::GetCurrentBarPage() { return nullptr; }
bool IUiServices::HasFrameMenu() { return false; }
CMenu* IUiServices::SwapFrameMenu(CWnd*, CMenu*, BOOL) { return nullptr; }
bool IUiServices::SendMail(const CString&) { return false; }

void SetUiServices(IUiServices* services)
{
    g_pServices = services;
}

IUiServices& GetUiServices()
{
    static IUiServices s_Defaults;
    return g_pServices ? *g_pServices : s_Defaults;
}

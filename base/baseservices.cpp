#include "base/baseservices.h"

#include <atomic>

#include "base/fileerror.h"
#include "base/fileerror_os.h"

namespace {

// Worker threads show file errors too, so the pointer is read atomically.
std::atomic<IBaseServices*> g_pServices{nullptr};

}  // namespace

int IBaseServices::ShowMessage(const CString& text, UINT style)
{
    return ShowPlainMessageBox(MarkupToPlainText(text), style);
}

void SetBaseServices(IBaseServices* services)
{
    g_pServices.store(services);
}

IBaseServices& GetBaseServices()
{
    static IBaseServices s_Defaults;
    IBaseServices* services = g_pServices.load();
    return services ? *services : s_Defaults;
}

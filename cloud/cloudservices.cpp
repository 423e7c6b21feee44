/*
 * Keeps the pointer to the application's services and falls back to a plain ICloudServices, whose
 * base methods return shared default objects, while none is set.
 */
#include "cloud/cloudservices.h"

#include "cloud/cloudcontroller.h"

namespace {

ICloudServices* g_pServices = nullptr;

}  // namespace

CCloudControllerUi& ICloudServices::GetControllerUi()
{
    static CCloudControllerUi plain;
    return plain;
}

CCloudFileSync& ICloudServices::GetFileSync()
{
    static CCloudFileSync none;
    return none;
}

CCloudTransfer* ICloudServices::GetTransfer() { return nullptr; }

const UpdateService& ICloudServices::GetUpdateService()
{
    static const UpdateService none{};
    return none;
}

// Only the pointer is stored; the caller keeps ownership.
void SetCloudServices(ICloudServices* services)
{
    g_pServices = services;
}

ICloudServices& GetCloudServices()
{
    static ICloudServices s_Defaults;
    return g_pServices ? *g_pServices : s_Defaults;
}

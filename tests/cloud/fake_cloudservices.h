#pragma once
// Cloud services for a test, installed while the object lives (the ones
// installed before come back afterwards): the controller's windows, the file
// folder, the transfer and the update service as set, the defaults
// otherwise.

#include "cloud/cloudcontroller.h"
#include "cloud/cloudservices.h"

class FakeCloudServices : public ICloudServices {
public:
    FakeCloudServices() : m_pPrevious(&GetCloudServices()) { SetCloudServices(this); }
    ~FakeCloudServices() override { SetCloudServices(m_pPrevious); }
    FakeCloudServices(const FakeCloudServices&) = delete;
    FakeCloudServices& operator=(const FakeCloudServices&) = delete;

    CCloudControllerUi& GetControllerUi() override { return ui ? *ui : ICloudServices::GetControllerUi(); }
    CCloudFileSync& GetFileSync() override { return files ? *files : ICloudServices::GetFileSync(); }
    CCloudTransfer* GetTransfer() override { return transfer; }
    const UpdateService& GetUpdateService() override { return update; }

    CCloudControllerUi* ui = nullptr;
    CCloudFileSync* files = nullptr;
    CCloudTransfer* transfer = nullptr;
    UpdateService update;  // without a base address: none

private:
    ICloudServices* m_pPrevious;
};

#pragma once
// What the online-store layer reaches of the program around it: the windows
// the controller shows and the file folder it keeps in step (the win
// build's dialogs and the online file folder), the copy of the program's
// own record tables in a full transfer, and the internet update's service.
// The application fills it once at start; the defaults: the client's plain
// boxes and no dialogs (CCloudControllerUi), no files to keep in step
// (CCloudFileSync), no tables of the program to copy, and no update service.

#include "cloud/updateflow.h"

class CCloudControllerUi;
class CCloudFileSync;
class CCloudTransfer;

class ICloudServices {
public:
    virtual ~ICloudServices() = default;

    // Everything the controller shows.
    virtual CCloudControllerUi& GetControllerUi();
    // The online file folder as the connection and the transfers use it.
    virtual CCloudFileSync& GetFileSync();
    // The copy of the program's own record tables; null: none.
    virtual CCloudTransfer* GetTransfer();
    // The internet update's service; one without a base address is none.
    virtual const UpdateService& GetUpdateService();
};

// Null restores the defaults; the services must outlive their use.
void SetCloudServices(ICloudServices* services);
ICloudServices& GetCloudServices();

#include "cloud/updateflow.h"

#include "store/stammdaten.h"

const char kDefaultUpdatePublisher[] = "Brevanto";

namespace {
UpdateService& Service()
{
    static UpdateService service;
    return service;
}
}  // namespace

void SetUpdateService(const UpdateService& service) { Service() = service; }
const UpdateService& GetUpdateService() { return Service(); }

CString GetUpdatePublisher()
{
    CStammDaten settings;
    CString publisher = settings.GetGlobal("UpdatePublisher", "");
    publisher.Trim();
    return publisher.IsEmpty() ? CString(kDefaultUpdatePublisher) : publisher;
}

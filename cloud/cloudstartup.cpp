/*
 * Collects the login path, the HTTPS choice and the file names in one static Config, then uses
 * them to connect and to answer later queries. The login address is put together only in
 * CloudStartupConnect, so CloudSetLoginAddress has to run before it. The remaining functions turn
 * controller and update results into the CLOUD_ codes.
 */
#include "cloud/cloudstartup.h"

#include "base/folders.h"
#include "cloud/cloudcontroller.h"
#include "cloud/cloudfiles.h"
#include "cloud/cloudservices.h"
#include "cloud/sqlbase.h"
#include "cloud/updateflow.h"
#include "store/unistammdaten.h"

namespace {

struct StartupConfig {
    CString loginPath;
    BOOL https = TRUE;
    CString optionsTable;
    CString fileFolder;
    CString groupsFile;
};

StartupConfig& Config()
{
    static StartupConfig config;
    return config;
}

// The online store's server: "cloudhost" of "data.ini" (host with an
// optional ":port"), else the maker's own.
const char* const kDefaultCloudHost = "nimbora.tabulon3.de";

}  // namespace

void CloudSetLoginAddress(const char* path, BOOL https)
{
    Config().loginPath = path ? path : "";
    Config().https = https;
}

void CloudConfigureFiles(const char* optionsTable, const char* fileFolder, const CString& groupsFile)
{
    Config().optionsTable = optionsTable ? optionsTable : "";
    Config().fileFolder = fileFolder ? fileFolder : "";
    Config().groupsFile = groupsFile;
    // An empty folder name leaves the folder set elsewhere unchanged, although Config records it
    // as empty.
    if (fileFolder && *fileFolder) GetFilesFolderName() = fileFolder;
    if (!groupsFile.IsEmpty()) GetCloudFileIndex().Add(groupsFile);
}

const CString& CloudFileFolderName()
{
    return Config().fileFolder;
}

const CString& CloudGroupsFile()
{
    return Config().groupsFile;
}

int CloudStartupConnect(CWnd* frame)
{
    CUniStammdaten settings;
    CString host = settings.GetGlobal("cloudhost", "");
    if (host.IsEmpty()) host = kDefaultCloudHost;
    // The parts are joined without a separator, so loginPath has to bring its own leading slash.
    GetLoginUrl() = CString(Config().https ? "https://" : "http://") + host + Config().loginPath;
    CCloudController& controller = GetCloudController();
    const BOOL ok = controller.Init(frame);
    // Tested before ok, so an account that is off is reported as not in use, whatever Init
    // returned.
    if (controller.m_nUse == 0) return CLOUD_NOT_IN_USE;
    return ok ? CLOUD_DONE : CLOUD_FAILED;
}

BOOL IsCloudInUse()
{
    const CCloudController& controller = GetCloudController();
    // Being switched on is not enough: the tables count as usable only once their caches are
    // loaded.
    return controller.m_nUse != 0 && controller.m_bCachesLoaded != 0;
}

int CloudLastResultCode()
{
    return GetSqlBase().GetResultCode();
}

void CloudShowLastError()
{
    GetSqlBase().ShowError();
}

int CloudAutoUpdate(const CString& updateFile, CWnd* frame)
{
    if (!GetCloudServices().GetUpdateService().baseUrl) return CLOUD_NOT_IN_USE;
    BOOL answered = FALSE;
    if (AutoUpdate(updateFile, frame, TRUE, &answered)) return CLOUD_DONE;
    // answered separates a service that replied without an installation from one that could not be
    // reached.
    return answered ? CLOUD_FAILED : CLOUD_NOT_IN_USE;
}

void CloudSaveCaches()
{
    GetCloudController().SaveCaches();
}

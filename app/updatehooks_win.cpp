/*
 * Connects the internet update with this program's configuration: MakeUpdateService gathers
 * address, program number and version, and InstallUpdateHooks registers the handlers for the
 * settings tile and product downloads.
 */
#include "app/updatehooks.h"

#include <cstdlib>

#include "app/makerweb.h"
#include "app/optionhooks.h"
#include "app/uniapp.h"
#include "base/appconfig.h"
#include "cloud/update.h"
#include "cloud/updateflow.h"
#include "fw/resources.h"
#include "fw/winapp.h"
#include "res/resource.h"

namespace {

CString MakerBaseUrl()
{
    return GetMakerBaseUrl();
}

int InstalledVersion()
{
    // Only leading digits count, and text without them gives 0, which falls back to 314.
    int version = std::atoi(FwLoadString(IDS_VERSION));
    return version > 0 ? version : 314;
}

int UpdateTile(CWnd* parent)
{
    CUniApp* app = dynamic_cast<CUniApp*>(AfxGetApp());
    BOOL fallback = TRUE;
    // Without a CUniApp the dialog works on a local switch that ends with this call.
    BOOL& runSwitch = app ? app->m_bAutoUpdate : fallback;
    return ShowUpdateSettingsDialog(parent, runSwitch, GetUniAppConfig().m_strUpdateFile);
}

BOOL DownloadProduct(int product, CWnd* owner)
{
    CDownloadInfo info;
    if (!GetDownloadInfo(GetMakerBaseUrl(), product, info) || info.m_strFile.IsEmpty()) return FALSE;
    info.DownloadAndRun(owner);
    return TRUE;
}

}  // namespace

UpdateService MakeUpdateService()
{
    UpdateService service;
    // Passed as a function, so the address is read when it is asked for.
    service.baseUrl = &MakerBaseUrl;
    service.program = GetUniAppConfig().m_nProgramNumber > 0 ? GetUniAppConfig().m_nProgramNumber : 3;
    service.installed = InstalledVersion();
    return service;
}

void InstallUpdateHooks()
{
    SetOptionTileHandler(ID_INTERNET_UPDATE, &UpdateTile);
    SetProductDownloadHandler(&DownloadProduct);
}

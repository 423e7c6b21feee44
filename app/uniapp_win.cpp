#include "app/uniapp.h"

#include "app/mainframe.h"
#include "base/appconfig.h"
#include "base/date.h"
#include "base/fileerror.h"
#include "base/language.h"
#include "cloud/cloudstartup.h"
#include "fw/resources.h"
#include "store/stammdaten.h"
#include "ui/core/theme.h"

#include <objbase.h>
#include <shellapi.h>

namespace {

const UINT IDS_PROFILE_TITLE = 57344;

struct CommandImagePair {
    UINT command;
    int image;
};

const CommandImagePair kLibraryImages[] = {
    { 53262, 0 }, { 57664, 19 }, { 53294, 23 }, { 53296, 14 }, { 53290, 1 }, { 53292, 25 },
    { 53288, 32 }, { 53301, 19 }, { 53329, 3 }, { 53325, 4 }, { 53327, 5 }, { 53342, 1 },
    { 53343, 0 }, { 53345, 2 }, { 53347, 3 }, { 53349, 4 },
};

const CommandImagePair kThemedLibraryImages[] = {
    { 53262, 25 }, { 57664, 2 }, { 53294, 13 }, { 53296, 51 }, { 53290, 14 }, { 53292, 41 },
    { 53288, 9 }, { 53301, 2 },
};

CString CurrentFolder()
{
    char buffer[MAX_PATH] = "";
    DWORD n = ::GetCurrentDirectoryA(MAX_PATH, buffer);
    return n > 0 && n < MAX_PATH ? CString(buffer) : CString();
}

} // namespace

CUniApp::CUniApp() = default;

BOOL CUniApp::InitInstance()
{
    CUniAppConfig& config = GetUniAppConfig();
    CString title = FwLoadString(IDS_PROFILE_TITLE);
    if (!title.IsEmpty())
        m_strAppName = title;
    CWinApp::SetRegistryKey(config.m_strRegistryKey);
    ::SetRegistryKey(config.m_strRegistryKey, m_strAppName);
    CloudSetLoginAddress("/sqlphp/sqlphplogin.php", TRUE);
    ThemeStyleTable[THEME_STYLE_GRADIENT] = config.m_bKitPushButtons ? 1 : 0;
    if (!config.m_strLanguageFile.IsEmpty())
        InitLanguage(config.m_strLanguageFile);
    CAppProfile& profile = GetAppProfile();
    CString section = GetAppProfileSection();
    if (profile.GetProfileString(section, "Path", "").IsEmpty())
        profile.WriteProfileString(section, "Path", CurrentFolder());
    for (const CommandImagePair& p : kLibraryImages)
        SetCommandImage(p.command, p.image);
    return TRUE;
}

BOOL CUniApp::StartupChecks()
{
    if (GetThemeStyle(THEME_STYLE_LOOK) > 0 && GetCommandImage(53288) == 32)
        for (const CommandImagePair& p : kThemedLibraryImages)
            SetCommandImage(p.command, p.image);
    m_nBrevantoMessage = RegisterBrevantoMessage();

    CStammDaten settings;
    CString service = settings.GetGlobal("AutoUpdateService", "");
    m_bAutoUpdate = service.IsEmpty() ? 1 : atoi(service);
    CString updateFile = GetUniAppConfig().m_strUpdateFile;
    if (m_bAutoUpdate && !updateFile.IsEmpty()) {
        CDate today;
        today.SetToday();
        CDate due = settings.GetGlobalDate("updatecheck", CDate());
        if (due.IsEmpty() || !(due > today)) {
            // Only a check that can run moves its date on.
            int result = CloudAutoUpdate(updateFile, m_pMainWnd);
            if (result != CLOUD_NOT_IN_USE) {
                CDate next(today);
                next.AddDays(3);
                settings.SetGlobalDate("updatecheck", next);
            }
            if (result == CLOUD_DONE)
                return FALSE;
        }
    }
    // The account notices and the storage warning concern the online store
    // only, which is not in use here.
    return TRUE;
}

void CUniApp::StartCom()
{
    if (!m_bComStarted)
        m_bComStarted = SUCCEEDED(::CoInitialize(nullptr));
}

int CUniApp::ExitInstance()
{
    if (m_bComStarted)
        ::CoUninitialize();
    m_bComStarted = FALSE;
    CloudSaveCaches();
    if (m_bRestart)
        Restart();
    return CWinApp::ExitInstance();
}

BOOL CUniApp::Restart()
{
    return StartProgramInstance(GetRestartProgramPath(), CurrentFolder());
}

CString GetRestartProgramPath()
{
    char path[MAX_PATH] = "";
    DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    return n > 0 && n < MAX_PATH ? CString(path) : CString();
}

BOOL StartProgramInstance(const CString& path, const CString& folder)
{
    if (path.IsEmpty()) {
        ShowFileError("tabulo3.exe");
        return FALSE;
    }
    SHELLEXECUTEINFOA info = { sizeof(info) };
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpVerb = "open";
    info.lpFile = path;
    info.lpParameters = "";
    info.lpDirectory = folder.IsEmpty() ? nullptr : folder.GetString();
    info.nShow = SW_SHOWMAXIMIZED;
    if (::ShellExecuteExA(&info))
        return TRUE;
    ShowFileError(path);
    return FALSE;
}

BOOL RestartProgram()
{
    return StartProgramInstance(GetRestartProgramPath(), CurrentFolder());
}

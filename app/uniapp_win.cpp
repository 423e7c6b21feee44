/*
 * Frames the program's run for the derived application class: profile, language and command images
 * first, the update check later, the orderly shut-down last. The derived class has to fill
 * GetUniAppConfig() before it calls InitInstance, which takes the registry key and the language
 * file from there. StartCom and ExitInstance share m_bComStarted, so that COM is released just
 * when it was started. Both ways to restart, the virtual Restart and the free RestartProgram, end
 * in StartProgramInstance.
 */
#include "app/uniapp.h"

#include "app/mainframe.h"
#include "base/appconfig.h"
#include "base/date.h"
#include "base/fileerror.h"
#include "base/language.h"
#include "cloud/cloudstartup.h"
#include "fw/resources.h"
#include "res/resource.h"
#include "store/stammdaten.h"
#include "store/varbase.h"
#include "ui/core/theme.h"

#include <objbase.h>
#include <shellapi.h>

namespace {

const UINT IDS_PROFILE_TITLE = 57344;

struct CommandImagePair {
    UINT command;
    int image;
};

// Set by InitInstance. StartupChecks may later replace the first eight; the window and tool
// commands keep theirs.
const CommandImagePair kLibraryImages[] = {
    {ID_BACK, CMD_IMAGE_BACK_CLASSIC},
    {ID_APP_ABOUT, CMD_IMAGE_SETTINGS},
    {ID_LIB_ZOOM, CMD_IMAGE_SHAPE_23},
    {ID_LIB_LANDSCAPE, CMD_IMAGE_LIST},
    {ID_LIB_LIST, CMD_IMAGE_SHAPE_1},
    {ID_LIB_LABELS, CMD_IMAGE_BACK},
    {ID_LIB_PRINT, CMD_IMAGE_EXIT},
    {ID_LIB_INFO, CMD_IMAGE_SETTINGS},
    {ID_WINDOW_CLOSE, CMD_IMAGE_CLOSE},
    {ID_WINDOW_RESTORE, CMD_IMAGE_RESTORE_WINDOW},
    {ID_WINDOW_MINIMIZE, CMD_IMAGE_MINIMIZE},
    {ID_LIB_TOOL1, CMD_IMAGE_SHAPE_1},
    {ID_LIB_TOOL2, CMD_IMAGE_BACK_CLASSIC},
    {ID_LIB_TOOL3, CMD_IMAGE_INFO},
    {ID_LIB_TOOL4, CMD_IMAGE_CLOSE},
    {ID_LIB_TOOL5, CMD_IMAGE_RESTORE_WINDOW},
};

// The flat look's pictures, taken while the classic ones stand.
const CommandImagePair kThemedLibraryImages[] = {
    {ID_BACK, CMD_IMAGE_BACK},
    {ID_APP_ABOUT, CMD_IMAGE_INFO},
    {ID_LIB_ZOOM, CMD_IMAGE_SEARCH},
    {ID_LIB_LANDSCAPE, CMD_IMAGE_LANDSCAPE},
    {ID_LIB_LIST, CMD_IMAGE_LIST},
    {ID_LIB_LABELS, CMD_IMAGE_LABEL_SHEET},
    {ID_LIB_PRINT, CMD_IMAGE_PRINT},
    {ID_LIB_INFO, CMD_IMAGE_INFO},
};

CString CurrentFolder()
{
    char buffer[MAX_PATH] = "";
    DWORD n = ::GetCurrentDirectoryA(MAX_PATH, buffer);
    // With a buffer that is too small the call returns the size needed, not a length; such a path
    // counts as unknown and gives an empty string.
    return n > 0 && n < MAX_PATH ? CString(buffer) : CString();
}

}  // namespace

CUniApp::CUniApp() = default;

BOOL CUniApp::InitInstance()
{
    CUniAppConfig& config = GetUniAppConfig();
    CString title = FwLoadString(IDS_PROFILE_TITLE);
    // Has to come before the registry calls, as the second one is passed m_strAppName. Without the
    // resource text the name stays as it was.
    if (!title.IsEmpty())
        m_strAppName = title;
    CWinApp::SetRegistryKey(config.m_strRegistryKey);
    ::SetRegistryKey(config.m_strRegistryKey, m_strAppName);
    CloudSetLoginAddress("/sqlphp/sqlphplogin.php", TRUE);
    // Close requests of the maker's other programs are answered from the
    // first message on, not only once the checks after the first page ran.
    m_nBrevantoMessage = RegisterBrevantoMessage();
    ThemeStyleTable[THEME_STYLE_GRADIENT] = config.m_bKitPushButtons ? 1 : 0;
    if (!config.m_strLanguageFile.IsEmpty())
        InitLanguage(config.m_strLanguageFile);
    CAppProfile& profile = GetAppProfile();
    CString section = GetAppProfileSection();
    // Written only while empty, so a later start from another folder leaves the stored path alone.
    if (profile.GetProfileString(section, "Path", "").IsEmpty())
        profile.WriteProfileString(section, "Path", CurrentFolder());
    for (const CommandImagePair& p : kLibraryImages)
        SetCommandImage(p.command, p.image);
    return TRUE;
}

BOOL CUniApp::StartupChecks()
{
    // CMD_IMAGE_EXIT on ID_LIB_PRINT marks the classic set as still standing; the swap gives that
    // command CMD_IMAGE_PRINT, so it is not done twice.
    if (GetThemeStyle(THEME_STYLE_LOOK) > 0 && GetCommandImage(ID_LIB_PRINT) == CMD_IMAGE_EXIT)
        for (const CommandImagePair& p : kThemedLibraryImages)
            SetCommandImage(p.command, p.image);

    CStammDaten settings;
    CString service = settings.GetGlobal("AutoUpdateService", "");
    // A missing setting means on; "0", or text without a leading number, means off.
    m_bAutoUpdate = service.IsEmpty() ? 1 : atoi(service);
    CString updateFile = GetUniAppConfig().m_strUpdateFile;
    if (m_bAutoUpdate && !updateFile.IsEmpty()) {
        CDate today;
        today.SetToday();
        CDate due = settings.GetGlobalDate("updatecheck", CDate());
        // Due on the stored day itself: a check on the 10th stores the 13th, starts on the 11th
        // and 12th skip it, and one on the 13th checks again.
        if (due.IsEmpty() || !(due > today)) {
            // The next date is stored before the check, so a check that never
            // returns is not repeated at every start; a check that could not
            // reach the service does not count and its date is put back.
            const CString previous = settings.GetGlobal("updatecheck", "");
            CDate next(today);
            next.AddDays(3);
            settings.SetGlobalDate("updatecheck", next);
            const int result = CloudAutoUpdate(updateFile, m_pMainWnd);
            if (result == CLOUD_NOT_IN_USE)
                settings.SetGlobal("updatecheck", previous);
            // FALSE makes RunPendingChecks close the main window; the new date stays stored.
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
    // S_FALSE, for COM already initialised on this thread, counts as success too and needs its
    // CoUninitialize. After a failure the flag stays FALSE, so a later call tries again.
    if (!m_bComStarted)
        m_bComStarted = SUCCEEDED(::CoInitialize(nullptr));
}

int CUniApp::ExitInstance()
{
    if (m_bComStarted)
        ::CoUninitialize();
    m_bComStarted = FALSE;
    CloudSaveCaches();
    // Closed in order, before a restarted program takes the file up.
    GetVarBase().Close();
    // The derived ExitInstance copies m_bRestartWanted into this flag before it calls here. A
    // failed start does not stop the exit.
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
    // A path that was cut off returns MAX_PATH and is refused, so no wrong file is started.
    return n > 0 && n < MAX_PATH ? CString(path) : CString();
}

BOOL StartProgramInstance(const CString& path, const CString& folder)
{
    if (path.IsEmpty()) {
        ShowFileError("tabulo3.exe");
        return FALSE;
    }
    SHELLEXECUTEINFOA info = {sizeof(info)};
    // The shell's own error box is off because ShowFileError reports instead; NOASYNC completes
    // the launch before the call returns, as this process may end right after.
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

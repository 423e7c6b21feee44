#include "app/tabuloapp.h"

#include "app/appglobals.h"
#include "app/mainframe.h"
#include "app/pagelogic.h"
#include "app/passworddlg.h"
#include "backup/backupstartup.h"
#include "base/appconfig.h"
#include "base/basetexts.h"
#include "base/date.h"
#include "base/dpi.h"
#include "base/folders.h"
#include "base/language.h"
#include "cloud/cloudstartup.h"
#include "contacts/contactsstartup.h"
#include "fw/resources.h"
#include "print/mapimail.h"
#include "print/printsettings.h"
#include "res/resource.h"
#include "store/sqloption.h"
#include "store/stammdaten.h"
#include "store/varbase.h"
#include "ui/markup/markuplinks.h"
#include "ui/cmdbar/metrobar.h"
#include "ui/lists/newlistctrl2.h"
#include "ui/lists/newlistctrl5.h"
#include "ui/core/theme.h"
#include "ui/dialogs/unibox.h"

#include <commctrl.h>
#include <cstdio>

namespace {

struct CommandImagePair {
    UINT command;
    int image;
};

const CommandImagePair kApplicationImages[] = {
    { ID_VIEW_KONTAKTE, 43 }, { ID_VIEW_LISTE, 14 }, { ID_VIEW_ETIKETTEN, 42 }, { 32844, 23 },
    { ID_VIEW_OPTIONEN, 19 }, { ID_OPTIONS_MENU, 19 }, { ID_CUSTOMIZE_HOME, 21 }, { ID_EXIT_PROGRAM, 32 },
    { ID_APP_EXIT, 32 }, { ID_APP_ABOUT, 2 }, { ID_BACK, 25 }, { ID_VIEW_MENU, 21 },
    { ID_NEW_CONTACT, 7 }, { ID_SHOW_DETAILS, 18 }, { ID_EDIT_CONTACT, 15 }, { ID_DELETE_CONTACT, 17 },
    { ID_COPY_CONTACT, 10 }, { ID_PASTE_CONTACT, 12 }, { ID_CALL_CONTACT, 44 }, { ID_ADD_APPOINTMENT, 6 },
    { ID_SEARCH, 13 }, { ID_PRINT, 9 }, { ID_PRINT_NORMAL, 9 }, { ID_OUTPUT_MENU, 9 },
    { ID_CREATE_PDF, 20 }, { ID_EXPORT_CSV, 39 }, { ID_EXPORT_HTML, 14 }, { ID_CUSTOMIZE_VIEW, 21 },
    { ID_CONTACT_GROUPS, 45 }, { ID_LIST_OPTIONS, 21 }, { ID_PRINT_OPTIONS, 9 }, { ID_BASIC_SETTINGS, 19 },
    { ID_TAKE_OVER_DATA, 46 }, { ID_BACKUP, 48 }, { ID_RESTORE, 47 }, { ID_WORD_PROCESSOR, 14 },
    { ID_IMPORT_CONTACTS, 47 }, { ID_INTERNET_UPDATE, 26 }, { ID_VIEW_HANDBUCH, 36 }, { ID_LANDSCAPE, 51 },
    { ID_ZOOM, 13 }, { ID_PRINT_REGISTER, 49 }, { ID_VIEW_CLOUD, 52 },
};

const UINT IDS_CALENDAR_OFFER = 256;
const UINT IDS_BACKUP_FAILED = 271;

// The page host's current page, for the command bar.
CMetroBarPage* CurrentBarPage()
{
    CMainFrame* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (!frame || !frame->m_pHost)
        return nullptr;
    return frame->m_pHost->m_pPage;
}

// A plain context menu of a page's list: the page host draws its items
// while it is tracked (begin) and gets its previous menu back afterwards.
CMenu* PageMenuHook(CWnd*, CMenu* menu, BOOL begin)
{
    CMainFrame* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (!frame || !frame->m_pHost)
        return nullptr;
    CMainChildFrame* host = frame->m_pHost;
    CMenu* previous = host->m_pCurrentMenu;
    host->m_pCurrentMenu = menu;
    if (begin && menu)
        host->MakeOwnerDrawMenu(menu, FALSE);
    return previous;
}

void SetPrintMediumImages(int medium)
{
    int image = medium == 1 ? 41 : 42;
    SetCommandImage(ID_PRINT_LABEL, image);
    SetCommandImage(ID_LABEL_SETTINGS, image);
}

// Step 8 of the start-up: values the pages read.
void ReadSharedSettings()
{
    SetDateFormatCode(GetDateFormatSetting());
    CStammDaten settings;
    g_nHomeDisabled = settings.GetHomeDisabled();
    g_nPrintMedium = settings.GetPrintMedium();
    SetPrintMediumImages(g_nPrintMedium);
}

int AskMessage(UINT id, UINT style)
{
    return UniMessageBoxId(id, style);
}

// The calendar program asks to be connected to this version.
void OfferCalendarLink()
{
    CString install = GetCalendarProgramPath(FALSE);
    CStammDaten settings;
    if (install.IsEmpty() || settings.GetTerminAnpassen() != 0)
        return;
    settings.SetPerComputerInt("TerminAnpassen", 1);
    CString ini = GetCalendarProgramPath(TRUE) + "data.ini";
    if (::GetFileAttributesA(ini) == INVALID_FILE_ATTRIBUTES)
        return;
    if (::GetPrivateProfileIntA("GLOBAL", "ExternKontakt", 0, ini) != 1)
        return;
    if (AskMessage(IDS_CALENDAR_OFFER, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    ::WritePrivateProfileStringA("GLOBAL", "ExternKontakt", "3", ini);
    UINT message = ::RegisterWindowMessageA("MSG_BVVESTRIN3");
    if (message)
        ::PostMessageA(HWND_BROADCAST, message, 2, 0);
}

void RunDueAutoBackup(CWnd* frame)
{
    CStammDaten settings;
    if (!settings.GetAutoBackup())
        return;
    CDate today;
    today.SetToday();
    CDate next = settings.GetBackupNext();
    if (next.IsEmpty())
        next = today;
    if (today < next)
        return;
    int result = RunAutoBackup(frame, settings.GetBackupPath());
    if (result == BACKUP_NOT_IN_USE)
        return;
    if (result == BACKUP_FAILED) {
        AskMessage(IDS_BACKUP_FAILED, MB_OK | MB_ICONWARNING);
        return;
    }
    settings.SetBackupNext(AdvanceBackupDate(next, today, settings.GetBackupWdh()));
}

} // namespace

bool HasVersionSwitch(const char* commandLine)
{
    CString line(commandLine ? commandLine : "");
    line.MakeLower();
    return line.Find("/version") >= 0;
}

CString GetProgramFileFolder()
{
    char path[MAX_PATH] = "";
    DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    CString folder = n > 0 && n < MAX_PATH ? CString(path) : CString();
    int slash = folder.ReverseFind('\\');
    return slash >= 0 ? folder.Left(slash + 1) : CString();
}

BOOL WriteVersionFile(const CString& folder, const CString& version)
{
    CString path = folder + "version.htm";
    HANDLE file = ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    DWORD written = 0;
    BOOL ok = ::WriteFile(file, version.GetString(), (DWORD)version.GetLength(), &written, nullptr)
              && written == (DWORD)version.GetLength();
    ::CloseHandle(file);
    return ok;
}

Ctabulo2App::Ctabulo2App() = default;

CMainFrame* Ctabulo2App::GetMainFrame() const
{
    return dynamic_cast<CMainFrame*>(m_pMainWnd);
}

BOOL Ctabulo2App::InitInstance()
{
    // 1. Common controls and the library configuration.
    INITCOMMONCONTROLSEX icc = { sizeof(icc), 0xFF };
    ::InitCommonControlsEx(&icc);
    CUniAppConfig& config = GetUniAppConfig();
    config.m_nAboutBitmap = 133;
    config.m_nVersionString = IDS_VERSION;
    config.m_nProgramNumberString = IDS_PROGRAM_NUMBER;
    config.m_strLanguageFile = "lang_tabulo3_de.ini";
    config.m_strWebProgramId = "tabulo";
    config.m_nProgramNumber = 3;
    config.m_bKitPushButtons = TRUE;
    config.m_bAutoUpdate = TRUE;
    config.m_strUpdateFile = "tabuloe3.exe";
    m_bAutoUpdate = config.m_bAutoUpdate;
    SetBaseTextHook(&GetTranslatedString);
    SetMetroBarPageHook(&CurrentBarPage);
    SetFrameMenuHook(&PageMenuHook);
    SetMailToHandler(&SendMailTo);

    // 2. The library's part.
    CUniApp::InitInstance();

    // 3. PDF output embeds its TrueType fonts.
    g_bPdfEmbedTrueTypeFonts = TRUE;

    // 4. List font (10 points reduced for the DPI, at least 9) with 11
    // pixels of extra row height, and RichEdit 2.0.
    g_nList5FontSize = ReduceFontSizeForDpi(100, 90);
    g_nList5RowSpace = 11;
    ::LoadLibraryExA("riched20.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);

    // 5-7. Look: style table, palette and the colour scheme.
    CStammDaten look;
    int toolbarColor = look.GetToolbarColor();
    ApplyApplicationTheme(toolbarColor);
    ThemeStyleTable[THEME_STYLE_GRADIENT] = 1;
    for (const CommandImagePair& p : kApplicationImages)
        SetCommandImage(p.command, p.image);
    InstallKitMessageBox();

    // 8-9. Shared values and the languages offered.
    ReadSharedSettings();
    static const int offered[LANGUAGE_COUNT] = { 1, 1, 1, 1, 1, 0, 0 };
    for (int i = 0; i < LANGUAGE_COUNT; ++i)
        CLanguageTable::GetInstance().m_bOffered[i] = offered[i];

    // 10. "/version" writes the version file beside the program and ends.
    if (HasVersionSwitch(m_lpCmdLine)) {
        CString version = FwLoadString(IDS_VERSION);
        WriteVersionFile(GetProgramFileFolder(), version);
        std::printf("Version %s", version.GetString());
        std::fflush(stdout);
        return FALSE;
    }

    // 11. Record types and the store's data file.
    RegisterContactTables();
    GetVarBase().SetPath(GetDataPath("kontakte3.vdt"));

    // 12. The main frame, maximised, without a menu bar.
    CMainFrame* frame = new CMainFrame;
    m_pMainWnd = frame;
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        m_pMainWnd = nullptr;
        delete frame;
        return FALSE;
    }
    HMENU menu = ::GetMenu(frame->m_hWnd);
    ::SetMenu(frame->m_hWnd, nullptr);
    if (menu)
        ::DestroyMenu(menu);
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    frame->UpdateWindow();

    // 13-15. The online store.
    GetOptionTableName() = "t3_option";
    CloudConfigureFiles("t3_option", "bilder", GetDataPath("gruppen.txt"));
    if (CloudStartupConnect(frame) == CLOUD_FAILED) {
        if (CloudLastResultCode() > 1)
            CloudShowLastError();
        return FALSE;
    }
    if (IsCloudInUse()) {
        ReadSharedSettings();
        CStammDaten online;
        if (online.GetToolbarColor() != toolbarColor) {
            ApplyApplicationTheme(online.GetToolbarColor());
            frame->RecolorCommandBar();
        }
    }

    // 16. The KIX barcode font.
    m_strKixFont = GetProgramFileFolder() + "Kixbrg__.ttf";
    m_bPrivateFontAdded = ::AddFontResourceExA(m_strKixFont, FR_PRIVATE, nullptr) > 0;

    // 17. Contact groups and the labels list's sort column.
    LoadContactGroups();
    g_nLabelListSort = CStammDaten().GetListSort();

    // 18-20. The first page; a stored start password is asked for first.
    CStammDaten settings;
    int first = ChooseFirstPage(settings.GetStartAtView(), settings.GetLastChild(), g_nHomeDisabled);
    if (!AskStartPassword(frame))
        return FALSE;
    frame->ShowPage(first, FALSE);

    // 21-22.
    int contacts = CountContacts();
    if (!StartupChecks())
        return FALSE;

    // 23-24. First-start offers.
    if (!IsCloudInUse() && contacts == 0) {
        if (OfferTakeOverAtStart(frame) == BACKUP_DONE) {
            AskMessage(251, MB_OK | MB_ICONINFORMATION);
            RestartProgram();
            return FALSE;
        }
    }

    // 25-27.
    if (!IsCloudInUse())
        OfferCalendarLink();
    frame->SetWindowText(GetTranslatedString(IDS_APP_TITLE));
    RunDueAutoBackup(frame);
    return TRUE;
}

BOOL Ctabulo2App::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN) {
        CMainFrame* frame = GetMainFrame();
        if (frame && frame->m_pHost && frame->m_pHost->m_pPage && frame->m_pHost->m_pPage->m_hWnd
            && frame->m_pHost->m_pPage->IsInActiveWindow() && frame->TranslateAccelerators(msg))
            return TRUE;
    }
    return CUniApp::PreTranslateMessage(msg);
}

BOOL Ctabulo2App::OnIdle(LONG count)
{
    for (int i = 0; i < 2; ++i) {
        CMainFrame* frame = GetMainFrame();
        if (frame && frame->m_hWnd && frame->m_pHost && frame->m_pHost->m_hWnd)
            frame->m_pHost->UpdateIdle();
    }
    return CUniApp::OnIdle(count);
}

int Ctabulo2App::ExitInstance()
{
    if (m_bPrivateFontAdded)
        ::RemoveFontResourceExA(m_strKixFont, FR_PRIVATE, nullptr);
    m_bPrivateFontAdded = FALSE;
    if (m_bRestartWanted)
        m_bRestart = TRUE;
    return CUniApp::ExitInstance();
}

#include "app/tabuloapp.h"

#include "app/adresslabel.h"
#include "app/appglobals.h"
#include "app/backuphooks.h"
#include "app/services_win.h"
#include "app/mainframe.h"
#include "app/noticedlgs.h"
#include "app/pagelogic.h"
#include "app/passworddlg.h"
#include "app/printhooks.h"
#include "app/updatehooks.h"
#include "backup/backupfile.h"
#include "backup/backupstartup.h"
#include "base/appconfig.h"
#include "base/basetexts.h"
#include "base/date.h"
#include "base/dpi.h"
#include "base/folders.h"
#include "base/language.h"
#include "base/platformhelpers.h"
#include "app/cloudbackupside.h"
#include "app/cloudphotofolder.h"
#include "app/makerweb.h"
#include "cloud/clouddlg.h"
#include "cloud/cloudnotices.h"
#include "cloud/cloudservices.h"
#include "cloud/cloudstatus.h"
#include "cloud/cloudstartup.h"
#include "contacts/adress.h"
#include "contacts/contactsstartup.h"
#include "contacts/csvimportdlg.h"
#include "app/optionhooks.h"
#include "fw/commoncontrols.h"
#include "fw/resources.h"
#include "print/kix.h"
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
#include <imm.h>
#include <cstdio>

namespace {

struct CommandImagePair {
    UINT command;
    int image;
};

const CommandImagePair kApplicationImages[] = {
    {ID_VIEW_KONTAKTE, CMD_IMAGE_CONTACTS},
    {ID_VIEW_LISTE, CMD_IMAGE_LIST},
    {ID_VIEW_ETIKETTEN, CMD_IMAGE_LABEL},
    {ID_VIEW_EXTRA_PAGE, CMD_IMAGE_SHAPE_23},
    {ID_VIEW_OPTIONEN, CMD_IMAGE_SETTINGS},
    {ID_OPTIONS_MENU, CMD_IMAGE_SETTINGS},
    {ID_CUSTOMIZE_HOME, CMD_IMAGE_CUSTOMIZE},
    {ID_EXIT_PROGRAM, CMD_IMAGE_EXIT},
    {ID_APP_EXIT, CMD_IMAGE_EXIT},
    {ID_APP_ABOUT, CMD_IMAGE_INFO},
    {ID_BACK, CMD_IMAGE_BACK},
    {ID_VIEW_MENU, CMD_IMAGE_CUSTOMIZE},
    {ID_NEW_CONTACT, CMD_IMAGE_NEW_CONTACT},
    {ID_SHOW_DETAILS, CMD_IMAGE_DETAILS},
    {ID_EDIT_CONTACT, CMD_IMAGE_EDIT},
    {ID_DELETE_CONTACT, CMD_IMAGE_DELETE},
    {ID_COPY_CONTACT, CMD_IMAGE_COPY},
    {ID_PASTE_CONTACT, CMD_IMAGE_PASTE},
    {ID_CALL_CONTACT, CMD_IMAGE_CALL},
    {ID_ADD_APPOINTMENT, CMD_IMAGE_APPOINTMENT},
    {ID_SEARCH, CMD_IMAGE_SEARCH},
    {ID_PRINT, CMD_IMAGE_PRINT},
    {ID_PRINT_NORMAL, CMD_IMAGE_PRINT},
    {ID_OUTPUT_MENU, CMD_IMAGE_PRINT},
    {ID_CREATE_PDF, CMD_IMAGE_PDF},
    {ID_EXPORT_CSV, CMD_IMAGE_CSV},
    {ID_EXPORT_HTML, CMD_IMAGE_LIST},
    {ID_CUSTOMIZE_VIEW, CMD_IMAGE_CUSTOMIZE},
    {ID_CONTACT_GROUPS, CMD_IMAGE_GROUPS},
    {ID_LIST_OPTIONS, CMD_IMAGE_CUSTOMIZE},
    {ID_PRINT_OPTIONS, CMD_IMAGE_PRINT},
    {ID_BASIC_SETTINGS, CMD_IMAGE_SETTINGS},
    {ID_TAKE_OVER_DATA, CMD_IMAGE_TAKE_OVER},
    {ID_BACKUP, CMD_IMAGE_BACKUP},
    {ID_RESTORE, CMD_IMAGE_IMPORT},
    {ID_WORD_PROCESSOR, CMD_IMAGE_LIST},
    {ID_IMPORT_CONTACTS, CMD_IMAGE_IMPORT},
    {ID_INTERNET_UPDATE, CMD_IMAGE_UPDATE},
    {ID_VIEW_HANDBUCH, CMD_IMAGE_MANUAL},
    {ID_LANDSCAPE, CMD_IMAGE_LANDSCAPE},
    {ID_ZOOM, CMD_IMAGE_SEARCH},
    {ID_PRINT_REGISTER, CMD_IMAGE_REGISTER},
    {ID_VIEW_CLOUD, CMD_IMAGE_CLOUD},
    {ID_VIEW_HOME, CMD_IMAGE_HOME},
};

const UINT IDS_CALENDAR_OFFER = 256;
const UINT IDS_BACKUP_FAILED = 271;
const UINT IDS_RESTART_NEW_DATA = 167;
const UINT IDS_CLOUD_FIRST_UPLOAD = 262;
const UINT IDS_CLOUD_MOVE_LOCAL = 29186;

void SetPrintMediumImages(int medium)
{
    int image = medium == 1 ? CMD_IMAGE_LABEL_SHEET : CMD_IMAGE_LABEL;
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

}  // namespace

void ReapplyColorScheme()
{
    int color = CStammDaten().GetToolbarColor();
    color = color < 0 ? 0 : color > 5 ? 5
                                      : color;
    if (Ctabulo2App* app = dynamic_cast<Ctabulo2App*>(AfxGetApp()))
        app->m_nToolbarColor = color;
    ApplyApplicationTheme(color);
    if (CMainFrame* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
        frame->RecolorCommandBar();
}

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
    BOOL ok = ::WriteFile(file, version.GetString(), (DWORD)version.GetLength(), &written, nullptr) && written == (DWORD)version.GetLength();
    ::CloseHandle(file);
    return ok;
}

Ctabulo2App::Ctabulo2App() = default;

CMainFrame* Ctabulo2App::GetMainFrame() const
{
    return dynamic_cast<CMainFrame*>(m_pMainWnd);
}

// The start-up up to the first page, step by step; any FALSE ends the
// program before its message loop. The steps after the first page run at
// the first idle moment (RunPendingChecks).
BOOL Ctabulo2App::InitInstance()
{
    // The program's texts are Windows-1252, which cannot hold what an input
    // method composes (keyboard layouts, dead keys among them, still work).
    // Without one, the frame's first activation does not start COM for it:
    // under Wine that is some 9 ms before the first paint.
    ::ImmDisableIME((DWORD)-1);
    FwUseCommonControls(IDR_CONTROLS_MANIFEST);
    ConfigureLibrary();
    CUniApp::InitInstance();
    ApplyLook();
    // The kit's message box among them: only once the theme is set.
    InstallLayerServices();
    ReadSharedSettings();
    OfferLanguages();
    if (HandleVersionSwitch())
        return FALSE;
    OpenRecordStore();
    const bool contactsFirst = ChooseStartPage() == VIEW_KONTAKTE;
    CMainFrame* frame = nullptr;
    {
        // The contacts page's controls are all drawn by the kit: the frame
        // and that page are up before comctl32 loads (at the first idle).
        CPlainControlsScope plain(contactsFirst);
        // The prefill's thread starts once the frame's window exists: under
        // Wine a thread's first window, which connects it to the display,
        // takes some 10 ms longer while the process has a second thread.
        frame = CreateMainFrame(contactsFirst ? std::function<void()>([this] { StartFirstPagePrefill(); }) : nullptr);
    }
    if (!frame)
        return FALSE;
    if (!ConnectOnlineStore(frame))
        return FALSE;
    AddBarcodeFont();
    LoadGroupsAndSortColumn();
    const int first = ChooseStartPage();
    if (!AskStartPassword(frame))
        return FALSE;
    ShowFirstPage(frame, first);
    StartServicesAfterFirstPage();
    // The page has set it before the frame showed: set again, the same text
    // would only draw the caption once more.
    const CString title = GetTranslatedString(IDS_APP_TITLE);
    if (frame->GetWindowText() != title)
        frame->SetWindowText(title);
    m_bChecksPending = TRUE;
    return TRUE;
}

// The library's configuration and the import tile of the settings page.
void Ctabulo2App::ConfigureLibrary()
{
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
    SetOptionTileHandler(ID_IMPORT_CONTACTS, [](CWnd* p) { RunCsvImport(p); return 0; });
}

// PDF font embedding, the list font (10 points reduced for the DPI, at
// least 9, with 11 pixels of extra row height), the style table, the
// palette with the colour scheme and the commands' images.
void Ctabulo2App::ApplyLook()
{
    g_bPdfEmbedTrueTypeFonts = TRUE;
    g_nList5FontSize = ReduceFontSizeForDpi(100, 90);
    g_nList5RowSpace = 11;
    m_nToolbarColor = CStammDaten().GetToolbarColor();
    ApplyApplicationTheme(m_nToolbarColor);
    ThemeStyleTable[THEME_STYLE_GRADIENT] = 1;
    for (const CommandImagePair& p : kApplicationImages)
        SetCommandImage(p.command, p.image);
}

void Ctabulo2App::OfferLanguages()
{
    static const int offered[LANGUAGE_COUNT] = {1, 1, 1, 1, 1, 0, 0};
    for (int i = 0; i < LANGUAGE_COUNT; ++i)
        CLanguageTable::GetInstance().m_bOffered[i] = offered[i];
}

// "/version" writes the version file beside the program and prints the
// version; TRUE when the program is to end here.
BOOL Ctabulo2App::HandleVersionSwitch()
{
    if (!HasVersionSwitch(m_lpCmdLine))
        return FALSE;
    CString version = FwLoadString(IDS_VERSION);
    WriteVersionFile(GetProgramFileFolder(), version);
    std::printf("Version %s", version.GetString());
    std::fflush(stdout);
    return TRUE;
}

// The record types and the store's data file.
void Ctabulo2App::OpenRecordStore()
{
    RegisterContactTables();
    // A restore killed in its last steps: its files in place before the
    // store reads them and the first page shows the photos.
    FinishFileReplacements();
    FinishPictureFolderMove();
    GetVarBase().SetPath(GetDataPath("kontakte3.vdt"));
}

// The contacts page, the first page, of the local store without a start
// password before it: its cards are read on a worker while the frame and
// the page are made and the frame shows; the page takes them before its
// first paint. Until then nothing else here uses the store.
void Ctabulo2App::StartFirstPagePrefill()
{
    if (CStammDaten().HasPassword())
        return;
    CCloudController& cloud = GetCloudController();
    cloud.LoadAccount();
    if (cloud.m_nUse != 0)
        return;
    StartContactsPagePrefill();
}

// The main frame from resource 128, maximised but not yet shown, without a
// menu bar; it owns the clipboard while the program copies. NULL when it
// cannot be created.
CMainFrame* Ctabulo2App::CreateMainFrame(std::function<void()> onWindowMade)
{
    CMainFrame* frame = new CMainFrame;
    m_pMainWnd = frame;
    frame->m_bMenuBar = FALSE;
    frame->m_OnWindowMade = std::move(onWindowMade);
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | WS_MAXIMIZE | FWS_ADDTOTITLE)) {
        m_pMainWnd = nullptr;
        delete frame;
        return nullptr;
    }
    SetClipboardOwnerWindow(frame->m_hWnd);
    return frame;
}

// The frame shows itself once, with the page it holds: laid out and painted
// a single time, and never empty on the screen. A page still waiting for
// its data (the contacts page for the cards read at start-up) gets it
// between the showing and the paint.
void Ctabulo2App::ShowMainFrame(CMainFrame* frame)
{
    if (frame->IsWindowVisible())
        return;
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    CMainChildDlg* page = frame->m_pHost ? frame->m_pHost->m_pPage : nullptr;
    if (page)
        page->PrepareFirstPaint();
    frame->UpdateWindow();
    if (page)
        page->FinishFirstPaint();
}

// The options table, the online file folder and the connection when the
// account is on; with the store in use the settings come from the online
// options. FALSE when the connection failed or was cancelled. (A connection
// that shows its progress shows the frame first: ShowMainFrame.)
BOOL Ctabulo2App::ConnectOnlineStore(CMainFrame* frame)
{
    GetOptionTableName() = "t3_option";
    CloudConfigureFiles("t3_option", "bilder", GetDataPath("gruppen.txt"));
    GetCloudController().m_strMakerAddress = GetMakerWebAddress();
    if (CloudStartupConnect(frame) == CLOUD_FAILED) {
        if (CloudLastResultCode() > 1)
            CloudShowLastError();
        return FALSE;
    }
    if (IsCloudInUse()) {
        // A locked account, or one whose booking has ended, is not worked
        // with: the program ends, after moving the data to the local store
        // when the user wants to.
        if (ShowCloudAccountNotices() != 0) {
            OfferToLeaveOnlineStore(frame);
            return FALSE;
        }
        ShowCloudQuotaWarning();
        ReadSharedSettings();
        const int online = CStammDaten().GetToolbarColor();
        if (online != m_nToolbarColor) {
            m_nToolbarColor = online;
            ApplyApplicationTheme(online);
            frame->RecolorCommandBar();
        }
    }
    return TRUE;
}

// The KIX barcode font, private to the process, and the codes the
// contacts print in it.
void Ctabulo2App::AddBarcodeFont()
{
    GiveLabelSample();
    m_strKixFont = GetProgramFileFolder() + "Kixbrg__.ttf";
    m_bPrivateFontAdded = ::AddFontResourceExA(m_strKixFont, FR_PRIVATE, nullptr) > 0;
}

// The contact groups and the labels list's sort column.
void Ctabulo2App::LoadGroupsAndSortColumn()
{
    LoadContactGroups();
    g_nLabelListSort = CStammDaten().GetListSort();
}

int Ctabulo2App::ChooseStartPage()
{
    CStammDaten settings;
    return ChooseFirstPage(settings.GetStartAtView(), settings.GetLastChild(), g_nHomeDisabled);
}

// A stored start password is asked for with the settings page behind the
// prompt, so no contact data shows; FALSE ends the program.
BOOL Ctabulo2App::AskStartPassword(CMainFrame* frame)
{
    if (!CStammDaten().HasPassword())
        return TRUE;
    frame->ShowPage(VIEW_OPTIONEN, FALSE);
    ShowMainFrame(frame);
    CPasswordDlg prompt(frame);
    return prompt.DoModal() == IDOK;
}

void Ctabulo2App::ShowFirstPage(CMainFrame* frame, int kind)
{
    {
        CPlainControlsScope plain(kind == VIEW_KONTAKTE);
        frame->ShowPage(kind, FALSE);
    }
    ShowMainFrame(frame);
}

// The common controls, COM and RichEdit 2.0 load their DLLs, which no window
// before the first page needs: they start at the first idle moment, once the
// first page is painted and the queue is empty. The staging files a restore
// ended between its steps left go then too: finding them lists the picture
// folder (6-9 ms under Wine with 10,000 photos), and nothing before the first
// page reads or writes them. A restore never runs across that moment: it runs
// within one command, and only the message loop calls OnIdle.
void Ctabulo2App::StartServicesAfterFirstPage()
{
    m_bServicesPending = TRUE;
}

void Ctabulo2App::StartPendingServices()
{
    if (!m_bServicesPending)
        return;
    m_bServicesPending = FALSE;
    RemoveRestoreLeftovers();
    INITCOMMONCONTROLSEX icc = {sizeof(icc), 0xFF};
    ::InitCommonControlsEx(&icc);
    StartCom();
    ::LoadLibraryExA("riched20.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

// The online data moved to the local store and the store switched off; the
// program starts again working locally. Nothing changes on No or when the
// transfer fails (the local data stay as they were).
void Ctabulo2App::OfferToLeaveOnlineStore(CMainFrame* frame)
{
    CCloudTransfer* transfer = GetCloudServices().GetTransfer();
    if (!transfer)
        return;
    if (AskMessage(IDS_CLOUD_MOVE_LOCAL, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    ShowMainFrame(frame);
    if (!transfer->StartCloudToLocal(frame))
        return;
    CCloudController& controller = GetCloudController();
    controller.m_nUse = 0;
    controller.SaveAccount();
    Restart();
}

// An empty online account (no contact table, or no rows in it) while the
// local store holds contacts: the offer to move them online; TRUE when the
// program restarts with the data moved.
BOOL Ctabulo2App::OfferFirstUpload(CMainFrame* frame)
{
    if (!IsCloudInUse())
        return FALSE;
    const CCloudStatus& status = GetCloudStatus();
    const int table = status.FindTable(kAdressTable);
    if (table >= 0 && status.m_Tables[table].m_nRows != 0)
        return FALSE;
    if (CountLocalContacts() == 0)
        return FALSE;
    if (AskMessage(IDS_CLOUD_FIRST_UPLOAD, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return FALSE;
    if (!TransferLocalToCloud(frame)) {
        // A failed upload is said (the client's own boxes leave a broken
        // transfer unsaid); the settings page repeats it.
        if (CloudLastResultCode() > 1)
            CloudShowLastError();
        return FALSE;
    }
    AskMessage(IDS_RESTART_NEW_DATA, MB_OK | MB_ICONINFORMATION);
    RestartProgram();
    return TRUE;
}

// The take-over of an earlier version's data when the local store holds no
// contacts; TRUE when the program restarts with the data taken over.
BOOL Ctabulo2App::OfferFirstStartTransfer(CMainFrame* frame, int contacts)
{
    if (IsCloudInUse() || contacts != 0)
        return FALSE;
    if (OfferTakeOverAtStart(frame) != BACKUP_DONE)
        return FALSE;
    AskMessage(251, MB_OK | MB_ICONINFORMATION);
    RestartProgram();
    return TRUE;
}

// The calendar link and the automatic backup when due.
void Ctabulo2App::FinishStartup(CMainFrame* frame)
{
    if (!IsCloudInUse())
        OfferCalendarLink();
    RunDueAutoBackup(frame);
}

// The steps after the first page: the count of the contacts, the start-up
// checks (update check), the first-start offer, the calendar link and the
// automatic backup. They run once, at the first idle moment, when the first
// page is painted; one that ends the program closes the main window.
void Ctabulo2App::RunPendingChecks()
{
    if (!m_bChecksPending)
        return;
    m_bChecksPending = FALSE;
    CMainFrame* frame = GetMainFrame();
    if (!frame || !frame->m_hWnd)
        return;
    const int contacts = CountContacts();
    if (!StartupChecks() || OfferFirstUpload(frame) || OfferFirstStartTransfer(frame, contacts)) {
        if (frame->m_hWnd)
            frame->DestroyWindow();
        return;
    }
    FinishStartup(frame);
}

BOOL Ctabulo2App::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN) {
        CMainFrame* frame = GetMainFrame();
        if (frame && frame->m_pHost && frame->m_pHost->m_pPage && frame->m_pHost->m_pPage->m_hWnd && frame->m_pHost->m_pPage->IsInActiveWindow() && frame->TranslateAccelerators(msg))
            return TRUE;
    }
    return CUniApp::PreTranslateMessage(msg);
}

BOOL Ctabulo2App::OnIdle(LONG count)
{
    StartPendingServices();
    RunPendingChecks();
    for (int i = 0; i < 2; ++i) {
        CMainFrame* frame = GetMainFrame();
        if (frame && frame->m_hWnd && frame->m_pHost && frame->m_pHost->m_hWnd)
            frame->m_pHost->UpdateIdle();
    }
    // Between bursts of record operations the record file is not held open,
    // so other programs may replace or delete it.
    if (count == 0)
        GetVarBase().CloseIdleFile();
    return CUniApp::OnIdle(count);
}

int Ctabulo2App::ExitInstance()
{
    // Before the store closes.
    DiscardContactsPagePrefill();
    if (m_bPrivateFontAdded)
        ::RemoveFontResourceExA(m_strKixFont, FR_PRIVATE, nullptr);
    m_bPrivateFontAdded = FALSE;
    if (m_bRestartWanted)
        m_bRestart = TRUE;
    return CUniApp::ExitInstance();
}

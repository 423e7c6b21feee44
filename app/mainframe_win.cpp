/*
 * Runs the main window: it creates the page host and the command bar, switches pages and answers
 * the program-wide commands. Page commands, back, search and a language change all lead to
 * CMainFrame::ShowPage, which records the history, creates the page and hands it to the host.
 * During a modal loop the switch is postponed, and WindowProc brings it back to ShowPage later. On
 * closing, CMainFrame::OnDestroy stores the last page kind before CNewFrame::OnDestroy takes the
 * page and the bars down.
 */
#include "app/mainframe.h"

#include "app/adresslabel.h"
#include "app/emptypage.h"
#include "app/uniapp.h"
#include "app/uniinfodlg.h"
#include "base/appconfig.h"
#include "base/language.h"
#include "base/platformhelpers.h"
#include "contacts/adressendlg.h"
#include "contacts/contactsstartup.h"
#include "contacts/csvimportdlg.h"
#include "contacts/gruppen.h"
#include "contacts/pagestate.h"
#include "contacts/suchendlg.h"
#include "fw/modal.h"
#include "fw/winapp.h"
#include "res/resource.h"
#include "store/stammdaten.h"
#include "ui/core/darkwnd.h"
#include "ui/cmdbar/metromenu.h"
#include "ui/dialogs/pickers.h"
#include "ui/core/theme.h"

#include <commctrl.h>

namespace {

// The position in this table is the page kind, and both lookups below depend on it; a new kind
// needs its command at the matching place.
const UINT kPageCommands[VIEW_COUNT] = {
    ID_VIEW_KONTAKTE,
    ID_VIEW_OPTIONEN,
    ID_VIEW_DRUCKEN,
    ID_VIEW_LISTE,
    ID_VIEW_ETIKETTEN,
    ID_VIEW_HANDBUCH,
    ID_VIEW_HOME,
    ID_VIEW_CLOUD,
};

// While this is 0, WindowProc must skip its comparison, because 0 is itself a valid message number
// (WM_NULL).
UINT g_brevantoMessage = 0;

// Caps lock, num lock and scroll lock panes of the framework.
const UINT kStatusPanes[] = {0, IDS_ONLINE_PANE, 0xE701, 0xE702, 0xE703};

}  // namespace

UINT GetPageCommand(int kind)
{
    return kPageCommands[NormalizePageKind(kind)];
}

int GetPageKindOfCommand(UINT command)
{
    for (int kind = 0; kind < VIEW_COUNT; ++kind)
        if (kPageCommands[kind] == command)
            return kind;
    return -1;
}

UINT GetBrevantoMessage()
{
    return g_brevantoMessage;
}

UINT RegisterBrevantoMessage()
{
    // Windows gives the same number to each program that registers this string in a session, so
    // separate programs can use it to reach each other.
    g_brevantoMessage = ::RegisterWindowMessageA("MSG_BREVANTO");
    return g_brevantoMessage;
}

// ---- CNewFrame ----

BEGIN_MESSAGE_MAP(CNewFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_COMMAND(ID_EXIT_PROGRAM, OnExitProgram)
    ON_COMMAND(ID_RESTART_PROGRAM, OnRestartProgram)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
END_MESSAGE_MAP()

CNewFrame::CNewFrame() = default;

CNewFrame::~CNewFrame() = default;

BOOL CNewFrame::ShowPage(int, BOOL)
{
    return FALSE;
}

CMainChildDlg* CNewFrame::CreatePage(int)
{
    return nullptr;
}

int CNewFrame::OnCreate(LPCREATESTRUCT)
{
    if (Default() == -1)
        return -1;
    if (m_OnWindowMade) {
        // Moved out before the call, so it cannot run twice and the running function is not
        // destroyed if the callback assigns m_OnWindowMade.
        std::function<void()> made = std::move(m_OnWindowMade);
        m_OnWindowMade = nullptr;
        made();
    }
    // The status bar stays hidden: it is made on first use (GetStatusBar).
    m_pHost = new CMainChildFrame;
    if (!m_pHost->Create(this)) {
        // The host deletes itself only once its Create has succeeded, so here it is still owned by
        // the frame. Returning -1 makes the creation of the frame window fail.
        delete m_pHost;
        m_pHost = nullptr;
        return -1;
    }
    SetActiveChild(m_pHost);
    if (m_bCommandBar && GetThemeStyle(THEME_STYLE_LOOK) > 0)
        m_CommandBar.Create(this, IDD_COMMAND_BAR, CBRS_TOP | WS_VISIBLE, IDW_METROBAR);
    return 0;
}

CStatusBar* CNewFrame::GetStatusBar()
{
    if (!m_StatusBar.m_hWnd) {
        if (!m_StatusBar.Create(this, WS_CHILD | CBRS_ALIGN_BOTTOM))
            return nullptr;
        if (!m_StatusBar.SetIndicators(kStatusPanes, 5)) {
            // A bar without its panes is taken down again, so the next call finds no window and
            // starts over.
            m_StatusBar.DestroyWindow();
            return nullptr;
        }
    }
    return &m_StatusBar;
}

void CNewFrame::OnDestroy()
{
    SetClipboardOwnerWindow(nullptr);
    CDarkWndStack::GetInstance().RemoveAll();
    if (m_CommandBar.m_hWnd)
        m_CommandBar.DestroyWindow();
    // The page is destroyed here while the host window still exists; Windows destroys child
    // windows only after the parent has handled WM_DESTROY.
    if (m_pHost)
        m_pHost->SetPage(nullptr, "");
    m_nCurrentKind = 0;
    SetActiveChild(nullptr);
    // Dropped without a delete, because the host deletes itself after its window is gone. With the
    // pointer null, later messages to the frame no longer reach it.
    m_pHost = nullptr;
    Default();
}

void CNewFrame::RecolorCommandBar()
{
    if (GetThemeStyle(THEME_STYLE_LOOK) <= 0 || !m_CommandBar.m_hWnd || !m_CommandBar.m_mainBar.m_hWnd)
        return;
    m_CommandBar.m_mainBar.SetColor(GetThemeColor(THEME_BASE));
    m_CommandBar.m_mainBar.RebuildImages();
    m_CommandBar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

BOOL CNewFrame::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    NMHDR* header = (NMHDR*)lParam;
    if (header && header->code == (UINT)TBN_DROPDOWN && header->idFrom == IDC_METROBAR_MAIN) {
        const NMTOOLBARA* nm = (const NMTOOLBARA*)lParam;
        if (GetThemeStyle(THEME_STYLE_LOOK) > 0)
            m_CommandBar.m_mainBar.ShowItemMenu((UINT)nm->iItem, this);
        else if (m_pHost)
            m_pHost->OnDropDown((UINT)nm->iItem);
        *result = 0;
        return TRUE;
    }
    return CFrameWnd::OnNotify(wParam, lParam, result);
}

void CNewFrame::OnDrawItem(int id, LPDRAWITEMSTRUCT dis)
{
    if (dis->CtlType == ODT_MENU) {
        if (ActiveOwnerDrawMenu)
            ActiveOwnerDrawMenu->DrawItem(dis);
        else if (m_pHost)
            m_pHost->DrawMenuItem(dis);
        return;
    }
    CFrameWnd::OnDrawItem(id, dis);
}

void CNewFrame::OnMeasureItem(int id, LPMEASUREITEMSTRUCT mis)
{
    if (mis->CtlType == ODT_MENU) {
        if (ActiveOwnerDrawMenu)
            ActiveOwnerDrawMenu->MeasureItem(mis);
        else if (m_pHost)
            m_pHost->MeasureMenuItem(mis);
        return;
    }
    CFrameWnd::OnMeasureItem(id, mis);
}

void CNewFrame::OnExitProgram()
{
    // Posted and not sent, so the handler of this command returns before the program starts to
    // close.
    PostMessage(WM_COMMAND, ID_APP_EXIT);
}

void CNewFrame::OnRestartProgram()
{
    // The flag is the only difference from a plain exit. If the application object is of another
    // class, the cast gives null and the program just ends.
    if (CUniApp* app = dynamic_cast<CUniApp*>(AfxGetApp()))
        app->m_bRestart = TRUE;
    PostMessage(WM_COMMAND, ID_APP_EXIT);
}

void CNewFrame::OnAppAbout()
{
    CUniInfoDlg about(this);
    about.DoModal();
}

// ---- CMainFrame ----

BEGIN_MESSAGE_MAP(CMainFrame, CNewFrame)
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_MESSAGE(WM_QUERYENDSESSION, OnQueryEndSession)
    ON_COMMAND_EX(ID_VIEW_KONTAKTE, OnPageCommand)
    ON_COMMAND_EX(ID_VIEW_OPTIONEN, OnPageCommand)
    ON_COMMAND_EX(ID_VIEW_DRUCKEN, OnPageCommand)
    ON_COMMAND_EX(ID_VIEW_LISTE, OnPageCommand)
    ON_COMMAND_EX(ID_VIEW_ETIKETTEN, OnPageCommand)
    ON_COMMAND_EX(ID_VIEW_HANDBUCH, OnPageCommand)
    ON_COMMAND_EX(ID_VIEW_HOME, OnPageCommand)
    ON_COMMAND_EX(ID_VIEW_CLOUD, OnPageCommand)
    ON_COMMAND(ID_BACK, OnBack)
    ON_UPDATE_COMMAND_UI(ID_BACK, OnUpdateBack)
    ON_COMMAND(ID_SEARCH, OnSearch)
    ON_COMMAND(ID_CHOOSE_LANGUAGE, OnChooseLanguage)
END_MESSAGE_MAP()

CMainFrame::CMainFrame()
{
    m_strClassName = "Tabulon3Frame";
    m_bSideBar = FALSE;
}

CMainChildDlg* CMainFrame::CreatePage(int kind)
{
    return CreatePageOfKind(kind);
}

// Called again by WindowProc for a postponed switch, so FALSE does not always mean that the page
// will not appear.
BOOL CMainFrame::ShowPage(int kind, BOOL fromHistory)
{
    kind = NormalizePageKind(kind);
    // While a modal loop runs (a dialog, box or picker of the current page)
    // the page must stay: the switch is posted again for the moment the
    // last loop has ended, when the handler that ran it has returned.
    if (FwModalDepth() > 0 && m_pHost && m_pHost->m_pPage) {
        // The normalized kind and the history flag travel in the message, so the later call makes
        // the same switch as this one would have.
        FwPostWhenModalEnds(m_hWnd, kShowPageLater, (WPARAM)kind, fromHistory ? 1 : 0);
        return FALSE;
    }
    // The first page of a start has no page before it to go back to.
    if (m_pHost && m_pHost->m_pPage)
        m_History.RecordSwitch(m_nCurrentKind, kind, fromHistory != FALSE);
    CMainChildDlg* page = CreatePage(kind);
    if (!page || !m_pHost || !m_pHost->SetPage(page, "")) {
        // SetPage takes the page over only when it returns TRUE; until then it belongs to this
        // function. Deleting a null page does nothing.
        delete page;
        return FALSE;
    }
    // Changed only after the host has taken the page, so it keeps naming the page on screen when a
    // switch fails.
    m_nCurrentKind = kind;
    SetWindowText(GetTranslatedString(IDS_APP_TITLE));
    return TRUE;
}

void CMainFrame::RemoveHomeFromHistory()
{
    m_History.RemoveKind(VIEW_HOME);
}

void CMainFrame::OnClose()
{
    // The import dialog's worker holds the store; the program ends after it.
    if (IsCsvImportRunning())
        return;
    CNewFrame::OnClose();
}

LRESULT CMainFrame::OnQueryEndSession(WPARAM, LPARAM)
{
    // FALSE asks Windows not to end the session, for the same reason that OnClose refuses.
    return IsCsvImportRunning() ? FALSE : TRUE;
}

void CMainFrame::OnDestroy()
{
    // The print page is not remembered; the kind stored earlier stays. This must run before the
    // base handler, which sets m_nCurrentKind to 0.
    if (m_nCurrentKind != VIEW_DRUCKEN) {
        CStammDaten settings;
        settings.SetPerComputerInt("LastChild", m_nCurrentKind);
    }
    CNewFrame::OnDestroy();
}

BOOL CMainFrame::OnPageCommand(UINT id)
{
    ShowPage(GetPageKindOfCommand(id), FALSE);
    // The command counts as handled even if the switch failed or was postponed, so it is not
    // offered to other handlers.
    return TRUE;
}

void CMainFrame::OnBack()
{
    int kind = 0;
    // With an empty history Pop gives FALSE and nothing happens. TRUE marks the switch as a step
    // back for RecordSwitch.
    if (m_History.Pop(kind))
        ShowPage(kind, TRUE);
}

// A new language or date format: the groups and the page are built again
// in it.
void CMainFrame::OnChooseLanguage()
{
    const CString file = GetUniAppConfig().m_strLanguageFile;
    if (file.IsEmpty() || !ChooseLanguage(file, this))
        return;
    // The groups are loaded before ShowPage, so the rebuilt page finds them in the new language.
    LoadContactGroups();
    GiveLabelSample();
    ShowPage(m_nCurrentKind, TRUE);
    // ShowPage sets the title only when it succeeds; this also covers a switch that failed or was
    // postponed.
    SetWindowText(GetTranslatedString(IDS_APP_TITLE));
}

void CMainFrame::OnSearch()
{
    // Stays all zero when the bar or its search item is missing, and the popup then gets the
    // position 0, 0.
    RECT button = {0, 0, 0, 0};
    CMetroBarCtrl& bar = m_CommandBar.m_mainBar;
    if (bar.m_hWnd && bar.FindItem(ID_SEARCH) >= 0) {
        button = bar.ItemOf(ID_SEARCH).rect;
        ::MapWindowPoints(bar.m_hWnd, nullptr, (POINT*)&button, 2);
    }
    CSuchenDlg popup(this);
    popup.m_nX = button.left;
    popup.m_nY = button.bottom;
    CAdressenDlg* contacts = m_pHost ? dynamic_cast<CAdressenDlg*>(m_pHost->m_pPage) : nullptr;
    // True only when the contacts page is showing and already has a search text; on another page
    // the cast gives null.
    popup.m_bSearchActive = contacts && !contacts->m_strSearch.IsEmpty();
    if (popup.DoModal() != IDOK)
        return;
    if (popup.m_bAllGroups)
        SetGroupFilter(GROUP_FILTER_ALL);
    // Must be set before ShowPage, which creates the contacts page that is to show the matches.
    PendingSearchText() = SearchPopupText();
    ShowPage(VIEW_KONTAKTE, FALSE);
}

void CMainFrame::OnUpdateBack(CCmdUI* ui)
{
    ui->Enable(!m_History.IsEmpty());
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kShowPageLater) {
        ShowPage((int)wParam, lParam != 0);
        return 0;
    }
    if (g_brevantoMessage != 0 && message == g_brevantoMessage) {
        // Only the program whose number was sent closes itself; a frame with another number still
        // answers 1 and keeps running.
        if (wParam == (WPARAM)GetUniAppConfig().m_nProgramNumber && m_hWnd)
            PostMessage(WM_COMMAND, ID_APP_EXIT);
        return 1;
    }
    return CNewFrame::WindowProc(message, wParam, lParam);
}

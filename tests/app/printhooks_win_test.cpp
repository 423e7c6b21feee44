// The hooks the start-up installs for printing: the settings page's print
// options tile opens the options dialog, the contacts' memo and card print
// at once, and the gallery printouts land in the print documents and call
// up the preview page.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "app/optionhooks.h"
#include "app/printhooks.h"
#include "app/services_win.h"
#include "fw/winapp.h"
#include "contacts/adress.h"
#include "contacts/adressendlg.h"
#include "contacts/carddlg.h"
#include "print/druckenoptiondlg.h"
#include "print/einzeletikettdlg.h"
#include "print/printdialog.h"
#include "print/printdoc.h"
#include "res/resource.h"
#include "ui/core/theme.h"
#include "ui/markup/dlgmarkup.h"

namespace {

// Stays null until the enumeration below finds the dialog. The test clears it first, so a handle
// from an earlier run can't pass for a new one.
HWND g_optionsDialog = nullptr;

// The dialog is recognised by two controls it contains and not by its title. Returning FALSE stops
// the enumeration at the first match.
BOOL CALLBACK FindOptionsDialog(HWND wnd, LPARAM)
{
    if (::GetDlgItem(wnd, IDC_MARGIN_LEFT) && ::GetDlgItem(wnd, IDC_LIST_FONT_SIZE)) {
        g_optionsDialog = wnd;
        return FALSE;
    }
    return TRUE;
}

// Answers the modal options dialog with Cancel once it is up.
void CALLBACK CancelOptions(HWND, UINT, UINT_PTR timer, DWORD)
{
    ::EnumThreadWindows(::GetCurrentThreadId(), FindOptionsDialog, 0);
    // The timer may fire before the dialog exists; then nothing happens and the next tick looks
    // again. The timer is stopped before the command is posted, so Cancel is sent once, and
    // posting lets this callback return before the dialog closes.
    if (g_optionsDialog) {
        ::KillTimer(nullptr, timer);
        ::PostMessageA(g_optionsDialog, WM_COMMAND, IDCANCEL, 0);
    }
}

HWND g_labelDialog = nullptr;

BOOL CALLBACK FindLabelDialog(HWND wnd, LPARAM)
{
    if (::GetDlgItem(wnd, IDC_LABEL_COUNT) && ::GetDlgItem(wnd, IDC_LABEL_PREVIEW)) {
        g_labelDialog = wnd;
        return FALSE;
    }
    return TRUE;
}

// Asks for two labels in the single label dialog once it is up.
void CALLBACK TwoLabels(HWND, UINT, UINT_PTR timer, DWORD)
{
    ::EnumThreadWindows(::GetCurrentThreadId(), FindLabelDialog, 0);
    // The count is set directly, before OK is posted, so the dialog already holds "2" when it
    // handles OK.
    if (g_labelDialog) {
        ::KillTimer(nullptr, timer);
        ::SetDlgItemTextA(g_labelDialog, IDC_LABEL_COUNT, "2");
        ::PostMessageA(g_labelDialog, WM_COMMAND, IDOK, 0);
    }
}

// Gives each test the contact services, the options tile handler, empty print documents and a main
// window. All of these are reached through globals, so TearDown has to undo what SetUp installs.
class PrintHooksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The global keeps pointing at a member of this fixture, so TearDown must clear it before
        // the fixture is destroyed.
        SetContactServices(&m_services);
        SetOptionTileHandler(ID_PRINT_OPTIONS, &RunPrintOptionsTile);
        ResetPrintDocuments();
        RECT r = {0, 0, 400, 300};
        // The window is never shown; it serves as owner for the dialogs and as the queue in which
        // PreviewAsked looks for the posted command.
        ASSERT_TRUE(m_main.CreateEx(0, nullptr, "hauptfenster", WS_POPUP, r, nullptr, 0));
        m_app.m_pMainWnd = &m_main;
    }
    void TearDown() override
    {
        // The application must let go of the window before it is destroyed, or code that asks for
        // the main window would get a dead one.
        m_app.m_pMainWnd = nullptr;
        m_main.DestroyWindow();
        ResetPrintDocuments();
        SetContactServices(nullptr);
        SetOptionTileHandler(ID_PRINT_OPTIONS, nullptr);
    }
    // Whether the preview command was posted to the main window.
    bool PreviewAsked()
    {
        MSG msg;
        bool asked = false;
        // The loop takes out all waiting WM_COMMAND messages, not only the matching one, so a
        // later call reports just what was posted since. For the same reason a second call without
        // new printing returns false.
        while (::PeekMessageA(&msg, m_main.m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE))
            asked = asked || LOWORD(msg.wParam) == ID_VIEW_DRUCKEN;
        return asked;
    }
    CWinContactServices m_services;
    CWinApp m_app;
    CWnd m_main;
};

TEST_F(PrintHooksTest, ThePrintOptionsTileOpensTheOptionsDialog)
{
    const OptionTileHandler handler = GetOptionTileHandler(ID_PRINT_OPTIONS);
    ASSERT_NE(handler, nullptr);
    g_optionsDialog = nullptr;
    // A timer without a window runs its callback from whichever message loop of the thread is
    // active, here the modal dialog's own. That is how the test can answer while the handler call
    // below is blocked.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, CancelOptions);
    EXPECT_EQ(handler(&m_main), 0) << "Cancel stores nothing";
    ::KillTimer(nullptr, timer);
    EXPECT_NE(g_optionsDialog, nullptr) << "the options dialog was shown";
}

// The memo and card print while the editor or the card is up: through the
// print dialog, owned by them, and never by way of the preview page, which
// would replace the page below the modal window.
HWND g_printOwner = nullptr;
int g_printAsked = 0;

// Stands in for the system's print dialog. FALSE is what PrintDlg returns on Cancel, so the job
// ends before a printer is needed.
BOOL WINAPI NoteOwnerAndCancel(LPPRINTDLGA pd)
{
    g_printOwner = pd->hwndOwner;
    ++g_printAsked;
    return FALSE;
}

TEST_F(PrintHooksTest, MemoAndCardPrintAtOnceThroughThePrintDialogOfTheirOwner)
{
    ASSERT_TRUE(IsContactPrintingAvailable());
    SetPrintDialogFunctionForTest(NoteOwnerAndCancel);
    CStringArray lines;
    lines.Add("Name\tM\xFCller");
    // The calls are wrapped so that the memo and the card go through the same checks; each runs
    // only when the loop below invokes it, after the counters are reset.
    const std::vector<std::function<BOOL()>> prints = {
        [&] { return PrintContactMemo("Erste Zeile\r\nZweite Zeile", &m_main); },
        [&] { return PrintContactCard(lines, &m_main); },
    };
    for (size_t i = 0; i < prints.size(); ++i) {
        g_printOwner = nullptr;
        g_printAsked = 0;
        EXPECT_FALSE(prints[i]()) << i << ": cancelled in the print dialog";
        EXPECT_EQ(g_printAsked, 1) << i;
        EXPECT_EQ(g_printOwner, m_main.m_hWnd) << i << ": the asking window owns the print dialog";
        EXPECT_FALSE(PreviewAsked()) << i << ": no preview page";
        // SetUp emptied the preview documents, so a count of 0 shows that direct printing builds
        // its pages elsewhere.
        EXPECT_EQ(g_PrintDocPortrait.GetItemCount(), 0) << i << ": the preview's documents stay as they were";
    }
    // The replacement is global to the process; later tests must not run into it.
    SetPrintDialogFunctionForTest(nullptr);
}

TEST_F(PrintHooksTest, GalleryPrintoutsFillBothOrientationsAndTheTitle)
{
    const CCardPrintService* service = GetContactServices().GetCardPrintService();
    ASSERT_NE(service, nullptr);
    ASSERT_TRUE(service->show);
    ASSERT_TRUE(service->measure.lineHeight);
    EXPECT_GT(service->measure.lineHeight(10), 0);
    CString path;
    int w = 0, h = 0;
    // A missing picture is reported by a false return, so the gallery can lay out its page without
    // it.
    EXPECT_FALSE(service->measure.image("gibtsnicht.jpg", path, w, h));
    CCardPrintout portrait;
    portrait.pageLayout = RECT{0, 0, 2100, 2970};
    CCardPrintItem text;
    text.rect = RECT{100, 100, 900, 160};
    text.text = "Hochformat";
    text.points = 10;
    portrait.items.push_back(text);
    // The copy differs from the upright layout only in page size and text, so a mix-up of the two
    // documents would show in the checks below.
    CCardPrintout landscape = portrait;
    landscape.pageLayout = RECT{0, 0, 2970, 2100};
    landscape.items[0].text = "Querformat";
    ASSERT_TRUE(service->show(CARD_PRINTOUT_GALLERY, portrait, landscape, "Gruppe Freunde"));
    EXPECT_TRUE(PreviewAsked());
    EXPECT_TRUE(g_LandscapeAvailable);
    EXPECT_STREQ(g_PrintTitle.GetString(), "Gruppe Freunde");
    ASSERT_EQ(g_PrintDocLandscape.GetItemCount(), 1);
    EXPECT_STREQ(g_PrintDocLandscape.GetItem(0).m_strText.GetString(), "Querformat");
    EXPECT_EQ(g_PrintDocLandscape.m_rcPage.right, 2970);

    // The preview command is posted to the main window; without one there is no receiver, and show
    // must report failure.
    m_app.m_pMainWnd = nullptr;
    EXPECT_FALSE(service->show(CARD_PRINTOUT_INDEX, portrait, landscape, "")) << "no main window, no preview";
}

TEST_F(PrintHooksTest, ASheetLabelOfOneContactAsksTheCountAndGoesToThePreview)
{
    CAdress record;
    record.feld[3] = "Anna de Vries";
    record.feld[4] = "Kerkstraat 7";
    g_labelDialog = nullptr;
    // The start position on the label sheet is a global that outlives a single printout, so it is
    // set here to keep the result independent of earlier tests.
    g_nLabelStart = 0;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, TwoLabels);
    EXPECT_TRUE(PrintLabelOfContact(record, &m_main));
    ::KillTimer(nullptr, timer);
    EXPECT_NE(g_labelDialog, nullptr);
    EXPECT_TRUE(PreviewAsked());
    int labels = 0;
    // Each label carries the street once, so the number of items containing it equals the number
    // of labels. Find returns -1 when the text is absent, and the comparison adds 0 or 1.
    for (int i = 0; i < g_PrintDocPortrait.GetItemCount(); ++i)
        labels += g_PrintDocPortrait.GetItem(i).m_strText.Find("Kerkstraat 7") >= 0;
    EXPECT_EQ(labels, 2);
}


// The print dialog of a label printed from the card: the labels of the
// document it was asked for are counted, and the job goes to the default
// printer (the test run's queue), or is cancelled there without one.
std::atomic<int> g_printDialogs{0};
// Written on the user interface thread while a second thread plays the user. That thread polls
// g_printDialogs, so the counters are atomic.
std::atomic<int> g_labelsAtPrint{0};
std::vector<CString> g_printMessages;

BOOL WINAPI CountLabelsAndPrint(LPPRINTDLGA pd)
{
    int labels = 0;
    for (int i = 0; i < g_PrintDocPortrait.GetItemCount(); ++i)
        labels += g_PrintDocPortrait.GetItem(i).m_strText.Find("Kerkstraat 7") >= 0;
    // Stored before the dialog counter goes up: whoever sees g_printDialogs at 1 can rely on the
    // label count being there.
    g_labelsAtPrint = labels;
    ++g_printDialogs;
    char printer[256] = "";
    DWORD size = sizeof printer;
    if (!::GetDefaultPrinterA(printer, &size))
        return FALSE;
    // The device context is handed over in hDC, as PrintDlg does when asked to return one. If it
    // can't be created the function answers FALSE, which counts as Cancel.
    pd->hDC = ::CreateDCA("WINSPOOL", printer, nullptr, nullptr);
    return pd->hDC != nullptr;
}

void RecordPrintMessage(const CString& text)
{
    g_printMessages.push_back(text);
}

// A visible top-level window of the thread that answers the test, polled.
HWND WaitForThreadWindow(DWORD thread, const std::function<bool(HWND)>& wanted, DWORD timeoutMs)
{
    // Carries the condition in and the window out through the single LPARAM of the enumeration.
    // The callback must be a plain function pointer, so its lambda can't capture anything.
    struct Search {
        const std::function<bool(HWND)>* wanted;
        HWND found;
    } search = {&wanted, nullptr};
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives
    // 32 ms. The loop looks at least once, even with a timeout of 0.
    const DWORD start = ::GetTickCount();
    do {
        ::EnumThreadWindows(
            thread,
            [](HWND wnd, LPARAM lp) -> BOOL {
                Search* s = reinterpret_cast<Search*>(lp);
                // Visibility is checked first, so a dialog still being built isn't taken for one
                // that can be answered.
                if (!::IsWindowVisible(wnd) || !(*s->wanted)(wnd))
                    return TRUE;
                s->found = wnd;
                return FALSE;
            },
            (LPARAM)&search);
        if (search.found)
            return search.found;
        ::Sleep(20);
    } while (::GetTickCount() - start < timeoutMs);
    return nullptr;
}

bool IsClass(HWND wnd, const char* name)
{
    // If the class name can't be read the buffer stays empty and the comparison simply fails.
    char text[64] = "";
    ::GetClassNameA(wnd, text, sizeof text);
    return lstrcmpA(text, name) == 0;
}

// Posts the press and the release, as a real key stroke would. The keys go into the window's
// queue, so the caller doesn't wait for their effect.
void PostKey(HWND wnd, UINT vk)
{
    ::PostMessageA(wnd, WM_KEYDOWN, vk, 1);
    ::PostMessageA(wnd, WM_KEYUP, vk, 0xC0000001);
}

TEST_F(PrintHooksTest, TheCardsLabelCommandIsOnAndPrintsTheLabelsAtOnce)
{
    // Theme, markup and common controls must be in place before the card is built, because the
    // fixture doesn't set them up.
    ApplyApplicationTheme(0);
    InstallKitMarkup();
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    SetPrintDialogFunctionForTest(CountLabelsAndPrint);
    SetPrintMessageFunctionForTest(RecordPrintMessage);
    g_printMessages.clear();
    g_printDialogs = 0;
    g_labelsAtPrint = 0;
    CAdress record;
    record.feld[3] = "Anna de Vries";
    record.feld[4] = "Kerkstraat 7";
    CAdressShowDlg card(record, &m_main);

    // As the user: "Bearbeiten", the menu's last item "Etikett drucken",
    // two labels in the single label dialog.
    const DWORD uiThread = ::GetCurrentThreadId();
    UINT labelState = MF_GRAYED;
    bool menuShown = false, labelDialogShown = false;
    // DoModal blocks this thread until the card closes, so the clicks must come from another one.
    // It writes its findings into locals, which are read only after join.
    std::thread user([&] {
        HWND shown = WaitForThreadWindow(
            uiThread, [](HWND wnd) { return ::GetDlgItem(wnd, IDC_CARD_EDIT) && ::GetDlgItem(wnd, IDC_CARD_TABS); },
            10000);
        if (!shown)
            return;
        ::PostMessageA(shown, WM_COMMAND, MAKEWPARAM(IDC_CARD_EDIT, BN_CLICKED),
                       (LPARAM)::GetDlgItem(shown, IDC_CARD_EDIT));
        // The click was posted and not sent: the open menu runs its own loop, and a sent message
        // might not return until the menu closed. "#32768" is the window class of system menus.
        HWND menu = WaitForThreadWindow(
            uiThread, [](HWND wnd) { return IsClass(wnd, "#32768"); }, 60000);
        menuShown = menu != nullptr;
        if (menu) {
            // The state is read before a key is pressed, because the menu goes away once an item
            // is chosen. GetMenuState returns -1 for a command the menu doesn't have.
            HMENU items = (HMENU)::SendMessageA(menu, MN_GETHMENU, 0, 0);
            labelState = ::GetMenuState(items, ID_CARD_LABEL, MF_BYCOMMAND);
            // With nothing selected, Up wraps round to the last item and Return chooses it. This
            // relies on the label command being last in the menu.
            PostKey(menu, VK_UP);
            PostKey(menu, VK_RETURN);
        }
        HWND dialog = WaitForThreadWindow(
            uiThread, [](HWND wnd) { return ::GetDlgItem(wnd, IDC_LABEL_COUNT) && ::GetDlgItem(wnd, IDC_LABEL_PREVIEW); },
            60000);
        labelDialogShown = dialog != nullptr;
        // The text is sent, so it is in place before OK is handled; OK is posted, because it leads
        // on to printing and would hold up this thread.
        if (dialog) {
            ::SendMessageA(::GetDlgItem(dialog, IDC_LABEL_COUNT), WM_SETTEXT, 0, (LPARAM) "2");
            ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
            // Waits until the print dialog function has been called, for at most 60 seconds, so
            // the card isn't told to close while the label is still on its way.
            for (const DWORD start = ::GetTickCount();
                 g_printDialogs == 0 && ::GetTickCount() - start < 60000;)
                ::Sleep(20);
        }
        // The card stays after the label; closed here.
        ::SendMessageTimeoutA(shown, WM_NULL, 0, 0, SMTO_NORMAL, 60000, nullptr);
        ::PostMessageA(shown, WM_COMMAND, IDCANCEL, 0);
    });
    // IDCANCEL comes from the helper's last message, which shows that the card was still open
    // after the label was printed.
    EXPECT_EQ(card.DoModal(), IDCANCEL);
    user.join();
    // The hooks are restored before the first ASSERT, since a failing ASSERT leaves the test at
    // once and would keep them installed for the next one.
    SetPrintDialogFunctionForTest(nullptr);
    SetPrintMessageFunctionForTest(nullptr);

    ASSERT_TRUE(menuShown) << "the card's menu";
    EXPECT_NE(labelState, (UINT)-1) << "the menu has the label command";
    EXPECT_EQ(labelState & (MF_GRAYED | MF_DISABLED), 0u) << "the label command is on";
    ASSERT_TRUE(labelDialogShown) << "the single label dialog";
    // Exactly one dialog for two labels: the copies are part of one document and not separate
    // jobs.
    EXPECT_EQ(g_printDialogs, 1) << "printed at once, through the print dialog";
    EXPECT_EQ(g_labelsAtPrint, 2);
    EXPECT_TRUE(g_printMessages.empty()) << "no failure reported";
    EXPECT_FALSE(PreviewAsked()) << "not the preview page";
}

}  // namespace

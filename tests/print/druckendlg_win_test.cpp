// The print preview page in a window: what it shows when it opens, the page
// bar's steps, the commands' states, the orientation and zoom switches, and
// its outputs - printing the document shown, the PDF file of the portrait
// document and the mailed PDF with the same text fitting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/folders.h"
#include "base/platformhelpers.h"
#include "fw/cmdui.h"
#include "fw/osenv.h"
#include "fw/winapp.h"
#include "print/druckendlg.h"
#include "print/mapimail.h"
#include "print/pdfwriter.h"
#include "print/printdialog.h"
#include "print/printdoc.h"
#include "res/resource.h"
#include "tests/common/scratch_dir.h"
#include "tests/ui/kittest.h"
#include "ui/controls/htmltextctrl.h"
#include "ui/core/theme.h"

namespace {

using namespace kittest;

// Takes the place of a menu item or button when an update handler runs. A value of -1 means the
// handler never set that state, which differs from setting it to 0.
class RecordingUI : public CCmdUI {
public:
    explicit RecordingUI(UINT id) { m_nID = id; }
    int enabled = -1, checked = -1;
    void Enable(BOOL on) override
    {
        enabled = on ? 1 : 0;
        // Marks in the base class that a handler has decided the enabled state, since this
        // override takes the place of the base function.
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int check) override { checked = check; }
    void SetText(LPCSTR) override {}
};

// Messages the print code would show to the user, collected in order so that no box waits for a
// click.
std::vector<CString> g_told;
void Record(const CString& text)
{
    g_told.push_back(text);
}

// What the last mail handed over, and the answer the fake gives back. Reset it before each case,
// because calls and files add up.
struct Mailed {
    int calls = 0;
    std::string subject;
    std::vector<std::string> files;
    ULONG answer = SUCCESS_SUCCESS;
} g_mail;

ULONG WINAPI FakeSendMail(LHANDLE, ULONG_PTR, lpMapiMessage message, FLAGS, ULONG)
{
    ++g_mail.calls;
    // Subject and paths are copied as strings, because the message belongs to the caller and need
    // not outlive the call.
    g_mail.subject = message->lpszSubject ? message->lpszSubject : "";
    for (ULONG i = 0; i < message->nFileCount; ++i)
        g_mail.files.push_back(message->lpFiles[i].lpszPathName);
    // The test picks this value to play success, a user's abort or a failure.
    return g_mail.answer;
}

// What the print dialog was offered. An orientation of 0 means that no printer settings came with
// it.
struct PrintAsked {
    int calls = 0;
    short orientation = 0;
    bool pageNumbers = false;
} g_print;

// The print dialog, answered with Cancel after noting what it was offered.
BOOL WINAPI CancelPrint(LPPRINTDLGA pd)
{
    ++g_print.calls;
    // The flag is a negative one: the dialog offers a page range when PD_NOPAGENUMS is not set.
    g_print.pageNumbers = !(pd->Flags & PD_NOPAGENUMS);
    // The settings handle may be null, for example without a printer, and it is movable memory
    // that must be locked before reading.
    if (pd->hDevMode) {
        if (DEVMODEA* mode = static_cast<DEVMODEA*>(::GlobalLock(pd->hDevMode))) {
            g_print.orientation = mode->dmOrientation;
            ::GlobalUnlock(pd->hDevMode);
        }
    }
    // PrintDlg returns FALSE on Cancel, so nothing is sent to a printer.
    return FALSE;
}

void AddPages(CPrintDocument& doc, int pages, const char* text)
{
    // Breaks stand between pages, not after them: three pages need two breaks, and the first page
    // has none before it.
    for (int page = 0; page < pages; ++page) {
        if (page)
            doc.NewItem()->m_nKind = kItemPageBreak;
        // The text sits 100 lower on each further page, so the pages differ from one another,
        // while the black box stays in place.
        RECT r = {200, 200 + 100 * page, 1800, 400 + 100 * page};
        doc.AddText(text, &r, 0x20, 12, FALSE);
        doc.AddFilledRect(RGB(0, 0, 0), 200, 1000, 1000, 1500);
    }
}

// Opens the page in a hidden parent window with messages, mail and print dialog replaced by the
// fakes above. The documents and switches are globals, so they are reset both before and after
// each test. A test fills them first and then calls Open, as the page takes over page counts,
// frame colour and orientation when it is created.
class DruckenPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tables are emptied before the theme is applied, so the window does not depend on a
        // theme left by an earlier test.
        ResetThemeTables();
        ApplyApplicationTheme(0);
        ResetPrintDocuments();
        g_PreviewZoom = false;
        g_told.clear();
        g_mail = Mailed();
        g_print = PrintAsked();
        SetPrintMessageFunctionForTest(Record);
        SetMapiForTest(nullptr, FakeSendMail);
        SetPrintDialogFunctionForTest(CancelPrint);
        RECT r = {0, 0, 900, 700};
        // Hidden: the tests of other programs on the display keep the focus.
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "druckvorschau", WS_POPUP, r, nullptr, 0));
    }
    void TearDown() override
    {
        // A test need not have opened the page. If it did, the page goes before its parent, and
        // both go before the documents that the previews point to are reset.
        if (m_page.m_hWnd)
            m_page.DestroyWindow();
        m_parent.DestroyWindow();
        // Null takes the fakes out again, so tests of other fixtures don't end up in these
        // recorders.
        SetPrintMessageFunctionForTest(nullptr);
        SetMapiForTest(nullptr, nullptr);
        SetPrintDialogFunctionForTest(nullptr);
        SetFileDialogFunctionsForTest(nullptr, nullptr);
        ResetPrintDocuments();
        g_PreviewZoom = false;
        ResetThemeTables();
    }
    void Open()
    {
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(m_page.Create(IDD_DRUCKEN_PAGE, &m_parent));
        m_page.MoveWindow(0, 0, 900, 700, TRUE);
    }
    std::string BarText() { return std::string(m_page.GetDlgItem(IDC_PREVIEW_PAGEBAR)->GetWindowText()); }
    // A click on an arrow of the page bar, as the bar reports it.
    void Arrow(int arrow)
    {
        // The page reads the arrow from the bar when the command arrives, so it must be set before
        // the message: 0 is previous, 1 is next and -1 is the text between them.
        m_page.PageBar()->m_nArrowHit = arrow;
        m_page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PREVIEW_PAGEBAR, 0), 0);
    }
    RecordingUI State(UINT id)
    {
        // Asks the page in the way a menu does before it opens. The recorder comes back by value,
        // with -1 wherever no handler answered.
        RecordingUI ui(id);
        m_page.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        return ui;
    }
    void Command(UINT id) { m_page.SendMessage(WM_COMMAND, id, 0); }

    CWnd m_parent;
    CDruckenDlg m_page;
};

TEST_F(DruckenPageTest, OpensOnThePortraitDocumentsFirstPage)
{
    AddPages(g_PrintDocPortrait, 3, "Hochformat");
    AddPages(g_PrintDocLandscape, 1, "Querformat");
    // Set before Open, because both documents receive the frame colour when the page is created.
    g_PreviewFrameColor = RGB(1, 2, 3);
    Open();
    EXPECT_EQ(BarText(), "<h1>Seite 1 von 3");
    EXPECT_TRUE(m_page.PageBar()->m_bArrows);
    EXPECT_TRUE(m_page.PageBar()->m_bArrowsEnabled);
    EXPECT_TRUE(g_PrintDocPortrait.m_bPageRange) << "more than one page offers a range";
    // Each document gets its own range flag at opening, including the one that is not on screen.
    EXPECT_FALSE(g_PrintDocLandscape.m_bPageRange);
    EXPECT_EQ(g_PrintDocPortrait.m_clrFrame, RGB(1, 2, 3));
    EXPECT_EQ(g_PrintDocLandscape.m_clrFrame, RGB(1, 2, 3));
    EXPECT_EQ(m_page.m_PreviewPortrait.m_pDocument, &g_PrintDocPortrait);
    EXPECT_EQ(m_page.m_PreviewLandscape.m_pDocument, &g_PrintDocLandscape);
    // The style bit is tested instead of IsWindowVisible, which would be false for both previews
    // because the parent is hidden.
    EXPECT_TRUE(m_page.m_PreviewPortrait.GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(m_page.m_PreviewLandscape.GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(m_page.m_PreviewPortrait.GetStyle() & WS_VSCROLL);
}

TEST_F(DruckenPageTest, OnePagePrintoutHasDisabledArrows)
{
    AddPages(g_PrintDocPortrait, 1, "Eine Seite");
    Open();
    EXPECT_EQ(BarText(), "<h1>Seite 1 von 1");
    EXPECT_FALSE(m_page.PageBar()->m_bArrowsEnabled);
    // The message goes straight to the page, past the disabled bar, so the page itself has to
    // refuse a step beyond the last page.
    Arrow(1);
    EXPECT_EQ(BarText(), "<h1>Seite 1 von 1");
}

TEST_F(DruckenPageTest, LandscapeShownFirstOpensOnIt)
{
    AddPages(g_PrintDocPortrait, 1, "Hochformat");
    AddPages(g_PrintDocLandscape, 2, "Querformat");
    // Both switches are set before Open; the page then counts and shows the landscape document
    // from the start.
    g_LandscapeAvailable = true;
    g_LandscapeShown = true;
    Open();
    EXPECT_EQ(BarText(), "<h1>Seite 1 von 2");
    EXPECT_FALSE(m_page.m_PreviewPortrait.GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(m_page.m_PreviewLandscape.GetStyle() & WS_VISIBLE);
}

TEST_F(DruckenPageTest, PageBarStepsWithinThePrintout)
{
    AddPages(g_PrintDocPortrait, 3, "Seite");
    Open();
    // The text counts pages from 1, while m_nPage counts from 0. A step past either end leaves
    // both unchanged.
    const struct {
        int arrow;
        const char* text;
        int page;
    } steps[] = {
        {0, "<h1>Seite 1 von 3", 0},  // previous on the first page
        {1, "<h1>Seite 2 von 3", 1},
        {1, "<h1>Seite 3 von 3", 2},
        {1, "<h1>Seite 3 von 3", 2},   // next on the last page
        {-1, "<h1>Seite 3 von 3", 2},  // a click on the text
        {0, "<h1>Seite 2 von 3", 1},
    };
    for (const auto& s : steps) {
        Arrow(s.arrow);
        EXPECT_EQ(BarText(), s.text) << s.arrow;
        EXPECT_EQ(m_page.m_PreviewPortrait.m_nPage, s.page) << s.arrow;
    }
    // The bar reports a click on its text with the arrow of the last click.
    Arrow(1);
    m_page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PREVIEW_PAGEBAR, 0), 0);
    EXPECT_EQ(BarText(), "<h1>Seite 3 von 3") << "one arrow click, one step";
}

TEST_F(DruckenPageTest, CommandStatesFollowTheDocumentShown)
{
    AddPages(g_PrintDocPortrait, 1, "Hochformat");
    AddPages(g_PrintDocLandscape, 1, "Querformat");
    Open();
    // Expected states in the recorder's terms: 1 on, 0 off. Landscape can be chosen only if such a
    // printout exists, and zoom only while portrait is shown.
    const struct {
        bool available, shown, zoom;
        int pdf, mail, zoomOn, zoomCheck, landscape, landscapeCheck;
    } cases[] = {
        {false, false, false, 1, 1, 1, 0, 0, 0},
        {true, false, true, 1, 1, 1, 1, 1, 0},
        // Without the PDF library the mail goes only from the portrait document.
        {true, true, false, 0, 0, 0, 0, 1, 1},
    };
    for (const auto& c : cases) {
        // The globals change while the page stays open, so the handlers have to read them at each
        // query instead of keeping a copy from the opening.
        g_LandscapeAvailable = c.available;
        g_LandscapeShown = c.shown;
        g_PreviewZoom = c.zoom;
        EXPECT_EQ(State(ID_CREATE_PDF).enabled, c.pdf);
        EXPECT_EQ(State(ID_PDF_MAIL).enabled, c.mail);
        EXPECT_EQ(State(ID_ZOOM).enabled, c.zoomOn);
        EXPECT_EQ(State(ID_ZOOM).checked, c.zoomCheck);
        EXPECT_EQ(State(ID_LANDSCAPE).enabled, c.landscape);
        EXPECT_EQ(State(ID_LANDSCAPE).checked, c.landscapeCheck);
        // The -1 shows that the update handling never touches the print command.
        EXPECT_EQ(State(ID_PRINT).enabled, -1) << "printing is always possible";
    }
}

TEST_F(DruckenPageTest, OrientationSwitchStartsAtTheFirstPageZoomStaysWithPortrait)
{
    AddPages(g_PrintDocPortrait, 3, "Hochformat");
    AddPages(g_PrintDocLandscape, 2, "Querformat");
    Open();
    // Sent although the command is disabled in this state: the handler has to check for itself
    // that a landscape printout exists.
    Command(ID_LANDSCAPE);
    EXPECT_FALSE(g_LandscapeShown) << "no landscape printout, no switch";

    g_LandscapeAvailable = true;
    // Moves portrait to page 3, so that the return further down can show that a switch starts
    // again at page 1.
    Arrow(1);
    Arrow(1);
    Command(ID_ZOOM);
    EXPECT_TRUE(g_PreviewZoom);
    EXPECT_TRUE(m_page.m_PreviewPortrait.m_bZoom);
    Command(ID_LANDSCAPE);
    EXPECT_TRUE(g_LandscapeShown);
    EXPECT_EQ(BarText(), "<h1>Seite 1 von 2");
    EXPECT_EQ(m_page.m_PreviewLandscape.m_nPage, 0);
    // The global zoom stays on for portrait, but the landscape preview does not take it over.
    EXPECT_FALSE(m_page.m_PreviewLandscape.m_bZoom);
    EXPECT_TRUE(m_page.m_PreviewLandscape.GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(m_page.m_PreviewPortrait.GetStyle() & WS_VISIBLE);
    Command(ID_ZOOM);
    EXPECT_TRUE(g_PreviewZoom) << "zoom is ignored while landscape is shown";

    Command(ID_LANDSCAPE);
    EXPECT_FALSE(g_LandscapeShown);
    EXPECT_EQ(BarText(), "<h1>Seite 1 von 3");
    EXPECT_EQ(m_page.m_PreviewPortrait.m_nPage, 0);
    // Zoom survives the trip to landscape and back, as the global was left alone meanwhile.
    EXPECT_TRUE(m_page.m_PreviewPortrait.m_bZoom);
    Command(ID_ZOOM);
    EXPECT_FALSE(g_PreviewZoom);
    EXPECT_FALSE(m_page.m_PreviewPortrait.m_bZoom);
}

TEST_F(DruckenPageTest, ZoomIsKeptForTheNextOpening)
{
    AddPages(g_PrintDocPortrait, 1, "Hochformat");
    g_PreviewZoom = true;
    Open();
    EXPECT_TRUE(m_page.m_PreviewPortrait.m_bZoom);
    RECT client;
    m_page.m_PreviewPortrait.GetClientRect(&client);
    Canvas canvas(client.right, client.bottom, RGB(255, 255, 255));
    DrawOnCanvas(m_page.m_PreviewPortrait, canvas);
    // A zoomed A4 page fills the width of the control and its height follows from 297 / 210: a
    // width of 840 gives 1188. One pixel is allowed for rounding.
    const int pageHeight = m_page.m_PreviewPortrait.m_rcPage.bottom - m_page.m_PreviewPortrait.m_rcPage.top;
    EXPECT_NEAR(pageHeight, client.right * 297 / 210, 1) << "as wide as the control";
    // Keeps the drawn preview as a picture for looking at; no comparison is made with it.
    canvas.Save("druckvorschau_zoom.png");
}

TEST_F(DruckenPageTest, PrintsTheDocumentShownInItsOrientation)
{
    // Two portrait pages and one landscape page, so the range option in the print dialog also
    // tells which document was passed on.
    AddPages(g_PrintDocPortrait, 2, "Hochformat");
    AddPages(g_PrintDocLandscape, 1, "Querformat");
    g_LandscapeAvailable = true;
    Open();
    Command(ID_PRINT);
    ASSERT_EQ(g_print.calls, 1);
    EXPECT_TRUE(g_print.pageNumbers);
    Command(ID_LANDSCAPE);
    Command(ID_PRINT);
    ASSERT_EQ(g_print.calls, 2);
    EXPECT_FALSE(g_print.pageNumbers) << "the one-page landscape document offers no range";
    // Checked only if the dialog was given printer settings; otherwise there is no orientation to
    // compare.
    if (g_print.orientation) {
        EXPECT_EQ(g_print.orientation, DMORIENT_LANDSCAPE);
    }
    EXPECT_TRUE(g_told.empty()) << "Cancel is silent";
}

// The name the save dialog was offered, and the path it should answer with. An empty path plays
// Cancel. SetUp does not reset this, so a test sets the path itself.
struct SaveAnswer {
    std::string proposed;
    std::string path;
} g_save;

BOOL WINAPI AnswerSave(LPOPENFILENAMEA ofn)
{
    // One buffer carries the proposal in and the chosen path out, so the proposal has to be noted
    // before it is overwritten.
    g_save.proposed = ofn->lpstrFile;
    if (g_save.path.empty())
        return FALSE;
    // lstrcpynA stops at the caller's buffer size and counts the closing null in it.
    lstrcpynA(ofn->lpstrFile, g_save.path.c_str(), ofn->nMaxFile);
    return TRUE;
}

// A text far wider than its rectangle: the fitted PDF shortens it.
void AddTooWideText(CPrintDocument& doc)
{
    // The rectangle is 300 wide, or 30 mm, far too little for this sentence at 12 pt. Without such
    // a text, the fitted and the unfitted PDF could not be told apart.
    RECT r = {200, 200, 500, 300};
    doc.AddText("Eine Zeile, die viel breiter ist als ihr Rahmen auf der Seite", &r, 0x20, 12, FALSE);
}

std::string PdfOf(CPrintDocument& doc, BOOL landscape, BOOL fit, ScratchDir& dir, const char* name)
{
    // The flag is put back after writing, so the command under test finds the document as it was
    // and has to choose the fitting itself.
    const BOOL was = doc.m_bFitTexts;
    doc.m_bFitTexts = fit;
    const CString path = dir.Path(name);
    // An EXPECT, because a fatal assertion can't be used in a function that returns a value.
    EXPECT_TRUE(doc.WritePdfFile(landscape, path, nullptr));
    doc.m_bFitTexts = was;
    return ReadFileBytes(path);
}

TEST_F(DruckenPageTest, PdfFileProposesKontakteAndFitsTheTexts)
{
    ScratchDir dir;
    AddTooWideText(g_PrintDocPortrait);
    g_PrintTitle = "Liste";
    SetFileDialogFunctionsForTest(AnswerSave, AnswerSave);
    g_save.path = std::string(dir.Path("gewaehlt.pdf"));
    Open();
    Command(ID_CREATE_PDF);
    EXPECT_EQ(g_save.proposed, "kontakte") << "whatever the print title";
    const std::string saved = ReadFileBytes(g_save.path.c_str());
    // Compares the whole file byte by byte, which works because writing the same document twice
    // gives the same bytes.
    EXPECT_EQ(saved, PdfOf(g_PrintDocPortrait, FALSE, TRUE, dir, "fit.pdf"));
    // Shows that fitting changes this document; otherwise the match above would prove nothing
    // about it.
    EXPECT_NE(saved, PdfOf(g_PrintDocPortrait, FALSE, FALSE, dir, "raw.pdf"));
    EXPECT_TRUE(g_told.empty());
}

// The program folder of the test: a fresh working folder with or without
// "tmp".
class MailFolder {
public:
    explicit MailFolder(bool withTmp)
    {
        // The old folder is remembered first, since the new one is built below it and the
        // destructor has to return there.
        m_old = fw::GetCurrentDir();
        m_dir = m_old + "\\t_mail_folder";
        fw::CreateDir(m_dir);
        fw::CreateDir(m_dir + "\\daten");
        if (withTmp)
            fw::CreateDir(m_dir + "\\tmp");
        ::SetCurrentDirectoryA(m_dir);
        // Folder lookups have to start afresh after each change of the working folder, or they
        // could still answer with the previous one.
        ResetProgramFoldersForTest();
    }
    // Leaves the folder before deleting it, because Windows does not remove the working folder of
    // a running process.
    ~MailFolder()
    {
        ::SetCurrentDirectoryA(m_old);
        ResetProgramFoldersForTest();
        // A folder must be empty before it can be removed, so the files go first. The entries "."
        // and ".." also reach DeleteFileA, which fails on folders and leaves them alone.
        for (const char* sub : {"\\tmp", "\\daten"}) {
            WIN32_FIND_DATAA found;
            const CString folder = m_dir + sub;
            HANDLE h = ::FindFirstFileA(folder + "\\*", &found);
            // Without "tmp" the search finds nothing, and there is no handle to read from or
            // close.
            if (h != INVALID_HANDLE_VALUE) {
                do {
                    ::DeleteFileA(folder + "\\" + found.cFileName);
                } while (::FindNextFileA(h, &found));
                ::FindClose(h);
            }
            fw::RemoveDir(folder);
        }
        fw::RemoveDir(m_dir);
    }
    CString Path(const char* sub) const { return m_dir + "\\" + sub; }

private:
    CString m_old;
    CString m_dir;
};

TEST_F(DruckenPageTest, PdfMailWritesTheFittedPdfIntoTmpAndHandsItOver)
{
    ScratchDir dir;
    AddTooWideText(g_PrintDocPortrait);
    // Both reference files are written before MailFolder changes the working folder, and before
    // the page opens.
    const std::string fitted = PdfOf(g_PrintDocPortrait, FALSE, TRUE, dir, "fit.pdf");
    const std::string raw = PdfOf(g_PrintDocPortrait, FALSE, FALSE, dir, "raw.pdf");
    ASSERT_NE(fitted, raw);
    MailFolder folder(true);
    // A "/" can't stand in a file name, so it becomes "_". The cleaned name serves as both file
    // name and mail subject.
    g_PrintTitle = "Kontakte 12/2026";
    Open();
    Command(ID_PDF_MAIL);
    ASSERT_EQ(g_mail.calls, 1);
    EXPECT_EQ(g_mail.subject, "Kontakte 12_2026.pdf");
    const CString path = folder.Path("tmp\\Kontakte 12_2026.pdf");
    ASSERT_EQ(g_mail.files, std::vector<std::string>{std::string(path)});
    EXPECT_EQ(ReadFileBytes(path), fitted) << "the same text fitting as the PDF file";
    EXPECT_TRUE(g_told.empty());
}

TEST_F(DruckenPageTest, PdfMailOutcomes)
{
    AddPages(g_PrintDocPortrait, 1, "Hochformat");
    // Without "tmp" the file goes to "daten". A user's abort in the mail program brings no
    // message, but a failure does. If the PDF can't be written, no mail is started at all. No
    // title is set here, so a fixed file name is used.
    const struct {
        bool tmp;
        bool blocked;  // the old file is held open
        ULONG answer;
        const char* where;
        int mails;
        // The expected text is split after \xFC because a hex escape takes in all hex digits that
        // follow, and the "be" of the next word would belong to it.
        const char* told;  // start of the message, null for none
    } cases[] = {
        {false, false, SUCCESS_SUCCESS, "daten\\Tabulon3.pdf", 1, nullptr},
        {true, false, MAPI_USER_ABORT, "tmp\\Tabulon3.pdf", 1, nullptr},
        {true, false, MAPI_E_FAILURE, "tmp\\Tabulon3.pdf", 1, "<h1>Pdf-Datei nicht \xFC"
                                                              "bergeben"},
        {true, true, SUCCESS_SUCCESS, "tmp\\Tabulon3.pdf", 0, "<h1>Fehler beim Erstellen der Pdf-Datei"},
    };
    // One page serves all cases, although the folders change between them: the target folder is
    // looked up at each command.
    Open();
    for (const auto& c : cases) {
        MailFolder folder(c.tmp);
        // Calls and files would add up over the cases, so the recorder starts empty each time and
        // then gets the answer for this case.
        g_mail = Mailed();
        g_mail.answer = c.answer;
        g_told.clear();
        const CString path = folder.Path(c.where);
        // Held open without sharing (the mail program still showing the
        // last one): the file cannot be replaced.
        HANDLE held = INVALID_HANDLE_VALUE;
        if (c.blocked) {
            ASSERT_TRUE(WriteFileBytes(path, "alt"));
            // A share mode of 0 refuses every other opening of the file until the handle is
            // closed.
            held = ::CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(held, INVALID_HANDLE_VALUE);
        }
        Command(ID_PDF_MAIL);
        EXPECT_EQ(g_mail.calls, c.mails) << c.where;
        if (!c.blocked) {
            // The first eight bytes are the header of a PDF file, enough to show that one was
            // written at this place.
            EXPECT_EQ(ReadFileBytes(path).substr(0, 8), "%PDF-1.4") << c.where;
        } else {
            ::CloseHandle(held);
            // Can be read only after the handle is closed, as the exclusive opening would keep
            // this read out too. Closing also lets MailFolder delete the file.
            EXPECT_EQ(ReadFileBytes(path), "alt") << "the old file stays";
        }
        if (c.told) {
            ASSERT_EQ(g_told.size(), 1u) << c.where;
            // rfind with position 0 looks only at the start of the text, so 0 means that the
            // message begins with the expected words.
            EXPECT_EQ(std::string(g_told[0]).rfind(c.told, 0), 0u) << std::string(g_told[0]);
        } else {
            EXPECT_TRUE(g_told.empty()) << c.where;
        }
    }
}

TEST_F(DruckenPageTest, ShowPrintPreviewPostsThePreviewCommand)
{
    // The preview is requested through the application's main window, so without one the call has
    // nowhere to post and returns FALSE.
    CWinApp app;
    EXPECT_FALSE(ShowPrintPreview()) << "no main window";
    app.m_pMainWnd = &m_parent;
    EXPECT_TRUE(ShowPrintPreview());
    MSG msg;
    // The command is posted, not sent, so it waits in the queue. Removing it here keeps it from
    // being dispatched later.
    EXPECT_TRUE(::PeekMessageA(&msg, m_parent.m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(LOWORD(msg.wParam), ID_VIEW_DRUCKEN);
    // The window belongs to the fixture, so the application lets go of it before it is destroyed
    // at the end of the test.
    app.m_pMainWnd = nullptr;
}

}  // namespace

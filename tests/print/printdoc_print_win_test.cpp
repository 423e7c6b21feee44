// Printing to real CUPS queues (cups-pdf) that tools/run-tests.sh starts:
// "PDF" prints the whole A4 page, "PDFRAND" declares margins. The print
// dialog is answered by the test with the queue, a page range or Cancel;
// cups-pdf's post-processing leaves each PDF's reading beside it
// (tools/cups-pdf-check.py), since this program cannot start the readers.

#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "print/addresslabel.h"
#include "print/kix.h"
#include "print/manuallayout.h"
#include "print/pdfdocument.h"
#include "print/pdfviewer.h"
#include "print/pdfwriter.h"
#include "print/printdialog.h"
#include "print/quickpdf.h"
#include "print/printdoc.h"
#include "tests/print/kix_raster.h"
#include "tools/e2e/printjobs.h"

namespace {

struct Answer {
    const char* printer = "PDF";
    bool cancel = false;
    int from = 0;  // 0: no range chosen
    int to = 0;
    // What the dialog was offered.
    int calls = 0;
    DWORD flags = 0;
    int orientation = 0;
    int maxPage = 0;
} g_answer;

std::vector<CString> g_messages;

void RecordMessage(const CString& text)
{
    g_messages.push_back(text);
}

std::vector<char> DevModeOf(const char* printer, int orientation)
{
    HANDLE handle = nullptr;
    std::vector<char> buffer;
    if (!::OpenPrinterA(const_cast<char*>(printer), &handle, nullptr))
        return buffer;
    const LONG size = ::DocumentPropertiesA(nullptr, handle, const_cast<char*>(printer), nullptr, nullptr, 0);
    if (size > 0) {
        buffer.resize(static_cast<size_t>(size));
        DEVMODEA* mode = reinterpret_cast<DEVMODEA*>(buffer.data());
        ::DocumentPropertiesA(nullptr, handle, const_cast<char*>(printer), mode, nullptr, DM_OUT_BUFFER);
        mode->dmFields |= DM_ORIENTATION;
        mode->dmOrientation = static_cast<short>(orientation);
        ::DocumentPropertiesA(nullptr, handle, const_cast<char*>(printer), mode, mode, DM_IN_BUFFER | DM_OUT_BUFFER);
    }
    ::ClosePrinter(handle);
    return buffer;
}

BOOL WINAPI AnswerPrintDialog(LPPRINTDLGA pd)
{
    ++g_answer.calls;
    g_answer.flags = pd->Flags;
    g_answer.maxPage = pd->nMaxPage;
    g_answer.orientation = 0;
    if (pd->hDevMode) {
        if (DEVMODEA* mode = static_cast<DEVMODEA*>(::GlobalLock(pd->hDevMode))) {
            g_answer.orientation = mode->dmOrientation;
            ::GlobalUnlock(pd->hDevMode);
        }
    }
    if (g_answer.cancel)
        return FALSE;
    std::vector<char> mode = DevModeOf(g_answer.printer, g_answer.orientation);
    pd->hDC = ::CreateDCA("WINSPOOL", g_answer.printer, nullptr,
                          mode.empty() ? nullptr : reinterpret_cast<DEVMODEA*>(mode.data()));
    if (g_answer.from > 0) {
        pd->Flags |= PD_PAGENUMS;
        pd->nFromPage = static_cast<WORD>(g_answer.from);
        pd->nToPage = static_cast<WORD>(g_answer.to);
    }
    return pd->hDC != nullptr;
}

// The findings of the next job that appears, waiting for cups-pdf.
e2e::PrintJob WaitForJob(const std::set<std::string>& before)
{
    return e2e::WaitForPrintJob(before, 120000);
}

// The findings of the next job that shows the word.
e2e::PrintJob WaitForJobWith(const std::set<std::string>& before, const std::string& word)
{
    return e2e::WaitForPrintJobWith(before, word, 120000);
}

class PrintToCups : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (e2e::PrintOut().empty())
            GTEST_SKIP() << "no test printer: run through tools/run-tests.sh, which starts CUPS";
        g_answer = Answer();
        g_messages.clear();
        SetPrintDialogFunctionForTest(AnswerPrintDialog);
        SetPrintMessageFunctionForTest(RecordMessage);
    }
    void TearDown() override
    {
        SetPrintDialogFunctionForTest(nullptr);
        SetPrintMessageFunctionForTest(nullptr);
    }
};

const RECT kBlock = {200, 300, 1000, 800};  // layout of page 1's black block

// Page 1: a black block alone; a guide line crosses all pages; pages 2 and
// 3 carry one word each. A leading break and two breaks in a row print no
// empty pages.
void FillThreePages(CPrintDocument& doc)
{
    doc.NewItem()->m_nKind = kItemPageBreak;
    doc.AddFilledRect(RGB(0, 0, 0), kBlock.left, kBlock.top, kBlock.right, kBlock.bottom);
    doc.m_clrLine = kNoColor;
    doc.AddLine(0, 1500, 2100, 2900);
    doc.NewItem()->m_nKind = kItemPageBreak;
    doc.NewItem()->m_nKind = kItemPageBreak;
    RECT r = {200, 300, 1900, 500};
    doc.AddText("Zwei", &r, 0x20, 20, TRUE);
    doc.AddLine(0, 1500, 2100, 2900);
    doc.NewItem()->m_nKind = kItemPageBreak;
    doc.AddText("Drei", &r, 0x20, 20, FALSE);
}

// Where page 1's block lands on the paper, in device pixels.
RECT ExpectedBlock(const char* printer, BOOL landscape)
{
    std::vector<char> mode = DevModeOf(printer, landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
    HDC dc = ::CreateDCA("WINSPOOL", printer, nullptr, reinterpret_cast<DEVMODEA*>(mode.data()));
    CPrintDocument doc;
    doc.FitToRect(5, 0, 0, ::GetDeviceCaps(dc, PHYSICALWIDTH), ::GetDeviceCaps(dc, PHYSICALHEIGHT));
    const RECT device = doc.TransformRect(kBlock);
    ::DeleteDC(dc);
    return device;  // on the paper: the offsets move the layout back
}

void ExpectBlockAt(const e2e::PrintJob& r, const RECT& device)
{
    ASSERT_FALSE(r.inks.empty());
    EXPECT_NEAR(r.inks[0].x0, device.left, 1);
    EXPECT_NEAR(r.inks[0].y0, device.top, 1);
    EXPECT_NEAR(r.inks[0].x1, device.right - 1, 1);
    EXPECT_NEAR(r.inks[0].y1, device.bottom - 1, 1);
}

TEST_F(PrintToCups, EveryPageWithItemsPrintsOnceWithoutGuideLines)
{
    CPrintDocument doc;
    FillThreePages(doc);
    const auto before = e2e::PrintChecks();
    ASSERT_TRUE(doc.Print(FALSE, nullptr));
    EXPECT_TRUE(g_messages.empty());
    EXPECT_EQ(g_answer.orientation, DMORIENT_PORTRAIT);
    EXPECT_TRUE(g_answer.flags & PD_NOPAGENUMS);
    EXPECT_TRUE(g_answer.flags & PD_NOSELECTION);
    const e2e::PrintJob r = WaitForJob(before);
    EXPECT_EQ(r.stderrText, "");
    ASSERT_EQ(r.pages, 3);
    for (const auto& size : r.sizes)
        EXPECT_EQ(size, std::make_pair(595, 842));
    ASSERT_EQ(r.inks.size(), 3u);
    for (const e2e::PrintInk& ink : r.inks)
        EXPECT_FALSE(ink.none) << "a blank page";
    ExpectBlockAt(r, ExpectedBlock("PDF", FALSE));
    EXPECT_TRUE(r.Has(2, "Zwei"));
    EXPECT_TRUE(r.Has(3, "Drei"));
    // The guide line would run down to the page's lower part.
    const int pageHeight = 842 * 300 / 72;
    EXPECT_LT(r.inks[1].y1, pageHeight / 4);
    EXPECT_FALSE(doc.m_bPrinting);
}

TEST_F(PrintToCups, LandscapeAndAPageRange)
{
    CPrintDocument doc;
    FillThreePages(doc);
    doc.m_rcPage = RECT{0, 0, 2970, 2100};
    doc.m_bPageRange = TRUE;
    g_answer.from = 4;  // pages 1 and 3 (from 1) are empty: 4 and 5 hold the words
    g_answer.to = 5;
    const auto before = e2e::PrintChecks();
    ASSERT_TRUE(doc.Print(TRUE, nullptr));
    EXPECT_EQ(g_answer.orientation, DMORIENT_LANDSCAPE);
    EXPECT_FALSE(g_answer.flags & PD_NOPAGENUMS);
    EXPECT_EQ(g_answer.maxPage, 5);
    const e2e::PrintJob r = WaitForJob(before);
    ASSERT_EQ(r.pages, 2);
    for (const auto& size : r.sizes)
        EXPECT_EQ(size, std::make_pair(842, 595));
    EXPECT_TRUE(r.Has(1, "Zwei"));
    EXPECT_TRUE(r.Has(2, "Drei"));
}

TEST_F(PrintToCups, TheLayoutIsCentredOnThePaperAlsoWithMargins)
{
    CPrintDocument doc;
    FillThreePages(doc);
    g_answer.printer = "PDFRAND";
    std::vector<char> mode = DevModeOf("PDFRAND", DMORIENT_PORTRAIT);
    HDC dc = ::CreateDCA("WINSPOOL", "PDFRAND", nullptr, reinterpret_cast<DEVMODEA*>(mode.data()));
    ASSERT_NE(dc, nullptr);
    EXPECT_GT(::GetDeviceCaps(dc, PHYSICALOFFSETX), 0) << "the queue declares no margins";
    EXPECT_GT(::GetDeviceCaps(dc, PHYSICALOFFSETY), 0);
    ::DeleteDC(dc);
    const auto before = e2e::PrintChecks();
    ASSERT_TRUE(doc.Print(FALSE, nullptr));
    const e2e::PrintJob r = WaitForJob(before);
    ASSERT_EQ(r.pages, 3);
    ExpectBlockAt(r, ExpectedBlock("PDF", FALSE));
}

TEST_F(PrintToCups, CancelIsSilentAndLeavesNoJob)
{
    CPrintDocument doc;
    FillThreePages(doc);
    g_answer.cancel = true;
    const auto before = e2e::PrintChecks();
    EXPECT_FALSE(doc.Print(FALSE, nullptr));
    EXPECT_TRUE(g_messages.empty());
    EXPECT_FALSE(doc.m_bPrinting);
    // The next job is the only one that appears.
    g_answer.cancel = false;
    CPrintDocument one;
    RECT r = {200, 300, 1900, 500};
    one.AddText("Nachher", &r, 0x20, 20, FALSE);
    ASSERT_TRUE(one.Print(FALSE, nullptr));
    const e2e::PrintJob job = WaitForJobWith(before, "Nachher");
    EXPECT_EQ(job.pages, 1);
    EXPECT_TRUE(job.Has(1, "Nachher"));
    // Anything the cancel had sent would have printed before it.
    EXPECT_EQ(e2e::PrintChecks().size(), before.size() + 1);
}

TEST_F(PrintToCups, NothingToPrintIsToldWithoutADialog)
{
    CPrintDocument doc;
    doc.m_clrLine = kNoColor;
    doc.AddLine(0, 0, 100, 100);
    doc.NewItem()->m_nKind = kItemPageBreak;
    EXPECT_FALSE(doc.Print(FALSE, nullptr));
    EXPECT_EQ(g_answer.calls, 0);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_NE(std::string(g_messages[0]).find("Nichts zu drucken"), std::string::npos);

    // A range holding only empty pages prints nothing either: no empty job.
    CPrintDocument ranged;
    FillThreePages(ranged);
    ranged.m_bPageRange = TRUE;
    g_answer.from = 1;
    g_answer.to = 1;  // the page before the first break has no items
    g_messages.clear();
    EXPECT_FALSE(ranged.Print(FALSE, nullptr));
    EXPECT_EQ(g_messages.size(), 1u);
}

// A Dutch address label with its KIX code, printed: the bars of the paper
// at 600 dpi keep the code's states and the symbology's tolerances, and sit
// below the address where the label places them.
TEST_F(PrintToCups, ADutchLabelPrintsItsKixBarsWithinTolerances)
{
    const char* dist = std::getenv("TABULO_DIST");
    if (!dist)
        GTEST_SKIP() << "TABULO_DIST names no folder with the barcode face";
    const std::string font = std::string("Z:") + dist + "\\Kixbrg__.ttf";
    ASSERT_GT(::AddFontResourceExA(font.c_str(), FR_PRIVATE, nullptr), 0) << font;
    const CString code = GetKixCode("Kerkstraat 12a", "1234 AB Amsterdam");
    ASSERT_EQ(std::string(code.GetString()), "1234AB12XA");
    CPrintDocument doc;
    const RECT cell = {200, 300, 900, 670};  // a 70 x 37 mm label
    DrawLabelAddress(&doc, MakeLabelAddress("Fam. de Vries\nKerkstraat 12a\n1234 AB Amsterdam", code), "Arial",
                     10, "", 7, true, cell);
    const auto before = e2e::PrintChecks();
    const bool printed = doc.Print(FALSE, nullptr) != 0;
    ::RemoveFontResourceExA(font.c_str(), FR_PRIVATE, nullptr);
    ASSERT_TRUE(printed);
    const e2e::PrintJob r = WaitForJob(before);
    EXPECT_EQ(r.stderrText, "");
    ASSERT_EQ(r.pages, 1);
    EXPECT_TRUE(r.Has(1, "Kerkstraat"));
    EXPECT_TRUE(r.Has(1, "Amsterdam"));
    std::vector<kixtest::Bar> bars;
    for (const e2e::PrintBar& bar : r.bars) {
        if (bar.page == 1)
            bars.push_back(kixtest::Bar{bar.left, bar.right, bar.top, bar.bottom});
    }
    std::string problems;
    EXPECT_EQ(GetKixBarStates(code), kixtest::CheckBars(bars, 600, problems));
    EXPECT_EQ(problems, "");
    ASSERT_FALSE(bars.empty());
    // The first bar at the label's inset left edge, the code below the
    // three address lines (1 mm slack for the device's rounding).
    const double px = 600 / 25.4;
    EXPECT_NEAR(24.0, bars.front().left / px, 1.0);
    EXPECT_GT(bars.front().top / px, 30.0 + 4 + 3 * 3.5);
    EXPECT_LT(bars.front().bottom / px, 67.0);
}

// Crowded Dutch labels of a 3 x 8 sheet (70 x 35.8 mm cells) on paper: the
// bars are whole, decodable at 600 dpi, and inside the label's 4 mm inner
// margins. The lines are blanks, so that the code is the lowest ink.
TEST_F(PrintToCups, CrowdedLabelsPrintTheirKixBarsWholeInsideTheMargins)
{
    const char* dist = std::getenv("TABULO_DIST");
    if (!dist)
        GTEST_SKIP() << "TABULO_DIST names no folder with the barcode face";
    const std::string font = std::string("Z:") + dist + "\\Kixbrg__.ttf";
    ASSERT_GT(::AddFontResourceExA(font.c_str(), FR_PRIVATE, nullptr), 0) << font;
    const struct {
        const char* what;
        const char* lines;
        const char* sender;
    } cases[] = {
        {"four lines and a sender", " \n \n \n \n", " "},
        {"five lines and a sender", " \n \n \n \n \n", " "},
    };
    const CString code = "1234AB12XA";
    const RECT cell = {700, 358 * 6, 1400, 358 * 7};
    const double px = 600 / 25.4;
    for (const auto& c : cases) {
        CPrintDocument doc;
        DrawLabelText(&doc, CString(c.lines) + "[KIXCODE:" + code + "]", "Arial", 10, c.sender, 7, true, cell);
        const auto before = e2e::PrintChecks();
        ASSERT_TRUE(doc.Print(FALSE, nullptr) != 0) << c.what;
        const e2e::PrintJob r = WaitForJob(before);
        EXPECT_EQ(r.stderrText, "") << c.what;
        std::vector<kixtest::Bar> bars;
        for (const e2e::PrintBar& bar : r.bars) {
            if (bar.page == 1)
                bars.push_back(kixtest::Bar{bar.left, bar.right, bar.top, bar.bottom});
        }
        std::string problems;
        EXPECT_EQ(GetKixBarStates(code), kixtest::CheckBars(bars, 600, problems)) << c.what;
        EXPECT_EQ(problems, "") << c.what;
        ASSERT_FALSE(bars.empty()) << c.what;
        const double slack = 0.3;  // mm, the device's rounding
        EXPECT_GE(bars.front().left / px, cell.left / 10.0 + 4 - slack) << c.what;
        EXPECT_LE(bars.back().right / px, cell.right / 10.0 - 4 + slack) << c.what;
        for (const kixtest::Bar& bar : bars) {
            EXPECT_GE(bar.top / px, cell.top / 10.0 + 4 - slack) << c.what;
            EXPECT_LE(bar.bottom / px, cell.bottom / 10.0 - 4 + slack) << c.what;
        }
    }
    ::RemoveFontResourceExA(font.c_str(), FR_PRIVATE, nullptr);
}

class NoPdfLibrary : public QuickPdfModules {
public:
    void* Load(const char*) override { return nullptr; }
    void* Symbol(void*, const char*) override { return nullptr; }
    void Free(void*) override {}
};

// A PDF file of the program printed as it is: every page, or the chosen
// range, each page's word where it belongs; one page offers no range.
TEST_F(PrintToCups, APdfFilePrintsEveryPageOrTheChosenRange)
{
    char folder[MAX_PATH] = {};
    ::GetCurrentDirectoryA(MAX_PATH, folder);
    const std::string path = std::string(folder) + "\\handbuch-druck.pdf";
    const std::string single = std::string(folder) + "\\eine-seite.pdf";
    for (int pages : {4, 1}) {
        NoPdfLibrary modules;
        CQuickPdf library(&modules);
        CPdfWriter writer(&library);
        writer.NewDocument(595, 842);
        writer.SelectFont("Arial", FALSE, 24);
        for (int i = 0; i < pages; ++i) {
            RECT r = {100, 100, 500, 140};
            CString word;
            word.Format("Handbuchseite%d", i + 1);
            writer.DrawText(word, &r, 0x20);
            writer.EndPage();
        }
        ASSERT_TRUE(writer.Finish());
        ASSERT_TRUE(writer.Save((pages == 1 ? single : path).c_str()));
    }

    CPdfDirectFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    std::set<std::string> before = e2e::PrintChecks();
    ASSERT_TRUE(file.Print(nullptr));
    EXPECT_EQ(g_answer.maxPage, 4);
    EXPECT_EQ(g_answer.flags & PD_NOPAGENUMS, 0u);
    e2e::PrintJob job = WaitForJob(before);
    EXPECT_EQ(job.pages, 4);
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(job.Has(i, "Handbuchseite" + std::to_string(i))) << i;
    EXPECT_EQ(job.stderrText, "");

    g_answer.from = 2;
    g_answer.to = 3;
    before = e2e::PrintChecks();
    ASSERT_TRUE(file.Print(nullptr));
    job = WaitForJob(before);
    EXPECT_EQ(job.pages, 2);
    EXPECT_TRUE(job.Has(1, "Handbuchseite2"));
    EXPECT_TRUE(job.Has(2, "Handbuchseite3"));
    file.Close();

    CPdfDirectFile one;
    ASSERT_TRUE(one.Open(single.c_str()));
    g_answer = Answer();
    before = e2e::PrintChecks();
    ASSERT_TRUE(one.Print(nullptr));
    EXPECT_NE(g_answer.flags & PD_NOPAGENUMS, 0u);
    EXPECT_EQ(WaitForJob(before).pages, 1);

    // Cancel: false and no job.
    g_answer.cancel = true;
    before = e2e::PrintChecks();
    EXPECT_FALSE(one.Print(nullptr));
    one.Close();
    CPdfDirectFile closed;
    EXPECT_FALSE(closed.Print(nullptr));
    ::DeleteFileA(path.c_str());
    ::DeleteFileA(single.c_str());
}

// The manual as the manual page prints it, through its viewer: every page,
// or the chosen range.
TEST_F(PrintToCups, TheManualPrintsItsPagesOrTheRange)
{
    char folder[MAX_PATH] = {};
    ::GetCurrentDirectoryA(MAX_PATH, folder);
    const std::string path = std::string(folder) + "\\manual_de.pdf";
    CString error;
    ASSERT_TRUE(BuildManualPdf("Z:" TABULO_SOURCE_DIR "/res/manual/manual_de.txt", path.c_str(), &error))
        << error.GetString();
    CPdfViewer viewer;
    ASSERT_TRUE(viewer.LoadFile(path.c_str()));
    const int pages = viewer.m_Document.GetPageCount();
    ASSERT_GT(pages, 5);
    std::set<std::string> before = e2e::PrintChecks();
    ASSERT_TRUE(viewer.Print());
    EXPECT_EQ(g_answer.maxPage, pages);
    e2e::PrintJob job = WaitForJob(before);
    EXPECT_EQ(job.pages, pages);
    EXPECT_TRUE(job.Has(2, "Willkommen"));

    g_answer.from = 3;
    g_answer.to = 5;
    before = e2e::PrintChecks();
    ASSERT_TRUE(viewer.Print());
    job = WaitForJob(before);
    EXPECT_EQ(job.pages, 3);
    EXPECT_EQ(job.stderrText, "");
    EXPECT_TRUE(g_messages.empty());
    viewer.m_Document.Close();
    ::DeleteFileA(path.c_str());
}

int g_pageEnds = 0;

int WINAPI FailSecondPageEnd(HDC dc)
{
    return ++g_pageEnds == 2 ? -1 : ::EndPage(dc);
}

// A page that cannot be ended drops the whole job: nothing reaches the
// printer, the user is told, and the next job prints on its own.
TEST_F(PrintToCups, AFailedPdfJobIsAbortedAndTold)
{
    char folder[MAX_PATH] = {};
    ::GetCurrentDirectoryA(MAX_PATH, folder);
    const std::string path = std::string(folder) + "\\abbruch.pdf";
    {
        NoPdfLibrary modules;
        CQuickPdf library(&modules);
        CPdfWriter writer(&library);
        writer.NewDocument(595, 842);
        writer.SelectFont("Arial", FALSE, 24);
        for (const char* word : {"Abbruch", "Zweite", "Dritte"}) {
            RECT r = {100, 100, 500, 140};
            writer.DrawText(word, &r, 0x20);
            writer.EndPage();
        }
        ASSERT_TRUE(writer.Finish());
        ASSERT_TRUE(writer.Save(path.c_str()));
    }
    CPdfDirectFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    const std::set<std::string> before = e2e::PrintChecks();
    g_pageEnds = 0;
    SetPdfPageEndFunctionForTest(FailSecondPageEnd);
    EXPECT_FALSE(file.Print(nullptr));
    SetPdfPageEndFunctionForTest(nullptr);
    EXPECT_EQ(g_pageEnds, 2) << "printing stops at the failed page";
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_NE(g_messages[0].Find("abgebrochen"), -1) << g_messages[0].GetString();

    // The next job shows a page the aborted one did not reach: anything the
    // aborted one had sent would have printed before it.
    g_answer.from = 3;
    g_answer.to = 3;
    ASSERT_TRUE(file.Print(nullptr));
    const e2e::PrintJob next = WaitForJobWith(before, "Dritte");
    EXPECT_EQ(next.pages, 1);
    EXPECT_TRUE(next.Has(1, "Dritte"));
    EXPECT_EQ(e2e::PrintChecks().size(), before.size() + 1) << "the aborted job printed something";
    file.Close();
    ::DeleteFileA(path.c_str());
}

}  // namespace

// The print preview page in the program's frame (the preview host hands it
// a sample printout as every printing feature does), used from outside:
// what it shows, the page bar's arrows, zoom and the orientation switch on
// screenshots, and printing through the system's real print dialog to the
// test's CUPS queues, a page range and Cancel included.
#include "tools/e2e/driver.h"
#include "tools/e2e/printdialog.h"
#include "tools/e2e/printjobs.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every test starts its own copy of the preview host, posts commands and clicks to its frame and
// reads the result from outside: the page bar's text, window visibility and styles, screenshots, a
// saved PDF or a finished print job. The page bar's text is the main signal, since it names both
// the current page and the page count. Posted input is handled later by the other process, so a
// check comes after a wait for the expected state or after a Sync. The printing tests also compare
// the print checks with a set taken before printing.
enum : WORD {
    kPrint = 32804,
    kPdfFile = 32805,
    kZoom = 32807,
    kLandscape = 32863,
    kPortraitPreview = 1015,
    kPageBar = 1016,
    kLandscapePreview = 1017,
};

// The wait of these tests where they name none.
bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs = e2e::kPatienceMs)
{
    return e2e::WaitFor(done, timeoutMs);
}

// Holds the host process and finds the page's controls by id. Start must have returned a frame
// before the other methods are used; prog is public because the tests also need its dialogs, its
// folder and its clean close.
class PreviewHost {
public:
    // The frame once the preview page shows its page text.
    HWND Start(const std::string& folder, const std::string& args = "")
    {
        // A failed launch, a missing frame or a preview that never shows its page text all give
        // null, so one ASSERT_NE in the test covers the three.
        if (!prog.StartExe(folder, e2e::SiblingPath("previewhost.exe"), args))
            return nullptr;
        HWND main = prog.WaitForWindow("Tabulon3Frame", nullptr);
        if (!main || !e2e::WaitForControl(main, kPageBar, e2e::kPatienceMs))
            return nullptr;
        // The contacts page shows first and has a control of the same id:
        // wait for the preview page's own text.
        if (!WaitFor([&] { return PageText(main).rfind("<h1>Seite ", 0) == 0; }))
            return nullptr;
        return main;
    }
    // The bar is looked up anew on each call. A handle kept from the contacts page would belong to
    // the other control with this id.
    std::string PageText(HWND main) { return e2e::GetText(e2e::WaitForControl(main, kPageBar)); }
    bool WaitForPageText(HWND main, const std::string& text)
    {
        return WaitFor([&] { return PageText(main) == text; });
    }
    // A click on one of the page bar's arrows (0 previous, 1 next); they sit
    // side by side at its left, as high as the bar up to 32 pixels.
    void ClickArrow(HWND main, int arrow)
    {
        HWND bar = e2e::WaitForControl(main, kPageBar);
        RECT client;
        GetClientRect(bar, &client);
        // The arrow size has to be worked out as the bar does it. A bar 24 high gives size 24, so
        // arrow 1 is clicked at x = 24 + 12 = 36, y = 12; a bar 40 high is capped at 32, giving x
        // = 48, y = 20.
        const int size = std::max(16, std::min(32, static_cast<int>(client.bottom)));
        e2e::PostClick(bar, size * arrow + size / 2, client.bottom / 2);
        // The click is only posted; syncing here lets a caller read the page text directly
        // afterwards.
        e2e::Sync(main);
    }
    bool Shot(HWND main, const std::string& name)
    {
        // Waits on the portrait preview's paint, so this suits only tests showing the portrait
        // printout; the landscape test waits on its own control.
        HWND preview = e2e::WaitForControl(main, kPortraitPreview);
        e2e::Sync(main);
        return e2e::WaitForPaint(preview) && e2e::Screenshot(main, e2e::OutPath("preview_" + name));
    }
    e2e::Program prog;
};

TEST(PreviewPage, ShowsThePrintoutPageByPageAndZoomed)
{
    PreviewHost host;
    HWND main = host.Start("preview_pages");
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(host.WaitForPageText(main, "<h1>Seite 1 von 3"));
    HWND portrait = e2e::WaitForControl(main, kPortraitPreview);
    HWND landscape = e2e::WaitForControl(main, kLandscapePreview);
    EXPECT_TRUE(IsWindowVisible(portrait));
    EXPECT_FALSE(IsWindowVisible(landscape));
    ASSERT_TRUE(host.Shot(main, "page1.png"));
    EXPECT_GT(e2e::CountColours(portrait), 4) << "the page with its texts, lines and fill";

    host.ClickArrow(main, 0);
    // A click without effect can't be waited for, as the expected text is there already. The plain
    // comparison relies on the Sync in ClickArrow.
    EXPECT_EQ(host.PageText(main), "<h1>Seite 1 von 3") << "no page before the first";
    host.ClickArrow(main, 1);
    EXPECT_TRUE(host.WaitForPageText(main, "<h1>Seite 2 von 3"));
    ASSERT_TRUE(host.Shot(main, "page2.png"));
    host.ClickArrow(main, 1);
    // From page 2 the first click reaches page 3 and this one must change nothing.
    host.ClickArrow(main, 1);
    EXPECT_TRUE(host.WaitForPageText(main, "<h1>Seite 3 von 3")) << "no page after the last";

    e2e::PostCommand(main, kZoom);
    ASSERT_TRUE(host.Shot(main, "zoom.png"));
    // The scroll bar style is the sign of the zoom; the Sync in Shot has let the posted command
    // run before it is read.
    EXPECT_TRUE(GetWindowLongA(portrait, GWL_STYLE) & WS_VSCROLL);
    e2e::PostCommand(main, kLandscape);
    e2e::Sync(main);
    EXPECT_EQ(host.PageText(main), "<h1>Seite 3 von 3") << "no landscape printout, no switch";
    EXPECT_TRUE(host.prog.CloseCleanly(main));
}

TEST(PreviewPage, SwitchesToTheLandscapePrintout)
{
    PreviewHost host;
    HWND main = host.Start("preview_landscape", "landscape");
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(host.WaitForPageText(main, "<h1>Seite 1 von 3"));
    // Leaving page 1 first makes the return to the portrait printout meaningful: it must show page
    // 1, not the page 2 it was left on.
    host.ClickArrow(main, 1);
    EXPECT_TRUE(host.WaitForPageText(main, "<h1>Seite 2 von 3"));
    e2e::PostCommand(main, kLandscape);
    EXPECT_TRUE(host.WaitForPageText(main, "<h1>Seite 1 von 1"));
    HWND landscape = e2e::WaitForControl(main, kLandscapePreview);
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(landscape) != FALSE; }));
    EXPECT_FALSE(IsWindowVisible(e2e::WaitForControl(main, kPortraitPreview)));
    e2e::Sync(main);
    ASSERT_TRUE(e2e::WaitForPaint(landscape));
    ASSERT_TRUE(e2e::Screenshot(main, e2e::OutPath("preview_landscape.png")));
    e2e::PostCommand(main, kLandscape);
    EXPECT_TRUE(host.WaitForPageText(main, "<h1>Seite 1 von 3")) << "back at the first portrait page";
    EXPECT_TRUE(host.prog.CloseCleanly(main));
}

// A file that can't be opened yields an empty string, so this can be polled while the file is
// still being written. Binary mode keeps the \r\n that the PDF check looks for.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(PreviewPage, PdfFileIsSavedThroughTheSaveDialog)
{
    enum {
        kFileNameBox = 0x47C
    };  // cmb13 of the explorer-style dialog
    PreviewHost host;
    HWND main = host.Start("preview_pdf");
    ASSERT_NE(main, nullptr);
    e2e::PostCommand(main, kPdfFile);
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        // The short wait keeps the outer loop turning, because the dialog can be found before its
        // file name box exists.
        dialog = host.prog.WaitForWindow("#32770", nullptr, 200);
        return dialog && GetDlgItem(dialog, kFileNameBox);
    },
                        e2e::kPatienceMs));
    HWND name = GetDlgItem(dialog, kFileNameBox);
    EXPECT_EQ(e2e::GetText(name), "kontakte") << "the proposed name";
    const std::string path = host.prog.Folder() + "\\Vorschau gespeichert.pdf";
    ASSERT_TRUE(e2e::SetText(name, path));
    e2e::ClickButton(GetDlgItem(dialog, IDOK));
    std::string pdf;
    EXPECT_TRUE(WaitFor([&] {
        pdf = ReadAll(path);
        // The end marker is 7 characters long and must close the file, which shows that writing
        // has finished. The size check is needed: for a 6-byte file without the marker, size() - 7
        // wraps round to npos and would equal the failed search.
        return pdf.size() > 8 && pdf.rfind("%%EOF\r\n") == pdf.size() - 7;
    },
                        e2e::kPatienceMs));
    EXPECT_EQ(pdf.substr(0, 8), "%PDF-1.4");
    EXPECT_NE(pdf.find("/Count 3"), std::string::npos) << "the three pages";
    EXPECT_TRUE(host.prog.CloseCleanly(main)) << "no message after the save";
}

class PreviewPrinting : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so no print dialog is opened without a
        // queue.
        if (e2e::PrintOut().empty())
            GTEST_SKIP() << "no test printer: run through tools/run-tests.sh, which starts CUPS";
    }
};

TEST_F(PreviewPrinting, PrintsAPageRangeOnTheQueueWithMarginsThroughTheRealPrintDialog)
{
    PreviewHost host;
    HWND main = host.Start("preview_print");
    ASSERT_NE(main, nullptr);
    // Taken before the command, so that the new job can be told from those of earlier tests.
    const std::set<std::string> before = e2e::PrintChecks();
    e2e::PostCommand(main, kPrint);
    HWND dialog = e2e::WaitForPrintDialog(host.prog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(e2e::ChosenPrinter(dialog), "PDF") << "the default queue";
    ASSERT_TRUE(e2e::Screenshot(dialog, e2e::OutPath("preview_printdialog.png")));
    const std::vector<std::string> printers = e2e::PrinterNames(dialog);
    EXPECT_NE(std::find(printers.begin(), printers.end(), "PDFRAND"), printers.end());
    ASSERT_TRUE(e2e::ChoosePrinter(dialog, "PDFRAND")) << "the queue with unprintable margins";
    ASSERT_TRUE(e2e::ChoosePageRange(dialog, 2, 3)) << "a printout of three pages offers a range";
    ASSERT_TRUE(e2e::ClosePrintDialog(dialog, true));
    const e2e::PrintJob job = e2e::WaitForPrintJob(before);
    ASSERT_EQ(job.pages, 2);
    EXPECT_EQ(job.sizes, (std::vector<std::pair<int, int>>{{595, 842}, {595, 842}}));
    // The host titles its pages "Seite 2: Kontakte" and so on, while its line texts have no colon,
    // so "2:" matches only the title of page 2.
    EXPECT_TRUE(job.Has(1, "2:")) << "page 2 of the printout first";
    EXPECT_TRUE(job.Has(2, "3:"));
    EXPECT_FALSE(job.Has(1, "1:"));
    EXPECT_EQ(job.stderrText, "");
    EXPECT_TRUE(host.prog.CloseCleanly(main)) << "no message after a good print";
}

TEST_F(PreviewPrinting, PrintsTheLandscapePrintoutAndCancelPrintsNothing)
{
    PreviewHost host;
    HWND main = host.Start("preview_print_landscape", "landscape");
    ASSERT_NE(main, nullptr);
    e2e::PostCommand(main, kLandscape);
    ASSERT_TRUE(host.WaitForPageText(main, "<h1>Seite 1 von 1"));

    // One set serves both the cancelled and the real print. Had Cancel printed too, the final
    // count would be two above it instead of one.
    std::set<std::string> before = e2e::PrintChecks();
    e2e::PostCommand(main, kPrint);
    HWND dialog = e2e::WaitForPrintDialog(host.prog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(e2e::ChoosePageRange(dialog, 1, 1)) << "one page offers no range";
    ASSERT_TRUE(e2e::ClosePrintDialog(dialog, false));
    e2e::Sync(main);
    EXPECT_EQ(host.prog.WaitForWindow("#32770", nullptr, 1000), nullptr) << "Cancel is silent";

    e2e::PostCommand(main, kPrint);
    dialog = e2e::WaitForPrintDialog(host.prog);
    ASSERT_NE(dialog, nullptr);
    // Another printer in the dialog brings that printer's own settings (the
    // orientation too), so the landscape job goes to the default queue.
    EXPECT_EQ(e2e::ChosenPrinter(dialog), "PDF");
    ASSERT_TRUE(e2e::ClosePrintDialog(dialog, true));
    const e2e::PrintJob job = e2e::WaitForPrintJob(before);
    ASSERT_EQ(job.pages, 1) << "one job: the cancelled one printed nothing";
    ASSERT_EQ(job.sizes.size(), 1u);
    EXPECT_EQ(job.sizes[0], std::make_pair(842, 595)) << "landscape A4";
    EXPECT_TRUE(job.Has(1, "Querformat"));
    EXPECT_EQ(job.stderrText, "");
    EXPECT_EQ(e2e::PrintChecks().size(), before.size() + 1);
    EXPECT_TRUE(host.prog.CloseCleanly(main));
}

}  // namespace

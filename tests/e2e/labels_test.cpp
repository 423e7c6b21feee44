// The labels page end to end with 200 contacts in two groups, as a user
// works it: rows unchecked and checked with the keyboard and the context
// commands, the group filter, sheet labels into the preview with the right
// page count, one checked contact through the single label dialog whose
// sheet preview picks the start cell, and envelopes and Dymo labels
// printed from the preview to the test's CUPS queues.
#include "tools/e2e/driver.h"
#include "tools/e2e/popupmenu.h"
#include "tools/e2e/printdialog.h"
#include "tools/e2e/printjobs.h"
#include "tools/e2e/programdata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <commctrl.h>

#include "contacts/adress.h"

namespace {

enum : WORD {
    kLabelsPage = 32830,
    kOutput = 32780,
    kUncheckAll = 32842,
    kCheckAll = 32841,
    kPrint = 32804,
};
const int kList = 1007;
const int kMediumPreview = 1015;
const int kPageBar = 1016;
const int kLabelCount = 1251;
const int kSheetPreview = 1147;
const int kEnvelopeNormalLink = 1242;
const int kCount = 200;

// The wait of these tests where they name none.
bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs = e2e::kPatienceMs)
{
    return e2e::WaitFor(done, timeoutMs);
}

// Contact n; the even ones in group 0 ("Private Adressen"), the odd ones
// in group 1 ("Gesch\xE4ftlich").
void WriteContacts(const std::string& folder)
{
    const e2e::ProgramRecords records(folder);
    for (int n = 0; n < kCount; ++n) {
        CAdress a;
        a.Reset();
        a.feld[0].Format("%d", 1000 + n);
        a.feld[1] = n % 4 ? "" : "M\xFCller & S\xF6hne GmbH";
        a.feld[3].Format("Erika Muster%03d", n);
        a.feld[4].Format("Hauptstra\xDF"
                         "e %d",
                         n);
        a.feld[5].Format("%05d K\xF6ln", 50000 + n);
        a.feld[6] = "Deutschland";
        a.gruppen[n % 2] = 1;
        EXPECT_TRUE(a.Insert());
    }
}

struct LabelsProgram {
    e2e::Program prog;
    HWND main = nullptr;
    HWND list = nullptr;

    // Starts the program on the labels page with the medium set.
    bool Start(const std::string& name, int medium)
    {
        main = prog.StartMain(name, [&](const std::string& folder) {
            WriteContacts(folder);
            e2e::SettingsOf(prog).SetGlobalInt("PrintMedium", medium);
        });
        return main && ShowPage();
    }
    bool ShowPage()
    {
        HWND old = list;
        e2e::PostCommand(main, kLabelsPage);
        WaitFor([&] {
            list = e2e::WaitForControl(main, kList, 200);
            return list && list != old && e2e::WaitForControl(main, kMediumPreview, 200);
        },
                e2e::kPatienceMs);
        return list && list != old && e2e::Sync(main);
    }
    int Rows() const { return static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)); }
    // The keys a user presses in the list: the first row selected, then
    // space on it and the next ones.
    void ToggleFirstRows(int rows)
    {
        e2e::PostKey(list, VK_HOME);
        for (int i = 0; i < rows; ++i) {
            if (i > 0)
                e2e::PostKey(list, VK_DOWN);
            e2e::PostKey(list, VK_SPACE);
        }
        e2e::Sync(main);
    }
    std::string PageBar()
    {
        HWND bar = e2e::WaitForControl(main, kPageBar, 200);
        return bar ? e2e::GetText(bar) : std::string();
    }
    bool WaitForPreview(const std::string& text)
    {
        return WaitFor([&] { return PageBar() == text; }, e2e::kPatienceMs);
    }
    // A visible dialog of the program holding the control.
    HWND WaitForDialogWith(int id) { return prog.WaitForWindowWithControl(id, 15000, "#32770"); }
    // The group drop-down (the first drop-down left of the print, options
    // and info buttons) and its second entry below "Alle Kontakte".
    bool PickSecondGroup()
    {
        HWND bar = e2e::WaitForControl(main, 49353);
        if (!bar)
            return false;
        HWND menu = e2e::PressForPopupMenu(prog.ProcessId(), bar, 130, 500, 1500);
        if (!menu)
            return false;
        e2e::PostKey(menu, VK_DOWN);
        e2e::PostKey(menu, VK_DOWN);
        e2e::PostKey(menu, VK_RETURN);
        WaitFor([&] { return !IsWindow(menu) || !IsWindowVisible(menu); }, 3000);
        return e2e::Sync(main);
    }
};

TEST(LabelsPage, ChecksAndTheGroupFilterDecideTheSheetLabelsInThePreview)
{
    LabelsProgram p;
    ASSERT_TRUE(p.Start("labels_sheet", 0));
    EXPECT_EQ(kCount, p.Rows());
    ASSERT_TRUE(e2e::WaitForPaint(p.list));
    EXPECT_TRUE(e2e::SettledScreenshot(p.main, e2e::OutPath("labels_page.png")));

    // All 200 checked: 200 / 24 labels a sheet -> 9 sheets.
    e2e::PostCommand(p.main, kOutput);
    HWND dialog = p.WaitForDialogWith(kSheetPreview);
    ASSERT_NE(dialog, nullptr) << "the multi-label dialog";
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, kLabelCount))) << "no count field";
    EXPECT_TRUE(e2e::Screenshot(dialog, e2e::OutPath("labels_multi_dialog.png")));
    e2e::PostCommand(dialog, IDOK);
    EXPECT_TRUE(p.WaitForPreview("<h1>Seite 1 von 9")) << p.PageBar();

    // One group (100 rows), four of them unchecked: 96 labels, 4 sheets.
    ASSERT_TRUE(p.ShowPage());
    bool filtered = false;
    for (int attempt = 0; attempt < 3 && !filtered; ++attempt) {
        ASSERT_TRUE(p.PickSecondGroup()) << "no group menu";
        filtered = WaitFor([&] { return p.Rows() == kCount / 2; }, 3000);
    }
    ASSERT_TRUE(filtered) << "the group filter did not apply: " << p.Rows();
    p.ToggleFirstRows(4);
    EXPECT_TRUE(e2e::Screenshot(p.main, e2e::OutPath("labels_group_unchecked.png")));
    e2e::PostCommand(p.main, kOutput);
    dialog = p.WaitForDialogWith(kSheetPreview);
    ASSERT_NE(dialog, nullptr);
    e2e::PostCommand(dialog, IDOK);
    EXPECT_TRUE(p.WaitForPreview("<h1>Seite 1 von 4")) << p.PageBar();

    // The checks were remembered over the preview page: still 96.
    ASSERT_TRUE(p.ShowPage());
    EXPECT_EQ(kCount / 2, p.Rows());
    e2e::PostCommand(p.main, kOutput);
    dialog = p.WaitForDialogWith(kSheetPreview);
    ASSERT_NE(dialog, nullptr);
    e2e::PostCommand(dialog, IDOK);
    EXPECT_TRUE(p.WaitForPreview("<h1>Seite 1 von 4")) << p.PageBar();
    EXPECT_TRUE(p.prog.CloseCleanly(p.main));
}

TEST(LabelsPage, OneCheckedContactOpensTheSingleLabelDialogWhoseSheetPicksTheStart)
{
    LabelsProgram p;
    ASSERT_TRUE(p.Start("labels_single", 0));
    e2e::PostCommand(p.main, kUncheckAll);
    p.ToggleFirstRows(1);
    e2e::PostCommand(p.main, kOutput);
    HWND dialog = p.WaitForDialogWith(kSheetPreview);
    ASSERT_NE(dialog, nullptr);
    HWND count = GetDlgItem(dialog, kLabelCount);
    ASSERT_TRUE(IsWindowVisible(count)) << "the single label dialog asks the count";
    // 24 labels from the middle of the sheet (the click picks that cell)
    // run onto a second sheet; from the first cell they would fill one.
    ASSERT_TRUE(e2e::SetText(count, "24"));
    HWND sheet = GetDlgItem(dialog, kSheetPreview);
    RECT r;
    GetClientRect(sheet, &r);
    e2e::PostClick(sheet, r.right / 2, r.bottom / 2);
    e2e::Sync(dialog);
    EXPECT_TRUE(e2e::WaitForPaint(sheet, 2));
    EXPECT_TRUE(e2e::Screenshot(dialog, e2e::OutPath("labels_single_dialog.png")));
    e2e::PostCommand(dialog, IDOK);
    EXPECT_TRUE(p.WaitForPreview("<h1>Seite 1 von 2")) << p.PageBar();
    EXPECT_TRUE(e2e::Screenshot(p.main, e2e::OutPath("labels_single_preview.png")));
    EXPECT_TRUE(p.prog.CloseCleanly(p.main));
}

struct Margins {
    double left, top, right, bottom;  // mm
};

// Whether the ink box (pixels at 300 dpi) lies inside the margins of a
// label width x height mm, shown as it is or, on a portrait page, turned
// a quarter either way.
bool InkInsideLabelMargins(const e2e::PrintInk& ink, bool portrait, Margins m, double width, double height)
{
    const double px = 300 / 25.4;
    const double slack = 1;
    auto inside = [&](double x0, double y0, double x1, double y1) {
        return ink.x0 >= x0 * px - slack && ink.y0 >= y0 * px - slack && ink.x1 <= x1 * px + slack &&
               ink.y1 <= y1 * px + slack;
    };
    if (!portrait)
        return inside(m.left, m.top, width - m.right, height - m.bottom);
    // Turned clockwise the label's top is the page's right edge; turned
    // the other way its bottom.
    return inside(m.bottom, m.left, height - m.top, width - m.right) ||
           inside(m.top, m.right, height - m.bottom, width - m.left);
}

// The contact editor's sheet: a dialog of the program with a current page.
HWND FindEditorSheet(const e2e::Program& prog)
{
    HWND dialog = prog.WaitForWindow("#32770", nullptr, 200);
    return dialog && SendMessageA(dialog, PSM_GETCURRENTPAGEHWND, 0, 0) ? dialog : nullptr;
}

TEST(LabelsPage, EnterOnTheListEditsTheSelectedContact)
{
    LabelsProgram p;
    ASSERT_TRUE(p.Start("labels_enter", 0));
    ASSERT_TRUE(e2e::WaitForPaint(p.list));
    // The second row selected with the keyboard, then Enter.
    e2e::PostKey(p.list, VK_HOME);
    e2e::PostKey(p.list, VK_DOWN);
    ASSERT_TRUE(e2e::Sync(p.main));
    EXPECT_TRUE(WaitFor([&] { return SendMessageA(p.list, LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED) == 1; }))
        << "the second row selected";
    e2e::PostKey(p.list, VK_RETURN);
    HWND sheet = nullptr;
    EXPECT_TRUE(WaitFor([&] { return (sheet = FindEditorSheet(p.prog)) != nullptr; }, e2e::kPatienceMs))
        << "no contact editor after Enter";
    if (sheet) {
        HWND page = (HWND)SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
        const int kNameField = 1003;
        HWND name = e2e::WaitForControl(page, kNameField);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ("Erika Muster001", e2e::GetText(name)) << "the selected contact";
        EXPECT_TRUE(e2e::SettledScreenshot(sheet, e2e::OutPath("labels_enter_editor.png")));
        PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        EXPECT_TRUE(WaitFor([&] { return !IsWindow(sheet) || !IsWindowVisible(sheet); }, e2e::kPatienceMs));
    }
    // The page stays, with its rows.
    EXPECT_EQ(kCount, p.Rows());
    EXPECT_TRUE(p.prog.CloseCleanly(p.main));
}

class LabelsPrinting : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (e2e::PrintOut().empty())
            GTEST_SKIP() << "no test printer: run through tools/run-tests.sh, which starts CUPS";
    }
    // Prints the preview on the queue; the job's findings.
    static e2e::PrintJob PrintPreview(LabelsProgram& p, const std::string& queue)
    {
        const std::set<std::string> before = e2e::PrintChecks();
        e2e::PostCommand(p.main, kPrint);
        HWND dialog = e2e::WaitForPrintDialog(p.prog);
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return e2e::PrintJob();
        EXPECT_TRUE(e2e::ChoosePrinter(dialog, queue));
        EXPECT_TRUE(e2e::ClosePrintDialog(dialog, true));
        return e2e::WaitForPrintJob(before);
    }
};

TEST_F(LabelsPrinting, DymoLabelsOnePageEachOfTheLabelsSizeInLandscape)
{
    LabelsProgram p;
    ASSERT_TRUE(p.Start("labels_dymo", 2));
    ASSERT_TRUE(e2e::WaitForPaint(p.list));
    EXPECT_TRUE(e2e::SettledScreenshot(p.main, e2e::OutPath("labels_page_dymo.png")));
    e2e::PostCommand(p.main, kUncheckAll);
    p.ToggleFirstRows(3);
    e2e::PostCommand(p.main, kOutput);
    ASSERT_TRUE(p.WaitForPreview("<h1>Seite 1 von 3")) << p.PageBar();
    const e2e::PrintJob job = PrintPreview(p, "DYMO");
    ASSERT_EQ(3, job.pages);
    // 89 x 36 mm: the queue's label paper, which the landscape job turns.
    ASSERT_EQ(3u, job.sizes.size());
    for (const std::pair<int, int>& size : job.sizes)
        EXPECT_TRUE(size == std::make_pair(102, 252) || size == std::make_pair(252, 102)) << size.first;
    EXPECT_FALSE(job.words.empty()) << "the addresses are printed";
    // The text inside the label's margins (99012: 6 mm left and right, 5 mm
    // top and bottom of 89 x 36 mm). The queue's paper stands upright, so
    // a page shown portrait carries the label turned by a quarter.
    ASSERT_EQ(3u, job.inks.size());
    for (size_t i = 0; i < job.inks.size(); ++i) {
        const e2e::PrintInk& ink = job.inks[i];
        SCOPED_TRACE("page " + std::to_string(ink.page));
        ASSERT_FALSE(ink.none) << "an empty label";
        const bool portrait = job.sizes[i].first < job.sizes[i].second;
        EXPECT_TRUE(InkInsideLabelMargins(ink, portrait, {6, 5, 6, 5}, 89, 36))
            << ink.x0 << "," << ink.y0 << " - " << ink.x1 << "," << ink.y1 << (portrait ? " portrait" : " landscape");
    }
    EXPECT_TRUE(p.prog.CloseCleanly(p.main));
}

TEST_F(LabelsPrinting, EnvelopesOnePageEachFedNormally)
{
    LabelsProgram p;
    ASSERT_TRUE(p.Start("labels_envelope", 1));
    e2e::PostCommand(p.main, kUncheckAll);
    p.ToggleFirstRows(2);
    e2e::PostCommand(p.main, kOutput);
    HWND dialog = p.WaitForDialogWith(kEnvelopeNormalLink);
    ASSERT_NE(dialog, nullptr) << "the envelope feed dialog";
    // The links show their words, no mark-up: the engine took the caption's
    // one kind tag and the text control the rest.
    EXPECT_EQ(e2e::GetText(GetDlgItem(dialog, kEnvelopeNormalLink)), "<link>Normal</link>");
    EXPECT_EQ(e2e::GetText(GetDlgItem(dialog, kEnvelopeNormalLink + 1)), "<link>Hochkant</link>");
    EXPECT_TRUE(e2e::WaitForPaint(dialog));
    EXPECT_TRUE(e2e::Screenshot(dialog, e2e::OutPath("labels_envelope_dialog.png")));
    e2e::PostCommand(dialog, kEnvelopeNormalLink);
    ASSERT_TRUE(p.WaitForPreview("<h1>Seite 1 von 2")) << p.PageBar();
    const e2e::PrintJob job = PrintPreview(p, "PDF");
    ASSERT_EQ(2, job.pages);
    EXPECT_EQ(job.sizes, (std::vector<std::pair<int, int>>(2, {595, 842})));
    EXPECT_TRUE(job.HasWord("50000")) << "the first address";
    EXPECT_TRUE(p.prog.CloseCleanly(p.main));
}

}  // namespace

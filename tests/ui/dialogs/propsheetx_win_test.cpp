// The kit's property sheet: OK and Cancel, the tab strip over pages that
// may refuse to be left, the title line, the button band and the pages'
// font.
#include <gtest/gtest.h>

#include <string>

#include "base/xfont.h"
#include "ui/dialogs/bgproppage.h"
#include "ui/dialogs/propsheetx.h"
#include "ui/core/theme.h"
#include "tests/fw/dlgtemplate.h"
#include "tests/ui/modal_driver.h"

namespace {

// Runs the property sheet as a real modal dialog over pages built from templates in memory. A
// ModalDriver finds the sheet by this caption while DoModal blocks; its lambda lets pending
// messages finish where needed, takes a snapshot, clicks or changes the page, and ends the sheet
// with a key. Results are checked after the join. The fixture owns the templates and each test
// owns its pages and sheet, so all of them outlive DoModal.
const char kSheetCaption[] = "Adresse";  // string 136

// A page that counts the attempts to leave it and can refuse them.
class TestPage : public CBgPropertyPage {
public:
    // The base gets resource id 0, and PSP_DLGINDIRECT makes the sheet take the template from
    // pResource instead. Only the pointer is stored, so the template must live as long as the page
    // is used.
    TestPage(const DLGTEMPLATE* t, bool refuseLeave) : CBgPropertyPage(0), m_refuse(refuseLeave)
    {
        m_psp.dwFlags |= PSP_DLGINDIRECT;
        m_psp.pResource = t;
    }
    bool m_refuse;
    int m_left = 0;
    BOOL OnKillActive() override
    {
        // The attempt is counted before the answer, so a refused one counts as well.
        ++m_left;
        // FALSE keeps this page active; otherwise the base class decides.
        return m_refuse ? FALSE : CBgPropertyPage::OnKillActive();
    }
};

// String 136 has to yield kSheetCaption, or the driver does not find the sheet.
class TestSheet : public CNewPropertySheet {
public:
    TestSheet() : CNewPropertySheet(136, nullptr, 0) {}
};

struct SheetView {
    int active = -1;
    int stripSelected = -1;
    std::string title;
    std::string stripText;
    // Starts as true so that the check for a hidden tab control needs a real look.
    bool tabControlVisible = true;
    RECT ok = {}, cancel = {}, client = {}, page = {}, strip = {};
    std::string pageFace;
};

// Reads the sheet in its present state without waiting, so callers let posted messages finish
// first where that matters. The strip's selection comes from the sheet object, the rest from the
// windows.
SheetView Look(HWND sheetWnd, TestSheet& sheet)
{
    SheetView v;
    HWND page = (HWND)::SendMessageA(sheetWnd, PSM_GETCURRENTPAGEHWND, 0, 0);
    HWND tab = (HWND)::SendMessageA(sheetWnd, PSM_GETTABCONTROL, 0, 0);
    // The common control's own tab control is hidden but still follows the active page, so it can
    // be compared with the strip's selection.
    v.active = (int)::SendMessageA(tab, TCM_GETCURSEL, 0, 0);
    v.stripSelected = sheet.m_TabStrip.m_nSelected;
    v.title = ModalDriver::Text(::GetDlgItem(sheetWnd, 49331));
    v.stripText = ModalDriver::Text(::GetDlgItem(sheetWnd, 49330));
    v.tabControlVisible = ::IsWindowVisible(tab) != FALSE;
    // The rectangles are taken relative to the sheet, so they can be compared with each other and
    // with its client area.
    v.ok = kittest::ChildRectIn(::GetDlgItem(sheetWnd, IDOK), sheetWnd);
    v.cancel = kittest::ChildRectIn(::GetDlgItem(sheetWnd, IDCANCEL), sheetWnd);
    v.page = kittest::ChildRectIn(page, sheetWnd);
    v.strip = kittest::ChildRectIn(::GetDlgItem(sheetWnd, 49330), sheetWnd);
    ::GetClientRect(sheetWnd, &v.client);
    return v;
}

// A click on tab index of the strip, at the centre of its rectangle.
void ClickTab(HWND sheetWnd, TestSheet& sheet, int index)
{
    // This is a reference and not a copy: the wait below tests the same rectangle again until the
    // strip's layout has filled it.
    const RECT& r = sheet.m_TabStrip.m_TabRects[index];
    // The strip lays its tabs out when it is first painted.
    EXPECT_TRUE(ModalDriver::SyncUntil(sheetWnd, [&] { return !::IsRectEmpty(&r); }));
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    HWND strip = ::GetDlgItem(sheetWnd, 49330);
    ::PostMessageA(strip, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageA(strip, WM_LBUTTONUP, 0, at);
    // The second covers what the click's handlers posted in turn.
    ModalDriver::Sync(sheetWnd);
    ModalDriver::Sync(sheetWnd);
}

// Holds the templates as members, so they exist before a test's pages are built and are destroyed
// only after the test body has ended. Their captions become the tab texts.
class SheetTest : public ::testing::Test {
protected:
    SheetTest()
        : first("Anschrift", WS_CHILD | WS_CAPTION | DS_CONTROL, 200, 100),
          second("Telefon", WS_CHILD | WS_CAPTION | DS_CONTROL, 200, 100)
    {
        first.Add("EDIT", "", 2001, WS_TABSTOP | WS_BORDER, 10, 10, 100, 12);
        first.Add("STATIC", "Name:", 2002, SS_LEFT, 10, 30, 60, 8);
        second.Add("EDIT", "", 2003, WS_TABSTOP | WS_BORDER, 10, 10, 100, 12);
    }
    void SetUp() override
    {
        ResetThemeTables();
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&icc);
    }
    void TearDown() override { ResetThemeTables(); }
    DialogTemplateBuilder first, second;
};

TEST_F(SheetTest, EnterAndEscapeEndTheSheet)
{
    for (UINT key : {VK_RETURN, VK_ESCAPE}) {
        // Pages and sheet are built anew for each key, so the second run does not depend on what
        // the first left behind.
        TestPage a(first.Get(), false), b(second.Get(), false);
        TestSheet sheet;
        sheet.AddPage(&a);
        sheet.AddPage(&b);
        SheetView seen;
        ModalDriver driver(kSheetCaption, [&](HWND wnd) {
            // Lets the work posted while the sheet opened finish, so that the snapshot shows the
            // settled state.
            ModalDriver::Sync(wnd);
            seen = Look(wnd, sheet);
            ModalDriver::PressKey(wnd, key);
        });
        EXPECT_EQ(sheet.DoModal(), key == VK_RETURN ? IDOK : IDCANCEL);
        driver.Join();
        ASSERT_TRUE(driver.Found());
        EXPECT_FALSE(driver.TimedOut());
        EXPECT_FALSE(seen.tabControlVisible);
        // The strip's window text joins the tab captions in page order with a bar between them.
        EXPECT_EQ(seen.stripText, "Anschrift|Telefon");
        // No page titles were added here, so the title line falls back to the tab caption.
        EXPECT_EQ(seen.title, "Anschrift");
    }
}

// Clicks the second tab once with a first page that refuses to be left and once with one that
// agrees. The active page, the strip's selection and the title must agree in both cases.
TEST_F(SheetTest, APageThatRefusesToBeLeftKeepsItsTab)
{
    const struct {
        bool refuse;
        int active;
        const char* title;
    } cases[] = {
        {true, 0, "Anschrift"},
        {false, 1, "Eigener Titel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refuse);
        TestPage a(first.Get(), c.refuse), b(second.Get(), false);
        TestSheet sheet;
        // The titles match the pages by position. The empty entry leaves the first page with its
        // tab caption and keeps the second title at index 1.
        sheet.m_PageTitles.Add("");
        sheet.m_PageTitles.Add("Eigener Titel");
        sheet.AddPage(&a);
        sheet.AddPage(&b);
        SheetView before, after;
        ModalDriver driver(kSheetCaption, [&](HWND wnd) {
            ModalDriver::Sync(wnd);
            before = Look(wnd, sheet);
            // A press that loses the focus before its release (another
            // program's window activated on the display) is no click; the
            // strip keeps its tab and the click is given again.
            for (int i = 0; i < 3 && a.m_left == 0; ++i)
                ClickTab(wnd, sheet, 1);
            after = Look(wnd, sheet);
            ModalDriver::PressKey(wnd, VK_ESCAPE);
        });
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
        driver.Join();
        ASSERT_TRUE(driver.Found());
        EXPECT_FALSE(driver.TimedOut());
        EXPECT_EQ(before.active, 0);
        // The loop stops after the first counted attempt, so the count is 1 whether or not the
        // page refused. It also shows that Escape does not ask the page again.
        EXPECT_EQ(a.m_left, 1);
        EXPECT_EQ(after.active, c.active);
        // After a refusal the strip must be back on tab 0, although tab 1 was clicked.
        EXPECT_EQ(after.stripSelected, c.active);
        EXPECT_EQ(after.title, c.title);
    }
}

// A page change the strip did not start (the sheet's own keys, a message
// from elsewhere) moves the strip's selection and the title with it.
TEST_F(SheetTest, APageChangeFromElsewhereMovesTheStripAndTheTitle)
{
    TestPage a(first.Get(), false), b(second.Get(), false);
    TestSheet sheet;
    sheet.m_PageTitles.Add("");
    sheet.m_PageTitles.Add("Eigener Titel");
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    SheetView moved, back;
    ModalDriver driver(kSheetCaption, [&](HWND wnd) {
        ModalDriver::Sync(wnd);
        ::SendMessageA(wnd, PSM_SETCURSEL, 1, 0);
        // PSM_SETCURSEL was sent and not posted, so the page change, the strip and the title must
        // be finished when it returns, and no wait is needed.
        moved = Look(wnd, sheet);
        ::SendMessageA(wnd, PSM_SETCURSEL, 0, 0);
        back = Look(wnd, sheet);
        ModalDriver::PressKey(wnd, VK_ESCAPE);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    driver.Join();
    ASSERT_TRUE(driver.Found());
    EXPECT_FALSE(driver.TimedOut());
    EXPECT_EQ(moved.active, 1);
    EXPECT_EQ(moved.stripSelected, 1);
    EXPECT_EQ(moved.title, "Eigener Titel");
    EXPECT_EQ(back.active, 0);
    EXPECT_EQ(back.stripSelected, 0);
    // Going back checks the fallback again: the other page's own title must not remain.
    EXPECT_EQ(back.title, "Anschrift");
}

TEST_F(SheetTest, ButtonsSitInTheBandBelowThePages)
{
    TestPage a(first.Get(), false);
    TestSheet sheet;
    sheet.AddPage(&a);
    SheetView seen;
    ModalDriver driver(kSheetCaption, [&](HWND wnd) {
        ModalDriver::Sync(wnd);
        seen = Look(wnd, sheet);
        ModalDriver::PressKey(wnd, VK_ESCAPE);
    });
    sheet.DoModal();
    driver.Join();
    ASSERT_TRUE(driver.Found());
    // The units use the sheet's measured font, which its members still hold after the window is
    // gone. With a line height of 16, 12 vertical units are 24 pixels.
    const CSheetUnits du{sheet.m_nAveCharWidth, sheet.m_nLineHeight};
    EXPECT_EQ(seen.ok.bottom - seen.ok.top, du.Y(12));
    EXPECT_EQ(seen.ok.top, seen.cancel.top);
    EXPECT_GE(seen.ok.top, seen.page.bottom);  // the band lies below the page
    EXPECT_LT(seen.ok.left, seen.cancel.left);
    EXPECT_LE(seen.cancel.right, seen.client.right);
    EXPECT_EQ(seen.strip.top, du.Y(14));
    EXPECT_GE(seen.page.top, seen.strip.bottom);  // the page sits under the strip
}

// Records whether the sheet was on the screen before and after its own
// initialisation (where it is laid out).
class ShownSheet : public TestSheet {
public:
    // The base call does the layout, so visibility is sampled on both sides of it and the window
    // rectangle right after it.
    BOOL OnInitDialog() override
    {
        visibleBefore = ::IsWindowVisible(m_hWnd) != FALSE;
        const BOOL result = TestSheet::OnInitDialog();
        visibleAfter = ::IsWindowVisible(m_hWnd) != FALSE;
        ::GetWindowRect(m_hWnd, &laidOut);
        return result;
    }
    // Both flags start with the opposite of the expected value, so the test fails if OnInitDialog
    // never runs.
    bool visibleBefore = true;
    bool visibleAfter = false;
    RECT laidOut = {};
};

TEST_F(SheetTest, TheSheetIsShownOnlyOnceItIsLaidOut)
{
    TestPage a(first.Get(), false);
    ShownSheet sheet;
    sheet.AddPage(&a);
    RECT seen = {};
    // There is no Sync first, because the rectangle wanted is the one the window has when it is
    // found. A later move would make it differ from laidOut.
    ModalDriver driver(kSheetCaption, [&](HWND wnd) {
        ::GetWindowRect(wnd, &seen);
        ModalDriver::PressKey(wnd, VK_ESCAPE);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    driver.Join();
    ASSERT_TRUE(driver.Found());
    EXPECT_FALSE(sheet.visibleBefore) << "drawn and moved on the screen before its layout";
    EXPECT_TRUE(sheet.visibleAfter);
    EXPECT_TRUE(::EqualRect(&seen, &sheet.laidOut)) << "first seen where it was laid out";
}

// Asks for the left list and the help pane in the constructor, so the options are set before
// DoModal lays out the sheet.
class OptionSheet : public TestSheet {
public:
    OptionSheet()
    {
        m_bLeftList = TRUE;
        m_bHelpPane = TRUE;
        m_HelpTexts.Add("Hilfe allgemein");
        // Keys and texts match by position. The text with key 0 shows on the first page and the
        // one with key 2 on the page with index 1, so a key is not the zero-based page index.
        m_HelpKeys.Add(0);
        m_HelpTexts.Add("Hilfe zum Telefon");
        m_HelpKeys.Add(2);
    }
};

// Clicks the second entry of the left list and checks that page, title and help text all follow.
TEST_F(SheetTest, LeftListAndHelpPaneWhenADerivedSheetAsks)
{
    TestPage a(first.Get(), false), b(second.Get(), false);
    OptionSheet sheet;
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    std::string titleBefore, titleAfter, helpBefore, helpAfter;
    int activeAfter = -1;
    bool saved = false;
    ModalDriver driver(kSheetCaption, [&](HWND wnd) {
        ModalDriver::Sync(wnd);
        titleBefore = ModalDriver::Text(::GetDlgItem(wnd, 49331));
        helpBefore = ModalDriver::Text(::GetDlgItem(wnd, 49321));
        saved = ModalDriver::Screenshot(wnd, "property_sheet_leftlist.png");
        // With the left list, control 49330 is the list and not the tab strip.
        HWND list = ::GetDlgItem(wnd, 49330);
        // One and a half item heights below the top offset is the middle of the second entry: with
        // a height of 20, that is 30 pixels below it.
        const int y = sheet.m_LeftTabs.m_nTopOffset + sheet.m_LeftTabs.m_nItemHeight * 3 / 2;
        ::PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, y));
        ::PostMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(20, y));
        // One wait covers the click and the second what its handlers posted.
        ModalDriver::Sync(wnd);
        ModalDriver::Sync(wnd);
        // The hidden tab control tells which page is really active, independent of what the list
        // shows.
        HWND tab = (HWND)::SendMessageA(wnd, PSM_GETTABCONTROL, 0, 0);
        activeAfter = (int)::SendMessageA(tab, TCM_GETCURSEL, 0, 0);
        titleAfter = ModalDriver::Text(::GetDlgItem(wnd, 49331));
        helpAfter = ModalDriver::Text(::GetDlgItem(wnd, 49321));
        ModalDriver::PressKey(wnd, VK_ESCAPE);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    driver.Join();
    ASSERT_TRUE(driver.Found());
    EXPECT_FALSE(driver.TimedOut());
    EXPECT_EQ(titleBefore, "<h1><b>Anschrift");
    EXPECT_EQ(helpBefore, "Hilfe allgemein");
    EXPECT_EQ(activeAfter, 1);
    EXPECT_EQ(titleAfter, "Telefon");  // the plain caption after a change
    EXPECT_EQ(helpAfter, "Hilfe zum Telefon");
    EXPECT_TRUE(saved);
}

// Checks only that the picture could be saved, not what it shows.
TEST_F(SheetTest, Screenshot)
{
    TestPage a(first.Get(), false), b(second.Get(), false);
    TestSheet sheet;
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    bool saved = false;
    ModalDriver driver(kSheetCaption, [&](HWND wnd) {
        ModalDriver::Sync(wnd);
        saved = ModalDriver::Screenshot(wnd, "property_sheet.png");
        ModalDriver::PressKey(wnd, VK_ESCAPE);
    });
    sheet.DoModal();
    driver.Join();
    EXPECT_TRUE(saved);
}

}  // namespace

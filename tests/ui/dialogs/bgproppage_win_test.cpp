// The kit's property page inside a plain sheet: translation and widening of
// its texts and the statics the engine makes owner-drawn.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "base/basetexts.h"
#include "base/language.h"
#include "ui/dialogs/bgproppage.h"
#include "ui/core/bitmapx.h"
#include "ui/core/kitmessages.h"
#include "ui/core/theme.h"
#include "tests/fw/dlgtemplate.h"
#include "tests/ui/kittest.h"
#include "tests/ui/modal_driver.h"

namespace {

// Runs CBgPropertyPage in a modal property sheet and also directly under a host window, and checks
// its texts, control widths, painting and pictures. The page comes from a dialog template built in
// memory, which the fixture owns and which therefore outlives the page. DoModal blocks the test,
// so a ModalDriver callback reads the live page into a PageView and closes the sheet with Escape.
// The language and theme tables are shared state and are put back in TearDown.
class IndirectPage : public CBgPropertyPage {
public:
    explicit IndirectPage(const DLGTEMPLATE* t) : CBgPropertyPage(0)
    {
        // The constructor passes 0 as the resource id, so the flag and the pointer belong
        // together: the flag makes the sheet read the template from pResource instead of loading a
        // resource.
        m_psp.dwFlags |= PSP_DLGINDIRECT;
        m_psp.pResource = t;
    }
};

// Plain copies of what the callback saw, because the controls are gone once DoModal has returned.
struct PageView {
    std::string label, longLabel;
    int longWidth = 0;
    DWORD labelType = 0;
};

class PageTest : public ::testing::Test {
protected:
    PageTest() : t("Seite", WS_CHILD | WS_CAPTION | DS_CONTROL, 220, 80)
    {
        t.Add("STATIC", "Name:", 2002, SS_LEFT, 10, 10, 60, 8);
        // The field is 20 dialog units wide, far too narrow for its text, so the page has to widen
        // it.
        t.Add("STATIC", "Ein ziemlich langer Text in einem schmalen Feld", 2003, SS_LEFT, 10, 30, 20, 8);
    }
    void SetUp() override
    {
        ResetThemeTables();
        // A property sheet contains a tab control, whose window class has to be registered before
        // the sheet is created.
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&icc);
    }
    void TearDown() override
    {
        ResetThemeTables();
        SetLanguageIndex(0);
        CLanguageTable::GetInstance().Clear();
    }
    PageView Run()
    {
        IndirectPage page(t.Get());
        CPropertySheet sheet("Seiten");
        sheet.AddPage(&page);
        PageView seen;
        ModalDriver driver("Seiten", [&](HWND wnd) {
            ModalDriver::Sync(wnd);
            // The controls are children of the page and not of the sheet, so their ids must be
            // looked up in the page's window.
            HWND p = (HWND)::SendMessageA(wnd, PSM_GETCURRENTPAGEHWND, 0, 0);
            seen.label = ModalDriver::Text(::GetDlgItem(p, 2002));
            seen.longLabel = ModalDriver::Text(::GetDlgItem(p, 2003));
            RECT r = kittest::ChildRectIn(::GetDlgItem(p, 2003), p);
            seen.longWidth = r.right - r.left;
            // The low four bits are enough to tell the static types used here apart: SS_LEFT is 0
            // and SS_OWNERDRAW is 0xD.
            seen.labelType = (DWORD)::GetWindowLongPtrA(::GetDlgItem(p, 2002), GWL_STYLE) & 0xF;
            ModalDriver::PressKey(wnd, VK_ESCAPE);
        });
        sheet.DoModal();
        // The callback writes to a local variable by reference, so it must have finished before
        // that variable is returned.
        driver.Join();
        EXPECT_TRUE(driver.Found());
        EXPECT_FALSE(driver.TimedOut());
        return seen;
    }
    DialogTemplateBuilder t;
};

TEST_F(PageTest, TextsAreTranslatedOnlyWithAnotherLanguage)
{
    const struct {
        int language;
        const char* label;
    } cases[] = {{0, "Name:"}, {2, "Name (en):"}};
    CLanguageTable& table = CLanguageTable::GetInstance();
    table.Clear();
    // Each language column receives one text at the same position. Only column 2 differs, so the
    // German label can change only if the page looked it up there.
    for (int i = 0; i < LANGUAGE_COUNT; ++i)
        table.m_Columns[i].Add(i == 2 ? "Name (en):" : "Name:");
    table.m_bLoaded = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        SetLanguageIndex(c.language);
        PageView seen = Run();
        EXPECT_EQ(seen.label, c.label);
        EXPECT_EQ(seen.labelType, (DWORD)SS_OWNERDRAW);  // the engine's owner-drawn static
    }
}

TEST_F(PageTest, NarrowTextControlsAreWidenedToTheirText)
{
    PageView seen = Run();
    EXPECT_EQ(seen.longLabel, "Ein ziemlich langer Text in einem schmalen Feld");
    // 20 dialog units are only a few dozen pixels, so a width above 150 is reached only by
    // widening.
    EXPECT_GT(seen.longWidth, 150);
}

// A message sent from another thread is delivered only while the receiving thread fetches
// messages. Without this loop the sender would wait for the page and the test would wait for the
// sender.
void PumpUntil(const std::atomic<bool>& done)
{
    MSG msg;
    while (!done) {
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
        ::Sleep(1);
    }
}

// The rectangle of a repaint request points into the sender's stack: the
// page paints it only for a direct child on its own thread.
TEST_F(PageTest, RepaintRequestsOnlyFromOwnChildren)
{
    CWnd host;
    RECT hr = {0, 0, 400, 200};
    ASSERT_TRUE(host.CreateEx(WS_EX_TOPMOST, nullptr, "host", WS_POPUP | WS_VISIBLE, hr, nullptr, 0));
    CBgPropertyPage page(0);
    page.m_crBack = 0x3050A0;
    ASSERT_TRUE(page.CreateIndirect(t.Get(), &host));
    page.ShowWindow(SW_SHOW);
    page.UpdateWindow();
    HWND child = ::GetDlgItem(page.m_hWnd, 2002);
    ASSERT_TRUE(child);
    CWnd stranger, inner;
    RECT sr = {0, 0, 20, 20};
    ASSERT_TRUE(stranger.CreateEx(0, nullptr, "x", WS_POPUP, sr, nullptr, 0));
    // Its parent is the static control, which makes it a grandchild of the page and not a direct
    // child.
    ASSERT_TRUE(inner.Create(nullptr, "", WS_CHILD, sr, CWnd::FromHandle(child), 5));

    RECT r = {150, 60, 190, 90}, empty = {150, 60, 150, 90};
    const struct {
        const char* name;
        HWND sender;
        const RECT* rect;
        bool otherThread, drawn;
    } cases[] = {
        {"child", child, &r, false, true},
        {"no sender", nullptr, &r, false, false},
        {"top-level window", stranger.m_hWnd, &r, false, false},
        {"grandchild", inner.m_hWnd, &r, false, false},
        {"no rectangle", child, nullptr, false, false},
        {"empty rectangle", child, &empty, false, false},
        {"other thread", child, &r, true, false},
    };
    for (const auto& c : cases) {
        CClientDC dc(&page);
        // The area is blackened before each case, so colour left by an earlier successful repaint
        // cannot pass as a new one.
        dc.FillSolidRect(&r, 0x000000);
        // Sender and rectangle are the same as in the successful first case; only the calling
        // thread differs.
        if (c.otherThread) {
            std::atomic<bool> done(false);
            std::thread sender([&] {
                ::SendMessageA(page.m_hWnd, WM_KIT_REPAINT_RECT, (WPARAM)c.sender, (LPARAM)c.rect);
                done = true;
            });
            PumpUntil(done);
            sender.join();
        } else {
            page.SendMessage(WM_KIT_REPAINT_RECT, (WPARAM)c.sender, (LPARAM)c.rect);
        }
        ::GdiFlush();
        // The point (170, 75) is the centre of the rectangle from (150, 60) to (190, 90).
        EXPECT_EQ(dc.GetPixel(170, 75), c.drawn ? page.m_crBack : 0x000000u) << c.name;
    }
    inner.DestroyWindow();
    stranger.DestroyWindow();
    page.DestroyWindow();
    host.DestroyWindow();
}

class PicturePage : public CBgPropertyPage {
public:
    PicturePage() : CBgPropertyPage(0) {}
    HBITMAP m_hPicture = nullptr;
    BOOL OnInitDialog() override
    {
        ::SendDlgItemMessageA(m_hWnd, 3001, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)m_hPicture);
        // The base class runs last, so the control already holds its picture when the page sets up
        // its controls.
        return CBgPropertyPage::OnInitDialog();
    }
};

// The key colour of kit bitmaps shows the page's background.
TEST_F(PageTest, StaticBitmapsShowTheBackgroundForTheKey)
{
    t.Add("STATIC", "", 3001, SS_BITMAP, 100, 10, 10, 10);
    CWnd host;
    RECT hr = {0, 0, 400, 200};
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP, hr, nullptr, 0));
    PicturePage page;
    page.m_crBack = 0x3050A0;
    page.m_hPicture = kittest::MakeKeyedPicture(16, 8, 8, kKitMaskColor, 0x00C000);
    ASSERT_TRUE(page.CreateIndirect(t.Get(), &host));
    // The callback gives the colour expected where the picture has the key colour; the result is
    // the number of pixels that differ, so 0 means a full match.
    EXPECT_EQ(kittest::WrongStaticPixels(::GetDlgItem(page.m_hWnd, 3001), 8, 16, 0x00C000,
                                         [&](int, int) { return page.m_crBack; }),
              0);
    // The windows go before the bitmap. STM_SETIMAGE does not hand the bitmap over, so the test
    // deletes it itself.
    page.DestroyWindow();
    host.DestroyWindow();
    ::DeleteObject(page.m_hPicture);
}

}  // namespace

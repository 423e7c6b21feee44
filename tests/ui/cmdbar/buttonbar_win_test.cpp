// Button bar and spin control: converters, hit testing, posted commands,
// hot state through the mouse hook, drawing, and the spin's auto-repeat.
#include <gtest/gtest.h>

#include "tests/ui/kittest.h"
#include "ui/cmdbar/buttonbar.h"
#include "ui/markup/buttonsmarkup.h"
#include "ui/controls/spinctrl.h"
#include "ui/core/theme.h"

using namespace kittest;

namespace {

// Drives a button bar and a spin control as real windows: owner-drawn buttons in a dialog are
// turned into the controls by their markup converters, then fed window messages. BarTest builds
// and paints the bar before each test, and SpinTest inherits that dialog and converts its two spin
// buttons on demand. Clicks and timer ticks are sent to a control, the commands it posts are
// collected from the dialog, and its public state is compared. Drawing is checked by reading
// single pixels back from a canvas.
enum {
    IDC_BAR = 501,
    IDC_SPIN = 502,
    IDC_BIGSPIN = 503
};
enum {
    CMD_NEW = 40001,
    CMD_LIST = 40002,
    CMD_MORE = 40003
};

class BarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset here and again in TearDown, so theme changes made by one test cannot reach the
        // next.
        ResetThemeTables();
        ParkCursor();
        DialogTemplateBuilder t("Bar", WS_POPUP | WS_VISIBLE, 260, 120);
        t.Add("BUTTON", "<buttonbar><b>Neu|Liste|Mehr", IDC_BAR, BS_OWNERDRAW, 5, 5, 240, 14)
            .Add("BUTTON", "<spin>", IDC_SPIN, BS_OWNERDRAW, 5, 40, 20, 10)
            .Add("BUTTON", "<spin>", IDC_BIGSPIN, BS_OWNERDRAW, 80, 40, 120, 40);
        ASSERT_TRUE(dlg.Make(t));
        // The dialog text carries the tag, but the item gets the kind as MK_BUTTONBAR and only the
        // text behind the tag.
        CMarkupItem item = dlg.Item(IDC_BAR, MK_BUTTONBAR, "<b>Neu|Liste|Mehr", &options);
        bar = static_cast<CButtonBar*>(ConvertButtonBarMarkup(item));
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests may use
        // bar without checking it.
        ASSERT_NE(bar, nullptr);
        // Commands go by button index. A test that wants a button without a command sets its entry
        // back to 0.
        bar->m_nCommand[0] = CMD_NEW;
        bar->m_nCommand[1] = CMD_LIST;
        bar->m_nCommand[2] = CMD_MORE;
        // The button rectangles are filled at the first paint. Without this one, PressRelease and
        // the hit tests would work on rectangles that are not laid out yet.
        bar->RedrawWindow();
    }
    void TearDown() override
    {
        dlg.DestroyWindow();
        UnregisterMouseHookWnd(nullptr);
        ResetThemeTables();
    }
    // Sends both messages at the centres of the given buttons, so the bar has handled them on
    // return. The command itself is posted and has to be fetched with TakeCommands.
    void PressRelease(int down, int up)
    {
        bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, CentreOf(bar->m_Rects[down]));
        bar->SendMessage(WM_LBUTTONUP, 0, CentreOf(bar->m_Rects[up]));
    }
    CommandDlg dlg;
    // Handed to the converters by address. Set m_bPage before a conversion, not after it.
    CMarkupOptions options;
    CButtonBar* bar = nullptr;
};

TEST_F(BarTest, ConverterBuildsTheButtonsOnceAndHooksTheBar)
{
    EXPECT_EQ(bar->m_nCount, 3);
    EXPECT_STREQ(bar->m_Texts[0].GetString(), "Neu");
    EXPECT_TRUE(bar->m_bBold[0]);
    EXPECT_FALSE(bar->m_bBold[1]);
    // The window text is emptied by the conversion; from then on the labels live in m_Texts.
    EXPECT_STREQ(bar->GetWindowText().GetString(), "");
    EXPECT_EQ(GetMouseHookWndCount(bar->m_hWnd), 1);
    EXPECT_FALSE(bar->m_bOwnerIsFrame);
    // Laid out at the first paint: side by side, 1 pixel apart, full height.
    RECT client;
    bar->GetClientRect(&client);
    EXPECT_EQ(bar->m_Rects[0].left, 0);
    EXPECT_EQ(bar->m_Rects[1].left, bar->m_Rects[0].right + 1);
    EXPECT_EQ(bar->m_Rects[2].bottom, client.bottom);
    // Hit testing, including the 1-pixel gaps.
    EXPECT_EQ(bar->HitTest(CPoint(bar->m_Rects[1].left, 3)), 1);
    // The right edge of a RECT is exclusive and the next button starts at right + 1, so x = right
    // belongs to neither button.
    EXPECT_EQ(bar->HitTest(CPoint(bar->m_Rects[0].right, 3)), -1);
    EXPECT_EQ(bar->HitTest(CPoint(client.right - 1, 3)), -1);
}

TEST_F(BarTest, ReleaseOnThePressedButtonPostsItsCommand)
{
    // Gives each button its own reason to post or stay silent: 0 keeps its command, 1 has none and
    // 2 is disabled.
    bar->m_bDisabled[2] = TRUE;
    bar->m_nCommand[1] = 0;
    struct {
        const char* name;
        int down, up;
        UINT command;
    } cases[] = {
        {"click", 0, 0, CMD_NEW},
        {"released over another button", 0, 1, 0},
        {"no command id", 1, 1, 0},
        {"disabled", 2, 2, 0},
    };
    for (const auto& c : cases) {
        PressRelease(c.down, c.up);
        // Hot and pressed state and the mouse capture must be given up after every release, also
        // when no command is posted.
        EXPECT_EQ(bar->m_nHot, -1) << c.name;
        EXPECT_EQ(bar->m_nPressed, -1) << c.name;
        EXPECT_EQ(::GetCapture(), nullptr) << c.name;
        std::vector<RecordedCommand> got = dlg.TakeCommands();
        ASSERT_EQ(got.size(), c.command ? 1u : 0u) << c.name;
        if (c.command) {
            EXPECT_EQ(got[0].id, c.command);
            // Code 0 with control 0 is the form WM_COMMAND has for a menu choice, not for a click
            // on a child control.
            EXPECT_EQ(got[0].code, 0u);
            EXPECT_EQ(got[0].control, 0);
        }
    }
}

// Button 0 still has CMD_NEW from SetUp, so the empty command list shows that a menu id takes
// precedence over the command id.
TEST_F(BarTest, ButtonWithAMenuPostsNoCommand)
{
    bar->m_nMenuId[0] = 0x7FFF;  // no such menu: nothing to show
    PressRelease(0, 0);
    EXPECT_TRUE(dlg.TakeCommands().empty());
    EXPECT_EQ(bar->m_nPressed, -1);
}

TEST_F(BarTest, HotButtonFollowsTheMouseAndClearsWhenTheHookSeesItLeave)
{
    bar->SendMessage(WM_MOUSEMOVE, 0, CentreOf(bar->m_Rects[1]));
    EXPECT_EQ(bar->m_nHot, 1);
    RECT client;
    bar->GetClientRect(&client);
    {
        Canvas c(client.right, client.bottom);
        DrawOnCanvas(*bar, c);
        // One pixel in from the left and top edges lies inside a possible frame and clear of the
        // label.
        EXPECT_EQ(c.Pixel(bar->m_Rects[1].left + 1, 1), bar->m_HotFill);
        EXPECT_EQ(c.Pixel(bar->m_Rects[0].left + 1, 1), bar->m_Background);
        EXPECT_EQ(c.Pixel(bar->m_Rects[0].right, client.bottom / 2), bar->m_SeparatorColor);
    }
    // The hook structure holds screen coordinates, so a copy of the button's rectangle is
    // converted.
    RECT screen = bar->m_Rects[1];
    bar->ClientToScreen(&screen);
    MOUSEHOOKSTRUCT m = {};
    m.pt = {screen.left + 2, screen.top + 2};
    // The hook procedure is called directly, first with a point on the button and then with one
    // 100 pixels below it, so the result does not depend on the real mouse.
    MouseHookProc(HC_ACTION, WM_MOUSEMOVE, (LPARAM)&m);
    m.pt = {screen.left + 2, screen.bottom + 100};
    MouseHookProc(HC_ACTION, WM_MOUSEMOVE, (LPARAM)&m);
    CommandDlg::Pump();
    EXPECT_EQ(bar->m_nHot, -1);
}

TEST_F(BarTest, DisabledButtonIsNeverHotAndToggledOneIsFramed)
{
    bar->m_bDisabled[1] = TRUE;
    bar->m_bToggled[2] = TRUE;
    // Set directly instead of by a mouse move, so the drawing code itself has to ignore a hot
    // index that names a disabled button.
    bar->m_nHot = 1;
    RECT client;
    bar->GetClientRect(&client);
    Canvas c(client.right, client.bottom);
    DrawOnCanvas(*bar, c);
    EXPECT_EQ(c.Pixel(bar->m_Rects[1].left + 1, 1), bar->m_Background);
    // Button 2 is not the hot one; being toggled is enough to give it the hot fill, with the frame
    // on its outermost pixel.
    EXPECT_EQ(c.Pixel(bar->m_Rects[2].left + 1, 1), bar->m_HotFill);
    EXPECT_EQ(c.Pixel(bar->m_Rects[2].left, 1), bar->m_FrameColor);
    c.Save("buttonbar.png");
}

TEST_F(BarTest, BarOnAPagePostsToTheFrame)
{
    // This flag is what turns m_bOwnerIsFrame on. The fixture's own bar was converted before it
    // was set and stays as it is.
    options.m_bPage = TRUE;
    DialogTemplateBuilder t("Page", WS_POPUP | WS_VISIBLE, 200, 40);
    t.Add("BUTTON", "<buttonbar>Eins", 601, BS_OWNERDRAW, 5, 5, 150, 14);
    CommandDlg page;
    ASSERT_TRUE(page.Make(t));
    CMarkupItem item = page.Item(601, MK_BUTTONBAR, "Eins", &options);
    CButtonBar* pageBar = static_cast<CButtonBar*>(ConvertButtonBarMarkup(item));
    ASSERT_NE(pageBar, nullptr);
    EXPECT_TRUE(pageBar->m_bOwnerIsFrame);
    page.DestroyWindow();
}

// ---- spin control

class SpinTest : public BarTest {
protected:
    // Sets the page flag first because the converter reads the options through the item. The
    // result may be null, so callers assert it before use.
    CNewSpinCtrl* Convert(UINT id, BOOL page)
    {
        options.m_bPage = page;
        CMarkupItem item = dlg.Item(id, MK_SPIN, "", &options);
        CNewSpinCtrl* spin = static_cast<CNewSpinCtrl*>(ConvertSpinMarkup(item));
        if (spin)
            spin->RedrawWindow();
        return spin;
    }
    // Puts the cursor over the client point of the control.
    void CursorAt(CWnd* w, int x, int y)
    {
        // SetCursorPos takes screen coordinates. The spin's timer ticks go by this real cursor
        // position, while a press goes by the point in its message.
        POINT p = {x, y};
        w->ClientToScreen(&p);
        ::SetCursorPos(p.x, p.y);
    }
};

TEST_F(SpinTest, ConverterSizesTheControlUnlessOnAPage)
{
    CNewSpinCtrl* spin = Convert(IDC_SPIN, FALSE);
    ASSERT_NE(spin, nullptr);
    RECT r;
    spin->GetClientRect(&r);
    // The template's 20 by 10 dialog units are replaced by 64 by 32 pixels, which makes two halves
    // of 32 by 32.
    EXPECT_EQ(r.right, 64);
    EXPECT_EQ(r.bottom, 32);

    CNewSpinCtrl* big = Convert(IDC_BIGSPIN, TRUE);
    ASSERT_NE(big, nullptr);
    big->GetClientRect(&r);
    EXPECT_GT(r.right, 64);
}

TEST_F(SpinTest, PressFiresAtOnceThenRepeatsThroughItsTimers)
{
    CNewSpinCtrl* spin = Convert(IDC_SPIN, FALSE);
    ASSERT_NE(spin, nullptr);
    // The cursor is at x 48 in the right half and the press at x 10 in the left, so the checks can
    // tell which of the two points was used.
    CursorAt(spin, 48, 16);  // over the right half while the repeat runs
    spin->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(10, 16));
    EXPECT_EQ(spin->m_nHotHalf, 0);
    // Phase 1 waits for the first timer, phase 2 repeats and phase 0 is idle.
    EXPECT_EQ(spin->m_nPhase, 1);
    EXPECT_EQ(::GetCapture(), spin->m_hWnd);
    std::vector<RecordedCommand> got = dlg.TakeCommands();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, (UINT)IDC_SPIN);
    EXPECT_EQ(got[0].control, 0);

    struct {
        UINT timer;
        int phase;
    } steps[] = {{kSpinFirstTimer, 2}, {kSpinRepeatTimer, 2}};
    for (const auto& s : steps) {
        // The ticks are sent by hand, so the test need not wait for the real delays.
        spin->SendMessage(WM_TIMER, s.timer, 0);
        EXPECT_EQ(spin->m_nPhase, s.phase);
        EXPECT_EQ(spin->m_nHotHalf, 1) << "fired where the cursor is";
        std::vector<RecordedCommand> fired = dlg.TakeCommands();
        EXPECT_EQ(fired.size(), 1u) << s.timer;
    }
    spin->SendMessage(WM_LBUTTONUP, 0, ClientPoint(10, 16));
    EXPECT_EQ(spin->m_nPhase, 0);
    EXPECT_FALSE(spin->m_bPressed);
    // A WM_TIMER already queued can still arrive after its timer is killed, so a late tick must
    // post nothing.
    spin->SendMessage(WM_TIMER, kSpinRepeatTimer, 0);
    EXPECT_TRUE(dlg.TakeCommands().empty()) << "no repeat after the release";
}

TEST_F(SpinTest, PressBesideTheArrowsStartsTheRepeatButFiresOnlyOverAHalf)
{
    CNewSpinCtrl* spin = Convert(IDC_BIGSPIN, TRUE);
    ASSERT_NE(spin, nullptr);
    RECT r;
    spin->GetClientRect(&r);
    // The press needs room beside the arrows: with a width of at least 101, r.right - 5 is 96 or
    // more.
    ASSERT_GT(r.right, 100);
    // Alignment 4: the pair sits at the top left.
    CursorAt(spin, r.right - 5, r.bottom - 5);
    spin->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(r.right - 5, r.bottom - 5));
    EXPECT_EQ(spin->m_nHotHalf, -1);
    EXPECT_EQ(spin->m_nPhase, 1);
    EXPECT_TRUE(dlg.TakeCommands().empty());
    // The cursor is still in the corner, so this tick posts nothing, yet the repeat goes on and
    // the next tick fires once the cursor is over the left half.
    spin->SendMessage(WM_TIMER, kSpinFirstTimer, 0);
    EXPECT_TRUE(dlg.TakeCommands().empty());
    CursorAt(spin, 10, 10);
    spin->SendMessage(WM_TIMER, kSpinRepeatTimer, 0);
    EXPECT_EQ(spin->m_nHotHalf, 0);
    EXPECT_EQ(dlg.TakeCommands().size(), 1u);
    spin->SendMessage(WM_LBUTTONUP, 0, ClientPoint(10, 10));
}

TEST_F(SpinTest, DrawsBothArrowsOnItsBackground)
{
    CNewSpinCtrl* spin = Convert(IDC_SPIN, FALSE);
    ASSERT_NE(spin, nullptr);
    spin->m_Background = 0xFFFFFF;
    spin->m_ArrowColor = 0x804000;
    spin->m_EnabledImages.DeleteImageList();
    struct {
        bool enabled;
        // The enabled arrow has exactly the colour set above; the disabled one is a grey with that
        // colour's luminance in all three channels.
        COLORREF ink;
    } cases[] = {
        {true, 0x804000},
        {false, RGB(GetColorLuminance(0x804000), GetColorLuminance(0x804000), GetColorLuminance(0x804000))},
    };
    for (const auto& c : cases) {
        spin->EnableWindow(c.enabled);
        Canvas canvas(64, 32);
        DrawOnCanvas(*spin, canvas);
        for (int half = 0; half < 2; half++) {
            int ink = 0, other = 0;
            for (int y = 0; y < 32; y++)
                for (int x = half * 32; x < half * 32 + 32; x++) {
                    COLORREF p = canvas.Pixel(x, y);
                    ink += p == c.ink;
                    other += p != c.ink && p != 0xFFFFFF;
                }
            // Asks for more than 20 of the half's 1024 pixels, which proves an arrow is there
            // without fixing its exact shape.
            EXPECT_GT(ink, 20) << "half " << half << (c.enabled ? " enabled" : " disabled");
        }
        if (c.enabled)
            canvas.Save("spin.png");
    }
    // The control has been drawn several times by now, so repeated drawing must not add further
    // rectangles.
    EXPECT_EQ(spin->m_HitRects.GetSize(), 2);
}

}  // namespace

// The mark-up text control as a window: clicks on links and on the text,
// double clicks, arrow repeat by timer messages, the keyboard, the blue of
// disabled controls, heights and a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/ui/kittest.h"
#include "ui/controls/htmlctrl.h"
#include "ui/controls/htmltextctrl.h"
#include "ui/core/kitmessages.h"
#include "ui/markup/markuplayoutgdi.h"
#include "ui/cmdbar/metromenu.h"
#include "ui/core/theme.h"

namespace {

// Drives a real mark-up text control inside a small host window with sent mouse, timer and key
// messages. Results are read from the commands the host has recorded, from the control's own
// members, and from pixels of the control drawn on a canvas. Clicks arrive as posted messages, so
// the queue has to be pumped before they are counted. Link and arrow rectangles are read after the
// control has been created and painted. One control object serves several windows within a test,
// so options set on it before creation carry over until they are changed.
const UINT kId = 401;

// Parent that records what the control reports. Commands are kept in order of arrival with both
// parameters, because the parameters tell a posted click from an ordinary button notice.
class Host : public CWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> commands;
    bool Make()
    {
        RECT r = {0, 0, 420, 200};
        return CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, r, nullptr, 0) != FALSE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.push_back({wParam, lParam});
        return TRUE;
    }
    std::vector<RECT> repaints;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The rectangle is copied during the call, since the pointer belongs to the sender and
        // need not outlive the message.
        if (message == WM_KIT_REPAINT_RECT) {
            repaints.push_back(*(const RECT*)lParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Delivers the posted messages; a click posted by the control is not in the host's list before
// this has run.
void Pump()
{
    kittest::PumpMessages(1);
}

POINT Center(const RECT& r)
{
    POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    return p;
}

class HtmlTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetThemeTables();
        ::GetCursorPos(&cursor);
        // A fatal failure here skips the test body but not TearDown, which therefore checks
        // whether the control has a window.
        ASSERT_TRUE(host.Make());
    }
    void TearDown() override
    {
        if (ctrl.m_hWnd)
            ctrl.DestroyWindow();
        host.DestroyWindow();
        ::SetCursorPos(cursor.x, cursor.y);  // later tests find the pointer where it was
        Pump();
        ResetThemeTables();
    }
    // Also used to create the window anew after DestroyWindow on the same object. Flags that
    // should affect the first painting have to be set before the call.
    void Make(const char* text, int width = 300, int height = 40, DWORD style = 0)
    {
        RECT r = {10, 10, 10 + width, 10 + height};
        ASSERT_TRUE(ctrl.Create(text, BS_OWNERDRAW | WS_VISIBLE | style, r, &host, kId));
        Paint();
    }
    void Paint()
    {
        // UpdateWindow sends WM_PAINT at once instead of leaving it to the queue, so what the
        // painting computes is up to date on return.
        ctrl.Invalidate(FALSE);
        ctrl.UpdateWindow();
        Pump();
    }
    // Does not pump, so a click posted by the press stays in the queue until Release or Pump. The
    // message can be replaced to send a double click.
    void Press(POINT p, UINT message = WM_LBUTTONDOWN) { ctrl.SendMessage(message, MK_LBUTTON, MAKELPARAM(p.x, p.y)); }
    void Release(POINT p)
    {
        ctrl.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
        Pump();
    }
    size_t Clicks() const
    {
        size_t n = 0;
        // A posted click has notification code 0 and no window handle in lParam. An ordinary
        // button notice carries the control's handle there and is not counted.
        for (const auto& c : host.commands)
            if (c.first == MAKEWPARAM(kId, 0) && c.second == 0)
                ++n;
        return n;
    }
    Host host;
    CHtmlTextCtrl ctrl;
    POINT cursor = {0, 0};
};

TEST_F(HtmlTextTest, ClicksOnLinksAndText)
{
    Make("Hier <link>eins</link> und <link>zwei</link>");
    ASSERT_EQ(ctrl.m_linkRects.GetSize(), 2);
    POINT one = Center(ctrl.m_linkRects.GetAt(0)), two = Center(ctrl.m_linkRects.GetAt(1));
    // Five pixels left of the first link lies the plain word "Hier".
    POINT text = {ctrl.m_linkRects.GetAt(0).left - 5, one.y};
    struct {
        POINT down, up;
        size_t clicks;
        int clicked;
    } cases[] = {
        {two, two, 1, 1},
        {one, one, 1, 0},
        {one, two, 0, 1},     // released on another link
        {text, text, 0, -1},  // text beside the links of a control with links
    };
    for (const auto& c : cases) {
        host.commands.clear();
        Press(c.down);
        Release(c.up);
        EXPECT_EQ(Clicks(), c.clicks) << c.clicked;
        EXPECT_EQ(host.commands.size(), c.clicks) << "only posted clicks, no button notices";
        // The member follows the point of release even when no click is posted: pressing link 0
        // and releasing on link 1 gives no click, but leaves 1 here.
        EXPECT_EQ(ctrl.m_nClickedLink, c.clicked);
    }
    ctrl.DestroyWindow();

    // Without links: anywhere inside, not outside.
    Make("Nur Text");
    // The window is 300 wide and 40 high, so x = 250 is inside although no text is there, and x =
    // 350 is outside.
    POINT inside = {250, 30}, outside = {350, 30};
    Press(inside);
    Release(inside);
    EXPECT_EQ(Clicks(), 1u);
    Press(inside);
    Release(outside);
    EXPECT_EQ(Clicks(), 1u);

    // A double click is two clicks, and leaves no capture behind.
    host.commands.clear();
    Press(inside);
    Release(inside);
    // Windows delivers the second press of a double click as WM_LBUTTONDBLCLK in place of
    // WM_LBUTTONDOWN, so the control has to treat it as a press too.
    Press(inside, WM_LBUTTONDBLCLK);
    Release(inside);
    EXPECT_EQ(Clicks(), 2u);
    EXPECT_NE(::GetCapture(), ctrl.m_hWnd);
}

TEST_F(HtmlTextTest, ArrowsRepeatWhileHeld)
{
    ctrl.m_bArrows = TRUE;
    Make("Seite 1", 300, 32);
    ASSERT_EQ(ctrl.m_arrowRects.GetSize(), 2);
    RECT second = ctrl.m_arrowRects.GetAt(1);
    POINT at = Center(second);
    POINT screen = at;
    // The repeat looks at the real pointer, not at message coordinates, and SetCursorPos expects
    // screen coordinates.
    ctrl.ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);

    Press(at);
    Pump();
    EXPECT_EQ(Clicks(), 1u);  // one step at once
    EXPECT_EQ(ctrl.m_nArrowHit, 1);
    EXPECT_EQ(::GetCapture(), ctrl.m_hWnd);
    // Phase 1 waits for the delay timer, phase 2 repeats, and 0 means no repeat is running.
    EXPECT_EQ(ctrl.GetRepeatPhase(), 1);
    ctrl.SendMessage(WM_TIMER, kHtmlTextRepeatDelayTimer);
    EXPECT_EQ(ctrl.GetRepeatPhase(), 2);
    for (int i = 0; i < 3; ++i)
        ctrl.SendMessage(WM_TIMER, kHtmlTextRepeatTimer);
    Pump();
    // One step from the press, one from the delay timer and three from the repeat timer make 5.
    EXPECT_EQ(Clicks(), 5u);  // the first tick steps too
    // The pointer left the arrows: ticks make no steps.
    ::SetCursorPos(screen.x + 400, screen.y + 300);
    ctrl.SendMessage(WM_TIMER, kHtmlTextRepeatTimer);
    Pump();
    EXPECT_EQ(Clicks(), 5u);
    Release(at);
    EXPECT_EQ(ctrl.GetRepeatPhase(), 0);
    EXPECT_NE(::GetCapture(), ctrl.m_hWnd);
    EXPECT_EQ(Clicks(), 5u);  // the release of a repeat is no click

    // Losing the capture stops the repeat; ticks after it do nothing.
    ::SetCursorPos(screen.x, screen.y);
    Press(Center(ctrl.m_arrowRects.GetAt(0)));
    EXPECT_EQ(ctrl.m_nArrowHit, 0);
    ::ReleaseCapture();
    // ReleaseCapture notifies the window directly, so the phase is back at 0 without pumping.
    EXPECT_EQ(ctrl.GetRepeatPhase(), 0);
    ctrl.SendMessage(WM_TIMER, kHtmlTextRepeatTimer);
    Pump();
    // The 5 steps from before and the one from the new press; the late tick adds nothing.
    EXPECT_EQ(Clicks(), 6u);

    // Disabled arrows do not step.
    ctrl.m_bArrowsEnabled = FALSE;
    Paint();
    Press(Center(ctrl.m_arrowRects.GetAt(0)));
    EXPECT_EQ(ctrl.GetRepeatPhase(), 0);
    Release(Center(ctrl.m_arrowRects.GetAt(0)));
}

TEST_F(HtmlTextTest, EnterAndDownActWhenFocusable)
{
    Make("Weiter");
    struct {
        BOOL focusable;
        WPARAM key;
        bool taken;
    } cases[] = {
        {TRUE, VK_RETURN, true},
        {TRUE, VK_DOWN, true},
        {TRUE, VK_UP, false},
        {FALSE, VK_RETURN, false},
    };
    for (const auto& c : cases) {
        host.commands.clear();
        ctrl.m_bFocusable = c.focusable;
        MSG key = {ctrl.m_hWnd, WM_KEYDOWN, c.key, 0};
        // The key goes straight to PreTranslateMessage and not through the queue; its result says
        // whether the control took the key.
        EXPECT_EQ(ctrl.PreTranslateMessage(&key) != FALSE, c.taken) << c.key;
        Pump();
        EXPECT_EQ(Clicks(), c.taken ? 1u : 0u) << c.key;
    }
}

// Pixels of one colour in the control's picture.
int CountColor(CHtmlTextCtrl& ctrl, COLORREF color, const char* save = nullptr)
{
    RECT client;
    ctrl.GetClientRect(&client);
    kittest::Canvas canvas(client.right, client.bottom, 0);
    kittest::DrawOnCanvas(ctrl, canvas);
    if (save)
        canvas.Save(save);
    // Only exact matches count, so blended pixels at the edges of glyphs are left out.
    return canvas.Count(0, 0, client.right, client.bottom, [color](COLORREF c) { return c == color; });
}

TEST_F(HtmlTextTest, BlueOfDisabledControls)
{
    struct {
        const char* text;
        BOOL enabled;
        bool blue;
    } cases[] = {
        {"<blue>XXXXXXXX</blue>", TRUE, true},
        {"<blue>XXXXXXXX</blue>", FALSE, false},
        {"<blue>XXXXXXXX</blue> <link>Hilfe</link>", FALSE, true},
    };
    for (const auto& c : cases) {
        Make(c.text);
        // COLORREF keeps red in the low byte, so these two are pure red and pure green. They serve
        // as markers that show which of the two members was used for the text.
        ctrl.m_clrBlue = 0x0000FF;
        ctrl.m_clrBlueDisabled = 0x00FF00;
        ctrl.EnableWindow(c.enabled);
        int blue = CountColor(ctrl, 0x0000FF);
        int disabled = CountColor(ctrl, 0x00FF00);
        EXPECT_EQ(blue > 0, c.blue) << c.text << c.enabled;
        // A disabled control switches to the disabled colour only when it has no link; the third
        // case has one and keeps its normal blue.
        EXPECT_EQ(disabled > 0, !c.blue) << c.text << c.enabled;
        ctrl.DestroyWindow();
    }
}

TEST_F(HtmlTextTest, HeightsAndPicture)
{
    Make("x");
    CClientDC dc(&ctrl);
    // The comma operator runs the measuring call first, because that call sets m_nLineHeight, and
    // then yields the member.
    int line = (ctrl.DrawHtmlText(&dc, CHtmlTextCtrl::kModeHeight, "a", 0, 0, 300, 40), ctrl.m_nLineHeight);
    EXPECT_GT(line, 10);
    EXPECT_EQ(ctrl.DrawHtmlText(&dc, CHtmlTextCtrl::kModeHeight, "a<br>b<br>c", 0, 0, 300, 40), 3 * line);
    int narrow = ctrl.DrawHtmlText(&dc, CHtmlTextCtrl::kModeWidth, "ab<br>abcdef", 0, 0, 300, 40);
    int wide = ctrl.DrawHtmlText(&dc, CHtmlTextCtrl::kModeWidth, "abcdef", 0, 0, 300, 40);
    EXPECT_EQ(narrow, wide);  // the widest line counts
    ctrl.DestroyWindow();

    ctrl.m_bFrame = TRUE;
    ctrl.m_clrFrame = 0x0000C0;
    ctrl.m_bGradient = TRUE;
    ctrl.m_clrBack = 0xF0D0B0;
    ctrl.m_bArrows = TRUE;
    ctrl.m_bVCenter = TRUE;
    Make("<b>Kontakte</b> <iblue><igreen><ired> <big>gro\xDF</big> <red>rot</red> <link>Link</link> <mark>markiert</mark> "
         "<iview><igear>",
         400, 48);
    // The top and bottom edges of a frame one pixel thick give about 800 pixels at a width of 400,
    // so passing this takes more than those two edges.
    EXPECT_GT(CountColor(ctrl, 0x0000C0, "htmltext.png"), 2 * 400);  // the frame
}

TEST_F(HtmlTextTest, LinkMenusSendTheirCommands)
{
    Make("<link>Mehr</link> <link>Hilfe</link>");
    // Menus are matched to links by index; 0 means that the link has none.
    ctrl.m_linkMenus.Add(kHtmlContextMenu);
    ctrl.m_linkMenus.Add(0);
    // Plain and owner-drawn menus; the chosen item's command reaches the parent.
    for (int style : {0, 1}) {
        ThemeStyleTable[6] = style;
        host.commands.clear();
        ::SetForegroundWindow(host.m_hWnd);
        // The keys must be queued before the press: the menu runs its own message loop inside
        // Press, which returns only once an item is chosen or the menu is closed.
        ctrl.PostMessage(WM_KEYDOWN, VK_DOWN, 1);
        ctrl.PostMessage(WM_KEYDOWN, VK_RETURN, 1);
        POINT link = Center(ctrl.m_linkRects.GetAt(0));
        Press(link);
        Pump();
        // The pointer to the open owner-drawn menu must be cleared again once the menu has closed.
        EXPECT_EQ(ActiveOwnerDrawMenu, nullptr);
        ASSERT_FALSE(host.commands.empty()) << style;
        EXPECT_EQ(LOWORD(host.commands[0].first), kHtmlCopyTextCommand) << style;
        Release(link);
    }
    // The second link has no menu: a plain click.
    host.commands.clear();
    Press(Center(ctrl.m_linkRects.GetAt(1)));
    Release(Center(ctrl.m_linkRects.GetAt(1)));
    EXPECT_EQ(Clicks(), 1u);
    EXPECT_EQ(ctrl.m_nClickedLink, 1);
}

// Bounding box of the dark pixels of the control's picture.
RECT DarkBox(CHtmlTextCtrl& ctrl)
{
    RECT client;
    ctrl.GetClientRect(&client);
    kittest::Canvas canvas(client.right, client.bottom, 0);
    kittest::DrawOnCanvas(ctrl, canvas);
    // The box starts inside out, so the first dark pixel sets all four sides. Without any dark
    // pixel left stays greater than right, which the caller checks.
    RECT box = {client.right, client.bottom, -1, -1};
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) {
            COLORREF c = canvas.Pixel(x, y);
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 300) {
                box.left = std::min(box.left, (LONG)x);
                box.top = std::min(box.top, (LONG)y);
                // Right and bottom are exclusive, as usual for a RECT.
                box.right = std::max(box.right, (LONG)x + 1);
                box.bottom = std::max(box.bottom, (LONG)y + 1);
            }
        }
    return box;
}

TEST_F(HtmlTextTest, TextBlockAlignment)
{
    struct Case {
        DWORD style;
        BOOL hcenter, bottom, vcenter;
        int left, right;  // where the text's middle may lie, in tenths of the width
        int top, lower;   // the same, in tenths of the height
    } cases[] = {
        {0, FALSE, FALSE, FALSE, 0, 2, 0, 4},
        {BS_RIGHT, FALSE, FALSE, FALSE, 8, 10, 0, 4},
        {0, TRUE, FALSE, FALSE, 4, 6, 0, 4},
        {0, FALSE, TRUE, FALSE, 0, 2, 6, 10},
        {0, FALSE, FALSE, TRUE, 0, 2, 3, 7},
    };
    for (const auto& c : cases) {
        // All three flags are set in each round, since the control object keeps those of the round
        // before.
        ctrl.m_bHCenter = c.hcenter;
        ctrl.m_bBottom = c.bottom;
        ctrl.m_bVCenter = c.vcenter;
        Make("<b>Mitte</b>", 300, 80, c.style);
        RECT box = DarkBox(ctrl);
        ASSERT_LT(box.left, box.right) << c.style << c.hcenter << c.bottom << c.vcenter;
        int mx = (box.left + box.right) / 2, my = (box.top + box.bottom) / 2;
        // A tenth of the width 300 is 30 and of the height 80 is 8. Horizontal centring with 4 to
        // 6 thus allows a middle from 120 to 180, vertical centring with 3 to 7 one from 24 to 56.
        EXPECT_GE(mx, 30 * c.left) << c.style << c.hcenter << c.bottom << c.vcenter;
        EXPECT_LE(mx, 30 * c.right) << c.style << c.hcenter << c.bottom << c.vcenter;
        EXPECT_GE(my, 8 * c.top) << c.style << c.hcenter << c.bottom << c.vcenter;
        EXPECT_LE(my, 8 * c.lower) << c.style << c.hcenter << c.bottom << c.vcenter;
        ctrl.DestroyWindow();
    }
}

TEST_F(HtmlTextTest, TransparentAsksTheParent)
{
    // Has to precede Make, whose painting already sends the request to the parent.
    ctrl.m_clrBack = kKitTransparent;
    Make("durchsichtig", 200, 30);
    ASSERT_FALSE(host.repaints.empty());
    RECT r = host.repaints.back();
    // The request is in the parent's client coordinates: the control's position (10, 10) plus its
    // size of 200 by 30.
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.right, 210);
    EXPECT_EQ(r.bottom, 40);
}

// Wine draws a glyph run a few pixels wider than GetTextExtentPoint32 says;
// a long word then ran over its trailing blank and touched the next word.
// For every drawn word that ends in a blank, the blank's columns stay free
// of ink. The same texts go through both mark-up controls.
const char* const kBlankTexts[] = {
    "W\xE4hlen Sie die Programmsprache f\xFCr diesen Arbeitsplatz.",
    "Programmsprache fur Arbeitsplatzrechner \xFC"
    "berall",
    "Stra\xDF"
    "enverzeichnis \xD6sterreich Gr\xF6\xDF"
    "enangaben \xC4nderung",
};

// Words ending in a blank: where the word starts, its font and its text.
struct DrawnWord {
    int left;
    MarkupFontStyle font;
    CString text;
};

// Measures each word with and without its trailing blank and counts dark pixels in the columns
// between the two widths. These columns are searched over the whole canvas height, so the text
// must fit on one line, or ink from another line would count.
void ExpectBlanksFree(kittest::Canvas& canvas, CMarkupFontSet& fonts, const std::vector<DrawnWord>& words,
                      const char* text)
{
    CGdiTextMeasurer measurer(canvas.DC().m_hDC, fonts);
    int checked = 0;
    for (const DrawnWord& w : words) {
        int length = w.text.GetLength();
        // Words without a trailing blank, such as the last of a text, and lone blanks have nothing
        // to check.
        if (length < 2 || w.text[length - 1] != ' ')
            continue;
        int bare = measurer.MeasureText(w.font, w.text, length - 1).cx;
        int full = measurer.MeasureText(w.font, w.text, length).cx;
        // A word at 100 that measures 40 bare and 44 with its blank has columns 140 to 143
        // searched. The right end is clipped to the canvas.
        int ink = canvas.Count(w.left + bare, 0, std::min(w.left + full, canvas.Width()), canvas.Height(),
                               [](COLORREF c) { return GetRValue(c) < 160; });
        EXPECT_EQ(ink, 0) << text << " [" << w.text.GetString() << "]";
        ++checked;
    }
    // At least three words must have been checked, otherwise a layout without words would pass
    // unnoticed.
    EXPECT_GT(checked, 2) << text;
}

TEST_F(HtmlTextTest, DrawnWordsKeepTheirTrailingBlank)
{
    const int width = 640, height = 40;
    for (const char* text : kBlankTexts) {
        Make(text, width, height);
        kittest::Canvas canvas(width, height, 0xFFFFFF);
        ctrl.DrawHtmlText(&canvas.DC(), CHtmlTextCtrl::kModeDraw, text, 0, 0, width, height);
        CMarkupFontSet fonts;
        // The layout is repeated outside the control to learn where each word starts. Fonts,
        // rectangle and margin have to match those used for drawing, or the searched columns would
        // miss the real blanks.
        fonts.Reset(ctrl.m_logFont, ctrl.m_nBigSize, false, canvas.DC().m_hDC);
        CGdiTextMeasurer measurer(canvas.DC().m_hDC, fonts);
        HtmlTextParams params;
        params.rect = {0, 0, width, height};
        params.innerMargin = ctrl.m_nInnerMargin;
        HtmlTextLayout layout;
        LayoutHtmlText(text, params, measurer, layout);
        std::vector<DrawnWord> words;
        for (const HtmlTextStep& s : layout.steps)
            if (s.kind == HtmlTextStep::Word)
                words.push_back({(int)s.rect.left, s.font, s.text});
        ExpectBlanksFree(canvas, fonts, words, text);
        ctrl.DestroyWindow();
    }
}

TEST_F(HtmlTextTest, ViewWordsKeepTheirTrailingBlank)
{
    const int width = 640, height = 60;
    for (const char* text : kBlankTexts) {
        CNewHtmlCtrl view;
        RECT r = {10, 60, 10 + width, 60 + height};
        ASSERT_TRUE(view.Create(text, BS_OWNERDRAW | WS_VISIBLE, r, &host, kId + 1));
        kittest::Canvas canvas(width, height, 0xFFFFFF);
        // Filled by hand as Windows does for an owner-drawn button, but with the canvas as target,
        // so DrawItem paints where the pixels can be read.
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_BUTTON;
        dis.hwndItem = view.m_hWnd;
        dis.hDC = canvas.DC().m_hDC;
        view.GetClientRect(&dis.rcItem);
        view.DrawItem(&dis);
        CMarkupFontSet fonts;
        fonts.Reset(view.m_logFont, 120, true, canvas.DC().m_hDC);
        CGdiTextMeasurer measurer(canvas.DC().m_hDC, fonts);
        HtmlViewParams params;
        // Read after DrawItem, so the repeated layout starts from the rectangle the view holds
        // once it has drawn.
        params.rect = view.m_rcLayout;
        std::copy(view.m_rcMargins, view.m_rcMargins + 4, params.margins);
        HtmlViewLayout layout;
        LayoutHtmlView(text, params, measurer, layout);
        std::vector<DrawnWord> words;
        for (const HtmlViewStep& s : layout.steps)
            if (s.kind == HtmlViewStep::Word)
                words.push_back({(int)s.rect.left, HtmlFontStyle(s.font), s.text});
        ExpectBlanksFree(canvas, fonts, words, text);
        view.DestroyWindow();
    }
}

}  // namespace

// The dialog controls on real windows: self-deletion, the check box and its
// data exchange, text, line and group frame drawing, the search edit, the
// help pane's layout and clicks, and the dimming overlay stack.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "base/xfont.h"
#include "fw/ddx.h"
#include "res/resource.h"
#include "ui/core/bitmapx.h"
#include "ui/core/darkwnd.h"
#include "ui/dialogs/helpctrl.h"
#include "ui/core/kitmessages.h"
#include "ui/markup/markuptext.h"
#include "ui/controls/newcheckbox.h"
#include "ui/dialogs/newdialog.h"
#include "ui/controls/textctrls.h"
#include "ui/core/theme.h"
#include "tests/ui/kittest.h"

#include <commctrl.h>

namespace {

// A parent that records what its children send and post.
class Host : public CWnd {
public:
    // Each pair holds the wParam and lParam of a WM_COMMAND: the id with the notification code,
    // then the handle of the control, or 0.
    std::vector<std::pair<UINT, LPARAM>> m_commands;
    std::vector<WPARAM> m_repaintSenders;

    bool Make(int cx = 300, int cy = 200)
    {
        RECT r = {0, 0, cx, cy};
        return CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, r, nullptr, 0) != FALSE;
    }
    // Commands that no child took by reflection.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The base class goes first, so a command that a child handles itself is not recorded.
        // What remains is stored and reported as handled.
        if (CWnd::OnCommand(wParam, lParam))
            return TRUE;
        m_commands.emplace_back((UINT)wParam, lParam);
        return TRUE;
    }
    LRESULT OnRepaint(WPARAM wParam, LPARAM)
    {
        // Stores the handle of the asking child and paints nothing, since the tests only count the
        // requests.
        m_repaintSenders.push_back(wParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Host, CWnd)
    ON_MESSAGE(WM_KIT_REPAINT_RECT, OnRepaint)
END_MESSAGE_MAP()

void Pump()
{
    kittest::PumpMessages(1);
}

// Takes right and bottom edges, not a size; the width and height are worked out in the call. The
// result is a bare window that a test then subclasses with the control under test.
HWND MakeButton(Host& host, const char* text, DWORD style, RECT r, UINT id = 77)
{
    return ::CreateWindowExA(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                             r.bottom - r.top, host.m_hWnd, (HMENU)(UINT_PTR)id, nullptr, nullptr);
}

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES | ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&icc);
        ResetThemeTables();
        // The reset clears what earlier tests changed, and the application's theme then gives the
        // controls the fonts and colours they have in the running program.
        ApplyApplicationTheme(0);
        ASSERT_TRUE(host.Make());
    }
    void TearDown() override
    {
        // Some tests destroy the host themselves, so it may have no window by now.
        if (host.m_hWnd)
            host.DestroyWindow();
        ResetThemeTables();
    }
    Host host;
};

// ---- self-deletion

struct DeleteLog {
    // Kept outside the object under test, because its own members may not be read once it has
    // deleted itself.
    int deleted = 0;
    bool hwndClearedFirst = true;
};
DeleteLog g_deleteLog;

template <class T>
class Probe : public T {
public:
    // In the destructor m_hWnd should already be null, so the old handle is kept here to check
    // that it no longer leads to the object.
    HWND m_hSaved = nullptr;
    ~Probe() override
    {
        g_deleteLog.deleted++;
        if (this->m_hWnd)
            g_deleteLog.hwndClearedFirst = false;
        // Linked no more: no message can reach the object from here on.
        if (CWnd::FromHandlePermanent(m_hSaved) == this)
            g_deleteLog.hwndClearedFirst = false;
    }
};

template <class T>
class SelfDeleteTest : public ControlTest {};
using SelfDeletingTypes =
    ::testing::Types<CNewCheckBox, CNewHelpCtrl, CNewTextCtrl, CTextWnd, CLineCtrl, CGroupButtonCtrl>;
TYPED_TEST_SUITE(SelfDeleteTest, SelfDeletingTypes);

// Runs once for each of the six control classes: destroying the parent must delete the control
// exactly once, and only after it is detached from its window.
TYPED_TEST(SelfDeleteTest, DeletesItselfOnlyAfterTheWindowIsGone)
{
    // The log is global and would otherwise still hold the result of the type tested before.
    g_deleteLog = DeleteLog();
    HWND button = MakeButton(this->host, "x", BS_OWNERDRAW, RECT{5, 5, 100, 30});
    // On the heap, because the control frees itself; the test must not delete it.
    auto* probe = new Probe<TypeParam>;
    ASSERT_TRUE(probe->SubclassWindow(button));
    probe->m_bAutoDelete = true;
    probe->m_hSaved = button;
    probe->Invalidate();
    // Forces a paint, which must not trigger the deletion.
    probe->UpdateWindow();
    EXPECT_EQ(g_deleteLog.deleted, 0);
    // Destroying the parent also destroys the button, and with it the object. The pointer is
    // dangling from here on, so only the log is read.
    this->host.DestroyWindow();
    EXPECT_EQ(g_deleteLog.deleted, 1);
    EXPECT_TRUE(g_deleteLog.hwndClearedFirst);
}

TEST_F(ControlTest, EngineControlsAreSelfDeleting)
{
    CNewDialog dlg(IDD_KIT_GALLERY, nullptr);
    ASSERT_TRUE(dlg.Create(IDD_KIT_GALLERY));
    int converted = 0;
    for (HWND c = ::GetTopWindow(dlg.m_hWnd); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        CWnd* object = CWnd::FromHandlePermanent(c);
        // Skips children without a control object and the help control. That one is a member of
        // the dialog, so deleting itself would free memory that was never allocated separately.
        if (!object || object == &dlg.m_HelpCtrl)
            continue;
        converted++;
        EXPECT_TRUE(object->m_bAutoDelete) << ::GetDlgCtrlID(c);
    }
    // Makes sure the loop really met controls; with none found, the check inside it would pass
    // unseen.
    EXPECT_GE(converted, 11);
    EXPECT_FALSE(dlg.m_HelpCtrl.m_bAutoDelete);
    dlg.DestroyWindow();
    EXPECT_EQ(dlg.m_HelpCtrl.m_hWnd, nullptr);
}

// ---- check box

TEST_F(ControlTest, CheckBoxClicksCycleAndPostACommand)
{
    // Three states run 0, 1, 2 and back to 0. Two states toggle between 0 and 1, and a two-state
    // box that starts at 2 goes to 0 first.
    const struct {
        BOOL threeState;
        int start;
        int after[3];
    } cases[] = {
        {FALSE, 0, {1, 0, 1}},
        {FALSE, 2, {0, 1, 0}},
        {TRUE, 0, {1, 2, 0}},
        {TRUE, 2, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.threeState << " from " << c.start);
        HWND b = MakeButton(host, "Option", BS_OWNERDRAW, RECT{5, 5, 150, 25}, 321);
        CNewCheckBox box;
        ASSERT_TRUE(box.SubclassWindow(b));
        box.m_bThreeState = c.threeState;
        box.m_nState = c.start;
        host.m_commands.clear();
        for (int expected : c.after) {
            box.SendMessage(BM_CLICK);
            EXPECT_EQ(box.m_nState, expected);
        }
        // The state changes during the click itself, but the command is only posted. It reaches
        // the host when messages are pumped.
        Pump();
        ASSERT_EQ(host.m_commands.size(), 3u);
        for (const auto& cmd : host.m_commands) {
            EXPECT_EQ(cmd.first, MAKEWPARAM(321, 0));
            // The lParam is 0 and not the button's handle, so to the host the click looks like a
            // menu command.
            EXPECT_EQ(cmd.second, 0);
        }
        box.DestroyWindow();
    }
}

TEST_F(ControlTest, NewCheckExchangesOnlyWithKitBoxes)
{
    HWND kit = MakeButton(host, "Kit", BS_OWNERDRAW, RECT{5, 5, 150, 25}, 401);
    MakeButton(host, "Plain", BS_AUTOCHECKBOX, RECT{5, 30, 150, 50}, 402);
    CNewCheckBox box;
    ASSERT_TRUE(box.SubclassWindow(kit));
    // The answer 1 is what marks a kit check box; a plain button does not know this message.
    EXPECT_EQ(box.SendMessage(WM_KIT_CHECKBOX_QUERY), 1);

    int value = 2;
    // FALSE moves the value into the control, TRUE reads the control into the variable.
    CDataExchange load(&host, FALSE);
    DDX_NewCheck(&load, 401, value);
    EXPECT_EQ(box.m_nState, 2);
    // A two-state box loaded with 2 goes to 0 on the next click.
    box.SendMessage(BM_CLICK);
    EXPECT_EQ(box.m_nState, 0);

    CDataExchange save(&host, TRUE);
    box.m_nState = 1;
    DDX_NewCheck(&save, 401, value);
    EXPECT_EQ(value, 1);

    int plain = 7;
    // The plain button exists and could be read, but the variable must keep its 7. The load below
    // must leave the button unchecked in the same way.
    DDX_NewCheck(&save, 402, plain);
    EXPECT_EQ(plain, 7);
    DDX_NewCheck(&load, 402, plain);
    EXPECT_EQ(::SendMessageA(::GetDlgItem(host.m_hWnd, 402), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    box.DestroyWindow();
}

// Counts the drawings and then draws as usual, so a test can see whether a repaint took place.
class CountingBox : public CNewCheckBox {
public:
    int m_nDraws = 0;
    void DrawItem(LPDRAWITEMSTRUCT dis) override
    {
        m_nDraws++;
        CNewCheckBox::DrawItem(dis);
    }
};

TEST_F(ControlTest, LoadingTheSameStateDoesNotRepaint)
{
    HWND b = MakeButton(host, "Kit", BS_OWNERDRAW, RECT{5, 5, 150, 25}, 403);
    CountingBox box;
    ASSERT_TRUE(box.SubclassWindow(b));
    // Gets the first drawing out of the way, so it is not counted as a result of the first load.
    box.UpdateWindow();
    Pump();
    const struct {
        int value;
        bool repaint;
    } cases[] = {{1, true}, {1, false}, {0, true}, {0, false}};
    // The cases build on each other: 1 is loaded twice, then 0 twice, and only the first load of
    // each pair changes the state.
    for (const auto& c : cases) {
        int value = c.value;
        const int before = box.m_nDraws;
        CDataExchange load(&host, FALSE);
        DDX_NewCheck(&load, 403, value);
        // Compared straight after the exchange without pumping messages, so a changed state has to
        // be drawn at once.
        EXPECT_EQ(box.m_nDraws > before, c.repaint) << c.value;
    }
    box.DestroyWindow();
}

// The default for the last argument stands here, and C++ does not allow the definition further
// down to repeat it.
COLORREF DrawCheckAt(CNewCheckBox& box, BOOL enabled, int x, int y, int* boxSize = nullptr);

// Every pixel of one drawing of the box, row by row.
std::vector<COLORREF> CheckPixels(CNewCheckBox& box, BOOL enabled, int* width)
{
    RECT r;
    box.GetClientRect(&r);
    CClientDC screen(&box);
    CBitmapDC memory(&screen, r.right, r.bottom);
    // This grey is used by none of the colours under test, so a pixel that still has it was not
    // painted by DrawItem.
    memory.FillSolidRect(&r, 0x777777);
    DRAWITEMSTRUCT dis{};
    dis.hwndItem = box.m_hWnd;
    dis.hDC = memory.m_hDC;
    dis.rcItem = r;
    dis.itemState = enabled ? 0 : ODS_DISABLED;
    box.DrawItem(&dis);
    std::vector<COLORREF> pixels;
    // Stored row by row, so pixel i lies in column i % width; the caller needs the width to work
    // that out.
    for (int y = 0; y < r.bottom; y++)
        for (int x = 0; x < r.right; x++)
            pixels.push_back(memory.GetPixel(x, y));
    *width = r.right;
    return pixels;
}

COLORREF DrawCheckAt(CNewCheckBox& box, BOOL enabled, int x, int y, int* boxSize)
{
    RECT r;
    box.GetClientRect(&r);
    CClientDC screen(&box);
    CBitmapDC memory(&screen, r.right, r.bottom);
    memory.FillSolidRect(&r, 0x777777);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.hwndItem = box.m_hWnd;
    dis.hDC = memory.m_hDC;
    dis.rcItem = r;
    dis.itemState = enabled ? 0 : ODS_DISABLED;
    // The whole control is drawn anew for each single pixel asked for. The box size is read
    // afterwards, because drawing works it out.
    box.DrawItem(&dis);
    if (boxSize)
        *boxSize = box.m_nBoxSize;
    return memory.GetPixel(x, y);
}

TEST_F(ControlTest, CheckBoxBoxFollowsTheCaptionFont)
{
    const struct {
        const char* caption;
        bool heading;
    } cases[] = {{"Option", false}, {"<h1><blue>Titel", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        HWND b = MakeButton(host, c.caption, BS_OWNERDRAW, RECT{0, 0, 200, 40}, 500);
        CNewCheckBox box;
        ASSERT_TRUE(box.SubclassWindow(b));
        box.m_crBack = 0x00C000;
        int boxSize = 0;
        // The caption area is filled with the background, the gap before it is not painted.
        EXPECT_EQ(DrawCheckAt(box, TRUE, 199, 1, &boxSize), 0x00C000u);
        TEXTMETRICA tm{};
        // A heading takes its font size from theme style 2, which is 120 under the application's
        // theme; other captions use 90. The box must be as high as the font that was chosen.
        GetFontTextMetrics(&tm, c.heading ? GetThemeStyle(2) : 90, GetUIFontName());
        EXPECT_EQ(boxSize, tm.tmHeight);
        // This is the last column of the gap, one average character wide, between the box and the
        // caption. It must still show the grey from before the drawing.
        EXPECT_EQ(DrawCheckAt(box, TRUE, boxSize + tm.tmAveCharWidth - 1, 1), 0x777777u);
        box.DestroyWindow();
    }
}

TEST_F(ControlTest, CheckBoxCaptionColours)
{
    HWND b = MakeButton(host, "Option", BS_OWNERDRAW, RECT{0, 0, 200, 20}, 502);
    CNewCheckBox box;
    ASSERT_TRUE(box.SubclassWindow(b));
    box.m_crText = 0x202020;
    box.m_crBlue = 0xC04000;
    box.m_crBack = 0xFFFFFF;
    // Palette entry 24 is the text colour of a disabled caption. TearDown puts the table back.
    ThemePalette[24] = 0x00A000;
    // The last case shows the priority: when the control is disabled, the disabled colour wins
    // over the blue tag.
    const struct {
        const char* caption;
        BOOL enabled;
        COLORREF color;
    } cases[] = {{"Option", TRUE, 0x202020}, {"<blue>Option", TRUE, 0xC04000}, {"<blue>Option", FALSE, 0x00A000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        box.SetWindowText(c.caption);
        int width = 0;
        const std::vector<COLORREF> pixels = CheckPixels(box, c.enabled, &width);
        int hits = 0;
        // Only columns to the right of the box count, so a colour used inside the box cannot be
        // taken for the caption's.
        for (size_t i = 0; i < pixels.size(); i++)
            if ((int)(i % width) > box.m_nBoxSize && pixels[i] == c.color)
                hits++;
        EXPECT_GT(hits, 5);
    }
    box.DestroyWindow();
}

TEST_F(ControlTest, CheckBoxCellsDifferByStateAndEnabling)
{
    HWND b = MakeButton(host, "Option", BS_OWNERDRAW, RECT{0, 0, 200, 20}, 501);
    CNewCheckBox box;
    ASSERT_TRUE(box.SubclassWindow(b));
    int size = 0;
    // Drawn only to learn the box size. The check that follows matters: with size 0 the lists
    // below would all be empty and so equal.
    DrawCheckAt(box, TRUE, 0, 0, &size);
    ASSERT_GT(size, 4);
    // The whole box as a list of pixels, per state and enabling.
    auto cell = [&](int state, BOOL enabled) {
        box.m_nState = state;
        std::vector<COLORREF> pixels;
        // Takes every second pixel in both directions, since each one costs a full drawing. The
        // offset (20 - size) / 2 centres the box in the 20 pixel high control.
        for (int y = 0; y < size; y += 2)
            for (int x = 0; x < size; x += 2)
                pixels.push_back(DrawCheckAt(box, enabled, x, y + (20 - size) / 2));
        return pixels;
    };
    EXPECT_NE(cell(0, TRUE), cell(1, TRUE));
    EXPECT_NE(cell(1, TRUE), cell(2, TRUE));
    EXPECT_NE(cell(1, TRUE), cell(1, FALSE));
    box.DestroyWindow();
}

// ---- mark-up text

struct Ink {
    // -1 means that nothing was drawn. Otherwise the edges are inclusive: right and bottom are the
    // last columns and rows with ink.
    int left = -1, right = -1, top = -1, bottom = -1;
};

Ink InkOf(CBitmapDC& dc, int cx, int cy, COLORREF back)
{
    Ink ink;
    for (int y = 0; y < cy; y++)
        for (int x = 0; x < cx; x++)
            if (dc.GetPixel(x, y) != back) {
                if (ink.left < 0 || x < ink.left)
                    ink.left = x;
                // Rows are scanned from top to bottom, so the first hit fixes the top and the
                // latest one the bottom, while left and right must be compared in each row.
                if (x > ink.right)
                    ink.right = x;
                if (ink.top < 0)
                    ink.top = y;
                ink.bottom = y;
            }
    return ink;
}

Ink DrawText(const char* text, int cx, int cy, UINT format = 0, int indent = 0)
{
    CClientDC screen(nullptr);
    CBitmapDC memory(&screen, cx, cy);
    RECT r = {0, 0, cx, cy};
    // Black text on a white ground, so each pixel that is not white counts as ink, including
    // softened letter edges.
    DrawMarkupText(text, &memory, 0xFFFFFF, 0, format, nullptr, 0, indent, r);
    return InkOf(memory, cx, cy, 0xFFFFFF);
}

TEST(MarkupTextDraw, PrefixesAlignAndWrap)
{
    const Ink left = DrawText("II", 200, 20);
    const Ink centred = DrawText("<c>II", 200, 20);
    const Ink upper = DrawText("<C>II", 200, 20);
    const Ink right = DrawText("<r>II", 200, 20);
    const Ink indented = DrawText("II", 200, 20, 0, 30);
    const Ink centredIndented = DrawText("<c>II", 200, 20, 0, 30);
    // The limits are loose because fonts differ. In a width of 200 the centred text must lie
    // around 100, between 80 and 120.
    EXPECT_LT(left.left, 10);
    EXPECT_GT(centred.left, 80);
    EXPECT_LT(centred.right, 120);
    EXPECT_LT(upper.left, 10);  // case counts: drawn as text
    EXPECT_GT(upper.right, left.right);
    EXPECT_GT(right.left, 170);
    // The indent moves text that starts at the left. Centred text ignores it and stays at the same
    // column.
    EXPECT_GE(indented.left, 30);
    EXPECT_EQ(centredIndented.left, centred.left);

    // "<b>" before "<big>": the "<big>" stays text.
    EXPECT_GT(DrawText("<b><big>I", 200, 20).right, DrawText("<b>I", 200, 20).right + 10);
    // A single line just wider than its rectangle wraps onto a second line.
    const Ink oneLine = DrawText("Wort Wort", 200, 60);
    // The right edge of the ink is inclusive, so using it as the width makes the rectangle one
    // pixel too narrow: ink up to column 60 needs 61 columns.
    const Ink wrapped = DrawText("Wort Wort", oneLine.right, 60);
    EXPECT_GT(wrapped.bottom, oneLine.bottom + 5);
}

TEST(MarkupTextDraw, PanelsAndTransparency)
{
    CClientDC screen(nullptr);
    // Style 0 fills up to the corners, style 1 leaves the top left corner out, and the transparent
    // colour paints nothing.
    const struct {
        COLORREF back;
        int style;
        COLORREF corner;
        COLORREF inside;
    } cases[] = {
        {0x00C000, 0, 0x00C000, 0x00C000},
        {0x00C000, 1, 0x777777, 0x00C000},
        {kKitTransparent, 0, 0x777777, 0x777777},
    };
    for (const auto& c : cases) {
        CBitmapDC memory(&screen, 60, 20);
        RECT r = {0, 0, 60, 20};
        memory.FillSolidRect(&r, 0x777777);
        DrawMarkupText("", &memory, c.back, 0, 0, nullptr, c.style, 0, r);
        EXPECT_EQ(memory.GetPixel(0, 0), c.corner) << c.style;
        EXPECT_EQ(memory.GetPixel(0, 12), c.inside) << c.style;
        // The bottom right corner is filled even with style 1, unlike the one at the top left.
        EXPECT_EQ(memory.GetPixel(59, 19), c.inside) << c.style;
    }
}

TEST_F(ControlTest, TransparentTextAsksItsParent)
{
    HWND b = MakeButton(host, "Text", BS_OWNERDRAW, RECT{5, 5, 100, 25});
    CNewTextCtrl text;
    ASSERT_TRUE(text.SubclassWindow(b));
    for (COLORREF back : {kKitTransparent, (COLORREF)0xC0FFFF}) {
        text.m_crBack = back;
        host.m_repaintSenders.clear();
        // Paints at once, and the control sends its request directly, so it has arrived without
        // pumping messages.
        text.RedrawWindow();
        if (back == kKitTransparent) {
            // Exactly one request for one paint, with the control's own handle as sender. A
            // control with a real background colour sends none.
            ASSERT_EQ(host.m_repaintSenders.size(), 1u);
            EXPECT_EQ(host.m_repaintSenders[0], (WPARAM)b);
        } else {
            EXPECT_TRUE(host.m_repaintSenders.empty());
        }
    }
    text.DestroyWindow();
}

// ---- line and group frame

TEST_F(ControlTest, LineWidthAndColour)
{
    for (int width : {1, 3}) {
        HWND b = MakeButton(host, "", BS_OWNERDRAW, RECT{0, 0, 50, 20});
        CLineCtrl line;
        ASSERT_TRUE(line.SubclassWindow(b));
        line.m_nWidth = width;
        line.m_crLine = 0x0000FF;
        line.m_crBack = 0x00C000;
        CClientDC screen(&line);
        CBitmapDC memory(&screen, 50, 20);
        DRAWITEMSTRUCT dis{};
        dis.hDC = memory.m_hDC;
        dis.rcItem = RECT{0, 0, 50, 20};
        line.DrawItem(&dis);
        // Counts the line's rows in one column in the middle, so the width is measured as drawn
        // and without assuming where the line lies.
        int rows = 0;
        for (int y = 0; y < 20; y++)
            if (memory.GetPixel(25, y) == 0x0000FF)
                rows++;
        EXPECT_EQ(rows, width);
        EXPECT_EQ(memory.GetPixel(25, 0), 0x00C000u);
        // A click on a line does nothing.
        line.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 10));
        line.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 10));
        Pump();
        EXPECT_TRUE(host.m_commands.empty());
        line.DestroyWindow();
    }
}

TEST_F(ControlTest, GroupFrameLetsClicksThroughAndDrawsItsTitle)
{
    // Without the fill tag the frame leaves its inside unpainted, and the grey from before
    // remains; with the tag it is filled with the background colour.
    const struct {
        const char* title;
        COLORREF inside;
    } cases[] = {{"<b>Adresse<b>", 0x777777}, {"<fill>Adresse", 0x00C000}, {"", 0x777777}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        HWND b = MakeButton(host, c.title, BS_OWNERDRAW, RECT{0, 0, 200, 80});
        CGroupButtonCtrl frame;
        ASSERT_TRUE(frame.SubclassWindow(b));
        frame.m_crBack = 0x00C000;
        frame.m_crFrame = 0x0000FF;
        // With this answer Windows looks for the next window of the same thread under the point,
        // so controls lying inside the frame still receive the mouse.
        EXPECT_EQ(frame.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(20, 20)), HTTRANSPARENT);
        CClientDC screen(&frame);
        CBitmapDC memory(&screen, 200, 80);
        RECT r = {0, 0, 200, 80};
        memory.FillSolidRect(&r, 0x777777);
        DRAWITEMSTRUCT dis{};
        dis.hDC = memory.m_hDC;
        dis.rcItem = r;
        frame.DrawItem(&dis);
        EXPECT_EQ(memory.GetPixel(100, 40), c.inside);
        EXPECT_EQ(memory.GetPixel(100, 79), 0x0000FFu);
        // The title interrupts the top line on its opaque background.
        int titleBack = 0;
        for (int x = 10; x < 60; x++)
            for (int y = 0; y < 20; y++)
                if (memory.GetPixel(x, y) == 0x00C000)
                    titleBack++;
        // Only a frame with a title and an unfilled inside can be checked this way: with the fill
        // tag the same colour also comes from the inside, and without a title there is nothing to
        // find.
        if (c.title[0] && c.inside == 0x777777) {
            EXPECT_GT(titleBack, 20);
        }
        frame.DestroyWindow();
    }
}

// ---- text window

TEST_F(ControlTest, TextWindowImagesAndBackground)
{
    HWND b = MakeButton(host, "Label", BS_OWNERDRAW, RECT{0, 0, 120, 20});
    CTextWnd label;
    ASSERT_TRUE(label.SubclassWindow(b));
    label.SetImageBitmap(24605);
    EXPECT_GT(label.m_Images.GetImageCount(), 10);
    // An id of 0 must release the image list again and not just leave the old one in place.
    label.SetImageBitmap(0);
    EXPECT_EQ(label.m_Images.GetSafeHandle(), nullptr);
    label.m_crBack = 0x00C000;
    CClientDC screen(&label);
    CBitmapDC memory(&screen, 120, 20);
    DRAWITEMSTRUCT dis{};
    dis.hDC = memory.m_hDC;
    dis.rcItem = RECT{0, 0, 120, 20};
    label.DrawItem(&dis);
    // Two opposite corners show that the background covers the whole control and not only the
    // text.
    EXPECT_EQ(memory.GetPixel(0, 0), 0x00C000u);
    EXPECT_EQ(memory.GetPixel(119, 19), 0x00C000u);
    label.DestroyWindow();
}

// ---- search edit

TEST_F(ControlTest, SearchEditPostsItsCommandOnEnter)
{
    CSearchEdit edit;
    RECT r = {0, 0, 100, 20};
    ASSERT_TRUE(edit.Create(WS_VISIBLE | WS_BORDER, r, &host, 600));
    edit.m_nCommand = 32900;
    // Both keys must return FALSE, so Enter posts the command and yet still reaches the edit
    // control.
    for (WPARAM key : {(WPARAM)VK_RETURN, (WPARAM)'A'}) {
        host.m_commands.clear();
        MSG msg = {edit.m_hWnd, WM_KEYDOWN, key, 1};
        EXPECT_FALSE(edit.PreTranslateMessage(&msg));
        Pump();
        if (key == VK_RETURN) {
            ASSERT_EQ(host.m_commands.size(), 1u);
            EXPECT_EQ(host.m_commands[0].first, MAKEWPARAM(32900, 0));
            EXPECT_EQ(host.m_commands[0].second, 0);
        } else {
            EXPECT_TRUE(host.m_commands.empty());
        }
    }
    edit.DestroyWindow();
}

// ---- help pane

class HelpPaneTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        // Needs the host window, so it comes after the base class's SetUp. TearDown goes the other
        // way round and removes the pane first.
        HWND b = MakeButton(host, "", BS_OWNERDRAW, RECT{0, 0, 120, 190}, IDC_HELP_PANE);
        ASSERT_TRUE(pane.SubclassWindow(b));
    }
    void TearDown() override
    {
        pane.DestroyWindow();
        ControlTest::TearDown();
    }
    int Layout(const char* text)
    {
        pane.SetWindowText(text);
        // Drawing adds the clickable areas to this list, so old ones must be cleared before text
        // is laid out again.
        pane.m_HitAreas.RemoveAll();
        CClientDC screen(&pane);
        CBitmapDC memory(&screen, 120, 190);
        // The result is the bottom of the text drawn from y = 0, so for a single line it equals
        // the line height.
        return pane.DrawHelpText(&memory, 0, 0, 120, 190);
    }
    CNewHelpCtrl pane;
};

TEST_F(HelpPaneTest, LineHeights)
{
    const int heading = Layout("<h1>Direkthilfe</h1>");
    EXPECT_EQ(heading, pane.m_nLargeLineHeight);
    const int one = Layout("A<br>B");
    const int two = Layout("A<br><br>B");
    EXPECT_GT(two, one);
    // The extra break adds some space, but less than a full heading line.
    EXPECT_LT(two - one, pane.m_nLargeLineHeight);
    // A word longer than the pane stays on its line.
    EXPECT_EQ(Layout("Donaudampfschifffahrtsgesellschaftskapit\xE4nsm\xFCtze"), heading);
    // "<line>" moves the bottom down.
    EXPECT_GT(Layout("A<line>"), Layout("A"));
}

TEST_F(HelpPaneTest, TextColoursByTag)
{
    pane.m_crText = 0x202020;
    pane.m_crHeading = 0xC04000;
    pane.m_crLink = 0x00A000;
    // Blue text shares the heading colour, while red is a fixed colour that the pane has no member
    // for. A disabled link turns grey.
    const struct {
        const char* text;
        BOOL enabled;
        COLORREF color;
    } cases[] = {
        {"<h1>Direkthilfe</h1>", TRUE, 0xC04000},
        {"<blue>Blau</blue>", TRUE, 0xC04000},
        {"<red>Rot</red>", TRUE, 0x000ACD},
        {"<link>Mehr</link>", TRUE, 0x00A000},
        {"<link>Mehr</link>", FALSE, 0xC0C0C0},
        {"Text", TRUE, 0x202020},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        pane.SetWindowText(c.text);
        pane.EnableWindow(c.enabled);
        CClientDC screen(&pane);
        CBitmapDC memory(&screen, 120, 190);
        RECT r = {0, 0, 120, 190};
        memory.FillSolidRect(&r, 0xFFFFFF);
        pane.DrawHelpText(&memory, 0, 0, 120, 190);
        int hits = 0, others = 0;
        for (int y = 0; y < 40; y++)
            for (int x = 0; x < 120; x++) {
                const COLORREF p = memory.GetPixel(x, y);
                // Besides the expected colour, none of the three colours set above may appear, so
                // a tag must colour its text completely.
                if (p == c.color)
                    hits++;
                else if (p == 0x202020 || p == 0xC04000 || p == 0x00A000)
                    others++;
            }
        EXPECT_GT(hits, 5);
        EXPECT_EQ(others, 0);
    }
    pane.EnableWindow(TRUE);
}

TEST_F(HelpPaneTest, WrappedLinkIsClickableOnBothLines)
{
    // The pane is 120 pixels wide, so the line breaks inside the link.
    Layout("Siehe hier <link>eins zwei x</link>");
    ASSERT_EQ(pane.m_HitAreas.GetSize(), 1);
    const RECT link = pane.m_HitAreas.GetAt(0);
    ASSERT_GT(link.bottom - link.top, pane.m_nLargeLineHeight);
    // A link over two lines is kept as one rectangle that is not a normal one: left and top are
    // its start on the first line, right and bottom its end on the last. So right may be smaller
    // than left, and calls such as PtInRect would not work on it.
    ASSERT_LT(link.right, link.left) << link.left << " " << link.top << " " << link.right << " " << link.bottom;
    EXPECT_EQ(pane.HitTest(link.left + 2, link.top + 2), 0);
    EXPECT_EQ(pane.HitTest(link.right - 2, link.bottom - 2), 0);
    // Just past the end on the last line. The points after it lie before the start on the first
    // line and below the link.
    EXPECT_EQ(pane.HitTest(link.right + 2, link.bottom - 2), -1);
    EXPECT_EQ(pane.HitTest(2, link.top + 2), -1);
    EXPECT_EQ(pane.HitTest(2, link.bottom + 5), -1);
}

TEST_F(HelpPaneTest, ClicksOutsideTheHitAreasAreSwallowed)
{
    pane.SetWindowText("<link>Mehr</link>");
    pane.RedrawWindow();
    // A real paint adds the toggle icon as area 0 before the link, unlike DrawHelpText alone,
    // which adds only the link.
    ASSERT_EQ(pane.m_HitAreas.GetSize(), 2);
    const RECT toggle = pane.m_HitAreas.GetAt(0);
    const struct {
        int x, y;
        int area;
        bool notified;
    } cases[] = {
        {toggle.left + 2, toggle.top + 2, 0, true},
        {60, 150, -1, false},
    };
    for (const auto& c : cases) {
        host.m_commands.clear();
        pane.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y));
        pane.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
        Pump();
        EXPECT_EQ(pane.m_nClickedArea, c.area);
        EXPECT_EQ(!host.m_commands.empty(), c.notified) << c.x << "," << c.y;
    }
    // Collapsed: only the expand icon at the top left.
    pane.m_bCollapsed = TRUE;
    // The list is rebuilt by painting, so the changed state shows only after this.
    pane.RedrawWindow();
    ASSERT_EQ(pane.m_HitAreas.GetSize(), 1);
    EXPECT_EQ(pane.m_HitAreas.GetAt(0).left, 1);
}

// ---- dimming overlay

TEST_F(ControlTest, OverlayStackPushPopRemoveAll)
{
    CDarkWndStack& stack = CDarkWndStack::GetInstance();
    // The stack is one object for the whole process, so anything left by an earlier test is
    // removed first.
    stack.RemoveAll();
    ASSERT_TRUE(stack.Push(&host));
    // The same owner may be dimmed twice; each push counts by itself and needs its own pop.
    ASSERT_TRUE(stack.Push(&host));
    EXPECT_EQ(stack.GetCount(), 2);
    EXPECT_TRUE(stack.Pop());
    EXPECT_EQ(stack.GetCount(), 1);
    stack.RemoveAll();
    EXPECT_EQ(stack.GetCount(), 0);
    // On an empty stack, Pop reports failure and the count stays at 0.
    EXPECT_FALSE(stack.Pop());

    // Theme style 7 is 0: dialogs never dim their owner.
    CNewDialog dlg(IDD_KIT_GALLERY, &host);
    ASSERT_TRUE(dlg.Create(IDD_KIT_GALLERY, &host));
    EXPECT_EQ(stack.GetCount(), 0);
    dlg.DestroyWindow();
}

}  // namespace

namespace {

TEST_F(ControlTest, ControlsInsideAGroupFrameGetTheMouse)
{
    CNewDialog dlg(IDD_KIT_GALLERY, nullptr);
    ASSERT_TRUE(dlg.Create(IDD_KIT_GALLERY));
    // Above the windows of the other test programs on the shared display,
    // which would otherwise take the point and the click.
    ::SetWindowPos(dlg.m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    dlg.UpdateWindow();
    HWND inner = ::GetDlgItem(dlg.m_hWnd, 30921);
    RECT r;
    ::GetWindowRect(inner, &r);
    // Four pixels in from the left edge at half height, which is well inside the control.
    POINT p = {r.left + 4, (r.top + r.bottom) / 2};
    char cls[64];
    HWND hit = ::WindowFromPoint(p);
    ::GetClassNameA(hit, cls, sizeof(cls));
    EXPECT_EQ(hit, inner) << ::GetDlgCtrlID(hit) << " " << cls;

    // A real click, through the input queue. Other test programs share the
    // display: one may hold the mouse (a popup menu it opened, a drag) or
    // cover the point when the click arrives, and the click is theirs. The
    // click is given again while the box did not take it, each time with
    // the dialog on top and the point found on the box.
    auto* box = dynamic_cast<CNewCheckBox*>(CWnd::FromHandlePermanent(inner));
    ASSERT_NE(box, nullptr);
    const int before = box->m_nState;
    const int sw = ::GetSystemMetrics(SM_CXSCREEN), sh = ::GetSystemMetrics(SM_CYSCREEN);
    bool taken = false;
    for (int attempt = 0; attempt < 8 && !taken; ++attempt) {
        ::SetWindowPos(dlg.m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        ::SetForegroundWindow(dlg.m_hWnd);
        Pump();
        // Checked just before clicking, so that no click is given while another window covers the
        // point. The wait uses up one of the eight attempts.
        if (::WindowFromPoint(p) != inner) {
            std::printf("try %d: the point is not on the box\n", attempt + 1);
            ::Sleep(500);
            continue;
        }
        INPUT in[3] = {};
        for (INPUT& i : in) {
            i.type = INPUT_MOUSE;
            // Absolute mouse input runs from 0 to 65535 across the screen, and half the width is
            // added for rounding. At 1920 pixels, x = 100 gives (6553500 + 960) / 1919 = 3415,
            // which leads back to pixel 100.
            i.mi.dx = (p.x * 65535 + sw / 2) / (sw - 1);
            i.mi.dy = (p.y * 65535 + sh / 2) / (sh - 1);
        }
        // Move, press and release go out in a single SendInput call, so no other input can come
        // between them.
        in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
        in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
        ::SendInput(3, in, sizeof(INPUT));
        // The click is handled only while this thread fetches messages, so it pumps for up to five
        // seconds. The unsigned difference stays right even if the tick counter wraps round.
        for (const DWORD start = ::GetTickCount(); !taken && ::GetTickCount() - start < 5000;) {
            Pump();
            taken = box->m_nState != before;
            if (!taken)
                ::Sleep(10);
        }
        if (!taken)
            std::printf("try %d: the click did not reach the box\n", attempt + 1);
    }
    EXPECT_TRUE(taken);
    dlg.DestroyWindow();
}

}  // namespace

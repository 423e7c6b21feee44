// The frame window: docking of control bars around the client pane, command
// routing (active child, frame, application), accelerators only for keys
// typed inside the frame, and the docking arithmetic.
#include <gtest/gtest.h>

#include "fw/cmdui.h"
#include "fw/frame.h"
#include "fw/winapp.h"
#include "res/resource.h"

namespace {

// Collects the ids that the command handlers below record, so a test can tell which handlers ran
// and in what order. The fixture builds a real frame with a client pane, and the tests send it
// commands, keys and size changes and then compare this list or the window rectangles. The list is
// global because the handlers belong to three different objects, and SetUp empties it for each
// test. The docking arithmetic is tested without a window, and the creation tests at the end make
// frames of their own.
std::vector<UINT> g_handled;

class RoutingApp : public CWinApp {
public:
    RoutingApp() : CWinApp("fwframetest") {}
    void On502() { g_handled.push_back(502); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RoutingApp, CWinApp)
    ON_COMMAND(502, On502)
END_MESSAGE_MAP()

class Child : public CCmdTarget {
public:
    // Records 1500 rather than 500, because the frame handles the same id and the list must show
    // which of the two ran.
    void On500() { g_handled.push_back(1500); }
    // The child has no command handler for 503; it only disables it, which must be enough to keep
    // the frame's On503 from running.
    void OnUpdate503(CCmdUI* ui) { ui->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Child, CCmdTarget)
    ON_COMMAND(500, On500)
    ON_UPDATE_COMMAND_UI(503, OnUpdate503)
END_MESSAGE_MAP()

class TestFrame : public CFrameWnd {
public:
    void On500() { g_handled.push_back(500); }
    void On501() { g_handled.push_back(501); }
    void On503() { g_handled.push_back(503); }
    void OnF6() { g_handled.push_back(57680); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestFrame, CFrameWnd)
    ON_COMMAND(500, On500)
    ON_COMMAND(501, On501)
    ON_COMMAND(503, On503)
    ON_COMMAND(57680, OnF6)
END_MESSAGE_MAP()

struct FrameFixture : ::testing::Test {
    RoutingApp app;
    // Allocated with new because the frame deletes itself when its window is destroyed; a member
    // or a local would be deleted wrongly.
    TestFrame* frame = nullptr;
    CWnd pane;

    void SetUp() override
    {
        g_handled.clear();
        frame = new TestFrame;
        ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW));
        ::SetMenu(frame->m_hWnd, nullptr);
        frame->SetWindowPos(nullptr, 0, 0, 640, 480, SWP_NOZORDER | SWP_SHOWWINDOW);
        RECT r = {0, 0, 10, 10};
        // AFX_IDW_PANE_FIRST is the id by which the frame finds the window that gets the room the
        // bars leave over.
        ASSERT_TRUE(pane.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, r, frame, AFX_IDW_PANE_FIRST));
    }
    void TearDown() override
    {
        // The window handle is checked too, since a frame whose load failed has no window to
        // destroy.
        if (frame && frame->m_hWnd)
            frame->DestroyWindow();  // the frame deletes itself
    }
    // Maps both corners from screen to frame client coordinates, so the results compare directly
    // with GetClientRect, whose origin is 0,0.
    RECT ClientRectOf(HWND wnd)
    {
        RECT r;
        ::GetWindowRect(wnd, &r);
        ::MapWindowPoints(nullptr, frame->m_hWnd, (POINT*)&r, 2);
        return r;
    }
};

TEST_F(FrameFixture, BarsDockAroundThePane)
{
    CDialogBar top;
    ASSERT_TRUE(top.Create(frame, IDD_COMMAND_BAR, CBRS_TOP | WS_VISIBLE, 0xE800));
    CStatusBar status;
    ASSERT_TRUE(status.Create(frame));
    frame->RecalcLayout();

    RECT client;
    frame->GetClientRect(&client);
    RECT t = ClientRectOf(top.m_hWnd), s = ClientRectOf(status.m_hWnd), p = ClientRectOf(pane.m_hWnd);
    // The expected height is read from the bar itself; the check that it is positive keeps the
    // edge comparisons from passing on a bar with no height.
    int barHeight = top.m_sizeDefault.cy;
    ASSERT_GT(barHeight, 0);
    EXPECT_EQ(t.top, 0);
    EXPECT_EQ(t.bottom, barHeight);
    EXPECT_EQ(t.right - t.left, client.right);
    EXPECT_EQ(s.bottom, client.bottom);
    EXPECT_EQ(p.top, barHeight);
    EXPECT_EQ(p.bottom, s.top);
    EXPECT_EQ(p.right, client.right);

    // With FALSE as the last argument the change is not delayed, so the pane has its new place
    // when the call returns and no RecalcLayout is needed.
    frame->ShowControlBar(&top, FALSE, FALSE);
    frame->ShowControlBar(&status, FALSE, FALSE);
    p = ClientRectOf(pane.m_hWnd);
    EXPECT_EQ(p.top, 0) << "a hidden bar takes no room";
    EXPECT_EQ(p.bottom, client.bottom);

    frame->ShowControlBar(&top, TRUE, FALSE);
    frame->SetWindowPos(nullptr, 0, 0, 500, 300, SWP_NOZORDER | SWP_NOMOVE);
    frame->GetClientRect(&client);
    t = ClientRectOf(top.m_hWnd);
    EXPECT_EQ(t.right - t.left, client.right) << "resizing the frame lays it out again";
    top.DestroyWindow();
    EXPECT_EQ(frame->GetControlBars().size(), 1u) << "a destroyed bar leaves the frame's list";
}

// Start-up lays the frame out while it is hidden; showing it must not move
// the pane again.
TEST_F(FrameFixture, AHiddenFrameDocksItsShownBarsAsWhenVisible)
{
    // IsWindowVisible is false for every child of a hidden window, so the layout has to go by each
    // bar's own WS_VISIBLE style to get this case right.
    frame->ShowWindow(SW_HIDE);
    CDialogBar top;
    ASSERT_TRUE(top.Create(frame, IDD_COMMAND_BAR, CBRS_TOP | WS_VISIBLE, 0xE800));
    CStatusBar status;
    // This style leaves out WS_VISIBLE on purpose, giving one shown and one hidden bar in the same
    // hidden frame.
    ASSERT_TRUE(status.Create(frame, WS_CHILD | CBRS_ALIGN_BOTTOM));
    frame->RecalcLayout();
    const int barHeight = top.m_sizeDefault.cy;
    ASSERT_GT(barHeight, 0);
    RECT client;
    frame->GetClientRect(&client);
    RECT hidden = ClientRectOf(pane.m_hWnd);
    EXPECT_EQ(hidden.top, barHeight) << "the shown bar takes its room in a hidden frame";
    EXPECT_EQ(hidden.bottom, client.bottom) << "the status bar without WS_VISIBLE takes none";

    frame->ShowWindow(SW_SHOW);
    frame->RecalcLayout();
    RECT shown = ClientRectOf(pane.m_hWnd);
    EXPECT_EQ(shown.top, hidden.top);
    EXPECT_EQ(shown.bottom, hidden.bottom);
    top.DestroyWindow();
    status.DestroyWindow();
}

TEST_F(FrameFixture, CommandsGoToTheActiveChildThenTheFrameThenTheApplication)
{
    Child child;
    frame->SetActiveChild(&child);
    // 500 has handlers in the child and the frame, 501 only in the frame, 502 only in the
    // application, and 503 one in the frame that the child's update handler shuts off.
    for (UINT id : {500u, 501u, 502u, 503u})
        frame->SendMessage(WM_COMMAND, id, 0);
    // Four commands leave three entries. The test stops here on any other count, because the lines
    // below index the list.
    ASSERT_EQ(g_handled.size(), 3u);
    EXPECT_EQ(g_handled[0], 1500u) << "the active child first";
    EXPECT_EQ(g_handled[1], 501u) << "then the frame";
    EXPECT_EQ(g_handled[2], 502u) << "then the application";
    // 503 is disabled by the child's update handler: nobody runs it.

    g_handled.clear();
    // Also makes the frame forget the child, a local that is gone before TearDown destroys the
    // frame.
    frame->SetActiveChild(nullptr);
    frame->SendMessage(WM_COMMAND, 500, 0);
    ASSERT_EQ(g_handled.size(), 1u);
    EXPECT_EQ(g_handled[0], 500u);
}

TEST_F(FrameFixture, AcceleratorsOnlyForKeysInsideTheFrame)
{
    ASSERT_NE(frame->m_hAccelTable, nullptr);
    // The message is built by hand and never queued. The accelerator sends its command before
    // PreTranslateMessage returns, so the handler has already run when the list is read.
    MSG inside = {pane.m_hWnd, WM_KEYDOWN, VK_F6, 0};
    EXPECT_TRUE(frame->PreTranslateMessage(&inside));
    ASSERT_EQ(g_handled.size(), 1u);
    EXPECT_EQ(g_handled[0], 57680u);

    CWnd other;
    RECT r = {0, 0, 50, 50};
    // A popup with no owner stands for a dialog: its window is not inside the frame, though it
    // belongs to the same thread.
    ASSERT_TRUE(other.CreateEx(0, nullptr, "other", WS_POPUP, r, nullptr, 0));
    MSG outside = {other.m_hWnd, WM_KEYDOWN, VK_F6, 0};
    EXPECT_FALSE(frame->PreTranslateMessage(&outside)) << "a dialog's keys stay the dialog's";
    MSG mouse = {pane.m_hWnd, WM_LBUTTONDOWN, 0, 0};
    EXPECT_FALSE(frame->PreTranslateMessage(&mouse));
    EXPECT_EQ(g_handled.size(), 1u);
    other.DestroyWindow();
}

TEST_F(FrameFixture, TitleFromTheStringOfTheResourceId)
{
    EXPECT_STREQ(frame->GetWindowText().GetString(), "Tabulon3");
}

TEST(FrameDocking, EachEdgeTakesItsThicknessAndNeverMoreThanIsFree)
{
    struct Case {
        DWORD align;
        int thickness;
        FwDockRect bar, free;
    };
    // Starting from 400 by 300, a right bar of 60 takes 340..400 and leaves 0..340. A thickness of
    // 500 is cut to the 300 available and leaves an empty rectangle at the bottom edge, and -4
    // counts as 0.
    const Case cases[] = {
        {CBRS_ALIGN_TOP, 30, {0, 0, 400, 30}, {0, 30, 400, 300}},
        {CBRS_ALIGN_BOTTOM, 20, {0, 280, 400, 300}, {0, 0, 400, 280}},
        {CBRS_ALIGN_LEFT, 50, {0, 0, 50, 300}, {50, 0, 400, 300}},
        {CBRS_ALIGN_RIGHT, 60, {340, 0, 400, 300}, {0, 0, 340, 300}},
        {CBRS_ALIGN_TOP, 500, {0, 0, 400, 300}, {0, 300, 400, 300}},
        {CBRS_ALIGN_BOTTOM, -4, {0, 300, 400, 300}, {0, 0, 400, 300}},
    };
    for (const Case& c : cases) {
        // FwDockBar shrinks the rectangle passed to it and returns the strip it cut off, so every
        // case needs a fresh one.
        FwDockRect free = {0, 0, 400, 300};
        FwDockRect bar = FwDockBar(free, c.align, c.thickness);
        EXPECT_EQ(bar.left, c.bar.left);
        EXPECT_EQ(bar.top, c.bar.top);
        EXPECT_EQ(bar.right, c.bar.right);
        EXPECT_EQ(bar.bottom, c.bar.bottom);
        EXPECT_EQ(free.left, c.free.left);
        EXPECT_EQ(free.top, c.free.top);
        EXPECT_EQ(free.right, c.free.right);
        EXPECT_EQ(free.bottom, c.free.bottom);
    }
}

}  // namespace

namespace {

int g_frameDestructions = 0;

class FailingFrame : public CFrameWnd {
public:
    ~FailingFrame() override { ++g_frameDestructions; }
    // Returning -1 from WM_CREATE makes Windows destroy the half-made window and fail the
    // creation. The frame normally deletes itself when its window goes, and here it must not, as
    // the caller still holds the pointer.
    int OnCreate(LPCREATESTRUCT) { return -1; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FailingFrame, CFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

TEST(FrameCreation, AFailedLoadLeavesTheObjectToTheCaller)
{
    g_frameDestructions = 0;
    FailingFrame* frame = new FailingFrame;
    EXPECT_FALSE(frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW));
    EXPECT_EQ(g_frameDestructions, 0) << "the failed window did not delete its object";
    EXPECT_EQ(frame->m_hWnd, nullptr);
    // This delete is the only one: the count was still 0 after the failed load and is 1
    // afterwards.
    delete frame;
    EXPECT_EQ(g_frameDestructions, 1);
}

// The resource's menu becomes the frame's menu bar unless the frame asks
// for none.
TEST(FrameCreation, TheMenuBarOnlyWhenWanted)
{
    for (BOOL wanted : {TRUE, FALSE}) {
        TestFrame* frame = new TestFrame;
        // Set before LoadFrame, which is where the menu is either attached or left out.
        frame->m_bMenuBar = wanted;
        ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW));
        EXPECT_EQ(::GetMenu(frame->m_hWnd) != nullptr, wanted != FALSE) << "menu bar wanted: " << wanted;
        EXPECT_NE(frame->m_hAccelTable, nullptr) << "the accelerators come with the frame either way";
        frame->DestroyWindow();  // the frame deletes itself
    }
}

}  // namespace

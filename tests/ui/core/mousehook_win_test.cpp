// The thread mouse hook: leave notification by posted WM_MOUSEMOVE, outside
// clicks, registration and removal of the hook.
#include <gtest/gtest.h>

#include <vector>

#include "ui/core/mousehook.h"

namespace {

class HookHost : public CWnd {
public:
    bool Make()
    {
        RECT r = {200, 200, 500, 300};
        return CreateEx(WS_EX_TOOLWINDOW, nullptr, "hook", WS_POPUP | WS_VISIBLE, r, nullptr, 0) != FALSE;
    }
};

// Calls the hook procedure as the system does.
void Hook(UINT message, int x, int y)
{
    MOUSEHOOKSTRUCT m = {};
    m.pt.x = x;
    m.pt.y = y;
    MouseHookProc(HC_ACTION, message, (LPARAM)&m);
}

struct Posted {
    UINT message;
    int x, y;
};

std::vector<Posted> TakePosted(HWND hwnd)
{
    std::vector<Posted> out;
    MSG msg;
    while (::PeekMessageA(&msg, hwnd, WM_MOUSEMOVE, WM_MOUSEHOOK_OUTSIDECLICK, PM_REMOVE)) {
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_MOUSEHOOK_OUTSIDECLICK)
            out.push_back({msg.message, (short)LOWORD(msg.lParam), (short)HIWORD(msg.lParam)});
    }
    return out;
}

class MouseHookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UnregisterMouseHookWnd(nullptr);
        // The real cursor stays off the windows, so the system posts them no moves.
        ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
        ASSERT_TRUE(host.Make());
        // Screen: left button 210..310 x 210..240, right 320..420 x 210..240.
        ASSERT_TRUE(left.Create("a", BS_OWNERDRAW | WS_VISIBLE, {10, 10, 110, 40}, &host, 11));
        ASSERT_TRUE(right.Create("b", BS_OWNERDRAW | WS_VISIBLE, {120, 10, 220, 40}, &host, 12));
        ASSERT_TRUE(RegisterMouseHookWnd(&left));
        ASSERT_TRUE(RegisterMouseHookWnd(&right));
        // A start far away, so the first move of each test counts.
        Hook(WM_MOUSEMOVE, 5, 5);
        TakePosted(left);
        TakePosted(right);
    }
    void TearDown() override { UnregisterMouseHookWnd(nullptr); }
    HookHost host;
    HookButton left, right;
};

TEST_F(MouseHookTest, LeavingOneForTheOtherPostsAMoveOutsideTheFirst)
{
    Hook(WM_MOUSEMOVE, 250, 220);
    EXPECT_TRUE(FindMouseHookWnd(left)->m_bInside);
    EXPECT_TRUE(TakePosted(left).empty());

    Hook(WM_MOUSEMOVE, 330, 225);
    std::vector<Posted> l = TakePosted(left);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].message, (UINT)WM_MOUSEMOVE);
    EXPECT_EQ(l[0].x, 330 - 210);  // client coordinates of the left button
    EXPECT_EQ(l[0].y, 225 - 210);
    RECT rc;
    left.GetClientRect(&rc);
    EXPECT_FALSE(::PtInRect(&rc, {l[0].x, l[0].y}));
    EXPECT_FALSE(FindMouseHookWnd(left)->m_bInside);
    EXPECT_TRUE(FindMouseHookWnd(right)->m_bInside);
    EXPECT_TRUE(TakePosted(right).empty());

    // Outside both: only the right one was inside.
    Hook(WM_MOUSEMOVE, 100, 100);
    EXPECT_TRUE(TakePosted(left).empty());
    std::vector<Posted> r = TakePosted(right);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].x, 100 - 320);
    EXPECT_EQ(r[0].y, 100 - 210);
}

TEST_F(MouseHookTest, RepeatedPositionPostsNothing)
{
    Hook(WM_MOUSEMOVE, 250, 220);
    Hook(WM_MOUSEMOVE, 100, 100);
    ASSERT_EQ(TakePosted(left).size(), 1u);
    // Inside again by state, but the hook sees no new position.
    FindMouseHookWnd(left)->m_bInside = TRUE;
    Hook(WM_MOUSEMOVE, 100, 100);
    EXPECT_TRUE(TakePosted(left).empty());
    EXPECT_TRUE(FindMouseHookWnd(left)->m_bInside);
}

TEST_F(MouseHookTest, OutsideClickOnlyForWindowsThatAskForIt)
{
    FindMouseHookWnd(left)->m_bOutsideClick = TRUE;
    Hook(WM_LBUTTONDOWN, 330, 225);  // on the right button, outside the left
    std::vector<Posted> l = TakePosted(left);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].message, (UINT)WM_MOUSEHOOK_OUTSIDECLICK);
    EXPECT_EQ(l[0].x, 120);
    EXPECT_EQ(l[0].y, 15);
    EXPECT_TRUE(TakePosted(right).empty());

    Hook(WM_LBUTTONDOWN, 250, 220);  // inside the left one
    EXPECT_TRUE(TakePosted(left).empty());
}

TEST_F(MouseHookTest, WindowRegisteredTwiceIsRemovedWhole)
{
    ASSERT_TRUE(RegisterMouseHookWnd(&left));
    EXPECT_EQ(GetMouseHookWndCount(left), 2);
    UnregisterMouseHookWnd(&left);
    EXPECT_EQ(GetMouseHookWndCount(left), 0);
    EXPECT_EQ(GetMouseHookWndCount(right), 1);
    EXPECT_TRUE(IsMouseHookInstalled());

    // Destroying the last one removes the hook; a new registration brings it back.
    right.DestroyWindow();
    EXPECT_EQ(GetMouseHookWndCount(right), 0);
    EXPECT_FALSE(IsMouseHookInstalled());
    ASSERT_TRUE(RegisterMouseHookWnd(&left));
    EXPECT_TRUE(IsMouseHookInstalled());
}

TEST_F(MouseHookTest, DestroyedWindowGetsNoMoreMoves)
{
    ASSERT_TRUE(RegisterMouseHookWnd(&left));
    Hook(WM_MOUSEMOVE, 250, 220);
    HWND gone = left.m_hWnd;
    left.DestroyWindow();
    EXPECT_EQ(GetMouseHookWndCount(gone), 0);
    Hook(WM_MOUSEMOVE, 100, 100);
    EXPECT_EQ(FindMouseHookWnd(gone), nullptr);
}

TEST_F(MouseHookTest, SubclassAndHookRegistersTemplateControls)
{
    HWND plain = ::CreateWindowExA(0, "BUTTON", "c", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 50, 80, 30,
                                   host, (HMENU)21, nullptr, nullptr);
    ASSERT_TRUE(plain);
    HookButton b;
    EXPECT_FALSE(b.SubclassAndHook(99, &host));  // no such control
    ASSERT_TRUE(b.SubclassAndHook(21, &host));
    EXPECT_EQ(CWnd::FromHandlePermanent(plain), &b);
    EXPECT_EQ(GetMouseHookWndCount(plain), 1);
    b.DestroyWindow();
    EXPECT_EQ(GetMouseHookWndCount(plain), 0);
}

// The installed hook sees real moves of the thread's queue. The input goes
// to whatever window is under the point, so the test needs its buttons
// uncovered there (other test programs may share the display).
TEST_F(MouseHookTest, InstalledHookSeesRealMoves)
{
    ASSERT_TRUE(IsMouseHookInstalled());
    ::SetWindowPos(host, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    if (::WindowFromPoint({260, 225}) != left.m_hWnd || ::WindowFromPoint({370, 225}) != right.m_hWnd)
        GTEST_SKIP() << "the test buttons are covered";
    // Sends the move and dispatches until the hook has seen it (2 s at most).
    auto moveTo = [](int x, int y, HookButton& target) {
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dx = x * 65535 / (::GetSystemMetrics(SM_CXSCREEN) - 1);
        in.mi.dy = y * 65535 / (::GetSystemMetrics(SM_CYSCREEN) - 1);
        in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        ::SendInput(1, &in, sizeof(in));
        for (const DWORD start = ::GetTickCount();
             !FindMouseHookWnd(target)->m_bInside && ::GetTickCount() - start < 60000;) {
            MSG msg;
            while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                ::DispatchMessageA(&msg);
            ::Sleep(5);
        }
    };
    moveTo(260, 225, left);
    EXPECT_TRUE(FindMouseHookWnd(left)->m_bInside);
    moveTo(370, 225, right);
    EXPECT_TRUE(FindMouseHookWnd(right)->m_bInside);
    EXPECT_FALSE(FindMouseHookWnd(left)->m_bInside);
}

}  // namespace

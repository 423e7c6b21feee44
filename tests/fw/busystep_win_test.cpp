// A long step on the GUI thread: the windows that wait for a repaint are
// painted while it runs, the wait cursor shows once it has run a while and
// goes with it, and no input is taken meanwhile.
#include <gtest/gtest.h>

#include "fw/busystep.h"

namespace {

int g_paints = 0;
int g_clicks = 0;

LRESULT CALLBACK CountingProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        ::BeginPaint(wnd, &ps);
        ::EndPaint(wnd, &ps);
        ++g_paints;
        return 0;
    }
    if (msg == WM_LBUTTONDOWN)
        ++g_clicks;
    return ::DefWindowProcA(wnd, msg, wp, lp);
}

HWND MakeWindow()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = CountingProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "BusyStepTest";
    ::RegisterClassA(&wc);
    return ::CreateWindowExA(0, "BusyStepTest", "busy", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                             wc.hInstance, nullptr);
}

TEST(BusyStep, PaintsWhileItRunsAndShowsTheWaitCursorUntilItEnds)
{
    HWND wnd = MakeWindow();
    ASSERT_TRUE(wnd);
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
    HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW);
    ::SetCursor(arrow);
    g_paints = g_clicks = 0;
    {
        CBusyStep step;
        ::InvalidateRect(wnd, nullptr, FALSE);
        ::PostMessageA(wnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        // The step's loop: runs until the wait cursor shows (bounded).
        const ULONGLONG start = ::GetTickCount64();
        while (!step.IsWaitCursorShown() && ::GetTickCount64() - start < 10000)
            CBusyStep::PumpCurrent();
        EXPECT_TRUE(step.IsWaitCursorShown());
        EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_WAIT));
        EXPECT_GE(g_paints, 1) << "the invalid window was painted during the step";
        EXPECT_EQ(g_clicks, 0) << "no input taken during the step";
        // An inner step pumps instead of the outer one and leaves the
        // cursor to it.
        {
            CBusyStep inner;
            const int before = g_paints;
            ::InvalidateRect(wnd, nullptr, FALSE);
            const ULONGLONG again = ::GetTickCount64();
            while (g_paints == before && ::GetTickCount64() - again < 10000)
                CBusyStep::PumpCurrent();
            EXPECT_GT(g_paints, before);
        }
        EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_WAIT));
    }
    EXPECT_EQ(::GetCursor(), arrow) << "the cursor is back after the step";
    CBusyStep::PumpCurrent();  // without a step: nothing
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
    EXPECT_EQ(g_clicks, 1) << "the click waited for the step's end";
    ::DestroyWindow(wnd);
}

}  // namespace

// A message box shown from a worker thread belongs to no window of the UI
// thread, and its answer comes back.
#include <gtest/gtest.h>

#include "fw/msgbox.h"
#include "fw/thread.h"
#include "fw/winapp.h"

namespace {

TEST(MessageBox, FromAWorkerThread)
{
    CWinApp app("fwmsgboxtest");
    RECT r = {0, 0, 100, 100};
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, r, nullptr, 0));
    app.m_pMainWnd = &main;
    CWorkerThread worker;
    ASSERT_TRUE(worker.Start([] { return (UINT)FwMessageBox(nullptr, "question", "fwmbtest", MB_YESNO); }));
    HWND box = nullptr;
    for (const DWORD start = ::GetTickCount(); !box && ::GetTickCount() - start < 60000;) {
        box = ::FindWindowA(nullptr, "fwmbtest");
        if (!box)
            ::Sleep(10);
    }
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(::GetWindow(box, GW_OWNER), nullptr);
    EXPECT_NE(::GetWindowThreadProcessId(box, nullptr), ::GetCurrentThreadId());
    EXPECT_TRUE(main.IsWindowEnabled());  // the UI thread's window stays usable
    ::PostMessageA(box, WM_COMMAND, IDYES, 0);
    ASSERT_TRUE(worker.Wait(10000));
    EXPECT_EQ(worker.GetExitCode(), (UINT)IDYES);
    app.m_pMainWnd = nullptr;
}

}  // namespace

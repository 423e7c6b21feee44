// The common controls 6 through the program's own activation context: a
// thread that uses it makes themed comctl32 controls, a plain scope takes
// it away for its lifetime only, and a worker thread gets it as it starts.
#include <gtest/gtest.h>

#include "fw/commoncontrols.h"
#include "fw/thread.h"
#include "res/resource.h"

#include <commctrl.h>

namespace {

// comctl32 6 answers the button's ideal size; the system's own button does
// not know the message.
bool IsCommonControlsButton(HWND button)
{
    SIZE size = {0, 0};
    return ::SendMessageA(button, BCM_GETIDEALSIZE, 0, (LPARAM)&size) != 0;
}

TEST(CommonControls, ActiveOnTheThreadExceptInAPlainScope)
{
    ASSERT_TRUE(FwUseCommonControls(IDR_CONTROLS_MANIFEST));
    EXPECT_TRUE(FwCommonControlsActive());
    EXPECT_TRUE(FwUseCommonControls(IDR_CONTROLS_MANIFEST));  // once per thread
    HWND themed = ::CreateWindowExA(0, "Button", "OK", WS_POPUP, 0, 0, 80, 24, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(themed);
    EXPECT_TRUE(IsCommonControlsButton(themed));
    {
        CPlainControlsScope plain;
        EXPECT_FALSE(FwCommonControlsActive());
        {
            CPlainControlsScope nested;  // nothing left to take away
            EXPECT_FALSE(FwCommonControlsActive());
        }
        EXPECT_FALSE(FwCommonControlsActive());
    }
    EXPECT_TRUE(FwCommonControlsActive());
    HWND again = ::CreateWindowExA(0, "Button", "OK", WS_POPUP, 0, 0, 80, 24, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(again);
    EXPECT_TRUE(IsCommonControlsButton(again));
    ::DestroyWindow(themed);
    ::DestroyWindow(again);
}

TEST(CommonControls, WorkerThreadStartsWithTheContext)
{
    ASSERT_TRUE(FwUseCommonControls(IDR_CONTROLS_MANIFEST));
    CWorkerThread worker;
    ASSERT_TRUE(worker.Start([] { return FwCommonControlsActive() ? 1u : 0u; }));
    ASSERT_TRUE(worker.Wait(10000));
    EXPECT_EQ(worker.GetExitCode(), 1u);
}

}  // namespace

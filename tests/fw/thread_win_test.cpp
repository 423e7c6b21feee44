// A worker's own framework state (the borrowed wrappers of FromHandle) is
// freed as its work returns, in plain code: a thread_local object's
// destructor, run by the runtime at the thread's end, broke the heap of a
// program whose worker borrowed a DC (it crashed as it ended).
#include <gtest/gtest.h>

#include "fw/gdi.h"
#include "fw/thread.h"
#include "fw/threadstate.h"

#include <vector>

namespace {

std::vector<int> g_freed;

template <int N>
struct Probe {
    ~Probe() { g_freed.push_back(N); }
};

TEST(WorkerThread, ItsThreadStateIsFreedWhenTheWorkReturns)
{
    g_freed.clear();
    CWorkerThread worker;
    ASSERT_TRUE(worker.Start([] {
        FwThreadState<Probe<1>>();
        FwThreadState<Probe<2>>();
        FwThreadState<Probe<1>>();  // made once per thread
        CMemoryDC dc(nullptr, nullptr);
        return CDC::FromHandle(dc) != nullptr ? 1u : 0u;
    }));
    ASSERT_TRUE(worker.Wait(10000));
    EXPECT_EQ(worker.GetExitCode(), 1u);
    // The latest made first; the DC table went the same way.
    EXPECT_EQ(g_freed, (std::vector<int>{2, 1}));

    // A second work on the same object starts with fresh state.
    g_freed.clear();
    ASSERT_TRUE(worker.Start([] {
        FwThreadState<Probe<1>>();
        return 0u;
    }));
    ASSERT_TRUE(worker.Wait(10000));
    EXPECT_EQ(g_freed, (std::vector<int>{1}));
}

}  // namespace

#include "fw/threadstate.h"

namespace {

// More kinds of state than the framework has would only stay unfreed.
const int kMaxKinds = 16;
thread_local void (*t_cleanups[kMaxKinds])() = {};
thread_local int t_count = 0;

}  // namespace

void fwdetail::AddThreadStateCleanup(void (*cleanup)())
{
    if (t_count < kMaxKinds)
        t_cleanups[t_count++] = cleanup;
}

void FwEndThreadState()
{
    while (t_count > 0)
        t_cleanups[--t_count]();
}

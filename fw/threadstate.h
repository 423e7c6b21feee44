#pragma once
// What a thread keeps for itself (the framework's handle maps), made at its
// first use. Held by a plain thread_local pointer, never as a thread_local
// object: in this runtime the destructor of a thread_local object made on a
// second thread, with a standard thread run beside it, leaves the heap
// broken when the process ends. A thread frees its state with
// FwEndThreadState (CWorkerThread does when its work returns); the UI
// thread's stays until the process ends.

namespace fwdetail {
void AddThreadStateCleanup(void (*cleanup)());
}  // namespace fwdetail

template <class T>
T& FwThreadState()
{
    static thread_local T* state = nullptr;
    if (!state) {
        state = new T;
        fwdetail::AddThreadStateCleanup([] {
            delete state;
            state = nullptr;
        });
    }
    return *state;
}

// Frees the calling thread's state, the latest made first.
void FwEndThreadState();

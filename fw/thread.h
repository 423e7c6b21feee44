#pragma once
// A worker thread running one function. The owner starts it, may wait for
// it (with a time-out) and reads its exit code; the destructor waits for a
// thread that is still running, so the function never outlives its owner.
// The thread's own framework state (borrowed wrappers) goes with the work.

#include "fw/platform.h"

#include <functional>

class CWorkerThread {
public:
    CWorkerThread() = default;
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;
    ~CWorkerThread();

    // FALSE when a thread is already running or none could be started.
    BOOL Start(std::function<UINT()> work);
    // TRUE when the thread has ended (at once for one never started).
    BOOL Wait(DWORD milliseconds = INFINITE);
    BOOL IsRunning() const;
    UINT GetExitCode() const { return m_exitCode; }
    HANDLE GetHandle() const { return m_thread; }

private:
    static unsigned __stdcall Main(void* self);
    std::function<UINT()> m_work;
    HANDLE m_thread = nullptr;
    volatile UINT m_exitCode = 0;
};

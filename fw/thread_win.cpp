/*
 * Runs a caller's function on its own thread and keeps the handle until Wait sees the thread end
 * and closes it, so Start and the destructor both go through Wait.
 */
#include "fw/thread.h"

#include "fw/commoncontrols.h"
#include "fw/threadstate.h"

#include <process.h>

CWorkerThread::~CWorkerThread()
{
    Wait(INFINITE);
}

unsigned __stdcall CWorkerThread::Main(void* self)
{
    CWorkerThread* t = static_cast<CWorkerThread*>(self);
    // A window the work shows is themed like the UI thread's.
    FwUseCommonControlsOnThisThread();
    UINT code = t->m_work();
    FwEndThreadState();
    t->m_exitCode = code;
    return code;
}

BOOL CWorkerThread::Start(std::function<UINT()> work)
{
    if (IsRunning() || !work)
        return FALSE;
    // An earlier thread that has ended still holds its handle; this returns at once and closes it
    // before m_thread is overwritten.
    Wait(INFINITE);
    m_work = std::move(work);
    m_exitCode = 0;
    uintptr_t h = _beginthreadex(nullptr, 0, Main, this, 0, nullptr);
    m_thread = (HANDLE)h;
    return m_thread != nullptr;
}

BOOL CWorkerThread::Wait(DWORD milliseconds)
{
    if (!m_thread)
        return TRUE;
    if (::WaitForSingleObject(m_thread, milliseconds) != WAIT_OBJECT_0)
        return FALSE;
    ::CloseHandle(m_thread);
    m_thread = nullptr;
    return TRUE;
}

BOOL CWorkerThread::IsRunning() const
{
    return m_thread && ::WaitForSingleObject(m_thread, 0) == WAIT_TIMEOUT;
}

#pragma once
// Test programs run side by side on one display and so share one clipboard.
// A test case that puts something on it and reads it back, or that depends
// on what is on it, holds this lock for its whole length: a named mutex of
// the session, so the cases of every test program take turns.

#include <windows.h>

namespace clipboard {

class TestLock {
public:
    // Waits for the other programs' cases; a holder that died leaves the
    // mutex abandoned, which counts as taken.
    TestLock() : m_mutex(::CreateMutexW(nullptr, FALSE, L"Local\\Tabulon3TestClipboard"))
    {
        if (m_mutex) {
            const DWORD wait = ::WaitForSingleObject(m_mutex, 10 * 60 * 1000);
            m_held = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
        }
    }
    ~TestLock()
    {
        if (m_held) ::ReleaseMutex(m_mutex);
        if (m_mutex) ::CloseHandle(m_mutex);
    }
    TestLock(const TestLock&) = delete;
    TestLock& operator=(const TestLock&) = delete;
    bool Held() const { return m_held; }

private:
    HANDLE m_mutex;
    bool m_held = false;
};

}  // namespace clipboard

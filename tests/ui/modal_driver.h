#pragma once
// Drives a modal window of the test's own (UI) thread from a second thread:
// waits until a visible top-level window with the given caption is up (the
// modal loop shows it once it has handled everything posted during its
// initialisation), runs the step on it, and then waits for the window to
// go. A window that stays past the time-out is closed with IDCANCEL and the
// time-out is reported, so a box that ignores its input fails the test
// instead of blocking it. The limits are generous: a busy machine may take
// seconds for what takes milliseconds on a quiet one.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "fw/platform.h"
#include "tests/common/foreground_win.h"
#include "tests/ui/kittest.h"

class ModalDriver {
public:
    using Step = std::function<void(HWND)>;

    static constexpr DWORD kPatienceMs = 60000;

    ModalDriver(const char* caption, Step step, DWORD timeoutMs = kPatienceMs)
        : m_caption(caption), m_step(std::move(step)), m_timeout(timeoutMs), m_uiThread(::GetCurrentThreadId())
    {
        m_thread = std::thread([this] { Run(); });
    }
    ~ModalDriver() { Join(); }
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    void Join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    bool Found() const { return m_found; }
    bool TimedOut() const { return m_timedOut; }
    DWORD ClosedAfterMs() const { return m_closedAfter; }

    // Helpers for steps.
    static void PostKey(HWND wnd, UINT vk)
    {
        ::PostMessageA(wnd, WM_KEYDOWN, vk, 1);
        ::PostMessageA(wnd, WM_KEYUP, vk, 0xC0000001);
    }
    // The window with the keyboard focus on the UI thread of dialog.
    static HWND FocusOf(HWND dialog)
    {
        GUITHREADINFO info = {sizeof(info)};
        DWORD thread = ::GetWindowThreadProcessId(dialog, nullptr);
        if (!::GetGUIThreadInfo(thread, &info))
            return nullptr;
        return info.hwndFocus;
    }
    // Keys go to the focused control, as the user's would.
    static void PressKey(HWND dialog, UINT vk)
    {
        HWND focus = FocusOf(dialog);
        PostKey(focus ? focus : dialog, vk);
    }
    // A visible top-level window of that thread with the caption, waited for.
    static HWND WaitForWindow(DWORD thread, const char* caption, DWORD timeoutMs = kPatienceMs)
    {
        const DWORD start = ::GetTickCount();
        for (;;) {
            Search search = {caption, nullptr};
            ::EnumThreadWindows(thread, &Match, (LPARAM)&search);
            if (search.found || ::GetTickCount() - start >= timeoutMs)
                return search.found;
            ::Sleep(20);
        }
    }
    // Waits until the window's thread has handled what was posted and sent
    // to it before: a marker posted after them is taken from its queue (the
    // queue keeps their order), then a sent no-op returns.
    static void Sync(HWND wnd)
    {
        static std::atomic<LONG> posted(0);
        const DWORD thread = ::GetWindowThreadProcessId(wnd, nullptr);
        if (thread && thread != ::GetCurrentThreadId()) {
            HHOOK hook = ::SetWindowsHookExA(WH_GETMESSAGE, &SeeMarker, nullptr, thread);
            const LONG id = ++posted;
            if (hook && ::PostMessageA(wnd, SyncMarker(), (WPARAM)id, 0)) {
                const DWORD start = ::GetTickCount();
                while (MarkerSeen() < id && ::IsWindow(wnd) && ::GetTickCount() - start < kPatienceMs)
                    ::Sleep(5);
            }
            if (hook)
                ::UnhookWindowsHookEx(hook);
        }
        ::SendMessageTimeoutA(wnd, WM_NULL, 0, 0, SMTO_NORMAL, kPatienceMs, nullptr);
    }
    // Syncs with the window's thread until done() holds, at most limitMs;
    // whether it held.
    template <typename Done>
    static bool SyncUntil(HWND wnd, Done done, DWORD limitMs = kPatienceMs)
    {
        const DWORD start = ::GetTickCount();
        while (!done()) {
            if (::GetTickCount() - start >= limitMs)
                return done();
            Sync(wnd);
        }
        return true;
    }
    DWORD UiThread() const { return m_uiThread; }
    static std::string Text(HWND wnd)
    {
        char buffer[4096] = "";
        ::SendMessageTimeoutA(wnd, WM_GETTEXT, sizeof(buffer), (LPARAM)buffer, SMTO_NORMAL, kPatienceMs, nullptr);
        return buffer;
    }
    // The window as it is on the screen, frame included, saved as PNG; it
    // is painted by its own thread, so waited for: the picture counts once
    // two captures in a row, each after a Sync, agree.
    static bool Screenshot(HWND wnd, const char* name)
    {
        std::vector<DWORD> last;
        const DWORD start = ::GetTickCount();
        for (;;) {
            Sync(wnd);
            std::vector<DWORD> now = Capture(wnd);
            if (!now.empty() && now == last)
                break;
            if (::GetTickCount() - start >= kPatienceMs)
                return false;
            last.swap(now);
        }
        return kittest::SaveWindowShot(wnd, name, false);
    }

private:
    static UINT SyncMarker()
    {
        static const UINT marker = ::RegisterWindowMessageA("ModalDriverSync");
        return marker;
    }
    static std::atomic<LONG>& MarkerSeenSlot()
    {
        static std::atomic<LONG> seen(0);
        return seen;
    }
    static LONG MarkerSeen() { return MarkerSeenSlot().load(); }
    static LRESULT CALLBACK SeeMarker(int code, WPARAM removed, LPARAM lParam)
    {
        const MSG* msg = reinterpret_cast<const MSG*>(lParam);
        if (code == HC_ACTION && removed == PM_REMOVE && msg->message == SyncMarker()) {
            LONG seen = MarkerSeen();
            while ((LONG)msg->wParam > seen && !MarkerSeenSlot().compare_exchange_weak(seen, (LONG)msg->wParam)) {
            }
        }
        return ::CallNextHookEx(nullptr, code, removed, lParam);
    }
    // The window's pixels on the screen now; empty when they cannot be read.
    static std::vector<DWORD> Capture(HWND wnd)
    {
        RECT r;
        if (!::GetWindowRect(wnd, &r) || r.right <= r.left || r.bottom <= r.top)
            return {};
        const int cx = r.right - r.left, cy = r.bottom - r.top;
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = cx;
        bi.bmiHeader.biHeight = -cy;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HDC screen = ::GetDC(nullptr);
        HDC mem = ::CreateCompatibleDC(screen);
        HBITMAP bmp = ::CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        std::vector<DWORD> pixels;
        if (bmp) {
            HGDIOBJ old = ::SelectObject(mem, bmp);
            if (::BitBlt(mem, 0, 0, cx, cy, screen, r.left, r.top, SRCCOPY)) {
                ::GdiFlush();
                const DWORD* px = static_cast<const DWORD*>(bits);
                pixels.assign(px, px + (size_t)cx * (size_t)cy);
            }
            ::SelectObject(mem, old);
            ::DeleteObject(bmp);
        }
        ::DeleteDC(mem);
        ::ReleaseDC(nullptr, screen);
        return pixels;
    }
    struct Search {
        const char* caption;
        HWND found;
    };
    static BOOL CALLBACK Match(HWND wnd, LPARAM lParam)
    {
        Search* search = reinterpret_cast<Search*>(lParam);
        char text[256] = "";
        ::GetWindowTextA(wnd, text, sizeof(text));
        if (::IsWindowVisible(wnd) && std::string(text) == search->caption) {
            search->found = wnd;
            return FALSE;
        }
        return TRUE;
    }
    void Run()
    {
        const DWORD start = ::GetTickCount();
        HWND wnd = WaitForWindow(m_uiThread, m_caption.c_str(), m_timeout);
        if (!wnd) {
            m_timedOut = true;
            return;
        }
        m_found = true;
        const DWORD opened = ::GetTickCount();
        if (m_step)
            m_step(wnd);
        while (::IsWindow(wnd) && ::IsWindowVisible(wnd) && ::GetTickCount() - start < m_timeout)
            ::Sleep(10);
        m_closedAfter = ::GetTickCount() - opened;
        if (::IsWindow(wnd) && ::IsWindowVisible(wnd)) {
            m_timedOut = true;
            ::PostMessageA(wnd, WM_COMMAND, IDCANCEL, 0);
        }
    }

    std::string m_caption;
    Step m_step;
    DWORD m_timeout;
    DWORD m_uiThread;
    std::thread m_thread;
    bool m_found = false;
    bool m_timedOut = false;
    DWORD m_closedAfter = 0;
};

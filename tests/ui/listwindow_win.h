#pragma once
// Helpers of the list and report control window tests: a visible host
// window that reflects notifications to its controls, message peeking and
// a screenshot of a window into a PNG file.

#include <string>

#include "fw/image.h"
#include "fw/wnd.h"

class ListTestHost : public CWnd {
public:
    bool Make(int cx = 640, int cy = 420)
    {
        RECT r = { 20, 20, 20 + cx, 20 + cy };
        return CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, r, nullptr, 0) != FALSE;
    }
    // The first pending posted message of the kind to this window; false
    // when there is none.
    bool Take(UINT message, MSG* out)
    {
        return ::PeekMessageA(out, m_hWnd, message, message, PM_REMOVE) != FALSE;
    }
    void Drop(UINT first, UINT last)
    {
        MSG m;
        while (::PeekMessageA(&m, m_hWnd, first, last, PM_REMOVE)) {
        }
    }
};

// Handles what is pending (paint, posted refits) for all threads' windows.
inline void PumpListMessages()
{
    MSG m;
    for (int i = 0; i < 2000 && ::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE); ++i) {
        ::TranslateMessage(&m);
        ::DispatchMessageA(&m);
    }
}

// The window's screen pixels as a PNG; false when it could not be saved.
inline bool SaveWindowShot(HWND wnd, const char* path)
{
    ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ::GdiFlush();
    RECT r = {};
    ::GetWindowRect(wnd, &r);
    CImage image;
    if (!image.Create(r.right - r.left, r.bottom - r.top, 32))
        return false;
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(mem, (HBITMAP)image);
    ::BitBlt(mem, 0, 0, r.right - r.left, r.bottom - r.top, screen, r.left, r.top, SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);
    ::CreateDirectoryA("shots", nullptr);
    return SUCCEEDED(image.Save(path));
}

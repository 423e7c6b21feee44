#pragma once
// Pixels of drawn kit controls for the window tests: a 32-bit canvas to
// hand to DrawItem, and PNG screenshots of real windows (written below the
// test's working folder, to be looked at).

#include "base/dpi.h"
#include "fw/gdi.h"
#include "fw/image.h"

#include <string>

// Own namespace: other test files of the same program have helpers of
// these names.
namespace controlshot {

class DibCanvas {
public:
    DibCanvas(int width, int height, COLORREF fill) : m_width(width), m_height(height)
    {
        void* bits = nullptr;
        m_bitmap.CreateDIB32(width, height, &bits);
        m_bits = static_cast<DWORD*>(bits);
        m_dc.CreateCompatibleDC(nullptr);
        m_old = m_dc.SelectObject(m_bitmap.m_hObject);
        m_dc.FillSolidRect(0, 0, width, height, fill);
    }
    ~DibCanvas() { m_dc.SelectObject(m_old); }

    CDC& DC() { return m_dc; }
    COLORREF Pixel(int x, int y) const
    {
        ::GdiFlush();
        DWORD p = m_bits[y * m_width + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    // Pixels of the rectangle whose colour passes the test.
    template <typename Test>
    int Count(int left, int top, int right, int bottom, Test test) const
    {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += test(Pixel(x, y)) ? 1 : 0;
        return n;
    }
    // Leftmost and rightmost columns holding such a pixel (-1 when none).
    template <typename Test>
    std::pair<int, int> Columns(int left, int top, int right, int bottom, Test test) const
    {
        int first = -1, last = -1;
        for (int x = left; x < right; ++x)
            for (int y = top; y < bottom; ++y)
                if (test(Pixel(x, y))) {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
        return { first, last };
    }
    // Saved as PNG in "shots" below the working folder.
    bool Save(const char* name)
    {
        ::CreateDirectoryA("shots", nullptr);
        CImage image;
        if (!image.Create(m_width, m_height, 24))
            return false;
        ::BitBlt(image.GetDC(), 0, 0, m_width, m_height, m_dc.m_hDC, 0, 0, SRCCOPY);
        image.ReleaseDC();
        return SUCCEEDED(image.Save((std::string("shots\\") + name).c_str()));
    }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    int m_width, m_height;
    CBitmap m_bitmap;
    CDC m_dc;
    DWORD* m_bits = nullptr;
    HGDIOBJ m_old = nullptr;
};

inline bool IsDarkPixel(COLORREF c)
{
    return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128;
}

// The window as it is on the screen (frame included), saved as PNG in
// "shots" below the working folder.
inline bool SaveWindowShot(HWND wnd, const char* name)
{
    ::CreateDirectoryA("shots", nullptr);
    ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    RECT r;
    ::GetWindowRect(wnd, &r);
    CImage shot;
    if (!shot.Create(r.right - r.left, r.bottom - r.top, 24))
        return false;
    HDC screen = ::GetDC(nullptr);
    HDC target = shot.GetDC();
    ::BitBlt(target, 0, 0, r.right - r.left, r.bottom - r.top, screen, r.left, r.top, SRCCOPY);
    shot.ReleaseDC();
    ::ReleaseDC(nullptr, screen);
    return SUCCEEDED(shot.Save((std::string("shots\\") + name).c_str()));
}

// Handles the thread's pending messages.
inline void PumpMessages()
{
    MSG msg;
    for (int round = 0; round < 3; ++round) {
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::Sleep(5);
    }
}

// The screen DPI the scaling helpers see, for one scope.
class ScopedTestDpi {
public:
    explicit ScopedTestDpi(int logPixelsY) { ResetScreenDpiForTest(logPixelsY); }
    ~ScopedTestDpi() { ResetScreenDpiForTest(); }
    ScopedTestDpi(const ScopedTestDpi&) = delete;
    ScopedTestDpi& operator=(const ScopedTestDpi&) = delete;
};

}  // namespace controlshot

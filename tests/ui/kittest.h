#pragma once
// Helpers shared by the kit's window tests: a 32-bit canvas to hand to
// DrawItem, PNG screenshots of real windows (written to the build's "shots"
// folder, to be looked at), hosts that record what reaches
// them, mark-up item builders, message pumps, DPI scopes and bitmaps with
// key-coloured pixels.

#include <functional>
#include <string>
#include <vector>

#include "base/dpi.h"
#include "fw/ctrls.h"
#include "fw/dialog.h"
#include "fw/gdi.h"
#include "fw/image.h"
#include "fw/wnd.h"
#include "tests/fw/dlgtemplate.h"
#include "ui/markup/dlgmarkup.h"

// Own namespace: test files have local helpers of the same short names.
namespace kittest {

// Where a screenshot of that name goes: "shots" beside the folder of the
// test programs (build/win/shots), made when missing; whatever the working
// folder, so a test started by hand in the source tree leaves nothing there.
inline std::string ShotPath(const char* name)
{
    char exe[MAX_PATH] = "";
    std::string folder(exe, ::GetModuleFileNameA(nullptr, exe, MAX_PATH));
    for (int up = 0; up < 2; ++up) {
        const size_t slash = folder.find_last_of("\\/");
        folder.resize(slash == std::string::npos ? 0 : slash);
    }
    folder += folder.empty() ? "shots" : "\\shots";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    return folder + "\\" + name;
}

// A top-down 32-bit DIB with a memory DC, filled at start.
class Canvas {
public:
    Canvas(int width, int height, COLORREF fill = 0xFFFFFF) : m_width(width), m_height(height)
    {
        void* bits = nullptr;
        m_bitmap.CreateDIB32(width, height, &bits);
        m_bits = static_cast<DWORD*>(bits);
        m_dc.CreateCompatibleDC(nullptr);
        m_old = m_dc.SelectObject(m_bitmap.GetSafeHandle());
        m_dc.FillSolidRect(0, 0, width, height, fill);
    }
    ~Canvas() { m_dc.SelectObject(m_old); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    CDC& DC() { return m_dc; }
    HDC hdc() const { return m_dc.m_hDC; }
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
        return {first, last};
    }
    // Saved as PNG at ShotPath(name).
    bool Save(const char* name) const
    {
        CImage image;
        if (!image.Create(m_width, m_height, 24))
            return false;
        ::GdiFlush();
        ::BitBlt(image.GetDC(), 0, 0, m_width, m_height, m_dc.m_hDC, 0, 0, SRCCOPY);
        image.ReleaseDC();
        return SUCCEEDED(image.Save(ShotPath(name).c_str()));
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

// Lets the control draw itself on the canvas through its owner-draw slot.
inline void DrawOnCanvas(CButton& control, Canvas& canvas, UINT state = 0, UINT action = ODA_DRAWENTIRE)
{
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = control.GetDlgCtrlID();
    dis.itemAction = action;
    dis.itemState = state;
    dis.hwndItem = control.m_hWnd;
    dis.hDC = canvas.hdc();
    control.GetClientRect(&dis.rcItem);
    control.DrawItem(&dis);
}

// The window as it is on the screen (frame included; it must be visible and
// uncovered), saved as PNG at ShotPath(name). redraw
// paints it first; a thread other than the window's leaves it false.
inline bool SaveWindowShot(HWND wnd, const char* name, bool redraw = true)
{
    if (redraw)
        ::RedrawWindow(wnd, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    ::GdiFlush();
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
    return SUCCEEDED(shot.Save(ShotPath(name).c_str()));
}

// Handles the thread's pending messages: rounds passes (at most 2000
// messages each, so a window that keeps posting to itself cannot hold the
// test), 5 ms apart.
inline void PumpMessages(int rounds = 3)
{
    MSG msg;
    for (int round = 0; round < rounds; ++round) {
        if (round)
            ::Sleep(5);
        for (int i = 0; i < 2000 && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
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

// A child's rectangle in the client coordinates of parent.
inline RECT ChildRectIn(HWND child, HWND parent)
{
    RECT r;
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, parent, (POINT*)&r, 2);
    return r;
}

// The match record the engine hands to a converter for a template control:
// dialog, window, id, kind and the caption as it stands.
inline CMarkupItem MarkupItemFor(CDialog* dialog, UINT id, MarkupKind kind)
{
    CMarkupItem item;
    item.m_pDialog = dialog;
    item.m_hWnd = ::GetDlgItem(dialog->m_hWnd, (int)id);
    item.m_nID = id;
    item.m_Kind = kind;
    item.m_Caption = CWnd::FromHandle(item.m_hWnd)->GetWindowText();
    return item;
}

struct RecordedCommand {
    UINT id;
    UINT code;
    LPARAM control;
};

// A modeless dialog from an in-memory template that records the commands
// reaching it.
class CommandDlg : public CDialog {
public:
    std::vector<RecordedCommand> m_Commands;

    bool Make(const DialogTemplateBuilder& t)
    {
        if (!CreateIndirect(t.Get(), nullptr))
            return false;
        ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        ::SetForegroundWindow(m_hWnd);
        UpdateWindow();
        return true;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        m_Commands.push_back({LOWORD(wParam), HIWORD(wParam), lParam});
        return TRUE;
    }
    // Dispatches what is queued, then hands over the commands seen so far.
    std::vector<RecordedCommand> TakeCommands()
    {
        Pump();
        std::vector<RecordedCommand> out;
        out.swap(m_Commands);
        return out;
    }
    static void Pump() { PumpMessages(1); }
    // The match record with the options' panel colours.
    CMarkupItem Item(UINT id, MarkupKind kind, const char* rest, const CMarkupOptions* options)
    {
        CMarkupItem item = MarkupItemFor(this, id, kind);
        item.m_Rest = rest;
        item.m_pOptions = options;
        item.m_Back = options->m_PanelBack;
        item.m_Text = options->m_PanelText;
        return item;
    }
};

// A visible host window for lists and reports.
class ListTestHost : public CWnd {
public:
    bool Make(int cx = 640, int cy = 420)
    {
        RECT r = {20, 20, 20 + cx, 20 + cy};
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

// Puts the real cursor in the screen's far corner, off the test windows, so
// the system posts them no mouse moves of its own.
inline void ParkCursor()
{
    ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
}

inline LPARAM ClientPoint(int x, int y)
{
    return MAKELPARAM(x, y);
}

// The centre of a rectangle as mouse-message coordinates.
inline LPARAM CentreOf(const RECT& r)
{
    return MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// A screen bitmap of width x height: the left keyColumns columns in key,
// the rest in fill.
inline HBITMAP MakeKeyedPicture(int width, int height, int keyColumns, COLORREF key, COLORREF fill)
{
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    HDC dc = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    RECT keyed = {0, 0, keyColumns, height}, rest = {keyColumns, 0, width, height};
    ::SetBkColor(dc, key);
    ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &keyed, nullptr, 0, nullptr);
    ::SetBkColor(dc, fill);
    ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rest, nullptr, 0, nullptr);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return bitmap;
}

inline COLORREF BitmapPixel(HBITMAP bitmap, int x, int y)
{
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    COLORREF c = ::GetPixel(dc, x, y);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return c;
}

inline SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP bm = {};
    ::GetObjectA(bitmap, sizeof(bm), &bm);
    SIZE s = {bm.bmWidth, bm.bmHeight};
    return s;
}

// Pixels of the bitmap an SS_BITMAP static shows that are wrong: in the
// left keyColumns (scaled with the bitmap) the background under the static
// (background(x, y) in the dialog's client coordinates) must show, in the
// rest fill. -1 when the static shows no bitmap.
inline int WrongStaticPixels(HWND child, int keyColumns, int pictureWidth, COLORREF fill,
                             const std::function<COLORREF(int x, int y)>& background)
{
    HBITMAP shown = (HBITMAP)::SendMessageA(child, STM_GETIMAGE, IMAGE_BITMAP, 0);
    if (!shown)
        return -1;
    const RECT at = ChildRectIn(child, ::GetParent(child));
    const SIZE size = BitmapSize(shown);
    const int keyed = keyColumns * size.cx / pictureWidth;
    int wrong = 0;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) {
            if (x == keyed - 1 || x == keyed)
                continue;  // scaled: the edge may be mixed
            COLORREF want = x < keyed ? background(at.left + x, at.top + y) : fill;
            wrong += BitmapPixel(shown, x, y) != want ? 1 : 0;
        }
    return wrong;
}

// Where the text of each row of a report list view starts, as the list
// draws itself (WM_PRINTCLIENT): the first dark pixel right of the row's
// label edge, -1 for a row without one.
inline std::vector<int> ListTextStarts(HWND list)
{
    RECT client;
    ::GetClientRect(list, &client);
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
    ::ReleaseDC(nullptr, screen);
    const HGDIOBJ old = ::SelectObject(dc, bitmap);
    ::SendMessageA(list, WM_PRINTCLIENT, (WPARAM)dc, PRF_CLIENT | PRF_ERASEBKGND);
    std::vector<int> starts;
    const int count = (int)::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        RECT label = {};
        label.left = LVIR_LABEL;
        ::SendMessageA(list, LVM_GETITEMRECT, (WPARAM)i, (LPARAM)&label);
        int first = -1;
        for (int x = label.left; x < label.right && first < 0; ++x) {
            for (int y = label.top; y < label.bottom; ++y) {
                const COLORREF c = ::GetPixel(dc, x, y);
                if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 300) {
                    first = x;
                    break;
                }
            }
        }
        starts.push_back(first);
    }
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    return starts;
}

}  // namespace kittest

#pragma once
// Shared pieces of the kit-control window tests: a modeless dialog from an
// in-memory template that records the commands reaching it, a 32-bit canvas
// for pixel checks, and a screenshot of a window into a PNG.

#include <vector>

#include "fw/ctrls.h"
#include "fw/dialog.h"
#include "fw/image.h"
#include "tests/fw/dlgtemplate.h"
#include "ui/dlgmarkup.h"

struct RecordedCommand {
    UINT id;
    UINT code;
    LPARAM control;
};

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
        m_Commands.push_back({ LOWORD(wParam), HIWORD(wParam), lParam });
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
    static void Pump()
    {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    // The match record the engine would hand to a converter.
    CMarkupItem Item(UINT id, MarkupKind kind, const char* rest, const CMarkupOptions* options)
    {
        CMarkupItem item;
        item.m_pDialog = this;
        item.m_hWnd = ::GetDlgItem(m_hWnd, id);
        item.m_nID = id;
        item.m_Kind = kind;
        item.m_Rest = rest;
        item.m_Caption = GetDlgItem(id)->GetWindowText();
        item.m_pOptions = options;
        item.m_Back = options->m_PanelBack;
        item.m_Text = options->m_PanelText;
        return item;
    }
};

// A 32-bit picture with a memory DC, white at start (bottom-up: CImage::Save
// writes top-down pictures upside down).
class KitCanvas {
public:
    KitCanvas(int cx, int cy)
    {
        m_Image.Create(cx, cy, 32);
        m_dc = m_Image.GetDC();
        RECT r = { 0, 0, cx, cy };
        ::FillRect(m_dc, &r, (HBRUSH)::GetStockObject(WHITE_BRUSH));
    }
    ~KitCanvas() { m_Image.ReleaseDC(); }
    HDC hdc() const { return m_dc; }
    COLORREF At(int x, int y) const
    {
        ::GdiFlush();
        return m_Image.GetPixel(x, y) & 0xFFFFFF;
    }
    bool Save(const char* png) const
    {
        ::GdiFlush();
        return SUCCEEDED(m_Image.Save(png));
    }

private:
    CImage m_Image;
    HDC m_dc = nullptr;
};

// Lets the control draw itself on the canvas through its owner-draw slot.
inline void DrawOnCanvas(CButton& control, KitCanvas& canvas, UINT state = 0, UINT action = ODA_DRAWENTIRE)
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

// The window as it is on the screen (it must be visible and uncovered).
inline bool ScreenshotWindow(HWND hwnd, const char* png)
{
    RECT r;
    ::GetWindowRect(hwnd, &r);
    KitCanvas canvas(r.right - r.left, r.bottom - r.top);
    HDC screen = ::GetDC(nullptr);
    ::BitBlt(canvas.hdc(), 0, 0, r.right - r.left, r.bottom - r.top, screen, r.left, r.top, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
    return canvas.Save(png);
}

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

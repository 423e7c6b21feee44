#pragma once
// Thin wrapper of the tooltip control. A tool is a whole window (tool id 0)
// or a rectangle of a window with its own id.

#include "fw/wnd.h"

class CToolTipCtrl : public CWnd {
public:
    BOOL Create(CWnd* parent, DWORD style = 0)
    {
        RECT r = {0, 0, 0, 0};
        return CWnd::CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX | style, r, parent, 0);
    }
    BOOL AddTool(CWnd* wnd, LPCSTR text, const RECT* rect = nullptr, UINT_PTR toolId = 0)
    {
        TTTOOLINFOA ti = Info(wnd, toolId);
        ti.uFlags = TTF_SUBCLASS | (rect ? 0 : TTF_IDISHWND);
        if (rect)
            ti.rect = *rect;
        ti.lpszText = const_cast<char*>(text);
        return (BOOL)SendMessage(TTM_ADDTOOLA, 0, (LPARAM)&ti);
    }
    void DelTool(CWnd* wnd, UINT_PTR toolId = 0)
    {
        TTTOOLINFOA ti = Info(wnd, toolId);
        SendMessage(TTM_DELTOOLA, 0, (LPARAM)&ti);
    }
    void UpdateTipText(LPCSTR text, CWnd* wnd, UINT_PTR toolId = 0)
    {
        TTTOOLINFOA ti = Info(wnd, toolId);
        ti.lpszText = const_cast<char*>(text);
        SendMessage(TTM_UPDATETIPTEXTA, 0, (LPARAM)&ti);
    }
    void SetMaxTipWidth(int width) { SendMessage(TTM_SETMAXTIPWIDTH, 0, width); }
    void Activate(BOOL active) { SendMessage(TTM_ACTIVATE, active); }
    void RelayEvent(MSG* msg) { SendMessage(TTM_RELAYEVENT, 0, (LPARAM)msg); }

private:
    static TTTOOLINFOA Info(CWnd* wnd, UINT_PTR toolId)
    {
        TTTOOLINFOA ti = {};
        ti.cbSize = sizeof(ti);
        ti.hwnd = wnd->m_hWnd;
        // Tool id 0 names the window itself.
        ti.uId = toolId ? toolId : (UINT_PTR)wnd->m_hWnd;
        return ti;
    }
};

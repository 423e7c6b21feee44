#pragma once
// CToolBar: the common toolbar control as a control bar. The frame docks it
// along its edge like every bar (the control neither sizes nor places
// itself); its height is that of its tallest button. Buttons carry command
// ids (0 = separator); a click sends WM_COMMAND to the frame, TBN_DROPDOWN
// of drop-down buttons reaches the frame as a notification, and at idle
// time each button is enabled and checked by the command's update handler.
//
// With CBRS_TOOLTIPS in the bar style, the tooltip request of a button
// (TTN_GETDISPINFOA or W, sent by the control's own tooltip to the bar) is
// answered with GetToolTipText; FwSetToolTipText fills either kind.

#include "fw/ctrlbar.h"

const UINT AFX_IDW_TOOLBAR = 0xE800;

class CToolBar : public CControlBar {
public:
    CToolBar() = default;

    // ctrlStyle: TBSTYLE_* of the control (TBSTYLE_TOOLTIPS is always
    // added); style: window style with the CBRS_* edge and switches.
    BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = TBSTYLE_FLAT,
                  DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, UINT id = AFX_IDW_TOOLBAR);
    // Replaces the buttons: one per id, 0 a separator; button n (counting
    // buttons only) shows image n.
    BOOL SetButtons(const UINT* ids, int count);
    int GetCount() const { return (int)SendMessage(TB_BUTTONCOUNT); }
    // Index of the button with that command, -1 when none.
    int CommandToIndex(UINT id) const;
    UINT GetItemID(int index) const;
    BOOL GetItemRect(int index, RECT* r) const { return (BOOL)SendMessage(TB_GETITEMRECT, index, (LPARAM)r); }
    BOOL SetButtonText(int index, LPCSTR text);
    // TBSTYLE_ / BTNS_ style of one button.
    UINT GetButtonStyle(int index) const;
    BOOL SetButtonStyle(int index, UINT style);
    void SetSizes(SIZE button, SIZE image);
    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD style) { m_dwStyle = style; }

    // The tooltip of a command; FALSE for none. The base: none.
    virtual BOOL GetToolTipText(UINT command, CString& text);

    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

// Copies text into a tooltip request's own buffer (szText, 80 characters)
// and points the request at it: cut to 79 characters and terminated, for
// TTN_GETDISPINFOA (bytes) and TTN_GETDISPINFOW (converted from the ANSI
// code page) alike. FALSE for any other notification.
BOOL FwSetToolTipText(NMHDR* header, LPCSTR text);

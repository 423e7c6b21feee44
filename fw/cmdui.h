#pragma once
// CCmdUI: the enabled / checked / text state of one command, asked of the
// command's handlers at idle time (ON_UPDATE_COMMAND_UI). It updates either
// a menu item (m_pMenu, m_nIndex) or a window (m_pOther: a button, a control
// of a dialog or bar).

#include "fw/wnd.h"

class CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    UINT m_nIndexMax = 0;
    CMenu* m_pMenu = nullptr;
    CMenu* m_pSubMenu = nullptr;
    CWnd* m_pOther = nullptr;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;

    virtual void Enable(BOOL on = TRUE);
    virtual void SetCheck(int check = 1);
    virtual void SetRadio(BOOL on = TRUE) { SetCheck(on ? 1 : 0); }
    virtual void SetText(LPCSTR text);
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks the target's update handler; without one (and when asked to) the
    // command is enabled exactly when the target has a command handler.
    BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);
};

// Records the state without touching any window (used before a command
// without a control runs: a disabled command does nothing).
class CTestCmdUI : public CCmdUI {
public:
    explicit CTestCmdUI(UINT id) { m_nID = id; }
    BOOL m_bEnabled = TRUE;
    void Enable(BOOL on) override
    {
        m_bEnabled = on;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetText(LPCSTR) override {}
};

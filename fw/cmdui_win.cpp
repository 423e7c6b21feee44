/*
 * Carries the state an update handler sets over to a menu item or a window. DoUpdate routes the
 * request to the target, whose handler calls back into Enable, SetCheck or SetText;
 * m_bEnableChanged then tells DoUpdate whether the handler decided on enabling. When both are set,
 * the menu is used before the window.
 */
#include "fw/cmdui.h"

void CCmdUI::Enable(BOOL on)
{
    if (m_pMenu) {
        // An item that opens a submenu is left alone, and m_bEnableChanged stays as it was.
        if (m_pSubMenu)
            return;
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther) {
        // Focus must not stay on a window that becomes disabled.
        if (!on && ::GetFocus() == m_pOther->m_hWnd)
            ::SendMessageA(::GetParent(m_pOther->m_hWnd), WM_NEXTDLGCTL, 0, FALSE);
        m_pOther->EnableWindow(on);
    }
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int check)
{
    if (m_pMenu) {
        if (!m_pSubMenu)
            m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther) {
        // Only windows that report themselves as buttons get BM_SETCHECK.
        if (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON)
            m_pOther->SendMessage(BM_SETCHECK, check);
    }
}

void CCmdUI::SetText(LPCSTR text)
{
    if (m_pMenu) {
        if (m_pSubMenu)
            return;
        UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
        // Drops type bits that would clash with MF_STRING; checked and grayed survive.
        state &= ~(MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR | MF_POPUP | MF_HILITE);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, text);
    } else if (m_pOther) {
        // Setting equal text would only cause a needless repaint.
        if (m_pOther->GetWindowText() != text)
            m_pOther->SetWindowText(text);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler)
{
    if (m_nID == 0 || !target)
        return TRUE;
    // Cleared first, so a TRUE afterwards comes from this handler.
    m_bEnableChanged = FALSE;
    BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (disableIfNoHandler && !m_bEnableChanged) {
        FwHandlerInfo info = {};
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return handled;
}

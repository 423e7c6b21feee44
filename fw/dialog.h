#pragma once
// CDialog: a dialog from a template, modal or modeless.
//
// DoModal runs its own loop (counted, fw/modal.h): the owner (the parent's
// top-level window when it is enabled, else the modal window on top, else
// the active or the main window: FwGetModalOwner) is disabled while the
// dialog runs; each message first
// goes through the application's PreTranslateMessage walk (the window under
// the message, its parents, the dialog, whose PreTranslateMessage calls
// IsDialogMessage), and only then to TranslateMessage / DispatchMessage. The
// loop ends when EndDialog is called; the dialog is hidden, the owner
// enabled again and activated, and the window destroyed before DoModal
// returns the result. A dialog created hidden is shown at the loop's first
// idle point. WM_KICKIDLE (wParam MSGF_DIALOGBOX, lParam the idle count)
// is sent whenever the queue runs empty; a nonzero answer asks for more.
//
// Create / CreateIndirect make a modeless dialog (a page, a tool window).

#include "fw/wnd.h"

class CDataExchange;

class CDialog : public CWnd {
public:
    CDialog() = default;
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);

    UINT m_nIDTemplate = 0;
    const DLGTEMPLATE* m_lpDialogTemplate = nullptr;
    CWnd* m_pParentWnd = nullptr;

    virtual INT_PTR DoModal();
    BOOL InitModalIndirect(const DLGTEMPLATE* dialogTemplate, CWnd* parent = nullptr);
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    BOOL CreateIndirect(const DLGTEMPLATE* dialogTemplate, CWnd* parent = nullptr);
    void EndDialog(int result);
    bool IsModal() const { return m_bModal; }

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    void NextDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
    void PrevDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
    void GotoDlgCtrl(CWnd* control) { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, (WPARAM)control->m_hWnd, 1); }
    void SetDefID(UINT id) { ::SendMessageA(m_hWnd, DM_SETDEFID, id, 0); }
    DWORD GetDefID() const { return (DWORD)::SendMessageA(m_hWnd, DM_GETDEFID, 0, 0); }

    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnOKCommand() { OnOK(); }
    void OnCancelCommand() { OnCancel(); }
    int RunModalLoop();
    BOOL CreateFromTemplate(const DLGTEMPLATE* dialogTemplate, HWND parent);

    bool m_bModal = false;
    bool m_bEndModal = false;
    int m_nModalResult = -1;

    DECLARE_MESSAGE_MAP()
};

/*
 * Creates dialogs from templates and runs the modal ones in a message loop of their own. DoModal
 * picks an owner, disables it, creates the window and pumps messages until m_bEndModal is set;
 * EndDialog sets that flag together with the result. Modal and modeless dialogs share
 * CreateFromTemplate, where a creation hook ties the new window to the C++ object.
 */
#include "fw/dialog.h"
#include "fw/modal.h"
#include "fw/resources.h"
#include "fw/winapp.h"

namespace {

// The dialog manager calls this for what the subclassed window procedure
// passed on; everything is left to the default dialog handling.
INT_PTR CALLBACK FwDlgProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

// Climbs from a child control to the window that can own a dialog; null in gives null out.
HWND TopLevelOf(HWND hwnd)
{
    while (hwnd && (::GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_CHILD))
        hwnd = ::GetParent(hwnd);
    return hwnd;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOKCommand)
    ON_COMMAND(IDCANCEL, OnCancelCommand)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent)
{
}

BOOL CDialog::InitModalIndirect(const DLGTEMPLATE* dialogTemplate, CWnd* parent)
{
    m_lpDialogTemplate = dialogTemplate;
    m_pParentWnd = parent;
    return dialogTemplate != nullptr;
}

BOOL CDialog::CreateFromTemplate(const DLGTEMPLATE* dialogTemplate, HWND parent)
{
    if (!dialogTemplate || m_hWnd)
        return FALSE;
    // The hook must be set before the call, because the dialog's first messages, WM_INITDIALOG
    // among them, arrive before it returns. The test of m_hWnd below confirms that the hook
    // attached this object.
    FwHookWindowCreate(this);
    HWND hwnd = ::CreateDialogIndirectParamA(FwGetResourceHandle(), dialogTemplate, parent, FwDlgProc, 0);
    FwUnhookWindowCreate();
    return hwnd != nullptr && m_hWnd == hwnd;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_nIDTemplate = templateId;
    return CreateIndirect(FwLoadDialogTemplate(templateId), parent);
}

BOOL CDialog::CreateIndirect(const DLGTEMPLATE* dialogTemplate, CWnd* parent)
{
    m_pParentWnd = parent;
    m_bModal = false;
    // Without a parent the main window serves, and with neither the dialog has no owner.
    CWnd* owner = parent ? parent : AfxGetMainWnd();
    return CreateFromTemplate(dialogTemplate, owner ? owner->m_hWnd : nullptr);
}

INT_PTR CDialog::DoModal()
{
    const DLGTEMPLATE* dialogTemplate = m_lpDialogTemplate ? m_lpDialogTemplate : FwLoadDialogTemplate(m_nIDTemplate);
    if (!dialogTemplate)
        return -1;
    // A parent whose window is disabled lies under another modal window:
    // that one owns the dialog, so that closing it activates the window
    // that asked.
    HWND owner = TopLevelOf(m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr);
    if (!owner || !::IsWindowEnabled(owner))
        owner = TopLevelOf(FwGetModalOwner());
    CModalLoop loop;
    // Remembers whether this call disables the owner, so that a window already disabled by someone
    // else is not enabled at the end.
    bool disabledOwner = owner && ::IsWindowEnabled(owner);
    if (disabledOwner)
        ::EnableWindow(owner, FALSE);

    m_bModal = true;
    // Reset before creation: OnInitDialog runs inside CreateFromTemplate and may already call
    // EndDialog, in which case the loop is skipped. If creation fails, the -1 is returned.
    m_bEndModal = false;
    m_nModalResult = -1;
    if (CreateFromTemplate(dialogTemplate, owner)) {
        loop.SetWindow(m_hWnd);
        if (!m_bEndModal)
            RunModalLoop();
        if (m_hWnd)
            ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                           SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
        loop.SetWindow(nullptr);
    }
    // The owner is enabled before the dialog goes, so it takes the activation.
    if (disabledOwner)
        ::EnableWindow(owner, TRUE);
    if (owner && m_hWnd && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(owner);
    DestroyWindow();
    m_bModal = false;
    return m_nModalResult;
}

int CDialog::RunModalLoop()
{
    bool shown = (GetStyle() & WS_VISIBLE) != 0;
    bool idle = true;
    LONG idleCount = 0;
    MSG msg;
    CWinApp* app = AfxGetApp();
    while (!m_bEndModal) {
        // Peeks without removing, so the message stays for GetMessage. The idle phase repeats with
        // counts 0, 1, 2 and so on until a kick is answered with zero.
        while (idle && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!shown) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                shown = true;
            }
            if (!SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, idleCount++))
                idle = false;
            // The idle handler may have ended or destroyed the dialog; GetMessage would then block
            // with nothing left to wait for.
            if (m_bEndModal || !m_hWnd)
                return m_nModalResult;
        }
        do {
            if (!::GetMessageA(&msg, nullptr, 0, 0)) {
                // WM_QUIT belongs to the outer loop: put it back and end.
                ::PostQuitMessage((int)msg.wParam);
                m_nModalResult = -1;
                m_bEndModal = true;
                break;
            }
            BOOL taken = app ? app->PreTranslateMessage(&msg) : CWnd::WalkPreTranslateTree(m_hWnd, &msg);
            if (!taken) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
            // A window destroyed without EndDialog also ends the loop; the flag is set because the
            // outer loop tests nothing else.
            if (m_bEndModal || !m_hWnd) {
                m_bEndModal = true;
                break;
            }
            if (CWinApp::IsIdleMessage(&msg)) {
                idle = true;
                idleCount = 0;
            }
        } while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
    return m_nModalResult;
}

void CDialog::EndDialog(int result)
{
    m_nModalResult = result;
    // A modal dialog only sets the flag here: its window comes from CreateDialogIndirectParam, and
    // DoModal hides and destroys it after the loop.
    if (m_bModal) {
        m_bEndModal = true;
        // Wakes the loop if it is waiting in GetMessage.
        PostMessage(WM_NULL);
    } else if (m_hWnd) {
        ::EndDialog(m_hWnd, result);
    }
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // When UpdateData fails the dialog stays open.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    bool input = (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) || (msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST);
    if (!input || !m_hWnd)
        return FALSE;
    if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd))
        return FALSE;
    // TRUE means that IsDialogMessage has already processed the message, so the loop must not
    // dispatch it again.
    return ::IsDialogMessageA(m_hWnd, msg);
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The answer goes straight back to the dialog manager: on TRUE it sets the initial focus
    // itself, on FALSE it leaves the focus alone.
    if (message == WM_INITDIALOG)
        return OnInitDialog();
    return CWnd::WindowProc(message, wParam, lParam);
}

/*
 * Shows a property sheet modally by creating the system's modeless sheet and running a message
 * loop around it. DoModal copies the page structures into an array, creates the sheet, and pumps
 * messages until the sheet has no current page. Each structure carries the address of its page
 * object, which lets FwPageProc attach that object when the system creates the dialog. After that
 * the sheet's notifications arrive in CPropertyPage::OnNotify, which translates the answers of the
 * virtual methods into PSN results and stores IDOK in the sheet once a page applies. Pages have to
 * be added before DoModal, since the array is built there once.
 */
#include "fw/propsheet.h"
#include "fw/modal.h"
#include "fw/resources.h"
#include "fw/winapp.h"

namespace {

// The system calls this for what the page's subclassed procedure passed on,
// and first for WM_INITDIALOG, where the page object is linked.
INT_PTR CALLBACK FwPageProc(HWND hwnd, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    // For a property page, the lParam of WM_INITDIALOG points to the page's PROPSHEETPAGEA, whose
    // own lParam is the object address stored by the constructor.
    CPropertyPage* page = reinterpret_cast<CPropertyPage*>(reinterpret_cast<PROPSHEETPAGEA*>(lParam)->lParam);
    if (!page || !page->SubclassWindow(hwnd))
        return FALSE;
    return page->OnInitDialog();
}

// Climbs to the nearest window without WS_CHILD, since an owner has to be top-level; null stays
// null.
HWND TopLevelOf(HWND hwnd)
{
    while (hwnd && (::GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_CHILD))
        hwnd = ::GetParent(hwnd);
    return hwnd;
}

}  // namespace

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId, nullptr)
{
    m_psp.dwSize = sizeof(m_psp);
    m_psp.hInstance = FwGetResourceHandle();
    m_psp.pszTemplate = MAKEINTRESOURCEA(templateId);
    m_psp.pfnDlgProc = FwPageProc;
    // The sheet gets this raw address, so the page must stay at the same place until the sheet is
    // gone.
    m_psp.lParam = reinterpret_cast<LPARAM>(this);
    if (captionId) {
        m_caption = FwLoadString(captionId);
        m_psp.dwFlags |= PSP_USETITLE;
        m_psp.pszTitle = m_caption;
    }
}

void CPropertyPage::SetModified(BOOL changed)
{
    HWND sheet = ::GetParent(m_hWnd);
    if (sheet)
        ::SendMessageA(sheet, changed ? PSM_CHANGED : PSM_UNCHANGED, (WPARAM)m_hWnd, 0);
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    NMHDR* header = (NMHDR*)lParam;
    // Notifications from the page's own controls go to CDialog; only the sheet's are read as PSN
    // codes.
    if (header->hwndFrom != ::GetParent(m_hWnd))
        return CDialog::OnNotify(wParam, lParam, result);
    switch (header->code) {
    case PSN_SETACTIVE: {
        const BOOL accepted = OnSetActive();
        *result = accepted ? 0 : -1;
        if (accepted && m_pSheet) {
            const int index = (int)::SendMessageA(header->hwndFrom, PSM_HWNDTOINDEX, (WPARAM)m_hWnd, 0);
            if (index >= 0)
                m_pSheet->OnPageActivated(index);
        }
        return TRUE;
    }
    // The result is inverted: TRUE tells the sheet to keep the page, so a FALSE from OnKillActive
    // becomes TRUE.
    case PSN_KILLACTIVE:
        *result = OnKillActive() ? FALSE : TRUE;
        return TRUE;
    case PSN_APPLY:
        if (!OnApply()) {
            *result = PSNRET_INVALID_NOCHANGEPAGE;
            return TRUE;
        }
        if (m_pSheet)
            m_pSheet->m_nModalResult = IDOK;
        *result = PSNRET_NOERROR;
        return TRUE;
    case PSN_RESET:
        OnReset();
        *result = 0;
        return TRUE;
    default:
        return CDialog::OnNotify(wParam, lParam, result);
    }
}

BOOL CPropertyPage::PreTranslateMessage(MSG*)
{
    // The sheet handles the dialog keys of its pages.
    return FALSE;
}

CPropertySheet::CPropertySheet(LPCSTR caption, CWnd* parent, UINT selectPage) : m_pParentWnd(parent), m_caption(caption)
{
    m_psh.dwSize = sizeof(m_psh);
    m_psh.nStartPage = selectPage;
}

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : CPropertySheet(FwLoadString(captionId).GetString(), parent, selectPage)
{
}

// Keeps only the pointer: the caller still owns the page, which must not be null.
void CPropertySheet::AddPage(CPropertyPage* page)
{
    page->m_pSheet = this;
    m_pages.push_back(page);
}

// The caller supplies the vector because m_psh.ppsp points into it; it must stay alive and
// unchanged during PropertySheetA.
void CPropertySheet::Build(std::vector<PROPSHEETPAGEA>& pages)
{
    pages.clear();
    for (CPropertyPage* page : m_pages)
        pages.push_back(page->m_psp);
    m_psh.dwFlags |= PSH_PROPSHEETPAGE | PSH_MODELESS;
    m_psh.hInstance = FwGetResourceHandle();
    m_psh.pszCaption = m_caption;
    m_psh.nPages = (UINT)pages.size();
    m_psh.ppsp = pages.data();
}

int CPropertySheet::GetActiveIndex() const
{
    if (!m_hWnd)
        return (int)m_psh.nStartPage;
    HWND current = (HWND)::SendMessageA(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0);
    for (int i = 0; i < GetPageCount(); ++i) {
        // Pages not shown yet have a null handle; without the first test they would match a null
        // current page.
        if (m_pages[i]->m_hWnd && m_pages[i]->m_hWnd == current)
            return i;
    }
    return -1;
}

BOOL CPropertySheet::SetActivePage(int index)
{
    if (!m_hWnd) {
        m_psh.nStartPage = index;
        return TRUE;
    }
    return (BOOL)::SendMessageA(m_hWnd, PSM_SETCURSEL, index, 0);
}

BOOL CPropertySheet::PreTranslateMessage(MSG* msg)
{
    bool input = (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) || (msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST);
    if (!input || !m_hWnd || (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)))
        return FALSE;
    // A TRUE answer means the message was already processed, so the loop must not dispatch it
    // again.
    return (BOOL)::SendMessageA(m_hWnd, PSM_ISDIALOGMESSAGE, 0, (LPARAM)msg);
}

INT_PTR CPropertySheet::DoModal()
{
    if (m_pages.empty() || m_hWnd)
        return -1;
    // As CDialog::DoModal: a disabled parent gives way to the modal window on top.
    HWND owner = TopLevelOf(m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr);
    if (!owner || !::IsWindowEnabled(owner))
        owner = TopLevelOf(FwGetModalOwner());
    CModalLoop loop;
    m_psh.hwndParent = owner;
    // Remembered so that an owner already disabled by someone else is not enabled at the end.
    bool disabledOwner = owner && ::IsWindowEnabled(owner);
    if (disabledOwner)
        ::EnableWindow(owner, FALSE);
    m_nModalResult = IDCANCEL;
    std::vector<PROPSHEETPAGEA> pages;
    Build(pages);
    FwHookWindowCreate(this);
    INT_PTR created = ::PropertySheetA(&m_psh);
    FwUnhookWindowCreate();
    // The return value only shows success; the code below works with m_hWnd, which must be set by
    // now.
    if (created && m_hWnd) {
        loop.SetWindow(m_hWnd);
        OnInitDialog();
        CWinApp* app = AfxGetApp();
        MSG msg;
        // The system closes the pages on OK and Cancel; the sheet stays until destroyed.
        while (m_hWnd && ::SendMessageA(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0)) {
            // WM_QUIT is posted again so that the outer message loop also ends.
            if (!::GetMessageA(&msg, nullptr, 0, 0)) {
                ::PostQuitMessage((int)msg.wParam);
                m_nModalResult = -1;
                break;
            }
            BOOL taken = app ? app->PreTranslateMessage(&msg) : CWnd::WalkPreTranslateTree(m_hWnd, &msg);
            if (!taken) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
        }
    }
    loop.SetWindow(nullptr);
    // The owner is enabled before the sheet is destroyed; otherwise Windows could activate another
    // program's window.
    if (disabledOwner)
        ::EnableWindow(owner, TRUE);
    if (owner && m_hWnd && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(owner);
    DestroyWindow();
    return m_nModalResult;
}

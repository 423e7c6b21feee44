/*
 * Creates dialog and status bars as child windows, links them to their parent frame and serves its
 * layout and idle requests. Both Create methods bind the window, settle m_sizeDefault and only
 * then call AttachToFrame. CalcFixedLayout later combines that size with the parent's client area,
 * and idle messages pass through OnIdleUpdateCmdUI to OnUpdateCmdUI. OnDestroy and the destructor
 * undo the link, both finding the frame through the window's parent.
 */
#include "fw/ctrlbar.h"
#include "fw/cmdui.h"
#include "fw/frame.h"
#include "fw/resources.h"

#include <commctrl.h>
#include <vector>

namespace {

INT_PTR CALLBACK FwBarDlgProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

}  // namespace

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CControlBar::~CControlBar()
{
    if (m_hWnd)
        if (CFrameWnd* frame = GetDockingFrame())
            frame->RemoveControlBar(this);
}

CFrameWnd* CControlBar::GetDockingFrame() const
{
    HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    return parent ? FwGetParentFrame(CWnd::FromHandle(parent)) : nullptr;
}

void CControlBar::AttachToFrame(CWnd* parent)
{
    // A parent that is not itself a CFrameWnd is skipped without an error.
    if (CFrameWnd* frame = dynamic_cast<CFrameWnd*>(parent))
        frame->AddControlBar(this);
}

CSize CControlBar::CalcFixedLayout(BOOL, BOOL horizontal)
{
    RECT parent = {0, 0, 0, 0};
    if (m_hWnd && ::GetParent(m_hWnd))
        ::GetClientRect(::GetParent(m_hWnd), &parent);
    // With a client area of 800 by 600 and a default size of 40 by 24, a horizontal bar gets 800
    // by 24 and a vertical one 40 by 600.
    if (horizontal)
        return CSize(parent.right - parent.left, m_sizeDefault.cy);
    return CSize(m_sizeDefault.cx, parent.bottom - parent.top);
}

void CControlBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    UpdateDialogControls(target, disableIfNoHandler);
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    if (!IsVisible())
        return 0;
    CFrameWnd* frame = GetDockingFrame();
    if (frame)
        OnUpdateCmdUI(frame, (BOOL)wParam);
    return 0;
}

void CControlBar::OnDestroy()
{
    // Unlinking comes first, while the window still has the parent that leads to the frame.
    if (CFrameWnd* frame = GetDockingFrame())
        frame->RemoveControlBar(this);
    Default();
}

BOOL CDialogBar::Create(CWnd* parent, UINT templateId, DWORD style, UINT id)
{
    const DLGTEMPLATE* dialogTemplate = FwLoadDialogTemplate(templateId);
    if (!dialogTemplate || !parent || m_hWnd)
        return FALSE;
    m_nIDTemplate = templateId;
    m_dwStyle = style & CBRS_ALIGN_ANY;
    // The hook ties the new window to this object during creation, so that WM_INITDIALOG already
    // reaches WindowProc.
    FwHookWindowCreate(this);
    HWND hwnd = ::CreateDialogIndirectParamA(FwGetResourceHandle(), dialogTemplate, parent->m_hWnd, FwBarDlgProc, 0);
    FwUnhookWindowCreate();
    // A window that was created but not bound to this object is destroyed, so a failed call leaves
    // no stray child.
    if (!hwnd || m_hWnd != hwnd) {
        if (hwnd)
            ::DestroyWindow(hwnd);
        return FALSE;
    }
    SetDlgCtrlID((int)id);
    // OnInitDialog has already run by now, so a size set there is kept.
    if (m_sizeDefault.cx == 0 && m_sizeDefault.cy == 0) {
        RECT r;
        GetWindowRect(&r);
        m_sizeDefault = CSize(r.right - r.left, r.bottom - r.top);
    }
    AttachToFrame(parent);
    if (style & WS_VISIBLE)
        ShowWindow(SW_SHOWNA);
    return TRUE;
}

LRESULT CDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return OnInitDialog();
    return CControlBar::WindowProc(message, wParam, lParam);
}

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id)
{
    if (!parent || m_hWnd)
        return FALSE;
    m_dwStyle = style & CBRS_ALIGN_ANY;
    RECT r = {0, 0, 0, 0};
    // The docking bits are taken out because the low 16 bits of a window style belong to the
    // control class.
    if (!CWnd::CreateEx(0, STATUSCLASSNAMEA, nullptr, (style & ~CBRS_ALIGN_ANY) | WS_CHILD, r, parent, id))
        return FALSE;
    RECT wr;
    GetWindowRect(&wr);
    m_sizeDefault = CSize(0, wr.bottom - wr.top);
    AttachToFrame(parent);
    return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count)
{
    if (!m_hWnd || count <= 0 || count > 255)
        return FALSE;
    std::vector<int> edges((size_t)count);
    std::vector<CString> texts((size_t)count);
    // Running right edge, 10 pixels wider than each text: with three panes, texts of 40 and 30
    // pixels put the first two edges at 50 and 90.
    int right = 0;
    {
        CClientDC dc(this);
        // Widths must be measured in the bar's own font, not the one a fresh device context starts
        // with.
        CDCSelect font(dc, (HFONT)SendMessage(WM_GETFONT));
        for (int i = 0; i < count; ++i) {
            texts[(size_t)i] = ids[i] ? FwLoadString(ids[i]) : CString();
            SIZE size = {0, 0};
            ::GetTextExtentPoint32A(dc, texts[(size_t)i], texts[(size_t)i].GetLength(), &size);
            right += size.cx + 10;
            edges[(size_t)i] = right;
        }
    }
    // The first pane takes the free width.
    edges[(size_t)count - 1] = -1;
    SendMessage(SB_SETPARTS, (WPARAM)count, (LPARAM)edges.data());
    for (int i = 0; i < count; ++i)
        SetPaneText(i, texts[(size_t)i]);
    m_nCount = count;
    return TRUE;
}

BOOL CStatusBar::SetPaneText(int index, LPCSTR text)
{
    return (BOOL)SendMessage(SB_SETTEXTA, (WPARAM)index, (LPARAM)text);
}

CSize CStatusBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    return CControlBar::CalcFixedLayout(stretch, horizontal);
}

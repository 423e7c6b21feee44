/*
 * Drives the system toolbar control through window messages and keeps no button list of its own,
 * so each query asks the control. CreateEx comes first, since the other methods need its window;
 * SetButtons then fills the bar, and CalcFixedLayout measures the buttons for the frame's layout.
 * In OnUpdateCmdUI a small command-state object visits the buttons and sends enable and check
 * changes back to the control. Tooltip requests arrive in OnNotify, take their text from the
 * virtual GetToolTipText and are filled by FwSetToolTipText.
 */
#include "fw/toolbar.h"

#include <algorithm>
#include <vector>

#include "fw/cmdui.h"
#include "fw/frame.h"

#include <commctrl.h>

namespace {

// Updates one toolbar button from a command's update handler.
class CToolCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override
    {
        m_bEnableChanged = TRUE;
        CToolBar* bar = static_cast<CToolBar*>(m_pOther);
        bar->SendMessage(TB_ENABLEBUTTON, m_nID, MAKELONG(on ? TRUE : FALSE, 0));
    }
    // The button is either pressed or not, so a nonzero value of 2 shows it pressed just as 1
    // does.
    void SetCheck(int check) override
    {
        CToolBar* bar = static_cast<CToolBar*>(m_pOther);
        bar->SendMessage(TB_CHECKBUTTON, m_nID, MAKELONG(check ? TRUE : FALSE, 0));
    }
    void SetText(LPCSTR) override {}
};

}  // namespace

BOOL FwSetToolTipText(NMHDR* header, LPCSTR text)
{
    if (!header)
        return FALSE;
    const char* source = text ? text : "";
    if (header->code == TTN_GETDISPINFOA) {
        NMTTDISPINFOA* info = reinterpret_cast<NMTTDISPINFOA*>(header);
        const int size = static_cast<int>(sizeof(info->szText));
        lstrcpynA(info->szText, source, size);
        info->lpszText = info->szText;
        info->hinst = nullptr;
        return TRUE;
    }
    if (header->code == TTN_GETDISPINFOW) {
        NMTTDISPINFOW* info = reinterpret_cast<NMTTDISPINFOW*>(header);
        const int size = static_cast<int>(sizeof(info->szText) / sizeof(info->szText[0]));
        const int length = std::min(lstrlenA(source), size - 1);
        int n = ::MultiByteToWideChar(CP_ACP, 0, source, length, info->szText, size - 1);
        // With an explicit length the conversion writes no terminator, so it is added here. A
        // 100-byte text is cut to 79 bytes, leaving the last of the 80 places for the zero; an
        // empty text gives n = 0 and an empty tip.
        info->szText[n > 0 ? n : 0] = 0;
        info->lpszText = info->szText;
        info->hinst = nullptr;
        return TRUE;
    }
    return FALSE;
}

BOOL CToolBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, UINT id)
{
    if (!parent || m_hWnd)
        return FALSE;
    m_dwStyle = style & (CBRS_ALIGN_ANY | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_FIXED);
    // The CBRS_ switches stay in m_dwStyle and are masked out here, so the control can't take them
    // for styles of its own.
    const DWORD windowStyle = (style & ~(CBRS_ALIGN_ANY | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_FIXED)) | WS_CHILD |
                              ctrlStyle | TBSTYLE_TOOLTIPS | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
    RECT r = {0, 0, 0, 0};
    if (!CWnd::CreateEx(0, TOOLBARCLASSNAMEA, nullptr, windowStyle, r, parent, id))
        return FALSE;
    // The control must know the structure's size before buttons are added.
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    AttachToFrame(parent);
    return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* ids, int count)
{
    while (GetCount() > 0)
        SendMessage(TB_DELETEBUTTON, 0);
    if (count <= 0)
        return TRUE;
    std::vector<TBBUTTON> buttons(static_cast<size_t>(count));
    // Separators use up no image: ids {101, 0, 102} give image 0, a gap 8 wide and image 1.
    int image = 0;
    for (int i = 0; i < count; ++i) {
        TBBUTTON& b = buttons[static_cast<size_t>(i)];
        b = TBBUTTON{};
        b.idCommand = static_cast<int>(ids[i]);
        if (ids[i] == 0) {
            b.fsStyle = BTNS_SEP;
            b.iBitmap = 8;  // a separator's width
        } else {
            b.fsStyle = BTNS_BUTTON;
            b.fsState = TBSTATE_ENABLED;
            b.iBitmap = image++;
        }
        b.iString = -1;
    }
    return (BOOL)SendMessage(TB_ADDBUTTONSA, static_cast<WPARAM>(count), (LPARAM)buttons.data());
}

int CToolBar::CommandToIndex(UINT id) const
{
    return (int)SendMessage(TB_COMMANDTOINDEX, id);
}

UINT CToolBar::GetItemID(int index) const
{
    TBBUTTON b = {};
    // A bad index gives 0, the same answer as a separator.
    if (!SendMessage(TB_GETBUTTON, index, (LPARAM)&b))
        return 0;
    return static_cast<UINT>(b.idCommand);
}

BOOL CToolBar::SetButtonText(int index, LPCSTR text)
{
    TBBUTTONINFOA info = {};
    info.cbSize = sizeof(info);
    // TBIF_BYINDEX makes the control read wParam as a position; without it the number would be
    // taken for a command id.
    info.dwMask = TBIF_TEXT | TBIF_BYINDEX;
    info.pszText = const_cast<char*>(text ? text : "");
    return (BOOL)SendMessage(TB_SETBUTTONINFOA, index, (LPARAM)&info);
}

UINT CToolBar::GetButtonStyle(int index) const
{
    TBBUTTON b = {};
    if (!SendMessage(TB_GETBUTTON, index, (LPARAM)&b))
        return 0;
    return b.fsStyle;
}

BOOL CToolBar::SetButtonStyle(int index, UINT style)
{
    TBBUTTONINFOA info = {};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_STYLE | TBIF_BYINDEX;
    info.fsStyle = static_cast<BYTE>(style);
    return (BOOL)SendMessage(TB_SETBUTTONINFOA, index, (LPARAM)&info);
}

void CToolBar::SetSizes(SIZE button, SIZE image)
{
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(image.cx, image.cy));
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELONG(button.cx, button.cy));
}

BOOL CToolBar::GetToolTipText(UINT, CString&)
{
    return FALSE;
}

CSize CToolBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    CSize size = CControlBar::CalcFixedLayout(stretch, horizontal);
    int extent = 0;
    for (int i = 0; i < GetCount(); ++i) {
        RECT r = {};
        // The far edge counts, not the button's own height: a rectangle from 2 to 24 gives 24, and
        // 28 with the border added below. A button whose rectangle can't be had is skipped.
        if (GetItemRect(i, &r))
            extent = std::max<int>(extent, horizontal ? r.bottom : r.right);
    }
    if (extent == 0) {
        // With no measured button, the control's button size stands in: width in the low word,
        // height in the high.
        const DWORD buttonSize = (DWORD)SendMessage(TB_GETBUTTONSIZE);
        extent = horizontal ? HIWORD(buttonSize) : LOWORD(buttonSize);
    }
    // Room for the flat control's border above and below the buttons.
    extent += 4;
    if (horizontal)
        size.cy = extent;
    else
        size.cx = extent;
    return size;
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    CToolCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    for (int i = 0; i < GetCount(); ++i) {
        if (GetButtonStyle(i) & BTNS_SEP)
            continue;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = GetItemID(i);
        state.DoUpdate(target, disableIfNoHandler);
    }
}

BOOL CToolBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
    if ((m_dwStyle & CBRS_TOOLTIPS) && header &&
        (header->code == TTN_GETDISPINFOA || header->code == TTN_GETDISPINFOW)) {
        CString text;
        if (GetToolTipText(static_cast<UINT>(header->idFrom), text)) {
            // The local text dies with this block, so the request must get its own copy.
            FwSetToolTipText(header, text);
            *result = 0;
            return TRUE;
        }
    }
    return CControlBar::OnNotify(wParam, lParam, result);
}

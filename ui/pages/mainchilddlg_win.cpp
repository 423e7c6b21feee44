/*
 * Gives every page its shared behaviour. The constructor copies theme colours and the current
 * year, OnInitDialog records where the child controls stand, and each later size message scales
 * from that record instead of from the current positions, so rounding errors do not add up. The
 * command-bar buttons live in parallel arrays joined by their index.
 */
#include "ui/pages/mainchilddlg.h"

#include "fw/frame.h"
#include "res/resource.h"
#include "ui/cmdbar/metrobar_logic.h"
#include "ui/core/theme.h"


BEGIN_MESSAGE_MAP(CMainChildDlg, CNewDialog)
    ON_WM_SIZE()
    ON_COMMAND_RANGE(ID_PERIOD_FIRST, ID_PERIOD_LAST, OnPeriodCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_PERIOD_FIRST, ID_PERIOD_LAST, OnUpdatePeriod)
END_MESSAGE_MAP()

namespace {

int CurrentYear()
{
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    return now.wYear;
}

}  // namespace

CMainChildDlg::CMainChildDlg(UINT templateId, CWnd* parent)
{
    m_nIDTemplate = templateId;
    m_pParentWnd = parent;
    m_nTemplateId = (WORD)templateId;
    m_bPage = TRUE;
    // These colours are copies, so a later change to the theme tables does not by itself reach a
    // page that already exists.
    m_crPanelBack = GetThemeColor(THEME_CONTROL_BACK);
    m_crSurroundBack = GetThemeColor(THEME_PAGE_BACK);
    m_crLine = GetThemeColor(THEME_FRAME_LINE);
    m_crPanelText = GetThemeColor(THEME_CONTROL_TEXT);
    m_nSelectedYear = CurrentYear();
    // The offered range ends with next year, and OnUpdatePeriod counts back from this value.
    m_nLastOfferedYear = m_nSelectedYear + 1;
}

CMainChildDlg::~CMainChildDlg() = default;

BOOL CMainChildDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    // Must follow the base call, when the template's controls exist at their design size. A size
    // message that arrives earlier finds a layout count of 0 and moves nothing.
    InitLayout(m_nTemplateId);
    return TRUE;
}

void CMainChildDlg::AddCommand(UINT command, UINT style, UINT label)
{
    // The three arrays must grow together: entry i of each describes the same button.
    m_Commands.Add(command);
    m_Styles.Add(style);
    m_Labels.Add(label);
}

void CMainChildDlg::AddPageSwitchCommands(bool separated)
{
    AddCommand(ID_BACK, 0, 1);
    AddCommand(0, 0, 0);
    if (!g_nHomeDisabled) {
        AddCommand(ID_VIEW_HOME, METRO_NO_IMAGE, 0);
        AddCommand(0, 0, 0);
    }
    for (UINT page : {ID_VIEW_KONTAKTE, ID_VIEW_LISTE, ID_VIEW_ETIKETTEN}) {
        AddCommand(page, METRO_NO_IMAGE, 0);
        if (separated)
            AddCommand(0, 0, 0);
    }
}

void CMainChildDlg::AddOptionsAndAboutCommands()
{
    AddCommand(ID_OPTIONS_MENU, METRO_KIND_RIGHT, 1);
    AddCommand(ID_APP_ABOUT, METRO_KIND_RIGHT, 1);
}

void CMainChildDlg::SetToolbarDropDown(UINT command, UINT menuId)
{
    // Each command keeps one menu. A repeated command overwrites its menu in place, so both arrays
    // stay equally long and in step.
    for (INT_PTR i = 0; i < m_DropDownCommands.GetSize(); ++i) {
        if (m_DropDownCommands[i] == command) {
            m_DropDownMenus[i] = menuId;
            return;
        }
    }
    m_DropDownCommands.Add(command);
    m_DropDownMenus.Add(menuId);
}

BOOL CMainChildDlg::IsInActiveWindow() const
{
    HWND active = ::GetActiveWindow();
    if (!active || !m_hWnd)
        return FALSE;
    // True when the page itself is active or lies at any depth inside the active window. While a
    // separate dialog is active the result is FALSE.
    return active == m_hWnd || ::IsChild(active, m_hWnd);
}

BOOL CMainChildDlg::InitLayout(UINT templateId)
{
    // Entry 0 takes the page's own client rectangle and the controls follow from 1. A second call
    // makes the current positions the new reference.
    m_nLayoutCount = 0;
    CPageLayoutEntry& page = m_Layout[0];
    page = CPageLayoutEntry();
    page.id = (int)templateId;
    GetClientRect(&page.rect);
    int count = 1;
    // The page entry uses one slot, so at most 199 controls are recorded; further ones are not
    // moved by Relayout.
    for (HWND child = ::GetTopWindow(m_hWnd); child && count < PAGE_LAYOUT_MAX;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        int id = ::GetDlgCtrlID(child);
        // Relayout finds controls again by id, so one without an id cannot be recorded.
        if (id == 0)
            continue;
        // An empty include list admits every control; a filled one admits only the ids it names.
        if (m_LayoutInclude.GetSize() > 0 && m_LayoutInclude.Find((DWORD)id) < 0)
            continue;
        char cls[64] = "";
        ::GetClassNameA(child, cls, sizeof(cls));
        DWORD style = (DWORD)::GetWindowLongPtrA(child, GWL_STYLE);
        CPageLayoutEntry& e = m_Layout[count];
        // Clears what an earlier call may have left in this slot.
        e = CPageLayoutEntry();
        e.id = id;
        e.isCombo = IsLayoutComboClass(cls);
        e.isPicture = IsLayoutPicture(cls, style);
        ::GetWindowRect(child, &e.rect);
        ::MapWindowPoints(nullptr, m_hWnd, (POINT*)&e.rect, 2);
        ++count;
    }
    m_nLayoutCount = count;
    return TRUE;
}

void CMainChildDlg::Relayout()
{
    RECT client;
    GetClientRect(&client);
    // A minimised page has no client area, and a count of 1 means that only the page entry exists.
    if (client.right < 1 || client.bottom < 1 || m_nLayoutCount <= 1)
        return;
    for (int i = 1; i < m_nLayoutCount; ++i) {
        RECT r;
        if (!ScaleLayoutEntry(m_Layout[0], m_Layout[i], client.right, client.bottom, r))
            return;
        // The lookup by id skips a control that has been destroyed since the recording.
        HWND control = ::GetDlgItem(m_hWnd, m_Layout[i].id);
        if (control)
            ::SetWindowPos(control, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                           SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CMainChildDlg::UpdatePageControls()
{
    UpdateDialogControls(this, FALSE);
}

void CMainChildDlg::DrawBackground(CDC* dc, RECT clip)
{
    // The base paints first, otherwise its background would cover the line.
    CNewDialog::DrawBackground(dc, clip);
    if (!GetThemeStyle(THEME_STYLE_PAGE_LINE))
        return;
    RECT client;
    GetClientRect(&client);
    CPen pen(PS_SOLID, 1, m_crLine);
    CDCSelect select(dc, &pen);
    dc->MoveTo(client.left, client.top);
    dc->LineTo(client.right, client.top);
}

void CMainChildDlg::OnSize(UINT, int, int)
{
    Default();
    if (m_nLayoutCount <= 0)
        return;
    Relayout();
    HWND region = ::GetDlgItem(m_hWnd, IDC_PANEL_MARKER);
    // Relayout moves the marker like any other recorded control, so its new rectangle can be read
    // only afterwards. It becomes the panel area in client coordinates, and the marker itself
    // stays hidden. A page with an empty m_rcPanel has no panel to follow.
    if (region && !::IsRectEmpty(&m_rcPanel)) {
        ::GetWindowRect(region, &m_rcPanel);
        ::MapWindowPoints(nullptr, m_hWnd, (POINT*)&m_rcPanel, 2);
        ::ShowWindow(region, SW_HIDE);
    }
}

int CMainChildDlg::DrawMetroButton(CDC*, int, int, int, int, COLORREF, CMetroBarItem*)
{
    return 0;
}

void CMainChildDlg::OnToolbarDropDown(int, int, CWnd*, CMetroBarItem*)
{
}

void CMainChildDlg::OnPeriodCommand(UINT)
{
}

void CMainChildDlg::OnUpdatePeriod(CCmdUI* ui)
{
    int year = PeriodYearOfCommand(ui->m_nID, m_nLastOfferedYear);
    // The message map passes a whole id range, and an id that stands for no year leaves the item
    // untouched.
    if (year == 0)
        return;
    ui->Enable(TRUE);
    ui->SetCheck(year == m_nSelectedYear ? 1 : 0);
}

void SetCmdUIText(CCmdUI* ui, LPCSTR text)
{
    if (!ui)
        return;
    if (ui->m_pMenu) {
        if (ui->m_pSubMenu)
            return;
        MENUITEMINFOA info = {sizeof(info)};
        info.fMask = MIIM_STRING;
        // A null text becomes an empty string. The TRUE in the call below makes m_nIndex a
        // position in the menu, not a command id.
        info.dwTypeData = const_cast<char*>(text ? text : "");
        ::SetMenuItemInfoA(ui->m_pMenu->m_hMenu, ui->m_nIndex, TRUE, &info);
        return;
    }
    ui->SetText(text);
}

/*
 * Turns a template into a finished dialog and then answers its painting messages. OnInitDialog
 * lets ReadChildren collect the marker rectangles from the child windows, passes them with the
 * colours to the mark-up engine, and afterwards prepares the bitmaps, the help pane and the
 * position. From then on those rectangles steer the drawing: DrawBackground fills by them, and
 * OnDrawItem picks a static's colours through IsOutsidePanels. The help pane's state is shared by
 * all dialogs, while its widths are kept per dialog.
 */
#include "ui/dialogs/newdialog.h"

#include "base/basetexts.h"
#include "base/dpi.h"
#include "base/gdihelpers.h"
#include "base/language.h"
#include "base/platformhelpers.h"
#include "fw/winapp.h"
#include "ui/core/bitmapx.h"
#include "ui/core/darkwnd.h"
#include "ui/markup/dlgmarkup.h"
#include "ui/dialogs/kitchildren.h"
#include "ui/core/kitmessages.h"
#include "ui/markup/dlgmarkup_logic.h"
#include "ui/markup/markuptext.h"
#include "ui/cmdbar/metromenu.h"
#include "ui/lists/newlistctrl5.h"
#include "ui/lists/newlistctrl6.h"
#include "ui/core/staticbitmap.h"
#include "ui/core/theme.h"

#include <algorithm>

// OnHelpToggle flips it and LayoutHelpPane reads it, so the next dialog with a pane opens in the
// state the user left.
BOOL g_bHelpPaneShown = TRUE;

namespace {

// A true answer does not mean that the font exists, since creating it can fail; users of m_UIFont
// test its handle as well.
bool UsesOwnUIFont()
{
    return GetWindowsVersion() < 6 || GetLanguageIndex() == 6;
}

CString WindowTextOf(HWND hwnd)
{
    return CWnd::FromHandle(hwnd)->GetWindowText();
}

// The zero rectangles set in InitMembers count as empty here, which is how the other methods
// recognise a marker that the template does not have.
bool IsRectEmptyOrNull(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

}  // namespace

BEGIN_MESSAGE_MAP(CNewDialog, CDialog)
    ON_WM_MEASUREITEM()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_WM_DRAWITEM()
    ON_WM_CTLCOLOR()
    ON_MESSAGE(WM_KIT_REPAINT_RECT, OnRepaintRect)
    ON_COMMAND(IDC_HELP_PANE, OnHelpToggle)
END_MESSAGE_MAP()

CNewDialog::CNewDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent)
{
    InitMembers(GetThemeColor(THEME_SURROUND_TEXT));
}

CNewDialog::CNewDialog()
{
    InitMembers(GetThemeColor(THEME_PANEL_TEXT));
}

// The theme colours are copied once, at construction. A derived constructor can therefore replace
// one before OnInitDialog hands them to the engine, as the language picker does with
// m_crPanelBack.
void CNewDialog::InitMembers(COLORREF surroundText)
{
    m_crSurroundBack = GetThemeColor(THEME_SURROUND_BACK);
    m_crSurroundText = surroundText;
    m_crPanelBack = GetThemeColor(THEME_PANEL_BACK);
    m_crLine = GetThemeColor(THEME_PANEL_LINE);
    m_crPanelText = GetThemeColor(THEME_PANEL_TEXT);
    m_crHeadBack = GetThemeColor(THEME_HEADING_BACK);
    m_crHeadText = GetThemeColor(THEME_HEADING_TEXT);
    m_rcPanel = RECT{0, 0, 0, 0};
    m_rcBottom = RECT{0, 0, 0, 0};
    m_bConvertButtons = TRUE;
    m_bConvertLists = TRUE;
    m_bConvertCombos = TRUE;
    m_nListCtrlId = 0;
    m_bPage = FALSE;
    m_bInitialized = FALSE;
    m_nHelpWidth = 0;
    m_nDialogWidth = 0;
    m_nAveCharWidth = 0;
    m_nLineHeight = 0;
    m_nDpi = 96;
    m_nMarkedId = 0;
    m_bGradient = GetThemeStyle(THEME_STYLE_GRADIENT) != 0;
    m_bHasHelp = FALSE;
    m_bHelpFixed = FALSE;
    m_bDim = GetThemeStyle(THEME_STYLE_DIMMING) != 0;
}

// The controls were given the font and the scaled bitmaps only as handles, so both are kept until
// the dialog object itself goes.
CNewDialog::~CNewDialog()
{
    m_FocusBrush.DeleteObject();
    m_MarkedBrush.DeleteObject();
    m_UIFont.DeleteObject();
    m_PanelRegions.RemoveAll();
    m_ScaledBitmaps.clear();
}

BOOL CNewDialog::OnInitDialog()
{
    // OnDestroy pops under the same test, so m_bDim and m_bPage must keep their values while the
    // window exists.
    if (m_bDim && !m_bPage)
        CDarkWndStack::GetInstance().Push(GetParent());

    CDialog::OnInitDialog();

    const int language = GetLanguageIndex();
    const CLanguageTable& table = CLanguageTable::GetInstance();
    // Index 0 is the language of the template itself. For another index without a loaded table the
    // template's texts stay as they are.
    m_bTranslate = language != 0 && table.m_bLoaded;
    if (m_bTranslate)
        SetWindowText(table.Lookup(GetWindowText(), language));

    // The size is in tenths of a point, so 90 means 9 points. This sets the dialog's own font;
    // ReadChildren passes it on to each child.
    if (UsesOwnUIFont() && m_UIFont.CreatePointFont(90, GetUIFontName()))
        SendMessage(WM_SETFONT, (WPARAM)(HFONT)m_UIFont, FALSE);

    LOGFONT font{};
    // The font made above wins over the template's. WM_GETFONT returns null for a window that uses
    // the system font, and then the 9 point UI font is described instead.
    HFONT inUse = m_UIFont.GetSafeHandle() ? (HFONT)m_UIFont : (HFONT)SendMessage(WM_GETFONT);
    if (!inUse || !::GetObjectA(inUse, sizeof(font), &font))
        GetPointFontLogFont(&font, 90, GetUIFontName());

    // Fills m_rcPanel, m_PanelRegions, m_rcBottom and the help fields, so it has to run before the
    // options are built from them.
    ReadChildren(font);

    CMarkupOptions options;
    options.Reset();
    if (!IsRectEmptyOrNull(m_rcPanel))
        options.m_Regions.Add(m_rcPanel);
    options.m_Regions.Append(m_PanelRegions);
    options.m_PanelBack = m_crPanelBack;
    options.m_PanelText = m_crPanelText;
    options.m_SurroundBack = m_crSurroundBack;
    options.m_SurroundText = m_crSurroundText;
    options.m_HeadBack = m_crHeadBack;
    options.m_HeadText = m_crHeadText;
    options.m_LineColor = m_crLine;
    options.m_bConvertButtons = m_bConvertButtons;
    options.m_bConvertLists = m_bConvertLists;
    options.m_bConvertCombos = m_bConvertCombos;
    options.m_bPage = m_bPage;
    options.m_bGradient = m_bGradient;
    // The options hold the addresses of a member and of the local font, so they are good for this
    // call only.
    options.m_pListIdOut = &m_nListCtrlId;
    options.m_pFont = &font;
    ApplyDialogMarkup(this, &options);

    // Only the panel branch of DrawBackground paints a gradient. Clearing the flag makes
    // OnDrawItem use the flat surround colour; the engine above still received the theme's
    // setting.
    if (IsRectEmptyOrNull(m_rcPanel))
        m_bGradient = FALSE;
    PrepareStaticBitmaps();
    m_bInitialized = TRUE;

    UpdateData(FALSE);

    // Comes before centring, because a collapsed pane narrows the dialog and the centre depends on
    // the final width.
    if (m_bHasHelp)
        LayoutHelpPane();
    CenterOverOwner();
    if (m_bDim && !m_bPage)
        BringWindowToTop();
    return TRUE;
}

// Steps over every child: markers, translation, widening, panel regions and
// bitmap scaling.
void CNewDialog::ReadChildren(const LOGFONT& font)
{
    const int language = GetLanguageIndex();

    CClientDC dc(this);
    LOGFONT metricsFont = font;
    // Changes a copy, so the caller's font, which the mark-up engine gets later, keeps its
    // charset.
    if (language == 6)
        metricsFont.lfCharSet = 238;
    TEXTMETRICA tm{};
    {
        CFont f;
        f.CreateFontIndirect(&metricsFont);
        // Declared after the font and therefore destroyed before it, as a GDI font must not be
        // deleted while a device context has it selected.
        CDCSelect sel(&dc, &f);
        dc.GetTextMetrics(&tm);
    }
    m_nDpi = std::max(96, dc.GetDeviceCaps(LOGPIXELSY));
    // At 96 dpi the measured font counts; above that a cell of 6 by 15 is scaled with whole
    // numbers. At 144 dpi the width is 144 * 6 / 96 = 9 and the height 22, cut from 22.5.
    if (m_nDpi == 96) {
        m_nAveCharWidth = tm.tmAveCharWidth;
        m_nLineHeight = tm.tmHeight;
    } else {
        m_nAveCharWidth = m_nDpi * 6 / 96;
        m_nLineHeight = m_nDpi * 15 / 96;
    }

    // Follows the live z-order, so a step added to this loop must not destroy or reorder the
    // current child.
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (UsesOwnUIFont() && m_UIFont.GetSafeHandle())
            ::SendMessageA(child, WM_SETFONT, (WPARAM)(HFONT)m_UIFont, FALSE);

        const int id = ::GetDlgCtrlID(child);
        if (id == (int)IDC_PANEL_MARKER) {
            m_rcPanel = ChildRectInClient(child, m_hWnd);
            ::ShowWindow(child, SW_HIDE);
        } else if (id == (int)IDC_HELP_PANE) {
            if (!m_HelpCtrl.m_hWnd)
                m_HelpCtrl.SubclassWindow(child);
            CString text = WindowTextOf(child);
            if (text.Find("<help>") >= 0) {
                text.Replace("<help>", "");
                ::SetWindowTextA(child, text);
            }
            // Text left over after the marker word is removed belongs to the template and stays:
            // OnCommand then stops replacing it with the help of the focused control.
            if (!text.IsEmpty())
                m_bHelpFixed = TRUE;
            m_bHasHelp = TRUE;
            RECT pane, dialog;
            ::GetWindowRect(child, &pane);
            GetWindowRect(&dialog);
            // Both widths are taken while the pane still has its full size. LayoutHelpPane
            // calculates from them each time, so repeated toggling adds up no error.
            m_nHelpWidth = pane.right - pane.left;
            m_nDialogWidth = dialog.right - dialog.left;
        } else if (id == (int)IDC_BOTTOM_MARKER) {
            RECT marker = ChildRectInClient(child, m_hWnd);
            GetClientRect(&m_rcBottom);
            // Only the marker's top is used. In a client of 400 by 300 a marker at 260 gives the
            // area 0, 260, 400, 300.
            m_rcBottom.top = marker.top;
            ::ShowWindow(child, SW_HIDE);
        }

        TranslateAndWidenChild(child, m_hWnd, dc, tm, m_bTranslate != FALSE, !m_bPage);
        const DWORD style = (DWORD)::GetWindowLongPtrA(child, GWL_STYLE);
        const CString className = ClassNameOf(child);

        if (className.CompareNoCase("Static") == 0) {
            const UINT type = style & 0xF;
            // The cast to WORD accepts the id -1 both as a full int and as the 16-bit value
            // 0xFFFF.
            if (type == SS_WHITEFRAME && (WORD)id == 0xFFFF) {
                m_PanelRegions.Add(ChildRectInClient(child, m_hWnd));
                ::ShowWindow(child, SW_HIDE);
            }
        }
    }
}

// After the panels are known: the statics' bitmaps show the background
// under them where kit bitmaps are transparent.
void CNewDialog::PrepareStaticBitmaps()
{
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const DWORD style = (DWORD)::GetWindowLongPtrA(child, GWL_STYLE);
        // In other window classes the low style bits have another meaning, a button's type for
        // one, so the class name is compared too.
        if ((style & 0xF) != SS_BITMAP || ClassNameOf(child).CompareNoCase("Static") != 0)
            continue;
        HBITMAP shown = PrepareStaticBitmap(child, m_hWnd, m_nDpi,
                                            [this](CDC* dc, const RECT& under) { DrawBackground(dc, under); });
        // The vector takes over the returned handle and keeps it alive as long as the static may
        // show it.
        if (shown)
            m_ScaledBitmaps.emplace_back().Attach(shown);
    }
}

BOOL CNewDialog::IsOutsidePanels(int x, int y) const
{
    if (!IsRectEmptyOrNull(m_rcPanel)) {
        POINT p = {x, y};
        // PtInRect leaves out the right and bottom edges: for a panel from x = 10 to 110, 109 is
        // inside and 110 outside.
        return !::PtInRect(&m_rcPanel, p);
    }
    if (m_PanelRegions.GetSize() > 0)
        return m_PanelRegions.HitTest(x, y) < 0;
    // Without any marker the whole dialog counts as panel, so its statics get the panel colours.
    return FALSE;
}

// Lays out the full client each time and leaves it to the clip to limit the output, so a partly
// repainted area, gradient included, lines up with its surroundings.
void CNewDialog::DrawBackground(CDC* dc, RECT clip)
{
    CDCState state(dc);
    if (!IsRectEmptyOrNull(clip))
        dc->IntersectClipRect(clip.left, clip.top, clip.right, clip.bottom);
    CPen pen(PS_SOLID, 1, m_crLine);
    CBrush brush(m_crPanelBack);
    CDCSelect selPen(dc, &pen);
    CDCSelect selBrush(dc, &brush);

    RECT client;
    GetClientRect(&client);
    const bool hasPanel = !IsRectEmptyOrNull(m_rcPanel);
    const bool hasBottom = !IsRectEmptyOrNull(m_rcBottom);

    // Below 1 the panel rectangle and the bottom area are drawn and the white-frame regions
    // ignored; from 1 on it is the regions that are drawn and the panel rectangle that is ignored.
    if (GetThemeStyle(THEME_STYLE_LOOK) < 1) {
        if (!hasPanel && !hasBottom) {
            dc->FillSolidRect(&client, m_crPanelBack);
        } else if (!hasPanel) {
            RECT above = client;
            above.bottom = m_rcBottom.top;
            dc->FillSolidRect(&above, m_crPanelBack);
            dc->FillSolidRect(&m_rcBottom, 0xF0F0F0);
            CPen bottomPen(PS_SOLID, 1, 0xDFDFDF);
            CDCSelect sel(dc, &bottomPen);
            dc->MoveTo(client.left, m_rcBottom.top);
            dc->LineTo(client.right, m_rcBottom.top);
        } else {
            const int saved = dc->SaveDC();
            // Keeps the surround fill off the panel's inside, which avoids flicker. The rim of 8
            // pixels stays open because the rounded corners, 5 pixels in radius, need the surround
            // colour behind them.
            dc->ExcludeClipRect(m_rcPanel.left + 8, m_rcPanel.top + 8, m_rcPanel.right - 8, m_rcPanel.bottom - 8);
            if (m_bGradient && !m_bPage)
                FillGradientRect(dc->m_hDC, m_crSurroundBack, 0xFFFFFF, client.left, client.top, client.right,
                                 client.bottom);
            else
                dc->FillSolidRect(&client, m_crSurroundBack);
            // Without lifting the exclusion first, RoundRect could not fill the panel's inside.
            dc->RestoreDC(saved);
            dc->RoundRect(m_rcPanel.left, m_rcPanel.top, m_rcPanel.right, m_rcPanel.bottom, 10, 10);
        }
        return;
    }

    if (m_PanelRegions.GetSize() > 0) {
        const int cx = client.right - client.left;
        const int cy = client.bottom - client.top;
        // Surround and panels are put together in memory and copied in one step, so no half-drawn
        // state shows. The bitmap starts at 0, 0 like the client, so the regions need no shift.
        CBitmapDC memory;
        if (memory.Create(dc, cx, cy)) {
            RECT all = {0, 0, cx, cy};
            memory.FillSolidRect(&all, m_crSurroundBack);
            CDCSelect memPen(&memory, &pen);
            CDCSelect memBrush(&memory, &brush);
            for (int i = 0; i < m_PanelRegions.GetSize(); i++) {
                const RECT& r = m_PanelRegions.GetAt(i);
                memory.RoundRect(r.left, r.top, r.right, r.bottom, 5, 5);
            }
            memory.Draw(dc, client.left, client.top);
        }
    } else {
        dc->FillSolidRect(&client, m_crPanelBack);
    }
    // Drawn last, since the fills above would cover the line. This look gives the bottom area no
    // fill of its own.
    if (hasBottom) {
        dc->MoveTo(m_rcBottom.left, m_rcBottom.top);
        dc->LineTo(m_rcBottom.right, m_rcBottom.top);
    }
}

// OnCommand calls it between loading and showing the text. An override that empties the text
// leaves the pane's present contents standing.
void CNewDialog::OnControlHelp(UINT, CString&)
{
}

BOOL CNewDialog::OnEraseBkgnd(CDC* dc)
{
    DrawBackground(dc, RECT{0, 0, 0, 0});
    return TRUE;
}

LRESULT CNewDialog::OnRepaintRect(WPARAM wParam, LPARAM lParam)
{
    RECT clip;
    // The clip is filled only when the request is accepted; a refused one ends here without
    // drawing.
    if (!ReadRepaintRequest(m_hWnd, wParam, lParam, clip))
        return 0;
    // Draws at once instead of invalidating, so the background is in place when the sending child
    // continues.
    CClientDC dc(this);
    DrawBackground(&dc, clip);
    return 0;
}

// A page pushed nothing in OnInitDialog, so it must not pop the entry of another dialog.
void CNewDialog::OnDestroy()
{
    if (m_bDim && !m_bPage)
        CDarkWndStack::GetInstance().Pop();
    Default();
}

void CNewDialog::OnMeasureItem(int id, LPMEASUREITEMSTRUCT mis)
{
    if (mis->CtlType == ODT_MENU) {
        if (ActiveOwnerDrawMenu)
            ActiveOwnerDrawMenu->MeasureItem(mis);
        CDialog::OnMeasureItem(id, mis);
        return;
    }
    if (mis->CtlType == ODT_LISTVIEW) {
        // The row height has to come from the list class that the style selects. Style 0, or a
        // dialog that leaves its lists unconverted, goes on to the base.
        const int listStyle = GetThemeStyle(THEME_STYLE_LIST_CLASS);
        if (m_bConvertLists && listStyle == 2) {
            mis->itemHeight = (UINT)CNewListCtrl6::GetRowHeight();
            return;
        }
        if (m_bConvertLists && listStyle != 0 && listStyle != 2) {
            mis->itemHeight = (UINT)CNewListCtrl5::GetRowHeight();
            return;
        }
    }
    CDialog::OnMeasureItem(id, mis);
}

// Can return null when the dialog uses the system font; OnDrawItem has a fallback for that.
HFONT CNewDialog::GetDrawFont()
{
    if (UsesOwnUIFont() && m_UIFont.GetSafeHandle())
        return m_UIFont;
    return (HFONT)SendMessage(WM_GETFONT);
}

void CNewDialog::OnDrawItem(int id, LPDRAWITEMSTRUCT dis)
{
    if (dis->CtlType == ODT_MENU && ActiveOwnerDrawMenu) {
        ActiveOwnerDrawMenu->DrawItem(dis);
        return;
    }
    if (dis->CtlType != ODT_STATIC) {
        CDialog::OnDrawItem(id, dis);
        return;
    }
    LOGFONT font{};
    HFONT drawFont = GetDrawFont();
    if (!drawFont || !::GetObjectA(drawFont, sizeof(font), &font))
        GetPointFontLogFont(&font, 90, GetUIFontName());

    RECT r = dis->rcItem;
    ::MapWindowPoints(dis->hwndItem, m_hWnd, (POINT*)&r, 2);
    COLORREF back = m_crPanelBack;
    COLORREF text = m_crPanelText;
    // The top left corner decides for the whole static, so one that straddles a panel's edge takes
    // the colours of the side where it begins.
    const bool outside = IsOutsidePanels(r.left, r.top) != FALSE;
    if (outside) {
        back = m_crSurroundBack;
        text = m_crSurroundText;
    }
    if (!::IsWindowEnabled(dis->hwndItem))
        text = ::GetSysColor(COLOR_GRAYTEXT);
    // No single colour matches a gradient, so the real background is painted below and the text
    // drawn over it.
    if (outside && m_bGradient)
        back = kKitTransparent;

    CDC* dc = CDC::FromHandle(dis->hDC);
    if (back == kKitTransparent) {
        // The dialog's background under the static, drawn in dialog coordinates.
        CDCState state(dc);
        ::SetViewportOrgEx(dc->m_hDC, dis->rcItem.left - r.left, dis->rcItem.top - r.top, nullptr);
        // The origin set above moves dialog coordinates onto the static: for r at 40, 60 and
        // rcItem at 0, 0 it is -40, -60. The shift ends with this block, so the text is drawn in
        // the item's own coordinates again.
        DrawBackground(dc, r);
    }
    DrawMarkupText(WindowTextOf(dis->hwndItem), dc, back, text, 0, &font, 0, 0, dis->rcItem);
}

HBRUSH CNewDialog::OnCtlColor(CDC* dc, CWnd* control, UINT ctlType)
{
    HBRUSH result = CDialog::OnCtlColor(dc, control, ctlType);
    HWND focus = ::GetFocus();
    if (!control || !control->m_hWnd || !focus || ::GetDlgCtrlID(focus) != control->GetDlgCtrlID())
        return result;
    if (control->GetStyle() & 0x4)
        return result;
    // The system paints with the returned brush after this handler has ended, so the brush has to
    // be a member and not a local.
    if (!m_FocusBrush.GetSafeHandle())
        m_FocusBrush.CreateSolidBrush(GetThemeColor(THEME_FOCUS_BACK));
    if (!m_MarkedBrush.GetSafeHandle())
        m_MarkedBrush.CreateSolidBrush(0xD6D6FF);
    // Tested before the theme's colour, so the marked control is coloured even under a theme whose
    // focus colour is white.
    if (m_nMarkedId != 0 && m_nMarkedId == control->GetDlgCtrlID()) {
        dc->SetBkColor(0xD6D6FF);
        return m_MarkedBrush;
    }
    if (GetThemeColor(THEME_FOCUS_BACK) == 0xFFFFFF)
        return result;
    // The text background must equal the brush, or the characters would stand in boxes of another
    // colour.
    dc->SetBkColor(GetThemeColor(THEME_FOCUS_BACK));
    return m_FocusBrush;
}

BOOL CNewDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // A nonzero lParam means that a control sent the command. The control's id is also the id of
    // its help string: focus on 1005 loads string 1005.
    if (m_bHasHelp && !m_bHelpFixed && lParam != 0 && id >= 1000 && id <= 1999 && (code == EN_SETFOCUS || code == CBN_SETFOCUS)) {
        CString text;
        LoadTranslatedString(text, id);
        OnControlHelp(id, text);
        if (!text.IsEmpty() && m_HelpCtrl.m_hWnd)
            m_HelpCtrl.SetWindowText(text);
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CNewDialog::OnHelpToggle()
{
    g_bHelpPaneShown = !g_bHelpPaneShown;
    LayoutHelpPane();
}

void CNewDialog::CenterOverOwner()
{
    if (m_bPage || (GetStyle() & WS_CHILD))
        return;
    // A dialog without an owner belongs to the main window all the same.
    CWnd* over = nullptr;
    if (!::GetWindow(m_hWnd, GW_OWNER)) {
        CWnd* main = AfxGetMainWnd();
        // The dialog can itself be the main window and must not be centred over itself.
        if (main && main->m_hWnd && main->m_hWnd != m_hWnd)
            over = main;
    }
    CenterWindow(over);
}

void CNewDialog::LayoutHelpPane()
{
    if (!m_bHasHelp || !m_HelpCtrl.m_hWnd)
        return;
    const bool collapsed = !g_bHelpPaneShown;
    m_HelpCtrl.m_bCollapsed = collapsed;

    RECT pane = ChildRectInClient(m_HelpCtrl.m_hWnd, m_hWnd);
    RECT dialog;
    GetWindowRect(&dialog);
    const int dialogHeight = dialog.bottom - dialog.top;
    const int paneHeight = pane.bottom - pane.top;
    const UINT sizeFlags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE;
    // When collapsing, the pane shrinks before the dialog; when expanding, the dialog grows first.
    // Either way the pane does not reach past the frame in between.
    if (collapsed) {
        const int paneWidth = ScaleSizeForDpi(20, 20).cx;
        // The dialog loses what the pane loses: 600 wide with a pane of 200 and a strip of 20
        // gives 600 + 20 - 200 = 420.
        const int dialogWidth = m_nDialogWidth + paneWidth - m_nHelpWidth;
        m_HelpCtrl.MoveWindow(pane.left, pane.top, paneWidth, paneHeight, FALSE);
        SetWindowPos(nullptr, 0, 0, dialogWidth, dialogHeight, sizeFlags);
    } else {
        SetWindowPos(nullptr, 0, 0, m_nDialogWidth, dialogHeight, sizeFlags);
        m_HelpCtrl.MoveWindow(pane.left, pane.top, m_nHelpWidth, paneHeight, FALSE);
    }
    // The resize drew nothing: the frame (caption buttons, right border)
    // and, when the dialog narrowed, the strip it uncovered are drawn anew.
    RECT now;
    GetWindowRect(&now);
    // The left edge did not move, so a smaller right edge means a narrower dialog. A right edge
    // going from 700 to 520 uncovers the screen strip between the two.
    if (now.right < dialog.right) {
        RECT uncovered = {now.right, dialog.top, dialog.right, dialog.bottom};
        ::RedrawWindow(nullptr, &uncovered, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

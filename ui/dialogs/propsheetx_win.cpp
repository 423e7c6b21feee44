/*
 * Dresses the framework's property sheet in the kit's controls. DoModal rewrites the page
 * templates, SheetCallback does the same to the sheet's own, and OnInitDialog then takes the font
 * metrics, reads the tab captions, resizes the sheet and puts the strip or the left list in place
 * of the hidden tab control. A click goes through OnTabChange to SetActivePage, and
 * OnPageActivated brings selection, title and help text in line. The order matters: Layout needs
 * the metrics, and the new controls are placed in the sheet Layout has resized.
 */
#include "ui/dialogs/propsheetx.h"

#include <algorithm>

#include "base/basetexts.h"
#include "base/dpi.h"
#include "base/language.h"
#include "fw/resources.h"
#include "ui/markup/dlgmarkup.h"
#include "ui/dialogs/newdialog.h"
#include "ui/dialogs/propsheetx_template.h"
#include "ui/core/theme.h"
#include "ui/dialogs/kitchildren.h"

namespace {

// A template handed in memory is read no further than this.
const size_t kMaxTemplateSize = 0x10000;

// Before the sheet window is made its template (a copy the system made with
// room to spare: twice the resource's size) gets the UI font.
int CALLBACK SheetCallback(HWND, UINT message, LPARAM lParam)
{
    if (message != PSCB_PRECREATE || !lParam)
        return 0;
    BYTE* data = reinterpret_cast<BYTE*>(lParam);
    const size_t size = GetDialogTemplateSize(data, kMaxTemplateSize);
    if (!size)
        return 0;
    std::vector<BYTE> rewritten = SetDialogTemplateFont(data, size, GetUIFontName(), 9);
    // A rewrite that would not fit is dropped: the sheet then keeps its own font but is still made
    // hidden. A template of 300 bytes may grow to 600, which is why the call below gets 2 * size
    // as its bound.
    if (!rewritten.empty() && rewritten.size() <= 2 * size)
        memcpy(data, rewritten.data(), rewritten.size());
    // Made hidden: the sheet is shown once it is laid out (OnInitDialog),
    // so the window is not drawn and moved on the screen in between.
    ClearDialogTemplateStyle(data, 2 * size, WS_VISIBLE);
    return 0;
}

}  // namespace

// Strip and left list are made with the same id, so one entry serves both and OnTabChange finds
// out which exists.
BEGIN_MESSAGE_MAP(CNewPropertySheet, CPropertySheet)
    ON_WM_ERASEBKGND()
    ON_COMMAND(IDC_SHEET_TABSTRIP, OnTabChange)
    ON_COMMAND(IDC_SHEET_HELPPANE, OnHelpToggle)
END_MESSAGE_MAP()

CNewPropertySheet::CNewPropertySheet(UINT captionId, CWnd* parent, UINT firstPage)
    : CPropertySheet(captionId, parent, firstPage),
      m_crBand(GetThemeColor(THEME_SHEET_BAND)),
      m_crTitleText(GetThemeColor(THEME_SHEET_TITLE)),
      m_crPage(GetThemeColor(THEME_PANEL_BACK)),
      m_crLine(GetThemeColor(THEME_PANEL_LINE)),
      m_crText(GetThemeColor(THEME_PANEL_TEXT))
{
    // Without PSH_USECALLBACK the system ignores pfnCallback, and the sheet's template would keep
    // its own font. PSH_NOAPPLYNOW leaves out the Apply button.
    m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_USECALLBACK;
    m_psh.pfnCallback = &SheetCallback;
}

CNewPropertySheet::~CNewPropertySheet() = default;

INT_PTR CNewPropertySheet::DoModal()
{
    BuildPropPageArray();
    return CPropertySheet::DoModal();
}

// Works in two passes: the first builds a copy of each page's present template, the second points
// the pages at the copies. On a repeated call the first pass reads the copies of the call before,
// which live on in the local vector after the swap until the function returns.
void CNewPropertySheet::BuildPropPageArray()
{
    const CString face = GetUIFontName();
    std::vector<std::vector<BYTE>> templates;
    templates.reserve(GetPageCount());
    for (int i = 0; i < GetPageCount(); ++i) {
        PROPSHEETPAGEA& psp = GetPage(i)->m_psp;
        const BYTE* data = nullptr;
        size_t size = 0;
        if (psp.dwFlags & PSP_DLGINDIRECT) {
            data = reinterpret_cast<const BYTE*>(psp.pResource);
            size = GetDialogTemplateSize(data, kMaxTemplateSize);
        } else {
            HINSTANCE module = psp.hInstance ? psp.hInstance : FwGetResourceHandle();
            HRSRC found = ::FindResourceA(module, psp.pszTemplate, (LPCSTR)RT_DIALOG);
            HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
            data = loaded ? reinterpret_cast<const BYTE*>(::LockResource(loaded)) : nullptr;
            size = data ? GetDialogTemplateSize(data, ::SizeofResource(module, found)) : 0;
        }
        std::vector<BYTE> rewritten = size ? SetDialogTemplateFont(data, size, face, 9) : std::vector<BYTE>();
        // A template that could not be read still gets an empty entry, so that index i means page
        // i in the second pass.
        templates.push_back(std::move(rewritten));
    }
    // The old copies may be what the pages point at: replaced only now.
    m_Templates.swap(templates);
    for (int i = 0; i < GetPageCount(); ++i) {
        if (m_Templates[i].empty())
            continue;
        PROPSHEETPAGEA& psp = GetPage(i)->m_psp;
        psp.dwFlags |= PSP_DLGINDIRECT;
        // The page holds a bare pointer into m_Templates, so that vector has to stay unchanged
        // while page windows may still be made from it.
        psp.pResource = reinterpret_cast<const DLGTEMPLATE*>(m_Templates[i].data());
    }
}

BOOL CNewPropertySheet::OnInitDialog()
{
    BOOL result = CPropertySheet::OnInitDialog();
    // 90 is in tenths of a point. If the font cannot be made, both metrics stay 0 and the unit
    // conversion hands numbers through unscaled.
    if (m_UIFont.CreatePointFont(90, GetUIFontName())) {
        SendMessage(WM_SETFONT, (WPARAM)(HFONT)m_UIFont, FALSE);
        CClientDC dc(this);
        CDCSelect sel(dc.m_hDC, (HGDIOBJ)(HFONT)m_UIFont);
        TEXTMETRICA tm{};
        dc.GetTextMetrics(&tm);
        m_nAveCharWidth = tm.tmAveCharWidth;
        m_nLineHeight = tm.tmHeight;
    }
    LOGFONT font{};
    if (!m_UIFont.GetLogFont(&font))
        GetPointFontLogFont(&font, 90, GetUIFontName());

    CMarkupOptions options;
    options.Reset();
    options.m_PanelBack = m_crPage;
    options.m_PanelText = m_crText;
    options.m_SurroundBack = options.m_HeadBack = m_crBand;
    options.m_SurroundText = options.m_HeadText = m_crTitleText;
    options.m_LineColor = m_crLine;
    options.m_bConvertLists = FALSE;
    options.m_bConvertCombos = FALSE;
    options.m_pFont = &font;
    ApplyDialogMarkup(this, &options);

    const int language = GetLanguageIndex();
    const BOOL translate = language != 0 && CLanguageTable::GetInstance().m_bLoaded;
    if (translate)
        SetWindowText(CLanguageTable::GetInstance().Lookup(GetWindowText(), language));

    ReadTabCaptions(translate);
    // Comes before any control is made, since the strip, the list and the pane take their
    // rectangles from the resized sheet.
    Layout();
    if (m_bLeftList)
        CreateLeftTabs();
    else
        CreateTabStrip();
    if (m_bHelpPane)
        CreateHelpPane();
    // Centred at full width, before LayoutHelpPane may narrow the sheet.
    CenterWindow();
    if (m_bHelpPane) {
        ShowHelpText(GetActiveIndex());
        LayoutHelpPane();
    }
    // The resize above erased the sheet before the strip existed.
    Invalidate(TRUE);
    // Shown now that it is laid out; the focus a page chose is kept.
    HWND focus = ::GetFocus();
    ShowWindow(SW_SHOW);
    if (focus && ::IsChild(m_hWnd, focus) && ::GetFocus() != focus)
        ::SetFocus(focus);
    return result;
}

// Collects the captions for the strip or the list and hides the framework's tab control. The
// control is hidden and not destroyed because Layout still asks it for its measures.
void CNewPropertySheet::ReadTabCaptions(BOOL translate)
{
    HWND tab = ::GetDlgItem(m_hWnd, IDC_SHEET_TABCONTROL);
    if (!tab)
        return;
    ::ShowWindow(tab, SW_HIDE);
    const int language = GetLanguageIndex();
    const int count = (int)::SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0);
    m_TabCaptions.RemoveAll();
    for (int i = 0; i < count; ++i) {
        char text[256] = "";
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 255;
        ::SendMessageA(tab, TCM_GETITEMA, i, (LPARAM)&item);
        CString caption = text;
        if (translate)
            caption = CLanguageTable::GetInstance().Lookup(caption, language);
        m_TabCaptions.Add(caption);
        // Fills up the titles a derived sheet left out: with two titles set and four tabs, those
        // for i = 2 and i = 3 are added. An entry that exists but is empty stays, and
        // GetSheetPageTitle falls back to the caption.
        if (i >= m_PageTitles.GetSize())
            m_PageTitles.Add(caption);
    }
}

void CNewPropertySheet::Layout()
{
    const CSheetUnits du = Units();
    HWND tab = ::GetDlgItem(m_hWnd, IDC_SHEET_TABCONTROL);
    CPropertyPage* page = GetActivePage();
    CSheetGeometryIn in;
    if (tab) {
        in.m_Tab = ChildRectInClient(tab, m_hWnd);
        // From the display area out to the control's edges (negative above
        // and left): with the offsets inwards the pages would slide over the
        // button band.
        ::SendMessageA(tab, TCM_ADJUSTRECT, TRUE, (LPARAM)&in.m_Display);
    }
    if (page && page->m_hWnd)
        in.m_Page = ChildRectInClient(page->m_hWnd, m_hWnd);
    GetClientRect(&in.m_Client);
    in.m_bLeftList = m_bLeftList;
    in.m_bHelpPane = m_bHelpPane;
    const CSheetGeometryOut out = ComputeSheetGeometry(in, du);
    if (m_bLeftList)
        m_rcTitleBand = out.m_TitleBand;

    RECT window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    const int oldWidth = window.right - window.left;
    const int frameWidth = oldWidth - (client.right - client.left);
    // m_nWidth is a client width and gets the frame added, while m_nHeight is already a window
    // height. With a window of 416 and a client area of 400 the frame is 16, and an m_nWidth of
    // 530 gives 546.
    const int newWidth = out.m_nWidth + frameWidth;
    SetWindowPos(nullptr, 0, 0, newWidth, out.m_nHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (HWND moved : {tab, page ? page->m_hWnd : nullptr}) {
        if (!moved)
            continue;
        RECT r = ChildRectInClient(moved, m_hWnd);
        ::SetWindowPos(moved, nullptr, r.left + out.m_dx, r.top + out.m_dy, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // Taken after the resize. This is the window's rectangle, not the client's, so the band
    // reaches under the frame and its 28 units count from the outer lower edge.
    GetWindowRect(&m_rcButtonBand);
    ScreenToClient(&m_rcButtonBand);
    m_rcButtonBand.top = m_rcButtonBand.bottom - du.Y(28);
    // In strip mode the width grows by no more than the help pane's 130 units, which are taken off
    // again, so the buttons just move 4 pixels to the left. Left-list mode can widen the sheet
    // itself.
    const int shift = GetSheetButtonShift(oldWidth, newWidth, m_bHelpPane, du);
    for (UINT id : {(UINT)IDOK, (UINT)IDCANCEL, (UINT)IDC_SHEET_APPLY, (UINT)IDHELP}) {
        HWND button = ::GetDlgItem(m_hWnd, id);
        if (!button)
            continue;
        RECT r = ChildRectInClient(button, m_hWnd);
        const int height = du.Y(12);
        ::SetWindowPos(button, nullptr, r.left + shift, CentreInBand(m_rcButtonBand.top, m_rcButtonBand.bottom, height),
                       r.right - r.left, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CNewPropertySheet::CreateTabStrip()
{
    const CSheetUnits du = Units();
    RECT window;
    GetWindowRect(&window);
    ScreenToClient(&window);

    CString captions;
    for (int i = 0; i < m_TabCaptions.GetSize(); ++i) {
        if (i)
            captions += "|";
        captions += m_TabCaptions[i];
    }
    m_TabStrip.m_Background = m_crBand;
    m_TabStrip.m_SelectedFill = m_crPage;
    m_TabStrip.m_UnselectedFill = GetThemeColor(THEME_TAB_FILL);
    m_TabStrip.m_UnselectedText = GetThemeColor(THEME_TAB_TEXT);
    m_TabStrip.m_SeparatorColor = GetThemeColor(THEME_TAB_SEPARATOR);
    m_TabStrip.m_nSelected = std::max(0, GetActiveIndex());
    RECT strip = {window.left, du.Y(14), window.right, du.Y(28)};
    m_TabStrip.Create(captions, 0x5000000B, strip, this, IDC_SHEET_TABSTRIP);

    m_Title.m_clrBack = m_crBand;
    m_Title.m_clrText = m_crTitleText;
    m_Title.m_bVCenter = TRUE;
    RECT title = {du.X(13), 0, window.right - du.X(13), du.Y(14) - 1};
    m_Title.Create("", 0x5000020B, title, this, IDC_SHEET_TITLE);
    ShowPageTitle(GetActiveIndex());
}

void CNewPropertySheet::ShowPageTitle(int index)
{
    if (!m_Title.m_hWnd || index < 0 || index >= m_PageTitles.GetSize())
        return;
    CString text;
    text.Format("%s", GetSheetPageTitle(m_PageTitles, m_TabCaptions, index).GetString());
    m_Title.SetWindowText(text);
    m_Title.Invalidate(FALSE);
}

void CNewPropertySheet::OnPageActivated(int index)
{
    if (m_LeftTabs.m_hWnd) {
        // After a click the control has already set m_nSelected, so a repaint is needed just when
        // the page changed some other way.
        if (m_LeftTabs.m_nSelected != index) {
            m_LeftTabs.m_nSelected = index;
            m_LeftTabs.Invalidate(FALSE);
        }
        if (m_Title.m_hWnd) {
            m_Title.SetWindowText(m_LeftTabs.GetItemText(index));
            m_Title.Invalidate(FALSE);
        }
    } else if (m_TabStrip.m_hWnd) {
        if (m_TabStrip.m_nSelected != index) {
            m_TabStrip.m_nSelected = index;
            m_TabStrip.Invalidate(FALSE);
        }
        ShowPageTitle(index);
    }
    ShowHelpText(index);
}

// The control has marked the clicked tab by itself, so its m_nSelected is the wish and
// GetActiveIndex the fact. When the change does not come about, the mark is set back.
void CNewPropertySheet::OnTabChange()
{
    const bool left = m_LeftTabs.m_hWnd != nullptr;
    if (!left && !m_TabStrip.m_hWnd)
        return;
    const int wanted = left ? m_LeftTabs.m_nSelected : m_TabStrip.m_nSelected;
    // The new page's PSN_SETACTIVE has moved the title and the help text.
    if (wanted != GetActiveIndex() && SetActivePage(wanted))
        return;
    // The page refused to be left (or the click was on the active tab).
    if (left) {
        m_LeftTabs.m_nSelected = GetActiveIndex();
        m_LeftTabs.Invalidate(FALSE);
    } else {
        m_TabStrip.m_nSelected = std::max(0, GetActiveIndex());
        m_TabStrip.Invalidate(FALSE);
    }
}

void CNewPropertySheet::CreateLeftTabs()
{
    const CSheetUnits du = Units();
    RECT client;
    GetClientRect(&client);
    m_LeftTabs.m_ControlBack = 0xFCF9F9;
    m_LeftTabs.m_SelectedBack = 0xFFFFFF;
    m_LeftTabs.m_SelectedText = 0x1E1E1E;
    m_LeftTabs.m_ItemBack = 0xFCF9F9;
    m_LeftTabs.m_ItemText = 0x282828;
    m_LeftTabs.m_nTopOffset = du.Y(7);
    for (int i = 0; i < m_TabCaptions.GetSize(); ++i) {
        m_LeftTabs.m_Captions.Add(m_TabCaptions[i]);
        m_LeftTabs.m_Images.Add(i < m_PageImages.GetSize() ? m_PageImages[i] : 0);
    }
    m_LeftTabs.m_nSelected = GetActiveIndex();
    RECT list = {client.left, du.Y(19), du.X(110), client.bottom - du.Y(29)};
    m_LeftTabs.Create("", 0x5000000B, list, this, IDC_SHEET_TABSTRIP);
    m_LeftTabs.SetBitmap(GetThemeBitmap(THEME_BMP_SHEET_TABS));

    m_Title.m_clrBack = m_crBand;
    m_Title.m_clrText = m_crTitleText;
    m_Title.m_bVCenter = TRUE;
    int right = client.right - du.X(10);
    if (m_bHelpPane)
        right -= du.X(130);
    RECT title = {du.X(7), 0, right, du.Y(17)};
    CString text;
    text.Format("<h1><b>%s", m_LeftTabs.GetItemText(GetActiveIndex()).GetString());
    m_Title.Create(text, 0x5000020B, title, this, IDC_SHEET_TITLE);
}

void CNewPropertySheet::CreateHelpPane()
{
    const CSheetUnits du = Units();
    RECT client;
    GetClientRect(&client);
    const int top = m_bLeftList ? m_rcTitleBand.bottom + du.Y(8) : du.Y(28);
    // 125 units of pane and 5 of margin make up the 130 that ComputeSheetGeometry added to the
    // width. The lower edge needs m_rcButtonBand, so Layout must have run.
    RECT pane = {client.right - du.X(5) - du.X(125), top, client.right - du.X(5), m_rcButtonBand.top - du.Y(8)};
    m_HelpPane.m_crBack = m_crPage;
    m_HelpPane.m_crText = m_crText;
    m_HelpPane.Create("<h1>Direkthilfe</h1>", 0x5000000B, pane, this, IDC_SHEET_HELPPANE);
    RECT window;
    GetWindowRect(&window);
    // These are the widths of the open state. LayoutHelpPane reckons from them and not from the
    // present size, so repeated toggling does not add up.
    m_nHelpWidth = pane.right - pane.left;
    m_nSheetWidth = window.right - window.left;
}

void CNewPropertySheet::ShowHelpText(int index)
{
    if (!m_bHelpPane || !m_HelpPane.m_hWnd)
        return;
    // m_HelpKeys and m_HelpTexts run parallel. Page 2 looks for key 3 and falls back to key 0; an
    // index of -1 asks for key 0 at once. With neither key the old text stays.
    int at = m_HelpKeys.Find((DWORD)(index + 1));
    if (at < 0)
        at = m_HelpKeys.Find(0);
    if (at < 0 || at >= m_HelpTexts.GetSize())
        return;
    m_HelpPane.SetWindowText(m_HelpTexts[at]);
    m_HelpPane.Invalidate(FALSE);
}

void CNewPropertySheet::OnHelpToggle()
{
    // The flag is not the sheet's own, so a sheet opened later starts in the state chosen here.
    g_bHelpPaneShown = !g_bHelpPaneShown;
    LayoutHelpPane();
}

// As the dialog base lays out its pane, collapsed to 20 pixels.
void CNewPropertySheet::LayoutHelpPane()
{
    if (!m_bHelpPane || !m_HelpPane.m_hWnd)
        return;
    const bool collapsed = !g_bHelpPaneShown;
    m_HelpPane.m_bCollapsed = collapsed;
    RECT pane = ChildRectInClient(m_HelpPane.m_hWnd, m_hWnd);
    RECT window;
    GetWindowRect(&window);
    const int height = window.bottom - window.top;
    const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE;
    // The pane shrinks before the sheet and grows after it, so it does not reach past the sheet's
    // edge in between. With a sheet of 700 and a pane of 200 the collapsed width is 700 + 20 - 200
    // = 520; the left edge stays.
    if (collapsed) {
        m_HelpPane.MoveWindow(pane.left, pane.top, 20, pane.bottom - pane.top, FALSE);
        SetWindowPos(nullptr, 0, 0, m_nSheetWidth + 20 - m_nHelpWidth, height, flags);
    } else {
        SetWindowPos(nullptr, 0, 0, m_nSheetWidth, height, flags);
        m_HelpPane.MoveWindow(pane.left, pane.top, m_nHelpWidth, pane.bottom - pane.top, FALSE);
    }
    Invalidate(TRUE);
    UpdateWindow();
}

BOOL CNewPropertySheet::OnEraseBkgnd(CDC* dc)
{
    // An all-zero rectangle is empty, so no clip applies. TRUE tells the system that nothing is
    // left to erase.
    DrawBackground(dc, RECT{});
    return TRUE;
}

void CNewPropertySheet::DrawBackground(CDC* dc, RECT clip)
{
    CDCState state(dc);
    if (!::IsRectEmpty(&clip))
        ::IntersectClipRect(dc->m_hDC, clip.left, clip.top, clip.right, clip.bottom);
    RECT client;
    GetClientRect(&client);
    // The page's area is cut out of the clip, less a rim of 2 pixels that the sheet still paints,
    // so the fills below do not run over the page.
    if (CPropertyPage* page = GetActivePage()) {
        if (page->m_hWnd) {
            RECT r;
            page->GetClientRect(&r);
            ::MapWindowPoints(page->m_hWnd, m_hWnd, (POINT*)&r, 2);
            ::InflateRect(&r, -2, -2);
            ::ExcludeClipRect(dc->m_hDC, r.left, r.top, r.right, r.bottom);
        }
    }
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, 0xDFDFDF);
    // Declared after the pen and so destroyed before it; a pen must not be deleted while it is
    // selected.
    CDCSelect selPen(dc, &pen);

    int top = client.top;
    if (m_TabStrip.m_hWnd) {
        RECT strip = ChildRectInClient(m_TabStrip.m_hWnd, m_hWnd);
        RECT area = {client.left, client.top, client.right, strip.bottom};
        dc->FillSolidRect(&area, m_TabStrip.m_Background);
        top = strip.bottom;
    }
    if (!::IsRectEmpty(&m_rcTitleBand)) {
        dc->FillSolidRect(&m_rcTitleBand, m_crBand);
        dc->MoveTo(m_rcTitleBand.left, m_rcTitleBand.bottom - 1);
        dc->LineTo(m_rcTitleBand.right, m_rcTitleBand.bottom - 1);
        top = std::max(top, (int)m_rcTitleBand.bottom);
    }
    // Starts below whichever header exists, the strip or the title band, or at the client edge
    // while neither is set.
    RECT middle = {client.left, top, client.right, m_rcButtonBand.top};
    dc->FillSolidRect(&middle, m_crPage);
    dc->FillSolidRect(&m_rcButtonBand, GetThemeStyle(THEME_STYLE_LOOK) < 1 ? 0xF0F0F0 : m_crPage);
    // Drawn after the fill, which would cover it. Where the band takes the page colour, this line
    // alone marks its start.
    dc->MoveTo(m_rcButtonBand.left, m_rcButtonBand.top);
    dc->LineTo(m_rcButtonBand.right, m_rcButtonBand.top);
}

/*
 * Sets up a property page in the kit's look and paints it. OnInitDialog creates and measures the
 * font, has ReadChildren prepare each child window, then runs the mark-up engine and loads the
 * controls' data. The drawing handlers share the page's font and the colours read from the theme
 * at construction. OnDestroy releases the font, the focus brush and the scaled bitmaps.
 */
#include "ui/dialogs/bgproppage.h"

#include <algorithm>

#include "base/basetexts.h"
#include "base/gdihelpers.h"
#include "base/language.h"
#include "base/platformhelpers.h"
#include "ui/core/bitmapx.h"
#include "ui/markup/dlgmarkup.h"
#include "ui/dialogs/kitchildren.h"
#include "ui/core/kitmessages.h"
#include "ui/markup/dlgmarkup_logic.h"
#include "ui/markup/markuptext.h"
#include "ui/cmdbar/metromenu.h"
#include "ui/lists/newlistctrl5.h"
#include "ui/core/staticbitmap.h"
#include "ui/core/theme.h"

BEGIN_MESSAGE_MAP(CBgPropertyPage, CPropertyPage)
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_WM_DRAWITEM()
    ON_WM_CTLCOLOR()
    ON_MESSAGE(WM_KIT_REPAINT_RECT, OnRepaintRect)
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CBgPropertyPage::CBgPropertyPage(UINT templateId)
    : CPropertyPage(templateId),
      m_crBack(GetThemeColor(THEME_PANEL_BACK)),
      m_crText(GetThemeColor(THEME_PANEL_TEXT)),
      m_crHeadBack(GetThemeColor(THEME_HEADING_BACK)),
      m_crHeadText(GetThemeColor(THEME_HEADING_TEXT))
{
}

CBgPropertyPage::~CBgPropertyPage() = default;

BOOL CBgPropertyPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();

    const int language = GetLanguageIndex();
    // The size is in tenths of a point, so 90 is 9 points. If the font can't be made, the LOGFONT
    // below is filled from the same size and face name, so measuring and mark-up still have one to
    // use.
    if (m_UIFont.CreatePointFont(90, GetUIFontName()))
        SendMessage(WM_SETFONT, (WPARAM)(HFONT)m_UIFont, FALSE);
    LOGFONT font{};
    if (!m_UIFont.GetLogFont(&font))
        GetPointFontLogFont(&font, 90, GetUIFontName());
    {
        CClientDC dc(this);
        // The character set is changed in a copy used for measuring; the engine gets font as it
        // was.
        LOGFONT metricsFont = font;
        if (language == 6)
            metricsFont.lfCharSet = 238;
        CFont f;
        f.CreateFontIndirect(&metricsFont);
        CDCSelect sel(&dc, &f);
        TEXTMETRICA tm{};
        dc.GetTextMetrics(&tm);
        m_nLineHeight = tm.tmHeight;
        m_nAveCharWidth = tm.tmAveCharWidth;
        // 96 is the floor, so bitmaps are never scaled down for a lower DPI.
        m_nDpi = std::max(96, dc.GetDeviceCaps(LOGPIXELSY));
    }

    const BOOL translate = language != 0 && CLanguageTable::GetInstance().m_bLoaded;
    // Comes before the engine, which therefore meets texts already translated and widened, and
    // pictures already replaced.
    ReadChildren(translate);

    CMarkupOptions options;
    options.Reset();
    options.m_PanelBack = options.m_SurroundBack = m_crBack;
    options.m_PanelText = options.m_SurroundText = m_crText;
    options.m_HeadBack = m_crHeadBack;
    options.m_HeadText = m_crHeadText;
    options.m_bConvertLists = m_bConvertLists;
    options.m_bConvertCombos = m_bConvertCombos;
    // Points to a local variable, so it is valid only until this method returns.
    options.m_pFont = &font;
    ApplyDialogMarkup(this, &options);
    UpdateData(FALSE);
    return TRUE;
}

// Font, translation, widening and bitmap scaling of every child.
void CBgPropertyPage::ReadChildren(BOOL translate)
{
    const int language = GetLanguageIndex();
    // In other cases the children keep the font they already have.
    const bool ownFont = GetWindowsVersion() < 6 || language == 6;
    CClientDC dc(this);
    TEXTMETRICA tm{};
    {
        // Measures with the font the page reports, or the stock GUI font if it has none. The block
        // ends the selection before the loop uses dc.
        CFontRef* pageFont = GetFont();
        CDCSelect sel(dc.m_hDC, pageFont ? pageFont->GetSafeHandle() : ::GetStockObject(DEFAULT_GUI_FONT));
        dc.GetTextMetrics(&tm);
    }
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (ownFont && m_UIFont.GetSafeHandle())
            ::SendMessageA(child, WM_SETFONT, (WPARAM)(HFONT)m_UIFont, FALSE);
        TranslateAndWidenChild(child, m_hWnd, dc, tm, translate != FALSE, true);
        const DWORD style = (DWORD)::GetWindowLongPtrA(child, GWL_STYLE);
        // The low bits hold the static's type as a number, not as separate flags, so the masked
        // value is compared whole.
        if (ClassNameOf(child).CompareNoCase("Static") == 0 && (style & 0xF) == SS_BITMAP) {
            HBITMAP shown = PrepareStaticBitmap(child, m_hWnd, m_nDpi, [this](CDC* dc, const RECT& under) {
                dc->FillSolidRect(&under, m_crBack);
            });
            // A static control doesn't delete an image set from outside, so the page keeps the
            // handle until OnDestroy.
            if (shown)
                m_ScaledBitmaps.emplace_back().Attach(shown);
        }
    }
}

BOOL CBgPropertyPage::OnEraseBkgnd(CDC* dc)
{
    RECT client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, m_crBack);
    // TRUE tells Windows that the background is done.
    return TRUE;
}

LRESULT CBgPropertyPage::OnRepaintRect(WPARAM wParam, LPARAM lParam)
{
    RECT r;
    if (!ReadRepaintRequest(m_hWnd, wParam, lParam, r))
        return 0;
    CClientDC dc(this);
    dc.FillSolidRect(&r, m_crBack);
    return 0;
}

void CBgPropertyPage::OnDrawItem(int id, LPDRAWITEMSTRUCT dis)
{
    // Menus must be sorted out first: for them hwndItem is a menu handle, not a window, and the
    // code below uses it as a window.
    if (dis->CtlType == ODT_MENU) {
        if (ActiveOwnerDrawMenu)
            ActiveOwnerDrawMenu->DrawItem(dis);
        return;
    }
    if (dis->CtlType != ODT_STATIC) {
        CPropertyPage::OnDrawItem(id, dis);
        return;
    }
    LOGFONT font{};
    // The page's font comes first, then the control's own; if neither gives a LOGFONT, the 9-point
    // UI font is described instead.
    HFONT source = m_UIFont.GetSafeHandle() ? (HFONT)m_UIFont
                                            : (HFONT)::SendMessageA(dis->hwndItem, WM_GETFONT, 0, 0);
    if (!source || !::GetObjectA(source, sizeof(font), &font))
        GetPointFontLogFont(&font, 90, GetUIFontName());
    const COLORREF text = ::IsWindowEnabled(dis->hwndItem) ? m_crText : ::GetSysColor(COLOR_GRAYTEXT);
    DrawMarkupText(CWnd::FromHandle(dis->hwndItem)->GetWindowText(), CDC::FromHandle(dis->hDC), m_crBack, text, 0,
                   &font, 0, 0, dis->rcItem);
}

void CBgPropertyPage::OnMeasureItem(int id, LPMEASUREITEMSTRUCT mis)
{
    // Unlike drawing, measuring goes on to the base class afterwards, for menus too.
    if (mis->CtlType == ODT_MENU && ActiveOwnerDrawMenu)
        ActiveOwnerDrawMenu->MeasureItem(mis);
    // The owner-data list of style 2 is not part of this kit; the theme
    // never selects it.
    if (mis->CtlType == ODT_LISTVIEW && m_bConvertLists && GetThemeStyle(THEME_STYLE_LIST_CLASS) == 1)
        mis->itemHeight = (UINT)CNewListCtrl5::GetRowHeight();
    CPropertyPage::OnMeasureItem(id, mis);
}

HBRUSH CBgPropertyPage::OnCtlColor(CDC* dc, CWnd* control, UINT ctlType)
{
    // The base class runs first, so its brush and DC settings stand for every control that doesn't
    // get the focus colour.
    HBRUSH result = CPropertyPage::OnCtlColor(dc, control, ctlType);
    const COLORREF focusColor = GetThemeColor(THEME_FOCUS_BACK);
    if (focusColor == 0xFFFFFF || !control || !control->m_hWnd)
        return result;
    HWND focus = ::GetFocus();
    // Only the control with the focus is coloured, and not if its style has bit 0x4 set.
    if (!focus || focus != control->m_hWnd || (control->GetStyle() & 0x4))
        return result;
    // Made once and kept, because Windows uses the returned brush after this method has ended. The
    // text background is set to the focus colour as well, or the letters would stand on boxes of
    // another colour.
    if (!m_FocusBrush.GetSafeHandle())
        m_FocusBrush.CreateSolidBrush(focusColor);
    dc->SetBkColor(focusColor);
    return m_FocusBrush;
}

void CBgPropertyPage::OnDestroy()
{
    // The default handling of the message runs while the page's font, brush and bitmaps still
    // exist.
    Default();
    m_FocusBrush.DeleteObject();
    m_UIFont.DeleteObject();
    m_ScaledBitmaps.clear();
}

/*
 * Runs the command bar's windows: a button control that measures, paints and tracks its own row of
 * command buttons, and the dialog bar that places two such controls. Button records are filled
 * first, then Layout gives them widths and rectangles, which painting, hit testing and tooltips
 * all read. Idle-time updates reach the records through CMetroUI, whose setters repaint only on a
 * change. A click ends as a posted WM_COMMAND or as a drop-down menu. Pictures, font and tooltip
 * window are made on first need, and a colour change only marks the pictures for rebuilding.
 */
#include "ui/cmdbar/metrobar.h"

#include "base/dpi.h"
#include "base/language.h"
#include "fw/frame.h"
#include "fw/winapp.h"
#include "ui/cmdbar/metromenu.h"
#include "ui/core/theme.h"
#include "ui/core/uiservices.h"

#include <commctrl.h>

namespace {

// The bar font's text height for the bar height, measured once per process.
int g_barTextHeight = -1;

// One off-screen DC with the bar font selected, for measuring.
class CMeasureDC : public CMemoryDC {
public:
    // No window is needed to measure, so a bar can compute its size before its control is
    // attached.
    explicit CMeasureDC(HFONT font) : CMemoryDC(nullptr, font) {}
    int Width(const CString& text) const
    {
        // Starts at zero, so a failed measurement counts as a caption without width.
        SIZE s = {0, 0};
        ::GetTextExtentPoint32A(m_hDC, text, text.GetLength(), &s);
        return s.cx;
    }
    TEXTMETRICA Metrics() const
    {
        TEXTMETRICA tm = {};
        ::GetTextMetricsA(m_hDC, &tm);
        return tm;
    }
};

}  // namespace

CMetroBarPage* GetMetroBarPage()
{
    return GetUiServices().GetCurrentBarPage();
}

// ---- CMetroUI ----

CMetroUI::CMetroUI(UINT command, CMetroBarCtrl* bar) : m_pBar(bar)
{
    m_nID = command;
    m_pOther = bar;
}

void CMetroUI::Enable(BOOL on)
{
    m_pBar->SetItemEnabled(m_nID, on);
    // Records that a handler has decided the enabled state, as CCmdUI's own Enable does.
    m_bEnableChanged = TRUE;
}

void CMetroUI::SetCheck(int check)
{
    m_pBar->SetItemChecked(m_nID, check != 0);
}

void CMetroUI::SetText(LPCSTR text)
{
    // A command that has no button on this bar yields the spare item, so no button is touched. A
    // button without a picture keeps -1; a changed picture gets its slot when DrawItem finds it
    // missing from the slot list.
    CMetroBarItem& item = m_pBar->ItemOf(m_nID);
    if (item.image >= 0)
        item.image = GetCommandImage(m_nID);
    m_pBar->SetItemText(m_nID, text);
}

// ---- CMetroBarCtrl ----

BEGIN_MESSAGE_MAP(CMetroBarCtrl, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CMetroBarCtrl::CMetroBarCtrl()
{
    // Only the icon size is set here; the font-dependent spacings wait for EnsureFont.
    SIZE icon = ScaleSizeForDpi(20, 20);
    m_metrics.iconWidth = icon.cx;
    m_metrics.iconHeight = icon.cy;
    SetColor(GetThemeColor(THEME_BASE));
}

CMetroBarCtrl::~CMetroBarCtrl() = default;

void CMetroBarCtrl::EnsureFont()
{
    if (m_font.GetSafeHandle())
        return;
    m_font.CreatePointFont(m_nFontSize, GetUIFontName());
    CMeasureDC dc(m_font);
    TEXTMETRICA tm = dc.Metrics();
    CMetroBarMetrics defaults = m_metrics;
    // Overwrites spacing, inset and both vertical values, but not the icon size. A caller that
    // wants its own spacings must therefore set them after the font exists, as
    // CMetroBar::OnInitDialog does after Attach.
    SetMetroMetricsFromFont(m_metrics, tm.tmAveCharWidth, tm.tmHeight);
    // Sizes a caller set before the first measurement stay.
    if (!defaults.showCaptions)
        m_metrics.showCaptions = false;
}

CMetroBarItem& CMetroBarCtrl::ItemOf(UINT command)
{
    return m_items.GetAt(FindItem(command));
}

CWnd* CMetroBarCtrl::CommandTarget() const
{
    if (m_pTarget && m_pTarget->m_hWnd)
        return m_pTarget;
    return AfxGetMainWnd();
}

void CMetroBarCtrl::BuildArrowImages()
{
    // The arrow is built against the bar colour, so it has to be rebuilt whenever that colour
    // changes; RebuildImages does this along with the icons.
    m_arrowImages.Delete();
    CNewBitmapX arrows;
    if (!arrows.Load(IDB_METRO_DROPDOWN, m_colors.bar, 0xFFFFFF))
        return;
    m_arrowImages.Build(arrows, 16, 8, m_colors.bar);
}

BOOL CMetroBarCtrl::Attach(UINT controlId, CWnd* parent)
{
    if (!SubclassDlgItem(controlId, parent))
        return FALSE;
    EnsureFont();
    m_bImagesDirty = TRUE;
    m_bToolTipWanted = TRUE;
    return TRUE;
}

// The tooltip window is made when the pointer first moves over the bar,
// not with the bar: the start of the program does not wait for it.
void CMetroBarCtrl::EnsureToolTip()
{
    if (m_toolTip.m_hWnd || !m_bToolTipWanted)
        return;
    // Cleared before the attempt, so a failed creation is not tried again on each mouse move.
    m_bToolTipWanted = FALSE;
    if (!m_toolTip.Create(this, TTS_ALWAYSTIP))
        return;
    // Setting a maximum width also lets the tooltip control wrap long texts over several lines.
    m_toolTip.SetMaxTipWidth(400);
    UpdateToolTips();
}

int CMetroBarCtrl::AddItem(UINT command, UINT style, BOOL noCaption)
{
    CString text;
    // Icon-only buttons skip the string here; their tooltip text is loaded separately in
    // UpdateToolTips.
    if (command != 0 && !noCaption)
        LoadTranslatedString(text, command);
    int image = command != 0 ? GetCommandImage(command) : -1;
    return m_items.Add(MakeMetroBarItem(command, style, noCaption != FALSE, text, image));
}

int CMetroBarCtrl::SetItems(const CUIntArray& commands, const CUIntArray& styles, const CUIntArray& noCaption)
{
    // The new records start with menu id 0, so SetItemMenu has to be called again after this.
    // Hover and pressed are indexes into the old list and are dropped with it.
    m_items.RemoveAll();
    m_nHover = m_nPressed = -1;
    for (INT_PTR i = 0; i < commands.GetSize(); ++i) {
        // The style and caption arrays may be shorter than the command array: missing entries mean
        // style 0 and a caption. Only the exact value 1 suppresses the caption.
        UINT style = i < styles.GetSize() ? styles[i] : 0;
        BOOL bare = i < noCaption.GetSize() && noCaption[i] == 1;
        AddItem(commands[i], style, bare);
    }
    // Runs before Layout because update handlers may replace captions, and the widths depend on
    // them.
    UpdateCommandUI(CommandTarget());
    CSize size = Layout();
    m_nLeftWidth = size.cx;
    m_nHeight = size.cy;
    if (m_hWnd)
        Invalidate(FALSE);
    return m_nHeight;
}

int CMetroBarCtrl::FindItem(UINT command) const
{
    // The first match wins, so a second button with the same command is not reached by the
    // setters. Command 0 finds the first separator, if there is one.
    for (int i = 0; i < m_items.GetSize(); ++i)
        if (const_cast<CMetroBarItemArray&>(m_items)[i].command == command)
            return i;
    return -1;
}

void CMetroBarCtrl::SetItemMenu(UINT command, UINT menuId)
{
    ItemOf(command).menuId = menuId;
}

void CMetroBarCtrl::SetItemEnabled(UINT command, BOOL enabled)
{
    CMetroBarItem& item = ItemOf(command);
    // Reduced to 0 or 1 before comparing, so that any nonzero BOOL equals the stored 1. Without
    // the early return every idle pass would repaint the bar.
    int value = enabled ? 1 : 0;
    if (item.enabled == value)
        return;
    item.enabled = value;
    if (m_hWnd)
        Invalidate(FALSE);
}

void CMetroBarCtrl::SetItemChecked(UINT command, BOOL checked)
{
    CMetroBarItem& item = ItemOf(command);
    int value = checked ? 1 : 0;
    if (item.checked == value)
        return;
    item.checked = value;
    if (m_hWnd)
        Invalidate(FALSE);
}

void CMetroBarCtrl::SetItemText(UINT command, LPCSTR text)
{
    int index = FindItem(command);
    if (index < 0)
        return;
    CMetroBarItem& item = m_items[index];
    if (item.caption == text)
        return;
    item.caption = text;
    // A new caption changes this button's width and moves its neighbours, so all rectangles and
    // tooltip areas are computed again.
    Layout();
    if (m_hWnd)
        Invalidate(FALSE);
}

void CMetroBarCtrl::SetColor(COLORREF barColor, COLORREF)
{
    m_colors = ComputeMetroBarColors(barColor, GetThemeColor(THEME_BASE), GetThemeColor(THEME_FRAME_LINE));
    // Before the control is attached nothing is built or marked, so the colours alone change.
    // Later the pictures, which were blended for the old background, are marked and the next paint
    // rebuilds them.
    if (m_normalImages.IsBuilt() || m_disabledImages.IsBuilt() || m_bImagesDirty) {
        m_bImagesDirty = TRUE;
        if (m_hWnd)
            Invalidate(FALSE);
    }
}

void CMetroBarCtrl::RebuildImages()
{
    // Hover and disabled pictures are only deleted here; DrawBarItem builds them again from
    // m_cells, which therefore has to stay loaded after this method returns.
    m_bImagesDirty = FALSE;
    BuildArrowImages();
    m_normalImages.Delete();
    m_hoverImages.Delete();
    m_disabledImages.Delete();
    m_cells.DeleteObject();
    // Only the buttons' own pictures are taken from the strip: the whole
    // strip holds over a hundred, a bar shows a dozen.
    m_slotImages.clear();
    for (int i = 0; i < m_items.GetSize(); ++i) {
        // Each strip image gets one slot, in order of first use: images 7, -1, 7, 12 give the
        // slots 7 and 12, so ImageSlot(12) is 1.
        int image = m_items[i].image;
        if (image >= 0 && ImageSlot(image) < 0)
            m_slotImages.push_back(image);
    }
    // If loading fails the slot list stays filled, so SlotsCoverItems still holds and the load is
    // not repeated at every paint.
    if (m_slotImages.empty() || !m_cells.LoadStripCells(m_nStrip, m_slotImages.data(), (int)m_slotImages.size()))
        return;
    BuildStrip(m_normalImages, m_colors.bar, 1);
}

int CMetroBarCtrl::ImageSlot(int image) const
{
    for (size_t i = 0; i < m_slotImages.size(); ++i)
        if (m_slotImages[i] == image)
            return (int)i;
    return -1;
}

bool CMetroBarCtrl::SlotsCoverItems() const
{
    // Catches buttons added, or given another image, since the last build. Slots that no button
    // uses any more do not count as a reason to rebuild.
    for (int i = 0; i < m_items.GetSize(); ++i) {
        int image = const_cast<CMetroBarItemArray&>(m_items)[i].image;
        if (image >= 0 && ImageSlot(image) < 0)
            return false;
    }
    return true;
}

bool CMetroBarCtrl::BuildStrip(CMaskedStrip& pictures, COLORREF background, COLORREF iconColor)
{
    pictures.Delete();
    CSize s = m_cells.GetSize();
    int size = m_metrics.iconHeight;
    if (s.cy <= 0 || size <= 0)
        return false;
    CNewBitmapX strip;
    // Works on a copy, because recolouring and scaling change the bitmap and m_cells must still
    // serve the other looks.
    if (!m_cells.CopyRegion(&strip, 0, 0, s.cx, s.cy, 0, 0))
        return false;
    if (iconColor == 1)
        iconColor = AutoIconColor(background);
    if (m_nStrip != kColoredCommandStrip && !strip.Colorize(background, iconColor))
        return false;
    if (s.cy != size && !strip.Resize(background, -1, size))
        return false;
    // Cells are squares of the icon height; the icon width plays no part here.
    return pictures.Build(strip, size, size);
}

void CMetroBarCtrl::UpdateCommandUI(CCmdTarget* target)
{
    for (int i = 0; i < m_items.GetSize(); ++i) {
        UINT command = m_items[i].command;
        if (!m_items[i].isCommand || command == 0 || command >= 0xFFFF)
            continue;
        CMetroUI ui(command, this);
        // The bar's own handlers are asked first, the target only when none answered. FALSE keeps
        // a command without any handler in its present state instead of greying it.
        if (OnCmdMsg(command, CN_UPDATE_COMMAND_UI, &ui, nullptr))
            continue;
        if (target)
            ui.DoUpdate(target, FALSE);
    }
}

CSize CMetroBarCtrl::GetBarSize()
{
    EnsureFont();
    if (g_barTextHeight < 0) {
        CMeasureDC dc(m_font);
        g_barTextHeight = dc.Metrics().tmHeight;
    }
    // The width is the one stored by the last Layout, so it is 0 before the first; only the height
    // is computed here.
    return CSize(m_nLeftWidth, MetroBarHeight(m_metrics, g_barTextHeight));
}

CSize CMetroBarCtrl::Layout()
{
    EnsureFont();
    {
        CMeasureDC dc(m_font);
        for (int i = 0; i < m_items.GetSize(); ++i) {
            CMetroBarItem& item = m_items[i];
            item.width = MetroButtonWidth(item, m_metrics, dc.Width(item.caption));
        }
    }
    // The height is computed only while it is still 0. A caller can fix it beforehand, as the
    // window-command bar does, and later calls keep it.
    if (m_nHeight == 0)
        m_nHeight = GetBarSize().cy;
    // Without a window the client width stays 0, so a right-hand group is placed directly after
    // the left one until the first WM_SIZE lays the bar out again.
    RECT client = {0, 0, 0, 0};
    if (m_hWnd)
        GetClientRect(&client);
    m_nLeftWidth = PlaceMetroButtons(m_items, client.right, m_nHeight);
    UpdateToolTips();
    return CSize(m_nLeftWidth, m_nHeight);
}

int CMetroBarCtrl::HitTest(int x, int y)
{
    for (int i = 0; i < m_items.GetSize(); ++i) {
        const CMetroBarItem& item = m_items[i];
        // Separators, hidden and disabled buttons are passed over, so they neither light up nor
        // take a press.
        if (!item.visible || !item.isCommand || !item.enabled)
            continue;
        // Right and bottom edges are exclusive: with buttons at 0..50 and 50..90, x = 50 belongs
        // to the second.
        if (x >= item.rect.left && x < item.rect.right && y >= item.rect.top && y < item.rect.bottom)
            return i;
    }
    return -1;
}

void CMetroBarCtrl::ClearToolTips()
{
    m_toolTip.SendMessage(TTM_POP);
    m_toolTip.Activate(FALSE);
    int count = (int)m_toolTip.SendMessage(TTM_GETTOOLCOUNT);
    // Goes from the last tool to the first, because deleting one moves those behind it down an
    // index.
    for (int i = count - 1; i >= 0; --i) {
        TTTOOLINFOA ti = {sizeof(ti)};
        if (m_toolTip.SendMessage(TTM_ENUMTOOLSA, (WPARAM)i, (LPARAM)&ti))
            m_toolTip.SendMessage(TTM_DELTOOLA, 0, (LPARAM)&ti);
    }
}

void CMetroBarCtrl::UpdateToolTips()
{
    if (!m_toolTip.m_hWnd)
        return;
    // The tools hold copies of the rectangles, so they are all removed and added again after each
    // layout.
    ClearToolTips();
    UINT_PTR id = 1;
    for (int i = 0; i < m_items.GetSize(); ++i) {
        const CMetroBarItem& item = m_items[i];
        if (!item.isCommand)
            continue;
        CString text;
        LoadTranslatedString(text, item.command);
        // Uses the caption as it is now: a button that shows none gets the string's second part as
        // its tip. Disabled buttons get tips too.
        bool captioned = m_metrics.showCaptions && !item.caption.IsEmpty();
        CString tip = MetroToolTipFromString(text, captioned);
        if (!tip.IsEmpty())
            m_toolTip.AddTool(this, tip, &item.rect, id++);
    }
    m_toolTip.Activate(TRUE);
}

int CMetroBarCtrl::GetMinimumWidth() const
{
    // Adds the widths from the last Layout, left and right groups alike.
    int width = 0;
    for (int i = 0; i < m_items.GetSize(); ++i)
        width += const_cast<CMetroBarItemArray&>(m_items)[i].width;
    return width;
}

BOOL CMetroBarCtrl::PreTranslateMessage(MSG* msg)
{
    // Comes before the relay so that the very move that creates the tooltip window is also passed
    // to it.
    if (msg->message == WM_MOUSEMOVE && msg->hwnd == m_hWnd)
        EnsureToolTip();
    if (m_toolTip.m_hWnd)
        m_toolTip.RelayEvent(msg);
    return CButton::PreTranslateMessage(msg);
}

BOOL CMetroBarCtrl::OnEraseBkgnd(CDC*)
{
    // DrawItem covers the whole client area from a bitmap, so erasing first would only cause
    // flicker.
    return TRUE;
}

void CMetroBarCtrl::OnSize(UINT, int, int)
{
    Default();
    // The right-hand group depends on the client width, so every resize places the buttons again.
    Layout();
    Invalidate(FALSE);
}

void CMetroBarCtrl::DrawItem(LPDRAWITEMSTRUCT dis)
{
    RECT client;
    GetClientRect(&client);
    if (client.right <= 0 || client.bottom <= 0)
        return;
    // Must precede the drawing below, which looks up each button's slot in the current list.
    if (m_bImagesDirty || !SlotsCoverItems())
        RebuildImages();
    CDC* target = CDC::FromHandle(dis->hDC);
    CBitmapDC mem(target, client.right, client.bottom);
    if (!mem.m_hDC)
        return;
    if (GetThemeStyle(THEME_STYLE_BAR_GRADIENT))
        FillGradient(&mem, m_colors.bar, 1, 0, 0, client.right, client.bottom);
    else
        mem.FillSolidRect(&client, m_colors.bar);
    EnsureFont();
    {
        // The inner block ends the font selection before the finished bitmap is copied to the
        // screen.
        CDCSelect font(mem, m_font);
        for (int i = 0; i < m_items.GetSize(); ++i)
            DrawBarItem(&mem, i);
    }
    mem.Draw(target, 0, 0);
}

void CMetroBarCtrl::DrawBarItem(CDC* dc, int index)
{
    CMetroBarItem& item = m_items[index];
    if (!item.visible)
        return;
    HDC hdc = dc->m_hDC;
    RECT r = item.rect;
    const CMetroBarMetrics& m = m_metrics;
    if (!item.isCommand) {
        CPen pen(PS_SOLID, 1, m_colors.line);
        CDCSelect line(hdc, pen);
        int x = (r.left + r.right) / 2;
        ::MoveToEx(hdc, x, r.top + m.vSpacing + 1, nullptr);
        ::LineTo(hdc, x, r.bottom - m.vSpacing - 1);
        return;
    }
    // A checked button looks pressed, which is also how a button looks while its menu is open.
    // While one button is held down no other shows as hovered.
    bool pressed = index == m_nPressed || item.checked;
    bool hovered = m_nPressed < 0 && index == m_nHover;
    COLORREF fill = (pressed || hovered) ? m_colors.hoverFill : m_colors.bar;
    RECT shrunk = {r.left + m.inset, r.top + m.vSpacing, r.right - m.inset, r.bottom - m.vSpacing};
    int shift = 0;
    if (pressed) {
        // Filled and framed one pixel down and right, then outlined in place.
        CBrush brush(fill);
        CPen framePen(PS_SOLID, 1, m_colors.frame);
        {
            CDCSelect shadowFill(hdc, brush), shadowPen(hdc, framePen);
            ::RoundRect(hdc, shrunk.left + 1, shrunk.top + 1, shrunk.right + 1, shrunk.bottom + 1, 5, 5);
        }
        CPen linePen(PS_SOLID, 1, m_colors.line);
        CDCSelect outlinePen(hdc, linePen), hollow(hdc, ::GetStockObject(NULL_BRUSH));
        ::RoundRect(hdc, shrunk.left, shrunk.top, shrunk.right, shrunk.bottom, 5, 5);
        shift = 1;
    } else if (hovered) {
        CBrush brush(m_colors.hoverFill);
        CPen pen(PS_SOLID, 1, m_colors.line);
        CDCSelect hoverFill(hdc, brush), outlinePen(hdc, pen);
        ::RoundRect(hdc, shrunk.left, shrunk.top, shrunk.right, shrunk.bottom, 5, 5);
    }
    // For a button at 0..94 with inset 3, spacing 6, a 20-pixel icon and a 30-pixel caption: the
    // icon stands at 9..29, the caption at 35..65 and the arrow at 69..85. This must agree with
    // MetroButtonWidth, or the parts overlap.
    int x = r.left + m.inset + m.spacing + shift;
    ::SetTextColor(hdc, item.enabled ? m_colors.text : m_colors.disabledText);
    ::SetBkMode(hdc, TRANSPARENT);
    int height = r.bottom - r.top;
    if (item.image >= 0 || item.pageImage) {
        // Centres the icon, but never above the button's top edge when the icon is taller than the
        // bar.
        int y = r.top + ((height - m.iconHeight) / 2 > 0 ? (height - m.iconHeight) / 2 : 0) + shift;
        // A page that declines to draw returns 0, and the strip picture is used if the button has
        // one.
        BOOL drawn = FALSE;
        if (item.pageImage)
            if (CMetroBarPage* page = GetMetroBarPage())
                drawn = page->DrawMetroButton(dc, x, y, x + m.iconWidth, y + m.iconHeight, fill, &item);
        if (!drawn && item.image >= 0) {
            // The hover and disabled pictures wait until a button needs them.
            bool lit = pressed || hovered;
            if (lit && !m_hoverImages.IsBuilt())
                BuildStrip(m_hoverImages, m_colors.hoverFill, 1);
            else if (!lit && !item.enabled && !m_disabledImages.IsBuilt())
                BuildStrip(m_disabledImages, m_colors.bar, m_colors.disabledText);
            // The fill decides before the enabled state: a checked button that is disabled still
            // takes the hover picture, because it stands on the hover colour.
            const CMaskedStrip& pictures = lit ? m_hoverImages : item.enabled ? m_normalImages
                                                                              : m_disabledImages;
            pictures.Draw(hdc, ImageSlot(item.image), x, y);
        }
        x += m.iconWidth + m.spacing;
    }
    if (m.showCaptions && !item.caption.IsEmpty()) {
        // DT_NOPREFIX shows an ampersand in a caption as it is instead of underlining the next
        // letter.
        RECT text = {x, r.top + shift, r.right, r.bottom + shift};
        ::DrawTextA(hdc, item.caption, item.caption.GetLength(), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    if (item.dropDown)
        m_arrowImages.Draw(hdc, 0, r.right - m.inset - m.spacing - 16, r.top + m.vSpacing + m.vMargin + 7);
}

void CMetroBarCtrl::OnMouseMove(UINT, CPoint point)
{
    int hit = HitTest(point.x, point.y);
    if (hit != m_nHover) {
        m_nHover = hit;
        Invalidate(FALSE);
    }
    // Capture lets the bar see the pointer leave: the first move outside any active button gives
    // -1, clears the hover look and releases it. While a button is held the capture stays, so that
    // the release arrives even outside the bar.
    if (hit >= 0 && !m_bCapture) {
        SetCapture();
        m_bCapture = TRUE;
    } else if (hit < 0 && m_bCapture && m_nPressed < 0) {
        m_bCapture = FALSE;
        ::ReleaseCapture();
    }
}

void CMetroBarCtrl::OnLButtonDown(UINT, CPoint point)
{
    int hit = HitTest(point.x, point.y);
    if (hit < 0)
        return;
    CMetroBarItem& item = m_items[hit];
    if (item.menuId == 0) {
        m_nPressed = m_nHover = hit;
        Invalidate(FALSE);
        if (!m_bCapture) {
            SetCapture();
            m_bCapture = TRUE;
        }
        return;
    }
    // The press that closed this button's drop-down reaches the bar after
    // the menu is gone; it must not open the menu again. A later press does.
    if (m_nMenuShowing == item.command && (LONG)(::GetMessageTime() - m_dwMenuClosed) <= 0)
        return;
    m_nMenuShowing = 0;
    m_nPressed = m_nHover = -1;
    UINT command = item.command;
    // The main bar hands the drop-down to the main window with a toolbar-style notification; any
    // other bar shows its menu itself.
    if (GetDlgCtrlID() == (int)IDC_METROBAR_MAIN) {
        NMTOOLBARA nm = {};
        nm.hdr.hwndFrom = m_hWnd;
        nm.hdr.idFrom = IDC_METROBAR_MAIN;
        nm.hdr.code = TBN_DROPDOWN;
        nm.iItem = (int)command;
        if (CWnd* main = AfxGetMainWnd())
            main->SendMessage(WM_NOTIFY, IDC_METROBAR_MAIN, (LPARAM)&nm);
    } else {
        ShowItemMenu(command, AfxGetMainWnd());
    }
}

void CMetroBarCtrl::OnLButtonUp(UINT, CPoint point)
{
    // The release ends the guard against reopening, so the next press on the same button opens its
    // menu.
    m_nMenuShowing = 0;
    int hit = HitTest(point.x, point.y);
    // The command runs only when the release is over the button that was pressed; dragging off it
    // cancels.
    if (hit >= 0 && hit == m_nPressed) {
        const CMetroBarItem& item = m_items[hit];
        if (item.command != 0 && item.menuId == 0) {
            CWnd* target = CommandTarget();
            if (!target || !target->m_hWnd) {
                CFrameWnd* frame = FwGetParentFrame(this);
                target = frame;
            }
            if (target && target->m_hWnd)
                target->PostMessage(WM_COMMAND, MAKEWPARAM(item.command, 0), 0);
        }
    }
    m_nPressed = -1;
    m_nHover = hit;
    Invalidate(FALSE);
    if (hit < 0 && m_bCapture) {
        m_bCapture = FALSE;
        ::ReleaseCapture();
    } else if (m_bCapture && ::GetCapture() != m_hWnd) {
        // Takes back a capture lost since the flag was set; otherwise leaving the bar would go
        // unnoticed and the hover look would stay.
        SetCapture();
    }
}

void CMetroBarCtrl::ShowItemMenu(UINT command, CWnd* target)
{
    int index = FindItem(command);
    if (index < 0 || m_items[index].menuId == 0 || !m_hWnd)
        return;
    CMetroBarItem& item = m_items[index];
    RECT r = item.rect;
    ClientToScreen(&r);
    m_nMenuShowing = command;
    SetItemChecked(command, TRUE);
    // Paints the pressed look now, since the menu's own message loop starts before this method
    // returns.
    UpdateWindow();
    // A tooltip shown or due now would lie over the menu: the bar has none
    // while the menu is open (a deactivated tooltip still shows one that was
    // due under Wine).
    if (m_toolTip.m_hWnd)
        ClearToolTips();
    bool right = item.kind == METRO_KIND_RIGHT;
    // A right-hand button's menu lines up with the button's right edge and extends to the left.
    int x = right ? r.right : r.left;
    int y = r.bottom;
    UINT align = right ? TPM_RIGHTALIGN : TPM_LEFTALIGN;
    if (!target)
        target = AfxGetMainWnd();
    if (item.menuId == METRO_MENU_BY_PAGE) {
        if (CMetroBarPage* page = GetMetroBarPage())
            page->OnToolbarDropDown(x, y, target, &item);
    } else {
        CMetroMenu menu;
        if (menu.LoadMenu(item.menuId)) {
            menu.MakeOwnerDraw(&menu, 1);
            CMenu* sub = menu.GetSubMenu(0);
            if (sub && target) {
                // The items show the states the commands' update handlers give.
                menu.UpdateCommandUI(target);
                // The previous menu is put back afterwards, so a menu opened while another is
                // showing leaves the outer one active.
                CMetroMenu* previous = ActiveOwnerDrawMenu;
                ActiveOwnerDrawMenu = &menu;
                sub->TrackPopupMenu(align | TPM_LEFTBUTTON, x, y, target);
                ActiveOwnerDrawMenu = previous;
            }
        }
    }
    // Same millisecond clock as the message times that OnLButtonDown compares it with.
    m_dwMenuClosed = ::GetTickCount();
    if (m_hWnd)
        UpdateToolTips();
    // The item may be gone if the command changed the page.
    POINT cursor;
    ::GetCursorPos(&cursor);
    ::ScreenToClient(m_hWnd, &cursor);
    // Looks the button up again by command, since its old index and reference may no longer be
    // valid. The guard stays only while the pointer is over that button; elsewhere there is no
    // repeated press to hold back.
    int now = FindItem(command);
    if (now < 0 || HitTest(cursor.x, cursor.y) != now)
        m_nMenuShowing = 0;
    SetItemChecked(command, FALSE);
}

// ---- CMetroBar ----

BEGIN_MESSAGE_MAP(CMetroBar, CDialogBar)
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CMetroBar::OnInitDialog()
{
    int height = m_mainBar.GetBarSize().cy + m_nMarginTop + m_nMarginBottom;
    RECT parent = {0, 0, 0, 0};
    if (HWND p = ::GetParent(m_hWnd))
        ::GetClientRect(p, &parent);
    // The extra pixel row is for the line along the bottom edge: a bar height of 35 without
    // margins makes the dialog 36 high. OnSize takes the row off again.
    m_sizeDefault = CSize(parent.right - parent.left, height + 1);
    SetWindowPos(nullptr, 0, 0, parent.right - parent.left, height + 1, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    // The window commands' control stays a plain hidden button, without
    // font, tooltip window or layout, unless the bar shows them.
    m_windowBar.m_metrics.showCaptions = false;
    m_windowBar.m_metrics.iconWidth = m_windowBar.m_metrics.iconHeight = 16;
    if (m_bShowWindowCommands && m_windowBar.Attach(IDC_METROBAR_WINDOW, this)) {
        CMetroBarMetrics& w = m_windowBar.m_metrics;
        // These values must follow Attach, whose font measurement would overwrite them.
        w.inset = 2;
        // Leaves a band of 18, the 16-pixel icon plus two margins of 1: height 36 gives 9 + 18 +
        // 9.
        w.vSpacing = (height - 18) / 2;
        w.spacing = 1;
        w.vMargin = 1;
        m_windowBar.m_nHeight = height;
        for (UINT command : {53327u, 53325u, 53329u})
            m_windowBar.AddItem(command, 0, TRUE);
        // Three buttons with pictures take 16 + 2 * (2 + 1) = 22 pixels each, 66 in all. PlaceBars
        // and GetMinimumLength reserve this width.
        m_windowBarSize = m_windowBar.Layout();
    } else if (HWND plain = ::GetDlgItem(m_hWnd, IDC_METROBAR_WINDOW)) {
        ::ShowWindow(plain, SW_HIDE);
    }
    m_mainBar.Attach(IDC_METROBAR_MAIN, this);
    PlaceBars(parent.right - parent.left, height);
    return TRUE;
}

void CMetroBar::PlaceBars(int width, int height)
{
    // Either control may be missing: WM_SIZE can come before they are attached, and the window
    // commands may be switched off.
    if (m_windowBar.m_hWnd)
        m_windowBar.SetWindowPos(nullptr, width - m_windowBarSize.cx - 10, 0, m_windowBarSize.cx, m_windowBarSize.cy,
                                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_mainBar.m_hWnd) {
        // With width 800, a window bar of 66 and no left margin, the window bar starts at 724, the
        // dividing line stands at 714 and the main bar ends at 703.
        int w = m_bShowWindowCommands ? width - m_windowBarSize.cx - 31 : width - m_nMarginLeft - m_nMarginRight;
        m_mainBar.SetWindowPos(nullptr, m_nMarginLeft, m_nMarginTop, w > 0 ? w : 0, height,
                               SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

int CMetroBar::GetMinimumLength()
{
    int length = m_mainBar.GetMinimumWidth();
    // The same allowances as in PlaceBars; change both together, or the buttons no longer fit at
    // the minimum length.
    if (m_bShowWindowCommands)
        return length + m_windowBarSize.cx + 31;
    return length + m_nMarginLeft + m_nMarginRight;
}

void CMetroBar::OnSize(UINT, int cx, int cy)
{
    Default();
    PlaceBars(cx, cy - 1 > 0 ? cy - 1 : 0);
}

void CMetroBar::OnDestroy()
{
    if (m_mainBar.m_hWnd)
        m_mainBar.DestroyWindow();
    if (m_windowBar.m_hWnd)
        m_windowBar.DestroyWindow();
    CControlBar::OnDestroy();
}

BOOL CMetroBar::OnEraseBkgnd(CDC* dc)
{
    RECT client;
    GetClientRect(&client);
    CDCState state(dc);
    for (CMetroBarCtrl* bar : {&m_mainBar, &m_windowBar}) {
        if (!bar->m_hWnd || !bar->IsWindowVisible())
            continue;
        RECT r;
        bar->GetWindowRect(&r);
        ScreenToClient(&r);
        // The controls paint their whole area themselves, so their rectangles are kept out of the
        // background fill; otherwise they would flash at each erase.
        dc->ExcludeClipRect(r.left, r.top, r.right, r.bottom);
    }
    COLORREF color = m_mainBar.m_colors.bar;
    if (GetThemeStyle(THEME_STYLE_BAR_GRADIENT))
        FillGradient(dc, color, 1, 0, 0, client.right, client.bottom);
    else
        dc->FillSolidRect(&client, color);
    CPen pen(PS_SOLID, 1, GetThemeColor(THEME_FRAME_LINE));
    CDCSelect line(dc, &pen);
    if (m_bShowWindowCommands && m_windowBar.m_hWnd) {
        RECT r;
        m_windowBar.GetWindowRect(&r);
        ScreenToClient(&r);
        ::MoveToEx(dc->m_hDC, r.left - 10, client.top, nullptr);
        ::LineTo(dc->m_hDC, r.left - 10, client.bottom);
    }
    if (GetThemeStyle(THEME_STYLE_BAR_LINE)) {
        ::MoveToEx(dc->m_hDC, client.left, client.bottom - 1, nullptr);
        ::LineTo(dc->m_hDC, client.right, client.bottom - 1);
    }
    return TRUE;
}

void CMetroBar::OnUpdateCmdUI(CFrameWnd* target, BOOL)
{
    // Commands without a handler keep their state whatever the frame asks, since the second
    // argument is not passed on. Without window commands the second bar has no buttons from
    // OnInitDialog, and its loop does nothing.
    m_mainBar.UpdateCommandUI(target);
    m_windowBar.UpdateCommandUI(target);
}

/*
 * Runs a virtual report list whose content lives in m_store. The list view works with display
 * positions, which m_store.RowAt turns into store rows, so a sort changes only that mapping and a
 * repaint shows it. Changes of state pass through SetRowState, which updates the store and redraws
 * the one row. Painting runs from DrawItem through DrawCell to GetCellColors and DrawCellImages,
 * with a RowPaint carrying what the cells share. Size changes post a refit, which spreads the
 * columns over the client width until the user drags a divider. Columns must be set before they
 * are defined, and UpdateItemCount must follow the adding of rows.
 */
#include "ui/lists/newlistctrl6.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "base/syshelpers.h"
#include "ui/core/bitmapx.h"
#include "ui/core/theme.h"
#include "ui/lists/columnwnd.h"
#include "ui/lists/listfit.h"
#include "ui/lists/listkeys.h"
#include "ui/lists/newlistctrl2.h"

int g_nList6FontSize = -1;
int g_nList6RowSpace = 6;
int g_nList6AverageCharWidth = -1;

namespace {

const UINT kCheckStrip = 24694;
const UINT kRatingStrip = 24710;
// DrawCellImages draws image state + 6, so the states 0 to 2 use the last three of the nine.
const int kCheckImages = 9;
const COLORREF kMaskColor = RGB(128, 0, 128);
const COLORREF kDefaultColumnText = 0x141414;

int FontSize()
{
    // The unset value is mapped to 90 without writing the global; DrawItem is what replaces it.
    return g_nList6FontSize < 0 ? 90 : g_nList6FontSize;
}

// The smallest symbol size for a font size in tenths of a point: 90 gives 16, 100 gives 20, 110
// gives 24.
int MinimumImageSize(int fontSize)
{
    return fontSize <= 90 ? 16 : (fontSize <= 100 ? 20 : 24);
}

}  // namespace

BEGIN_MESSAGE_MAP(CNewListCtrl6, CListCtrl)
    // void OnGetDispInfoA(NMHDR*, LRESULT*)
    ON_NOTIFY_REFLECT(LVN_GETDISPINFOA, OnGetDispInfoA)
    // void OnGetDispInfoW(NMHDR*, LRESULT*)
    ON_NOTIFY_REFLECT(LVN_GETDISPINFOW, OnGetDispInfoW)
    // void OnFindItem(NMHDR*, LRESULT*)
    ON_NOTIFY_REFLECT(LVN_ODFINDITEMA, OnFindItem)
    // void OnFindItemW(NMHDR*, LRESULT*)
    ON_NOTIFY_REFLECT(LVN_ODFINDITEMW, OnFindItemW)
    // void OnColumnClick(NMHDR*, LRESULT*)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
    // BOOL OnItemChanged(NMHDR*, LRESULT*)
    ON_NOTIFY_REFLECT_EX(LVN_ITEMCHANGED, OnItemChanged)
    // BOOL OnRightClick(NMHDR*, LRESULT*)
    ON_NOTIFY_REFLECT_EX(NM_RCLICK, OnRightClick)
    // void OnLButtonDown(UINT, CPoint)
    ON_WM_LBUTTONDOWN()
    // BOOL OnEraseBkgnd(CDC*)
    ON_WM_ERASEBKGND()
    // LRESULT OnSetFont(WPARAM, LPARAM)
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    // void OnSize(UINT, int, int)
    ON_WM_SIZE()
    // LRESULT OnRefit(WPARAM, LPARAM)
    ON_MESSAGE(WM_LIST_REFIT, OnRefit)
END_MESSAGE_MAP()

CNewListCtrl6::CNewListCtrl6()
    : m_nSmallSymbols(GetThemeBitmap(THEME_BMP_SMALL_SYMBOLS)), m_nLargeSymbols(GetThemeBitmap(THEME_BMP_LARGE_SYMBOLS))
{
    TEXTMETRICA tm = {};
    GetFontTextMetrics(&tm, FontSize(), GetUIFontName());
    // Four fifths of the text height, but not below 16: a height of 15 gives 16, a height of 25
    // gives 20.
    m_nCheckSize = std::max<int>(16, tm.tmHeight * 4 / 5);
    CNewBitmapX strip;
    if (strip.LoadBitmap(kCheckStrip)) {
        // The strip is scaled only for larger boxes; at 16 it is used as loaded.
        if (m_nCheckSize > 16)
            strip.Resize(kMaskColor, -1, m_nCheckSize);
        if (m_checkImages.Create(m_nCheckSize, m_nCheckSize, ILC_COLOR24 | ILC_MASK, kCheckImages, 1))
            m_checkImages.Add(&strip, kMaskColor);
    }
}

CNewListCtrl6::~CNewListCtrl6() = default;

int CNewListCtrl6::GetRowHeight()
{
    const int size = FontSize();
    TEXTMETRICA tm = {};
    GetFontTextMetrics(&tm, size, GetUIFontName());
    // A side effect DrawItem depends on: the gap between images and text is derived from this
    // width.
    g_nList6AverageCharWidth = tm.tmAveCharWidth;
    const int h = tm.tmHeight;
    const int e = tm.tmExternalLeading;
    // With a text height of 15, no leading, a row space of 6 and the 16 pixel minimum: max(21, 16)
    // + 2 = 23 pixels.
    return std::max(g_nList6RowSpace + e + h, std::max(h, MinimumImageSize(size))) + h / 6;
}

void CNewListCtrl6::MeasureItem(LPMEASUREITEMSTRUCT mis)
{
    mis->itemHeight = static_cast<UINT>(GetRowHeight());
}

// Takes over a list control from a dialog template. The font is set last, because setting it also
// makes the list view measure its rows again.
BOOL CNewListCtrl6::Attach(UINT id, CWnd* parent)
{
    if (!SubclassDlgItem(id, parent))
        return FALSE;
    // The list view takes LVS_OWNERDATA only at creation: the template must
    // carry it already.
    ModifyStyle(WS_BORDER, LVS_OWNERDATA | LVS_SHOWSELALWAYS, SWP_FRAMECHANGED);
    const DWORD ex = GetExtendedStyle();
    // Drawing and hit testing look only at this flag, so whoever switches LVS_EX_CHECKBOXES on or
    // off later must set the flag as well.
    m_bCheckBoxes = (ex & LVS_EX_CHECKBOXES) ? 1 : 0;
    SetExtendedStyle(ex | LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES | LVS_EX_GRIDLINES);
    m_bRepaintOnScroll = 1;
    // WM_SETFONT does not copy the font, so it is held in a member that lives as long as the list
    // object.
    m_font.CreatePointFont(FontSize(), GetUIFontName());
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), TRUE);
    return TRUE;
}

// An owner-drawn list view asks for its row height only at certain moments. The made-up
// WM_WINDOWPOSCHANGED with the unchanged size makes it send WM_MEASUREITEM again, so that the
// height follows the new font.
LRESULT CNewListCtrl6::OnSetFont(WPARAM, LPARAM)
{
    const LRESULT result = Default();
    RECT r = {};
    GetWindowRect(&r);
    WINDOWPOS pos = {};
    pos.hwnd = m_hWnd;
    pos.cx = r.right - r.left;
    pos.cy = r.bottom - r.top;
    pos.flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    SendMessage(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    return result;
}

// ---- filling

void CNewListCtrl6::SetColumns(int count)
{
    count = std::max(0, count);
    if (m_hWnd) {
        // Columns go from the end: the count is lowered first, so its new value is the index of
        // the last column. Adding uses the old count as the new index.
        while (m_nColumns > count)
            DeleteColumn(--m_nColumns);
        while (m_nColumns < count)
            InsertColumn(m_nColumns++, "", LVCFMT_LEFT, 80);
    }
    m_nColumns = count;
    // The store and the four arrays take the same size, because DefineColumn checks its index only
    // against m_nColumns before writing to them.
    m_store.SetColumnCount(count);
    m_sortKinds.SetSize(count);
    m_widths.SetSize(count);
    const INT_PTR old = m_crColumnBack.GetSize();
    m_crColumnBack.SetSize(count);
    m_crColumnText.SetSize(count);
    // Only the new columns get default colours. Going from 3 to 5 sets entries 3 and 4; when
    // shrinking, the loop does not run and the remaining columns keep theirs.
    for (INT_PTR i = old; i < count; ++i) {
        m_crColumnBack[i] = m_crBackground;
        m_crColumnText[i] = kDefaultColumnText;
    }
}

// Sets one column in the arrays and, if there is a window, in the list view. It does not create
// columns, so an index not covered by SetColumns fails.
BOOL CNewListCtrl6::DefineColumn(int column, const char* title, int format, UINT sortKind, UINT width, COLORREF back,
                                 COLORREF text)
{
    if (column < 0 || column >= m_nColumns)
        return FALSE;
    m_sortKinds[column] = sortKind;
    // Kept apart from the list view's current width: FitColumnsToWidth starts from this natural
    // width each time, so repeated fittings do not add up.
    m_widths[column] = width;
    m_crColumnBack[column] = back;
    m_crColumnText[column] = text;
    if (m_hWnd) {
        LVCOLUMNA col = {};
        col.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
        col.fmt = format;
        col.cx = static_cast<int>(width);
        // The structure serves reading and writing alike and has a non-const pointer; when a
        // column is set the text is only read. A null title becomes an empty one.
        col.pszText = const_cast<char*>(title ? title : "");
        SetColumn(column, &col);
    }
    return TRUE;
}

int CNewListCtrl6::AddRow(const char* text, int image, DWORD state)
{
    return m_store.AddRow(text, image, state);
}

void CNewListCtrl6::ClearRows()
{
    // The store is emptied first, so that the count passed on is the new one.
    m_store.ClearRows();
    UpdateItemCount();
}

void CNewListCtrl6::UpdateItemCount()
{
    // The flag stops the list view from repainting everything, so when contents change under an
    // equal count the caller has to redraw, as OnColumnClick does.
    if (m_hWnd)
        SetItemCountEx(m_store.GetShownCount(), LVSICF_NOINVALIDATEALL);
}

// ---- cells and states

UINT CNewListCtrl6::GetSortKind(int column) const
{
    return column >= 0 && column < m_sortKinds.GetSize() ? m_sortKinds[column] : 0;
}

COLORREF CNewListCtrl6::GetColumnBack(int column) const
{
    return column >= 0 && column < m_crColumnBack.GetSize() ? m_crColumnBack[column] : m_crBackground;
}

COLORREF CNewListCtrl6::GetColumnText(int column) const
{
    return column >= 0 && column < m_crColumnText.GetSize() ? m_crColumnText[column] : kDefaultColumnText;
}

void CNewListCtrl6::GetCellText(CString& out, int position, int column) const
{
    // Callers speak in display positions; after a sort, position 0 can be a different store row.
    out = m_store.GetText(m_store.RowAt(position), column);
}

int CNewListCtrl6::GetCheck(int position) const
{
    return List6CheckState(m_store.GetState(m_store.RowAt(position)));
}

void CNewListCtrl6::SetCheck(int position, int state)
{
    // Reads the whole state word, replaces the check in it and writes it back, so that SetRowState
    // is the one place that stores and redraws.
    SetRowState(position, List6WithCheck(m_store.GetState(m_store.RowAt(position)), state));
}

void CNewListCtrl6::SetRowState(int position, DWORD state)
{
    // Nothing is redrawn if the store does not take the state.
    if (!m_store.SetState(m_store.RowAt(position), state))
        return;
    // While m_bAutoRedraw is off the caller does the repainting, which spares a redraw per row
    // during bulk changes.
    if (m_bAutoRedraw && m_hWnd && IsWindowVisible())
        RedrawItems(position, position);
}

BOOL CNewListCtrl6::IsIndented(int position) const
{
    return (m_store.GetState(m_store.RowAt(position)) & LIST6_INDENT) ? TRUE : FALSE;
}

void CNewListCtrl6::ToggleCheck(int position)
{
    // Positions outside the shown rows are ignored, among them the -1 of a hit test that found
    // nothing.
    if (position < 0 || position >= m_store.GetShownCount())
        return;
    SetCheck(position, NextList6CheckState(GetCheck(position), m_bThreeStateChecks != 0));
}

int CNewListCtrl6::FindText(const char* prefix, int column, int start) const
{
    return m_store.FindText(prefix, column, start);
}

void CNewListCtrl6::SortByColumn(int column)
{
    // Reorders the store only. The list view keeps showing the old order until its rows are
    // redrawn.
    m_store.Sort(column, static_cast<int>(GetSortKind(column)), m_bSortByRowKeys != 0);
}

// ---- owner data

void CNewListCtrl6::OnGetDispInfoA(NMHDR* header, LRESULT* result)
{
    // Answers the list view's question for one cell, filling in only what the mask asks for. The
    // item number is a display position and is turned into a store row first.
    LVITEMA& item = reinterpret_cast<NMLVDISPINFOA*>(header)->item;
    const int row = m_store.RowAt(item.iItem);
    // Copies at most cchTextMax - 1 characters and always ends the string, so a long text is cut
    // and not written past the buffer.
    if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0)
        lstrcpynA(item.pszText, m_store.GetText(row, item.iSubItem), item.cchTextMax);
    if (item.mask & LVIF_IMAGE)
        item.iImage = m_store.GetRowImage(row);
    if (m_bCheckBoxes) {
        item.mask |= LVIF_STATE;
        item.stateMask = LVIS_STATEIMAGEMASK;
        // State images here are 1 for empty and 2 for both ticked and mixed. The mixed box is
        // shown only by DrawCellImages, which reads the store.
        item.state = INDEXTOSTATEIMAGEMASK(List6CheckState(m_store.GetState(row)) ? 2 : 1);
    }
    *result = 0;
}

void CNewListCtrl6::OnGetDispInfoW(NMHDR* header, LRESULT* result)
{
    LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(header)->item;
    const int row = m_store.RowAt(item.iItem);
    if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
        const CString& text = m_store.GetText(row, item.iSubItem);
        // One character is held back for the terminator, which the conversion does not write
        // because it is given a length. A result of 0 leaves an empty string.
        const int n = ::MultiByteToWideChar(CP_ACP, 0, text, text.GetLength(), item.pszText, item.cchTextMax - 1);
        item.pszText[n > 0 ? n : 0] = 0;
    }
    if (item.mask & LVIF_IMAGE)
        item.iImage = m_store.GetRowImage(row);
    if (m_bCheckBoxes) {
        item.mask |= LVIF_STATE;
        item.stateMask = LVIS_STATEIMAGEMASK;
        item.state = INDEXTOSTATEIMAGEMASK(List6CheckState(m_store.GetState(row)) ? 2 : 1);
    }
    *result = 0;
}

namespace {

// A text search: the list view's own type-ahead may send LVFI_PARTIAL
// without LVFI_STRING.
bool IsTextSearch(UINT flags)
{
    return (flags & (LVFI_STRING | LVFI_PARTIAL)) != 0;
}

}  // namespace

// Type-ahead looks in the column sorted last; until a header has been clicked or m_nSortColumn
// set, the answer is -1 for "not found". A negative start is raised to 0.
void CNewListCtrl6::OnFindItem(NMHDR* header, LRESULT* result)
{
    NMLVFINDITEMA* find = reinterpret_cast<NMLVFINDITEMA*>(header);
    *result = -1;
    if (IsTextSearch(find->lvfi.flags) && find->lvfi.psz && m_nSortColumn >= 0)
        *result = FindText(find->lvfi.psz, m_nSortColumn, std::max(0, find->iStart));
}

void CNewListCtrl6::OnFindItemW(NMHDR* header, LRESULT* result)
{
    NMLVFINDITEMW* find = reinterpret_cast<NMLVFINDITEMW*>(header);
    *result = -1;
    if (!IsTextSearch(find->lvfi.flags) || !find->lvfi.psz || m_nSortColumn < 0)
        return;
    char prefix[260] = "";
    // Converts with the terminator included. A prefix that does not fit into the buffer gives 0,
    // and the answer stays -1.
    if (::WideCharToMultiByte(CP_ACP, 0, find->lvfi.psz, -1, prefix, sizeof(prefix), nullptr, nullptr) > 0)
        *result = FindText(prefix, m_nSortColumn, std::max(0, find->iStart));
}

void CNewListCtrl6::OnColumnClick(NMHDR* header, LRESULT* result)
{
    // Remembered for more than the sort: OnFindItem and OnFindItemW search this column.
    m_nSortColumn = reinterpret_cast<NMLISTVIEW*>(header)->iSubItem;
    SortByColumn(m_nSortColumn);
    if (m_bAutoRedraw) {
        // The count has not changed and UpdateItemCount does not invalidate, so the reordered rows
        // appear only through the RedrawItems that follows.
        UpdateItemCount();
        RedrawItems(0, m_store.GetShownCount());
    }
    *result = 0;
}

// Turns state changes into posted messages, which the parent handles after the list view has
// finished its change. Returning FALSE lets the parent receive the original notification too.
BOOL CNewListCtrl6::OnItemChanged(NMHDR* header, LRESULT*)
{
    NMLISTVIEW* nm = reinterpret_cast<NMLISTVIEW*>(header);
    if (!(nm->uChanged & LVIF_STATE))
        return FALSE;
    HWND parent = ::GetParent(m_hWnd);
    const LPARAM id = static_cast<LPARAM>(GetDlgCtrlID());
    const bool selected = (nm->uNewState & LVIS_SELECTED) != 0;
    // The XOR is non-zero only if the selected bit itself changed. Moving the selection from row 3
    // to row 5 therefore posts -1 for the one and 5 for the other.
    if ((nm->uOldState ^ nm->uNewState) & LVIS_SELECTED) {
        ::PostMessageA(parent, WM_USER + 102, selected ? nm->iItem : -1, id);
        ::PostMessageA(parent, WM_USER + 103, selected ? nm->iItem : -1, id);
        // Leaves here so that WM_USER + 103 is not posted a second time below; a change of focus
        // alone reaches only that last post.
        return FALSE;
    }
    ::PostMessageA(parent, WM_USER + 103, nm->iItem, id);
    return FALSE;
}

BOOL CNewListCtrl6::OnRightClick(NMHDR*, LRESULT* result)
{
    // Without a menu the notification stays unhandled and goes on to the parent.
    if (!m_nContextMenu)
        return FALSE;
    POINT screen = {};
    ::GetCursorPos(&screen);
    POINT client = screen;
    // HitTest needs client coordinates, while the menu and the message to the parent use the
    // screen position, so both are kept.
    ScreenToClient(&client);
    LVHITTESTINFO hit = {};
    hit.pt = client;
    const int item = HitTest(&hit);
    if (item >= 0)
        SendMessage(LVM_SETSELECTIONMARK, 0, item);
    *result = 0;
    // The coordinates are packed into 16 bits each. The receiver must read them as signed, or a
    // monitor left of or above the main one gives wrong positions.
    if (m_nContextMenu == kList6ParentMenu) {
        ::PostMessageA(::GetParent(m_hWnd), WM_LIST6_CONTEXTMENU, static_cast<WPARAM>(GetDlgCtrlID()),
                       MAKELPARAM(screen.x, screen.y));
        return TRUE;
    }
    CMenu menu;
    // If no menu could be attached nothing is shown, yet the click still counts as handled.
    if (menu.Attach(LoadContextMenu(m_nContextMenu)))
        TrackListContextMenu(this, menu.m_hMenu, m_pMenuOwner, m_bOnPage, screen);
    return TRUE;
}

HMENU CNewListCtrl6::LoadContextMenu(UINT menuId)
{
    // Looks in the program's own executable; a menu kept in a DLL needs an override.
    return ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(menuId));
}

// Keys of the list itself: copy, paste and the key map (no Delete or Enter
// commands here).
BOOL CNewListCtrl6::PreTranslateMessage(MSG* msg)
{
    // Only keys aimed at the list itself count, so typing in a child window such as a label editor
    // is not taken for a command.
    if (msg->message != WM_KEYDOWN || msg->hwnd != m_hWnd)
        return CListCtrl::PreTranslateMessage(msg);
    CListKeyCommands commands;
    commands.m_nCopy = m_nCopyCommand;
    commands.m_nPaste = m_nPasteCommand;
    // GetKeyState is negative while the key is held down.
    const UINT command = ChooseListKeyCommand(static_cast<UINT>(msg->wParam), ::GetKeyState(VK_CONTROL) < 0,
                                              ::GetKeyState(VK_SHIFT) < 0, commands, m_keyCommands);
    if (command == 0)
        return CListCtrl::PreTranslateMessage(msg);
    ::PostMessageA(::GetParent(m_hWnd), WM_COMMAND, command, 0);
    // TRUE stops the message here, so the list view does not act on the same key as well.
    return TRUE;
}

BOOL CNewListCtrl6::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
    // The header is a child of the list view, so its notifications arrive here. Both the ANSI and
    // the wide code are checked, since which one comes depends on the header. Once set, the flag
    // turns off the automatic fitting.
    if (header && (header->code == HDN_BEGINTRACKA || header->code == HDN_BEGINTRACKW))
        m_bUserResized = 1;
    return CListCtrl::OnNotify(wParam, lParam, result);
}

// The fitting runs after the parent's layout is complete.
void CNewListCtrl6::OnSize(UINT, int cx, int cy)
{
    Default();
    RECT window = {};
    GetWindowRect(&window);
    // Fitting can show or hide a scroll bar, which sends another WM_SIZE with the outer rectangle
    // unchanged. Comparing that rectangle keeps this from posting refits without end.
    if (!::EqualRect(&window, &m_rcLastWindow)) {
        m_rcLastWindow = window;
        PostMessage(WM_LIST_REFIT, static_cast<WPARAM>(cx), static_cast<LPARAM>(cy));
    }
}

// Fitted to the size the list has now: a refit posted for an earlier size
// (the page's template size before its host sized it) is stale.
LRESULT CNewListCtrl6::OnRefit(WPARAM, LPARAM)
{
    FitColumnsToWidth(-1, -1);
    return 0;
}

// Spreads the natural widths over the room available and applies them to the list view and, if
// there is one, to the column window.
void CNewListCtrl6::FitColumnsToWidth(int cx, int cy)
{
    static const int s_scrollBar = ::GetSystemMetrics(SM_CXVSCROLL);
    if (m_bUserResized || m_nColumns <= 0 || !m_hWnd)
        return;
    int width = cx;
    if (cx < 0 || cy < 0) {
        RECT client = {};
        GetClientRect(&client);
        width = client.right - client.left;
    }
    // The scroll bar's room is always kept.
    if (width <= s_scrollBar)
        return;
    std::vector<int> natural;
    // A column without an entry counts as 0 wide.
    for (int i = 0; i < m_nColumns; ++i)
        natural.push_back(i < m_widths.GetSize() ? static_cast<int>(m_widths[i]) : 0);
    // The vertical scroll bar's width is taken off even while no bar shows: a client width of 500
    // and a bar of 17 leave 483, so a bar that appears later does not force a horizontal one.
    CListFitResult fit = FitListColumns(natural, width - s_scrollBar, 0, m_nStretchColumn);
    if (!fit.m_bApplied)
        return;
    CColumnWnd* bar = m_pColumnWnd && m_pColumnWnd->m_hWnd ? m_pColumnWnd : nullptr;
    if (bar)
        bar->m_nOffset = 0;
    HWND header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER, 0, 0));
    // WM_SETREDRAW with TRUE also makes a window visible, so redrawing is switched off and on only
    // when both windows are visible already.
    const bool freeze = IsWindowVisible() && header && ::IsWindowVisible(header);
    if (freeze) {
        SendMessage(WM_SETREDRAW, FALSE, 0);
        ::SendMessageA(header, WM_SETREDRAW, FALSE, 0);
    }
    for (int i = 0; i < m_nColumns; ++i) {
        // Kept between 0 and 32767, whatever the fitting returns.
        const int w = std::min(std::max(fit.m_widths[static_cast<size_t>(i)], 0), 0x7FFF);
        // Unchanged columns are skipped, as setting a width costs a layout even when the value is
        // the same.
        if (GetColumnWidth(i) != w)
            SetColumnWidth(i, w);
        // The column window has a fixed number of cells; columns beyond it are set only in the
        // list view.
        if (bar && i < kColumnWndCells)
            bar->m_nCellWidth[i] = w;
    }
    if (freeze) {
        ::SendMessageA(header, WM_SETREDRAW, TRUE, 0);
        SendMessage(WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(header, nullptr, FALSE);
        // Changes made while redrawing was off left nothing marked for painting, so the header and
        // the list are both invalidated.
        Invalidate(FALSE);
    }
    if (fit.m_bStretched && bar)
        bar->RedrawWindow();
}

// Toggles a clicked check box and then lets the list view handle the click, so that a row can be
// ticked and selected at once.
void CNewListCtrl6::OnLButtonDown(UINT, CPoint point)
{
    int boxRow = -1;
    if (m_bCheckBoxes) {
        LVHITTESTINFO hit = {};
        hit.pt = point;
        const int item = HitTest(&hit);
        RECT bounds = {};
        if (item >= 0 && item < m_store.GetShownCount() && GetItemRect(item, &bounds, LVIR_BOUNDS)) {
            int left = bounds.left;
            // The drawn indent pushes the box right: by 16 + 4 = 20 pixels for 16 pixel symbols.
            if (IsIndented(item))
                left += m_nImageSize + m_nImageSize / 4;
            // Centred as when drawn: a 16 pixel box in a row of 23 starts 3 pixels below the top.
            const int top = bounds.top + (bounds.bottom - bounds.top - m_nCheckSize) / 2;
            if (point.x >= left && point.x < left + m_nCheckSize && point.y >= top && point.y < top + m_nCheckSize)
                boxRow = item;
        }
    }
    if (boxRow >= 0)
        ToggleCheck(boxRow);
    Default();
    // The list view takes a click on a row's check box as one on its state
    // image and leaves the selection; the click selects the row as any other.
    if (boxRow >= 0 && m_hWnd && !(GetItemState(boxRow, LVIS_SELECTED) & LVIS_SELECTED)) {
        // Index -1 addresses every row, so the old selection is cleared before this row gets
        // selection and focus.
        SetItemState(-1, 0, LVIS_SELECTED);
        SetItemState(boxRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // The mark is where a later Shift+click starts its range.
        SendMessage(LVM_SETSELECTIONMARK, 0, boxRow);
    }
}

BOOL CNewListCtrl6::OnEraseBkgnd(CDC* dc)
{
    RECT client = {};
    GetClientRect(&client);
    bool any = false;
    // If each column has the list background, the strips are skipped and one fill is enough.
    for (int i = 0; i < m_nColumns && !any; ++i)
        any = GetColumnBack(i) != m_crBackground;
    CDCState saved(dc);
    CHeaderCtrl* header = GetHeaderCtrl();
    if (any && header && header->m_hWnd) {
        RECT head = {};
        header->GetWindowRect(&head);
        ScreenToClient(&head);
        const int top = std::max<int>(0, head.bottom);
        const int scroll = GetScrollPos(SB_HORZ);
        for (int i = 0; i < m_nColumns; ++i) {
            RECT item = {};
            if (!header->GetItemRect(i, &item))
                continue;
            // Header rectangles ignore horizontal scrolling, so the scroll position is taken off.
            // Each painted strip is then cut from the clip region, and the last fill covers only
            // the rest without flicker.
            RECT strip = {item.left - scroll, top, item.right - scroll, client.bottom};
            dc->FillSolidRect(&strip, GetColumnBack(i));
            ::ExcludeClipRect(dc->m_hDC, strip.left, strip.top, strip.right, strip.bottom);
        }
    }
    dc->FillSolidRect(&client, m_crBackground);
    return TRUE;
}

// ---- drawing

HFONT CNewListCtrl6::GetRowFont(bool bold, bool strike)
{
    const int size = FontSize();
    // The four fonts are kept between rows and made again only when the font size changes. Callers
    // should ask for the handle each time, as DrawCell does, since such a rebuild replaces them.
    if (m_nRowFontSize != size || !m_rowFonts[0].GetSafeHandle()) {
        const CString face = GetUIFontName();
        for (int i = 0; i < 4; ++i) {
            CXFont& font = m_rowFonts[i];
            // The index is made of bits: 1 for bold, 2 for strike-out. Bold and struck together is
            // 3.
            if (i & 1)
                font.CreateBoldPointFont(size, face);
            else
                font.CreatePointFont(size, face);
            if (i & 2) {
                // Strike-out is added by reading back the font just made and creating it again
                // with that attribute set.
                LOGFONTA lf = {};
                font.GetLogFont(&lf);
                lf.lfStrikeOut = TRUE;
                font.CreateFontIndirect(&lf);
            }
        }
        m_nRowFontSize = size;
    }
    return m_rowFonts[(bold ? 1 : 0) | (strike ? 2 : 0)];
}

void CNewListCtrl6::BuildImages()
{
    if (m_bImagesBuilt)
        return;
    // Set at the first paint, so the strip ids and m_nRatingColumn must be in place before it;
    // later changes have no effect here.
    m_bImagesBuilt = true;
    const int size = FontSize();
    TEXTMETRICA tm = {};
    GetFontTextMetrics(&tm, size, GetUIFontName());
    m_nImageSize = std::max<int>(MinimumImageSize(size), tm.tmHeight);
    const UINT strip = m_nLargeSymbols ? m_nLargeSymbols : m_nSmallSymbols;
    // A list that already has images keeps them, so an owner can supply its own before the first
    // paint.
    if (strip && !m_symbolImages.GetSafeHandle())
        m_symbolImages.CreateThemed(strip, m_crBackground, m_nImageSize);
    if (m_nColumnSymbols && !m_columnImages.GetSafeHandle())
        m_columnImages.CreateThemed(m_nColumnSymbols, m_crBackground, m_nImageSize);
    if (m_nRatingColumn >= 0 && !m_ratingImages.GetSafeHandle())
        m_ratingImages.CreateThemed(kRatingStrip, m_crBackground, m_nImageSize);
}

void CNewListCtrl6::DrawItem(LPDRAWITEMSTRUCT dis)
{
    const int position = static_cast<int>(dis->itemID);
    // Leaves out the "no item" id, which turns negative in the cast, and pure focus changes.
    if (position < 0 || !(dis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
        return;
    if (g_nList6FontSize < 0 || g_nList6AverageCharWidth < 0) {
        g_nList6FontSize = 90;
        // Called for the average character width it stores, not for the height; row.gap below
        // needs it.
        GetRowHeight();
    }
    RowPaint row;
    row.position = position;
    row.row = m_store.RowAt(position);
    row.state = m_store.GetState(row.row);
    // Must precede the gap, because m_nImageSize is 0 until the images are built.
    BuildImages();
    // Half a character or a quarter of a symbol, whichever is larger: a width of 5 and 16 pixel
    // symbols give max(2, 4) = 4.
    row.gap = std::max(g_nList6AverageCharWidth / 2, m_nImageSize / 4);

    row.dc = CDC::FromHandle(dis->hDC);
    CDCState saved(row.dc);
    row.dc->SetBkMode(TRANSPARENT);
    row.selected = (dis->itemState & ODS_SELECTED) != 0;
    row.rowColor = m_store.GetRowColor(row.row);
    // A row colour of 0 means none, so black cannot be used as one. Selection also switches the
    // row colour off.
    row.colored = !row.selected && row.rowColor != 0 && row.rowColor != m_crBackground;
    row.imageStyle = row.selected ? ILD_BLEND50 : ILD_TRANSPARENT;
    row.header = GetHeaderCtrl();
    GetItemRect(position, &row.bounds, LVIR_BOUNDS);
    GetItemRect(position, &row.icon, LVIR_ICON);

    for (int i = 0; i < std::max(1, m_nColumns); ++i)
        DrawCell(row, i);
    DrawDropLine(row);
}

void CNewListCtrl6::DrawCell(const RowPaint& row, int column)
{
    CDC* dc = row.dc;
    // Stays zeroed without a header, which gives left alignment.
    HDITEMA hd = {};
    hd.mask = HDI_FORMAT;
    if (row.header && row.header->m_hWnd)
        row.header->GetItem(column, &hd);
    const UINT align = (hd.fmt & HDF_RIGHT) ? DT_RIGHT : ((hd.fmt & HDF_CENTER) ? DT_CENTER : DT_LEFT);
    // A copy, because the colour tag and the rating are taken off the text before it is drawn and
    // the store must keep them.
    CString cell = m_store.GetText(row.row, column);
    // A strike column of -1 strikes the whole row; otherwise only that column's cell is struck.
    const bool strike = (row.state & LIST6_STRIKE) && (m_nStrikeColumn < 0 || m_nStrikeColumn == column);
    CDCSelect cellFont(dc->m_hDC, GetRowFont((row.state & LIST6_BOLD) != 0, strike));
    const int tag = m_bColorTags ? TakeList6ColorTag(cell) : 0;
    COLORREF back = 0, text = 0;
    GetCellColors(row, column, tag, back, text);
    RECT rc = {};
    GetSubItemRect(row.position, column, LVIR_LABEL, &rc);
    // The label rectangle of column 0 leaves out the check box and the icon, so it is widened to
    // the left before filling.
    if (column == 0)
        rc.left = m_bCheckBoxes ? row.bounds.left : row.icon.left;
    dc->FillSolidRect(&rc, back);
    DrawCellImages(row, column, cell, tag, rc);
    if (column == m_nImageColumn) {
        // The image column gets its left spacing from DrawCellImages, and column 0 needs none
        // added; the other columns get 5 pixels on each side.
        rc.right -= 5;
    } else if (column > 0) {
        rc.left += 5;
        rc.right -= 5;
    }
    dc->SetTextColor(text);
    dc->DrawText(cell, &rc, align | DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
}

// Selection first, then the row's own colour, then the column's; on a plain
// row the row's colour index or the cell's tag picks the text colour.
void CNewListCtrl6::GetCellColors(const RowPaint& row, int column, int tag, COLORREF& back, COLORREF& text) const
{
    back = GetColumnBack(column);
    text = GetColumnText(column);
    if (row.selected) {
        back = GetThemeColor(THEME_SELECTION_BACK);
        text = GetThemeColor(THEME_SELECTION_TEXT);
    } else if (row.colored) {
        back = row.rowColor;
        // The column's text colour may be unreadable on an arbitrary row colour, so the text
        // colour is chosen from that colour.
        text = GetContrastTextColor(row.rowColor);
    } else {
        COLORREF c = 0;
        // The row's colour index is asked first, and the cell's tag counts only when that index
        // yields no colour.
        if (GetList6TextColor(List6ColorIndex(row.state), &c) || GetList6TextColor(tag, &c))
            text = c;
    }
}

void CNewListCtrl6::DrawCellImages(const RowPaint& row, int column, CString& cell, int tag, RECT& rc)
{
    CDC* dc = row.dc;
    const int middle = (rc.top + rc.bottom) / 2;
    if (row.state & LIST6_INDENT)
        rc.left += m_nImageSize + row.gap;
    if (column == 0 && m_bCheckBoxes && m_checkImages.GetSafeHandle()) {
        // The box starts a sixth of its size from the edge, 2 pixels at size 16, and the cell then
        // moves on by one and a half sizes, 24 pixels.
        m_checkImages.Draw(dc, GetCheck(row.position) + 6,
                           CPoint(rc.left + m_nCheckSize / 6, middle - m_nCheckSize / 2), ILD_TRANSPARENT);
        rc.left += m_nCheckSize * 3 / 2;
    }
    // Tested before column 0, so a first column that is the rating column shows its rating in
    // place of the row's symbol. An empty cell there falls through to the branches below.
    if (column == m_nRatingColumn && !cell.IsEmpty()) {
        const int count = TakeList6Rating(cell);
        if (count > 0 && m_ratingImages.GetSafeHandle()) {
            // The condition as a whole selects the image: 1 if either the row's index or the
            // cell's tag is 3, otherwise 0.
            const int grey = List6ColorIndex(row.state) == 3 || tag == 3 ? 1 : 0;
            const int width = m_ratingImages.DrawRepeated(dc, grey, ILD_TRANSPARENT, count, rc.left + row.gap,
                                                          middle - m_nImageSize / 2);
            rc.left += width + row.gap;
        }
    } else if (column == 0) {
        const bool hasSymbols = m_symbolImages.GetSafeHandle() != nullptr;
        const int image = m_store.GetRowImage(row.row);
        if (hasSymbols && image >= 0)
            m_symbolImages.Draw(dc, image, CPoint(rc.left, middle - m_nImageSize / 2), row.imageStyle);
        // The room is kept for rows without an image too, so the first column's texts stay
        // aligned.
        if (hasSymbols)
            rc.left += m_nImageSize;
        rc.left += row.gap;
    } else if (column == m_nImageColumn) {
        const int image = m_store.GetRowImage2(row.row);
        // Without a column strip of its own the image column borrows the row symbols, and the
        // index then refers to that list.
        CImageList* images = m_columnImages.GetSafeHandle() ? &m_columnImages : &m_symbolImages;
        if (image >= 0 && images->GetSafeHandle()) {
            images->Draw(dc, image, CPoint(rc.left, middle - m_nImageSize / 2), row.imageStyle);
            rc.left += m_nImageSize + row.gap;
        }
    }
}

// Marks the row under a drag with a line along its top edge, 5 pixels short of each end. It runs
// after the cells, whose fills would otherwise cover it.
void CNewListCtrl6::DrawDropLine(const RowPaint& row)
{
    if (!(GetItemState(row.position, LVIS_DROPHILITED) & LVIS_DROPHILITED))
        return;
    // The width must stay 1: a wider pen of this style is drawn solid.
    CPen pen(PS_DOT, 1, 0xA05014);
    CDCSelect dotted(row.dc, &pen);
    row.dc->MoveTo(row.bounds.left + 5, row.bounds.top);
    row.dc->LineTo(row.bounds.right - 5, row.bounds.top);
}

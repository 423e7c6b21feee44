/*
 * Keeps a list view and a CListModel in step, row for row. WindowProc catches the text, delete and
 * sort messages and passes them to the native control through DefWindowProc, which does not come
 * back into WindowProc; the model follows once the control has accepted the change. Painting then
 * fetches texts through the LVN_GETDISPINFO handlers. A sort computes an order first and moves
 * rows only in ApplyItemOrder. Column sizing stores natural widths in m_pWidths, and
 * FitColumnsToWidth derives the shown widths from them at each size change, until the user drags a
 * header divider.
 */
#include "ui/lists/newlistctrl2.h"

#include <algorithm>

#include "base/language.h"
#include "base/platformhelpers.h"
#include "ui/core/bitmapx.h"
#include "ui/lists/columnwnd.h"
#include "ui/lists/listfit.h"
#include "ui/lists/listkeys.h"
#include "ui/lists/listsort.h"
#include "ui/cmdbar/metromenu.h"
#include "ui/core/theme.h"
#include "ui/core/uiservices.h"

namespace {

// The colour that becomes transparent when a bitmap is added to an image list. GetBlankImage fills
// a whole bitmap with it to get an image without visible pixels.
const COLORREF kMaskColor = RGB(128, 0, 128);

// Compares the pointer itself: the callback marker is a special pointer value, not a string, and
// reading characters through it would crash.
bool IsCallbackText(LPCSTR text)
{
    return text == LPSTR_TEXTCALLBACKA;
}

// Tracks popup at the screen point for owner as a plain menu; with
// frameDraws, where the frame takes part (IUiServices::HasFrameMenu), the
// frame owner-draws it while it is open.
void TrackPlainMenu(CWnd* wnd, HMENU popup, HWND owner, BOOL frameDraws, POINT screen)
{
    const bool swap = frameDraws && GetUiServices().HasFrameMenu();
    // TrackPopupMenu returns only after the menu has closed, so the frame holds the popup exactly
    // while it is open and gets its previous menu back afterwards.
    CMenu* previous = swap ? GetUiServices().SwapFrameMenu(wnd, CMenu::FromHandle(popup), TRUE) : nullptr;
    ::TrackPopupMenu(popup, 0, screen.x, screen.y, 0, owner, nullptr);
    if (swap)
        GetUiServices().SwapFrameMenu(wnd, previous, FALSE);
}

}  // namespace

BEGIN_MESSAGE_MAP(CNewListCtrl2, CListCtrl)
    // void OnSize(UINT, int, int)
    ON_WM_SIZE()
    // void OnHScroll(UINT, UINT, CScrollBar*)
    ON_WM_HSCROLL()
    // void OnVScroll(UINT, UINT, CScrollBar*)
    ON_WM_VSCROLL()
    // BOOL OnMouseWheel(UINT, short, CPoint)
    ON_WM_MOUSEWHEEL()
    // void OnDestroy()
    ON_WM_DESTROY()
    // LRESULT OnRefit(WPARAM, LPARAM)
    ON_MESSAGE(WM_LIST_REFIT, OnRefit)
    // void OnColumnClick(NMHDR*, LRESULT*)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
    // BOOL OnItemChanged(NMHDR*, LRESULT*)
    ON_NOTIFY_REFLECT_EX(LVN_ITEMCHANGED, OnItemChanged)
    // BOOL OnRightClick(NMHDR*, LRESULT*)
    ON_NOTIFY_REFLECT_EX(NM_RCLICK, OnRightClick)
    // void OnGetDispInfoA(NMHDR*, LRESULT*)
    ON_NOTIFY_REFLECT(LVN_GETDISPINFOA, OnGetDispInfoA)
    // void OnGetDispInfoW(NMHDR*, LRESULT*)
    ON_NOTIFY_REFLECT(LVN_GETDISPINFOW, OnGetDispInfoW)
END_MESSAGE_MAP()

CNewListCtrl2::CNewListCtrl2() = default;

CNewListCtrl2::~CNewListCtrl2()
{
    delete[] m_pSortKinds;
    delete[] m_pWidths;
}

// The column window can delete itself, so the code here reaches it through this getter instead of
// m_pColumnWnd. Once a window handle is remembered, the handle is looked up and the result
// compared with the pointer; a stale pointer is noticed without touching the object behind it.
CColumnWnd* CNewListCtrl2::GetColumnWnd()
{
    if (!m_pColumnWnd)
        return nullptr;
    if (m_pColumnWnd != m_pKnownColumnWnd) {
        // A column window set by the owner: remember its window so that its
        // self-deletion is noticed.
        m_pKnownColumnWnd = m_pColumnWnd;
        m_hKnownColumnWnd = m_pColumnWnd->m_hWnd;
    } else if (m_hKnownColumnWnd && CWnd::FromHandlePermanent(m_hKnownColumnWnd) != m_pColumnWnd) {
        m_pColumnWnd = nullptr;
        m_pKnownColumnWnd = nullptr;
        m_hKnownColumnWnd = nullptr;
        return nullptr;
    } else if (!m_hKnownColumnWnd) {
        // The column window had no handle when it was first seen, so the handle is picked up at a
        // later call.
        m_hKnownColumnWnd = m_pColumnWnd->m_hWnd;
    }
    return m_pColumnWnd;
}

// ---- text store

LRESULT CNewListCtrl2::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case LVM_INSERTITEMA:
        return InsertItemMsg(reinterpret_cast<LVITEMA*>(lParam));
    case LVM_SETITEMA:
    case LVM_SETITEMTEXTA:
        return SetItemMsg(message, wParam, reinterpret_cast<LVITEMA*>(lParam));
    case LVM_GETITEMA:
        return GetItemMsg(reinterpret_cast<LVITEMA*>(lParam));
    case LVM_GETITEMTEXTA:
        return GetItemTextMsg(static_cast<int>(wParam), reinterpret_cast<LVITEMA*>(lParam));
    case LVM_DELETEITEM: {
        // The control deletes first and the model follows only on success. A refused delete would
        // otherwise leave the two with different row counts, and every later row would show its
        // neighbour's text.
        LRESULT ok = DefWindowProc(message, wParam, lParam);
        if (ok)
            m_model.DeleteItem(static_cast<int>(wParam));
        return ok;
    }
    case LVM_DELETEALLITEMS: {
        LRESULT ok = DefWindowProc(message, wParam, lParam);
        if (ok)
            m_model.DeleteAllItems();
        return ok;
    }
    case LVM_SORTITEMS:
    case LVM_SORTITEMSEX:
        return SortItemsMsg(message, wParam, reinterpret_cast<PFNLVCOMPARE>(lParam));
    default:
        return CListCtrl::WindowProc(message, wParam, lParam);
    }
}

LRESULT CNewListCtrl2::InsertItemMsg(LVITEMA* item)
{
    if (!item)
        return -1;
    // The caller's structure stays unchanged; only the copy gets the callback marker. A missing
    // text, or one that is already the marker, is stored as an empty string.
    LVITEMA copy = *item;
    CString text;
    if ((copy.mask & LVIF_TEXT) && copy.pszText && !IsCallbackText(copy.pszText))
        text = copy.pszText;
    copy.mask |= LVIF_TEXT;
    copy.pszText = LPSTR_TEXTCALLBACKA;
    int index = static_cast<int>(DefWindowProc(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&copy)));
    // The model uses the index the control returned, not the one asked for: an insert at 99 into a
    // list of 3 rows is appended and returns 3.
    if (index >= 0)
        m_model.AddItem(text, -1, index);
    return index;
}

LRESULT CNewListCtrl2::SetItemMsg(UINT message, WPARAM wParam, LVITEMA* item)
{
    if (!item)
        return FALSE;
    const bool textCall = message == LVM_SETITEMTEXTA;
    const int index = textCall ? static_cast<int>(wParam) : item->iItem;
    // Remembered for the life of the list, so that ApplyItemOrder reads and moves sub-item images
    // only in lists that have had some.
    if (!textCall && (item->mask & LVIF_IMAGE) && item->iSubItem > 0)
        m_bSubItemImages = TRUE;
    const bool hasText = textCall || (item->mask & LVIF_TEXT);
    if (!hasText || IsCallbackText(item->pszText))
        return DefWindowProc(message, wParam, reinterpret_cast<LPARAM>(item));
    // A cell the model already holds has its callback text in the list view:
    // only its text changes, and the item is redrawn.
    const bool known = m_model.HasCell(index, item->iSubItem);
    const bool textOnly = textCall || item->mask == LVIF_TEXT;
    LRESULT ok = TRUE;
    if (!known || !textOnly) {
        LVITEMA copy = *item;
        copy.pszText = LPSTR_TEXTCALLBACKA;
        ok = DefWindowProc(message, wParam, reinterpret_cast<LPARAM>(&copy));
    }
    // The model is written only after the control has accepted the cell. For a known cell a redraw
    // has to be requested, because the control still holds the same callback marker and sees no
    // change by itself.
    if (ok && m_model.SetCellText(index, item->iSubItem, item->pszText ? item->pszText : "") && known)
        DefWindowProc(LVM_REDRAWITEMS, index, index);
    return ok;
}

LRESULT CNewListCtrl2::GetItemMsg(LVITEMA* item)
{
    if (!item)
        return FALSE;
    if (!(item->mask & LVIF_TEXT))
        return DefWindowProc(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(item));
    LVITEMA copy = *item;
    copy.mask &= ~LVIF_TEXT;
    // The control is asked for everything except the text. If the text was the only thing wanted,
    // nothing is left to ask, and a check of the row against the model decides success instead.
    LRESULT ok = copy.mask ? DefWindowProc(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&copy))
                           : (item->iItem >= 0 && item->iItem < m_model.GetItemCount());
    if (!ok)
        return FALSE;
    // The caller's buffer, its size and the text flag are put back after the structure copy, since
    // the copy went to the control without LVIF_TEXT.
    LPSTR buffer = item->pszText;
    const int size = item->cchTextMax;
    *item = copy;
    item->mask |= LVIF_TEXT;
    item->pszText = buffer;
    item->cchTextMax = size;
    // lstrcpynA copies at most size - 1 characters and terminates the result, so a short buffer
    // gets the start of the text.
    if (buffer && size > 0)
        lstrcpynA(buffer, m_model.GetCellRef(item->iItem, item->iSubItem), size);
    return TRUE;
}

LRESULT CNewListCtrl2::GetItemTextMsg(int index, LVITEMA* item)
{
    if (!item || !item->pszText || item->cchTextMax <= 0)
        return 0;
    const CString& text = m_model.GetCellRef(index, item->iSubItem);
    lstrcpynA(item->pszText, text, item->cchTextMax);
    // The number of characters copied, without the terminator: a text of 10 in a buffer of 5
    // returns 4. A caller that enlarges its buffer while the result equals size - 1 ends up with
    // the whole text.
    return std::min(text.GetLength(), item->cchTextMax - 1);
}

// Answers the control's request for a callback text. The text is copied into the buffer the
// control supplies, so no pointer into the model leaves this class.
void CNewListCtrl2::OnGetDispInfoA(NMHDR* header, LRESULT* result)
{
    NMLVDISPINFOA* info = reinterpret_cast<NMLVDISPINFOA*>(header);
    if ((info->item.mask & LVIF_TEXT) && info->item.pszText && info->item.cchTextMax > 0)
        lstrcpynA(info->item.pszText, m_model.GetCellRef(info->item.iItem, info->item.iSubItem),
                  info->item.cchTextMax);
    *result = 0;
}

void CNewListCtrl2::OnGetDispInfoW(NMHDR* header, LRESULT* result)
{
    NMLVDISPINFOW* info = reinterpret_cast<NMLVDISPINFOW*>(header);
    if ((info->item.mask & LVIF_TEXT) && info->item.pszText && info->item.cchTextMax > 0) {
        const CString& text = m_model.GetCellRef(info->item.iItem, info->item.iSubItem);
        // Given an explicit length, the conversion writes no terminator, so one place is held back
        // for it. An empty text or a failed conversion returns 0 and yields an empty string.
        int n = ::MultiByteToWideChar(CP_ACP, 0, text, text.GetLength(), info->item.pszText,
                                      info->item.cchTextMax - 1);
        info->item.pszText[n > 0 ? n : 0] = 0;
    }
    *result = 0;
}

// ---- sorting

LRESULT CNewListCtrl2::SortItemsMsg(UINT message, WPARAM param, PFNLVCOMPARE compare)
{
    if (!compare)
        return FALSE;
    // The list's own comparison, with this list as its parameter, is recognised and replaced by
    // the model's sort. CompareItems is then not called for each pair.
    if (message == LVM_SORTITEMSEX && compare == &CNewListCtrl2::CompareItems &&
        param == reinterpret_cast<WPARAM>(this)) {
        SortModelColumn(m_nSortColumn);
        return TRUE;
    }
    // A foreign comparison: by item data (LVM_SORTITEMS) or by the positions
    // the items had when the sort began (LVM_SORTITEMSEX).
    const int count = static_cast<int>(DefWindowProc(LVM_GETITEMCOUNT, 0, 0));
    std::vector<LPARAM> keys(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (message == LVM_SORTITEMSEX) {
            keys[static_cast<size_t>(i)] = i;
            continue;
        }
        LVITEMA item = {};
        item.mask = LVIF_PARAM;
        item.iItem = i;
        DefWindowProc(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
        keys[static_cast<size_t>(i)] = item.lParam;
    }
    std::vector<int> order(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        order[static_cast<size_t>(i)] = i;
    // The result lists old rows by new position. No row moves until ApplyItemOrder, so a callback
    // that reads rows by position sees the unchanged list, and the stable sort leaves rows it
    // calls equal in their present order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return compare(keys[static_cast<size_t>(a)], keys[static_cast<size_t>(b)], static_cast<LPARAM>(param)) < 0;
    });
    ApplyItemOrder(order);
    return TRUE;
}

// The two values are row positions, as LVM_SORTITEMSEX passes them, not item data. The comparison
// uses the display text, so an override of GetDisplayText affects it.
int CALLBACK CNewListCtrl2::CompareItems(LPARAM item1, LPARAM item2, LPARAM list)
{
    CNewListCtrl2* self = reinterpret_cast<CNewListCtrl2*>(list);
    if (!self)
        return 0;
    const int a = static_cast<int>(item1);
    const int b = static_cast<int>(item2);
    CString textA;
    CString textB;
    self->GetDisplayText(textA, a, self->m_nSortColumn);
    self->GetDisplayText(textB, b, self->m_nSortColumn);
    if (self->m_nColumns == 0)
        return CompareListTextsNoColumns(textA, textB);
    // A sort column outside the defined ones makes all rows equal, which also keeps the index into
    // m_pSortKinds in range.
    if (self->m_nSortColumn < 0 || self->m_nSortColumn >= self->m_nColumns)
        return 0;
    return CompareListTexts(self->m_pSortKinds[self->m_nSortColumn], textA, textB, a, b, self->m_bTieByPosition);
}

void CNewListCtrl2::SortByColumn(int column)
{
    m_nSortColumn = column;
    // The message arrives in SortItemsMsg, which recognises this pair of arguments and calls
    // SortModelColumn. m_nSortColumn must be set before, because the message carries no column.
    SendMessage(LVM_SORTITEMSEX, reinterpret_cast<WPARAM>(this), reinterpret_cast<LPARAM>(&CNewListCtrl2::CompareItems));
}

void CNewListCtrl2::SortModelColumn(int column)
{
    // Synced first, because m_pSortKinds is public and may have changed since DefineColumn; the
    // model has to sort by the present kinds.
    const CListModel& model = GetSyncedModel();
    std::vector<int> order = model.ComputeSortOrder(m_nColumns == 0 ? 0 : column, m_bTieByPosition);
    if (!order.empty())
        ApplyItemOrder(order);
}

// Moves rows by rewriting them in place: the state of all rows is read first, then written back in
// the new order. With order {2, 0, 1}, old row 2 comes first, followed by old rows 0 and 1.
void CNewListCtrl2::ApplyItemOrder(const std::vector<int>& order)
{
    const int count = static_cast<int>(DefWindowProc(LVM_GETITEMCOUNT, 0, 0));
    // The order must cover every row of both the control and the model; otherwise neither is
    // changed.
    if (static_cast<int>(order.size()) != count || m_model.GetItemCount() != count)
        return;
    bool moves = false;
    for (int i = 0; i < count && !moves; ++i)
        moves = order[static_cast<size_t>(i)] != i;
    // An order that moves nothing ends here, without rewriting rows or repainting.
    if (!moves)
        return;
    const int subColumns = m_bSubItemImages ? std::max(m_nColumns, 1) : 1;
    std::vector<LVITEMA> items(static_cast<size_t>(count));
    // One slot per row and column, stored row by row: with 3 columns, row 2 column 1 is slot 2 * 3
    // + 1 = 7. The slots of column 0 stay unused, since that image travels with the item.
    std::vector<int> subImages(m_bSubItemImages ? static_cast<size_t>(count) * static_cast<size_t>(subColumns) : 0);
    for (int i = 0; i < count; ++i) {
        LVITEMA& item = items[static_cast<size_t>(i)];
        item.mask = LVIF_PARAM | LVIF_IMAGE | LVIF_STATE | LVIF_INDENT;
        // All state bits are asked for, so selection, focus and state images move with their row.
        item.stateMask = static_cast<UINT>(-1);
        item.iItem = i;
        DefWindowProc(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
        for (int c = 1; c < subColumns; ++c) {
            LVITEMA sub = {};
            sub.mask = LVIF_IMAGE;
            sub.iItem = i;
            sub.iSubItem = c;
            sub.iImage = -1;
            DefWindowProc(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&sub));
            subImages[static_cast<size_t>(i) * static_cast<size_t>(subColumns) + static_cast<size_t>(c)] = sub.iImage;
        }
    }
    // The selection mark is the anchor of a Shift selection. It is a row position, so it has to be
    // translated to where its row ends up.
    const int mark = static_cast<int>(DefWindowProc(LVM_GETSELECTIONMARK, 0, 0));
    // Writing the states back raises LVN_ITEMCHANGED for rows whose selection moves. OnItemChanged
    // drops these, or the parent would get selection messages although the same data rows stay
    // selected.
    m_bReordering = TRUE;
    DefWindowProc(WM_SETREDRAW, FALSE, 0);
    int newMark = -1;
    for (int i = 0; i < count; ++i) {
        const int from = order[static_cast<size_t>(i)];
        if (from == mark)
            newMark = i;
        // Taken from the saved copy, since the control's row at this position may already have
        // been overwritten.
        LVITEMA item = items[static_cast<size_t>(from)];
        item.iItem = i;
        item.iSubItem = 0;
        DefWindowProc(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
        for (int c = 1; c < subColumns; ++c) {
            LVITEMA sub = {};
            sub.mask = LVIF_IMAGE;
            sub.iItem = i;
            sub.iSubItem = c;
            sub.iImage = subImages[static_cast<size_t>(from) * static_cast<size_t>(subColumns) + static_cast<size_t>(c)];
            DefWindowProc(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&sub));
        }
    }
    // Done while redrawing is still off, so no paint can combine moved images and states with
    // texts in the old order.
    m_model.ApplyOrder(order);
    if (mark >= 0)
        DefWindowProc(LVM_SETSELECTIONMARK, 0, newMark);
    DefWindowProc(WM_SETREDRAW, TRUE, 0);
    m_bReordering = FALSE;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

const CListModel& CNewListCtrl2::GetSyncedModel()
{
    for (int i = 0; i < m_nColumns && i < m_model.GetColumnCount(); ++i) {
        CString title;
        GetColumnTitle(title, i);
        LVCOLUMNA column = {};
        // Titles and alignment can be changed directly on the control, so they are read back from
        // it. The mask keeps only the alignment bits and drops others, such as those for header
        // images.
        column.mask = LVCF_FMT;
        CListCtrl::GetColumn(i, &column);
        m_model.DefineColumn(i, title, column.fmt & LVCFMT_JUSTIFYMASK, m_pSortKinds[i]);
    }
    return m_model;
}

// ---- columns

void CNewListCtrl2::SetColumnCount(int count)
{
    if (count < 0)
        count = 0;
    delete[] m_pSortKinds;
    delete[] m_pWidths;
    // One element more than the count, zeroed by the parentheses. Earlier kinds and widths are not
    // carried over, so the columns must be defined and sized again afterwards.
    m_pSortKinds = new int[static_cast<size_t>(count) + 1]();
    m_pWidths = new int[static_cast<size_t>(count) + 1]();
    CHeaderCtrl* header = GetHeaderCtrl();
    // The header is asked when it exists, because columns may have been added without this method.
    int current = header && header->m_hWnd ? header->GetItemCount() : m_nColumns;
    // Removed from the end, so the indexes of the remaining columns do not shift.
    while (current > count)
        DeleteColumn(--current);
    while (current < count) {
        InsertColumn(current, "", LVCFMT_LEFT, -1, current);
        ++current;
    }
    m_nColumns = count;
    m_model.SetColumnCount(count);
    // The column window has a fixed number of cells, so the count is clamped. Its old texts
    // belonged to the former columns and are emptied.
    if (CColumnWnd* bar = GetColumnWnd()) {
        bar->m_nCells = ClampColumnWndCells(count);
        for (int i = 0; i < kColumnWndCells; ++i)
            bar->m_strCell[i].Empty();
    }
}

BOOL CNewListCtrl2::DefineColumn(int column, const char* title, int format, int sortKind)
{
    if (column < 0 || column >= m_nColumns)
        return FALSE;
    m_pSortKinds[column] = sortKind;
    LVCOLUMNA col = {};
    col.mask = LVCF_TEXT | LVCF_FMT;
    col.fmt = format;
    col.pszText = const_cast<char*>(title ? title : "");
    SetColumn(column, &col);
    m_model.DefineColumn(column, title, format, sortKind);
    if (CColumnWnd* bar = GetColumnWnd()) {
        // Translates the list alignment into a DrawText flag. The format is compared as a whole,
        // so one with additional bits counts as left. Columns beyond the window's cells have
        // nothing to set.
        if (column < kColumnWndCells)
            bar->m_nCellFormat[column] = format == LVCFMT_CENTER ? DT_CENTER : (format == LVCFMT_RIGHT ? DT_RIGHT : DT_LEFT);
    }
    return TRUE;
}

// Column i takes string firstStringId + i, and a string that does not load leaves its column as it
// was. Each loaded title also resets the column to left alignment and sort kind 0, so other
// formats and kinds must be set afterwards.
BOOL CNewListCtrl2::SetColumnTitles(UINT firstStringId)
{
    for (int i = 0; i < m_nColumns; ++i) {
        CString text;
        if (LoadTranslatedString(text, firstStringId + static_cast<UINT>(i)))
            DefineColumn(i, text, LVCFMT_LEFT, 0);
    }
    return TRUE;
}

void CNewListCtrl2::GetColumnTitle(CString& out, int column)
{
    char buffer[260] = "";
    LVCOLUMNA col = {};
    col.mask = LVCF_TEXT;
    col.pszText = buffer;
    col.cchTextMax = sizeof(buffer);
    // The buffer holds titles of up to 259 characters; a failed query gives an empty title.
    out = CListCtrl::GetColumn(column, &col) ? buffer : "";
}

// ---- rows and cells

int CNewListCtrl2::AddItem(const char* text, int image, int position)
{
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    // A negative position appends the row.
    item.iItem = position < 0 ? GetItemCount() : position;
    item.pszText = const_cast<char*>(text ? text : "");
    item.iImage = image;
    return InsertItem(&item);
}

int CNewListCtrl2::AddItemById(UINT stringId, int image, int position)
{
    CString text;
    LoadTranslatedString(text, stringId);
    // The result of the load is not checked, so a row is added in either case.
    return AddItem(text, image, position);
}

void CNewListCtrl2::SetCellText(int item, int subItem, const char* text)
{
    LVITEMA lv = {};
    lv.mask = LVIF_TEXT;
    lv.iItem = item;
    lv.iSubItem = subItem;
    lv.pszText = const_cast<char*>(text ? text : "");
    // With only LVIF_TEXT set, SetItemMsg takes its short path for a cell the model knows: the
    // model changes and the row is redrawn.
    SetItem(&lv);
}

void CNewListCtrl2::GetCellText(CString& out, int item, int subItem) const
{
    out = m_model.GetCellRef(item, subItem);
}

CString CNewListCtrl2::GetCellText(int item, int subItem) const
{
    return m_model.GetCellRef(item, subItem);
}

int CNewListCtrl2::GetItemImage(int item, int subItem) const
{
    LVITEMA lv = {};
    lv.mask = LVIF_IMAGE;
    lv.iItem = item;
    lv.iSubItem = subItem;
    if (!GetItem(&lv))
        return -1;
    return lv.iImage;
}

// An override changes what CompareItems compares and what GetDisplayTextWidth measures. The text
// messages and GetCellText keep returning the raw text.
void CNewListCtrl2::GetDisplayText(CString& out, int item, int subItem)
{
    out = m_model.GetCellRef(item, subItem);
}

int CNewListCtrl2::GetDisplayTextWidth(int item, int subItem)
{
    CString text;
    GetDisplayText(text, item, subItem);
    return MeasureString(text);
}

// The control measures with its own font. The result is the bare string width without cell
// margins, so column widths need padding on top.
int CNewListCtrl2::MeasureString(const CString& text)
{
    return static_cast<int>(SendMessage(LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(text.GetString())));
}

// ---- images and style

void CNewListCtrl2::SetSmallImages(UINT bitmapId)
{
    // The list keeps its image lists (LVS_SHAREIMAGELISTS): only the object
    // destroys them.
    ModifyStyle(0, LVS_SHAREIMAGELISTS);
    if (bitmapId == 0) {
        // The control lets go of the image list before it is destroyed; the other order would
        // leave it with a dead handle.
        SetImageList(nullptr, LVSIL_SMALL);
        m_smallImages.DeleteImageList();
        return;
    }
    CBitmap bitmap;
    BITMAP bm = {};
    CImageList images;
    // A bitmap that cannot be loaded, or an image list that cannot be created, ends like id 0: the
    // list has no small images, rather than the previous ones.
    if (!bitmap.LoadBitmap(bitmapId) || !bitmap.GetBitmap(&bm) ||
        !images.Create(16, 16, (bm.bmBitsPixel >= 24 ? ILC_COLOR24 : ILC_COLOR4) | ILC_MASK, 4, 4)) {
        SetImageList(nullptr, LVSIL_SMALL);
        m_smallImages.DeleteImageList();
        return;
    }
    images.Add(&bitmap, kMaskColor);
    SetImageList(&images, LVSIL_SMALL);
    // The member takes over the handle. If the local object kept it, its destructor would destroy
    // the images the control has just been given.
    m_smallImages.Attach(images.Detach());
}

int CNewListCtrl2::GetBlankImage()
{
    HIMAGELIST small = m_hWnd ? reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, LVSIL_SMALL, 0)) : nullptr;
    if (!small)
        return -1;
    // The remembered index holds only for the same image list and only while it lies within the
    // count, so a replaced or shortened list gets a new blank image.
    if (small == m_hBlankImageList && m_nBlankImage >= 0 && m_nBlankImage < ImageList_GetImageCount(small))
        return m_nBlankImage;
    IMAGEINFO info = {};
    // The size is taken from image 0, so an image list without images gives -1.
    if (!ImageList_GetImageInfo(small, 0, &info))
        return -1;
    const int cx = info.rcImage.right - info.rcImage.left;
    const int cy = info.rcImage.bottom - info.rcImage.top;
    if (cx <= 0 || cy <= 0)
        return -1;
    CBitmap blank;
    HDC screen = ::GetDC(nullptr);
    blank.Attach(::CreateCompatibleBitmap(screen, cx, cy));
    {
        // The inner block ends the memory context before the bitmap is used below:
        // ImageList_AddMasked needs a bitmap that is not selected into a device context.
        CMemoryDC dc(screen, blank);
        ::ReleaseDC(nullptr, screen);
        if (!dc.IsSelected())
            return -1;
        const RECT all = {0, 0, cx, cy};
        ::FillRect(dc, &all, CBrush(kMaskColor));
    }
    const int index = ImageList_AddMasked(small, blank, kMaskColor);
    if (index < 0)
        return -1;
    m_hBlankImageList = small;
    m_nBlankImage = index;
    return index;
}

void CNewListCtrl2::SetIconImages(UINT bitmapId, int cx, int cy)
{
    ModifyStyle(0, LVS_SHAREIMAGELISTS);
    CNewBitmapX bitmap;
    CImageList images;
    // Unlike SetSmallImages, a failure here leaves the previous large images in place.
    if (cx <= 0 || cy <= 0 || !bitmap.LoadBitmap(bitmapId))
        return;
    // The strip is brought to the image height first, because Add cuts it into pieces of cx by cy:
    // a strip 128 wide with cx 32 gives 4 images.
    if (bitmap.GetSize().cy != cy)
        bitmap.ResizeSmooth(-1, cy);
    if (!images.Create(cx, cy, ILC_COLOR24 | ILC_MASK, 4, 4))
        return;
    images.Add(&bitmap, kMaskColor);
    SetImageList(&images, LVSIL_NORMAL);
    m_iconImages.Attach(images.Detach());
}

void CNewListCtrl2::InitListStyle()
{
    ModifyStyle(0, LVS_SHOWSELALWAYS);
    // The styles are added to the present ones, so extended styles set earlier by the owner are
    // kept.
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
}

// ---- widths

void CNewListCtrl2::AutoSizeColumns(int stretchColumn)
{
    // Stored even when there are no widths yet, so a later fit already knows which column to
    // stretch.
    m_nStretchColumn = stretchColumn;
    if (!m_pWidths)
        return;
    CColumnWnd* bar = GetColumnWnd();
    CListSumLine sum;
    if (bar)
        sum = bar->GetSumLine();
    // The device context and the new pass number are valid for the measuring calls below, where an
    // override of GetDisplayTextWidth can use them. Both the context and the member are cleared
    // before the columns are fitted.
    m_hMeasureDC = ::GetDC(m_hWnd);
    ++m_nMeasurePass;
    std::vector<int> natural = ComputeNaturalColumnWidths(
        GetSyncedModel(), [this](const CString& text) { return MeasureString(text); },
        [this](int item, int subItem) { return GetDisplayTextWidth(item, subItem); }, bar ? &sum : nullptr,
        m_bFirstColumnExtra);
    ::ReleaseDC(m_hWnd, m_hMeasureDC);
    m_hMeasureDC = nullptr;
    FitCellWidths(natural);
}

void CNewListCtrl2::SizeColumnsToTexts(int stretchColumn, const char* const* samples)
{
    if (!samples) {
        AutoSizeColumns(stretchColumn);
        return;
    }
    m_nStretchColumn = stretchColumn;
    if (!m_pWidths)
        return;
    // A column is never narrower than its title, so the header shows it whole.
    std::vector<CString> texts;
    for (int i = 0; i < m_nColumns; ++i) {
        // samples must have an entry for each column; a null entry counts as an empty text.
        CString sample = samples[i] ? samples[i] : "";
        CString title;
        GetColumnTitle(title, i);
        // The wider text is kept, not its width: with a title of 60 pixels and a sample of 45, the
        // title is measured again below and gets the same padding as a sample would.
        texts.push_back(MeasureString(title) > MeasureString(sample) ? title : sample);
    }
    FitCellWidths(ComputeSampleColumnWidths(
        texts, m_nColumns, [this](const CString& text) { return MeasureString(text); },
        m_bFirstColumnExtra));
}

void CNewListCtrl2::FitCellWidths(const std::vector<int>& natural)
{
    // m_pWidths holds the natural widths and never the fitted ones, so repeated fits start from
    // the same values and rounding or stretching does not add up.
    for (int i = 0; i < m_nColumns && i < static_cast<int>(natural.size()); ++i)
        m_pWidths[i] = natural[static_cast<size_t>(i)];
    FitColumnsToWidth(-1, -1);
    DefWindowProc(LVM_UPDATE, 0, 0);
}

void CNewListCtrl2::FitColumnsToWidth(int cx, int cy)
{
    static const int s_scrollBar = ::GetSystemMetrics(SM_CXHSCROLL);
    // Once the user has dragged a divider, automatic fitting stops and the chosen widths survive
    // size changes.
    if (!m_pWidths || m_bUserResized)
        return;
    int width = cx;
    // A negative cx or cy asks for the client width the window has now.
    if (cx < 0 || cy < 0) {
        RECT client = {};
        GetClientRect(&client);
        width = client.right - client.left;
    }
    std::vector<int> natural(m_pWidths, m_pWidths + m_nColumns);
    CListFitResult fit = FitListColumns(natural, width, s_scrollBar, m_nStretchColumn);
    if (!fit.m_bApplied)
        return;
    CColumnWnd* bar = GetColumnWnd();
    if (bar)
        bar->m_nOffset = 0;
    bool changed = false;
    for (int i = 0; i < m_nColumns; ++i) {
        // Keeps each width within 0 to 32767: -5 becomes 0 and 40000 becomes 32767.
        const int w = std::min(std::max(fit.m_widths[static_cast<size_t>(i)], 0), 0x7FFF);
        if (GetColumnWidth(i) != w) {
            SetColumnWidth(i, w);
            changed = true;
        }
        if (bar && i < kColumnWndCells)
            bar->m_nCellWidth[i] = w;
    }
    // The list view moves the pixels right of a changed column aside; rows
    // drawn by their owner are drawn again whole.
    if (changed)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    if (fit.m_bStretched && bar && bar->m_hWnd)
        bar->RedrawWindow();
}

// ---- selection

int CNewListCtrl2::GetNextSelected(int* position) const
{
    // The position works as a cursor that starts at -1. With rows 1 and 4 of 8 selected,
    // successive calls return 1, 4 and -1. The last call also sets the cursor to -1, so a loop
    // must stop on the result, as another call would begin again at the top.
    int start = position ? *position : -1;
    if (position && start >= GetItemCount() - 1)
        return -1;
    int next = GetNextItem(start < -1 ? -1 : start, LVNI_SELECTED);
    if (position)
        *position = next;
    return next;
}

void CNewListCtrl2::SelectOnly(int item)
{
    const int count = GetItemCount();
    // An item past the end leaves the selection alone, while a negative one clears it.
    if (item >= count)
        return;
    // Item -1 addresses all rows, so the old selection and focus go before the new row gets them.
    SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (item >= 0)
        SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    UpdateWindow();
}

void CNewListCtrl2::SelectAndShow(int item)
{
    if (item < 0 || item >= GetItemCount())
        return;
    const int top = GetTopIndex();
    // With top row 10 and 8 rows per page, rows 10 to 17 need no scrolling and row 18 does.
    // Scrolling comes before SelectOnly, which paints at once.
    if (item < top || item >= top + GetCountPerPage())
        EnsureVisible(item, FALSE);
    SelectOnly(item);
}

// ---- keys and notifications

BOOL CNewListCtrl2::PostCommand(UINT command)
{
    // The command is posted, not sent, so the parent handles it after the list has finished with
    // the current message.
    if (command == 0)
        return FALSE;
    ::PostMessageA(::GetParent(m_hWnd), WM_COMMAND, command, 0);
    return TRUE;
}

BOOL CNewListCtrl2::PreTranslateMessage(MSG* msg)
{
    // Only keys of the list itself, not of an edit or header inside it.
    if (msg->message != WM_KEYDOWN || msg->hwnd != m_hWnd)
        return CListCtrl::PreTranslateMessage(msg);
    CListKeyCommands commands;
    commands.m_nDelete = m_nDeleteCommand;
    commands.m_nEnter = m_nEnterCommand;
    commands.m_nCopy = m_nCopyCommand;
    commands.m_nPaste = m_nPasteCommand;
    const UINT command = ChooseListKeyCommand(static_cast<UINT>(msg->wParam), ::GetKeyState(VK_CONTROL) < 0,
                                              ::GetKeyState(VK_SHIFT) < 0, commands, m_keyCommands);
    // A key that maps to a command is consumed here and never reaches the control. Command 0 means
    // no match, and the key takes its usual course.
    if (PostCommand(command))
        return TRUE;
    return CListCtrl::PreTranslateMessage(msg);
}

BOOL CNewListCtrl2::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
    // The header is a child of the list, so its notifications arrive here, in the ANSI or the wide
    // form. From the start of a drag, FitColumnsToWidth no longer changes any widths.
    if (header && (header->code == HDN_BEGINTRACKA || header->code == HDN_BEGINTRACKW))
        m_bUserResized = 1;
    if (header && (header->code == HDN_ENDTRACKA || header->code == HDN_ENDTRACKW))
        OnHeaderEndTrack();
    return CListCtrl::OnNotify(wParam, lParam, result);
}

void CNewListCtrl2::OnHeaderEndTrack()
{
}

void CNewListCtrl2::OnColumnClick(NMHDR* header, LRESULT* result)
{
    // No direction is kept here; it comes from the sort kind of the clicked column.
    SortByColumn(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
    *result = 0;
}

BOOL CNewListCtrl2::OnItemChanged(NMHDR* header, LRESULT*)
{
    if (m_bReordering)
        return TRUE;
    NMLISTVIEW* nm = reinterpret_cast<NMLISTVIEW*>(header);
    if (!(nm->uChanged & LVIF_STATE))
        return FALSE;
    HWND parent = ::GetParent(m_hWnd);
    const WPARAM id = static_cast<WPARAM>(GetDlgCtrlID());
    // The exclusive or leaves the bits that changed. A newly selected row posts its index and a
    // deselected one posts -1, even if other rows are still selected.
    if ((nm->uOldState ^ nm->uNewState) & LVIS_SELECTED)
        ::PostMessageA(parent, WM_LIST_SELECTION, (nm->uNewState & LVIS_SELECTED) ? nm->iItem : -1,
                       static_cast<LPARAM>(id));
    ::PostMessageA(parent, WM_LIST_ITEMSTATE, nm->iItem, static_cast<LPARAM>(id));
    return FALSE;
}

BOOL CNewListCtrl2::OnRightClick(NMHDR*, LRESULT* result)
{
    // Without a context menu the notification goes on to the parent.
    if (!m_nContextMenu)
        return FALSE;
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    LVHITTESTINFO hit = {};
    hit.pt = cursor;
    ScreenToClient(&hit.pt);
    int item = HitTest(&hit);
    // The clicked row becomes the selection mark, so a menu command can tell which row was meant.
    // A click on no row gives -1.
    DefWindowProc(LVM_SETSELECTIONMARK, 0, item);
    *result = 0;
    ShowContextMenu(cursor);
    return TRUE;
}

HMENU CNewListCtrl2::LoadContextMenu(UINT menuId)
{
    return ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(menuId));
}

void CNewListCtrl2::ShowContextMenu(POINT screen)
{
    CMenu menu;
    // The CMenu owns the loaded menu and destroys it on return, which is after tracking has ended.
    if (!menu.Attach(LoadContextMenu(m_nContextMenu)))
        return;
    TrackListContextMenu(this, menu.m_hMenu, m_pMenuOwner, m_bOnPage, screen);
}

void TrackListContextMenu(CWnd* list, HMENU menu, CWnd* menuOwner, BOOL onPage, POINT screen)
{
    HMENU popup = ::GetSubMenu(menu, 0);
    if (!popup)
        return;
    // This window receives the chosen command as WM_COMMAND.
    HWND owner = menuOwner && menuOwner->m_hWnd ? menuOwner->m_hWnd : ::GetParent(list->m_hWnd);
    if (GetThemeStyle(THEME_STYLE_LOOK) > 0) {
        CMetroMenu metro;
        metro.m_nIconWidth = 16;
        metro.m_nIconHeight = 16;
        metro.m_nFontSize = 90;
        metro.m_normalImages.DeleteImageList();
        metro.m_highlightImages.DeleteImageList();
        metro.Attach(popup);
        metro.MakeOwnerDraw(&metro, 1);
        if (!onPage && menuOwner)
            metro.UpdateCommandUI(menuOwner);
        // The global points to a local object while the menu is open. The previous value is
        // restored before that object goes away, which also keeps nested menus working.
        CMetroMenu* previous = ActiveOwnerDrawMenu;
        ActiveOwnerDrawMenu = &metro;
        ::TrackPopupMenu(popup, 0, screen.x, screen.y, 0, owner, nullptr);
        ActiveOwnerDrawMenu = previous;
        // The popup belongs to the caller's menu, so it is released here instead of being
        // destroyed together with metro.
        metro.Detach();
        return;
    }
    TrackPlainMenu(list, popup, owner, onPage, screen);
}

void TrackReportContextMenu(CWnd* report, HMENU menu, BOOL frameDraws)
{
    HMENU popup = ::GetSubMenu(menu, 0);
    if (!popup)
        return;
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    // The top-level window becomes the owner, so the commands bypass the control's direct parent.
    TrackPlainMenu(report, popup, ::GetAncestor(report->m_hWnd, GA_ROOT), frameDraws, cursor);
}

// ---- size and scrolling

void CNewListCtrl2::OnSize(UINT, int cx, int cy)
{
    // The control handles the size first, so its client area and scroll bars are up to date when
    // the columns are fitted.
    Default();
    RECT window = {};
    GetWindowRect(&window);
    // Fitting can show or hide a scroll bar, which sends WM_SIZE again with an unchanged window
    // rectangle. The comparison ends that cycle.
    if (!::EqualRect(&window, &m_rcLastWindow)) {
        m_rcLastWindow = window;
        // Fitted at once: a paint before the posted refit (the page host
        // paints a new page right after sizing it) would show the columns
        // of the old size, and moving them afterwards leaves cells of that
        // layout on the screen.
        if (m_nColumns > 0 && m_pWidths)
            FitColumnsToWidth(cx, cy);
        PostMessage(WM_LIST_REFIT, static_cast<WPARAM>(cx), static_cast<LPARAM>(cy));
    }
}

// The posted size may be stale: a page is created at its template's size
// and sized by its host before either refit arrives, so a refit to the
// posted size would move the columns of the painted list to the old size
// and back. The list fits to the size it has now.
LRESULT CNewListCtrl2::OnRefit(WPARAM, LPARAM)
{
    if (m_nColumns > 0 && m_pWidths)
        FitColumnsToWidth(-1, -1);
    return 0;
}

void CNewListCtrl2::OnHScroll(UINT, UINT, CScrollBar*)
{
    // The control scrolls first; only then does GetScrollPos return the offset that the column
    // window has to follow.
    Default();
    if (CColumnWnd* bar = GetColumnWnd()) {
        bar->m_nOffset = GetScrollPos(SB_HORZ);
        if (bar->m_hWnd)
            bar->RedrawWindow();
    }
}

void CNewListCtrl2::OnVScroll(UINT, UINT, CScrollBar*)
{
    Default();
    static const int s_version = GetWindowsVersion();
    // Repaints only while the left button is held, as when the scroll bar is dragged; a negative
    // key state means the key is down.
    if (m_bRepaintOnScroll && s_version > 4 && ::GetKeyState(VK_LBUTTON) < 0)
        RedrawWindow();
}

BOOL CNewListCtrl2::OnMouseWheel(UINT, short, CPoint pt)
{
    POINT client = pt;
    ScreenToClient(&client);
    RECT rc = {};
    GetClientRect(&rc);
    // Wheel messages can arrive while the pointer is outside the list. They carry screen
    // coordinates, hence the conversion, and outside the client area the list does not scroll.
    if (!::PtInRect(&rc, client))
        return FALSE;
    return static_cast<BOOL>(Default());
}

void CNewListCtrl2::OnDestroy()
{
    Default();
    // Both image lists are taken from the control before they are destroyed. With
    // LVS_SHAREIMAGELISTS the control does not free them itself, so this has to happen here.
    SetImageList(nullptr, LVSIL_SMALL);
    SetImageList(nullptr, LVSIL_NORMAL);
    m_smallImages.DeleteImageList();
    m_iconImages.DeleteImageList();
}

/*
 * Draws the rows of an owner-drawn check list and keeps its check states. DrawItem builds the
 * symbol images on the first paint, gathers the row's fonts, rectangles and colours in a RowPaint,
 * and hands it to DrawCell for one column after the other. Clicks and the space bar go through
 * SetCheck, which writes the state by item data value or only to the list view, and GetCheck reads
 * it back from the same place. DrawCell and OnLButtonDown compute the indent and box position
 * separately, so a change of layout must be made in both.
 */
#include "ui/lists/newlistctrl5.h"

#include <algorithm>

#include "ui/core/bitmapx.h"
#include "ui/lists/listmarkup.h"
#include "ui/core/theme.h"

int g_nList5FontSize = -1;
int g_nList5RowSpace = 6;

namespace {
// The strip colour that becomes transparent; it is passed both to the scaling and to the image
// list, so the two must agree.
const COLORREF kMaskColor = RGB(128, 0, 128);

// Steps in tenths of a point: 90 gives 16 pixels, 95 or 100 gives 20, and 101 and up gives 24.
int MinimumImageSize(int fontSize)
{
    return fontSize <= 90 ? 16 : (fontSize <= 100 ? 20 : 24);
}

}  // namespace

BEGIN_MESSAGE_MAP(CNewListCtrl5, CNewListCtrl3)
    // BOOL OnEraseBkgnd(CDC*)
    ON_WM_ERASEBKGND()
    // void OnLButtonDown(UINT, CPoint)
    ON_WM_LBUTTONDOWN()
    // void OnKeyDown(UINT, UINT, UINT)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CNewListCtrl5::CNewListCtrl5()
    : m_nSmallSymbols(GetThemeBitmap(THEME_BMP_SMALL_SYMBOLS)), m_nLargeSymbols(GetThemeBitmap(THEME_BMP_LARGE_SYMBOLS)), m_crBlue(GetThemeColor(THEME_BLUE_TEXT))
{
    for (int i = 0; i < kList5ColorColumns; ++i) {
        // White doubles as "no colour of its own": OnEraseBkgnd paints column strips only if some
        // column differs from it.
        m_crColumnBack[i] = 0xFFFFFF;
        m_crColumnText[i] = 0x1E1E1E;
    }
}

CNewListCtrl5::~CNewListCtrl5() = default;

int CNewListCtrl5::GetFontSize()
{
    return g_nList5FontSize < 0 ? 90 : g_nList5FontSize;
}

int CNewListCtrl5::GetRowHeight()
{
    const int size = GetFontSize();
    TEXTMETRICA tm = {};
    GetFontTextMetrics(&tm, size, GetUIFontName());
    const int h = tm.tmHeight;
    const int e = tm.tmExternalLeading;
    const int m = MinimumImageSize(size);
    // The larger of a text-based and an image-based height. With a text height of 15, no leading,
    // the 16 pixel minimum and a row space of 6 this is max(6 + 15 + 3, 16 + 3) = 24; with a row
    // space of 0 the image side wins with 19.
    return std::max(g_nList5RowSpace + h + h / 4 + e, std::max(h, m) + h / 4);
}

void CNewListCtrl5::MeasureItem(LPMEASUREITEMSTRUCT mis)
{
    mis->itemHeight = static_cast<UINT>(GetRowHeight());
}

int CNewListCtrl5::GetCheck(int item) const
{
    // In check-by-data mode the stored value is the truth and can be 2 (mixed); otherwise the list
    // view's own state is read.
    if (m_bCheckByData)
        return m_checkStates.Get(static_cast<LPARAM>(GetItemData(item)));
    return CListCtrl::GetCheck(item);
}

void CNewListCtrl5::SetCheck(int item, int state)
{
    if (item < 0 || item >= GetItemCount())
        return;
    // Out-of-range states are clamped, not refused: 5 becomes 2 in check-by-data mode and 1
    // without it, where there is no mixed state.
    state = std::min(std::max(state, 0), m_bCheckByData ? 2 : 1);
    // Stored before the state image changes, because that change notifies the owner, who may call
    // GetCheck at once and must see the new value.
    if (m_bCheckByData)
        m_checkStates.Set(static_cast<LPARAM>(GetItemData(item)), state);
    // The list view's own state image is the stored state (images 1-3:
    // empty, ticked, mixed); setting it redraws the row and tells the owner.
    EnsureStateImages();
    SetItemState(item, INDEXTOSTATEIMAGEMASK(state + 1), LVIS_STATEIMAGEMASK);
}

// A list the system draws shows its boxes from the state image list: the
// kit's empty, ticked and mixed box. The list view owns the list it is given
// (it destroys it with the window); the one it made itself is released here.
void CNewListCtrl5::EnsureStateImages()
{
    // An owner-drawn list draws the kit's boxes itself.
    if (!m_hWnd || (GetStyle() & LVS_OWNERDRAWFIXED) || !m_checkImages.GetSafeHandle() ||
        m_checkImages.GetImageCount() < 9)
        return;
    // Comparing handles makes repeated calls cheap, and notices when the list view has been given
    // another state list since.
    HIMAGELIST current = reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, LVSIL_STATE, 0));
    if (current && current == m_hStateImages)
        return;
    // Image 6 is the first of the three boxes used here; its height gives the side of the square
    // state images.
    IMAGEINFO info = {};
    if (!m_checkImages.GetImageInfo(6, &info))
        return;
    const int size = info.rcImage.bottom - info.rcImage.top;
    HIMAGELIST states = ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, 3, 1);
    if (!states)
        return;
    // Images 6, 7 and 8 become state images 1, 2 and 3, matching the state + 1 in SetCheck. The
    // image list copies each icon, so the extracted one is destroyed right away.
    for (int i = 6; i < 9; ++i) {
        HICON icon = m_checkImages.ExtractIcon(i);
        ImageList_AddIcon(states, icon);
        if (icon)
            ::DestroyIcon(icon);
    }
    HIMAGELIST old = reinterpret_cast<HIMAGELIST>(SendMessage(LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(states)));
    m_hStateImages = states;
    // With LVS_SHAREIMAGELISTS the list view does not own its image lists, and the old one may be
    // in use elsewhere, so it is left alone.
    if (old && old != states && !(GetStyle() & LVS_SHAREIMAGELISTS))
        ImageList_Destroy(old);
}

void CNewListCtrl5::BuildSymbolImages()
{
    if (m_bSymbolsTried)
        return;
    // Returns before the flag is set, so a symbol id assigned after the first paint is still
    // picked up.
    if (!m_nSmallSymbols && !m_nLargeSymbols && m_nCustomSymbols == 0)
        return;
    // Set before loading: a strip that fails to load is not tried again on each painted row.
    m_bSymbolsTried = true;
    const int fontSize = GetFontSize();
    TEXTMETRICA tm = {};
    GetFontTextMetrics(&tm, fontSize, GetUIFontName());
    // Symbols grow with the text: a text height of 15 at size 90 keeps 16 pixels, a height of 22
    // gives 22.
    m_nImageSize = std::max<int>(MinimumImageSize(fontSize), tm.tmHeight);
    UINT strip = 0;
    int imageWidth = 32;
    // The small strip, with cells 16 pixels wide, serves only when no scaling is needed and there
    // is no large one. The large and the custom strip are cut into cells 32 pixels wide.
    if (m_nImageSize == 16 && m_nLargeSymbols == 0 && m_nSmallSymbols) {
        strip = m_nSmallSymbols;
        imageWidth = 16;
    } else if (m_nLargeSymbols) {
        strip = m_nLargeSymbols;
    } else {
        strip = m_nCustomSymbols;
    }
    CNewBitmapX bitmap;
    if (!strip || !bitmap.LoadBitmap(strip))
        return;
    // The strip's width gives the image count: 320 pixels at 32 each make 10 images. The lower
    // bound of 1 keeps the bitmap and image list sizes above zero for a narrow strip.
    const int n = std::max<int>(1, bitmap.GetSize().cx / imageWidth);
    const int size = m_nImageSize;
    // The strip is drawn once over the list background and once over the selection colour;
    // DrawItem picks the list that fits the row's state.
    const COLORREF backs[2] = {m_crBackground, GetThemeColor(THEME_SELECTION_BACK)};
    CImageList* lists[2] = {&m_symbolImages, &m_selectedSymbolImages};
    for (int k = 0; k < 2; ++k) {
        CBitmapDC dc(nullptr, n * size, size);
        if (!dc.GetSafeHdc())
            return;
        dc.FillSolidRect(0, 0, n * size, size, backs[k]);
        bitmap.DrawScaled(&dc, kMaskColor, 0, backs[k], 0, 0, n * size, size);
        CBitmap* drawn = &dc.GetBitmap();
        dc.SelectObject(::GetStockObject(NULL_BRUSH));
        // The drawn bitmap belongs to the memory DC, so a copy is taken before Close and the image
        // list is filled from that copy.
        HBITMAP copy = static_cast<HBITMAP>(::CopyImage(drawn->GetSafeHandle(), IMAGE_BITMAP, 0, 0, 0));
        dc.Close();
        CBitmap strip2;
        if (!copy || !strip2.Attach(copy))
            return;
        if (lists[k]->Create(size, size, ILC_COLOR24 | ILC_MASK, n, 1))
            lists[k]->Add(&strip2, kMaskColor);
    }
}

void CNewListCtrl5::DrawItem(LPDRAWITEMSTRUCT dis)
{
    GetCheckBoxes();
    // Must come before the row is set up: m_nImageSize is 0 until the images are built, and the
    // gap and the indent are derived from it.
    BuildSymbolImages();
    const int item = static_cast<int>(dis->itemID);
    // An itemID of -1 (no item) turns negative in the cast. A pure focus change is skipped, since
    // no focus rectangle is drawn here.
    if (item < 0 || !(dis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
        return;
    const int fontSize = GetFontSize();
    const CString face = GetUIFontName();
    CXFont normal, bold, strike;
    normal.CreatePointFont(fontSize, face);
    bold.CreateBoldPointFont(fontSize, face);
    // The struck font is the normal one with a single attribute changed, so face and height stay
    // equal.
    LOGFONTA lf = {};
    normal.GetLogFont(&lf);
    lf.lfStrikeOut = TRUE;
    strike.CreateFontIndirect(&lf);

    CDC* dc = CDC::FromHandle(dis->hDC);
    CDCState saved(dc);
    dc->SetBkMode(TRANSPARENT);
    RowPaint row;
    row.dc = dc;
    row.item = item;
    row.selected = (dis->itemState & ODS_SELECTED) != 0;
    row.symbols = m_symbolImages.GetSafeHandle() != nullptr;
    row.symbolList = row.selected ? &m_selectedSymbolImages : &m_symbolImages;
    row.imageStyle = row.selected ? ILD_SELECTED : ILD_TRANSPARENT;
    // A quarter of the image size, so 4 pixels beside a 16 pixel symbol.
    row.gap = m_nImageSize / 4;
    row.rects = GetRowRects(item);
    row.rowColor = GetRowBackground(item);
    row.normal = normal;
    row.bold = bold;
    row.strike = strike;
    // A list without defined columns still draws its column 0.
    const int columns = std::max(1, m_nColumns);
    for (int i = 0; i < columns; ++i)
        DrawCell(row, i);
    DrawDropLine(dc, item, row.rects);
}

void CNewListCtrl5::DrawCell(const RowPaint& row, int column)
{
    CDC* dc = row.dc;
    const CListCellMarkup cell = ParseCheckListCellMarkup(m_model.GetCellRef(row.item, column));
    COLORREF back = 0, text = 0;
    GetCellColors(row, column, cell, back, text);
    RECT rc = {};
    // For column 0 the list view's LVIR_BOUNDS rectangle covers the whole row, so the label
    // rectangle is taken and widened to the left over the check box or the icon.
    if (column == 0) {
        rc = row.rects.label;
        rc.left = m_nCheckBoxes == 1 ? row.rects.bounds.left : row.rects.icon.left;
    } else {
        GetSubItemRect(row.item, column, LVIR_BOUNDS, &rc);
    }
    // Filled before rc.left moves, so the indent and the space behind the images get the cell's
    // background too.
    dc->FillSolidRect(&rc, back);
    if (cell.m_bIndent)
        rc.left += m_nImageSize + row.gap;
    DrawCellImages(row, column, rc);
    if (cell.m_bProgress) {
        // A progress cell shows a bar instead of text, 2 pixels clear at top and bottom: 20 pixels
        // high in a row of 24. The sign of the value picks the bar's colour.
        const int length = GetCheckListProgressBarLength(cell.m_nValue, rc.right - rc.left);
        dc->FillSolidRect(rc.left, rc.top + 2, length, rc.bottom - rc.top - 4,
                          cell.m_nValue >= 0 ? RowColorTable[2][2] : RowColorTable[2][4]);
        return;
    }
    // Strike-out wins over bold; there is no font here for both.
    CDCSelect cellFont(dc->m_hDC, cell.m_bStrike ? row.strike : (cell.m_bBold ? row.bold : row.normal));
    dc->SetTextColor(text);
    CString shown = " " + cell.m_strText + " ";
    dc->DrawText(shown, &rc,
                 ListColumnAlignFlags(GetColumnFormat(column)) | DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
}

void CNewListCtrl5::GetCellColors(const RowPaint& row, int column, const CListCellMarkup& cell, COLORREF& back,
                                  COLORREF& text) const
{
    // Columns from 100 on have no entry in the colour arrays and use the same white and dark grey
    // the constructor sets.
    const bool colored = column < kList5ColorColumns;
    back = row.selected ? GetThemeColor(THEME_SELECTION_BACK) : (colored ? m_crColumnBack[column] : 0xFFFFFF);
    text = row.selected ? GetThemeColor(THEME_SELECTION_TEXT) : (colored ? m_crColumnText[column] : 0x1E1E1E);
    // On a selected row neither the row colour nor a colour prefix applies, so the text stays
    // readable on the selection colour.
    if (row.selected)
        return;
    // Row colours replace only the background; the text keeps the column's colour unless the cell
    // has a colour prefix.
    if (m_bRowColors)
        back = row.rowColor;
    switch (cell.m_nColor) {
    case kListColorGray: text = 0x6E6E6E; break;
    case kListColorRed: text = m_crRed; break;
    case kListColorGreen: text = m_crGreen; break;
    case kListColorBlue: text = m_crBlue; break;
    default: break;
    }
}

void CNewListCtrl5::DrawCellImages(const RowPaint& row, int column, RECT& rc)
{
    // Centres the symbol: 16 pixels in a row of 24 start 4 below its top.
    const int middle = rc.top + (rc.bottom - rc.top - m_nImageSize) / 2;
    if (column > 0) {
        const int image = GetItemImage(row.item, column);
        // A later column gives up room only when it has an image: 20 pixels for a 16 pixel symbol
        // and its gap of 4.
        if (row.symbols && image >= 0) {
            row.symbolList->Draw(row.dc, image, CPoint(rc.left + row.gap / 2, middle), row.imageStyle);
            rc.left += m_nImageSize + row.gap;
        }
        ::InflateRect(&rc, -3, 0);
        return;
    }
    if (m_nCheckBoxes == 1 && m_checkImages.GetSafeHandle()) {
        // Clamped because the state is used as an image index; 0 to 2 become images 6 to 8.
        const int state = std::min(std::max(GetCheck(row.item), 0), 2);
        m_checkImages.Draw(row.dc, state + 6, CPoint(rc.left + 2, rc.top + (rc.bottom - rc.top - m_nIconSize) / 2),
                           ILD_TRANSPARENT);
        // One and a half box widths less a pixel: 23 for a 16 pixel box.
        rc.left += m_nIconSize * 3 / 2 - 1;
    }
    if (row.symbols) {
        const int image = GetItemImage(row.item);
        if (image >= 0)
            row.symbolList->Draw(row.dc, image, CPoint(rc.left, middle), row.imageStyle);
        // Moved even when the item has no image, so that the texts of the first column line up.
        rc.left += m_nImageSize + row.gap;
    }
}

// Paints the column strips down to the bottom edge and cuts each out of the clip region, so the
// final fill touches only what is left and nothing is painted twice.
BOOL CNewListCtrl5::OnEraseBkgnd(CDC* dc)
{
    RECT client = {};
    GetClientRect(&client);
    const int columns = std::min(m_nColumns, kList5ColorColumns);
    bool any = false;
    for (int i = 0; i < columns && !any; ++i)
        any = m_crColumnBack[i] != 0xFFFFFF;
    CDCState saved(dc);
    if (any) {
        CHeaderCtrl* header = GetHeaderCtrl();
        RECT head = {};
        if (header && header->m_hWnd) {
            header->GetWindowRect(&head);
            ScreenToClient(&head);
        }
        // Without a header window head stays empty and the strips start at the top of the client
        // area.
        const int top = std::max<int>(0, head.bottom);
        const int scroll = GetScrollPos(SB_HORZ);
        for (int i = 0; i < columns; ++i) {
            RECT item = {};
            if (!header || !header->GetItemRect(i, &item))
                continue;
            // Header rectangles do not count the horizontal scrolling: an item at 200 in a list
            // scrolled by 50 is painted at 150.
            RECT strip = {item.left - scroll, top, item.right - scroll, client.bottom};
            dc->FillSolidRect(&strip, m_crColumnBack[i]);
            ::ExcludeClipRect(dc->m_hDC, strip.left, strip.top, strip.right, strip.bottom);
        }
    }
    dc->FillSolidRect(&client, m_crBackground);
    return TRUE;
}

// Toggles the box under the click and returns without Default, so such a click leaves the
// selection as it is. Other clicks go on to the list view.
void CNewListCtrl5::OnLButtonDown(UINT, CPoint point)
{
    if (GetCheckBoxes() == 1) {
        LVHITTESTINFO hit = {};
        hit.pt = point;
        const int item = HitTest(&hit);
        if (item >= 0 && item < GetItemCount()) {
            RowRects rects = GetRowRects(item);
            int left = rects.bounds.left;
            // The same shift as in DrawCell: an indented row has its box 20 pixels further right
            // with 16 pixel symbols.
            if (m_model.GetCellRef(item, 0).Find("<tab>") >= 0)
                left += m_nImageSize + m_nImageSize / 4;
            const int rowHeight = rects.bounds.bottom - rects.bounds.top;
            // Vertically the target is a centred box of 13 pixels: in a row of 24 it starts at 5
            // and takes clicks from 5 to 18.
            const int top = rects.bounds.top + (rowHeight - 13) / 2;
            const bool onBox = point.x >= left && point.x < left + 14 && point.y >= top && point.y < top + 14;
            // The system's state image, where the list view draws the box.
            if (onBox || (hit.flags & LVHT_ONITEMSTATEICON)) {
                SetCheck(item, GetNextListCheckState(GetCheck(item), m_bCheckByData));
                return;
            }
        }
    }
    Default();
}

// The space bar changes the focused row's box the way a click does (the list
// view's own toggle knows only two states and not the stored ones).
void CNewListCtrl5::OnKeyDown(UINT key, UINT, UINT)
{
    if (key == VK_SPACE && GetCheckBoxes() == 1) {
        const int item = GetNextItem(-1, LVNI_FOCUSED);
        // With no focused row GetNextItem gives -1 and the key goes to the list view.
        if (item >= 0) {
            SetCheck(item, GetNextListCheckState(GetCheck(item), m_bCheckByData));
            return;
        }
    }
    Default();
}

/*
 * Paints the rows of the report list, measures their text, and handles clicks on the check boxes.
 * DrawItem readies the fonts and the device context, then DrawReportRow gathers what the row's
 * parts share and paints a heading, a rule or the single cells. Painting and click handling take
 * their geometry from the same two helpers, so a box reacts exactly where it is drawn. The text
 * width used for sizing comes from the same model cells and fonts as the drawing. The exports
 * first bring the model up to date and add the linked column window's sums where there is one.
 */
#include "ui/lists/newlistctrl3.h"

#include <algorithm>

#include "ui/core/bitmapx.h"
#include "ui/lists/columnwnd.h"
#include "ui/lists/listmarkup.h"
#include "ui/lists/listvalues.h"

namespace {
const COLORREF kMaskColor = RGB(128, 0, 128);
const UINT kCheckStrip = 24694;

// COLORREF holds blue in the high byte and red in the low one, so 0x0000C0 is a dark red. Unlisted
// colour numbers fall back to the row's normal colour.
COLORREF ReportTextColor(int color, COLORREF normal)
{
    switch (color) {
    case kListColorGreen: return 0x008100;
    case kListColorRed: return 0x0000C0;
    case kListColorBlue: return GetThemeColor(THEME_BLUE_TEXT);
    default: return normal;
    }
}

}  // namespace

// The format is masked first because it can carry other bits, such as LVCFMT_IMAGE, which would
// make a plain comparison fail.
UINT ListColumnAlignFlags(int format)
{
    if ((format & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT)
        return DT_RIGHT;
    if ((format & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER)
        return DT_CENTER;
    return DT_LEFT;
}

BEGIN_MESSAGE_MAP(CNewListCtrl3, CNewListCtrl2)
    // BOOL OnEraseBkgnd(CDC*)
    ON_WM_ERASEBKGND()
    // void OnLButtonDown(UINT, CPoint)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CNewListCtrl3::CNewListCtrl3()
    : m_crGroupBack(GetThemeColor(THEME_GROUPROW_BACK)), m_crGroupText(GetThemeColor(THEME_GROUPROW_TEXT)), m_crSelectBack(GetThemeColor(THEME_SELECTION_BACK)),
      m_crSelectText(GetThemeColor(THEME_SELECTION_TEXT))
{
    m_model.m_bMarkup = TRUE;
    TEXTMETRICA tm = {};
    GetFontTextMetrics(&tm, 90, GetUIFontName());
    // Follows the height of the font that EnsureFonts creates, but stays at least 16: a height of
    // 15 gives 16, a height of 20 gives 20.
    m_nIconSize = std::max<int>(16, tm.tmHeight);
    CNewBitmapX strip;
    if (strip.LoadBitmap(kCheckStrip)) {
        if (m_nIconSize != 16)
            strip.Resize(kMaskColor, -1, m_nIconSize);
        // One image per square of the strip: 32 pixels at size 16 give 2. DrawReportCell uses
        // image 0 for unchecked and 1 for checked. If the strip fails to load, the list has no
        // handle and no box is drawn.
        const int count = std::max<int>(1, strip.GetSize().cx / m_nIconSize);
        if (m_checkImages.Create(m_nIconSize, m_nIconSize, ILC_COLOR24 | ILC_MASK, count, 1))
            m_checkImages.Add(&strip, kMaskColor);
    }
}

CNewListCtrl3::~CNewListCtrl3() = default;

void CNewListCtrl3::SetColumnCount(int count)
{
    CNewListCtrl2::SetColumnCount(count);
}

// Creates the fonts on first use and keeps them. The normal font must come first, as the bold one
// copies its LOGFONT and changes only the weight.
void CNewListCtrl3::EnsureFonts()
{
    if (!m_font.GetSafeHandle())
        m_font.CreatePointFont(90, GetUIFontName());
    if (!m_boldFont.GetSafeHandle() && m_font.GetSafeHandle()) {
        LOGFONTA lf = {};
        m_font.GetLogFont(&lf);
        lf.lfWeight = FW_BOLD;
        m_boldFont.CreateFontIndirect(&lf);
    }
}

void CNewListCtrl3::GetDisplayText(CString& out, int item, int subItem)
{
    out = m_model.GetDisplayText(item, subItem);
}

// Heading and rule rows report a width of 1, so a long caption, which is drawn across the row,
// does not widen its column.
int CNewListCtrl3::GetDisplayTextWidth(int item, int subItem)
{
    const CString& raw = m_model.GetCellRef(item, subItem);
    const bool markup = m_model.m_bMarkup != FALSE;
    if (markup && (HasListTag(raw, "<group>") || HasListTag(raw, "<subgroup>") || HasListTag(raw, "<line>")))
        return 1;
    EnsureFonts();
    const CString text = markup ? GetListDisplayText(raw) : raw;
    // Within a sizing pass the shared measuring context is used and left alone; otherwise one is
    // borrowed from the window and released below.
    HDC dc = m_hMeasureDC ? m_hMeasureDC : ::GetDC(m_hWnd);
    // Measured in the font the cell is drawn with.
    HFONT font = markup && HasListTag(raw, "<b>") && m_boldFont.GetSafeHandle() ? m_boldFont.GetSafeHandle()
                                                                                : m_font.GetSafeHandle();
    const bool bold = font && font == m_boldFont.GetSafeHandle();
    const int width = MeasureCellText(dc, font, bold, text);
    if (!m_hMeasureDC)
        ::ReleaseDC(m_hWnd, dc);
    return width + 1;
}

// Adds up cached character widths during a sizing pass and asks GDI for each text otherwise. Both
// ways must give the same number, which the sample check ensures before the table is used.
int CNewListCtrl3::MeasureCellText(HDC dc, HFONT font, bool bold, const CString& text)
{
    CharWidths& table = m_charWidths[bold ? 1 : 0];
    // A new pass or another font handle makes the table stale. The font has to be selected before
    // its widths are read.
    if (m_hMeasureDC && font && (table.font != font || table.pass != m_nMeasurePass)) {
        table.font = font;
        table.pass = m_nMeasurePass;
        CDCSelect select(dc, font);
        table.exact = ::GetCharWidth32A(dc, 0, 255, table.widths) != FALSE;
        // The sum must be what the font measures: a sample with pairs that
        // kern in many faces and every letter group.
        static const char kSample[] = "AVATAR To Wa yo LT 0123456789 \xC4\xD6\xDC\xE4\xF6\xFC\xDF \x80 @&%";
        SIZE size = {};
        ::GetTextExtentPoint32A(dc, kSample, static_cast<int>(sizeof kSample - 1), &size);
        int sum = 0;
        for (const char* p = kSample; *p; ++p)
            sum += table.widths[static_cast<unsigned char>(*p)];
        // A difference of a single pixel rejects the table, and texts in this font are then
        // measured by GDI for the rest of the pass.
        table.exact = table.exact && sum == size.cx;
    }
    if (m_hMeasureDC && font && table.exact) {
        int sum = 0;
        const char* p = text.GetString();
        // Without the cast, a byte such as 0xC4 would be negative where char is signed and index
        // before the table; with it, the index is 196.
        for (int i = 0, n = text.GetLength(); i < n; ++i)
            sum += table.widths[static_cast<unsigned char>(p[i])];
        return sum;
    }
    CDCSelect select(dc, font);
    SIZE size = {};
    ::GetTextExtentPoint32A(dc, text, text.GetLength(), &size);
    return size.cx;
}

// The two vectors are parallel; entries beyond the shorter one are ignored and the first match
// wins. With keys 5, 9 and indexes 2, 3, data 9 gives 3 and data 7 gives 0.
int CNewListCtrl3::GetRowColorIndex(int data) const
{
    for (size_t i = 0; i < m_rowColorKeys.size() && i < m_rowColorIndexes.size(); ++i) {
        if (m_rowColorKeys[i] == data)
            return m_rowColorIndexes[i];
    }
    return 0;
}

// Asks the control which list it uses now. If that is not m_smallImages the result is null, and
// rows are drawn without images.
CImageList* CNewListCtrl3::GetSmallImageList() const
{
    HIMAGELIST list = reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, LVSIL_SMALL));
    if (list == m_smallImages.m_hImageList)
        return const_cast<CImageList*>(&m_smallImages);
    return nullptr;
}

COLORREF CNewListCtrl3::GetRowBackground(int item)
{
    if (!m_bRowColors)
        return 0xFFFFFF;
    return GetListRowBackground(GetRowColorIndex(static_cast<int>(GetItemData(item))), m_bAllRowColors);
}

// The flag tells a missing column window from one whose line is empty; HTML export and printing
// pass no sum line at all when it is false.
CListSumLine CNewListCtrl3::GetSumLine(bool* linked)
{
    CColumnWnd* bar = GetColumnWnd();
    *linked = bar != nullptr;
    return bar ? bar->GetSumLine() : CListSumLine();
}

BOOL CNewListCtrl3::ExportCsv(const char* fileName)
{
    return ExportListCsv(GetSyncedModel(), fileName);
}

BOOL CNewListCtrl3::ExportHtml(const char* fileName)
{
    bool linked = false;
    CListSumLine sum = GetSumLine(&linked);
    return ExportListHtml(GetSyncedModel(), linked ? &sum : nullptr, fileName);
}

int CNewListCtrl3::GetColumnFormat(int column)
{
    LVCOLUMNA col = {};
    col.mask = LVCF_FMT;
    return CListCtrl::GetColumn(column, &col) ? col.fmt : LVCFMT_LEFT;
}

// Reads the style once; -1 means not read yet. While the field holds 0 or 1, a later style change
// is not noticed.
int CNewListCtrl3::GetCheckBoxes()
{
    if (m_nCheckBoxes == -1)
        m_nCheckBoxes = (GetExtendedStyle() & LVS_EX_CHECKBOXES) ? 1 : 0;
    return m_nCheckBoxes;
}

CNewListCtrl3::RowRects CNewListCtrl3::GetRowRects(int item)
{
    RowRects r = {};
    GetItemRect(item, &r.bounds, LVIR_BOUNDS);
    GetItemRect(item, &r.icon, LVIR_ICON);
    GetItemRect(item, &r.label, LVIR_LABEL);
    r.right = r.label.right;
    // The header can hold more columns than m_nColumns says, so the larger count decides. If the
    // label ends at 120 and the last column at 400, the row's right edge is 400.
    const int columns = std::max(m_nColumns, GetHeaderCtrl() ? GetHeaderCtrl()->GetItemCount() : 0);
    if (columns > 1) {
        RECT last = {};
        if (GetSubItemRect(item, columns - 1, LVIR_BOUNDS, &last))
            r.right = std::max<int>(r.right, last.right);
    }
    return r;
}

POINT CNewListCtrl3::CheckBoxOrigin(const RowRects& rects, bool indent) const
{
    // Drawn where a click hits it: 2 pixels into the row (its icon area for
    // indented rows), centred in the row's height.
    const int rowHeight = rects.bounds.bottom - rects.bounds.top;
    // With a row from 40 to 60, a left edge of 0 and a box of 16, the origin is (2, 42). In a row
    // lower than the box it stays at the row's top.
    POINT p = {(indent ? rects.icon.left : rects.bounds.left) + 2,
               rects.bounds.top + std::max(0, (rowHeight - m_nIconSize) / 2)};
    return p;
}

void CNewListCtrl3::DrawDropLine(CDC* dc, int item, const RowRects& rects)
{
    if (!(GetItemState(item, LVIS_DROPHILITED) & LVIS_DROPHILITED))
        return;
    CPen pen(PS_DOT, 1, 0xA05014);
    // Declared after the pen so that it is destroyed first, while the pen still exists.
    CDCSelect select(dc, &pen);
    dc->MoveTo(rects.bounds.left + 5, rects.bounds.top);
    dc->LineTo(rects.right - 5, rects.bounds.top);
}

void CNewListCtrl3::DrawItem(LPDRAWITEMSTRUCT dis)
{
    // Called for its side effect: DrawReportCell reads m_nCheckBoxes directly and would draw no
    // box while it is still -1.
    GetCheckBoxes();
    EnsureFonts();
    // An item number of -1 means there is no row to draw. A pure focus change repaints nothing, as
    // no focus mark is drawn.
    if (static_cast<int>(dis->itemID) < 0 || !(dis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
        return;
    CDC* dc = CDC::FromHandle(dis->hDC);
    CDCState saved(dc);
    // The row parts expect the normal font to be selected; those that switch to bold select it
    // again before they end.
    dc->SelectObject(m_font.GetSafeHandle());
    dc->SetBkMode(TRANSPARENT);
    DrawReportRow(dc, dis);
}

void CNewListCtrl3::DrawReportRow(CDC* dc, LPDRAWITEMSTRUCT dis)
{
    ReportRowPaint row;
    row.dc = dc;
    row.item = static_cast<int>(dis->itemID);
    row.selected = (dis->itemState & ODS_SELECTED) != 0;
    row.back = row.selected ? m_crSelectBack : GetRowBackground(row.item);
    row.text = row.selected ? m_crSelectText : (IsWindowEnabled() ? m_crText : m_crDisabledText);
    row.imageStyle = row.selected ? ILD_SELECTED : ILD_TRANSPARENT;
    row.images = GetSmallImageList();
    row.rects = GetRowRects(row.item);
    row.image = GetItemImage(row.item);

    const bool markup = m_model.m_bMarkup != FALSE;
    CString rest;
    const ListRowKind kind = markup ? GetListRowKind(m_model.GetCellRef(row.item, 0), &rest) : kListRowNormal;
    if (kind == kListRowGroup || kind == kListRowSubgroup) {
        DrawGroupRow(row, kind == kListRowGroup, rest);
    } else if (kind == kListRowLine) {
        DrawRuleRow(row);
    } else {
        // Column 0 is drawn even when m_nColumns is 0, as it also carries the check box and the
        // row's image.
        for (int i = 0; i < std::max(1, m_nColumns); ++i)
            DrawReportCell(row, i, markup);
    }
    // Comes last, because the background fills of the cells would paint over the line.
    DrawDropLine(dc, row.item, row.rects);
}

void CNewListCtrl3::DrawGroupRow(const ReportRowPaint& row, bool group, const CString& caption)
{
    CDC* dc = row.dc;
    RECT span = row.rects.label;
    span.right = row.rects.right;
    // Selection wins over the group colours. A subgroup keeps the row's own background and the
    // normal font.
    const COLORREF fill = row.selected ? m_crSelectBack : (group ? m_crGroupBack : row.back);
    dc->FillSolidRect(&row.rects.icon, fill);
    dc->FillSolidRect(&span, fill);
    if (row.images && row.image >= 0)
        row.images->Draw(dc, row.image, CPoint(row.rects.icon.left, row.rects.icon.top), row.imageStyle);
    dc->SetTextColor(row.selected ? m_crSelectText : (group ? m_crGroupText : row.text));
    if (group)
        dc->SelectObject(m_boldFont.GetSafeHandle());
    CString shown = " " + caption + " ";
    dc->DrawText(shown, &span, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    dc->SelectObject(m_font.GetSafeHandle());
}

// Paints only the line and does not fill the row, so a selected rule shows by its line colour
// alone.
void CNewListCtrl3::DrawRuleRow(const ReportRowPaint& row)
{
    CPen pen(PS_SOLID, 1, row.selected ? m_crSelectBack : m_crGroupBack);
    CDCSelect rule(row.dc, &pen);
    const int middle = (row.rects.bounds.top + row.rects.bounds.bottom) / 2;
    row.dc->MoveTo(row.rects.icon.left + 1, middle);
    row.dc->LineTo(row.rects.right, middle);
}

// The background is filled first, then the check box, then one kind of content: icons before a
// progress bar, and a bar before text. The first two return before the bold font is selected, so
// no font has to be restored there.
void CNewListCtrl3::DrawReportCell(const ReportRowPaint& row, int column, bool markup)
{
    CDC* dc = row.dc;
    const RowRects& rects = row.rects;
    const UINT align = ListColumnAlignFlags(GetColumnFormat(column));
    CListCellMarkup cell = markup ? ParseReportCellMarkup(m_model.GetCellRef(row.item, column))
                                  : PlainListCell(m_model.GetCellRef(row.item, column));
    CString shown = " " + cell.m_strText + " ";
    RECT rc = {};
    POINT checkAt = {0, 0};
    bool drawCheck = false;
    if (column == 0) {
        // The kit's box may be wider than the list's own state image, so
        // the image and label areas begin right of it: filled, they would
        // cover part of it.
        int boxRight = -1;
        if (m_nCheckBoxes == 1 && m_checkImages.GetSafeHandle()) {
            checkAt = CheckBoxOrigin(rects, cell.m_bIndent);
            boxRight = checkAt.x + m_nIconSize + 1;
            drawCheck = true;
        }
        // In an indented row the box occupies the icon area, so the image moves to the label area
        // and the text starts 20 pixels further right. With the label at 24 and the box ending at
        // 23, the image is at 24 and the text area begins at 44.
        RECT imageArea = cell.m_bIndent ? rects.label : rects.icon;
        imageArea.left = std::max<int>(imageArea.left, boxRight);
        if (imageArea.right > imageArea.left) {
            dc->FillSolidRect(&imageArea, row.back);
            if (row.images && row.image >= 0)
                row.images->Draw(dc, row.image, CPoint(imageArea.left, imageArea.top), row.imageStyle);
        }
        rc = rects.label;
        rc.left = std::max<int>(rc.left, boxRight);
    } else {
        GetSubItemRect(row.item, column, LVIR_BOUNDS, &rc);
    }
    if (cell.m_bIndent)
        rc.left += 20;
    dc->FillSolidRect(&rc, row.back);
    // Drawn after both fills, so neither can cover it.
    if (drawCheck)
        m_checkImages.Draw(dc, CListCtrl::GetCheck(row.item) ? 1 : 0, checkAt, ILD_TRANSPARENT);
    RECT box = rc;
    // Only the content is inset; the fill above used the full cell, so no gap shows between
    // columns.
    if (column > 0)
        ::InflateRect(&box, -3, 0);
    if (cell.m_bIcons) {
        const int cellImage = GetItemImage(row.item, column);
        if (row.images && cellImage >= 0) {
            // The cell's value is the number of icons, held between 0 and 100. Drawing also stops
            // at the cell's edge: in a width of 40, icons start at 0, 16 and 32, and a fourth at
            // 48 is left out.
            const int count = std::min(std::max(cell.m_nValue, 0), 100);
            const int y = box.top + (box.bottom - box.top - 16) / 2;
            for (int n = 0; n < count && box.left + n * 16 < box.right; ++n)
                row.images->Draw(dc, cellImage, CPoint(box.left + n * 16, y), row.imageStyle);
        }
        return;
    }
    if (cell.m_bProgress) {
        const int width = box.right - box.left;
        const int length = GetProgressBarLength(cell.m_nValue, width);
        // The bar keeps 2 pixels free above and below; a negative value is drawn in red instead of
        // green.
        dc->FillSolidRect(box.left, box.top + 2, length, box.bottom - box.top - 4,
                          cell.m_nValue < 0 ? 0x5050E0 : 0x64E032);
        return;
    }
    if (cell.m_bBold)
        dc->SelectObject(m_boldFont.GetSafeHandle());
    // Colour mark-up is ignored in a selected row, where the selection's text colour applies.
    dc->SetTextColor(row.selected ? row.text : ReportTextColor(cell.m_nColor, row.text));
    dc->DrawText(shown, &box, align | DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
    if (cell.m_bBold)
        dc->SelectObject(m_font.GetSafeHandle());
}

// Passes the new column widths to the linked window so its cells line up with the list. The second
// limit keeps the index within that window's cells.
void CNewListCtrl3::OnHeaderEndTrack()
{
    CColumnWnd* bar = GetColumnWnd();
    if (!bar || !bar->m_hWnd)
        return;
    for (int i = 0; i < m_nColumns && i < kColumnWndCells; ++i)
        bar->m_nCellWidth[i] = GetColumnWidth(i);
    bar->RedrawWindow();
}

// Returning TRUE tells Windows that the background is done; the rows are then painted over it.
BOOL CNewListCtrl3::OnEraseBkgnd(CDC* dc)
{
    RECT rc = {};
    GetClientRect(&rc);
    dc->FillSolidRect(&rc, m_crBackground);
    return TRUE;
}

void CNewListCtrl3::OnLButtonDown(UINT, CPoint point)
{
    if (GetCheckBoxes() != 0) {
        LVHITTESTINFO hit = {};
        hit.pt = point;
        const int item = HitTest(&hit);
        if (item >= 0 && item < GetItemCount()) {
            RowRects rects = GetRowRects(item);
            // Must agree with the indent that DrawReportCell takes from the parsed cell, or the
            // clickable area would lie beside the drawn box.
            const bool indent = m_model.m_bMarkup && m_model.GetCellRef(item, 0).Find("<tab>") >= 0;
            const POINT box = CheckBoxOrigin(rects, indent);
            const int left = box.x;
            const int top = box.y;
            // The far edges are excluded: a box at 2 with size 16 takes x from 2 to 17.
            if (point.x >= left && point.x < left + m_nIconSize && point.y >= top && point.y < top + m_nIconSize) {
                CListCtrl::SetCheck(item, CListCtrl::GetCheck(item) <= 0);
                // Leaving without Default keeps the click from the control, so the selection does
                // not change.
                return;
            }
        }
    }
    Default();
}

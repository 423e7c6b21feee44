#pragma once
// CNewListCtrl3: the kit's owner-drawn report list (LVS_OWNERDRAWFIXED).
// Cells carry the row and cell mark-up of ui/lists/listmarkup.h: a first cell
// "<group>", "<subgroup>" or "<line>" makes a heading or a rule; cell
// prefixes make the text bold, indented, coloured, a row of icons or a
// progress bar. Display text (sorting, sizing, export, printing) is the text
// without its mark-up. With SetCellMarkup(FALSE) no mark-up is read at all:
// every cell is drawn, sized, sorted and printed as the plain text it is. Check boxes (LVS_EX_CHECKBOXES) are drawn from the
// kit's check images; a click on one toggles it without selecting the row.

#include <vector>

#include "base/xfont.h"
#include "ui/lists/listexport.h"
#include "ui/lists/listprint.h"
#include "ui/lists/newlistctrl2.h"
#include "ui/core/theme.h"

// DT_ alignment of a column's LVCFMT format.
UINT ListColumnAlignFlags(int format);

class CNewListCtrl3 : public CNewListCtrl2 {
public:
    CNewListCtrl3();
    ~CNewListCtrl3() override;

    CXFont m_font;
    CXFont m_boldFont;
    COLORREF m_crGroupBack;
    COLORREF m_crGroupText;
    CImageList m_checkImages;
    COLORREF m_crSelectBack;
    COLORREF m_crSelectText;
    COLORREF m_crText = 0x1E1E1E;
    COLORREF m_crDisabledText = 0x808080;
    COLORREF m_crBackground = 0xFFFFFF;
    int m_nIconSize = 16;
    std::vector<int> m_rowColorKeys;
    std::vector<int> m_rowColorIndexes;
    int m_bRowColors = 0;
    int m_bAllRowColors = 0;
    int m_nCheckBoxes = -1;

    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    void GetDisplayText(CString& out, int item, int subItem) override;
    int GetDisplayTextWidth(int item, int subItem) override;
    void SetColumnCount(int count) override;

    // FALSE when the file cannot be created.
    BOOL ExportCsv(const char* fileName);
    BOOL ExportHtml(const char* fileName);
    // Lays the shown list out on A4 pages of the print document; 0 for an
    // empty list.
    template <class Doc>
    int Print(Doc* doc, const char* title, int, int, int, BOOL landscape, int left, int top, int right, int bottom);

    int GetRowColorIndex(int data) const;
    CImageList* GetSmallImageList() const;

protected:
    void EnsureFonts();
    // Advance widths of the 256 characters in one of the list's fonts, read
    // once per sizing pass. Used only when they add up to what the font
    // measures for a sample text (no kerning, no overhang).
    struct CharWidths {
        HFONT font = nullptr;
        int pass = -1;
        bool exact = false;
        int widths[256] = {};
    };
    CharWidths m_charWidths[2];  // normal, bold
    // Width of text in font on dc; by the character widths within a pass.
    int MeasureCellText(HDC dc, HFONT font, bool bold, const CString& text);
    // Background of an unselected row.
    COLORREF GetRowBackground(int item);
    // The linked column window's line, or an empty one.
    CListSumLine GetSumLine(bool* linked);
    // Rectangles of a row: its bounds, icon area, label area and the right
    // edge of its last column.
    struct RowRects {
        RECT bounds;
        RECT icon;
        RECT label;
        int right;
    };
    RowRects GetRowRects(int item);
    // Top-left corner of a row's check box, for drawing and hit tests alike.
    POINT CheckBoxOrigin(const RowRects& rects, bool indent) const;
    int GetColumnFormat(int column);
    int GetCheckBoxes();
    void DrawDropLine(CDC* dc, int item, const RowRects& rects);

    void OnHeaderEndTrack() override;
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    // What the parts of the row being drawn share.
    struct ReportRowPaint {
        CDC* dc = nullptr;
        int item = 0;
        bool selected = false;
        COLORREF back = 0;
        COLORREF text = 0;
        UINT imageStyle = 0;
        CImageList* images = nullptr;
        RowRects rects = {};
        int image = -1;
    };
    void DrawReportRow(CDC* dc, LPDRAWITEMSTRUCT dis);
    // A group or subgroup heading across the row.
    void DrawGroupRow(const ReportRowPaint& row, bool group, const CString& caption);
    void DrawRuleRow(const ReportRowPaint& row);
    void DrawReportCell(const ReportRowPaint& row, int column, bool markup);
};

template <class Doc>
int CNewListCtrl3::Print(Doc* doc, const char* title, int, int, int, BOOL landscape, int left, int top, int right,
                         int bottom)
{
    if (!doc)
        return 0;
    bool linked = false;
    CListSumLine sum = GetSumLine(&linked);
    CListPrintOptions options;
    options.m_strTitle = title ? title : "";
    options.m_bLandscape = landscape;
    options.m_nMarginLeft = left;
    options.m_nMarginTop = top;
    options.m_nMarginRight = right;
    options.m_nMarginBottom = bottom;
    options.m_crGroupBack = m_crGroupBack;
    options.m_crGroupText = m_crGroupText;
    options.m_crBlue = GetThemeColor(THEME_BLUE_TEXT);
    options.m_pSumLine = linked ? &sum : nullptr;
    return PrintList(*doc, GetSyncedModel(), options);
}

#pragma once
// CNewListCtrl5: the check list with column colours, the list class the
// mark-up engine makes for list views when the theme's list class is not 0.
// Every column has its own background and text colour, every cell may show
// a symbol image, the cell prefixes are "<tab>", "<strike>" or "<b>", one of
// "<gray>", "<red>", "<green>", "<blue>", and "<proz>" progress cells. Check
// boxes have three states and, in check-by-data mode, are kept per item
// data value, so they survive sorting and refilling. The row height follows
// the kit-wide list font size.

#include "ui/lists/listmarkup.h"
#include "ui/lists/listvalues.h"
#include "ui/lists/newlistctrl3.h"

const int kList5ColorColumns = 100;

// Font size of these lists in tenths of a point (-1: 90) and the extra row
// height in pixels.
extern int g_nList5FontSize;
extern int g_nList5RowSpace;

class CNewListCtrl5 : public CNewListCtrl3 {
public:
    CNewListCtrl5();
    ~CNewListCtrl5() override;

    CImageList m_symbolImages;
    CImageList m_selectedSymbolImages;
    COLORREF m_crColumnBack[kList5ColorColumns];
    COLORREF m_crColumnText[kList5ColorColumns];
    int m_nImageSize = 0;
    UINT m_nSmallSymbols;
    UINT m_nLargeSymbols;
    int m_bCheckByData = 0;
    // Check states by item data value (check-by-data mode).
    CListDataValues m_checkStates;
    COLORREF m_crRed = 0x0000A4;
    COLORREF m_crBlue;
    COLORREF m_crGreen = 0x209000;
    UINT m_nCustomSymbols = 0;

    // Row height of every such list, pixels.
    static int GetRowHeight();
    // The font size in force (g_nList5FontSize, 90 while unset).
    static int GetFontSize();

    int GetCheck(int item) const;
    void SetCheck(int item, int state);

    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override;

protected:
    void BuildSymbolImages();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void EnsureStateImages();

    DECLARE_MESSAGE_MAP()

private:
    // What the cells of the row being drawn share.
    struct RowPaint {
        CDC* dc = nullptr;
        int item = 0;
        bool selected = false;
        bool symbols = false;
        CImageList* symbolList = nullptr;
        UINT imageStyle = 0;
        int gap = 0;
        RowRects rects = {};
        COLORREF rowColor = 0;
        HFONT normal = nullptr;
        HFONT bold = nullptr;
        HFONT strike = nullptr;
    };
    void DrawCell(const RowPaint& row, int column);
    void GetCellColors(const RowPaint& row, int column, const CListCellMarkup& cell, COLORREF& back,
                       COLORREF& text) const;
    // The first column's check box and symbol, a later column's symbol, from
    // rc.left, which moves past them.
    void DrawCellImages(const RowPaint& row, int column, RECT& rc);

    bool m_bSymbolsTried = false;
    HIMAGELIST m_hStateImages = nullptr;  // owned by the list view once given
};

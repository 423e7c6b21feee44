#pragma once
// CNewListCtrl6: the owner-data (LVS_OWNERDATA) report list. The list view
// knows only the row count and asks for every visible cell; the texts,
// images, colours and state words live in the cell store. A header click
// reorders the store's display order with the column sort engine, so large
// lists sort without touching the list view.
//
// State words (ui/lists/listcellstore.h) carry bold, strike-out, a text
// colour, a three-state check and an indent; one column may show a rating
// as repeated images ("3Gut": three images, then "Gut"), another its own
// images.
//
// Messages to the parent: WM_USER+102 (item or -1, id) on a selection
// change, WM_USER+103 (item, id; -1 after a deselection) on any state
// change, WM_COMMAND (command, 0) posted for a key of m_keyCommands or
// the copy / paste keys, WM_USER+105 (id, MAKELPARAM(x, y) in screen coordinates) for a
// right click when m_nContextMenu is 0xFFFE. A list made on the heap with
// m_bAutoDelete (CWnd's) deletes itself after its window is gone.

#include "base/arrays.h"
#include "base/xfont.h"
#include "fw/array.h"
#include "fw/imagelist.h"
#include "fw/listctrl.h"
#include "ui/core/newimage.h"
#include "ui/lists/listcellstore.h"

class CColumnWnd;

const UINT WM_LIST6_CONTEXTMENU = WM_USER + 105;
const UINT kList6ParentMenu = 0xFFFE;

// Font size in tenths of a point (-1: 90 at first use), extra row height in
// pixels and the list font's average character width (written by
// GetRowHeight, -1 until then).
extern int g_nList6FontSize;
extern int g_nList6RowSpace;
extern int g_nList6AverageCharWidth;

class CNewListCtrl6 : public CListCtrl {
public:
    CNewListCtrl6();
    ~CNewListCtrl6() override;
    CNewListCtrl6(const CNewListCtrl6&) = delete;
    CNewListCtrl6& operator=(const CNewListCtrl6&) = delete;

    CXFont m_font;
    CListCellStore m_store;
    int m_bRepaintOnScroll = 0;
    int m_bCheckBoxes = 0;
    int m_bThreeStateChecks = 0;
    int m_bColorTags = 0;
    int m_bSortByRowKeys = 0;
    CColumnWnd* m_pColumnWnd = nullptr;
    int m_nSortColumn = -1;
    int m_nColumns = 0;
    COLORREF m_crBackground = 0xFFFFFF;
    int m_bUserResized = 0;
    RECT m_rcLastWindow = {};
    CUIntArray m_sortKinds;
    CDWordArray m_crColumnBack;
    CDWordArray m_crColumnText;
    CUIntArray m_widths;
    int m_nStretchColumn = -1;
    CNewImageList m_ratingImages;
    CNewImageList m_columnImages;
    CNewImageList m_symbolImages;
    CImageList m_checkImages;
    int m_nCheckSize = 16;
    int m_nImageSize = 0;
    UINT m_nSmallSymbols;
    UINT m_nLargeSymbols;
    UINT m_nColumnSymbols = 0;
    UINT m_nContextMenu = 0;
    int m_bOnPage = 0;
    CWnd* m_pMenuOwner = nullptr;
    CKeyCommandMap m_keyCommands;
    UINT m_nCopyCommand = 0;
    UINT m_nPasteCommand = 0;
    int m_bAutoRedraw = 1;
    int m_nStrikeColumn = -1;
    int m_nImageColumn = -1;
    int m_nRatingColumn = -1;

    // Row height of every such list at the kit-wide font size.
    static int GetRowHeight();

    // Subclasses the template control id of parent and sets it up as an
    // owner-data report list.
    BOOL Attach(UINT id, CWnd* parent);

    // Filling. Columns first: SetColumns adds or removes columns at the end
    // (header, store and every per-column array alike); DefineColumn sets
    // one. Then rows; UpdateItemCount tells the list view the new count.
    void SetColumns(int count);
    BOOL DefineColumn(int column, const char* title, int format, UINT sortKind, UINT width,
                      COLORREF back = 0xFFFFFF, COLORREF text = 0x141414);
    int AddRow(const char* text, int image = -1, DWORD state = 0);
    BOOL SetCellText(int row, int column, const char* text) { return m_store.SetText(row, column, text); }
    void ClearRows();
    void UpdateItemCount();

    void GetCellText(CString& out, int position, int column) const;
    int GetCheck(int position) const;
    void SetCheck(int position, int state);
    void SetRowState(int position, DWORD state);
    BOOL IsIndented(int position) const;
    void ToggleCheck(int position);
    void SortByColumn(int column);
    int FindText(const char* prefix, int column, int start) const;

    // Per-column values; a column beyond an array reads the default.
    UINT GetSortKind(int column) const;
    COLORREF GetColumnBack(int column) const;
    COLORREF GetColumnText(int column) const;

    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override;

    // Natural widths into the window's width (cx, cy; the client area when
    // either is negative), unless the user has dragged a divider.
    void FitColumnsToWidth(int cx, int cy);

    BOOL PreTranslateMessage(MSG* msg) override;

    // The row font for bold / struck (made once for the font size in force).
    HFONT GetRowFont(bool bold, bool strike);

protected:
    void BuildImages();
    void OnGetDispInfoA(NMHDR* header, LRESULT* result);
    void OnGetDispInfoW(NMHDR* header, LRESULT* result);
    void OnFindItem(NMHDR* header, LRESULT* result);
    void OnFindItemW(NMHDR* header, LRESULT* result);
    void OnColumnClick(NMHDR* header, LRESULT* result);
    BOOL OnItemChanged(NMHDR* header, LRESULT* result);
    BOOL OnRightClick(NMHDR* header, LRESULT* result);
    void OnLButtonDown(UINT flags, CPoint point);
    BOOL OnEraseBkgnd(CDC* dc);
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnRefit(WPARAM wParam, LPARAM lParam);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // The context menu resource (tests give their own menu).
    virtual HMENU LoadContextMenu(UINT menuId);

    DECLARE_MESSAGE_MAP()

private:
    // What the cells of the row being drawn share.
    struct RowPaint {
        CDC* dc = nullptr;
        CHeaderCtrl* header = nullptr;
        int position = 0;
        int row = 0;
        DWORD state = 0;
        bool selected = false;
        bool colored = false;
        COLORREF rowColor = 0;
        UINT imageStyle = 0;
        RECT bounds = {};
        RECT icon = {};
        int gap = 0;
    };
    void DrawCell(const RowPaint& row, int column);
    void GetCellColors(const RowPaint& row, int column, int tag, COLORREF& back, COLORREF& text) const;
    // The check box and the column's pictures from rc.left, which moves past them.
    void DrawCellImages(const RowPaint& row, int column, CString& cell, int tag, RECT& rc);
    void DrawDropLine(const RowPaint& row);

    // Normal, bold, struck, struck bold; for m_nRowFontSize.
    CXFont m_rowFonts[4];
    int m_nRowFontSize = 0;
    bool m_bImagesBuilt = false;
};

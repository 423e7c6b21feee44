#pragma once
// CNewListCtrl2: the kit's base for every report-view list. Adds to the
// list view a column model with a sort kind per column, cell access, column
// widths that follow the texts and stretch to the window, sorting on a
// header click, keys posted as commands, selection messages to the parent
// and a context menu in the kit's menu style.
//
// The cell texts live in a CListModel: the list view holds callback texts
// (LPSTR_TEXTCALLBACK) and, per item, its data value, image and state.
// Every text message (insert, set, get, delete, sort) sent to the window is
// caught here, so owners may use CListCtrl's calls and the list's own alike.
// Sorting orders the model and moves the items' values and states with it;
// texts are never cut to a buffer.
//
// Messages to the parent (posted): WM_COMMAND (command, 0) for keys;
// WM_USER+102 (item or -1, id) on a selection change, WM_USER+103 (item,
// id) on any state change of an item. A size change fits the columns at
// once, so the next paint shows them fitted, and the list posts
// WM_USER+104 (cx, cy) to itself to refit them once more, to the size it
// has when that message arrives (a later size change makes cx, cy stale).

#include <vector>

#include "base/arrays.h"
#include "fw/listctrl.h"
#include "ui/lists/listmodel.h"

class CColumnWnd;
class CMenu;

const UINT WM_LIST_SELECTION = WM_USER + 102;
const UINT WM_LIST_ITEMSTATE = WM_USER + 103;
const UINT WM_LIST_REFIT = WM_USER + 104;

// Tracks the first sub-menu of menu at the screen point for a list, in the
// kit's menu style (theme look above 0) or as a plain menu that a page's
// frame draws (onPage); the owner is menuOwner, else the list's parent.
void TrackListContextMenu(CWnd* list, HMENU menu, CWnd* menuOwner, BOOL onPage, POINT screen);
// Tracks the first sub-menu of menu at the cursor for a report control, as
// a plain menu that a page's frame draws (frameDraws); its commands go to
// the control's frame.
void TrackReportContextMenu(CWnd* report, HMENU menu, BOOL frameDraws);

class CNewListCtrl2 : public CListCtrl {
public:
    CNewListCtrl2();
    ~CNewListCtrl2() override;
    CNewListCtrl2(const CNewListCtrl2&) = delete;
    CNewListCtrl2& operator=(const CNewListCtrl2&) = delete;

    int m_bOnPage = 0;
    CImageList m_smallImages;
    // The large images of SetIconImages, apart from the small ones the list
    // view may still show.
    CImageList m_iconImages;
    HIMAGELIST m_hBlankImageList = nullptr;  // the small images GetBlankImage added to
    int m_nBlankImage = -1;
    int m_nColumns = 0;
    int* m_pSortKinds = nullptr;
    int* m_pWidths = nullptr;
    int m_nStretchColumn = -1;
    int m_nSortColumn = 0;
    int m_bFirstColumnExtra = 0;
    CColumnWnd* m_pColumnWnd = nullptr;
    UINT m_nContextMenu = 0;
    CWnd* m_pMenuOwner = nullptr;
    int m_bTieByPosition = 1;
    int m_bRepaintOnScroll = 0;
    UINT m_nDeleteCommand = 0;
    UINT m_nEnterCommand = 0;
    UINT m_nCopyCommand = 0;
    UINT m_nPasteCommand = 0;
    int m_bUserResized = 0;
    CKeyCommandMap m_keyCommands;
    RECT m_rcLastWindow = {};

    // The text shown in a cell; here the raw text.
    virtual void GetDisplayText(CString& out, int item, int subItem);
    // Width of the shown text in pixels.
    virtual int GetDisplayTextWidth(int item, int subItem);
    // Reallocates the sort kinds and widths (all 0) and adds or removes
    // columns at the end. Call it before DefineColumn.
    virtual void SetColumnCount(int count);

    // FALSE for a column outside the count.
    BOOL DefineColumn(int column, const char* title, int format, int sortKind);
    BOOL SetColumnTitles(UINT firstStringId);
    void GetColumnTitle(CString& out, int column);

    int AddItem(const char* text, int image, int position = -1);
    int AddItemById(UINT stringId, int image, int position = -1);
    void SetCellText(int item, int subItem, const char* text);
    // The whole raw text.
    void GetCellText(CString& out, int item, int subItem) const;
    CString GetCellText(int item, int subItem) const;
    int GetItemImage(int item, int subItem = 0) const;

    void SetSmallImages(UINT bitmapId);
    // An empty image of the small images, added at the first call, for rows
    // without a picture: the list view moves the text of a row without an
    // image a few pixels further right than the others'. -1 without small
    // images.
    int GetBlankImage();
    void SetIconImages(UINT bitmapId, int cx, int cy);
    void SetIconImages(UINT bitmapId, int, int cx, int cy) { SetIconImages(bitmapId, cx, cy); }
    void InitListStyle();

    void AutoSizeColumns(int stretchColumn);
    // Widths from one sample text per column (never narrower than the
    // column's title); without samples as AutoSizeColumns.
    void SizeColumnsToTexts(int stretchColumn, const char* const* samples);
    void FitColumnsToWidth(int cx, int cy);

    int GetNextSelected(int* position) const;
    void SelectOnly(int item);
    void SelectAndShow(int item);

    // The sort callback of LVM_SORTITEMSEX with the list as parameter; a
    // sort sent with it is run on the model at once (see above).
    static int CALLBACK CompareItems(LPARAM item1, LPARAM item2, LPARAM list);
    // m_nSortColumn = column, then the sort of a header click.
    void SortByColumn(int column);

    // Whether cells carry the kit's row and cell mark-up (the owner-drawn
    // lists' default) or are plain texts, such as the user's own data.
    void SetCellMarkup(BOOL on) { m_model.m_bMarkup = on; }
    BOOL HasCellMarkup() const { return m_model.m_bMarkup; }

    const CListModel& GetModel() const { return m_model; }
    // The model with column titles and formats read back from the header.
    const CListModel& GetSyncedModel();

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // The linked column window, null once it has destroyed itself.
    CColumnWnd* GetColumnWnd();
    // The header's divider drag ended.
    virtual void OnHeaderEndTrack();
    // The context menu resource (a test may build one in memory).
    virtual HMENU LoadContextMenu(UINT menuId);
    // Posts a command to the parent; FALSE for command 0.
    BOOL PostCommand(UINT command);
    // Runs the context menu at a screen point.
    void ShowContextMenu(POINT screen);
    // Moves the list view's item values and states by the order (new item i
    // = old item order[i]) and the model with them.
    void ApplyItemOrder(const std::vector<int>& order);
    void SortModelColumn(int column);
    // Measuring device context of a sizing pass (null outside one), and the
    // number of that pass (measurements kept for one pass stay in it).
    HDC m_hMeasureDC = nullptr;
    int m_nMeasurePass = 0;
    CListModel m_model;
    // Moving items: their change notifications are not passed on.
    BOOL m_bReordering = FALSE;
    BOOL m_bSubItemImages = FALSE;
    CColumnWnd* m_pKnownColumnWnd = nullptr;
    HWND m_hKnownColumnWnd = nullptr;

    void OnSize(UINT type, int cx, int cy);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
    void OnDestroy();
    LRESULT OnRefit(WPARAM wParam, LPARAM lParam);
    void OnColumnClick(NMHDR* header, LRESULT* result);
    BOOL OnItemChanged(NMHDR* header, LRESULT* result);
    BOOL OnRightClick(NMHDR* header, LRESULT* result);
    void OnGetDispInfoA(NMHDR* header, LRESULT* result);
    void OnGetDispInfoW(NMHDR* header, LRESULT* result);

    DECLARE_MESSAGE_MAP()

private:
    LRESULT InsertItemMsg(LVITEMA* item);
    LRESULT SetItemMsg(UINT message, WPARAM wParam, LVITEMA* item);
    LRESULT GetItemMsg(LVITEMA* item);
    LRESULT GetItemTextMsg(int index, LVITEMA* item);
    LRESULT SortItemsMsg(UINT message, WPARAM param, PFNLVCOMPARE compare);
    int MeasureString(const CString& text);
    void FitCellWidths(const std::vector<int>& natural);
};

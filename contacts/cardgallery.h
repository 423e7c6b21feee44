#pragma once
// The card gallery without its window: the cards with their sort keys and
// heights, the column layout, the selection with the scroll position it
// needs, hit testing, key navigation, the initial-letter jump and the
// leading tags of a card line. CAdressCtrl (contacts/adressctrl.h) paints
// and feeds it; the printouts (contacts/cardprint.h) read it.
//
// Coordinates are client pixels of the gallery window. The card area is
// the client rectangle less 5 pixels left and right and 15 top and bottom;
// a card occupies rows row .. row + height - 1 of its column, one empty
// line follows each card.
//
// After LayoutColumns the cards' columns never decrease in array order, so
// the cards of a column range are found by binary search.

#include <cstring>
#include <memory>
#include <vector>

#include "fw/array.h"
#include "fw/cstring.h"
#include "fw/platform.h"

enum : int {
    CARD_AREA_MARGIN_X = 5,
    CARD_AREA_MARGIN_Y = 15,
    CARD_HIT_INSET = 10,
    CARD_PHOTO_LINES = 4,
    CARD_SYMBOL_SIZE = 48,
    CARD_NO_CHANGE = -2,
};

// Keys the gallery handles (their Windows virtual-key codes).
enum : UINT {
    CARD_KEY_ENTER = 0x0D,
    CARD_KEY_END = 0x23,
    CARD_KEY_HOME = 0x24,
    CARD_KEY_LEFT = 0x25,
    CARD_KEY_UP = 0x26,
    CARD_KEY_RIGHT = 0x27,
    CARD_KEY_DOWN = 0x28,
    CARD_KEY_INSERT = 0x2D,
    CARD_KEY_DELETE = 0x2E,
};

// The lines of a card in one block of memory: the offset of each line's
// text and the end, then the texts, each ended by a NUL. A gallery holds a
// card for every contact; one block per card instead of a string for each
// line keeps the memory a fill writes (and the allocations it makes) small.
class CCardLines {
public:
    CCardLines() = default;
    CCardLines(const CCardLines& other) { *this = other; }
    CCardLines(CCardLines&& other) noexcept { *this = std::move(other); }
    CCardLines& operator=(const CCardLines& other);
    CCardLines& operator=(CCardLines&& other) noexcept;
    ~CCardLines() { ::operator delete(m_pData); }

    INT_PTR GetSize() const { return m_nCount; }
    // Line index (0 <= index < GetSize()), NUL-terminated, and its length.
    const char* GetText(INT_PTR index) const { return m_pData + Offset(index); }
    int GetLength(INT_PTR index) const { return (int)(Offset(index + 1) - Offset(index) - 1); }
    CString operator[](INT_PTR index) const { return CString(GetText(index), GetLength(index)); }
    // Replaces the lines, in the storage there is when it suffices; false
    // (and no lines) when the memory cannot be had.
    bool Copy(const CStringArray& lines);
    void RemoveAll() { m_nCount = 0; }

private:
    UINT Offset(INT_PTR index) const;

    char* m_pData = nullptr;
    int m_nCount = 0;
    UINT m_nCapacity = 0;
};

class CAdressCard {
public:
    // Line 0 lower-cased (Windows-1252), umlauts spelled out ("ä" -> "ae",
    // "ö" -> "oe", "ü" -> "ue", "ß" -> "ss"), trimmed.
    void MakeSortKey();

    CCardLines m_Lines;
    CString m_strSortKey;
    CString m_strPhoto;
    bool m_bHasBitmap = false;
    int m_nHeight = 0;
    DWORD m_dwId = 0;
    int m_nColumn = -1;
    int m_nRow = -1;
    int m_nSymbol = -1;
    COLORREF m_crHeading = 1;
    COLORREF m_crText = 1;
};

CString MakeCardSortKey(const CString& heading);
// As above, into key (its storage kept where it suffices).
void MakeCardSortKey(const CString& heading, CString& key);

// What a key does: the card to select (CARD_NO_CHANGE for none), the
// command to post (0 for none), and whether the key was taken.
struct CCardKeyAction {
    int select = CARD_NO_CHANGE;
    UINT command = 0;
    bool handled = false;
};

// The commands the gallery posts for its keys (0 = none).
struct CCardCommands {
    UINT remove = 0;
    UINT edit = 0;
    UINT create = 0;
    UINT copy = 0;
    UINT paste = 0;
};

// One part of a card line after its leading tags: the symbol numbers to
// draw before the text (only those inside the image list), the colour
// (1 = the card's), and the text.
struct CCardLineParts {
    std::vector<int> icons;
    COLORREF colour = 1;
    CString text;
};
// "<icon>1,2</icon>" (tag compared ignoring case), then "<red>" or
// "<green>" at the start (every such tag removed). Numbers outside
// 0 .. imageCount - 1 are dropped.
CCardLineParts ParseCardLine(const CString& line, int imageCount);

class CCardGallery {
public:
    CCardGallery();
    virtual ~CCardGallery();

    // Index of the new card at the end (not sorted in), -1 when it cannot
    // be allocated.
    int AddCard(const CStringArray& lines, DWORD id, const CString& photo, int symbol);
    // As above; lines is left empty.
    int AddCard(CStringArray&& lines, DWORD id, const CString& photo, int symbol);
    bool SetCardLines(int index, const CStringArray& lines);
    bool SetCardPhoto(int index, const CString& photo);
    bool SetCardIdAndSymbol(int index, DWORD id, int symbol);
    bool RemoveCard(int index);
    void RemoveAll();
    // As RemoveAll, keeping the cards' storage for the cards added next
    // (a refill); ReleaseSpareCards frees what was not used again.
    void RemoveAllForRefill();
    void ReleaseSpareCards();
    // The cards of other, in its order, replace these; other is left
    // empty. Their heights follow this gallery's settings.
    void TakeCards(CCardGallery& other);
    void SortCards();
    int FindCard(DWORD id) const;
    int FindLetter(char letter) const;

    int GetCardHeight(const CAdressCard& card) const;
    // Recomputes every card's height (after a font or photo setting).
    void UpdateHeights();
    void UpdateMetrics(int clientWidth, int clientHeight);
    void LayoutColumns();
    // Sort, metrics and layout as marked.
    void PrepareLayout(int clientWidth, int clientHeight);

    bool SelectCard(int index);
    void SelectVisible(int index);
    // Selects index without scrolling (-1 clears); true when it changed.
    bool SetSelection(int index);
    int HitTest(int x, int y) const;
    CCardKeyAction KeyAction(UINT key, bool ctrl, bool shift) const;

    int GetMaxScroll() const;
    // One column left (delta > 0) or right; true when it moved.
    bool ScrollByWheel(int delta);
    bool ScrollToColumn(int column);
    // The cards whose column is first .. last: [begin, end) of the array.
    void GetCardsInColumns(int first, int last, int& begin, int& end) const;
    bool IsColumnVisible(int column) const;
    // Whether a card of [begin, end) of the array draws symbols: its own,
    // or those of a line's leading "<icon>" tag.
    bool DrawsSymbols(int begin, int end) const;

    int GetCount() const { return (int)m_Cards.size(); }
    CAdressCard* GetCard(int index) const;
    DWORD GetSelectedId() const;
    RECT GetCardArea(int clientWidth, int clientHeight) const;

    std::vector<std::unique_ptr<CAdressCard>> m_Cards;
    int m_nFirstColumn = 0;
    int m_nLinesPerColumn = 0;
    int m_nColumnWidth = 0;
    int m_nVisibleColumns = 3;
    int m_nLineHeight = 18;
    int m_bShowPhotos = 0;
    int m_bNeedLayout = 1;
    int m_bNeedMetrics = 1;
    int m_bNeedSort = 1;
    int m_nSelected = -1;
    int m_nColumnsInUse = 1;
    int m_bSymbolMinimum = 1;
    int m_nPhotoLines = CARD_PHOTO_LINES;
    int m_bFlat = 0;
    CCardCommands m_Commands;

protected:
    // The selection or the first visible column changed: the window
    // updates its scroll bar and repaints.
    virtual void OnViewChanged() {}

private:
    int NeighbourCard(int direction) const;

    std::vector<std::unique_ptr<CAdressCard>> m_Spare;
};

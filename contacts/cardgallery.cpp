/*
 * Keeps contact cards in an array and works out where each stands, which one is selected and how
 * far the view is scrolled, all without a window. Text lines enter through AddCard, which packs
 * them into a block and derives the sort key and height; PrepareLayout then sorts, measures and
 * places the cards as the m_bNeed marks ask. Hit testing, arrow keys and scrolling read the
 * columns and rows of the last layout, so they need PrepareLayout after a change. Selection is an
 * array index and is cleared or searched again when the array is reordered. Emptied cards can wait
 * in m_Spare so that a refill reuses their memory.
 */
#include "contacts/cardgallery.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>

#include "base/indexsort.h"
#include "fw/casemap.h"

namespace {

// What a lower-cased Windows-1252 letter becomes in a sort key (null: the
// letter itself).
const char* SpelledOut(char letter)
{
    switch (letter) {
    case '\xF6': return "oe";
    case '\xE4': return "ae";
    case '\xFC': return "ue";
    case '\xDF': return "ss";
    default: return nullptr;
    }
}

// Works on a text pointer and length, so DrawsSymbols can test packed lines without building a
// CString for each.
bool StartsWithNoCase(const char* text, int length, const char* prefix)
{
    const int n = (int)strlen(prefix);
    // Checked first, because the loop reads as many characters as the prefix has.
    if (length < n)
        return false;
    for (int i = 0; i < n; ++i)
        if (Cp1252ToLower((unsigned char)text[i]) != Cp1252ToLower((unsigned char)prefix[i]))
            return false;
    return true;
}

bool StartsWithNoCase(const CString& text, const char* prefix)
{
    const int n = (int)strlen(prefix);
    return text.GetLength() >= n && text.Left(n).CompareNoCase(prefix) == 0;
}

}  // namespace

CString MakeCardSortKey(const CString& heading)
{
    CString key;
    MakeCardSortKey(heading, key);
    return key;
}

void MakeCardSortKey(const CString& heading, CString& key)
{
    // Sizing the key's buffer would change the heading while it is still being read, so a heading
    // that is the key itself is copied first.
    if (&heading == &key) {
        const CString copy = heading;
        MakeCardSortKey(copy, key);
        return;
    }
    // One pass: lower case and spelling, into the key's storage at its
    // final size.
    const int length = heading.GetLength();
    const char* text = heading.GetString();
    // Each spelled-out letter adds one character: "Müller" has 6 letters and needs 7 for
    // "mueller". The count must use the same test as the writing loop below, or that loop would
    // run past the buffer.
    int size = length;
    for (int i = 0; i < length; ++i)
        if (SpelledOut((char)Cp1252ToLower((unsigned char)text[i])))
            ++size;
    char* out = key.GetBufferSetLength(size);
    for (int i = 0; i < length; ++i) {
        const char lower = (char)Cp1252ToLower((unsigned char)text[i]);
        if (const char* spelled = SpelledOut(lower)) {
            *out++ = spelled[0];
            *out++ = spelled[1];
        } else {
            *out++ = lower;
        }
    }
    key.ReleaseBuffer(size);
    // Trimmed last, so leading blanks in a heading affect neither the order nor the letter jump.
    key.Trim();
}

// Layout: (count + 1) UINT offsets from the start of the block, the last
// one the end of the texts.
UINT CCardLines::Offset(INT_PTR index) const
{
    // Copied bytewise, so the read asks nothing of the alignment or type of the char block. The
    // index may equal the line count, which gives the end of the texts, but a block must exist.
    UINT offset;
    std::memcpy(&offset, m_pData + (size_t)index * sizeof(UINT), sizeof(UINT));
    return offset;
}

// Builds the block in two passes, first its size, then offsets and texts. For "Ab" and "C" the
// three offsets take 12 bytes and the texts 3 and 2, 17 in all; the stored offsets are 12, 15 and
// 17, and the first length comes back as 15 - 12 - 1 = 2.
bool CCardLines::Copy(const CStringArray& lines)
{
    const INT_PTR count = lines.GetSize();
    size_t bytes = (size_t)(count + 1) * sizeof(UINT);
    for (INT_PTR i = 0; i < count; ++i)
        bytes += (size_t)lines[i].GetLength() + 1;
    // Cleared before anything can fail, so a failed allocation leaves a card with no lines instead
    // of stale ones. The old block and its capacity stay usable.
    m_nCount = 0;
    if (count == 0)
        return true;
    if (bytes > m_nCapacity) {
        char* data = static_cast<char*>(::operator new(bytes, std::nothrow));
        if (!data)
            return false;
        ::operator delete(m_pData);
        m_pData = data;
        m_nCapacity = (UINT)bytes;
    }
    UINT at = (UINT)((size_t)(count + 1) * sizeof(UINT));
    for (INT_PTR i = 0; i < count; ++i) {
        std::memcpy(m_pData + (size_t)i * sizeof(UINT), &at, sizeof(UINT));
        const int length = lines[i].GetLength();
        // The extra byte takes the terminating NUL along, which GetText promises its callers.
        std::memcpy(m_pData + at, lines[i].GetString(), (size_t)length + 1);
        at += (UINT)length + 1;
    }
    std::memcpy(m_pData + (size_t)count * sizeof(UINT), &at, sizeof(UINT));
    m_nCount = (int)count;
    return true;
}

// Offsets count from the start of the block, so one copy of the used bytes is a complete copy of
// the lines. Unlike Copy, this throws when memory runs out; the target is then empty but still
// valid.
CCardLines& CCardLines::operator=(const CCardLines& other)
{
    if (this == &other)
        return *this;
    m_nCount = 0;
    // An empty source may have no block at all, so its end offset must not be read.
    if (other.m_nCount == 0)
        return *this;
    // The last offset is the used size, which can be smaller than the source's capacity after a
    // block was reused.
    const UINT bytes = other.Offset(other.m_nCount);
    if (bytes > m_nCapacity) {
        char* data = static_cast<char*>(::operator new(bytes));
        ::operator delete(m_pData);
        m_pData = data;
        m_nCapacity = bytes;
    }
    std::memcpy(m_pData, other.m_pData, bytes);
    m_nCount = other.m_nCount;
    return *this;
}

CCardLines& CCardLines::operator=(CCardLines&& other) noexcept
{
    if (this == &other)
        return *this;
    ::operator delete(m_pData);
    m_pData = other.m_pData;
    m_nCount = other.m_nCount;
    m_nCapacity = other.m_nCapacity;
    // The source gives up ownership; without this both destructors would free the same block.
    other.m_pData = nullptr;
    other.m_nCount = 0;
    other.m_nCapacity = 0;
    return *this;
}

void CAdressCard::MakeSortKey()
{
    // Written into the key's storage: a refilled card allocates nothing.
    if (m_Lines.GetSize() > 0)
        MakeCardSortKey(m_Lines[0], m_strSortKey);
    else
        m_strSortKey.Empty();
}

// Takes the tags off from the left. With 5 images, "<icon>1, 7</icon><red>Anna" gives icon 1,
// drops 7 as out of range, and leaves "Anna" in red. The red and green tags count only where the
// icon list has been cut away or was never there.
CCardLineParts ParseCardLine(const CString& line, int imageCount)
{
    CCardLineParts parts;
    CString text = line;
    if (StartsWithNoCase(text, "<icon>")) {
        const int end = text.Find("</icon>");
        // 6 is the length of the opening tag and 7 that of the closing one. Without a closing tag
        // the whole rest is read as the list and no text remains.
        const CString list = end < 0 ? text.Mid(6) : text.Mid(6, end - 6);
        text = end < 0 ? CString() : text.Mid(end + 7);
        int start = 0;
        // Equality is allowed so that an empty last entry still passes through; the next start
        // then lies beyond the length and ends the loop.
        while (start <= list.GetLength()) {
            int comma = list.Find(',', start);
            if (comma < 0)
                comma = list.GetLength();
            CString number = list.Mid(start, comma - start);
            number.Trim();
            // strtol turns an empty string into 0 with nothing left over, so without this check
            // "1,,2" would also yield icon 0.
            if (!number.IsEmpty()) {
                char* rest = nullptr;
                const long value = std::strtol(number, &rest, 10);
                // The whole entry must be a number, so "2x" is dropped and not read as 2.
                if (rest && *rest == 0 && value >= 0 && value < imageCount)
                    parts.icons.push_back((int)value);
            }
            start = comma + 1;
        }
    }
    if (text.Left(5) == "<red>") {
        text.Replace("<red>", "");
        // A COLORREF holds blue, green and red from the high byte down, so this is red 0xCD with
        // green 0x0A.
        parts.colour = 0x000ACD;
    } else if (text.Left(7) == "<green>") {
        text.Replace("<green>", "");
        parts.colour = 0x209000;
    }
    parts.text = text;
    return parts;
}

CCardGallery::CCardGallery() = default;

CCardGallery::~CCardGallery() = default;

CAdressCard* CCardGallery::GetCard(int index) const
{
    return index >= 0 && index < GetCount() ? m_Cards[(size_t)index].get() : nullptr;
}

// 0 means no selection, but a card whose id is 0 returns the same; SortCards therefore asks
// separately whether a card was selected.
DWORD CCardGallery::GetSelectedId() const
{
    const CAdressCard* card = GetCard(m_nSelected);
    return card ? card->m_dwId : 0;
}

int CCardGallery::AddCard(CStringArray&& lines, DWORD id, const CString& photo, int symbol)
{
    const int index = AddCard(static_cast<const CStringArray&>(lines), id, photo, symbol);
    lines.RemoveAll();
    return index;
}

int CCardGallery::AddCard(const CStringArray& lines, DWORD id, const CString& photo, int symbol)
{
    std::unique_ptr<CAdressCard> card;
    if (!m_Spare.empty()) {
        // A card of the last fill: its texts are copied into the storage it
        // has (no allocation while they fit).
        card = std::move(m_Spare.back());
        m_Spare.pop_back();
        // The three buffers are set aside while the card is reset to its defaults, because the
        // assignment would otherwise discard the very storage being reused. The reset clears the
        // old column, row, colours and bitmap flag.
        CCardLines keptLines = std::move(card->m_Lines);
        CString keptKey = std::move(card->m_strSortKey);
        CString keptPhoto = std::move(card->m_strPhoto);
        *card = CAdressCard();
        card->m_Lines = std::move(keptLines);
        card->m_strSortKey = std::move(keptKey);
        card->m_strPhoto = std::move(keptPhoto);
    } else {
        card.reset(new (std::nothrow) CAdressCard);
        if (!card)
            return -1;
    }
    // On failure the card is owned only by the local pointer and is freed on return; the array is
    // untouched.
    if (!card->m_Lines.Copy(lines))
        return -1;
    card->m_dwId = id;
    card->m_strPhoto = photo;
    card->m_nSymbol = symbol;
    card->MakeSortKey();
    card->m_nHeight = GetCardHeight(*card);
    try {
        m_Cards.push_back(std::move(card));
    } catch (const std::bad_alloc&) {
        return -1;
    }
    m_bNeedLayout = 1;
    return GetCount() - 1;
}

// Renews the key but not the card's place, so a changed heading needs a SortCards call to move it.
// Layout is marked only when the height differs, as other cards keep their places otherwise.
bool CCardGallery::SetCardLines(int index, const CStringArray& lines)
{
    CAdressCard* card = GetCard(index);
    if (!card)
        return false;
    if (!card->m_Lines.Copy(lines))
        return false;
    card->MakeSortKey();
    const int height = GetCardHeight(*card);
    if (height != card->m_nHeight) {
        card->m_nHeight = height;
        m_bNeedLayout = 1;
    }
    return true;
}

bool CCardGallery::SetCardPhoto(int index, const CString& photo)
{
    CAdressCard* card = GetCard(index);
    if (!card)
        return false;
    card->m_strPhoto = photo;
    // With photos switched off the height stays the same, and so does the layout.
    const int height = GetCardHeight(*card);
    if (height != card->m_nHeight) {
        card->m_nHeight = height;
        m_bNeedLayout = 1;
    }
    return true;
}

bool CCardGallery::SetCardIdAndSymbol(int index, DWORD id, int symbol)
{
    CAdressCard* card = GetCard(index);
    if (!card)
        return false;
    card->m_dwId = id;
    card->m_nSymbol = symbol;
    // The symbol counts for the height too: a short card can grow to 3 rows when it gets one.
    const int height = GetCardHeight(*card);
    if (height != card->m_nHeight) {
        card->m_nHeight = height;
        m_bNeedLayout = 1;
    }
    return true;
}

bool CCardGallery::RemoveCard(int index)
{
    if (!GetCard(index))
        return false;
    m_Cards.erase(m_Cards.begin() + index);
    m_bNeedLayout = 1;
    // Later cards move down by one index, so the old selection could point at a different contact.
    m_nSelected = -1;
    return true;
}

// When spares are still left from an earlier call they are kept, and the present cards are freed
// by RemoveAll.
void CCardGallery::RemoveAllForRefill()
{
    if (m_Spare.empty()) {
        m_Spare.swap(m_Cards);
        // Taken from the back in ascending memory order: the sorted cards
        // lie scattered, and a refill that wrote them in that order would
        // miss the cache on nearly every card of a large store.
        std::sort(m_Spare.begin(), m_Spare.end(),
                  [](const std::unique_ptr<CAdressCard>& a, const std::unique_ptr<CAdressCard>& b) {
                      // Sorted descending, because AddCard takes from the back. std::less gives a
                      // total order for unrelated pointers, which a plain comparison does not
                      // promise.
                      return std::less<const CAdressCard*>()(b.get(), a.get());
                  });
    }
    RemoveAll();
}

void CCardGallery::ReleaseSpareCards()
{
    m_Spare.clear();
    m_Spare.shrink_to_fit();
}

// The two galleries must be different objects, since this one is emptied first. The sort mark
// travels with the cards, so cards already sorted are not sorted again.
void CCardGallery::TakeCards(CCardGallery& other)
{
    RemoveAll();
    ReleaseSpareCards();
    m_Cards.swap(other.m_Cards);
    other.RemoveAll();
    m_bNeedSort = other.m_bNeedSort;
    other.m_bNeedSort = 1;
    // The heights were computed under the other gallery's photo, flat and symbol settings, so they
    // are made anew here; this also marks the layout.
    UpdateHeights();
}

void CCardGallery::RemoveAll()
{
    m_Cards.clear();
    m_nSelected = -1;
    m_nFirstColumn = 0;
    m_bNeedLayout = 1;
}

// Sorts an index over pointers to the keys, then moves the card pointers into that order; the
// cards themselves stay where they are in memory. If the index cannot be made, the order and the
// sort mark stay, and the next PrepareLayout tries again.
void CCardGallery::SortCards()
{
    if (GetCount() < 2)
        return;
    const DWORD selectedId = GetSelectedId();
    const bool hadSelection = GetCard(m_nSelected) != nullptr;
    // The sort reads each card's key once, in place.
    std::vector<const CString*> keys;
    try {
        keys.reserve(m_Cards.size());
    } catch (const std::bad_alloc&) {
        return;
    }
    for (const auto& card : m_Cards)
        keys.push_back(&card->m_strSortKey);
    SortIndex order = GetStringSortIndex(keys.data(), GetCount());
    if (!order)
        return;
    std::vector<std::unique_ptr<CAdressCard>> sorted;
    sorted.reserve(m_Cards.size());
    for (int i = 0; i < GetCount(); ++i)
        sorted.push_back(std::move(m_Cards[(size_t)order[i]]));
    m_Cards.swap(sorted);
    // Indices have changed, so the selection is found again by id; with duplicate ids the first
    // one in the new order gets it.
    m_nSelected = hadSelection ? FindCard(selectedId) : -1;
    m_bNeedSort = 0;
    m_bNeedLayout = 1;
}

int CCardGallery::FindCard(DWORD id) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_Cards[(size_t)i]->m_dwId == id)
            return i;
    return -1;
}

// Expects sorted cards and returns the first whose key starts with the letter or a later one: with
// no card under Q, the first under R. Past the last key it gives the last card.
int CCardGallery::FindLetter(char letter) const
{
    if (letter >= 'A' && letter <= 'Z')
        letter = (char)(letter - 'A' + 'a');
    if (letter < 'a')
        return 0;
    if (m_Cards.empty())
        return -1;
    for (int i = 0; i < GetCount(); ++i) {
        const CString& key = m_Cards[(size_t)i]->m_strSortKey;
        // Compared as signed characters, so keys starting with a byte above 0x7F count as negative
        // and do not stop the search.
        if (!key.IsEmpty() && (signed char)key[0] >= (signed char)letter)
            return i;
    }
    return GetCount() - 1;
}

// Height in rows. With 4 photo lines, a 3-line card with a shown photo takes 5 rows, while one of
// 5 or more lines keeps its own count. A flat gallery adds one row to cards not sized by the
// photo.
int CCardGallery::GetCardHeight(const CAdressCard& card) const
{
    const int lines = (int)card.m_Lines.GetSize();
    const bool photo = !card.m_strPhoto.IsEmpty() || card.m_bHasBitmap;
    int height;
    if (m_bShowPhotos && photo && lines < m_nPhotoLines + 1)
        height = m_nPhotoLines + 1;
    else
        height = lines + (m_bFlat ? 1 : 0);
    // Applied last, so a 1-line or 2-line card with a symbol gets 3 rows.
    if (m_bSymbolMinimum && height <= 2 && card.m_nSymbol >= 0)
        height = 3;
    return height;
}

void CCardGallery::UpdateHeights()
{
    for (auto& card : m_Cards)
        card->m_nHeight = GetCardHeight(*card);
    m_bNeedLayout = 1;
}

RECT CCardGallery::GetCardArea(int clientWidth, int clientHeight) const
{
    RECT area = {CARD_AREA_MARGIN_X, CARD_AREA_MARGIN_Y, clientWidth - CARD_AREA_MARGIN_X,
                 clientHeight - CARD_AREA_MARGIN_Y};
    return area;
}

// A 610 x 390 client leaves 600 x 360 after the margins; with 18-pixel lines and 3 columns that is
// 20 rows and a column width of 200. The lower limits guard against a tiny window and against
// division by zero.
void CCardGallery::UpdateMetrics(int clientWidth, int clientHeight)
{
    const RECT area = GetCardArea(clientWidth, clientHeight);
    const int height = std::max(0, (int)(area.bottom - area.top));
    const int width = std::max(0, (int)(area.right - area.left));
    const int lines = height / std::max(1, m_nLineHeight);
    m_nColumnWidth = width / std::max(1, m_nVisibleColumns);
    m_bNeedMetrics = 0;
    // Only the row count decides which column a card falls in; a new width alone needs no new
    // layout.
    if (lines != m_nLinesPerColumn)
        m_bNeedLayout = 1;
    m_nLinesPerColumn = lines;
}

// Fills columns from top to bottom in array order. With 10 rows and heights 4, 4 and 3, the cards
// start at rows 0 and 5 of column 0; the third would need 10 + 3 = 13 rows, so it opens column 1
// at row 0.
void CCardGallery::LayoutColumns()
{
    int p = 0;
    int c = 0;
    for (auto& card : m_Cards) {
        if (m_nLinesPerColumn < p + card->m_nHeight) {
            ++c;
            p = 0;
        }
        card->m_nColumn = c;
        card->m_nRow = p;
        p += card->m_nHeight + 1;
    }
    m_nColumnsInUse = c + 1;
    // Every change that moves a card sets the mark again.
    m_bNeedLayout = 0;
}

// The order matters: sorting and new metrics can both set the layout mark, so the layout comes
// last. The client size is read only under the metrics mark, so a resize must set m_bNeedMetrics.
void CCardGallery::PrepareLayout(int clientWidth, int clientHeight)
{
    if (m_bNeedSort)
        SortCards();
    if (m_bNeedMetrics)
        UpdateMetrics(clientWidth, clientHeight);
    if (m_bNeedLayout)
        LayoutColumns();
}

int CCardGallery::GetMaxScroll() const
{
    return std::max(0, m_nColumnsInUse - std::max(1, m_nVisibleColumns));
}

bool CCardGallery::DrawsSymbols(int begin, int end) const
{
    for (int i = std::max(0, begin); i < std::min(end, GetCount()); ++i) {
        const CCardLines& lines = m_Cards[(size_t)i]->m_Lines;
        if (m_Cards[(size_t)i]->m_nSymbol >= 0)
            return true;
        for (INT_PTR k = 0; k < lines.GetSize(); ++k)
            if (StartsWithNoCase(lines.GetText(k), lines.GetLength(k), "<icon>"))
                return true;
    }
    return false;
}

bool CCardGallery::IsColumnVisible(int column) const
{
    return column >= m_nFirstColumn && column < m_nFirstColumn + std::max(1, m_nVisibleColumns);
}

bool CCardGallery::SetSelection(int index)
{
    if (index != -1 && !GetCard(index))
        return false;
    if (index == m_nSelected)
        return false;
    m_nSelected = index;
    return true;
}

bool CCardGallery::SelectCard(int index)
{
    CAdressCard* card = GetCard(index);
    // A card not yet laid out has column -1 and cannot be scrolled to.
    if (!card || card->m_nColumn < 0)
        return false;
    m_nSelected = index;
    const int visible = std::max(1, m_nVisibleColumns);
    // Scrolls as little as possible: with 3 visible columns starting at 0, a card in column 5
    // makes column 3 the first.
    if (card->m_nColumn >= m_nFirstColumn + visible)
        m_nFirstColumn = card->m_nColumn - visible + 1;
    else if (card->m_nColumn < m_nFirstColumn)
        m_nFirstColumn = card->m_nColumn;
    // Moves back while columns past the last one would show, for instance after the cards became
    // fewer.
    while (m_nColumnsInUse < m_nFirstColumn + visible && m_nFirstColumn > 0)
        --m_nFirstColumn;
    OnViewChanged();
    return true;
}

// Leaves the scroll position alone when the card is already in view or the selection is cleared,
// and tells the window even if nothing changed. Otherwise SelectCard scrolls to it.
void CCardGallery::SelectVisible(int index)
{
    const CAdressCard* card = GetCard(index);
    if (index == -1 || (card && IsColumnVisible(card->m_nColumn))) {
        SetSelection(index);
        OnViewChanged();
        return;
    }
    SelectCard(index);
}

// Both searches need columns that never decrease, so a layout must have run since the last added
// card, whose column is still -1. For columns 0, 0, 1, 2, 2 the range 1 to 1 gives begin 2 and end
// 3; a range without cards gives begin equal to end.
void CCardGallery::GetCardsInColumns(int first, int last, int& begin, int& end) const
{
    auto lower = std::lower_bound(m_Cards.begin(), m_Cards.end(), first,
                                  [](const std::unique_ptr<CAdressCard>& c, int col) { return c->m_nColumn < col; });
    auto upper = std::upper_bound(lower, m_Cards.end(), last,
                                  [](int col, const std::unique_ptr<CAdressCard>& c) { return col < c->m_nColumn; });
    begin = (int)(lower - m_Cards.begin());
    end = (int)(upper - m_Cards.begin());
}

// Only cards in visible columns are tested. With a column width of 200 the first column answers
// from x = 15 up to 194, so the gaps between columns hit nothing; the empty row below a card
// misses too.
int CCardGallery::HitTest(int x, int y) const
{
    const int left = CARD_AREA_MARGIN_X;
    const int top = CARD_AREA_MARGIN_Y;
    const int w = m_nColumnWidth;
    const int h = m_nLineHeight;
    int begin = 0;
    int end = 0;
    GetCardsInColumns(m_nFirstColumn, m_nFirstColumn + std::max(1, m_nVisibleColumns) - 1, begin, end);
    for (int i = begin; i < end; ++i) {
        const CAdressCard& card = *m_Cards[(size_t)i];
        const int c = card.m_nColumn - m_nFirstColumn;
        if (x >= left + c * w + CARD_HIT_INSET && x < left + (c + 1) * w - CARD_HIT_INSET &&
            y >= top + card.m_nRow * h && y < top + (card.m_nRow + card.m_nHeight) * h)
            return i;
    }
    return -1;
}

// Picks the card in the next column whose top row is nearest: from row 5, among rows 0, 4 and 9,
// it takes row 4. On a tie the upper one wins, as only a smaller distance replaces it.
int CCardGallery::NeighbourCard(int direction) const
{
    const CAdressCard* current = GetCard(m_nSelected);
    if (!current)
        return CARD_NO_CHANGE;
    const int column = current->m_nColumn + direction;
    if (column < 0 || column >= m_nColumnsInUse)
        return CARD_NO_CHANGE;
    int begin = 0;
    int end = 0;
    GetCardsInColumns(column, column, begin, end);
    int best = CARD_NO_CHANGE;
    int bestDistance = 0;
    for (int i = begin; i < end; ++i) {
        const int distance = std::abs(m_Cards[(size_t)i]->m_nRow - current->m_nRow);
        if (best == CARD_NO_CHANGE || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// Decides without changing anything; the caller carries out the selection and posts the command.
// Arrow keys without a selection go to the first card, and at either end the key is handled with
// no change.
CCardKeyAction CCardGallery::KeyAction(UINT key, bool ctrl, bool shift) const
{
    CCardKeyAction action;
    action.handled = true;
    const int count = GetCount();
    const bool selected = GetCard(m_nSelected) != nullptr;
    switch (key) {
    case CARD_KEY_ENTER:
        action.command = m_Commands.edit;
        return action;
    case CARD_KEY_END:
        action.select = count > 0 ? count - 1 : CARD_NO_CHANGE;
        return action;
    case CARD_KEY_HOME:
        action.select = count > 0 ? 0 : CARD_NO_CHANGE;
        return action;
    case CARD_KEY_LEFT:
    case CARD_KEY_RIGHT:
        if (!selected)
            action.select = count > 0 ? 0 : CARD_NO_CHANGE;
        else
            action.select = NeighbourCard(key == CARD_KEY_LEFT ? -1 : 1);
        return action;
    case CARD_KEY_UP:
        if (!selected)
            action.select = count > 0 ? 0 : CARD_NO_CHANGE;
        else if (m_nSelected > 0)
            action.select = m_nSelected - 1;
        return action;
    case CARD_KEY_DOWN:
        if (!selected)
            action.select = count > 0 ? 0 : CARD_NO_CHANGE;
        else if (m_nSelected + 1 < count)
            action.select = m_nSelected + 1;
        return action;
    case CARD_KEY_INSERT:
        action.command = ctrl ? m_Commands.copy : shift ? m_Commands.paste
                                                        : m_Commands.create;
        return action;
    case CARD_KEY_DELETE:
        action.command = m_Commands.remove;
        return action;
    default:
        break;
    }
    // Tested before the letters, so Ctrl+C copies and does not jump to C. Other keys with Ctrl
    // count as handled but do nothing.
    if (ctrl) {
        if (key == 'C')
            action.command = m_Commands.copy;
        else if (key == 'V')
            action.command = m_Commands.paste;
        return action;
    }
    if (key >= 'A' && key <= 'Z') {
        const int found = FindLetter((char)key);
        action.select = found >= 0 ? found : CARD_NO_CHANGE;
        return action;
    }
    action.handled = false;
    return action;
}

bool CCardGallery::ScrollToColumn(int column)
{
    // The upper limit is applied first and 0 last. The window is not notified here, so the caller
    // must repaint when the result is true.
    column = std::max(0, std::min(column, GetMaxScroll()));
    if (column == m_nFirstColumn)
        return false;
    m_nFirstColumn = column;
    return true;
}

// Moves one column whatever the size of delta; only its sign counts.
bool CCardGallery::ScrollByWheel(int delta)
{
    if (delta > 0 && m_nFirstColumn > 0)
        return ScrollToColumn(m_nFirstColumn - 1);
    if (delta < 0 && m_nFirstColumn < GetMaxScroll())
        return ScrollToColumn(m_nFirstColumn + 1);
    return false;
}

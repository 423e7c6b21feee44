/*
 * Stores the rows and columns of a list and sorts the rows. Accessors check their indexes first,
 * so a bad one reads a default or changes nothing. Sorting has two steps: ComputeSortOrder makes
 * one key per row from the display text and returns old row indexes in their new order, then
 * ApplyOrder checks that list and moves whole rows, so data, image and check state travel with the
 * cells. The sort kind set through DefineColumn picks the way keys are built and compared.
 */
#include "ui/lists/listmodel.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "fw/casemap.h"
#include "ui/lists/listmarkup.h"
#include "ui/lists/listsort.h"

namespace {
// GetCellRef returns a reference, so its empty result has to be an object that outlives the call.
const CString& EmptyText()
{
    static const CString empty;
    return empty;
}
}  // namespace

CString CListSumLine::GetText(int column) const
{
    // The sum line's texts and formats are separate arrays, and either may be shorter than the
    // column count.
    if (column < 0 || column >= static_cast<int>(m_texts.size()))
        return CString();
    return m_texts[static_cast<size_t>(column)];
}

UINT CListSumLine::GetFormat(int column) const
{
    if (column < 0 || column >= static_cast<int>(m_formats.size()))
        return kListDtLeft;
    return m_formats[static_cast<size_t>(column)];
}

// Columns that remain keep their title, format and colours but lose their sort kind, so
// DefineColumn has to come after this call. The cells of the rows are not touched.
void CListModel::SetColumnCount(int count)
{
    // A negative count would become a huge size in the cast below.
    if (count < 0)
        count = 0;
    m_columns.resize(static_cast<size_t>(count));
    for (CListColumn& column : m_columns)
        column.m_nSortKind = 0;
}

BOOL CListModel::DefineColumn(int column, const char* title, int format, int sortKind)
{
    if (column < 0 || column >= GetColumnCount())
        return FALSE;
    CListColumn& c = m_columns[static_cast<size_t>(column)];
    c.m_strTitle = title ? title : "";
    c.m_nFormat = format;
    c.m_nSortKind = sortKind;
    return TRUE;
}

BOOL CListModel::SetColumnColors(int column, COLORREF back, COLORREF text)
{
    if (column < 0 || column >= GetColumnCount())
        return FALSE;
    m_columns[static_cast<size_t>(column)].m_crBack = back;
    m_columns[static_cast<size_t>(column)].m_crText = text;
    return TRUE;
}

const CListColumn& CListModel::GetColumn(int column) const
{
    static const CListColumn empty;
    if (column < 0 || column >= GetColumnCount())
        return empty;
    return m_columns[static_cast<size_t>(column)];
}

// The new row starts with a single cell; SetCellText adds the others. Rows from the position on
// move up by one index. With 3 rows, position 7 becomes 3, which is also the value returned.
int CListModel::AddItem(const char* text, int image, int position)
{
    CListRow row;
    row.m_cells.emplace_back(text ? text : "");
    row.m_nImage = image;
    if (position < 0 || position > GetItemCount())
        position = GetItemCount();
    m_rows.insert(m_rows.begin() + position, std::move(row));
    return position;
}

BOOL CListModel::SetCellText(int item, int subItem, const char* text)
{
    if (!IsRow(item) || subItem < 0)
        return FALSE;
    std::vector<CString>& cells = m_rows[static_cast<size_t>(item)].m_cells;
    // Grows the row just far enough: setting cell 4 of a one-cell row also creates cells 1 to 3,
    // empty.
    if (subItem >= static_cast<int>(cells.size()))
        cells.resize(static_cast<size_t>(subItem) + 1);
    cells[static_cast<size_t>(subItem)] = text ? text : "";
    return TRUE;
}

// The reference points into the row's own storage, so adding or deleting rows, sorting, or growing
// that row's cells can leave it dangling. Take a copy to keep the text across such calls.
const CString& CListModel::GetCellRef(int item, int subItem) const
{
    if (!IsRow(item) || subItem < 0)
        return EmptyText();
    const std::vector<CString>& cells = m_rows[static_cast<size_t>(item)].m_cells;
    if (subItem >= static_cast<int>(cells.size()))
        return EmptyText();
    return cells[static_cast<size_t>(subItem)];
}

// Tells a cell that exists but is empty from one that is missing, which GetCellRef reads alike.
bool CListModel::HasCell(int item, int subItem) const
{
    return IsRow(item) && subItem >= 0 &&
           subItem < static_cast<int>(m_rows[static_cast<size_t>(item)].m_cells.size());
}

CString CListModel::GetCellText(int item, int subItem) const
{
    return GetCellRef(item, subItem);
}

CString CListModel::GetDisplayText(int item, int subItem) const
{
    const CString& raw = GetCellRef(item, subItem);
    return m_bMarkup ? GetListDisplayText(raw) : raw;
}

// Later rows move down by one index, so a loop deleting several rows should run from the last to
// the first.
BOOL CListModel::DeleteItem(int item)
{
    if (!IsRow(item))
        return FALSE;
    m_rows.erase(m_rows.begin() + item);
    return TRUE;
}

void CListModel::SetItemData(int item, LPARAM data)
{
    if (IsRow(item))
        m_rows[static_cast<size_t>(item)].m_nData = data;
}

// 0 is also the value of a row whose data was never set, so it does not prove that the row is
// missing.
LPARAM CListModel::GetItemData(int item) const
{
    return IsRow(item) ? m_rows[static_cast<size_t>(item)].m_nData : 0;
}

int CListModel::GetItemImage(int item) const
{
    return IsRow(item) ? m_rows[static_cast<size_t>(item)].m_nImage : -1;
}

void CListModel::SetCheck(int item, int state)
{
    if (IsRow(item))
        m_rows[static_cast<size_t>(item)].m_nCheck = state;
}

int CListModel::GetCheck(int item) const
{
    return IsRow(item) ? m_rows[static_cast<size_t>(item)].m_nCheck : 0;
}

void CListModel::SortByColumn(int column, BOOL tieByPosition)
{
    // The order is empty for a column outside the count, and then the rows stay as they are.
    std::vector<int> order = ComputeSortOrder(column, tieByPosition);
    if (!order.empty())
        ApplyOrder(order);
}

namespace {

// A text key of the sort: the folded text in one buffer shared by all rows,
// its first eight bytes as a number. The entries themselves are sorted, so
// a comparison reads only them and, on equal first bytes, the buffer.
struct TextSortEntry {
    unsigned long long m_nHead;
    // An offset rather than a pointer, because the shared buffer may move while texts are still
    // being appended.
    unsigned m_nOffset;
    unsigned m_nLength;
    int m_nRow;
};

// Folded as CString::CompareNoCase compares: up to the first NUL, each byte
// lowered.
void AppendFoldedText(std::string& buffer, const CString& text)
{
    for (const char* p = text.GetString(); *p; ++p)
        buffer += static_cast<char>(Cp1252ToLower(static_cast<unsigned char>(*p)));
}

// The first byte lands in the highest place, so comparing two numbers gives the same result as
// comparing the bytes: "ab" gives 0x6162000000000000, below "abc" with 0x6162630000000000. Short
// texts are filled up with zeros.
unsigned long long TextHead(const char* text, unsigned length)
{
    unsigned long long head = 0;
    for (unsigned i = 0; i < 8; ++i)
        head = (head << 8) | (i < length ? static_cast<unsigned char>(text[i]) : 0);
    return head;
}

struct NumberSortEntry {
    LONGLONG m_nKey;
    int m_nRow;
};

}  // namespace

// Nothing moves here: for the texts "b", "a" in an ascending text sort the result is {1, 0}.
std::vector<int> CListModel::ComputeSortOrder(int column, BOOL tieByPosition) const
{
    const int rows = GetItemCount();
    std::vector<int> order(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i)
        order[static_cast<size_t>(i)] = i;

    // Without columns there is no sort kind: the raw first cells are compared, tieByPosition is
    // ignored, and the stable sort keeps equal rows in order.
    if (GetColumnCount() == 0) {
        std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
            return CompareListTextsNoColumns(GetCellRef(a, 0), GetCellRef(b, 0)) < 0;
        });
        return order;
    }
    if (column < 0 || column >= GetColumnCount())
        return std::vector<int>();

    const int kind = m_columns[static_cast<size_t>(column)].m_nSortKind;
    // An unknown kind returns the rows in their present order, unlike the empty result for a bad
    // column.
    if (kind < 0 || kind >= kListSortKindCount)
        return order;
    // A positive direction puts the earlier row first among equal keys, a negative one the later
    // row; 0 calls them equal and leaves them to the stable sort.
    const int tie = tieByPosition ? GetListTieDirection(kind) : 0;
    auto tieLess = [tie](int a, int b) { return tie > 0 ? a < b : (tie < 0 ? a > b : false); };

    if (kind == 0) {
        // Text: the folded keys compared byte by byte (unsigned), as
        // CompareListSortKeys compares them case-insensitively.
        std::string buffer;
        std::vector<TextSortEntry> entries(static_cast<size_t>(rows));
        for (int i = 0; i < rows; ++i) {
            const CListSortKey key = MakeListSortKey(kind, GetDisplayText(i, column));
            TextSortEntry& e = entries[static_cast<size_t>(i)];
            e.m_nOffset = static_cast<unsigned>(buffer.size());
            AppendFoldedText(buffer, key.m_strText);
            e.m_nLength = static_cast<unsigned>(buffer.size()) - e.m_nOffset;
            e.m_nRow = i;
        }
        // Taken only once all texts are appended, since growing the buffer could invalidate the
        // pointer. The heads are computed after it for the same reason.
        const char* base = buffer.data();
        for (TextSortEntry& e : entries)
            e.m_nHead = TextHead(base + e.m_nOffset, e.m_nLength);
        std::stable_sort(entries.begin(), entries.end(), [&](const TextSortEntry& a, const TextSortEntry& b) {
            if (a.m_nHead != b.m_nHead)
                return a.m_nHead < b.m_nHead;
            const unsigned shorter = std::min(a.m_nLength, b.m_nLength);
            // Equal heads mean the first eight bytes agree, so only the rest is compared, up to
            // the shorter length. For lengths 12 and 10 that is two bytes.
            if (shorter > 8) {
                const int result = std::memcmp(base + a.m_nOffset + 8, base + b.m_nOffset + 8, shorter - 8);
                if (result != 0)
                    return result < 0;
            }
            // One text is now the beginning of the other, and the shorter one goes first.
            if (a.m_nLength != b.m_nLength)
                return a.m_nLength < b.m_nLength;
            return tieLess(a.m_nRow, b.m_nRow);
        });
        for (int i = 0; i < rows; ++i)
            order[static_cast<size_t>(i)] = entries[static_cast<size_t>(i)].m_nRow;
        return order;
    }
    if (kind != 7 && kind != 8) {
        // A number per row: the entries carry it, compared by the kind.
        std::vector<NumberSortEntry> entries(static_cast<size_t>(rows));
        // Two scratch keys reused by every comparison: only their number is replaced, so no key
        // with its text is built inside the sort.
        CListSortKey a;
        CListSortKey b;
        for (int i = 0; i < rows; ++i)
            entries[static_cast<size_t>(i)] = {MakeListSortKey(kind, GetDisplayText(i, column)).m_nKey, i};
        std::stable_sort(entries.begin(), entries.end(), [&](const NumberSortEntry& x, const NumberSortEntry& y) {
            a.m_nKey = x.m_nKey;
            b.m_nKey = y.m_nKey;
            const int result = CompareListSortKeys(kind, a, b);
            if (result != 0)
                return result < 0;
            return tieLess(x.m_nRow, y.m_nRow);
        });
        for (int i = 0; i < rows; ++i)
            order[static_cast<size_t>(i)] = entries[static_cast<size_t>(i)].m_nRow;
        return order;
    }

    // Kinds 7 and 8 compare whole keys. The keys stay in old row order and only the indexes are
    // sorted, so a and b remain valid indexes into keys throughout.
    std::vector<CListSortKey> keys(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i)
        keys[static_cast<size_t>(i)] = MakeListSortKey(kind, GetDisplayText(i, column));
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        int result = CompareListSortKeys(kind, keys[static_cast<size_t>(a)], keys[static_cast<size_t>(b)]);
        if (result != 0)
            return result < 0;
        return tieLess(a, b);
    });
    return order;
}

BOOL CListModel::ApplyOrder(const std::vector<int>& order)
{
    const size_t rows = m_rows.size();
    if (order.size() != rows)
        return FALSE;
    // The whole order is checked before any row moves. The right size, no index out of range and
    // none repeated together prove a permutation: {0, 0, 2} fails at its second 0, which would
    // otherwise take a row already moved from.
    std::vector<char> seen(rows, 0);
    for (int index : order) {
        if (index < 0 || static_cast<size_t>(index) >= rows || seen[static_cast<size_t>(index)])
            return FALSE;
        seen[static_cast<size_t>(index)] = 1;
    }
    std::vector<CListRow> sorted;
    sorted.reserve(rows);
    for (int index : order)
        sorted.push_back(std::move(m_rows[static_cast<size_t>(index)]));
    // The old vector now holds only moved-from rows and is released with the local variable.
    m_rows.swap(sorted);
    return TRUE;
}

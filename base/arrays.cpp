/*
 * Implements searching, sorting, text conversion and ownership for the library's arrays. Sorting
 * works through a SortIndex of source positions, which is then used to refill the array from a
 * copy. Paired arrays, such as texts with values or keys with commands, are tied together by index
 * alone, so a change to one side must be matched on the other. Owning arrays hold their items by
 * pointer and release them themselves, except for the CPtrArray helpers, whose items stay
 * allocated until DeletePtrArrayItems is called.
 */
#include "base/arrays.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/basetexts.h"
#include "base/numparse.h"
#include "base/textconv.h"
#include "base/tokenizer.h"
#include "fw/file.h"
#include "fw/stdiofile.h"

int CMyDWordArray::Find(DWORD value) const
{
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        if (GetAt(i) == value) return static_cast<int>(i);
    }
    return -1;
}

SortIndex CMyDWordArray::GetSortIndex() const
{
    if (GetSize() < 2) return nullptr;
    return GetUIntSortIndex(GetData(), static_cast<int>(GetSize()));
}

void CMyDWordArray::Sort()
{
    SortIndex order = GetSortIndex();
    if (!order) return;
    CDWordArray copy;
    copy.Copy(*this);
    // order[i] is the old position of the element that belongs at i, so {30, 10, 20} has the order
    // {1, 2, 0}. Reading from the copy is needed because SetAt overwrites elements still to be
    // moved.
    for (INT_PTR i = 0; i < GetSize(); ++i) SetAt(i, copy[order[i]]);
}

// Halves the range while it spans more than three elements, then scans the rest. Both ends stay in
// the range because mid is kept as the new end. Looking for 50 in 0, 10, ..., 90 narrows 0..9 to
// 4..9 and 4..6, and the scan finds index 5. Among duplicates the index found need not be the
// first.
int CMyDWordArray::BinarySearch(DWORD value) const
{
    if (IsEmpty()) return -1;
    INT_PTR lo = 0;
    INT_PTR hi = GetSize() - 1;
    while (lo + 2 < hi) {
        INT_PTR mid = (lo + hi) / 2;
        DWORD item = GetAt(mid);
        if (item == value) return static_cast<int>(mid);
        if (item < value) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    for (INT_PTR i = lo; i <= hi; ++i) {
        if (GetAt(i) == value) return static_cast<int>(i);
    }
    return -1;
}

ULONGLONG CMyDWordArray::GetSum64() const
{
    ULONGLONG sum = 0;
    // Summing in 64 bits keeps the carry: 4294967295 and 1 give 4294967296, not 0.
    for (INT_PTR i = 0; i < GetSize(); ++i) sum += GetAt(i);
    return sum;
}

int CMyDWordArray::ParseList(const CString& text)
{
    RemoveAll();
    if (text.IsEmpty()) return 0;
    CTokenizer pieces(text, ",");
    for (int i = 0; i < pieces.m_nCount; ++i) {
        // The casts keep the low 32 bits, so 4294967296 becomes 0.
        Add(static_cast<DWORD>(static_cast<ULONGLONG>(ParseInt64Prefix(pieces.GetItem(i)))));
    }
    return static_cast<int>(GetSize());
}

void CMyDWordArray::RemoveValue(DWORD value)
{
    // Going backwards keeps the indexes still to be visited valid, since RemoveAt shifts the later
    // elements down.
    for (INT_PTR i = GetSize() - 1; i >= 0; --i) {
        if (GetAt(i) == value) RemoveAt(i);
    }
}

void CMyDWordArray::Clear()
{
    RemoveAll();
    FreeExtra();
}

// Hides the base method without overriding it, so the inherited Sort still uses the order of
// CMyDWordArray.
SortIndex CDateArray::GetSortIndex() const
{
    return GetDateSortIndex(GetData(), static_cast<int>(GetSize()));
}

// 20240315 splits into 2024, 3 and 15. The parts are not checked to form a real date.
CDate CDateArray::GetDateAt(int index) const
{
    CDate date;
    if (index < 0 || index >= GetSize()) return date;
    DWORD ymd = GetAt(index);
    date.m_nYear = static_cast<int>(ymd / 10000);
    date.m_nMonth = static_cast<int>((ymd / 100) % 100);
    date.m_nDay = static_cast<int>(ymd % 100);
    return date;
}

int CMyStringArray::FindNoCase(const CString& text) const
{
    if (text.IsEmpty()) return -1;
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        if (GetAt(i).CompareNoCase(text) == 0) return static_cast<int>(i);
    }
    return -1;
}

BOOL CMyStringArray::LoadLines(const CString& path)
{
    RemoveAll();
    CFileStatus status;
    // Asking for the status first separates a missing file, which counts as success, from one that
    // exists but cannot be opened.
    if (!CFile::GetStatus(path, status)) return TRUE;
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeText)) return FALSE;
    CString line;
    while (file.ReadString(line)) {
        line.Remove('\r');
        line.Remove('\n');
        Add(line);
    }
    // ReadString ends the loop on a failure as well as at the end of the file; the error code
    // tells them apart and is taken before Close.
    BOOL ok = file.GetLastOsError() == 0;
    file.Close();
    return ok;
}

CString CMyStringArray::Join(const CString& separator, BOOL keepEmpty) const
{
    CString result;
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        const CString& item = GetAt(i);
        if (!keepEmpty && item.IsEmpty()) continue;
        // With keepEmpty the position decides, because leading empty elements leave result empty:
        // {"", "a"} joined by "," gives ",a", and "a" without keepEmpty.
        if (!result.IsEmpty() || (keepEmpty && i > 0)) result += separator;
        result += item;
    }
    return result;
}

int CMyStringArray::Split(const CString& text, const CString& separator)
{
    RemoveAll();
    CTokenizer pieces(text, separator);
    for (int i = 0; i < pieces.m_nCount; ++i) Add(pieces.GetItem(i));
    return static_cast<int>(GetSize());
}

void CMyStringArray::MakeLower()
{
    for (INT_PTR i = 0; i < GetSize(); ++i) ElementAt(i).MakeLower();
}

int CMyStringArray::AddFormat(const char* format, ...)
{
    CString text;
    va_list args;
    va_start(args, format);
    text.FormatV(format, args);
    va_end(args);
    return static_cast<int>(Add(text));
}

int CMyStringArray::AddResString(UINT id) { return static_cast<int>(Add(LoadBaseText(id))); }

CString CMyStringArray::GetItem(int index) const
{
    if (index < 0 || index >= GetSize()) return CString();
    return GetAt(index);
}

int CStringDWordArray::Add(const CString& text, DWORD value)
{
    m_Texts.Add(text);
    m_Values.Add(value);
    return GetSize() - 1;
}

DWORD CStringDWordArray::GetValue(int index) const
{
    return index >= 0 && index < m_Values.GetSize() ? m_Values[index] : 0;
}

void CStringDWordArray::RemoveAll()
{
    m_Texts.RemoveAll();
    m_Values.RemoveAll();
}

// Sorts by folded copies of the texts, so the stored texts keep their spelling. Both arrays are
// copied before RemoveAll, as the refill reads them by old position. When no order can be built,
// nothing has been changed yet.
void CStringDWordArray::SortByText()
{
    const int count = GetSize();
    if (count < 2) return;
    CStringArray keys;
    keys.SetSize(count);
    for (int i = 0; i < count; ++i) {
        keys[i] = m_Texts[i];
        TransliterateToAscii(keys[i]);
    }
    SortIndex order = GetStringSortIndex(keys);
    if (!order) return;
    CMyStringArray texts;
    texts.Copy(m_Texts);
    CMyDWordArray values;
    values.Copy(m_Values);
    RemoveAll();
    for (int i = 0; i < count; ++i) {
        int from = order[i];
        m_Texts.Add(texts.GetItem(from));
        // Both arrays are public and may differ in length; a text without a value gets 0.
        m_Values.Add(from < values.GetSize() ? values[from] : 0);
    }
}

int CRectArray::Add(const RECT& rect)
{
    try {
        m_Items.push_back(std::make_unique<RECT>(rect));
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return GetSize() - 1;
}

// The items are held by pointer, so a returned reference stays valid when the array grows, but not
// after RemoveAll.
const RECT& CRectArray::GetAt(int index) const
{
    if (index < 0 || index >= GetSize() || !m_Items[static_cast<size_t>(index)]) return m_rcDefault;
    return *m_Items[static_cast<size_t>(index)];
}

int CRectArray::HitTest(int x, int y) const
{
    for (int i = 0; i < GetSize(); ++i) {
        const RECT& r = GetAt(i);
        // Leaving out the right and bottom edges keeps neighbours apart: with x ranges 0..10 and
        // 10..20, x = 10 hits just the second.
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return i;
    }
    return -1;
}

void CRectArray::Append(const CRectArray& other)
{
    // A copy first: other may be this array.
    std::vector<RECT> copies;
    for (int i = 0; i < other.GetSize(); ++i) copies.push_back(other.GetAt(i));
    for (const RECT& r : copies) Add(r);
}

int CStringPtrArray::Add(const CString& text)
{
    try {
        m_Items.push_back(std::make_unique<CString>(text));
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return GetSize() - 1;
}

const CString& CStringPtrArray::GetAt(int index) const
{
    if (index < 0 || index >= GetSize() || !m_Items[static_cast<size_t>(index)]) return m_strDefault;
    return *m_Items[static_cast<size_t>(index)];
}

int CKeyCommandMap::Lookup(DWORD key)
{
    // Only hits are served from the cache. A miss stores -1, so the next call searches again and
    // finds a key that SetAt or Add has appended since. The index test also stops key 0 from
    // matching the initial m_nLastKey.
    if (key == m_nLastKey && m_nLastIndex >= 0) return m_nLastIndex;
    m_nLastKey = key;
    m_nLastIndex = m_Keys.Find(key);
    return m_nLastIndex;
}

void CKeyCommandMap::SetAt(DWORD key, DWORD command)
{
    int index = Lookup(key);
    if (index >= 0) {
        m_Commands[index] = command;
        return;
    }
    m_Keys.Add(key);
    m_Commands.Add(command);
}

void CKeyCommandMap::Add(DWORD key, DWORD value)
{
    int index = Lookup(key);
    if (index >= 0) {
        // The sum wraps at 32 bits.
        m_Commands[index] += value;
        return;
    }
    m_Keys.Add(key);
    m_Commands.Add(value);
}

DWORD CKeyCommandMap::GetAt(int index) const
{
    if (index < 0 || index >= m_Keys.GetSize() || index >= m_Commands.GetSize()) return 0;
    return m_Commands[index];
}

void CKeyCommandMap::RemoveAll()
{
    m_Keys.RemoveAll();
    m_Commands.RemoveAll();
    // The cached index would otherwise point into the emptied arrays.
    m_nLastKey = 0;
    m_nLastIndex = -1;
}

namespace {

// Copies size bytes into a malloc block and appends its pointer. The bytewise copy suits plain
// data alone, and the block must be released with free, as DeletePtrArrayItems does. If the array
// cannot grow, the block is freed here because nothing else holds it.
int AddPlainItem(CPtrArray& array, const void* data, size_t size)
{
    void* item = std::malloc(size);
    if (!item) return -1;
    std::memcpy(item, data, size);
    try {
        return static_cast<int>(array.Add(item));
    } catch (const std::bad_alloc&) {
        std::free(item);
        return -1;
    }
}

}  // namespace

int AddUInt64Item(CPtrArray& array, ULONGLONG value) { return AddPlainItem(array, &value, sizeof value); }

int AddRectItem(CPtrArray& array, const RECT& rect) { return AddPlainItem(array, &rect, sizeof rect); }

void DeletePtrArrayItems(CPtrArray& array)
{
    for (INT_PTR i = 0; i < array.GetSize(); ++i) std::free(array[i]);
    array.RemoveAll();
}

void DestroyOwnedPtrArray(CPtrArray& array)
{
    DeletePtrArrayItems(array);
    array.FreeExtra();
}

int TimeStampArray::AddString(const CString& text)
{
    std::unique_ptr<CTimeStamp> stamp = NewItem();
    if (!stamp) return -1;
    // The result of Parse is not looked at, so a stamp is appended for every text, and indexes
    // keep step with the texts added unless memory runs out.
    if (text.GetLength() == 19) stamp->Parse(text);
    return Add(std::move(stamp));
}

#pragma once
// The library's arrays on top of fw's MFC-style arrays, the owning pointer
// arrays and the stamp array. Adding to an owning array returns the new
// index, or -1 when memory runs out (the array then stays as it was). Sort
// orders come from base/indexsort.h and belong to the caller.

#include <map>
#include <memory>
#include <vector>

#include "base/date.h"
#include "base/indexsort.h"
#include "base/timestamp.h"
#include "base/uniarray.h"
#include "fw/array.h"
#include "fw/cstring.h"
#include "fw/platform.h"

class CMyDWordArray : public CDWordArray {
public:
    virtual ~CMyDWordArray() = default;

    // First index of value, or -1.
    int Find(DWORD value) const;
    // Ascending unsigned order; unchanged when no order can be built.
    void Sort();
    // Positions in ascending unsigned order; null for fewer than 2 elements.
    SortIndex GetSortIndex() const;
    // Index of value in an ascending array, or -1.
    int BinarySearch(DWORD value) const;
    ULONGLONG GetSum64() const;
    // Clears, then adds every comma-separated piece as a number ("1,,2"
    // gives 1, 0, 2; an empty text nothing). Pieces are read like atol over
    // 64 bits and kept in 32 bits, so both "-1" and "4294967295" give
    // 0xFFFFFFFF. Returns the new count.
    int ParseList(const CString& text);
    // Removes every element equal to value.
    void RemoveValue(DWORD value);
    // Empties the array and frees its storage.
    virtual void Clear();
};

// Dates as yyyymmdd numbers (CDate::GetYmd).
class CDateArray : public CMyDWordArray {
public:
    // Positions in ascending date order; null for an empty array, [0] for
    // one element.
    SortIndex GetSortIndex() const;
    // The element as a date (year element / 10000, month (element / 100)
    // % 100, day element % 100); an empty date out of range.
    CDate GetDateAt(int index) const;
};

class CMyUIntArray : public CUIntArray {};

class CMyStringArray : public CStringArray {
public:
    // First element equal ignoring case (Windows-1252), or -1; -1 for an
    // empty text.
    int FindNoCase(const CString& text) const;
    // Clears, then adds every line of a text file without its "\r" and "\n".
    // A missing file gives TRUE and no lines; FALSE when the file cannot be
    // opened or a read fails (the lines read so far stay).
    BOOL LoadLines(const CString& path);
    // Without keepEmpty, empty elements and their separators are skipped.
    CString Join(const CString& separator, BOOL keepEmpty) const;
    // Clears, then every piece between separators (empty pieces kept); an
    // empty separator gives the whole text as one element. Returns the count.
    int Split(const CString& text, const CString& separator);
    // Every element in lower case (Windows-1252).
    void MakeLower();
    int AddFormat(const char* format, ...) FW_PRINTF_FORMAT(2, 3);
    // Adds the translated text of a string id (base/basetexts.h).
    int AddResString(UINT id);
    // A copy of the element, or an empty text out of range.
    CString GetItem(int index) const;
};

// Texts with a 32-bit value each, index by index.
class CStringDWordArray {
public:
    int Add(const CString& text, DWORD value);
    int GetSize() const { return static_cast<int>(m_Texts.GetSize()); }
    CString GetText(int index) const { return m_Texts.GetItem(index); }
    // 0 out of range.
    DWORD GetValue(int index) const;
    void RemoveAll();
    // Both arrays in the order of the texts folded to ASCII (Ä as AE, ...).
    void SortByText();

    CMyStringArray m_Texts;
    CMyDWordArray m_Values;
};

// Owned rectangle copies with a default rectangle (all zero).
class CRectArray {
public:
    int GetSize() const { return static_cast<int>(m_Items.size()); }
    int Add(const RECT& rect);
    // The rectangle, or the default one out of range.
    const RECT& GetAt(int index) const;
    // First rectangle holding the point (left <= x < right, top <= y <
    // bottom), or -1.
    int HitTest(int x, int y) const;
    // Adds copies of all of other's rectangles.
    void Append(const CRectArray& other);
    void RemoveAll() { m_Items.clear(); }

    RECT m_rcDefault = {0, 0, 0, 0};

private:
    std::vector<std::unique_ptr<RECT>> m_Items;
};

// Owned text copies with a default text.
class CStringPtrArray {
public:
    int GetSize() const { return static_cast<int>(m_Items.size()); }
    int Add(const CString& text);
    // The text, or the default text out of range.
    const CString& GetAt(int index) const;
    void RemoveAll() { m_Items.clear(); }

    CString m_strDefault;

private:
    std::vector<std::unique_ptr<CString>> m_Items;
};

// Virtual-key codes mapped to command ids, with the last lookup cached.
class CKeyCommandMap {
public:
    // Index of the key, or -1.
    int Lookup(DWORD key);
    // A present key gets the command; a new key is appended with it.
    void SetAt(DWORD key, DWORD command);
    // A new key is stored as by SetAt; a present key's command grows by
    // value.
    void Add(DWORD key, DWORD value);
    // The command at index, 0 out of range.
    DWORD GetAt(int index) const;
    int GetCount() const { return static_cast<int>(m_Keys.GetSize()); }
    void RemoveAll();

private:
    DWORD m_nLastKey = 0;
    int m_nLastIndex = -1;
    CMyDWordArray m_Keys;
    CDWordArray m_Commands;
};

// CPtrArrays of plain owned items (no destructors): items are allocated
// here and released by DeletePtrArrayItems, so only items added through
// these functions may be in such an array.
int AddUInt64Item(CPtrArray& array, ULONGLONG value);
int AddRectItem(CPtrArray& array, const RECT& rect);
// Releases every non-null item and empties the array.
void DeletePtrArrayItems(CPtrArray& array);
// DeletePtrArrayItems and the array's storage.
void DestroyOwnedPtrArray(CPtrArray& array);

class TimeStampArray : public Uni::BasicClassArrayT<CTimeStamp> {
public:
    // Appends a stamp parsed by CTimeStamp::Parse when the text has exactly
    // 19 characters, an empty stamp otherwise; -1 when memory runs out.
    int AddString(const CString& text);
};

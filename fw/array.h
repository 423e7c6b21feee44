#pragma once
// Growable arrays with MFC's interface: CFwArray<T> and the MFC names on top
// of it (CStringArray, CDWordArray, CUIntArray, CWordArray, CByteArray,
// CPtrArray, and CArray<T, ARG> as an alias).
//
// New elements (SetSize, SetAtGrow, InsertAt past the end) are
// value-initialised: numbers and pointers are 0, strings empty.
// Range errors (GetAt, SetAt, ElementAt, operator[], RemoveAt, a negative
// SetSize) assert in debug builds, as MFC does. Release builds clamp
// RemoveAt and SetSize; element access out of range is undefined there, so
// callers that take indexes from files check them first.

#include <algorithm>
#include <cassert>
#include <vector>

#include "fw/cstring.h"
#include "fw/platform.h"

template <class T>
class CFwArray {
public:
    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_items.empty(); }

    // growBy is accepted for compatibility; growth is geometric.
    void SetSize(INT_PTR newSize, INT_PTR growBy = -1)
    {
        (void)growBy;
        assert(newSize >= 0);
        m_items.resize(static_cast<size_t>(std::max<INT_PTR>(newSize, 0)));
    }
    void FreeExtra() { m_items.shrink_to_fit(); }
    void RemoveAll() { m_items.clear(); }

    const T& GetAt(INT_PTR index) const { return m_items[Checked(index)]; }
    T& GetAt(INT_PTR index) { return m_items[Checked(index)]; }
    void SetAt(INT_PTR index, const T& value) { m_items[Checked(index)] = value; }
    T& ElementAt(INT_PTR index) { return m_items[Checked(index)]; }
    const T& ElementAt(INT_PTR index) const { return m_items[Checked(index)]; }
    T& operator[](INT_PTR index) { return m_items[Checked(index)]; }
    const T& operator[](INT_PTR index) const { return m_items[Checked(index)]; }

    // Null when the array is empty.
    T* GetData() { return m_items.empty() ? nullptr : m_items.data(); }
    const T* GetData() const { return m_items.empty() ? nullptr : m_items.data(); }

    void SetAtGrow(INT_PTR index, const T& value)
    {
        assert(index >= 0);
        if (index < 0) return;
        T copy(value);
        if (index >= GetSize()) SetSize(index + 1);
        m_items[static_cast<size_t>(index)] = std::move(copy);
    }

    // Returns the new element's index.
    INT_PTR Add(const T& value)
    {
        m_items.push_back(value);
        return GetUpperBound();
    }
    INT_PTR Add(T&& value)
    {
        m_items.push_back(std::move(value));
        return GetUpperBound();
    }

    // Returns the index of the first appended element.
    INT_PTR Append(const CFwArray& other)
    {
        INT_PTR first = GetSize();
        if (&other == this) {
            std::vector<T> copy(m_items);
            m_items.insert(m_items.end(), copy.begin(), copy.end());
        } else {
            m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
        }
        return first;
    }
    void Copy(const CFwArray& other)
    {
        if (&other != this) m_items = other.m_items;
    }

    // Inserts count copies of value before index; an index at or past the
    // end grows the array first, so the gap holds value-initialised elements.
    void InsertAt(INT_PTR index, const T& value, INT_PTR count = 1)
    {
        assert(index >= 0 && count >= 0);
        if (index < 0 || count <= 0) return;
        T copy(value);
        if (index >= GetSize()) {
            SetSize(index + count);
            std::fill(m_items.begin() + index, m_items.end(), copy);
        } else {
            m_items.insert(m_items.begin() + index, static_cast<size_t>(count), copy);
        }
    }
    void InsertAt(INT_PTR startIndex, const CFwArray* other)
    {
        assert(other != nullptr && startIndex >= 0);
        if (!other || other->IsEmpty() || startIndex < 0) return;
        std::vector<T> copy(other->m_items);
        if (startIndex > GetSize()) SetSize(startIndex);
        m_items.insert(m_items.begin() + startIndex, copy.begin(), copy.end());
    }

    void RemoveAt(INT_PTR index, INT_PTR count = 1)
    {
        assert(index >= 0 && count >= 0 && index + count <= GetSize());
        index = std::clamp<INT_PTR>(index, 0, GetSize());
        count = std::clamp<INT_PTR>(count, 0, GetSize() - index);
        m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
    }

private:
    size_t Checked(INT_PTR index) const
    {
        assert(index >= 0 && index < GetSize());
        return static_cast<size_t>(index);
    }

    std::vector<T> m_items;
};

template <class TYPE, class ARG_TYPE = const TYPE&>
using CArray = CFwArray<TYPE>;

typedef CFwArray<CString> CStringArray;
typedef CFwArray<DWORD> CDWordArray;
typedef CFwArray<UINT> CUIntArray;
typedef CFwArray<WORD> CWordArray;
typedef CFwArray<BYTE> CByteArray;
typedef CFwArray<void*> CPtrArray;

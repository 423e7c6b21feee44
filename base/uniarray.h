#pragma once
// The Uni containers: plain arrays over standard vectors with a default
// element for reads out of range.
//   Uni::ArrayT<T>           values (int, unsigned, 64-bit, CString)
//   Uni::StringArray         texts with a default text
//   Uni::BasicClassArrayT<T> owned objects with a default object
// Adding returns the new index, or -1 when memory runs out (the array then
// stays as it was).

#include <memory>
#include <new>
#include <vector>

#include "fw/cstring.h"
#include "fw/platform.h"

namespace Uni {

template <class T>
class ArrayT {
public:
    ArrayT() = default;
    explicit ArrayT(const T& defaultItem) : m_Default(defaultItem) {}
    virtual ~ArrayT() = default;

    int GetSize() const { return static_cast<int>(m_Items.size()); }
    bool IsEmpty() const { return m_Items.empty(); }
    // The default element (0, an empty or the default text) out of range.
    const T& GetAt(int index) const
    {
        return index >= 0 && index < GetSize() ? m_Items[static_cast<size_t>(index)] : m_Default;
    }
    // FALSE out of range.
    BOOL SetAt(int index, const T& value)
    {
        if (index < 0 || index >= GetSize()) return FALSE;
        m_Items[static_cast<size_t>(index)] = value;
        return TRUE;
    }
    int Add(const T& value)
    {
        try {
            m_Items.push_back(value);
        } catch (const std::bad_alloc&) {
            return -1;
        }
        return GetSize() - 1;
    }
    void RemoveAt(int index)
    {
        if (index >= 0 && index < GetSize()) m_Items.erase(m_Items.begin() + index);
    }
    void RemoveAll() { m_Items.clear(); }
    const T& GetDefault() const { return m_Default; }

    std::vector<T> m_Items;

protected:
    T m_Default{};
};

class StringArray : public ArrayT<CString> {
public:
    explicit StringArray(const CString& defaultText = CString()) : ArrayT<CString>(defaultText) {}

    // order becomes 0 .. n - 1 sorted by the texts' bytes; equal texts keep
    // their order. An empty array gives an empty order.
    void GetSortIndex(std::vector<int>& order) const;
};

template <class T>
class BasicClassArrayT {
public:
    BasicClassArrayT() = default;
    explicit BasicClassArrayT(const T& defaultItem) : m_Default(defaultItem) {}
    virtual ~BasicClassArrayT() = default;
    BasicClassArrayT(const BasicClassArrayT&) = delete;
    BasicClassArrayT& operator=(const BasicClassArrayT&) = delete;

    int GetSize() const { return static_cast<int>(m_Items.size()); }
    bool IsEmpty() const { return m_Items.empty(); }
    // The owned item, or the default item out of range.
    T* GetAt(int index)
    {
        return index >= 0 && index < GetSize() ? m_Items[static_cast<size_t>(index)].get() : &m_Default;
    }
    const T* GetAt(int index) const
    {
        return index >= 0 && index < GetSize() ? m_Items[static_cast<size_t>(index)].get() : &m_Default;
    }
    // A new default-constructed item, not yet in the array; null when memory
    // runs out.
    std::unique_ptr<T> NewItem() const { return std::unique_ptr<T>(new (std::nothrow) T()); }
    // Takes ownership; -1 (the item is released) when item is null or
    // memory runs out.
    int Add(std::unique_ptr<T> item)
    {
        if (!item) return -1;
        try {
            m_Items.push_back(std::move(item));
        } catch (const std::bad_alloc&) {
            return -1;
        }
        return GetSize() - 1;
    }
    void RemoveAt(int index)
    {
        if (index >= 0 && index < GetSize()) m_Items.erase(m_Items.begin() + index);
    }
    void RemoveAll() { m_Items.clear(); }
    // Hands every item over in order and leaves the array empty.
    std::vector<std::unique_ptr<T>> ReleaseAll()
    {
        std::vector<std::unique_ptr<T>> items;
        items.swap(m_Items);
        return items;
    }
    const T& GetDefault() const { return m_Default; }

protected:
    std::vector<std::unique_ptr<T>> m_Items;
    T m_Default{};
};

}  // namespace Uni

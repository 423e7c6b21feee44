#pragma once
// CTileArrayT: an array of owned records of one kind plus a spare record.
// Add copies the record into a new heap object; RemoveAt and RemoveAll
// delete what they take out; the destructor removes everything. A read by
// an index out of range gets the spare record, reset to a default-built
// record first, so callers never fail on a bad index and a write through
// it changes nothing that is kept.
//
// The home canvas keeps its tiles in one, the command bar its buttons.

#include <new>
#include <vector>

template <class Item>
class CTileArrayT {
public:
    CTileArrayT() = default;
    CTileArrayT(const CTileArrayT&) = delete;
    CTileArrayT& operator=(const CTileArrayT&) = delete;
    ~CTileArrayT() { RemoveAll(); }

    int GetSize() const { return (int)m_items.size(); }
    bool IsValidIndex(int index) const { return index >= 0 && index < GetSize(); }

    // Index of the new copy, -1 when memory runs out.
    int Add(const Item& item)
    {
        Item* copy = new (std::nothrow) Item(item);
        if (!copy)
            return -1;
        try {
            m_items.push_back(copy);
        } catch (...) {
            delete copy;
            return -1;
        }
        return GetSize() - 1;
    }

    void RemoveAt(int index)
    {
        if (!IsValidIndex(index))
            return;
        delete m_items[(size_t)index];
        m_items.erase(m_items.begin() + index);
    }

    void RemoveAll()
    {
        for (Item* item : m_items)
            delete item;
        m_items.clear();
    }

    Item& GetSpareItem()
    {
        m_spare = Item();
        return m_spare;
    }

    Item& GetAt(int index) { return IsValidIndex(index) ? *m_items[(size_t)index] : GetSpareItem(); }
    Item& operator[](int index) { return GetAt(index); }

private:
    std::vector<Item*> m_items;
    Item m_spare;
};

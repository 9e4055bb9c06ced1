#pragma once
// An array that owns the records it points to. The model's sets and families hold their records
// through it, so freeing a set frees every record in it exactly once and nothing can leak on an
// early return. Indexing mirrors the framework arrays (GetSize, GetAt, operator[]).

#include "framework/core/CObject.h"
#include "framework/core/WinTypes.h"

#include <cassert>
#include <memory>
#include <vector>

template <class T> class Clas3OwnedArray : public CObject
{
public:
    Clas3OwnedArray() = default;
    Clas3OwnedArray(const Clas3OwnedArray&) = delete;
    Clas3OwnedArray& operator=(const Clas3OwnedArray&) = delete;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_items.empty(); }
    T* GetAt(INT_PTR nIndex) const
    {
        assert(nIndex >= 0 && nIndex < GetSize());
        return m_items[static_cast<size_t>(nIndex)].get();
    }
    T* operator[](INT_PTR nIndex) const { return GetAt(nIndex); }

    // Takes ownership; returns the new element's index.
    INT_PTR Add(std::unique_ptr<T> pItem)
    {
        m_items.push_back(std::move(pItem));
        return GetSize() - 1;
    }
    // Frees every element and empties the array.
    void RemoveAll() { m_items.clear(); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<std::unique_ptr<T>> m_items;
};

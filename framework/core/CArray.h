/*
 * Keeps its elements in a std::vector and maps the framework's index-based calls onto it, with
 * sizes and indexes as INT_PTR. SetAtGrow and InsertAt, given an index past the end, grow the
 * array with default-constructed elements rather than fail. begin and end let range-based for
 * loops walk the elements.
 */
#pragma once
// A growable array with the framework's index-based interface. Out-of-range reads are caller
// errors; GetAt asserts in debug builds like the framework does.

#include "framework/core/WinTypes.h"

#include <cassert>
#include <vector>

using INT_PTR_SIZE = INT_PTR;

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray
{
public:
    CArray() = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    // Returns -1 for an empty array, so a loop while the index is at most GetUpperBound runs zero
    // times.
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    BOOL IsEmpty() const { return m_data.empty(); }

    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1)
    {
        // A negative size empties the array; growing adds default-constructed elements, shrinking
        // destroys those at the end.
        m_data.resize(nNewSize > 0 ? static_cast<size_t>(nNewSize) : 0);
    }
    void RemoveAll() { m_data.clear(); }
    void FreeExtra() { m_data.shrink_to_fit(); }

    const TYPE& GetAt(INT_PTR nIndex) const
    {
        assert(nIndex >= 0 && nIndex < GetSize());
        return m_data[static_cast<size_t>(nIndex)];
    }
    TYPE& ElementAt(INT_PTR nIndex)
    {
        assert(nIndex >= 0 && nIndex < GetSize());
        return m_data[static_cast<size_t>(nIndex)];
    }
    void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { ElementAt(nIndex) = newElement; }
    void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement)
    {
        // Example: SetAtGrow(5, x) on a 2-element array makes it 6 long, with indexes 2 to 4
        // default-constructed and index 5 set to x.
        if (nIndex >= GetSize())
            SetSize(nIndex + 1);
        m_data[static_cast<size_t>(nIndex)] = newElement;
    }
    const TYPE& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }
    const TYPE* GetData() const { return m_data.data(); }
    TYPE* GetData() { return m_data.data(); }

    INT_PTR Add(ARG_TYPE newElement)
    {
        m_data.push_back(newElement);
        // The index of the new element is the old size.
        return GetSize() - 1;
    }
    INT_PTR Append(const CArray& src)
    {
        INT_PTR old = GetSize();
        m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end());
        // Returns the index where src's first element now sits, which is the size before
        // appending.
        return old;
    }
    void Copy(const CArray& src) { m_data = src.m_data; }
    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1)
    {
        // An index past the end first pads with default elements up to it: InsertAt(5, x, 2) on 3
        // elements gives 7 elements, x at 5 and 6.
        if (nIndex > GetSize())
            SetSize(nIndex);
        m_data.insert(m_data.begin() + nIndex, static_cast<size_t>(nCount), newElement);
    }
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1)
    {
        assert(nIndex >= 0 && nIndex + nCount <= GetSize());
        // Later elements shift down, so every index after the removed range drops by nCount.
        m_data.erase(m_data.begin() + nIndex, m_data.begin() + nIndex + nCount);
    }

    // Reserve room ahead of many Adds (not in the framework's interface; used by hot loops).
    void Reserve(INT_PTR n) { m_data.reserve(static_cast<size_t>(n)); }
    auto begin() const { return m_data.begin(); }
    auto end() const { return m_data.end(); }
    auto begin() { return m_data.begin(); }
    auto end() { return m_data.end(); }

private:
    std::vector<TYPE> m_data;
};

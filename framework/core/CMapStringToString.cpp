/*
 * Backs the map with a sorted std::map and encodes an iteration position as 1 plus an entry index,
 * so that null can mean done.
 */
#include "framework/core/CMapStringToString.h"

BOOL CMapStringToString::Lookup(const char* key, CString& rValue) const
{
    auto it = m_map.find(CString(key));
    if (it == m_map.end())
        return FALSE;
    rValue = it->second;
    return TRUE;
}

POSITION CMapStringToString::GetStartPosition() const
{
    if (m_map.empty())
        return nullptr;
    // A position is 1 + the index of the next entry.
    return reinterpret_cast<POSITION>(static_cast<uintptr_t>(1));
}

void CMapStringToString::GetNextAssoc(POSITION& rNextPosition, CString& rKey, CString& rValue) const
{
    // Each call steps from begin, so a full walk costs quadratic steps; position 3 reads index 2
    // and yields 4, or null after the last entry.
    auto index = reinterpret_cast<uintptr_t>(rNextPosition) - 1;
    auto it = m_map.begin();
    std::advance(it, static_cast<long>(index));
    rKey = it->first;
    rValue = it->second;
    ++index;
    rNextPosition = index < m_map.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
}

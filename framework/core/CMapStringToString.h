#pragma once
// A string-to-string map; keys compare exactly (case included), as the framework's map does.

#include "framework/core/CList.h"
#include "framework/core/CObject.h"
#include "framework/core/CString.h"

#include <map>

class CMapStringToString : public CObject
{
public:
    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_map.size()); }
    INT_PTR GetSize() const { return GetCount(); }
    BOOL IsEmpty() const { return m_map.empty(); }

    BOOL Lookup(const char* key, CString& rValue) const;
    void SetAt(const char* key, const char* newValue) { m_map[CString(key)] = newValue; }
    CString& operator[](const char* key) { return m_map[CString(key)]; }
    BOOL RemoveKey(const char* key) { return m_map.erase(CString(key)) > 0; }
    void RemoveAll() { m_map.clear(); }

    // Iteration walks the keys in sorted order; a POSITION stays valid while the map is unchanged.
    POSITION GetStartPosition() const;
    void GetNextAssoc(POSITION& rNextPosition, CString& rKey, CString& rValue) const;

private:
    std::map<CString, CString> m_map;
};

#pragma once
// One topic of a server: hands requests, pokes and advise starts to the item they name.

#include "dde/CDDELists.h"
#include "framework/core/CObject.h"
#include "framework/core/CString.h"
#include "framework/ddeml/Ddeml.h"

class CDDEItem;
class CDDEServer;

class CDDETopic : public CObject
{
public:
    CDDETopic() = default;
    ~CDDETopic() override = default;

    void Create(const char* pszName) { m_strName = pszName; }
    // Appends the item unless it is listed already, and makes this its topic.
    void AddItem(CDDEItem* pItem);

    virtual BOOL Request(UINT wFmt, const char* pszItem, void** ppData, DWORD* pdwSize);
    virtual BOOL Poke(UINT wFmt, const char* pszItem, void* pData, DWORD dwSize);
    virtual BOOL Exec(void* pData, DWORD dwSize) { return FALSE; }
    // The first item of that name, compared without case; NULL when none.
    virtual CDDEItem* FindItem(const char* pszItem);
    virtual BOOL Advise(UINT wFmt, const char* pszItem);

    CString m_strName;
    CDDEServer* m_pServer = nullptr;
    CDDEItemList m_items;
};

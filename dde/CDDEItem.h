#pragma once
// One item of a topic: answers requests, pokes and advise starts for its name.

#include "framework/core/CObject.h"
#include "framework/core/CString.h"
#include "framework/ddeml/Ddeml.h"

class CDDETopic;

class CDDEItem : public CObject
{
public:
    CDDEItem() = default;
    ~CDDEItem() override = default;

    void Create(const char* pszName) { m_strName = pszName; }

    virtual BOOL Request(UINT wFmt, void** ppData, DWORD* pdwSize) { return FALSE; }
    virtual BOOL Poke(UINT wFmt, void* pData, DWORD dwSize) { return FALSE; }
    virtual BOOL IsSupportedFormat(UINT wFmt);
    // The clipboard formats the item offers, ended by 0; NULL when it offers none.
    virtual const WORD* GetFormatList() { return nullptr; }
    // An item accepts an advise loop in any format it offers.
    virtual BOOL Advise(UINT wFmt) { return IsSupportedFormat(wFmt); }

    CString m_strName;
    CDDETopic* m_pTopic = nullptr;
};

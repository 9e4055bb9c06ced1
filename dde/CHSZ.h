#pragma once
// Owns one DDE string handle and frees it when it goes.

#include "framework/core/CObject.h"
#include "framework/ddeml/Ddeml.h"

class CHSZ : public CObject
{
public:
    CHSZ() = default;
    CHSZ(DWORD dwInstance, const char* pszText);
    CHSZ(const CHSZ&) = delete;
    CHSZ& operator=(const CHSZ&) = delete;
    ~CHSZ() override;

    // Frees the handle held, if any, and makes one for the text (code page CP_WINANSI).
    void Create(DWORD dwInstance, const char* pszText);
    void Free();
    operator HSZ() const { return m_hsz; }

    HSZ m_hsz = nullptr;
    DWORD m_dwInstance = 0;
};

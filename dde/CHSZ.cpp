/*
 * Keeps one DDEML string handle: Create frees any handle already held before making a new one, and
 * destruction frees it.
 */
#include "dde/CHSZ.h"

CHSZ::CHSZ(DWORD dwInstance, const char* pszText)
{
    Create(dwInstance, pszText);
}

CHSZ::~CHSZ()
{
    Free();
}

void CHSZ::Create(DWORD dwInstance, const char* pszText)
{
    Free();
    m_dwInstance = dwInstance;
    m_hsz = DdeCreateStringHandleA(dwInstance, pszText, CP_WINANSI);
}

void CHSZ::Free()
{
    if (m_hsz)
        DdeFreeStringHandle(m_dwInstance, m_hsz);
    m_hsz = nullptr;
}

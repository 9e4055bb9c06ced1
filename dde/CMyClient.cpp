/*
 * Formats each status message into the fixed buffer; vsnprintf cuts long text and always
 * terminates it.
 */
#include "dde/CMyClient.h"

#include <cstdarg>
#include <cstdio>

void CMyClient::LogStatus(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    std::vsnprintf(m_szStatus, sizeof(m_szStatus), pszFormat, args);
    va_end(args);
}

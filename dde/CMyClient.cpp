#include "dde/CMyClient.h"

#include <cstdarg>
#include <cstdio>

void CMyClient::LogStatus(const char* pszFormat, ...)
{
    char szBuffer[1024];
    va_list args;
    va_start(args, pszFormat);
    std::vsnprintf(szBuffer, sizeof(szBuffer), pszFormat, args);
    va_end(args);
}

#include "database/CDynaDatabase.h"

BOOL CDynaDatabase::Open(const char* lpszDSN, BOOL bExclusive, BOOL bReadOnly,
                         const char* lpszConnect, BOOL bUseCursorLib)
{
    return CDatabase::Open(lpszDSN, bExclusive, bReadOnly, lpszConnect, bUseCursorLib);
}

BOOL CDynaDatabase::SafeExecuteSQL(const char*, BOOL) { return FALSE; }

/*
 * Passes Open straight to the framework connection. SafeExecuteSQL turns a database error into
 * FALSE, showing its text and state in a box unless bQuiet is set.
 */
#include "database/CDynaDatabase.h"

#include "database/DatabaseErrors.h"
#include "framework/core/UiHooks.h"

BOOL CDynaDatabase::Open(const char* lpszDSN, BOOL bExclusive, BOOL bReadOnly,
                         const char* lpszConnect, BOOL bUseCursorLib)
{
    return CDatabase::Open(lpszDSN, bExclusive, bReadOnly, lpszConnect, bUseCursorLib);
}

BOOL CDynaDatabase::SafeExecuteSQL(const char* lpszSQL, BOOL bQuiet)
{
    try
    {
        ExecuteSQL(lpszSQL);
    }
    catch (const CDBException& e)
    {
        if (!bQuiet)
            MessageBox(nullptr, DatabaseErrorText(e) + "\n" + e.m_strStateNativeOrigin, "", MB_OK);
        return FALSE;
    }
    return TRUE;
}

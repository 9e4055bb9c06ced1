#pragma once
// The program's one connection: the framework's connection with a switch that makes every record
// set opened on it a dynaset.

#include "framework/db/CDatabase.h"

class CDynaDatabase : public CDatabase
{
public:
    CDynaDatabase() = default;

    BOOL Open(const char* lpszDSN, BOOL bExclusive = FALSE, BOOL bReadOnly = FALSE,
              const char* lpszConnect = "ODBC;", BOOL bUseCursorLib = TRUE) override;
    // Runs a statement; on a database error shows its text and state (unless quiet) and
    // returns FALSE.
    virtual BOOL SafeExecuteSQL(const char* lpszSQL, BOOL bQuiet);

    BOOL m_bForceDynaset = TRUE;
};

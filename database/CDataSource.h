#pragma once
// A connection object that can also list the machine's ODBC data sources, each as the entry
// "<name> (<description>)". Names longer than 31 and descriptions longer than 254 characters
// arrive cut, as the lists have always shown them.

#include "database/CDynaDatabase.h"

class CDataSource : public CDynaDatabase
{
public:
    // Throws CMemoryException when no ODBC environment can be had.
    CDataSource();
    ~CDataSource() override;

    // FALSE at the end of the list (or without an environment); CDBException on a driver error.
    BOOL GetFirstDataSource(CString& strEntry);
    BOOL GetNextDataSource(CString& strEntry);

    // The environment handle is the connection's own m_henv, allocated here already.

private:
    BOOL FetchDataSource(CString& strEntry, UINT nDirection);
};

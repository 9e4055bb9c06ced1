#pragma once
// Private to framework/db: binding the values of a CDBParamList to a prepared statement and
// running it, long binaries sent in chunks at execution time.

#include "framework/db/OdbcApi.h"

#include "framework/db/CDBParamList.h"

#include <deque>
#include <string>

class COdbcParamBinding
{
public:
    // Binds every value; the binding must outlive the execution. Throws CDBException.
    void Bind(SQLHSTMT hstmt, const CDBParamList& params, const char* pszCallSite);
    // Executes the prepared statement, answering SQL_NEED_DATA with the long binaries' bytes in
    // chunks. Returns the execution's return code (SQL_NO_DATA for a searched statement that
    // touched no row). Throws CDBException on failure.
    SQLRETURN Execute(SQLHSTMT hstmt, const char* pszCallSite);

private:
    struct Slot
    {
        SQLLEN nIndicator = 0;
        std::string strText;
        SQLBIGINT nLong = 0;
        double dValue = 0.0;
        SQL_TIMESTAMP_STRUCT ts{};
        const CLongBinary* pBinary = nullptr;
    };
    std::deque<Slot> m_slots; // a deque keeps the bound addresses stable
};

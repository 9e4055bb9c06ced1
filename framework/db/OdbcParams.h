#pragma once
// Private to framework/db: binding the values of a CDBParamList to a prepared statement and
// running it. Long binaries reach each driver the way it takes them fastest (LongBinaryTransfer).

#include "framework/db/OdbcApi.h"

#include "framework/db/CDBParamList.h"

#include <deque>
#include <optional>
#include <string>

// How a driver is given the bytes of a long-binary parameter.
enum class LongBinaryTransfer
{
    // The value's block is bound as the parameter's buffer: the driver reads it at execution
    // as it reads any other parameter.
    Bound,
    // The parameter is bound as data at execution and its bytes go through SQLPutData, the way
    // every ODBC driver has to take long data.
    InPieces,
};

// The transfer the connection's driver is given (OdbcGetDriver): bound for psqlODBC and
// the SQLite driver, which both send or store a bound buffer as it stands and would otherwise
// first gather the pieces into a buffer of their own (a copy of every curve; bench_curveimport
// measures both ways alike otherwise), in pieces for any other driver, since a driver may limit
// the size of a bound parameter but has to take long data in pieces.
LongBinaryTransfer GetLongBinaryTransfer(SQLHDBC hdbc);

class COdbcParamBinding
{
public:
    COdbcParamBinding() = default;
    ~COdbcParamBinding();
    COdbcParamBinding(const COdbcParamBinding&) = delete;
    COdbcParamBinding& operator=(const COdbcParamBinding&) = delete;

    // Binds every value for one execution on a statement of the connection hdbc; the binding and
    // every long binary among the values must stay as they are until Execute has run. Throws
    // CDBException.
    void Bind(SQLHDBC hdbc, SQLHSTMT hstmt, const CDBParamList& params, const char* pszCallSite);
    // Executes the prepared statement, answering SQL_NEED_DATA with the long binaries' bytes.
    // Returns the execution's return code (SQL_NO_DATA for a searched statement that touched no
    // row). Throws CDBException on failure.
    SQLRETURN Execute(SQLHSTMT hstmt, const char* pszCallSite);

    // Makes the next binds use this transfer instead of the driver's (tests of both paths).
    void SetLongBinaryTransfer(LongBinaryTransfer transfer) { m_forcedTransfer = transfer; }

private:
    struct Slot
    {
        SQLLEN nIndicator = 0;
        std::string strText;
        SQLBIGINT nLong = 0;
        double dValue = 0.0;
        SQL_TIMESTAMP_STRUCT ts{};
        const CLongBinary* pBinary = nullptr;
        HGLOBAL hLocked = nullptr; // a bound long binary's block, locked while it is bound
    };
    void UnlockBlocks() noexcept;
    SQLRETURN SendPieces(SQLHSTMT hstmt, SQLRETURN rc, const char* pszCallSite);

    std::deque<Slot> m_slots; // a deque keeps the bound addresses stable
    std::optional<LongBinaryTransfer> m_forcedTransfer;
};

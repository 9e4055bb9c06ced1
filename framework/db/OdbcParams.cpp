/*
 * Binds the values of a CDBParamList to a prepared statement and runs it. Bind makes one slot per
 * value, copies scalars and text into it, and binds the slot's own fields as the parameter's
 * buffer and indicator, so the slots must stay where they are until Execute has run. A long binary
 * either has its block locked and bound directly, or is bound as data at execution; in that case
 * SendPieces answers each SQL_NEED_DATA with the block's bytes. Locked blocks are released after
 * each execution, at the next Bind and in the destructor.
 */
#include "framework/db/OdbcParams.h"

#include "framework/core/CLongBinary.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace
{
// The SQLite driver grows its buffer on every SQLPutData call, copying what came before, so small
// pieces make writing a long binary quadratic; a curve's samples therefore go in one piece.
constexpr SQLLEN kPutChunk = 64 * 1024 * 1024;

// What a bound empty long binary points at (a driver may refuse a null buffer).
const unsigned char kNoBytes[1] = {0};

// The column size a text parameter declares: its length, at least 1 (drivers refuse 0).
SQLULEN TextColumnSize(const std::string& s)
{
    // For example, "" declares 1 and "abc" declares 3.
    return std::max<SQLULEN>(s.size(), 1);
}
} // namespace

LongBinaryTransfer GetLongBinaryTransfer(SQLHDBC hdbc)
{
    const OdbcDriver driver = OdbcGetDriver(hdbc);
    // Only psqlODBC and the SQLite driver get Bound; MariaDb and Other get InPieces.
    return driver == OdbcDriver::PsqlOdbc || driver == OdbcDriver::SQLite
               ? LongBinaryTransfer::Bound
               : LongBinaryTransfer::InPieces;
}

COdbcParamBinding::~COdbcParamBinding()
{
    // Releases any block still locked when a binding is dropped without being executed, for
    // instance after Bind threw.
    UnlockBlocks();
}

// Clearing hLocked makes a second call do nothing for that slot, so Execute, Bind and the
// destructor can each call this without unlocking a block twice.
void COdbcParamBinding::UnlockBlocks() noexcept
{
    for (Slot& slot : m_slots)
    {
        if (slot.hLocked)
        {
            GlobalUnlock(slot.hLocked);
            slot.hLocked = nullptr;
        }
    }
}

void COdbcParamBinding::Bind(SQLHDBC hdbc, SQLHSTMT hstmt, const CDBParamList& params,
                             const char* pszCallSite)
{
    // The previous binding's blocks are unlocked before its slots are dropped, since clearing the
    // deque would lose the handles that are still locked.
    UnlockBlocks();
    m_slots.clear();
    // Asked of the driver at the first long binary.
    std::optional<LongBinaryTransfer> transfer = m_forcedTransfer;
    for (int i = 0; i < params.GetCount(); ++i)
    {
        const CDBParamList::Value& v = params.GetAt(i);
        Slot& slot = m_slots.emplace_back();
        // Slot i binds parameter i + 1, because ODBC numbers parameters from 1.
        const SQLUSMALLINT nParam = static_cast<SQLUSMALLINT>(i + 1);
        SQLRETURN rc = SQL_SUCCESS;
        switch (v.kind)
        {
        case CDBParamList::Kind::Null:
        {
            slot.nIndicator = SQL_NULL_DATA;
            // A null keeps the SQL type the list gave it, or VARCHAR if it gave none, and the C
            // type is picked to match. With SQL_NULL_DATA as the indicator, the driver sends NULL
            // instead of reading the buffer.
            SQLSMALLINT nSqlType = v.nSqlType ? static_cast<SQLSMALLINT>(v.nSqlType) : SQL_VARCHAR;
            if (IsBinarySqlType(nSqlType))
            {
                rc = SQLBindParameter(hstmt, nParam, SQL_PARAM_INPUT, SQL_C_BINARY, nSqlType, 1, 0,
                                      nullptr, 0, &slot.nIndicator);
            }
            else if (nSqlType == SQL_TIMESTAMP || nSqlType == SQL_TYPE_TIMESTAMP)
            {
                rc = SQLBindParameter(hstmt, nParam, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP,
                                      SQL_TYPE_TIMESTAMP, 19, 0, &slot.ts, 0, &slot.nIndicator);
            }
            else
            {
                // A one-byte empty string gives the character null a real buffer to point at.
                slot.strText.assign(1, '\0');
                rc = SQLBindParameter(hstmt, nParam, SQL_PARAM_INPUT, SQL_C_CHAR, nSqlType,
                                      v.nColumnSize ? v.nColumnSize : 1, v.nDecimalDigits,
                                      slot.strText.data(), 0, &slot.nIndicator);
            }
            break;
        }
        case CDBParamList::Kind::Text:
        case CDBParamList::Kind::NumberText:
        {
            slot.strText = v.strText.Str();
            // The indicator is the length without the terminator; the terminator pushed below only
            // widens the buffer length. For "abc" the indicator is 3 and the buffer 4.
            slot.nIndicator = static_cast<SQLLEN>(slot.strText.size());
            SQLSMALLINT nSqlType = static_cast<SQLSMALLINT>(
                v.nSqlType
                    ? v.nSqlType
                    : (v.kind == CDBParamList::Kind::NumberText ? SQL_NUMERIC : SQL_VARCHAR));
            SQLULEN nSize = v.nColumnSize ? v.nColumnSize : TextColumnSize(slot.strText);
            SQLSMALLINT nDigits = v.nDecimalDigits;
            // For "12.345" the point is at 2, so the scale is 6 - 2 - 1 = 3 and the precision 6;
            // "42" gives scale 0 and precision 2. The precision counts any sign and point, because
            // it is the text's length.
            if (nSqlType == SQL_NUMERIC || nSqlType == SQL_DECIMAL)
            {
                // Declare the precision and scale the text itself needs.
                size_t nPoint = slot.strText.find('.');
                nDigits = nPoint == std::string::npos
                              ? 0
                              : static_cast<SQLSMALLINT>(slot.strText.size() - nPoint - 1);
                nSize = std::max<SQLULEN>(slot.strText.size(), 1);
            }
            else if (nSqlType == SQL_VARCHAR || nSqlType == SQL_CHAR || nSqlType == SQL_LONGVARCHAR)
            {
                // A declared size is widened to the text's length, so a value longer than its
                // declaration is not cut off by it.
                nSize = std::max<SQLULEN>(nSize, TextColumnSize(slot.strText));
            }
            slot.strText.push_back('\0');
            rc = SQLBindParameter(hstmt, nParam, SQL_PARAM_INPUT, SQL_C_CHAR, nSqlType, nSize,
                                  nDigits, slot.strText.data(),
                                  static_cast<SQLLEN>(slot.strText.size()), &slot.nIndicator);
            break;
        }
        case CDBParamList::Kind::Long:
            slot.nLong = v.nLong;
            rc = SQLBindParameter(hstmt, nParam, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0,
                                  &slot.nLong, 0, &slot.nIndicator);
            break;
        case CDBParamList::Kind::Double:
            slot.dValue = v.dValue;
            rc = SQLBindParameter(hstmt, nParam, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0,
                                  &slot.dValue, 0, &slot.nIndicator);
            break;
        case CDBParamList::Kind::Timestamp:
            std::memcpy(&slot.ts, &v.ts, sizeof(slot.ts));
            // A nonzero fraction declares 26 characters with 6 fractional digits; otherwise 19
            // characters and whole seconds.
            rc = SQLBindParameter(hstmt, nParam, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP,
                                  SQL_TYPE_TIMESTAMP, slot.ts.fraction ? 26 : 19,
                                  slot.ts.fraction ? 6 : 0, &slot.ts, 0, &slot.nIndicator);
            break;
        case CDBParamList::Kind::Binary:
        {
            slot.pBinary = v.pBinary;
            // A missing value, or one with no memory block, counts as zero bytes.
            SQLLEN nLength = v.pBinary && v.pBinary->m_hData
                                 ? static_cast<SQLLEN>(v.pBinary->m_dwDataLength)
                                 : 0;
            if (!transfer)
                transfer = GetLongBinaryTransfer(hdbc);
            if (*transfer == LongBinaryTransfer::Bound)
            {
                // Empty data points at kNoBytes with length 0, so the bound buffer is never null.
                const void* pData = kNoBytes;
                if (nLength > 0)
                {
                    pData = GlobalLock(v.pBinary->m_hData);
                    if (!pData)
                        AfxThrowDBException(AFX_SQL_ERROR, "A long binary has no bytes to send.",
                                            pszCallSite);
                    // Recorded so that UnlockBlocks releases the block once the execution is over;
                    // the pointer is valid only while the block stays locked.
                    slot.hLocked = v.pBinary->m_hData;
                }
                slot.nIndicator = nLength;
                rc = SQLBindParameter(hstmt, nParam, SQL_PARAM_INPUT, SQL_C_BINARY,
                                      SQL_LONGVARBINARY, std::max<SQLLEN>(nLength, 1), 0,
                                      const_cast<void*>(pData), nLength, &slot.nIndicator);
                break;
            }
            // The bytes go at execution time; the pointer is the slot, as a token.
            slot.nIndicator = SQL_LEN_DATA_AT_EXEC(nLength);
            rc = SQLBindParameter(hstmt, nParam, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_LONGVARBINARY,
                                  std::max<SQLLEN>(nLength, 1), 0, &slot, 0, &slot.nIndicator);
            break;
        }
        }
        // Each bind is checked before the next one is made, so a failure throws with earlier
        // parameters still bound; any blocks they locked are released at the next Bind or on
        // destruction.
        OdbcCheck(rc, SQL_HANDLE_STMT, hstmt, pszCallSite);
    }
}

SQLRETURN COdbcParamBinding::Execute(SQLHSTMT hstmt, const char* pszCallSite)
{
    SQLRETURN rc = SQL_SUCCESS;
    try
    {
        // SQLExecute returns SQL_NEED_DATA when any parameter is data at execution; SendPieces
        // carries out that exchange and returns the final code.
        rc = SendPieces(hstmt, SQLExecute(hstmt), pszCallSite);
        // SQL_NO_DATA, from a searched statement that touched no row, is returned to the caller
        // instead of being checked.
        if (rc != SQL_NO_DATA)
            OdbcCheck(rc, SQL_HANDLE_STMT, hstmt, pszCallSite);
    }
    catch (...)
    {
        // Blocks are unlocked on every way out, thrown or not, so a bound block stays locked for a
        // single execution.
        UnlockBlocks();
        throw;
    }
    UnlockBlocks();
    return rc;
}

// Answers SQL_NEED_DATA with the bytes of the long binaries bound as data at execution; returns
// the execution's final return code.
SQLRETURN COdbcParamBinding::SendPieces(SQLHSTMT hstmt, SQLRETURN rc, const char* pszCallSite)
{
    while (rc == SQL_NEED_DATA)
    {
        SQLPOINTER pToken = nullptr;
        // Each SQLParamData call finishes the previous parameter's data and names the next one;
        // any result other than SQL_NEED_DATA is the execution's own.
        rc = SQLParamData(hstmt, &pToken);
        if (rc != SQL_NEED_DATA)
            break;
        // Every data-at-execution parameter is a long binary bound with its slot as the token.
        const Slot* pSlot = static_cast<const Slot*>(pToken);
        const CLongBinary* pBinary = pSlot->pBinary;
        const size_t nLength = pBinary && pBinary->m_hData ? pBinary->m_dwDataLength : 0;
        if (nLength == 0)
        {
            // An empty value still gets one SQLPutData of 0 bytes before SQLParamData moves on.
            OdbcCheck(SQLPutData(hstmt, const_cast<unsigned char*>(kNoBytes), 0), SQL_HANDLE_STMT,
                      hstmt, pszCallSite);
            continue;
        }
        const auto* pData = static_cast<const unsigned char*>(GlobalLock(pBinary->m_hData));
        try
        {
            for (size_t nDone = 0; nDone < nLength;)
            {
                // 150 MiB goes as pieces of 64, 64 and 22 MiB; anything up to 64 MiB goes in one
                // piece.
                SQLLEN nChunk = static_cast<SQLLEN>(std::min<size_t>(kPutChunk, nLength - nDone));
                OdbcCheck(SQLPutData(hstmt, const_cast<unsigned char*>(pData + nDone), nChunk),
                          SQL_HANDLE_STMT, hstmt, pszCallSite);
                nDone += static_cast<size_t>(nChunk);
            }
        }
        catch (...)
        {
            GlobalUnlock(pBinary->m_hData);
            // Cancelling ends the data-at-execution sequence, so the statement handle can be used
            // again after the exception.
            SQLCancel(hstmt);
            throw;
        }
        GlobalUnlock(pBinary->m_hData);
    }
    return rc;
}

/*
 * Runs an ODBC statement and presents its rows as a record set. Open either runs a SELECT the
 * caller gave or builds one from a table name and the fields that DoFieldExchange binds. It then
 * describes the result columns, maps each bound field to a column and fetches the first row. Every
 * later move goes through FetchAndFixup, which keeps the BOF/EOF flags, the zero-based current
 * record and the known row count, and then runs a Fixup exchange that reads each bound column into
 * its variable. Edits go AddNew or Edit, then Update; Update and Delete find the row by the key
 * values captured at fetch and run through ExecuteSingleRow, which demands exactly one changed
 * row. Failures are thrown as CDBException, and Open, Move, Update and Delete first tell the
 * database to mark its transaction failed.
 */
#include "framework/db/RecordsetImpl.h"

#include "framework/db/CDatabase.h"
#include "framework/db/ConnectionCache.h"

#include <cctype>
#include <cstring>

namespace
{
// Leading blanks are ignored and case does not matter, and the keyword must end the text or be
// followed by a character that is not a letter or digit. So "  select * from t" and "SELECT*"
// match, but "SELECTED" does not.
bool StartsWithKeyword(const CString& strSQL, const char* pszKeyword)
{
    CString s = strSQL;
    s.TrimLeft();
    const int n = static_cast<int>(std::strlen(pszKeyword));
    if (s.GetLength() < n || s.Left(n).CompareNoCase(pszKeyword) != 0)
        return false;
    // The length check above keeps s[n] in range here; when the text is exactly the keyword, there
    // is nothing after it to test.
    return s.GetLength() == n || !std::isalnum(static_cast<unsigned char>(s[n]));
}

// ODBC 3 drivers report the ODBC 3 codes; the system's code (as the platform's did) compares with
// the ODBC 2 ones, and narrow ones: SQL_TIMESTAMP (11), SQL_VARCHAR (12), SQL_LONGVARBINARY (-4).
short NormaliseSqlType(short nType)
{
    // Example: a driver that reports SQL_WVARCHAR for a column leaves SQL_VARCHAR in
    // CODBCFieldInfo, so code written against the narrow ODBC 2 codes matches it.
    switch (nType)
    {
    case SQL_TYPE_DATE:
        return SQL_DATE;
    case SQL_TYPE_TIME:
        return SQL_TIME;
    case SQL_TYPE_TIMESTAMP:
        return SQL_TIMESTAMP;
    case SQL_WCHAR:
        return SQL_CHAR;
    case SQL_WVARCHAR:
        return SQL_VARCHAR;
    case SQL_WLONGVARCHAR:
        return SQL_LONGVARCHAR;
    // Drivers report a blob column as any of the three binary types (psqlODBC's bytea as
    // SQL_VARBINARY unless told otherwise); the system treats all three as a long binary.
    case SQL_BINARY:
    case SQL_VARBINARY:
        return SQL_LONGVARBINARY;
    // Every other code, SQL_LONGVARBINARY and the numeric types included, passes through
    // unchanged.
    default:
        return nType;
    }
}

// Accepts both the ODBC 2 and the ODBC 3 codes, so it gives the same answer for a raw type and for
// one that went through NormaliseSqlType. A date-only column counts as a timestamp.
bool IsTimestampType(short nType)
{
    return nType == SQL_TIMESTAMP || nType == SQL_TYPE_TIMESTAMP || nType == SQL_DATE ||
           nType == SQL_TYPE_DATE;
}

CString FormatTimestamp(const TIMESTAMP_STRUCT& ts)
{
    CString s;
    // Gives the fixed form "YYYY-MM-DD HH:MM:SS"; the fraction field of the struct is not shown.
    s.Format("%04d-%02u-%02u %02u:%02u:%02u", ts.year, ts.month, ts.day, ts.hour, ts.minute,
             ts.second);
    return s;
}

// The SQL type a text field is sent as: the column's own, so the driver converts the text.
void DescribeTextParam(CDBParamList::Value& v, const CODBCFieldInfo* pColumn)
{
    // A field with no mapped column keeps the parameter's default SQL type; only the value kind
    // and the text were set by the caller.
    if (!pColumn)
        return;
    short nType = pColumn->m_nSQLType;
    // Every character type is sent as SQL_VARCHAR, whatever length or fixed width the column
    // declares.
    if (nType == SQL_CHAR || nType == SQL_VARCHAR || nType == SQL_LONGVARCHAR)
        nType = SQL_VARCHAR; // keep character data character data, whatever its declared length
    else if (IsTimestampType(nType) || IsBinarySqlType(nType))
        nType = SQL_VARCHAR;
    // Timestamp and binary columns were turned into SQL_VARCHAR just above, so their text is sent
    // as text and the driver converts it. Numeric and other types keep the column's own code.
    v.nSqlType = nType;
    // Only exact numerics get a column size and decimal digits, taken from the column's precision
    // and scale. Without them, a driver may round or cut the digits of the text it converts.
    if (nType == SQL_NUMERIC || nType == SQL_DECIMAL)
    {
        v.nColumnSize = pColumn->m_nPrecision;
        v.nDecimalDigits = pColumn->m_nScale;
    }
}

// The all-zero date that SetFieldNull and MarkForAddNew leave in a date field. BindFieldForUpdate
// compares against it to tell that leftover apart from a date the caller set.
const TIMESTAMP_STRUCT kZeroTimestamp{};

// Every statement of a record set runs under the connection's query timeout. A hint: a driver
// without one still runs the statement. One timeout for all also spares psqlODBC, which sets the
// server's statement_timeout whenever a statement's differs from the one before, two round trips
// around each statement.
void ApplyQueryTimeout(SQLHSTMT hstmt, const CDatabase& db)
{
    // A timeout of zero sets nothing, so the statement keeps the driver's own default. The result
    // of SQLSetStmtAttr is not checked.
    if (db.GetQueryTimeout())
        SQLSetStmtAttr(hstmt, SQL_ATTR_QUERY_TIMEOUT,
                       reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(db.GetQueryTimeout())), 0);
}

// Being [[noreturn]], it may end a function that must return a value, as ColumnIndex does, without
// a return after it.
[[noreturn]] void ThrowFramework(RETCODE nCode, const char* pszText, const char* pszCallSite)
{
    AfxThrowDBException(nCode, pszText, pszCallSite);
}
} // namespace

// The database is not owned: the destructor only closes the statement. A null database makes Open
// throw and Requery return FALSE.
CRecordset::CRecordset(CDatabase* pDatabase) : m_pDatabase(pDatabase), m_pImpl(new Impl) {}

CRecordset::~CRecordset()
{
    try
    {
        Close();
    }
    catch (...)
    {
        // A destructor never throws; the statement handle is freed with m_pImpl.
    }
}

// Derived record sets override these three. The empty DoFieldExchange binds no fields, so Open
// then selects "*".
CString CRecordset::GetDefaultConnect()
{
    return "ODBC;";
}
CString CRecordset::GetDefaultSQL()
{
    return "";
}
void CRecordset::DoFieldExchange(CFieldExchange*) {}

CString CRecordset::QuoteIdentifier(const CString& strName)
{
    // Every bare name is quoted in upper case; a function name (a word before "(") and anything
    // already quoted or not a word (operators, "*", numbers) stays as written.
    const std::string& in = strName.Str();
    std::string out;
    size_t i = 0;
    while (i < in.size())
    {
        const unsigned char c = static_cast<unsigned char>(in[i]);
        // A quoted run, in single or double quotes, is copied up to and including its closing
        // quote. An unclosed quote copies the rest of the text unchanged.
        if (c == '"' || c == '\'')
        {
            size_t nClose = in.find(static_cast<char>(c), i + 1);
            nClose = nClose == std::string::npos ? in.size() : nClose + 1;
            out.append(in, i, nClose - i);
            i = nClose;
            continue;
        }
        // A token that starts with a digit, such as "1.5e3", is copied whole, so its letters are
        // never taken as a word to quote.
        if (std::isdigit(c))
        {
            while (i < in.size() && (std::isalnum(static_cast<unsigned char>(in[i])) ||
                                     in[i] == '_' || in[i] == '.'))
                out += in[i++];
            continue;
        }
        // Operators, blanks, commas and "*" are copied one character at a time.
        if (!std::isalpha(c) && c != '_')
        {
            out += in[i++];
            continue;
        }
        // A word runs over letters, digits and underscores. A dot ends it, so "t.col" becomes
        // "T"."COL", each part quoted on its own.
        size_t nEnd = i;
        while (nEnd < in.size() &&
               (std::isalnum(static_cast<unsigned char>(in[nEnd])) || in[nEnd] == '_'))
            ++nEnd;
        // Only spaces are skipped when looking for "(", so "max (x)" is still treated as a
        // function call and stays "max (x)", while "x" is quoted as "X".
        size_t nNext = nEnd;
        while (nNext < in.size() && in[nNext] == ' ')
            ++nNext;
        std::string word = in.substr(i, nEnd - i);
        if (nNext < in.size() && in[nNext] == '(')
        {
            out += word;
        }
        else
        {
            // Example: customer_id becomes "CUSTOMER_ID". Upper case is used for every bare name,
            // so a column created with a quoted lower-case name would not be found.
            for (char& ch : word)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            out += "\"" + word + "\"";
        }
        i = nEnd;
    }
    return CString(std::move(out));
}

BOOL CRecordset::IsOpen() const
{
    // The set counts as open exactly while it holds a statement handle. Close resets the handle,
    // and Open stores a new one right after allocating it.
    return m_pImpl->stmt ? TRUE : FALSE;
}

void CRecordset::Close()
{
    // Drops the statement and every per-open list: bound fields, column descriptions and cached
    // texts. The SQL given to Open, the filter, the sort and the parameters stay for Requery.
    m_pImpl->stmt.Reset();
    m_pImpl->fields.clear();
    m_pImpl->columns.clear();
    m_pImpl->rowTexts.clear();
    // Clearing bKeysLoaded makes the next update or delete look up the primary key again, for
    // whatever table the next Open names.
    m_pImpl->bKeysLoaded = false;
    m_pImpl->bHasKey = false;
    m_pImpl->bCatalogue = false;
    m_nEditMode = noMode;
    m_bBOF = m_bEOF = TRUE;
    m_bDeleted = FALSE;
    m_lCurrentRecord = -1;
    m_lRecordCount = 0;
}

BOOL CRecordset::Open(UINT nOpenType, const char* lpszSQL, DWORD dwOptions)
{
    // Closing first releases any earlier statement and empties the field list, so the Name
    // exchange below registers each field once, even when the set is reopened.
    Close();
    if (!m_pDatabase || !m_pDatabase->IsOpen())
        ThrowFramework(AFX_SQL_ERROR_DATABASE_NOT_OPEN, "The database is not open.",
                       "CRecordset::Open");
    // AFX_DB_USE_DEFAULT_TYPE falls back to the type the record set was built with. Requery passes
    // the resolved type back unchanged.
    m_nOpenType = nOpenType == AFX_DB_USE_DEFAULT_TYPE ? m_nDefaultType : nOpenType;
    m_dwOptions = dwOptions;
    m_pImpl->strOpenSQL = lpszSQL ? lpszSQL : "";

    // The bound fields, in bind order.
    {
        // The Name pass must come before the SQL is built, because the built column list is taken
        // from the registered fields in bind order.
        CFieldExchange fx(CFieldExchange::Name, this);
        DoFieldExchange(&fx);
    }

    // The text given to Open wins; GetDefaultSQL is used only when no text was given.
    CString strSource = m_pImpl->strOpenSQL.IsEmpty() ? GetDefaultSQL() : m_pImpl->strOpenSQL;
    strSource.Trim();
    CString strSQL;
    // Anything that does not start with SELECT is taken as a table name. Example: fields id and
    // name on source orders give SELECT "ID","NAME" FROM "ORDERS".
    if (StartsWithKeyword(strSource, "SELECT"))
    {
        strSQL = strSource;
        m_strTableName.Empty();
    }
    else
    {
        // A non-empty m_strTableName is what later allows Update and Delete. A set opened on a
        // caller's SELECT leaves it empty and is read-only for those.
        m_strTableName = strSource;
        CString strColumns;
        for (const BoundField& field : m_pImpl->fields)
        {
            if (!strColumns.IsEmpty())
                strColumns += ",";
            strColumns += QuoteIdentifier(field.strName);
        }
        // With no bound fields every column is selected; the columns can still be read through
        // GetFieldValue.
        if (strColumns.IsEmpty())
            strColumns = "*";
        strSQL = "SELECT " + strColumns + " FROM " + QuoteIdentifier(strSource);
    }
    // The filter and the sort are appended as written, without quoting. Their "?" markers are
    // filled from m_params below.
    if (!m_strFilter.IsEmpty())
        strSQL += " WHERE " + m_strFilter;
    if (!m_strSort.IsEmpty())
        strSQL += " ORDER BY " + m_strSort;
    // m_strSQL must hold the final text before the statement runs, because the raw pointer passed
    // to the driver comes from it.
    m_strSQL = strSQL;

    try
    {
        SQLHDBC hdbc = m_pDatabase->GetConnectionHandle();
        // The handle is stored in the impl straight away, so IsOpen turns true and the Close in
        // the catch below resets it if a later step throws.
        SQLHSTMT hstmt = OdbcAllocStatement(hdbc, "SQLAllocHandle in CRecordset::Open");
        m_pImpl->stmt = COdbcHandle(SQL_HANDLE_STMT, hstmt);
        // Snapshot and dynaset alike run on a static cursor; the rows are the driver's to keep.
        SQLULEN nCursor = m_nOpenType == forwardOnly ? SQL_CURSOR_FORWARD_ONLY : SQL_CURSOR_STATIC;
        OdbcCheck(
            SQLSetStmtAttr(hstmt, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(nCursor), 0),
            SQL_HANDLE_STMT, hstmt, "SQLSetStmtAttr in CRecordset::Open");
        // The query timeout is applied before execution, so it also limits the first execution.
        ApplyQueryTimeout(hstmt, *m_pDatabase);
        SQLCHAR* pszSQL = reinterpret_cast<SQLCHAR*>(const_cast<char*>(m_strSQL.GetString()));
        OdbcRememberStatement(hstmt, m_strSQL, m_params);
        // Without parameters the text runs directly. With them it is prepared, m_params are bound
        // to its markers through the impl's binding, and then it is executed.
        if (m_params.GetCount() == 0)
        {
            OdbcCheck(SQLExecDirect(hstmt, pszSQL, SQL_NTS), SQL_HANDLE_STMT, hstmt,
                      "SQLExecDirect in CRecordset::Open", true);
        }
        else
        {
            OdbcCheck(SQLPrepare(hstmt, pszSQL, SQL_NTS), SQL_HANDLE_STMT, hstmt,
                      "SQLPrepare in CRecordset::Open");
            m_pImpl->filterBinding.Bind(hdbc, hstmt, m_params,
                                        "SQLBindParameter in CRecordset::Open");
            m_pImpl->filterBinding.Execute(hstmt, "SQLExecute in CRecordset::Open");
        }
        // Columns are described before the mapping, and both happen before the first fetch,
        // because the Fixup exchange reads each field from its mapped column number.
        DescribeResult();
        MapFieldsToColumns();
        FetchAndFixup(SQL_FETCH_NEXT, 0, "SQLFetchScroll in CRecordset::Open");
        // The first fetch sets EOF when the result is empty; copying it into BOF makes an empty
        // set BOF and EOF at once, and a set with rows neither.
        m_bBOF = m_bEOF;
    }
    catch (const CDBException&)
    {
        // A failed query marks the open transaction failed, so CommitTrans rolls back instead of
        // reporting success. Close leaves no half-open set behind.
        m_pDatabase->OnStatementFailed();
        Close();
        throw;
    }
    return TRUE;
}

BOOL CRecordset::OpenTableCatalogue(UINT nOpenType, const char* lpszQualifier,
                                    const char* lpszOwner, const char* lpszTable,
                                    const char* lpszType)
{
    Close();
    if (!m_pDatabase || !m_pDatabase->IsOpen())
        ThrowFramework(AFX_SQL_ERROR_DATABASE_NOT_OPEN, "The database is not open.",
                       "CRecordset::OpenTableCatalogue");
    // A catalogue is always read-only, whatever options the caller would pass. No table name is
    // set, so Update and Delete also refuse it.
    m_nOpenType = nOpenType == AFX_DB_USE_DEFAULT_TYPE ? m_nDefaultType : nOpenType;
    m_dwOptions = readOnly;
    m_strSQL.Empty();
    m_strTableName.Empty();
    {
        CFieldExchange fx(CFieldExchange::Name, this);
        DoFieldExchange(&fx);
    }
    // Null or empty arguments are passed as null pointers rather than empty strings.
    auto arg = [](const char* p) -> SQLCHAR*
    { return p && *p ? reinterpret_cast<SQLCHAR*>(const_cast<char*>(p)) : nullptr; };
    try
    {
        SQLHDBC hdbc = m_pDatabase->GetConnectionHandle();
        SQLHSTMT hstmt =
            OdbcAllocStatement(hdbc, "SQLAllocHandle in CRecordset::OpenTableCatalogue");
        m_pImpl->stmt = COdbcHandle(SQL_HANDLE_STMT, hstmt);
        // Some drivers list the catalogue on their own cursor only; a refusal is no failure.
        SQLSetStmtAttr(hstmt, SQL_ATTR_CURSOR_TYPE,
                       reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_CURSOR_STATIC)), 0);
        SQLRETURN rc;
        do
        {
            // The call is repeated while the driver reports SQL_STILL_EXECUTING, so a connection
            // in asynchronous mode still gets the finished list.
            rc = SQLTables(hstmt, arg(lpszQualifier), SQL_NTS, arg(lpszOwner), SQL_NTS,
                           arg(lpszTable), SQL_NTS, arg(lpszType), SQL_NTS);
        } while (rc == SQL_STILL_EXECUTING);
        OdbcCheck(rc, SQL_HANDLE_STMT, hstmt, "SQLTables in CRecordset::OpenTableCatalogue");
        // The flag is set before MapFieldsToColumns, so catalogue columns are matched to fields by
        // position; it also blocks AddNew, Edit and Delete.
        m_pImpl->bCatalogue = true;
        DescribeResult();
        MapFieldsToColumns();
        FetchAndFixup(SQL_FETCH_NEXT, 0, "SQLFetchScroll in CRecordset::OpenTableCatalogue");
        m_bBOF = m_bEOF;
    }
    catch (const CDBException&)
    {
        Close();
        throw;
    }
    return TRUE;
}

void CRecordset::DescribeResult()
{
    SQLHSTMT hstmt = m_pImpl->Handle();
    SQLSMALLINT nColumns = 0;
    OdbcCheck(SQLNumResultCols(hstmt, &nColumns), SQL_HANDLE_STMT, hstmt,
              "SQLNumResultCols in CRecordset::Open");
    // One description per result column, indexed from zero, while ODBC counts columns from one;
    // every lookup subtracts one.
    m_pImpl->columns.assign(static_cast<size_t>(nColumns), CODBCFieldInfo{});
    for (SQLSMALLINT i = 1; i <= nColumns; ++i)
    {
        // Names longer than the 256-byte buffer arrive cut, which can keep a long name from
        // matching its field in MapFieldsToColumns.
        SQLCHAR szName[256] = {0};
        SQLSMALLINT nNameLength = 0;
        SQLSMALLINT nType = 0;
        SQLULEN nSize = 0;
        SQLSMALLINT nScale = 0;
        SQLSMALLINT nNullable = 0;
        OdbcCheck(SQLDescribeCol(hstmt, static_cast<SQLUSMALLINT>(i), szName, sizeof(szName),
                                 &nNameLength, &nType, &nSize, &nScale, &nNullable),
                  SQL_HANDLE_STMT, hstmt, "SQLDescribeCol in CRecordset::Open");
        CODBCFieldInfo& info = m_pImpl->columns[static_cast<size_t>(i - 1)];
        info.m_strName = reinterpret_cast<const char*>(szName);
        // Types are stored normalised, so all later checks compare with the narrow ODBC 2 codes.
        info.m_nSQLType = NormaliseSqlType(nType);
        info.m_nPrecision = static_cast<unsigned long>(nSize);
        info.m_nScale = nScale;
        info.m_nNullability = nNullable;
    }
    // One empty cache slot per column for GetFieldValue's reads of unbound columns; FetchAndFixup
    // empties the slots again at each row.
    m_pImpl->rowTexts.assign(m_pImpl->columns.size(), std::nullopt);
}

void CRecordset::MapFieldsToColumns()
{
    // The SELECT the record set built lists the fields in bind order; a caller's own SELECT (or
    // the catalogue) is matched by name, else by position.
    auto& columns = m_pImpl->columns;
    int nPosition = 0;
    for (BoundField& field : m_pImpl->fields)
    {
        ++nPosition;
        field.nResultColumn = 0;
        // Names are matched case-insensitively, and the first column with the name wins.
        if (m_strTableName.IsEmpty() && !m_pImpl->bCatalogue)
        {
            for (size_t i = 0; i < columns.size(); ++i)
            {
                if (columns[i].m_strName.CompareNoCase(field.strName) == 0)
                {
                    field.nResultColumn = static_cast<int>(i) + 1;
                    break;
                }
            }
        }
        // Example: fields id and name against a caller's "SELECT name, id FROM t" map to columns 2
        // and 1. A third field with no such name on a two-column result has no position left, so
        // Open throws.
        if (field.nResultColumn == 0 && nPosition <= static_cast<int>(columns.size()))
            field.nResultColumn = nPosition;
        if (field.nResultColumn == 0)
            ThrowFramework(AFX_SQL_ERROR_FIELD_NOT_FOUND,
                           "A bound field has no column in the result set.", "CRecordset::Open");
    }
}

// Fetches in the given direction; on a row, exchanges it into the fields. Returns false at either
// end (and sets BOF or EOF).
bool CRecordset::FetchAndFixup(SQLSMALLINT nOrientation, long nOffset, const char* pszCallSite)
{
    SQLHSTMT hstmt = m_pImpl->Handle();
    // A forward-only set always uses SQLFetch and ignores the orientation, so Move must allow only
    // forward steps on it.
    SQLRETURN rc =
        m_nOpenType == forwardOnly ? SQLFetch(hstmt) : SQLFetchScroll(hstmt, nOrientation, nOffset);
    if (rc == SQL_NO_DATA)
    {
        // Running off the front, whether by PRIOR, a negative RELATIVE step or ABSOLUTE 0 or less,
        // sets BOF. Every other direction that finds no row sets EOF.
        bool bBackwards = nOrientation == SQL_FETCH_PRIOR ||
                          (nOrientation == SQL_FETCH_RELATIVE && nOffset < 0) ||
                          (nOrientation == SQL_FETCH_ABSOLUTE && nOffset <= 0);
        if (bBackwards)
        {
            m_bBOF = TRUE;
            m_lCurrentRecord = -1;
        }
        else
        {
            m_bEOF = TRUE;
            // FIRST with no row means the result is empty, so both flags are set.
            if (nOrientation == SQL_FETCH_FIRST)
                m_bBOF = TRUE;
            else if (m_lCurrentRecord >= 0 || nOrientation == SQL_FETCH_NEXT)
                m_lRecordCount = std::max(m_lRecordCount, m_lCurrentRecord + 1);
        }
        m_bDeleted = FALSE;
        return false;
    }
    OdbcCheck(rc, SQL_HANDLE_STMT, hstmt, pszCallSite);

    // m_lCurrentRecord is zero-based. NEXT from before the first row gives 0; PRIOR from after the
    // end gives the known count minus one, e.g. 9 for 10 rows; ABSOLUTE n gives n - 1.
    switch (nOrientation)
    {
    case SQL_FETCH_NEXT:
        m_lCurrentRecord = m_bBOF && m_lCurrentRecord < 0 ? 0 : m_lCurrentRecord + 1;
        break;
    case SQL_FETCH_PRIOR:
        m_lCurrentRecord = m_bEOF ? m_lRecordCount - 1 : m_lCurrentRecord - 1;
        break;
    case SQL_FETCH_FIRST:
        m_lCurrentRecord = 0;
        break;
    case SQL_FETCH_ABSOLUTE:
        m_lCurrentRecord = nOffset - 1;
        break;
    case SQL_FETCH_RELATIVE:
        m_lCurrentRecord += nOffset;
        break;
    default:
        break;
    }
    // The row count is only a lower bound, the highest row seen so far, until some fetch reaches
    // the end.
    m_lRecordCount = std::max(m_lRecordCount, m_lCurrentRecord + 1);
    m_bBOF = m_bEOF = FALSE;
    m_bDeleted = FALSE;

    // The cached texts belong to the previous row; emptying them makes GetFieldValue read the
    // unbound columns of the new row afresh.
    for (auto& text : m_pImpl->rowTexts)
        text.reset();
    // The Fixup exchange reads every bound column of the new row into its variable and captures
    // key values.
    CFieldExchange fx(CFieldExchange::Fixup, this);
    DoFieldExchange(&fx);
    return true;
}

void CRecordset::Move(long nRows, WORD wFetchType)
{
    if (!IsOpen())
        ThrowFramework(AFX_SQL_ERROR_RECORDSET_NOT_OPEN, "The record set is not open.",
                       "CRecordset::Move");
    if (m_nEditMode != noMode)
        AbandonEdit();
    // ODBC fetch codes are passed through as orientations; only LAST and the RELATIVE cases are
    // rewritten below.
    SQLSMALLINT nOrientation = static_cast<SQLSMALLINT>(wFetchType);
    long nOffset = 0;
    switch (wFetchType)
    {
    // NEXT past EOF and PRIOR before BOF throw here instead of letting the driver answer with no
    // data.
    case SQL_FETCH_NEXT:
        if (m_bEOF)
            ThrowFramework(AFX_SQL_ERROR_NO_DATA_FOUND, "Attempt to move past the last record.",
                           "CRecordset::MoveNext");
        break;
    case SQL_FETCH_PRIOR:
        if (m_bBOF)
            ThrowFramework(AFX_SQL_ERROR_NO_DATA_FOUND, "Attempt to move before the first record.",
                           "CRecordset::MovePrev");
        break;
    case SQL_FETCH_FIRST:
        break;
    case SQL_FETCH_LAST:
        // The row number of the last row is learnt by walking to the end (drivers do not agree
        // on reporting it), then stepping back onto it.
        try
        {
            // Example: with 10 rows, SkipToEnd leaves m_lCurrentRecord at 9 and the count at 10.
            // The PRIOR fetch below then lands on the last row and sets the current record to
            // count - 1 = 9.
            SkipToEnd();
        }
        catch (const CDBException&)
        {
            m_pDatabase->OnStatementFailed();
            throw;
        }
        nOrientation = SQL_FETCH_PRIOR;
        break;
    case SQL_FETCH_ABSOLUTE:
        nOffset = nRows;
        break;
    case SQL_FETCH_RELATIVE:
        // A zero step re-reads the current row: record 3 (zero-based) becomes ABSOLUTE 4, the
        // one-based row number.
        if (nRows == 0)
        {
            if (m_bBOF || m_bEOF)
                ThrowFramework(AFX_SQL_ERROR_NO_CURRENT_RECORD, "There is no current record.",
                               "CRecordset::Move");
            nOrientation = SQL_FETCH_ABSOLUTE;
            nOffset = m_lCurrentRecord + 1;
            break;
        }
        // A step further on from the end, or further back from before the start, has nowhere to
        // go.
        if ((nRows > 0 && m_bEOF) || (nRows < 0 && m_bBOF))
            ThrowFramework(AFX_SQL_ERROR_NO_DATA_FOUND, "Attempt to move past the end.",
                           "CRecordset::Move");
        // From before the first row, RELATIVE n means row n counted from the start, so ABSOLUTE n
        // is used.
        if (m_bBOF && nRows > 0)
        {
            // Before the first row the driver's cursor is there too: count from it.
            nOrientation = SQL_FETCH_ABSOLUTE;
            nOffset = nRows;
        }
        else if (m_bEOF && nRows < 0)
        {
            // After the last row the row count is known: count back from it.
            nOrientation = SQL_FETCH_ABSOLUTE;
            // Example: count 10 and a step of -1 give ABSOLUTE 10, the last row. A step of -12
            // gives -1, which is clamped to 0; FetchAndFixup treats ABSOLUTE 0 as a move off the
            // front and sets BOF.
            nOffset = m_lRecordCount + nRows + 1;
            if (nOffset < 1)
            {
                nOrientation = SQL_FETCH_ABSOLUTE;
                nOffset = 0;
            }
        }
        else
        {
            // Inside the rows, the driver's own RELATIVE step and the bookkeeping in FetchAndFixup
            // agree, so the step is passed through.
            nOffset = nRows;
        }
        break;
    default:
        ThrowFramework(AFX_SQL_ERROR_ILLEGAL_MODE, "Unknown fetch direction.", "CRecordset::Move");
    }
    // On a forward-only set only a NEXT fetch, or a RELATIVE step of exactly one, gets past this
    // check.
    if (m_nOpenType == forwardOnly && nOrientation != SQL_FETCH_NEXT &&
        !(nOrientation == SQL_FETCH_RELATIVE && nOffset == 1))
        ThrowFramework(AFX_SQL_ERROR_ILLEGAL_MODE, "A forward-only record set moves only forward.",
                       "CRecordset::Move");
    try
    {
        FetchAndFixup(nOrientation, nOffset, "SQLFetchScroll in CRecordset::Move");
    }
    catch (const CDBException&)
    {
        m_pDatabase->OnStatementFailed();
        throw;
    }
}

BOOL CRecordset::Requery()
{
    if (!m_pDatabase)
        return FALSE;
    // The SQL is copied before the call because Open overwrites m_pImpl->strOpenSQL with the text
    // it is given. The filter, sort and parameters in force now apply to the new run.
    CString strSQL = m_pImpl->strOpenSQL;
    return Open(m_nOpenType, strSQL.IsEmpty() ? nullptr : strSQL.GetString(), m_dwOptions);
}

void CRecordset::AddNew()
{
    if (!IsOpen())
        ThrowFramework(AFX_SQL_ERROR_RECORDSET_NOT_OPEN, "The record set is not open.",
                       "CRecordset::AddNew");
    if (!CanAppend() || m_pImpl->bCatalogue)
        ThrowFramework(AFX_SQL_ERROR_RECORDSET_READONLY, "The record set is read-only.",
                       "CRecordset::AddNew");
    if (m_nEditMode != noMode)
        CancelUpdate();
    // Remembers whether a row was current, so CancelUpdate and a successful Update can show that
    // row again afterwards.
    m_pImpl->bRefetchAfterAdd = !m_bBOF && !m_bEOF && !m_bDeleted;
    // MarkForAddNew empties every bound value and marks it null, so only values the caller sets
    // afterwards count as changed.
    CFieldExchange fx(CFieldExchange::MarkForAddNew, this);
    DoFieldExchange(&fx);
    m_nEditMode = addnew;
}

void CRecordset::Edit()
{
    if (!IsOpen())
        ThrowFramework(AFX_SQL_ERROR_RECORDSET_NOT_OPEN, "The record set is not open.",
                       "CRecordset::Edit");
    if (!CanUpdate() || m_pImpl->bCatalogue)
        ThrowFramework(AFX_SQL_ERROR_RECORDSET_READONLY, "The record set is read-only.",
                       "CRecordset::Edit");
    if (m_bBOF || m_bEOF || m_bDeleted)
        ThrowFramework(AFX_SQL_ERROR_NO_CURRENT_RECORD, "There is no current record to edit.",
                       "CRecordset::Edit");
    if (m_nEditMode != noMode)
        CancelUpdate();
    // MarkForUpdate saves the current text and date values, and BindFieldForUpdate later compares
    // against them. Long binaries are not saved, so they are written only when marked dirty.
    CFieldExchange fx(CFieldExchange::MarkForUpdate, this);
    DoFieldExchange(&fx);
    m_nEditMode = edit;
}

void CRecordset::AbandonEdit()
{
    // Clears the edit state without restoring any values. Move uses this because the fetch that
    // follows overwrites the fields anyway.
    m_nEditMode = noMode;
    for (BoundField& field : m_pImpl->fields)
    {
        field.bDirty = false;
        field.bSetNull = false;
        field.bWrite = false;
    }
}

void CRecordset::CancelUpdate()
{
    // The mode is read before AbandonEdit resets it, because it decides whether to refetch. On a
    // forward-only set RefetchCurrentRow does nothing, so the edited values remain.
    UINT nMode = m_nEditMode;
    AbandonEdit();
    // The fields show the current row again, as before AddNew or Edit.
    if (nMode != noMode && IsOpen() && !m_bBOF && !m_bEOF && !m_bDeleted &&
        (nMode == edit || m_pImpl->bRefetchAfterAdd))
        RefetchCurrentRow();
}

void CRecordset::SkipToEnd()
{
    // Rows are fetched without the Fixup exchange, so skipped rows are never read into the fields.
    // m_lCurrentRecord only counts them.
    SQLHSTMT hstmt = m_pImpl->Handle();
    if (m_bEOF)
        return;
    while (true)
    {
        SQLRETURN rc = SQLFetchScroll(hstmt, SQL_FETCH_NEXT, 0);
        if (rc == SQL_NO_DATA)
            break;
        OdbcCheck(rc, SQL_HANDLE_STMT, hstmt, "SQLFetchScroll in CRecordset::MoveLast");
        ++m_lCurrentRecord;
    }
    // Once the end is reached the count is exact: the index of the last row plus one.
    m_lRecordCount = std::max(m_lRecordCount, m_lCurrentRecord + 1);
    m_bEOF = TRUE;
    m_bBOF = FALSE;
}

void CRecordset::RefetchCurrentRow()
{
    // A forward-only cursor cannot go back to a row, and before the first row there is nothing to
    // refetch.
    if (m_nOpenType == forwardOnly || m_lCurrentRecord < 0)
        return;
    FetchAndFixup(SQL_FETCH_ABSOLUTE, m_lCurrentRecord + 1,
                  "SQLFetchScroll in CRecordset::RefetchCurrentRow");
}

void CRecordset::LoadPrimaryKey()
{
    if (m_pImpl->bKeysLoaded)
        return;
    CString strTable = m_strTableName;
    CString strOwner;
    // Splits at the last dot only. Example: "sales"."orders" gives owner "sales" and table
    // "orders" once the quotes are removed below; a name without a dot leaves the owner empty.
    int nDot = strTable.ReverseFind('.');
    if (nDot >= 0)
    {
        strOwner = strTable.Left(nDot);
        strTable = strTable.Mid(nDot + 1);
    }
    strTable.Remove('"');
    strOwner.Remove('"');
    // The key lookup goes through the connection's cache and runs under the query timeout.
    const std::vector<CString> keyColumns = m_pDatabase->GetCache().PrimaryKey(
        m_pDatabase->GetConnectionHandle(), strOwner, strTable, m_pDatabase->GetQueryTimeout(),
        "SQLPrimaryKeys in CRecordset::LoadPrimaryKey");
    for (const CString& strKey : keyColumns)
    {
        bool bFound = false;
        for (BoundField& field : m_pImpl->fields)
        {
            if (field.strName.CompareNoCase(strKey) == 0)
            {
                field.bKey = true;
                bFound = true;
            }
        }
        // Every key column must be a bound field. Otherwise the WHERE condition could not name the
        // row, so the lookup throws instead.
        if (!bFound)
            ThrowFramework(AFX_SQL_ERROR_NO_PRIMARY_KEY,
                           "A primary-key column of the table is not a field of the record set: " +
                               strKey,
                           "CRecordset::LoadPrimaryKey");
    }
    // An empty key list is remembered too, so a table without a key is not looked up again until
    // Close; AppendKeyCondition then throws for it.
    m_pImpl->bHasKey = !keyColumns.empty();
    m_pImpl->bKeysLoaded = true;
}

// Appends "<key> = ?" conditions for the current row's key values as fetched.
void CRecordset::AppendKeyCondition(CString& strSQL, CDBParamList& params, const char* pszCallSite)
{
    // The conditions use the values captured at fetch (tsKey, strKeyText), not the edited ones, so
    // an UPDATE that changes a key column still finds the row by its old key.
    LoadPrimaryKey();
    if (!m_pImpl->bHasKey)
        ThrowFramework(AFX_SQL_ERROR_NO_PRIMARY_KEY,
                       "The table " + m_strTableName +
                           " has no primary key, so its rows cannot be updated or deleted.",
                       pszCallSite);
    // The markers are added after any SET markers already in params, so the order of values
    // matches the order of "?" in the finished statement.
    CString strWhere;
    for (const BoundField& field : m_pImpl->fields)
    {
        if (!field.bKey)
            continue;
        if (!strWhere.IsEmpty())
            strWhere += " AND ";
        const CODBCFieldInfo* pColumn = ColumnOf(field);
        CDBParamList::Value v;
        if (field.kind == FieldKind::Date)
        {
            strWhere += QuoteIdentifier(field.strName) + " = ?";
            v.kind = CDBParamList::Kind::Timestamp;
            v.ts = field.tsKey;
        }
        else if (!field.strKeyText)
        {
            // A null text key is compared with IS NULL and adds no parameter, since "= ?" with a
            // null value matches no row.
            strWhere += QuoteIdentifier(field.strName) + " IS NULL";
            continue;
        }
        else
        {
            strWhere += QuoteIdentifier(field.strName) + " = ?";
            v.kind = CDBParamList::Kind::Text;
            v.strText = *field.strKeyText;
            DescribeTextParam(v, pColumn);
        }
        params.Add(std::move(v));
    }
    // Example: a single text key id fetched as "7" appends WHERE "ID" = ? and adds the parameter
    // "7", typed like its column.
    strSQL += " WHERE " + strWhere;
}

const CODBCFieldInfo* CRecordset::ColumnOf(const BoundField& field) const
{
    // Returns null for a field with no valid column number, e.g. before Open has mapped the
    // fields.
    if (field.nResultColumn < 1 || field.nResultColumn > static_cast<int>(m_pImpl->columns.size()))
        return nullptr;
    return &m_pImpl->columns[static_cast<size_t>(field.nResultColumn - 1)];
}

// Runs a searched statement that must touch exactly one row; inside a transaction of its own when
// none is open, so that a statement touching more rows leaves nothing changed.
void CRecordset::ExecuteSingleRow(const CString& strSQL, const CDBParamList& params,
                                  const char* pszCallSite)
{
    SQLHDBC hdbc = m_pDatabase->GetConnectionHandle();
    std::optional<CTransactionGuard> guard;
    // A guard is opened only when the caller has no transaction of its own. Inside the caller's
    // transaction, a throw here is left to the caller, and Update or Delete marks that transaction
    // failed.
    if (!m_pDatabase->InTransaction())
        guard.emplace(*m_pDatabase);
    // Prepared once per connection: rows written one after another reuse the statement.
    CConnectionCache::CLease stmt = m_pDatabase->GetCache().Prepare(
        hdbc, strSQL, params, m_pDatabase->GetQueryTimeout(), pszCallSite);
    SQLHSTMT hstmt = stmt.Get();
    COdbcParamBinding binding;
    // The binding is local, so the values are bound afresh on every run of the shared prepared
    // statement.
    binding.Bind(hdbc, hstmt, params, pszCallSite);
    const SQLRETURN rc = binding.Execute(hstmt, pszCallSite);
    const SQLLEN nRows = m_pDatabase->GetCache().RowsChanged(
        hdbc, stmt, rc, m_pDatabase->GetQueryTimeout(), pszCallSite);
    // Zero rows means the key matched nothing: the row was changed or removed since it was
    // fetched.
    if (nRows == 0)
        ThrowFramework(AFX_SQL_ERROR_NO_ROWS_AFFECTED,
                       "The row to be changed was not found; it may have been changed or "
                       "deleted by someone else.",
                       pszCallSite);
    // More than one row throws before the commit, so the guard's destructor rolls the change back.
    // Under a caller's transaction the rollback is the caller's.
    if (nRows != 1)
        ThrowFramework(AFX_SQL_ERROR_MULTIPLE_ROWS_AFFECTED,
                       "The statement would have changed more than one row; nothing was changed.",
                       pszCallSite);
    // Keep is reached only when exactly one row changed; on any earlier throw the lease goes out
    // of scope without it.
    stmt.Keep();
    if (guard)
        guard->Commit();
}

BOOL CRecordset::Update()
{
    if (!IsOpen())
        ThrowFramework(AFX_SQL_ERROR_RECORDSET_NOT_OPEN, "The record set is not open.",
                       "CRecordset::Update");
    if (m_nEditMode == noMode)
        ThrowFramework(AFX_SQL_ERROR_ILLEGAL_MODE,
                       "Update was called without a preceding AddNew or Edit.",
                       "CRecordset::Update");
    {
        // This pass decides each field's bWrite: its value differs from the one saved at AddNew or
        // Edit, or it was marked dirty.
        CFieldExchange fx(CFieldExchange::BindFieldForUpdate, this);
        DoFieldExchange(&fx);
    }
    CDBParamList params;
    CString strSQL;
    const char* pszCallSite =
        m_nEditMode == addnew ? "CRecordset::Update (insert)" : "CRecordset::Update (update)";
    CString strColumns;
    CString strMarkers;
    for (BoundField& field : m_pImpl->fields)
    {
        // SetFieldNull during the pass (an empty number) marks a field dirty after it was looked
        // at.
        field.bWrite = field.bWrite || field.bDirty;
        if (!field.bWrite)
            continue;
        if (!strColumns.IsEmpty())
        {
            // Only the separator differs between the INSERT column list and the UPDATE SET list;
            // the markers are used by the INSERT alone.
            strColumns += m_nEditMode == addnew ? "," : ", ";
            strMarkers += ",";
        }
        strColumns += QuoteIdentifier(field.strName);
        if (m_nEditMode == edit)
            strColumns += " = ?";
        strMarkers += "?";
        params.Add(FieldParam(field));
    }
    try
    {
        // With no field to write, no statement runs: the edit ends and the call returns FALSE.
        if (params.GetCount() == 0)
        {
            // Nothing changed: nothing to write.
            m_nEditMode = noMode;
            return FALSE;
        }
        // Example: Edit, then a change to name alone, gives UPDATE "T" SET "NAME" = ? WHERE "ID" =
        // ?, with the new name and then the fetched id as parameters.
        if (m_nEditMode == addnew)
        {
            strSQL = "INSERT INTO " + QuoteIdentifier(m_strTableName) + " (" + strColumns +
                     ") VALUES (" + strMarkers + ")";
        }
        else
        {
            strSQL = "UPDATE " + QuoteIdentifier(m_strTableName) + " SET " + strColumns;
            AppendKeyCondition(strSQL, params, pszCallSite);
        }
        // The check sits inside the try, so refusing a set opened on a statement also marks the
        // open transaction failed.
        if (m_strTableName.IsEmpty())
            ThrowFramework(AFX_SQL_ERROR_RECORDSET_READONLY,
                           "A record set opened on a statement cannot be updated.", pszCallSite);
        ExecuteSingleRow(strSQL, params, pszCallSite);
    }
    catch (const CDBException&)
    {
        m_pDatabase->OnStatementFailed();
        throw;
    }

    // The edit state ends only after a successful write. A throw above leaves the mode and the
    // flags as they were, so the caller can retry or cancel.
    UINT nMode = m_nEditMode;
    m_nEditMode = noMode;
    for (BoundField& field : m_pImpl->fields)
    {
        // A key written by Edit gets its new value captured, so a later Update or Delete of the
        // same row uses the key the row now has.
        if (nMode == edit && field.bKey && field.bWrite)
            CaptureKey(field);
        field.bDirty = false;
        field.bSetNull = false;
        field.bWrite = false;
    }
    // As on the platform, after AddNew the fields show the row that was current before it.
    if (nMode == addnew && m_pImpl->bRefetchAfterAdd && !m_bBOF && !m_bEOF)
        RefetchCurrentRow();
    return TRUE;
}

CDBParamList::Value CRecordset::FieldParam(const BoundField& field) const
{
    CDBParamList::Value v;
    const CODBCFieldInfo* pColumn = ColumnOf(field);
    switch (field.kind)
    {
    case FieldKind::Text:
        v.kind = field.bNull ? CDBParamList::Kind::Null : CDBParamList::Kind::Text;
        // The text is copied even for a null value; the Null kind decides what the driver is sent.
        v.strText = *static_cast<const CString*>(field.pv);
        DescribeTextParam(v, pColumn);
        break;
    case FieldKind::Date:
        v.kind = field.bNull ? CDBParamList::Kind::Null : CDBParamList::Kind::Timestamp;
        v.nSqlType = SQL_TYPE_TIMESTAMP;
        // The field's date is copied whole and sent as SQL_TYPE_TIMESTAMP.
        std::memcpy(&v.ts, field.pv, sizeof(v.ts));
        break;
    case FieldKind::LongBinary:
        v.kind = field.bNull ? CDBParamList::Kind::Null : CDBParamList::Kind::Binary;
        v.nSqlType = SQL_LONGVARBINARY;
        // The parameter points at the field's own CLongBinary, so the data is read from the
        // field's memory when the statement is bound.
        v.pBinary = static_cast<const CLongBinary*>(field.pv);
        break;
    }
    return v;
}

void CRecordset::CaptureKey(BoundField& field)
{
    // Long binaries are never keys here: only date and text fields keep a captured value.
    if (field.kind == FieldKind::Date)
    {
        std::memcpy(&field.tsKey, field.pv, sizeof(field.tsKey));
    }
    else if (field.kind == FieldKind::Text)
    {
        // A null text key is kept as an empty optional, which AppendKeyCondition turns into IS
        // NULL.
        if (field.bNull)
            field.strKeyText.reset();
        else
            field.strKeyText = *static_cast<const CString*>(field.pv);
    }
}

void CRecordset::Delete()
{
    if (!IsOpen())
        ThrowFramework(AFX_SQL_ERROR_RECORDSET_NOT_OPEN, "The record set is not open.",
                       "CRecordset::Delete");
    // Deleting needs a table name, and so a set opened on its own SELECT is refused here before
    // any statement is built.
    if (!CanUpdate() || m_pImpl->bCatalogue || m_strTableName.IsEmpty())
        ThrowFramework(AFX_SQL_ERROR_RECORDSET_READONLY, "The record set is read-only.",
                       "CRecordset::Delete");
    if (m_nEditMode != noMode)
        ThrowFramework(AFX_SQL_ERROR_ILLEGAL_MODE, "Delete was called during AddNew or Edit.",
                       "CRecordset::Delete");
    if (m_bBOF || m_bEOF || m_bDeleted)
        ThrowFramework(AFX_SQL_ERROR_NO_CURRENT_RECORD, "There is no current record to delete.",
                       "CRecordset::Delete");
    try
    {
        CString strSQL = "DELETE FROM " + QuoteIdentifier(m_strTableName);
        CDBParamList params;
        AppendKeyCondition(strSQL, params, "CRecordset::Delete");
        ExecuteSingleRow(strSQL, params, "CRecordset::Delete");
    }
    catch (const CDBException&)
    {
        m_pDatabase->OnStatementFailed();
        throw;
    }
    // The cursor stays on the deleted row: Edit, Delete and GetFieldValue refuse it until a move
    // fetches another row.
    m_bDeleted = TRUE;
}

BoundField* CRecordset::FindField(const void* pv) const
{
    // Fields are found by the address of their bound variable, so each variable must be bound
    // once; with duplicates, the first wins.
    for (BoundField& field : m_pImpl->fields)
        if (field.pv == pv)
            return &field;
    return nullptr;
}

void CRecordset::SetFieldNull(void* pv, BOOL bNull)
{
    auto apply = [&](BoundField& field)
    {
        // Setting null empties the value and marks the field dirty and set-null;
        // BindFieldForUpdate then writes a null unless the caller puts a real value in first.
        if (bNull)
        {
            field.bNull = true;
            field.bSetNull = true;
            field.bDirty = true;
            switch (field.kind)
            {
            case FieldKind::Text:
                static_cast<CString*>(field.pv)->Empty();
                break;
            case FieldKind::Date:
                std::memset(field.pv, 0, sizeof(TIMESTAMP_STRUCT));
                break;
            case FieldKind::LongBinary:
                static_cast<CLongBinary*>(field.pv)->m_dwDataLength = 0;
                break;
            }
        }
        else
        {
            // Clearing null resets only the two null flags: the value and the dirty mark stay as
            // they are.
            field.bNull = false;
            field.bSetNull = false;
        }
    };
    if (!pv)
    {
        // A null address applies the change to every bound field. An address that no field has is
        // ignored without an error.
        for (BoundField& field : m_pImpl->fields)
            apply(field);
        return;
    }
    if (BoundField* pField = FindField(pv))
        apply(*pField);
}

BOOL CRecordset::IsFieldNull(void* pv) const
{
    if (!pv)
    {
        // With a null address the answer is TRUE only when every field is null, and so also when
        // no field is bound.
        for (const BoundField& field : m_pImpl->fields)
            if (!field.bNull)
                return FALSE;
        return TRUE;
    }
    const BoundField* pField = FindField(pv);
    return pField && pField->bNull ? TRUE : FALSE;
}

void CRecordset::SetFieldDirty(void* pv, BOOL bDirty)
{
    if (!pv)
    {
        // A null address sets or clears the dirty mark of every bound field at once.
        for (BoundField& field : m_pImpl->fields)
            field.bDirty = bDirty != FALSE;
        return;
    }
    if (BoundField* pField = FindField(pv))
        pField->bDirty = bDirty != FALSE;
}

BOOL CRecordset::IsFieldDirty(void* pv) const
{
    if (!pv)
    {
        // With a null address the answer is TRUE when any field is dirty, and FALSE when no field
        // is bound.
        for (const BoundField& field : m_pImpl->fields)
            if (field.bDirty)
                return TRUE;
        return FALSE;
    }
    const BoundField* pField = FindField(pv);
    return pField && pField->bDirty ? TRUE : FALSE;
}

short CRecordset::GetODBCFieldCount() const
{
    // Counts the columns of the result, bound or not; it is 0 before Open and after Close.
    return static_cast<short>(m_pImpl->columns.size());
}

void CRecordset::GetODBCFieldInfo(short nIndex, CODBCFieldInfo& fieldinfo) const
{
    // The index is zero-based, unlike the one-based column numbers ODBC uses.
    if (nIndex < 0 || nIndex >= static_cast<short>(m_pImpl->columns.size()))
        ThrowFramework(AFX_SQL_ERROR_FIELD_NOT_FOUND, "No such column in the result set.",
                       "CRecordset::GetODBCFieldInfo");
    fieldinfo = m_pImpl->columns[static_cast<size_t>(nIndex)];
}

void CRecordset::GetODBCFieldInfo(const char* lpszName, CODBCFieldInfo& fieldinfo) const
{
    GetODBCFieldInfo(ColumnIndex(lpszName), fieldinfo);
}

short CRecordset::ColumnIndex(const char* lpszName) const
{
    // Names are compared case-insensitively and the first match wins; an unknown name throws
    // FIELD_NOT_FOUND.
    for (size_t i = 0; i < m_pImpl->columns.size(); ++i)
        if (m_pImpl->columns[i].m_strName.CompareNoCase(lpszName) == 0)
            return static_cast<short>(i);
    ThrowFramework(AFX_SQL_ERROR_FIELD_NOT_FOUND,
                   CString("No column named ") + lpszName + " in the result set.",
                   "CRecordset::GetFieldValue");
}

void CRecordset::GetFieldValue(const char* lpszName, CString& strValue)
{
    GetFieldValue(ColumnIndex(lpszName), strValue);
}

void CRecordset::GetFieldValue(short nIndex, CString& strValue)
{
    if (!IsOpen() || m_bBOF || m_bEOF || m_bDeleted)
        ThrowFramework(AFX_SQL_ERROR_NO_CURRENT_RECORD, "There is no current record.",
                       "CRecordset::GetFieldValue");
    if (nIndex < 0 || nIndex >= static_cast<short>(m_pImpl->columns.size()))
        ThrowFramework(AFX_SQL_ERROR_FIELD_NOT_FOUND, "No such column in the result set.",
                       "CRecordset::GetFieldValue");
    // A bound column was read into its field at the fetch: render the field.
    for (const BoundField& field : m_pImpl->fields)
    {
        // A bound column was already read by the Fixup exchange, so it is rendered from its field:
        // a null gives an empty text, and so does a long binary.
        if (field.nResultColumn != nIndex + 1)
            continue;
        if (field.bNull)
            strValue.Empty();
        else if (field.kind == FieldKind::Text)
            strValue = *static_cast<const CString*>(field.pv);
        else if (field.kind == FieldKind::Date)
            strValue = FormatTimestamp(*static_cast<const TIMESTAMP_STRUCT*>(field.pv));
        else
            strValue.Empty();
        return;
    }
    // An unbound column is read with SQLGetData at most once per row and cached, so repeated calls
    // return the same text without reading the column again.
    std::optional<CString>& cached = m_pImpl->rowTexts[static_cast<size_t>(nIndex)];
    if (!cached)
    {
        const CODBCFieldInfo& column = m_pImpl->columns[static_cast<size_t>(nIndex)];
        CString strText;
        // Binary columns are not read at all and give an empty text. A null value also gives an
        // empty text, because bNull is not passed on.
        if (!IsBinarySqlType(column.m_nSQLType))
        {
            bool bNull = false;
            ReadText(static_cast<SQLUSMALLINT>(nIndex + 1), strText, bNull,
                     "SQLGetData in CRecordset::GetFieldValue");
        }
        cached = strText;
    }
    strValue = *cached;
}

void CRecordset::ReadText(unsigned short nColumn, CString& strValue, bool& bNull,
                          const char* pszCallSite)
{
    OdbcReadText(m_pImpl->Handle(), nColumn, strValue, bNull, pszCallSite);
}

void CRecordset::ReadTimestamp(unsigned short nColumn, TIMESTAMP_STRUCT& ts, bool& bNull,
                               const char* pszCallSite)
{
    SQLHSTMT hstmt = m_pImpl->Handle();
    SQL_TIMESTAMP_STRUCT value{};
    SQLLEN nIndicator = 0;
    // The value is read as an ODBC 3 timestamp straight from the current row, and a null gives an
    // all-zero date.
    OdbcCheck(SQLGetData(hstmt, nColumn, SQL_C_TYPE_TIMESTAMP, &value, sizeof(value), &nIndicator),
              SQL_HANDLE_STMT, hstmt, pszCallSite);
    bNull = nIndicator == SQL_NULL_DATA;
    if (bNull)
        std::memset(&ts, 0, sizeof(ts));
    else
        std::memcpy(&ts, &value, sizeof(ts));
}

// Reads a binary column of the current row into the value's global block, in chunks. Drivers
// differ here: some tell the whole length on the first call, some say SQL_NO_TOTAL, and the last
// piece may come with SQL_SUCCESS or SQL_SUCCESS_WITH_INFO.
void CRecordset::ReadLongBinary(unsigned short nColumn, CLongBinary& value, bool& bNull,
                                const char* pszCallSite)
{
    SQLHSTMT hstmt = m_pImpl->Handle();
    constexpr size_t kChunk = 64 * 1024;
    size_t nUsed = 0;
    bNull = false;
    auto ensureCapacity = [&](size_t nWanted)
    {
        if (!value.m_hData)
        {
            value.m_hData = GlobalAlloc(GHND, nWanted);
            if (!value.m_hData)
                AfxThrowMemoryException();
        }
        else if (GlobalSize(value.m_hData) < nWanted)
        {
            if (!GlobalReAlloc(value.m_hData, nWanted, GHND))
                AfxThrowMemoryException();
        }
    };
    while (true)
    {
        // Before each call at least one chunk of room is kept free after the used part. A block
        // left from an earlier row is reused and grown only when too small.
        ensureCapacity(nUsed + kChunk);
        auto* pData = static_cast<unsigned char*>(GlobalLock(value.m_hData));
        SQLLEN nIndicator = 0;
        SQLRETURN rc = SQLGetData(hstmt, nColumn, SQL_C_BINARY, pData + nUsed,
                                  static_cast<SQLLEN>(kChunk), &nIndicator);
        GlobalUnlock(value.m_hData);
        // No data means the previous call already delivered the last piece.
        if (rc == SQL_NO_DATA)
            break;
        OdbcCheck(rc, SQL_HANDLE_STMT, hstmt, pszCallSite);
        // A null keeps the block but sets the length to zero.
        if (nIndicator == SQL_NULL_DATA)
        {
            bNull = true;
            nUsed = 0;
            break;
        }
        // Plain success means this call returned the final piece, and its indicator is that
        // piece's length.
        if (rc == SQL_SUCCESS)
        {
            nUsed += static_cast<size_t>(nIndicator);
            break;
        }
        // A warning with the piece complete (the next call says SQL_NO_DATA), or more to come:
        // then the piece filled the buffer and the indicator tells what was left before it.
        if (nIndicator != SQL_NO_TOTAL && nIndicator <= static_cast<SQLLEN>(kChunk))
        {
            nUsed += static_cast<size_t>(nIndicator);
            continue;
        }
        // Example: a value of 150 KB whose total length is reported. The first call fills 64 KB
        // and reports 150 KB, so nUsed becomes 64 KB and the block grows to 150 KB. The second
        // call reports 86 KB, giving 128 KB. The third returns SQL_SUCCESS with 22 KB, which makes
        // 150 KB in all.
        nUsed += kChunk;
        if (nIndicator != SQL_NO_TOTAL)
            ensureCapacity(nUsed + static_cast<size_t>(nIndicator) - kChunk);
        else
            ensureCapacity(
                std::max(nUsed + kChunk, GlobalSize(value.m_hData) * 2)); // unknown: double
    }
    // The block may be larger than the value: m_dwDataLength, not the block's size, tells how many
    // bytes are valid.
    value.m_dwDataLength = static_cast<DWORD>(nUsed);
}

void CRecordsetAccess::Exchange(CFieldExchange* pFX, const char* szName, FieldKind kind, void* pv,
                                int nMaxLength)
{
    // Only output columns take part: every other field type is left alone in each operation.
    if (pFX->m_nFieldType != CFieldExchange::outputColumn)
        return;
    CRecordset* prs = pFX->m_prs;
    CRecordset::Impl& impl = *prs->m_pImpl;
    // The Name pass only registers fields, in the order DoFieldExchange names them; Open runs it
    // on an empty list.
    if (pFX->m_nOperation == CFieldExchange::Name)
    {
        BoundField field;
        field.strName = szName;
        field.kind = kind;
        field.pv = pv;
        field.nMaxLength = nMaxLength;
        impl.fields.push_back(std::move(field));
        return;
    }
    // Fields are met in bind order; the hint finds them at once, the search covers a field that
    // a derived exchange skipped.
    BoundField* pField = nullptr;
    const int nCount = static_cast<int>(impl.fields.size());
    // Example: fields 0, 1 and 2 are met in order. The hint starts at 0, and each hit moves it one
    // past the field found, so the next field is found without a search.
    if (pFX->m_nFieldHint < nCount && impl.fields[static_cast<size_t>(pFX->m_nFieldHint)].pv == pv)
        pField = &impl.fields[static_cast<size_t>(pFX->m_nFieldHint)];
    else
        pField = prs->FindField(pv);
    // A variable that was never registered is skipped silently.
    if (!pField)
        return;
    pFX->m_nFieldHint = static_cast<int>(pField - impl.fields.data()) + 1;
    BoundField& field = *pField;

    switch (pFX->m_nOperation)
    {
    case CFieldExchange::Fixup:
    {
        // The column number comes from MapFieldsToColumns, which has already run for every fetch.
        const auto nColumn = static_cast<unsigned short>(field.nResultColumn);
        bool bNull = false;
        const char* pszSite = "SQLGetData in CRecordset (fetch)";
        if (kind == FieldKind::Text)
            prs->ReadText(nColumn, *static_cast<CString*>(pv), bNull, pszSite);
        else if (kind == FieldKind::Date)
            prs->ReadTimestamp(nColumn, *static_cast<TIMESTAMP_STRUCT*>(pv), bNull, pszSite);
        else
            prs->ReadLongBinary(nColumn, *static_cast<CLongBinary*>(pv), bNull, pszSite);
        field.bNull = bNull;
        field.bDirty = false;
        field.bSetNull = false;
        field.bWrite = false;
        // Until the key columns are known, every field keeps its fetched value. Once
        // LoadPrimaryKey has run, only key fields do.
        if (field.bKey || !impl.bKeysLoaded)
            prs->CaptureKey(field);
        break;
    }
    case CFieldExchange::MarkForAddNew:
        if (kind == FieldKind::Text)
            static_cast<CString*>(pv)->Empty();
        else if (kind == FieldKind::Date)
            std::memset(pv, 0, sizeof(TIMESTAMP_STRUCT));
        else
            static_cast<CLongBinary*>(pv)->m_dwDataLength = 0; // the block stays for reuse
        // After AddNew every field starts null with no saved value, so an empty text, or the
        // all-zero date, set by the caller counts as unchanged and is not written.
        field.bNull = true;
        field.bDirty = false;
        field.bSetNull = false;
        field.bWrite = false;
        field.strSaved.Empty();
        std::memset(&field.tsSaved, 0, sizeof(field.tsSaved));
        break;
    case CFieldExchange::MarkForUpdate:
        if (kind == FieldKind::Text)
            field.strSaved = *static_cast<CString*>(pv);
        else if (kind == FieldKind::Date)
            std::memcpy(&field.tsSaved, pv, sizeof(field.tsSaved));
        // Edit saves text and date values only; nothing is marked to be written yet.
        field.bDirty = false;
        field.bSetNull = false;
        field.bWrite = false;
        break;
    case CFieldExchange::BindFieldForUpdate:
    {
        bool bChanged = false;
        if (kind == FieldKind::Text)
            bChanged = *static_cast<CString*>(pv) != field.strSaved;
        else if (kind == FieldKind::Date)
            bChanged = std::memcmp(pv, &field.tsSaved, sizeof(field.tsSaved)) != 0;
        else
        {
            // A long binary is written when marked dirty, or after AddNew when it holds data.
            const auto* pBinary = static_cast<CLongBinary*>(pv);
            // A block with no valid bytes counts as having no data, and so writes a null.
            const bool bHasData = pBinary->m_hData && pBinary->m_dwDataLength > 0;
            if (prs->m_nEditMode == CRecordset::addnew && bHasData)
                bChanged = true;
            if ((bChanged || field.bDirty) && !field.bSetNull)
                field.bNull = !bHasData;
        }
        // Example: after Edit on "abc", SetFieldNull leaves "" with set-null, so the field is
        // changed, pseudo-null and stays null. Setting "xyz" afterwards makes it non-null.
        if (bChanged && kind != FieldKind::LongBinary)
        {
            // A value given after SetFieldNull wins over it; the empty value SetFieldNull left
            // behind does not.
            const bool bPseudoNull =
                kind == FieldKind::Text
                    ? static_cast<CString*>(pv)->IsEmpty()
                    : std::memcmp(pv, &kZeroTimestamp, sizeof(kZeroTimestamp)) == 0;
            if (!(field.bSetNull && bPseudoNull))
            {
                field.bNull = false;
                field.bSetNull = false;
            }
        }
        // Set here, before the loop in Update runs, which ORs in bDirty once more to catch
        // SetFieldNull calls made during this pass.
        field.bWrite = bChanged || field.bDirty;
        break;
    }
    case CFieldExchange::UnbindFieldForUpdate:
        // Clears only the write mark; the value and the null and dirty flags stay as they were.
        field.bWrite = false;
        break;
    default:
        break;
    }
}

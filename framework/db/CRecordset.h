#pragma once
// A set of rows selected from one table, with the current row exchanged into the members of a
// derived class through DoFieldExchange.
//
// Open runs SELECT <bound columns> FROM <table> [WHERE m_strFilter] [ORDER BY m_strSort]. Bound
// column and table names that are plain identifiers are written as quoted upper-case identifiers
// ("KV_WELL"."UWI"), so filters and sorts must name columns the same way on PostgreSQL:
// "\"UWI\" = ?". The filter's "?" markers take the values in m_params, in order; values are never
// pasted into SQL text. Beware that SQLite takes a quoted name that names no column for a text
// value, so a misspelt column in a filter matches nothing there instead of failing; PostgreSQL
// reports it. Snapshot and dynaset both run on a static (scrollable) cursor.
//
// Edit/Update and Delete run a searched UPDATE or DELETE on the table's primary key (from the
// driver's SQLPrimaryKeys), with the key values as fetched, and throw CDBException when the table
// has no key or when the statement does not touch exactly one row. AddNew starts with every field
// NULL; Update inserts the fields that were given values. Long binaries travel in chunks.
//
// Every failure throws CDBException by value.

#include "framework/core/CLongBinary.h"
#include "framework/core/CObject.h"
#include "framework/core/CString.h"
#include "framework/db/CDBException.h"
#include "framework/db/CDBParamList.h"
#include "framework/db/CODBCFieldInfo.h"
#include "framework/db/DbTypes.h"

#include <memory>

class CDatabase;
class CRecordset;
struct BoundField;

inline constexpr UINT AFX_DB_USE_DEFAULT_TYPE = 0xFFFFFFFF;

// The context of one pass over a record set's fields. DoFieldExchange is called once per
// operation and each RFX_ call does that operation for its field.
class CFieldExchange
{
public:
    enum RFX_Operation
    {
        Name,               // list the bound columns (while opening)
        Fixup,              // the fetch that follows a move: read the row's values into the members
        MarkForAddNew,      // AddNew: every field NULL, remember the empty state
        MarkForUpdate,      // Edit: remember the values as they are now
        BindFieldForUpdate, // Update: decide which fields are written and with what value
        UnbindFieldForUpdate, // after Update
    };

    enum FieldType
    {
        noFieldType = -1,
        outputColumn = 0,
        param =
            1, // filter values go through CRecordset::m_params; RFX_ calls of this type do nothing
    };

    CFieldExchange(UINT nOperation, CRecordset* prs) : m_nOperation(nOperation), m_prs(prs) {}

    void SetFieldType(UINT nFieldType) { m_nFieldType = nFieldType; }
    UINT GetFieldType() const { return m_nFieldType; }

    UINT m_nOperation;
    CRecordset* m_prs;
    UINT m_nFieldType = noFieldType;
    int m_nFieldHint = 0; // where the next field is expected in the record set's field table
};

// Exchanges a text column. nMaxLength is the column's declared length (a value fetched is kept
// whole; a longer value is the database's to refuse).
void RFX_Text(CFieldExchange* pFX, const char* szName, CString& value, int nMaxLength = 255,
              int nColumnType = SQL_VARCHAR, short nScale = 0);
// Exchanges a timestamp column (SQL types 11 and 93 alike).
void RFX_Date(CFieldExchange* pFX, const char* szName, TIMESTAMP_STRUCT& value);
// Exchanges a long binary column (SQL types -2, -3 and -4 alike), in chunks both ways. Like the
// platform's, it is written by Update only when marked dirty with SetFieldDirty (or, after AddNew,
// when it holds data).
void RFX_LongBinary(CFieldExchange* pFX, const char* szName, CLongBinary& value);

class CRecordset : public CObject
{
public:
    enum OpenType
    {
        dynaset = 0,
        snapshot = 1,
        forwardOnly = 2,
        dynamic = 3
    };

    enum OpenOptions
    {
        none = 0x0,
        readOnly = 0x0004,
        appendOnly = 0x0008,
        noDirtyFieldCheck = 0x0020,
        executeDirect = 0x2000,
    };

    enum EditMode
    {
        noMode = 0,
        edit = 1,
        addnew = 2
    };

    explicit CRecordset(CDatabase* pDatabase = nullptr);
    ~CRecordset() override;
    CRecordset(const CRecordset&) = delete;
    CRecordset& operator=(const CRecordset&) = delete;

    // Selects the rows and moves to the first. lpszSQL: a table name, or a whole SELECT statement,
    // or nullptr for GetDefaultSQL. Returns TRUE; throws CDBException on failure.
    virtual BOOL Open(UINT nOpenType = AFX_DB_USE_DEFAULT_TYPE, const char* lpszSQL = nullptr,
                      DWORD dwOptions = none);
    virtual void Close();
    BOOL IsOpen() const;
    // Runs the query again with the current filter, sort and parameter values.
    virtual BOOL Requery();

    BOOL IsBOF() const { return m_bBOF; }
    BOOL IsEOF() const { return m_bEOF; }
    // TRUE while positioned on a row this record set deleted.
    BOOL IsDeleted() const { return m_bDeleted; }

    // Moving abandons a pending AddNew or Edit. Moving past either end throws CDBException
    // (AFX_SQL_ERROR_NO_DATA_FOUND) when already there.
    void MoveNext() { Move(1, SQL_FETCH_NEXT); }
    void MovePrev() { Move(-1, SQL_FETCH_PRIOR); }
    void MoveFirst() { Move(1, SQL_FETCH_FIRST); }
    void MoveLast() { Move(-1, SQL_FETCH_LAST); }
    virtual void Move(long nRows, WORD wFetchType = SQL_FETCH_RELATIVE);
    // Rows seen so far (the highest row number reached), as the platform reports it.
    long GetRecordCount() const { return m_lRecordCount; }

    virtual void AddNew();
    virtual void Edit();
    // Writes the pending AddNew or Edit. Returns FALSE when nothing needed writing. Outside AddNew
    // and Edit it throws CDBException (AFX_SQL_ERROR_ILLEGAL_MODE).
    virtual BOOL Update();
    virtual void Delete();
    void CancelUpdate();
    UINT GetEditMode() const { return m_nEditMode; }
    // The open type in effect (snapshot, dynaset, ...), as asked for or forced.
    UINT GetOpenType() const { return m_nOpenType; }

    BOOL CanUpdate() const { return IsOpen() && !(m_dwOptions & readOnly); }
    BOOL CanAppend() const { return IsOpen() && !(m_dwOptions & readOnly); }

    // Field status by member address; nullptr means every bound field.
    void SetFieldNull(void* pv, BOOL bNull = TRUE);
    BOOL IsFieldNull(void* pv) const;
    void SetFieldDirty(void* pv, BOOL bDirty = TRUE);
    BOOL IsFieldDirty(void* pv) const;

    // The result-set columns as the driver describes them (index from 0), with the ODBC 2 and
    // narrow type codes the system compares with: SQL_TIMESTAMP (11) for 93, SQL_VARCHAR for
    // SQL_WVARCHAR, SQL_LONGVARBINARY for every binary type.
    short GetODBCFieldCount() const;
    void GetODBCFieldInfo(short nIndex, CODBCFieldInfo& fieldinfo) const;
    void GetODBCFieldInfo(const char* lpszName, CODBCFieldInfo& fieldinfo) const;
    // The current row's value of a result column as text ("" for NULL; binary columns give "").
    void GetFieldValue(short nIndex, CString& strValue);
    void GetFieldValue(const char* lpszName, CString& strValue);

    // The statement that Open ran.
    const CString& GetSQL() const { return m_strSQL; }
    // The table the record set reads (from GetDefaultSQL or Open's argument).
    const CString& GetTableName() const { return m_strTableName; }

    virtual CString GetDefaultConnect();
    virtual CString GetDefaultSQL();
    virtual void DoFieldExchange(CFieldExchange* pFX);

    // Writes the bare names of a column name or column expression as quoted upper-case
    // identifiers: "KV_WELL" for KV_WELL, "OWNER"."KV_WELL" for owner.KV_WELL, MAX("ID") for
    // MAX(ID). Function names, "*", numbers and quoted names stay as written.
    static CString QuoteIdentifier(const CString& strName);

    CDatabase* m_pDatabase;
    CString m_strFilter;
    CString m_strSort;
    CDBParamList m_params; // values of the "?" markers of m_strFilter, in order
    UINT m_nFields = 0;
    UINT m_nParams = 0; // kept for the platform's shape; m_params decides
    UINT m_nDefaultType = snapshot;

protected:
    // Leaves the deleted state of the current row (a new record is not a deleted one).
    void ClearDeletedFlag() { m_bDeleted = FALSE; }
    // Opens the record set on the driver's table catalogue (SQLTables) instead of a query; each
    // argument may be nullptr or "" for "any". The bound fields are the catalogue's columns.
    BOOL OpenTableCatalogue(UINT nOpenType, const char* lpszQualifier, const char* lpszOwner,
                            const char* lpszTable, const char* lpszType);

private:
    friend class CRecordsetAccess;
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;

    void DescribeResult();
    void MapFieldsToColumns();
    bool FetchAndFixup(short nOrientation, long nOffset, const char* pszCallSite);
    void RefetchCurrentRow();
    void SkipToEnd();
    void AbandonEdit();
    void LoadPrimaryKey();
    void AppendKeyCondition(CString& strSQL, CDBParamList& params, const char* pszCallSite);
    const CODBCFieldInfo* ColumnOf(const BoundField& field) const;
    void ExecuteSingleRow(const CString& strSQL, const CDBParamList& params,
                          const char* pszCallSite);
    CDBParamList::Value FieldParam(const BoundField& field) const;
    void CaptureKey(BoundField& field);
    BoundField* FindField(const void* pv) const;
    short ColumnIndex(const char* lpszName) const;
    void ReadText(unsigned short nColumn, CString& strValue, bool& bNull, const char* pszCallSite);
    void ReadTimestamp(unsigned short nColumn, TIMESTAMP_STRUCT& ts, bool& bNull,
                       const char* pszCallSite);
    void ReadLongBinary(unsigned short nColumn, CLongBinary& value, bool& bNull,
                        const char* pszCallSite);

    CString m_strSQL;
    CString m_strTableName;
    UINT m_nOpenType = snapshot;
    DWORD m_dwOptions = none;
    UINT m_nEditMode = noMode;
    BOOL m_bBOF = TRUE;
    BOOL m_bEOF = TRUE;
    BOOL m_bDeleted = FALSE;
    long m_lCurrentRecord = -1; // 0-based row number of the current row
    long m_lRecordCount = 0;
};

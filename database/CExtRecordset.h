#pragma once
// The base of every table record class: opens on the shared connection (forcing a dynaset when the
// connection says so), exchanges the column kinds, lists the database's tables in catalogue mode,
// and declares the operations the transfer archive and the well export use.

#include "database/CDynaRecordset.h"
#include "database/CXYBinary.h"
#include "database/ColumnDesc.h"
#include "framework/core/CArray.h"
#include "framework/core/CMapStringToString.h"
#include "framework/core/CStringArray.h"
#include "lasfile/CFormattedNumber.h"

#include <span>

class CArchive;
class CWnd;

class CExtRecordset : public CDynaRecordset
{
public:
    explicit CExtRecordset(CDatabase* pDatabase = nullptr);
    ~CExtRecordset() override;

    // FALSE without touching the framework when m_pDatabase is NULL; opens as a dynaset whatever
    // was asked when the connection (a CDynaDatabase) forces it. Throws CDBException.
    BOOL Open(UINT nOpenType = AFX_DB_USE_DEFAULT_TYPE, const char* lpszSQL = nullptr,
              DWORD dwOptions = none) override;
    // The framework's AddNew, then OnClearFields; the new record is not a deleted one.
    void AddNew() override;
    BOOL Update() override;
    CString GetDefaultConnect() override { return ""; }
    CString GetDefaultSQL() override { return ""; }
    // Binds nothing, except the five catalogue columns in catalogue mode.
    void DoFieldExchange(CFieldExchange* pFX) override;
    virtual void Serialize(CArchive& ar);

    // Operations of the table classes, in this order; the base behaviour is given with each.
    virtual CString GetFieldLabel(const CString& strColumn) { return ""; }
    virtual CString GetGroupKey() { return ""; }
    virtual CString GetTextLine() { return ""; }
    virtual CString GetRowUWI() { return ""; }
    virtual CString GetRowName() { return ""; }
    virtual BOOL QueryFlag() { return FALSE; }
    virtual void AfterSerialize(CArchive& ar) {}
    virtual BOOL AssignNextID() { return TRUE; }
    virtual void OnAfterMove() {}
    // Moves by nRows rows; on an empty result it only abandons a pending AddNew or Edit.
    virtual void MoveRelative(long nRows);
    virtual void OnClearFields() {}
    virtual void ClearRecord() {}
    virtual void BuildKeyFilter()
    {
        m_strKeyFilter = m_strFilter;
        m_keyParams = m_params;
    }
    virtual int QueryMode() { return 1; }
    virtual BOOL IsKeyUnused() { return TRUE; }
    // Update that reports a database error in a task-modal box instead of throwing; FALSE outside
    // AddNew or Edit (nothing is touched then) and after an error. A lost connection is thrown on
    // (CDBException) for the caller to tell once.
    virtual BOOL SafeUpdate();
    // The statement that removes the target's old rows before an archive block is loaded.
    virtual CString GetDeleteStatement();
    // Whether an export of this set is a deliberate block of the whole table: no filter, and no
    // well or log that the set belongs to.
    virtual BOOL ExportsWholeTable() const;
    // Writes the record set's table as one block of the transfer archive.
    virtual BOOL ExportTable(CArchive& ar, BOOL bInsert, CWnd* pStatusWnd);
    // Transfer archive helpers. CompareVersion compares m_strVersion (the archive's version) with a
    // version by an operator ("=", "<", "<=", ">", ">="); FALSE when either is empty.
    BOOL CompareVersion(const char* lpszVersion, const char* lpszOp);
    // Up to four numbers separated by "."; missing ones are 0. NULL reads m_strVersion.
    void ParseVersion(int& n1, int& n2, int& n3, int& n4, const char* lpszVersion = nullptr);
    CString FilterText(const CString& strText, int nOption);
    // Writes a file carried in the archive; asks before replacing a different file.
    BOOL ExtractLinkedFile(const CArray<BYTE, BYTE>& bytes, const CString& strPath);
    BOOL ReadFileBytes(CArray<BYTE, BYTE>& bytes, const CString& strPath);
    BOOL CompareBytes(const CArray<BYTE, BYTE>& a, const CArray<BYTE, BYTE>& b);

    // The column list of the table class ({} in the base).
    virtual std::span<const ColumnDesc> GetColumnDescs() const { return {}; }

    // The framework's SetFieldNull, then OnClearFields when the whole record was meant.
    void SetFieldNull(void* pv, BOOL bNull = TRUE);

    // Catalogue mode: the record set lists the database's tables.
    void InitTableCatalog();
    BOOL OpenTableCatalog(UINT nOpenType, const char* lpszSQL = nullptr, DWORD dwOptions = none);

    // The current row's value of result column nIndex as text: "" for NULL and binary columns; a
    // timestamp in the month-first form "MM/DD/YYYY hh:mm:ss". Throws CDBException.
    CString GetFieldValueText(short nIndex);
    // A LAS 3.0 definition line for result column nIndex ("NAME. :label   {format}" and a line
    // end), or "" when the column is binary, its value is empty or its name is in pExclude (any
    // case). Throws CDBException.
    CString DescribeField(short nIndex, CStringArray* pExclude = nullptr);

    // The shared QueryMode of the table classes that use one: m_nQueryMode when 1 or more, else 2.
    int SharedQueryMode() const { return m_nQueryMode >= 1 ? m_nQueryMode : 2; }

    CString m_strCatalogQualifier;
    CString m_strCatalogOwner;
    CString m_strCatalogTable;
    CString m_strCatalogType;
    CString m_strCatalogRemarks;
    CString m_strQualifierParam;
    CString m_strOwnerParam;
    CString m_strTableParam;
    CString m_strTypeParam;
    BOOL m_bCatalog = FALSE;
    int m_nQueryMode = -1;
    CString m_strDbms;
    CString m_strKeyFilter;
    CDBParamList m_keyParams; // values of the "?" markers of m_strKeyFilter, in order
    CString m_strVersion;
    CStringArray m_arrColumnNames;
    CString m_strUWI;
    CString m_strTargetUWI;
    CString m_strTargetWellName;
    CString m_strLogID;
    BOOL m_bRowAccepted = TRUE;
    BOOL m_bReplaceConfirmed = FALSE;
    BOOL m_bNoAfterMove = FALSE;
    BOOL m_bBindLongBinary = TRUE;
    CMapStringToString m_mapColumnValues;
};

// Exchange helpers of the column kinds.
// Text n: the framework's RFX_Text with maximum length n and scale 0.
void RFX_TextField(CFieldExchange* pFX, const char* szName, CString& value, int nMaxLength,
                   int nColumnType = SQL_VARCHAR);
// Number d: the number's text as text of at most 255 characters; an empty text is stored as NULL;
// a fetched text is trimmed ("12.500" -> "12.5", ".5" -> "0.5"), one with an exponent is kept.
void RFX_NumberText(CFieldExchange* pFX, const char* szName, CFormattedNumber& value,
                    int nMaxLength = 255, int nColumnType = SQL_VARCHAR, short nScale = 0);
// The text part of RFX_NumberText: text, stored as NULL when empty.
void RFX_TextOrNull(CFieldExchange* pFX, const char* szName, CString& value, int nMaxLength,
                    int nColumnType, short nScale);
void RFX_TimestampField(CFieldExchange* pFX, const char* szName, TIMESTAMP_STRUCT& value);
// Samples and long binaries: the framework's RFX_LongBinary, except that a fetch leaves the member
// untouched while the record set's m_bBindLongBinary is FALSE. nSize is not used.
void RFX_LongBinaryField(CFieldExchange* pFX, const char* szName, CLongBinary& value, int nSize);

// The database layer's message box: always task-modal. pOwner may be NULL.
int TaskModalMessageBox(CWnd* pOwner, const char* lpszText, const char* lpszCaption, UINT nType);

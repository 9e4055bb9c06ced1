/*
 * The record-set base reads its server kind from the profile, and opens as a dynaset whenever its
 * CDynaDatabase asks for that. It runs the OnClearFields, ClearDeletedFlag and OnAfterMove hooks
 * around adds, null-setting and moves. The same object can list the connection's tables:
 * InitTableCatalog clears the five catalog columns and their parameters and switches field
 * exchange to them, then OpenTableCatalog opens the listing. SafeUpdate shows update errors and
 * returns FALSE, but rethrows a lost connection.
 */
#include "database/CExtRecordset.h"

#include "database/CDynaDatabase.h"
#include "database/DatabaseErrors.h"
#include "framework/core/Profile.h"

// Without a profile value the server kind is "MICROSOFT JET".
CExtRecordset::CExtRecordset(CDatabase* pDatabase)
    : CDynaRecordset(pDatabase),
      m_strDbms(AfxGetProfileString("Data Transfer Parameters", "Database Server", "MICROSOFT JET"))
{
}

CExtRecordset::~CExtRecordset()
{
    try
    {
        if (IsOpen())
            Close();
    }
    catch (...)
    {
        // A destructor never throws.
    }
}

BOOL CExtRecordset::Open(UINT nOpenType, const char* lpszSQL, DWORD dwOptions)
{
    if (!m_pDatabase)
        return FALSE;
    // Only a CDynaDatabase with m_bForceDynaset set overrides the requested type; any other
    // connection gets nOpenType as given.
    auto* pDynaDatabase = dynamic_cast<CDynaDatabase*>(m_pDatabase);
    if (pDynaDatabase && pDynaDatabase->m_bForceDynaset)
        return CDynaRecordset::Open(dynaset, lpszSQL, dwOptions);
    return CDynaRecordset::Open(nOpenType, lpszSQL, dwOptions);
}

void CExtRecordset::AddNew()
{
    CDynaRecordset::AddNew();
    OnClearFields();
    ClearDeletedFlag();
}

BOOL CExtRecordset::Update()
{
    return CDynaRecordset::Update();
}

void CExtRecordset::DoFieldExchange(CFieldExchange* pFX)
{
    // Nothing is bound until InitTableCatalog has switched the set to catalog mode.
    if (!m_bCatalog)
        return;
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_Text(pFX, "table_qualifier", m_strCatalogQualifier, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "table_owner", m_strCatalogOwner, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "table_name", m_strCatalogTable, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "table_type", m_strCatalogType, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "remarks", m_strCatalogRemarks, 255, SQL_VARCHAR, 0);
}

void CExtRecordset::Serialize(CArchive&) {}

void CExtRecordset::MoveRelative(long nRows)
{
    // BOF and EOF together mean the result has no rows.
    if (IsBOF() && IsEOF())
    {
        // An empty result: only the pending AddNew or Edit is given up, as a move would.
        if (GetEditMode() != noMode)
            CancelUpdate();
        return;
    }
    Move(nRows, SQL_FETCH_RELATIVE);
    // OnAfterMove runs only when the move lands on a record and m_bNoAfterMove is not set.
    if (!m_bNoAfterMove && !IsBOF() && !IsEOF())
        OnAfterMove();
}

BOOL CExtRecordset::SafeUpdate()
{
    // With no pending AddNew or Edit, Update is not called at all.
    if (GetEditMode() == noMode)
        return FALSE;
    try
    {
        Update();
    }
    catch (const CDBException& e)
    {
        // A lost connection fails the caller's next statement as well: the caller tells it, once.
        if (e.IsConnectionLost())
            throw;
        TaskModalMessageBox(nullptr, DatabaseErrorText(e), "", MB_ICONWARNING);
        return FALSE;
    }
    return TRUE;
}

void CExtRecordset::SetFieldNull(void* pv, BOOL bNull)
{
    CDynaRecordset::SetFieldNull(pv, bNull);
    // Only the null-pointer form, which covers every field, runs OnClearFields.
    if (!pv)
        OnClearFields();
}

void CExtRecordset::InitTableCatalog()
{
    m_strCatalogQualifier.Empty();
    m_strCatalogOwner.Empty();
    m_strCatalogTable.Empty();
    m_strCatalogType.Empty();
    m_strCatalogRemarks.Empty();
    m_strQualifierParam.Empty();
    m_strOwnerParam.Empty();
    m_strTableParam.Empty();
    m_strTypeParam.Empty();
    // Five matches the five catalog columns bound in DoFieldExchange.
    m_nFields = 5;
    m_bCatalog = TRUE;
}

BOOL CExtRecordset::OpenTableCatalog(UINT nOpenType, const char*, DWORD)
{
    // Like Open: no connection, no statement, nothing listed.
    if (m_pDatabase == nullptr)
        return FALSE;
    // The four parameter strings are those emptied by InitTableCatalog unless set in between; the
    // SQL and option arguments are ignored.
    return OpenTableCatalogue(nOpenType, m_strQualifierParam, m_strOwnerParam, m_strTableParam,
                              m_strTypeParam);
}

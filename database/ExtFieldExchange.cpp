/*
 * Wraps the framework's record field exchange calls for CExtRecordset. Empty text is stored as
 * null, number text is reread in the fixup step, and long binary columns can be left unfetched. A
 * message box helper is always task modal.
 */
#include "database/CExtRecordset.h"

#include "framework/core/UiHooks.h"

void RFX_TextField(CFieldExchange* pFX, const char* szName, CString& value, int nMaxLength,
                   int nColumnType)
{
    RFX_Text(pFX, szName, value, nMaxLength, nColumnType, 0);
}

void RFX_TextOrNull(CFieldExchange* pFX, const char* szName, CString& value, int nMaxLength,
                    int nColumnType, short nScale)
{
    RFX_Text(pFX, szName, value, nMaxLength, nColumnType, nScale);
    // On the update binding, an empty text goes to the server as null rather than as an empty
    // string.
    if (pFX->m_nOperation == CFieldExchange::BindFieldForUpdate && value.IsEmpty())
        pFX->m_prs->SetFieldNull(&value);
}

void RFX_NumberText(CFieldExchange* pFX, const char* szName, CFormattedNumber& value,
                    int nMaxLength, int nColumnType, short nScale)
{
    RFX_TextOrNull(pFX, szName, value.m_strText, nMaxLength, nColumnType, nScale);
    // Only in fixup and for a non-null column is the fetched text read into the number.
    if (pFX->m_nOperation != CFieldExchange::Fixup || pFX->m_prs->IsFieldNull(&value.m_strText))
        return;
    value.ReadDatabaseText();
}

void RFX_TimestampField(CFieldExchange* pFX, const char* szName, TIMESTAMP_STRUCT& value)
{
    RFX_Date(pFX, szName, value);
}

void RFX_LongBinaryField(CFieldExchange* pFX, const char* szName, CLongBinary& value, int)
{
    if (pFX->m_nOperation == CFieldExchange::Fixup)
    {
        auto* pSet = dynamic_cast<CExtRecordset*>(pFX->m_prs);
        // Fixup skips the column only for a CExtRecordset whose long binary binding is off; any
        // other recordset still exchanges it.
        if (pSet && !pSet->m_bBindLongBinary)
            return;
    }
    RFX_LongBinary(pFX, szName, value);
}

int TaskModalMessageBox(CWnd*, const char* lpszText, const char* lpszCaption, UINT nType)
{
    if (!(nType & MB_TASKMODAL))
        nType |= MB_TASKMODAL;
    // The window argument is ignored, so the box has no owner.
    return MessageBox(nullptr, lpszText, lpszCaption, nType);
}

/*
 * Reads one text through a snapshot recordset whose single output column is bound by the name
 * VALUE. A value comes back only for a non-null first row.
 */
#include "database/ServerValue.h"

#include "framework/db/CRecordset.h"

namespace
{
class CServerValueSet : public CRecordset
{
public:
    using CRecordset::CRecordset;
    CString m_strValue;
    void DoFieldExchange(CFieldExchange* pFX) override
    {
        pFX->SetFieldType(CFieldExchange::outputColumn);
        RFX_Text(pFX, "VALUE", m_strValue);
    }
};
} // namespace

std::optional<CString> ReadServerValue(CDatabase* pDatabase, const char* pszSQL)
{
    CServerValueSet set(pDatabase);
    set.Open(CRecordset::snapshot, pszSQL);
    std::optional<CString> value;
    // IsEOF right after Open means the statement returned no row.
    if (!set.IsEOF() && !set.IsFieldNull(&set.m_strValue))
        value = set.m_strValue;
    set.Close();
    return value;
}

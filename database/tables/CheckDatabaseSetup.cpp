#include "database/tables/CheckDatabaseSetup.h"

#include "database/CDynaDatabase.h"
#include "database/tables/WellTables.h"
#include "framework/core/QuitMessage.h"
#include "framework/db/CDBException.h"

namespace
{
constexpr const char kRequiredVersion[] = "2018";

BOOL RefuseDatabase(const CString& strText)
{
    TaskModalMessageBox(nullptr, strText, "Security Error", MB_ICONERROR);
    PostQuitMessage(0);
    return FALSE;
}
} // namespace

BOOL CheckDatabaseSetup(CDynaDatabase* pDatabase)
{
    if (pDatabase == nullptr)
        return TRUE;

    CSystemSetupSet setup(nullptr);
    setup.m_pDatabase = pDatabase;
    BOOL bOpen = FALSE;
    try
    {
        bOpen = setup.Open(CRecordset::snapshot, nullptr, CRecordset::none);
    }
    catch (const CDBException&)
    {
        // A database without the set-up table has no set-up row either; going on would only fail
        // later and less clearly.
        bOpen = FALSE;
    }
    if (!bOpen || (setup.IsBOF() && setup.IsEOF()))
        return RefuseDatabase("Missing Database Setup.");

    const CString strVersion = setup.m_KVDM_VERSION_NO;
    setup.Close();
    if (strVersion != kRequiredVersion)
        return RefuseDatabase("Failed to access " + strVersion +
                              " Database from 2018 Application.\nPlease update your Database");
    return TRUE;
}

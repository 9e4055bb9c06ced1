#include "database/tables/TableSupport.h"

#include "database/DatabaseErrors.h"
#include "framework/db/CDBException.h"

BOOL AssignNextIDFrom(CExtRecordset& maxSet, const CFormattedNumber& maxID, CFormattedNumber& id)
{
    try
    {
        // A set that does not open has read nothing: numbering from 1 would repeat a stored ID.
        if (!maxSet.Open(CRecordset::snapshot, nullptr, CRecordset::none))
            return FALSE;
        double dNext = 1;
        if (!maxSet.IsBOF() && !maxSet.IsEOF())
            dNext = maxID.GetValueOr(0) + 1; // MAX over no rows is NULL: the first ID is 1
        maxSet.Close();
        id.SetValue(dNext);
        return TRUE;
    }
    catch (const CDBException& e)
    {
        // A lost connection fails the caller's next statement as well: the caller tells it, once.
        if (e.IsConnectionLost())
            throw;
        TaskModalMessageBox(nullptr, DatabaseErrorText(e), "", MB_ICONWARNING);
        return FALSE;
    }
}

#include "database/DatabaseErrors.h"

namespace
{
// The driver's text without its line breaks at either end.
CString ReasonOf(const CException& e)
{
    CString strReason = e.GetErrorText();
    strReason.Trim();
    return strReason;
}
} // namespace

CString ConnectionLostText(const CDBException& e)
{
    CString strText = "The connection to the database was lost.";
    const CString strReason = ReasonOf(e);
    if (!strReason.IsEmpty())
        strText += "\n" + strReason;
    strText += "\nRestart the program to connect again.";
    return strText;
}

BOOL ShowDatabaseError(const CDBException& e, const CString& strText, const CString& strCaption,
                       UINT nType)
{
    if (e.IsConnectionLost())
    {
        ::MessageBox(nullptr, ConnectionLostText(e), "Database Message", MB_OK | MB_ICONERROR);
        return TRUE;
    }
    ::MessageBox(nullptr, strText, strCaption, nType);
    return FALSE;
}

CString LoginFailureText(const CString& strText, const CException& e, const CString& strPassword)
{
    const CString strReason = ReasonOf(e);
    CString strKept;
    int nStart = 0;
    while (nStart <= strReason.GetLength())
    {
        int nEnd = strReason.Find('\n', nStart);
        if (nEnd < 0)
            nEnd = strReason.GetLength();
        CString strLine = strReason.Mid(nStart, nEnd - nStart);
        strLine.Trim();
        if (!strLine.IsEmpty() && (strPassword.IsEmpty() || strLine.Find(strPassword) < 0))
            strKept += (strKept.IsEmpty() ? "" : "\n") + strLine;
        nStart = nEnd + 1;
    }
    return strKept.IsEmpty() ? strText : strText + "\n" + strKept;
}

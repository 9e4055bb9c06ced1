#include "database/DatabaseErrors.h"

namespace
{
// The user interface runs on one thread: the scopes of CSingleLostConnectionBox need no lock.
int g_nSingleBoxScopes = 0;
bool g_bLostConnectionShown = false;

// The driver's text without its line breaks at either end.
CString ReasonOf(const CException& e)
{
    CString strReason = e.GetErrorText();
    strReason.Trim();
    return strReason;
}
} // namespace

CSingleLostConnectionBox::CSingleLostConnectionBox()
{
    ++g_nSingleBoxScopes;
}

CSingleLostConnectionBox::~CSingleLostConnectionBox()
{
    if (--g_nSingleBoxScopes == 0)
        g_bLostConnectionShown = false;
}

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
        if (g_nSingleBoxScopes == 0 || !g_bLostConnectionShown)
            ::MessageBox(nullptr, ConnectionLostText(e), "Database Message", MB_OK | MB_ICONERROR);
        g_bLostConnectionShown = g_nSingleBoxScopes > 0;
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

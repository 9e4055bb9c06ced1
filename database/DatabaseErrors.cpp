#include "database/DatabaseErrors.h"

#include <set>
#include <string>

namespace
{
// The user interface runs on one thread: the scopes of CSingleLostConnectionBox need no lock.
int g_nSingleBoxScopes = 0;
bool g_bLostConnectionShown = false;

// A line that says something: it holds a letter or a digit. Bytes of another script (above
// ASCII) count as letters.
bool HasWord(const CString& strLine)
{
    for (int i = 0; i < strLine.GetLength(); ++i)
    {
        const auto c = static_cast<unsigned char>(strLine[i]);
        if (c >= 0x80 || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'))
            return true;
    }
    return false;
}
} // namespace

CString DriverReasonText(const CString& strDriverText, const CString& strLeaveOut)
{
    CString strKept;
    std::set<std::string> seen;
    int nStart = 0;
    while (nStart <= strDriverText.GetLength())
    {
        int nEnd = strDriverText.Find('\n', nStart);
        if (nEnd < 0)
            nEnd = strDriverText.GetLength();
        CString strLine = strDriverText.Mid(nStart, nEnd - nStart);
        strLine.Trim();
        if (HasWord(strLine) && (strLeaveOut.IsEmpty() || strLine.Find(strLeaveOut) < 0) &&
            seen.insert(strLine.Str()).second)
            strKept += (strKept.IsEmpty() ? "" : "\n") + strLine;
        nStart = nEnd + 1;
    }
    return strKept;
}

CString WithDriverReason(const CString& strText, const CString& strDriverText,
                         const CString& strLeaveOut)
{
    const CString strReason = DriverReasonText(strDriverText, strLeaveOut);
    return strReason.IsEmpty() ? strText : strText + "\n" + strReason;
}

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
    return WithDriverReason("The connection to the database was lost.", e.GetErrorText()) +
           "\nRestart the program to connect again.";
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
    return WithDriverReason(strText, e.GetErrorText(), strPassword);
}

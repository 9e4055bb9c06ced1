#include "database/DatabaseErrors.h"

#include "database/SecretMask.h"
#include "database/StatementEcho.h"
#include "framework/core/TextEncoding.h"

#include <set>
#include <string>
#include <vector>

namespace
{
// The user interface runs on one thread: the scopes of CSingleLostConnectionBox need no lock.
int g_nSingleBoxScopes = 0;
bool g_bLostConnectionShown = false;

// strText, then the reason on the lines after it; strText alone when the reason says nothing.
CString WithReason(const CString& strText, const CString& strReason)
{
    return strReason.IsEmpty() ? strText : strText + "\n" + strReason;
}
} // namespace

CString DriverReasonText(const CString& strDriverText, const CString& strSecret,
                         const std::vector<CDBStatementSent>& statementsSent)
{
    // Masked first, on the driver's own bytes; then what the driver repeats of the statements is
    // taken out, which the mask may have changed only where the secret stood in a statement.
    const CString strText =
        WithoutStatementsSent(MaskSecret(strDriverText, strSecret), statementsSent);
    CString strKept;
    std::set<std::string> seen;
    int nStart = 0;
    while (nStart <= strText.GetLength())
    {
        int nEnd = strText.Find('\n', nStart);
        if (nEnd < 0)
            nEnd = strText.GetLength();
        CString strLine = strText.Mid(nStart, nEnd - nStart);
        nStart = nEnd + 1;
        strLine.Trim();
        // psqlODBC joins the server's message and its own with ";" and a line break: the ";"
        // says nothing, and would keep two records that say the same apart.
        if (!strLine.IsEmpty() && strLine[strLine.GetLength() - 1] == ';')
        {
            strLine = strLine.Left(strLine.GetLength() - 1);
            strLine.TrimRight();
        }
        if (!HasWordCharacter(strLine) || !seen.insert(strLine.Str()).second)
            continue;
        // The server's text in UTF-8 (a login fails before the program's encoding is set up) is
        // given in the program's Windows-1252 by its characters.
        if (IsUtf8BeyondAscii(strLine.Str()))
        {
            std::string converted;
            Utf8ToWindows1252(strLine.Str(), converted);
            strLine = CString(converted.c_str());
        }
        strKept += (strKept.IsEmpty() ? "" : "\n") + strLine;
    }
    return strKept;
}

CString DriverReasonText(const CDBException& e)
{
    return DriverReasonText(e.GetErrorText(), CString(), e.m_statementsSent);
}

CString WithDriverReason(const CString& strText, const CString& strDriverText,
                         const CString& strSecret)
{
    return WithReason(strText, DriverReasonText(strDriverText, strSecret));
}

CString WithDriverReason(const CString& strText, const CDBException& e)
{
    return WithReason(strText, DriverReasonText(e));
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
    // An embedded database's file that was moved, replaced or made read-only: putting it back
    // makes the connection work again, with no restart.
    if (e.IsDatabaseFileUnusable() && !e.IsSessionEnded())
        return WithDriverReason("The database file cannot be read or written.", e) +
               "\nCheck that the file is in its place and can be written, then try again.";
    // The reason in whatever language the server speaks: the driver's words tell an
    // administrator why the session ended.
    return WithDriverReason("The connection to the database was lost.", e) +
           "\nRestart the program to connect again.";
}

CString DatabaseErrorText(const CDBException& e)
{
    if (e.IsConnectionLost())
        return ConnectionLostText(e);
    const CString strReason = DriverReasonText(e);
    if (!strReason.IsEmpty())
        return strReason;
    // Nothing of the driver's text was left to show (it only quoted the statement): the box
    // still says what failed.
    CString strText = "The database reported an error";
    if (!e.m_strSqlState.IsEmpty())
        strText += " (state " + e.m_strSqlState + ")";
    return strText + ".";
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

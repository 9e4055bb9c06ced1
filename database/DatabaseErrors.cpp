#include "database/DatabaseErrors.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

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

// Masks every occurrence of each secret in strText, in any case and overlapping ones too: each
// stretch of text that an occurrence covers becomes one mask, so neither the secret nor its length
// shows. The mask shares no character with a secret, so it cannot join with the text around it
// into a new occurrence; when the secrets hold a character of every mask, nothing of the text is
// kept.
CString MaskSecrets(const CString& strText, const std::vector<std::string>& secrets)
{
    auto lower = [](unsigned char c) { return static_cast<char>(std::tolower(c)); };
    auto folded = [&](const std::string& s)
    {
        std::string result(s.size(), '\0');
        std::transform(s.begin(), s.end(), result.begin(), lower);
        return result;
    };
    const std::string& text = strText.Str();
    const std::string foldedText = folded(text);
    std::vector<bool> covered(text.size(), false);
    bool bAny = false;
    std::string allSecrets;
    for (const std::string& secret : secrets)
    {
        if (secret.empty())
            continue;
        const std::string foldedSecret = folded(secret);
        allSecrets += foldedSecret;
        for (size_t nAt = foldedText.find(foldedSecret); nAt != std::string::npos;
             nAt = foldedText.find(foldedSecret, nAt + 1))
        {
            std::fill_n(covered.begin() + static_cast<std::ptrdiff_t>(nAt), secret.size(), true);
            bAny = true;
        }
    }
    if (!bAny)
        return strText;
    const char* pszMask = nullptr;
    for (const char* pszCandidate : {"***", "###", "???"})
        if (allSecrets.find(*pszCandidate) == std::string::npos)
        {
            pszMask = pszCandidate;
            break;
        }
    if (pszMask == nullptr)
        return CString();
    std::string masked;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (!covered[i])
            masked += text[i];
        else if (i == 0 || !covered[i - 1])
            masked += pszMask;
    }
    return CString(masked.c_str());
}
} // namespace

CString DriverReasonText(const CString& strDriverText, const CString& strSecret)
{
    // A connect string's value travels braced, with each "}" doubled: a driver that repeats the
    // connect string shows the secret in that form.
    std::vector<std::string> secrets{strSecret.Str()};
    CString strBraced = strSecret;
    if (strBraced.Replace("}", "}}") > 0)
        secrets.push_back(strBraced.Str());
    const CString strText = MaskSecrets(strDriverText, secrets);
    CString strKept;
    std::set<std::string> seen;
    int nStart = 0;
    while (nStart <= strText.GetLength())
    {
        int nEnd = strText.Find('\n', nStart);
        if (nEnd < 0)
            nEnd = strText.GetLength();
        CString strLine = strText.Mid(nStart, nEnd - nStart);
        strLine.Trim();
        if (HasWord(strLine) && seen.insert(strLine.Str()).second)
            strKept += (strKept.IsEmpty() ? "" : "\n") + strLine;
        nStart = nEnd + 1;
    }
    return strKept;
}

CString WithDriverReason(const CString& strText, const CString& strDriverText,
                         const CString& strSecret)
{
    const CString strReason = DriverReasonText(strDriverText, strSecret);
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

CString DatabaseErrorText(const CDBException& e)
{
    return e.IsConnectionLost() ? ConnectionLostText(e) : DriverReasonText(e.GetErrorText());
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

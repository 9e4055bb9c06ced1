#include "database/DatabaseErrors.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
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

// Whether text at nAt begins with a statement's first word (in any case) followed by a blank or a
// parenthesis: the start of a statement that a driver repeats.
bool StartsStatement(const std::string& text, size_t nAt)
{
    static const char* const kFirstWords[] = {
        "select", "insert", "update",   "delete",   "create",    "alter",   "drop",
        "with",   "begin",  "commit",   "rollback", "savepoint", "release", "set",
        "show",   "values", "truncate", "declare",  "fetch",     "grant",   "call"};
    for (const char* pszWord : kFirstWords)
    {
        const size_t nLength = std::strlen(pszWord);
        if (text.size() <= nAt + nLength)
            continue;
        bool bSame = true;
        for (size_t i = 0; i < nLength && bSame; ++i)
            bSame = std::tolower(static_cast<unsigned char>(text[nAt + i])) == pszWord[i];
        const char chAfter = text[nAt + nLength];
        if (bSame && (chAfter == ' ' || chAfter == '\t' || chAfter == '('))
            return true;
    }
    return false;
}

// A line without what the driver repeats of the statement it was given: a box shows the reason,
// never the statement, which may run to many lines and means nothing to the user. A quoted
// statement ("Failed to send 'SELECT ...'") and the quoted rest of a statement after "near " (a
// syntax error's place) keep their quotes around "..."; a statement cut without its closing quote
// is elided to the end of the line. A line that only shows where in the statement an error lies
// ("LINE 1: SELECT ...") is left out.
CString WithoutStatementText(const CString& strLine)
{
    const std::string& line = strLine.Str();
    if (line.compare(0, 5, "LINE ") == 0)
    {
        size_t i = 5;
        while (i < line.size() && line[i] >= '0' && line[i] <= '9')
            ++i;
        if (i > 5 && i < line.size() && line[i] == ':')
            return CString();
    }
    std::string kept;
    size_t nDone = 0;
    for (size_t nQuote = line.find_first_of("'\"", nDone); nQuote != std::string::npos;
         nQuote = line.find_first_of("'\"", nDone))
    {
        const char chQuote = line[nQuote];
        const size_t nStart = nQuote + 1;
        size_t nClose = line.rfind(chQuote);
        if (nClose <= nQuote)
            nClose = std::string::npos;
        const std::string_view before(line.data(), nQuote);
        const bool bAfterNear =
            before.size() >= 5 && (before.substr(before.size() - 5) == "near " ||
                                   before.substr(before.size() - 5) == "NEAR ");
        const size_t nEnd = nClose == std::string::npos ? line.size() : nClose;
        const std::string_view quoted(line.data() + nStart, nEnd - nStart);
        const bool bStatement =
            StartsStatement(line, nStart) ||
            (bAfterNear && quoted.find_first_of(" \t") != std::string_view::npos);
        if (!bStatement)
        {
            kept.append(line, nDone, nStart - nDone);
            nDone = nStart;
            continue;
        }
        kept.append(line, nDone, nStart - nDone);
        kept += "...";
        if (nClose == std::string::npos)
            return CString(kept.c_str());
        kept += chQuote;
        nDone = nClose + 1;
    }
    kept.append(line, nDone, std::string::npos);
    return CString(kept.c_str());
}

// A character that belongs to a word: a letter, a digit or "_", and bytes of another script
// (above ASCII).
bool IsWordChar(char ch)
{
    const auto c = static_cast<unsigned char>(ch);
    return c >= 0x80 || c == '_' || (c >= '0' && c <= '9') ||
           ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
}

// Masks each occurrence of a secret in strText that stands whole, in any case: where the secret
// begins or ends with a word character, the text beside it there is not one, so a quoted value, a
// value after "=" and one between blanks or punctuation are masked, and letters inside a longer
// word are not (a one-letter password must not star every such letter of the reason, nor show the
// password letter by letter). Overlapping occurrences become one mask, so neither the secret nor
// its length shows. The mask shares no character with a secret, so it cannot join with the text
// around it into a new occurrence; when the secrets hold a character of every mask, nothing of the
// text is kept.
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
        const bool bWordAtStart = IsWordChar(secret.front());
        const bool bWordAtEnd = IsWordChar(secret.back());
        for (size_t nAt = foldedText.find(foldedSecret); nAt != std::string::npos;
             nAt = foldedText.find(foldedSecret, nAt + 1))
        {
            const size_t nEnd = nAt + secret.size();
            if ((bWordAtStart && nAt > 0 && IsWordChar(text[nAt - 1])) ||
                (bWordAtEnd && nEnd < text.size() && IsWordChar(text[nEnd])))
                continue;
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
        strLine = WithoutStatementText(strLine);
        // psqlODBC joins the server's message and its own with ";" and a line break: the ";"
        // says nothing, and would keep two records that say the same apart.
        if (!strLine.IsEmpty() && strLine[strLine.GetLength() - 1] == ';')
        {
            strLine = strLine.Left(strLine.GetLength() - 1);
            strLine.TrimRight();
        }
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
    // A failure that only the driver's answer afterwards showed to be a lost connection may carry
    // words about a step of the driver's own ("internal SAVEPOINT failed"), which tell the user
    // nothing: the reason is then given only when it speaks of the connection or the server.
    CString strReason = e.GetErrorText();
    if (e.m_bConnectionDead && !CDBException::IsConnectionLostState(e.m_strSqlState) &&
        !e.m_bLaterRecordLostConnection)
    {
        CString strFolded = strReason;
        strFolded.MakeLower();
        if (strFolded.Find("connection") < 0 && strFolded.Find("server") < 0 &&
            strFolded.Find("terminat") < 0)
            strReason.Empty();
    }
    return WithDriverReason("The connection to the database was lost.", strReason) +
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

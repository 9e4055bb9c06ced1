#include "database/DatabaseErrors.h"

#include "database/SecretMask.h"
#include "framework/core/TextEncoding.h"

#include <algorithm>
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

// A line that says something: it holds a letter or a digit, of any script.
bool HasWord(const CString& strLine)
{
    return HasWordCharacter(strLine);
}

char FoldAscii(char ch)
{
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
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
            bSame = FoldAscii(text[nAt + i]) == pszWord[i];
        const char chAfter = text[nAt + nLength];
        if (bSame && (chAfter == ' ' || chAfter == '\t' || chAfter == '('))
            return true;
    }
    return false;
}

// Whether the quote at nQuote closes a statement that a driver quoted: nothing follows it on the
// line but blanks and the ";" with which psqlODBC joins two messages, or MariaDB's " at line n"
// after the rest of a statement.
bool ClosesStatement(const std::string& line, size_t nQuote)
{
    size_t nAfter = nQuote + 1;
    if (line.compare(nAfter, 9, " at line ") == 0)
    {
        nAfter += 9;
        const size_t nDigits = nAfter;
        while (nAfter < line.size() && line[nAfter] >= '0' && line[nAfter] <= '9')
            ++nAfter;
        if (nAfter == nDigits)
            return false;
    }
    return line.find_first_not_of("; \t\r", nAfter) == std::string::npos;
}

// The last quote chQuote of the line after nFrom that closes a statement; npos when none does.
size_t StatementClose(const std::string& line, size_t nFrom, char chQuote)
{
    const size_t nClose = line.rfind(chQuote);
    return nClose != std::string::npos && nClose >= nFrom && ClosesStatement(line, nClose)
               ? nClose
               : std::string::npos;
}

// What a line keeps of its text once what the driver repeats of the statement it was given is
// taken out: a box shows the reason, never the statement, which may run to many lines, hold the
// values being written, and means nothing to the user.
struct LineWithoutStatement
{
    CString strKept;
    // The line only told the statement the driver was handling ("Failed to send '...'"): once
    // the statement is out, it says nothing else.
    bool bOnlyStatement = false;
    // The quote of a statement that the line leaves open, '\0' when none: the statement goes on
    // in the lines after it (its own line breaks, or the driver's next record when the message
    // was longer than a record).
    char chOpenQuote = '\0';
};

// A quoted statement ("Failed to send 'SELECT ...'"), and the quoted rest of a statement after
// "near " (a syntax error's place), are taken out up to their closing quote: the last quote of
// their kind on the line, where nothing but " at line n" or the end of the line follows (a
// statement holds quotes of its own around its literals and names). Each keeps its quotes around
// "...". With no such quote the statement is cut or goes on in the next lines: nothing more of
// the line is kept. A line that only shows where in the statement an error lies ("LINE 1:
// SELECT ...") is left out.
LineWithoutStatement WithoutStatementText(const CString& strLine)
{
    LineWithoutStatement result;
    const std::string& line = strLine.Str();
    if (line.compare(0, 5, "LINE ") == 0)
    {
        size_t i = 5;
        while (i < line.size() && line[i] >= '0' && line[i] <= '9')
            ++i;
        if (i > 5 && i < line.size() && line[i] == ':')
            return result;
    }
    std::string kept;
    size_t nDone = 0;
    for (size_t nQuote = line.find_first_of("'\"", nDone); nQuote != std::string::npos;
         nQuote = line.find_first_of("'\"", nDone))
    {
        const char chQuote = line[nQuote];
        const size_t nStart = nQuote + 1;
        kept.append(line, nDone, nStart - nDone);
        nDone = nStart;
        const size_t nClose = StatementClose(line, nStart, chQuote);
        const bool bFirstWord = StartsStatement(line, nStart);
        if (!bFirstWord)
        {
            const std::string_view before(line.data(), nQuote);
            const bool bAfterNear =
                before.size() >= 5 && (before.substr(before.size() - 5) == "near " ||
                                       before.substr(before.size() - 5) == "NEAR ");
            const size_t nLast = line.rfind(chQuote);
            const size_t nEnd = nLast > nQuote ? nLast : line.size();
            if (!bAfterNear ||
                std::string_view(line.data() + nStart, nEnd - nStart).find_first_of(" \t") ==
                    std::string_view::npos)
                continue;
        }
        kept += "...";
        // A statement that ends its line was all the line was about.
        result.bOnlyStatement =
            bFirstWord && (nClose == std::string::npos ||
                           line.find_first_not_of("; \t\r", nClose + 1) == std::string::npos);
        if (nClose == std::string::npos)
        {
            result.chOpenQuote = chQuote;
            result.strKept = CString(kept.c_str());
            return result;
        }
        kept += chQuote;
        nDone = nClose + 1;
    }
    kept.append(line, nDone, std::string::npos);
    result.strKept = CString(kept.c_str());
    return result;
}
} // namespace

CString DriverReasonText(const CString& strDriverText, const CString& strSecret)
{
    const CString strText = MaskSecret(strDriverText, strSecret);
    CString strKept;
    std::set<std::string> seen;
    // The quote of a statement that a line before left open: the lines up to the one that closes
    // it are the statement's.
    char chOpenQuote = '\0';
    int nStart = 0;
    while (nStart <= strText.GetLength())
    {
        int nEnd = strText.Find('\n', nStart);
        if (nEnd < 0)
            nEnd = strText.GetLength();
        CString strLine = strText.Mid(nStart, nEnd - nStart);
        nStart = nEnd + 1;
        if (chOpenQuote != '\0')
        {
            if (StatementClose(strLine.Str(), 0, chOpenQuote) != std::string::npos)
                chOpenQuote = '\0';
            continue;
        }
        strLine.Trim();
        const LineWithoutStatement without = WithoutStatementText(strLine);
        chOpenQuote = without.chOpenQuote;
        if (without.bOnlyStatement)
            continue;
        strLine = without.strKept;
        // psqlODBC joins the server's message and its own with ";" and a line break: the ";"
        // says nothing, and would keep two records that say the same apart.
        if (!strLine.IsEmpty() && strLine[strLine.GetLength() - 1] == ';')
        {
            strLine = strLine.Left(strLine.GetLength() - 1);
            strLine.TrimRight();
        }
        if (HasWord(strLine) && seen.insert(strLine.Str()).second)
            strKept += (strKept.IsEmpty() ? "" : "\n") + strLine;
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
    // An embedded database's file that was moved, replaced or made read-only: putting it back
    // makes the connection work again, with no restart.
    if (e.IsDatabaseFileUnusable() && !e.IsSessionEnded())
        return WithDriverReason("The database file cannot be read or written.", e.GetErrorText()) +
               "\nCheck that the file is in its place and can be written, then try again.";
    // The driver may word the failure that showed the session ended as a step of its own
    // ("internal SAVEPOINT failed"), which tells the user nothing: the reason is given only when
    // it speaks of the connection or the server.
    CString strReason = e.GetErrorText();
    CString strFolded = strReason;
    strFolded.MakeLower();
    if (strFolded.Find("connection") < 0 && strFolded.Find("server") < 0 &&
        strFolded.Find("terminat") < 0 && strFolded.Find("broken pipe") < 0)
        strReason.Empty();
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

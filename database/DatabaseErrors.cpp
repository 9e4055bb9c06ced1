#include "database/DatabaseErrors.h"

#include "database/StatementEcho.h"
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

// A character of the text: where it starts, how many bytes it takes, and whether it belongs to a
// word (a letter, a digit or "_" of any script) or stands between words (punctuation, a symbol, a
// space, a byte that does not decode).
struct TextChar
{
    size_t nAt;
    size_t nLength;
    bool bWord;
};

// Code points above ASCII that stand between words: the punctuation, spaces and symbols that
// messages use, in every script the servers translate their messages into. A small table of our
// own rather than the C library's classification, which follows the locale the program runs in
// (and the locale data installed): what is masked must not change with the user's environment.
// Every other code point counts as a letter, a digit or a mark that joins the letter before it,
// so that the words of any script stay whole.
struct CodeRange
{
    char32_t first;
    char32_t last;
};
constexpr CodeRange kBetweenWords[] = {
    {0x0080, 0x00A9},   // C1 controls, no-break space, Latin-1 punctuation and signs
    {0x00AB, 0x00B4},   // (the feminine ordinal before these and the micro sign after them are
    {0x00B6, 0x00B9},   // letters, and so is the masculine ordinal)
    {0x00BB, 0x00BF},   // guillemet, fractions, inverted question mark
    {0x00D7, 0x00D7},   // multiplication sign
    {0x00F7, 0x00F7},   // division sign
    {0x02D2, 0x02DF},   // modifier symbols (small tilde)
    {0x037E, 0x037E},   // Greek question mark
    {0x0387, 0x0387},   // Greek ano teleia
    {0x055A, 0x055F},   // Armenian punctuation
    {0x0589, 0x058A},   // Armenian full stop and hyphen
    {0x05BE, 0x05BE},   // Hebrew maqaf
    {0x05C0, 0x05C0},   // Hebrew paseq
    {0x05C3, 0x05C3},   // Hebrew sof pasuq
    {0x05C6, 0x05C6},   // Hebrew nun hafukha
    {0x05F3, 0x05F4},   // Hebrew geresh and gershayim
    {0x0600, 0x060F},   // Arabic signs, comma, date separator
    {0x061B, 0x061F},   // Arabic semicolon, question mark
    {0x066A, 0x066D},   // Arabic percent sign, separators, five-pointed star
    {0x06D4, 0x06D4},   // Arabic full stop
    {0x0964, 0x0965},   // Devanagari danda
    {0x0970, 0x0970},   // Devanagari abbreviation sign
    {0x0E3F, 0x0E3F},   // Thai baht sign
    {0x0E4F, 0x0E4F},   // Thai fongman
    {0x0E5A, 0x0E5B},   // Thai angkhankhu, khomut
    {0x10FB, 0x10FB},   // Georgian paragraph separator
    {0x1360, 0x1368},   // Ethiopic punctuation
    {0x1680, 0x1680},   // Ogham space
    {0x17D4, 0x17D6},   // Khmer punctuation
    {0x17D8, 0x17DB},   // Khmer punctuation, riel sign
    {0x1800, 0x180A},   // Mongolian punctuation
    {0x2000, 0x2BFF},   // spaces, quotes, dashes, currency, arrows, mathematical and other symbols
    {0x2E00, 0x2E7F},   // supplemental punctuation
    {0x3000, 0x3004},   // ideographic space, CJK punctuation and symbols
    {0x3008, 0x3020},   // CJK brackets and symbols (the iteration and closing marks and the
    {0x3030, 0x3030},   // Hangzhou numerals between these are letters)
    {0x3036, 0x303A},   // CJK symbols
    {0x303D, 0x303F},   // CJK symbols
    {0x30FB, 0x30FB},   // Katakana middle dot
    {0xE000, 0xF8FF},   // private use: a meaning of its own, not a letter of ours
    {0xFD3E, 0xFD3F},   // ornate parentheses
    {0xFE10, 0xFE1F},   // vertical forms
    {0xFE30, 0xFE6F},   // CJK compatibility forms, small form variants
    {0xFEFF, 0xFEFF},   // zero-width no-break space
    {0xFF00, 0xFF0F},   // fullwidth punctuation
    {0xFF1A, 0xFF20},   // fullwidth punctuation
    {0xFF3B, 0xFF40},   // fullwidth punctuation
    {0xFF5B, 0xFF65},   // fullwidth and halfwidth punctuation
    {0xFFE0, 0xFFFF},   // fullwidth signs, specials (the replacement character)
    {0x1F000, 0x1FBFF}, // game symbols, pictographs, emoji
    {0xF0000, 0x10FFFF} // private use planes
};

bool IsWordCodePoint(char32_t cp)
{
    if (cp < 0x80)
        return cp == '_' || (cp >= '0' && cp <= '9') || ((cp | 0x20) >= 'a' && (cp | 0x20) <= 'z');
    for (const CodeRange& range : kBetweenWords)
        if (cp >= range.first && cp <= range.last)
            return false;
    return true;
}

// The characters of a driver's text or a password. Drivers give UTF-8, while the system's own
// text (and a driver that passes it on) is Windows-1252: a well-formed UTF-8 sequence is read as
// UTF-8, any other byte above ASCII by its Windows-1252 meaning, and a byte that has none stands
// between words. Windows-1252's quotes, guillemets and no-break space (0x91 to 0x94, 0xAB, 0xBB,
// 0xA0) cannot start a UTF-8 sequence, so they always read as the punctuation they are.
std::vector<TextChar> TextChars(std::string_view text)
{
    std::vector<TextChar> chars;
    chars.reserve(text.size());
    for (size_t nAt = 0; nAt < text.size();)
    {
        const auto c = static_cast<unsigned char>(text[nAt]);
        char32_t cp = c;
        size_t nLength = 1;
        bool bWord = false;
        if (c < 0x80)
            bWord = IsWordCodePoint(cp);
        else if ((nLength = DecodeUtf8(text, nAt, cp)) != 0)
            bWord = IsWordCodePoint(cp);
        else
        {
            nLength = 1;
            cp = Windows1252CodePoint(c);
            bWord = cp != 0 && IsWordCodePoint(cp);
        }
        chars.push_back({nAt, nLength, bWord});
        nAt += nLength;
    }
    return chars;
}

// A line that says something: it holds a letter or a digit, of any script.
bool HasWord(const CString& strLine)
{
    const std::vector<TextChar> chars = TextChars(strLine.Str());
    return std::any_of(chars.begin(), chars.end(), [](const TextChar& c) { return c.bWord; });
}

char FoldAscii(char ch)
{
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

// Masks each occurrence of a secret in strText that stands whole, in any case: where the secret
// begins or ends with a word character, the character beside it there in the text is not one, so
// a quoted value (in the quotes and guillemets of any language), a value after "=" and one between
// blanks or punctuation are masked, and letters inside a longer word, of any script, are not (a
// one-letter password must not star every such letter of the reason, nor show the password letter
// by letter). An occurrence that begins or ends inside a character of the text, which the text's
// bytes leave unsure, is masked. Overlapping occurrences become one mask, so neither the secret
// nor its length shows. The mask shares no character with a secret, so it cannot join with the
// text around it into a new occurrence; when the secrets hold a character of every mask, nothing
// of the text is kept.
CString MaskSecrets(const CString& strText, const std::vector<std::string>& secrets)
{
    auto folded = [](const std::string& s)
    {
        std::string result(s.size(), '\0');
        std::transform(s.begin(), s.end(), result.begin(), FoldAscii);
        return result;
    };
    const std::string& text = strText.Str();
    const std::string foldedText = folded(text);
    // The character each byte of the text belongs to.
    const std::vector<TextChar> chars = TextChars(text);
    std::vector<size_t> charOf(text.size() + 1, chars.size());
    for (size_t n = 0; n < chars.size(); ++n)
        std::fill_n(charOf.begin() + static_cast<std::ptrdiff_t>(chars[n].nAt), chars[n].nLength,
                    n);
    const auto startsChar = [&](size_t nAt)
    { return nAt == text.size() || chars[charOf[nAt]].nAt == nAt; };
    std::vector<bool> covered(text.size(), false);
    bool bAny = false;
    std::string allSecrets;
    for (const std::string& secret : secrets)
    {
        if (secret.empty())
            continue;
        const std::string foldedSecret = folded(secret);
        allSecrets += foldedSecret;
        const std::vector<TextChar> secretChars = TextChars(secret);
        const bool bWordAtStart = secretChars.front().bWord;
        const bool bWordAtEnd = secretChars.back().bWord;
        for (size_t nAt = foldedText.find(foldedSecret); nAt != std::string::npos;
             nAt = foldedText.find(foldedSecret, nAt + 1))
        {
            const size_t nEnd = nAt + secret.size();
            const bool bWordBefore = nAt > 0 && startsChar(nAt) && chars[charOf[nAt] - 1].bWord;
            const bool bWordAfter =
                nEnd < text.size() && startsChar(nEnd) && chars[charOf[nEnd]].bWord;
            if ((bWordAtStart && bWordBefore) || (bWordAtEnd && bWordAfter))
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

CString DriverReasonText(const CString& strDriverText, const CString& strSecret,
                         const std::vector<CDBStatementSent>& statementsSent)
{
    // A connect string's value travels braced, with each "}" doubled: a driver that repeats the
    // connect string shows the secret in that form.
    std::vector<std::string> secrets{strSecret.Str()};
    CString strBraced = strSecret;
    if (strBraced.Replace("}", "}}") > 0)
        secrets.push_back(strBraced.Str());
    // The system's text, the secret among it, is Windows-1252, while a driver may give the
    // server's text in UTF-8: a secret beyond ASCII is looked for in both.
    for (size_t i = 0, nCount = secrets.size(); i < nCount; ++i)
    {
        std::string utf8 = Windows1252ToUtf8(secrets[i]);
        if (utf8 != secrets[i])
            secrets.push_back(std::move(utf8));
    }
    // Masked first, on the driver's own bytes; then what the driver repeats of the statements is
    // taken out, which the mask may have changed only where the secret stood in a statement.
    const CString strText =
        WithoutStatementsSent(MaskSecrets(strDriverText, secrets), statementsSent);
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
        if (!HasWord(strLine) || !seen.insert(strLine.Str()).second)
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
    const CString strReason = DriverReasonText(strDriverText, strSecret);
    return strReason.IsEmpty() ? strText : strText + "\n" + strReason;
}

CString WithDriverReason(const CString& strText, const CDBException& e)
{
    const CString strReason = DriverReasonText(e);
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

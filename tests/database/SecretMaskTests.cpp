// The password never shows in a text the program shows: wherever it stands whole, in any case,
// script or encoding, it is masked, and the rest of the text stays readable.

#include "database/DatabaseErrors.h"
#include "database/SecretMask.h"
#include "framework/core/TextEncoding.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace
{
// Each line of a text that is UTF-8 in the program's Windows-1252.
CString InProgramText(const CString& strText)
{
    std::string result;
    size_t nStart = 0;
    const std::string& text = strText.Str();
    while (nStart <= text.size())
    {
        size_t nEnd = text.find('\n', nStart);
        if (nEnd == std::string::npos)
            nEnd = text.size();
        const std::string line = text.substr(nStart, nEnd - nStart);
        std::string converted;
        if (IsUtf8BeyondAscii(line))
            Utf8ToWindows1252(line, converted);
        else
            converted = line;
        result += (nStart == 0 ? "" : "\n") + converted;
        nStart = nEnd + 1;
    }
    return CString(result.c_str());
}

// The password is masked wherever it stands whole in the driver's text (quoted, after "=", between
// blanks or punctuation), whatever its case, and never as letters inside a longer word; the rest of
// each line stays, so the reason can still be read.
TEST(DriverReasonText, TheLoginFailureTextMasksThePasswordAndKeepsTheReason)
{
    const char* const pszPg = "FATAL:  password authentication failed for user \"me\"\n";
    const char* const pszPgSocket =
        "connection to server on socket \"/run/pg/.s.PGSQL.5432\" failed: FATAL:  password "
        "authentication failed for user \"me\"\n";
    const char* const pszMaria =
        "[ma-3.1.15][10.11.6-MariaDB]Access denied for user 'me'@'localhost' (using password: "
        "YES)\n";
    // PostgreSQL in German and in French (no-break spaces inside the guillemets), and in Russian.
    const char* const pszPgDe =
        "FATAL:  Passwort-Authentifizierung f\xC3\xBCr Benutzer \xC2\xBBme\xC2\xAB "
        "fehlgeschlagen\n";
    const char* const pszPgFr = "FATAL:  authentification par mot de passe \xC3\xA9"
                                "chou\xC3\xA9"
                                "e pour l'utilisateur \xC2\xAB\xC2\xA0me\xC2\xA0\xC2\xBB\n";
    const char* const pszPgRu =
        "\xD0\x92\xD0\x90\xD0\x96\xD0\x9D\xD0\x9E:  \xD0\xBF\xD0\xBE\xD0\xBB\xD1\x8C\xD0\xB7"
        "\xD0\xBE\xD0\xB2\xD0\xB0\xD1\x82\xD0\xB5\xD0\xBB\xD1\x8C \xC2\xABme\xC2\xBB \xD0\xBD"
        "\xD0\xB5 \xD0\xBF\xD1\x80\xD0\xBE\xD1\x88\xD1\x91\xD0\xBB \xD0\xBF\xD1\x80\xD0\xBE\xD0"
        "\xB2\xD0\xB5\xD1\x80\xD0\xBA\xD1\x83 \xD0\xBF\xD0\xBE\xD0\xB4\xD0\xBB\xD0\xB8\xD0\xBD"
        "\xD0\xBD\xD0\xBE\xD1\x81\xD1\x82\xD0\xB8 (\xD0\xBF\xD0\xBE \xD0\xBF\xD0\xB0\xD1\x80"
        "\xD0\xBE\xD0\xBB\xD1\x8E)\n";
    const std::string strPgRuShown(pszPgRu, std::strlen(pszPgRu) - 1); // its line break off
    const struct
    {
        const char* pszDriver;
        const char* pszPassword;
        const char* pszShown; // under "Failed to connect to database."
    } cases[] = {
        {"connection failed\n;\npassword \"p;w\" rejected\nconnection failed\n", "p;w",
         "connection failed\npassword \"***\" rejected"},
        {pszPg, "not-the-password", "FATAL:  password authentication failed for user \"me\""},
        {pszPg, "password", "FATAL:  *** authentication failed for user \"me\""},
        {pszPg, "PassWord", "FATAL:  *** authentication failed for user \"me\""},
        // A quoted value.
        {pszPg, "me", "FATAL:  password authentication failed for user \"***\""},
        {pszPg, "FATAL:  password authentication failed for user \"me\"", ""},
        // One letter, or a piece of a word, is never masked inside the words of the reason.
        {pszPgSocket, "e",
         "connection to server on socket \"/run/pg/.s.PGSQL.5432\" failed: FATAL:  password "
         "authentication failed for user \"me\""},
        {pszPgSocket, "ass",
         "connection to server on socket \"/run/pg/.s.PGSQL.5432\" failed: FATAL:  password "
         "authentication failed for user \"me\""},
        {pszPgSocket, "CON",
         "connection to server on socket \"/run/pg/.s.PGSQL.5432\" failed: FATAL:  password "
         "authentication failed for user \"me\""},
        {pszPg, "a", "FATAL:  password authentication failed for user \"me\""},
        {"user a refused\n", "A", "user *** refused"},
        // The quotes of other languages, in UTF-8 and in Windows-1252, stand between words.
        {pszPgDe, "me",
         "FATAL:  Passwort-Authentifizierung f\xC3\xBCr Benutzer \xC2\xBB***\xC2\xAB "
         "fehlgeschlagen"},
        {pszPgFr, "me",
         "FATAL:  authentification par mot de passe \xC3\xA9"
         "chou\xC3\xA9"
         "e pour l'utilisateur \xC2\xAB\xC2\xA0***\xC2\xA0\xC2\xBB"},
        {"user \xE2\x80\x9Cme\xE2\x80\x9D or \xE2\x80\x98me\xE2\x80\x99 refused\n", "me",
         "user \xE2\x80\x9C***\xE2\x80\x9D or \xE2\x80\x98***\xE2\x80\x99 refused"},
        {"f\xFCr Benutzer \xBBme\xAB, \xAB\xA0me\xA0\xBB, \x93me\x94, \x91me\x92\n", "me",
         "f\xFCr Benutzer \xBB***\xAB, \xAB\xA0***\xA0\xBB, \x93***\x94, \x91***\x92"},
        // The system's Windows-1252 password in the server's UTF-8 text.
        {"Benutzer \xC2\xBBJ\xC3\xBCrgen\xC2\xAB\n", "J\xFCrgen", "Benutzer \xC2\xBB***\xC2\xAB"},
        // A byte that means nothing, and an occurrence that ends inside a character of the text
        // (Windows-1252's "\xDF\xAB" reads as one UTF-8 character), leave it unsure: masked.
        {"user \x81me\x81 refused\n", "me", "user \x81***\x81 refused"},
        {"user \xBBgro\xDF\xAB refused\n", "gro\xDF", "user \xBB***\xAB refused"},
        // Letters of other scripts are letters: a one-letter password stars none of them.
        {pszPgDe, "r",
         "FATAL:  Passwort-Authentifizierung f\xC3\xBCr Benutzer \xC2\xBBme\xC2\xAB "
         "fehlgeschlagen"},
        {"Authentifizierung f\xFCr Benutzer \xBBme\xAB fehlgeschlagen\n", "r",
         "Authentifizierung f\xFCr Benutzer \xBBme\xAB fehlgeschlagen"},
        {pszPgRu, "\xD0\xBE", strPgRuShown.c_str()},
        {pszPgRu, "me",
         "\xD0\x92\xD0\x90\xD0\x96\xD0\x9D\xD0\x9E:  \xD0\xBF\xD0\xBE\xD0\xBB\xD1\x8C\xD0\xB7"
         "\xD0\xBE\xD0\xB2\xD0\xB0\xD1\x82\xD0\xB5\xD0\xBB\xD1\x8C \xC2\xAB***\xC2\xBB \xD0\xBD"
         "\xD0\xB5 \xD0\xBF\xD1\x80\xD0\xBE\xD1\x88\xD1\x91\xD0\xBB \xD0\xBF\xD1\x80\xD0\xBE\xD0"
         "\xB2\xD0\xB5\xD1\x80\xD0\xBA\xD1\x83 \xD0\xBF\xD0\xBE\xD0\xB4\xD0\xBB\xD0\xB8\xD0\xBD"
         "\xD0\xBD\xD0\xBE\xD1\x81\xD1\x82\xD0\xB8 (\xD0\xBF\xD0\xBE \xD0\xBF\xD0\xB0\xD1\x80"
         "\xD0\xBE\xD0\xBB\xD1\x8E)"},
        {pszMaria, "YES",
         "[ma-3.1.15][10.11.6-MariaDB]Access denied for user 'me'@'localhost' (using password: "
         "***)"},
        {pszMaria, "yes",
         "[ma-3.1.15][10.11.6-MariaDB]Access denied for user 'me'@'localhost' (using password: "
         "***)"},
        {pszMaria, "me",
         "[ma-3.1.15][10.11.6-MariaDB]Access denied for user '***'@'localhost' (using password: "
         "YES)"},
        // A value after "=", and one that only starts a longer value.
        {"bad attribute PWD=secret;UID=me\n", "secret", "bad attribute PWD=***;UID=me"},
        {"bad attribute PWD=secretive;UID=me\n", "secret", "bad attribute PWD=secretive;UID=me"},
        {"bad attribute PWD=s_1\n", "s", "bad attribute PWD=s_1"},
        // An end of the password that is not a letter or digit needs no blank beside it.
        {"key a;x refused\n", ";x", "key a*** refused"},
        // Overlapping occurrences are masked as one stretch: nothing of either is left.
        {"user aa refused\n", "aa", "user *** refused"},
        {"user aaaa refused\n", "aa", "user aaaa refused"},
        {"key a-a-a refused\n", "a-a", "key *** refused"},
        // A password that spans two lines is masked across them.
        {"first half\nsecond half\n", "half\nsecond", "first *** half"},
        // The braced form of a connect string, each "}" doubled.
        {"bad attribute PWD={a}}b;c}\n", "a}b;c", "bad attribute PWD={***}"},
        // The mask never holds a character of the password, so it cannot complete one with the
        // text beside it; a password that holds a character of every mask keeps nothing back.
        {"user a*** refused\n", "a***", "user ### refused"},
        {"got * and #\n", "*#", "got * and #"},
        {"got *# twice *#\n", "*#", "got ??? twice ???"},
        {"key ?#* refused\nanother line\n", "?#*", ""},
        // Once masked, two lines that say the same are shown once.
        {"refused x1\nrefused X1\n", "x1", "refused ***"},
        {"no password here\n", "", "no password here"},
        // Signs and punctuation of every script stand between words: the Armenian dram sign, the
        // Bengali rupee sign, a Myanmar and a Tibetan mark.
        {"key \xD6\x8Fme\xD6\x8F refused\n", "me", "key \xD6\x8F***\xD6\x8F refused"},
        {"key \xE0\xA7\xB3me\xE0\xA7\xB3 refused\n", "me",
         "key \xE0\xA7\xB3***\xE0\xA7\xB3 refused"},
        {"key \xE1\x81\x8Ame\xE0\xBC\x84 refused\n", "me",
         "key \xE1\x81\x8A***\xE0\xBC\x84 refused"},
        // So does a code point that no script has.
        {"key \xCD\xB8me\xCD\xB8 refused\n", "me", "key \xCD\xB8***\xCD\xB8 refused"},
        // An accent written after the password's last letter joins it and is masked with it; one
        // after a blank joins the blank; a letter after the accent makes a longer word.
        {"user me\xCC\x81 refused\n", "me", "user *** refused"},
        {"user \xCC\x81me refused\n", "me", "user \xCC\x81*** refused"},
        {"user me\xCC\x81x refused\n", "me", "user me\xCC\x81x refused"},
        {"user J\xC3\xBC refused\n", "Ju", "user *** refused"},
        {"Benutzer \xC2\xBBJu\xCC\x88rgen\xC2\xAB\n", "J\xFCrgen", "Benutzer \xC2\xBB***\xC2\xAB"},
        // A quote cut off inside its bytes, where a driver cut its message, may have been a quote.
        {"Benutzer \xC2\xBBme\xE2\x80", "me", "Benutzer \xC2\xBB***\xE2\x80"},
        {"Benutzer \xC2\xBBme\xC2\nrefused\n", "me", "Benutzer \xC2\xBB***\xC2\nrefused"},
        // Windows-1252 text whose letter and guillemet form a UTF-8 character ("\xDF\xBB") is also
        // read byte by byte, and either reading that finds the password whole masks it.
        {"Benutzer GRO\xDF\xBBgeheim\xAB\n", "geheim", "Benutzer GRO\xDF\xBB***\xAB"},
        // Case beyond ASCII, in UTF-8 and in Windows-1252; "\xDF" is "ss".
        {"Benutzer \xC2\xBBJ\xC3\x9CRGEN\xC2\xAB\n", "J\xFCrgen", "Benutzer \xC2\xBB***\xC2\xAB"},
        {"Benutzer \xBBJ\xDCRGEN\xAB\n", "J\xFCrgen", "Benutzer \xBB***\xAB"},
        {"user GROSS refused\n", "gro\xDF", "user *** refused"},
        {"user gro\xC3\x9F refused\n", "GROSS", "user *** refused"},
        {"user gro\xC3\x9F refused\n", "gros", "user gro\xC3\x9F refused"},
        // A short password stars no letter of a longer word, in any case, nor a byte inside a
        // character ("\xBC" is the last byte of a UTF-8 "\xFC").
        {"Benutzer \xC2\xBBJ\xC3\x9CRGEN\xC2\xAB\n", "\xFC",
         "Benutzer \xC2\xBBJ\xC3\x9CRGEN\xC2\xAB"},
        {"Passwort-Authentifizierung f\xC3\xBCr Benutzer \xC2\xBBme\xC2\xAB\n", "me",
         "Passwort-Authentifizierung f\xC3\xBCr Benutzer \xC2\xBB***\xC2\xAB"},
        {"Authentifizierung f\xC3\xBCr Benutzer\n", "\xBC",
         "Authentifizierung f\xC3\xBCr Benutzer"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.pszPassword << " in " << c.pszDriver);
        const CDBException e(SQL_ERROR, c.pszDriver, "SQLDriverConnect");
        const CString strShown =
            LoginFailureText("Failed to connect to database.", e, c.pszPassword);
        // The masked reason as the box gives it: each line in UTF-8 in the program's text.
        EXPECT_EQ(strShown,
                  InProgramText(*c.pszShown
                                    ? CString("Failed to connect to database.\n") + c.pszShown
                                    : CString("Failed to connect to database.")));
    }
}

// Texts of random characters of every general category (unassigned code points, controls and
// marks among them) around a random password in random case, in UTF-8, in Windows-1252, and in
// UTF-8 with the password in Windows-1252 bytes. The output is read as the mask's contract reads
// a line (as UTF-8 where it is well-formed, byte by byte as Windows-1252 where it is not) and, with
// GLib's own tables, never holds the password whole: the same characters under case folding,
// where each end that is a letter, a digit or "_" has no such character beside it (marks belong to
// the character they follow). The output is the text with stretches replaced by masks, and a
// UTF-8 text stays well-formed: no mask leaves half a character.
class RandomText
{
public:
    explicit RandomText(unsigned nSeed) : m_random(nSeed)
    {
        // The code points of each category, and those that Windows-1252 can hold.
        for (char32_t cp = 1; cp <= 0x10FFFF; ++cp)
            if (Allowed(cp))
                m_unicode[g_unichar_type(cp)].push_back(cp);
        for (unsigned byte = 1; byte < 0x100; ++byte)
        {
            const char32_t cp = Windows1252CodePoint(static_cast<unsigned char>(byte));
            if (cp != 0 && Allowed(cp))
                m_windows1252[g_unichar_type(cp)].push_back(cp);
        }
        for (char32_t cp : m_windows1252[G_UNICODE_LOWERCASE_LETTER])
            m_passwordChars.push_back(cp);
        for (char32_t cp : m_windows1252[G_UNICODE_UPPERCASE_LETTER])
            m_passwordChars.push_back(cp);
        for (char32_t cp : {U'0', U'7', U'_', U'-', U'.', U'!', U'\u00BB', U'\u20AC', U'\u00DF'})
            m_passwordChars.push_back(cp);
    }

    // A character of a random category.
    char32_t Any(bool bWindows1252)
    {
        const auto& table = bWindows1252 ? m_windows1252 : m_unicode;
        for (;;)
        {
            const auto& cps = table[Below(table.size())];
            if (!cps.empty())
                return cps[Below(cps.size())];
        }
    }

    std::u32string Password()
    {
        std::u32string password;
        for (size_t n = 1 + Below(5); n > 0; --n)
            password += m_passwordChars[Below(m_passwordChars.size())];
        return password;
    }

    // The password's characters, each in its own case, in upper or in lower case, where
    // Windows-1252 holds that case; "\u00DF" also as the "SS" it is in capitals.
    std::u32string InAnyCase(const std::u32string& password)
    {
        std::u32string result;
        for (char32_t cp : password)
        {
            const size_t nCase = Below(3);
            if (cp == U'\u00DF' && nCase == 1)
            {
                result += U"SS";
                continue;
            }
            const char32_t other = nCase == 1   ? g_unichar_toupper(cp)
                                   : nCase == 2 ? g_unichar_tolower(cp)
                                                : cp;
            char byte = 0;
            result += Windows1252Byte(other, byte) ? other : cp;
        }
        return result;
    }

    size_t Below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(m_random); }

private:
    // The masks' characters stay out of the texts, so the masks can be told from the text in the
    // output; surrogates are no characters.
    static bool Allowed(char32_t cp)
    {
        return cp != '*' && cp != '#' && cp != '?' && (cp < 0xD800 || cp > 0xDFFF);
    }

    std::mt19937 m_random;
    std::array<std::vector<char32_t>, G_UNICODE_SPACE_SEPARATOR + 1> m_unicode;
    std::array<std::vector<char32_t>, G_UNICODE_SPACE_SEPARATOR + 1> m_windows1252;
    std::vector<char32_t> m_passwordChars;
};

std::string InUtf8(const std::u32string& text)
{
    std::string result;
    for (char32_t cp : text)
        AppendUtf8(result, cp);
    return result;
}

std::string InWindows1252(const std::u32string& text)
{
    std::string result;
    for (char32_t cp : text)
    {
        char byte = 0;
        EXPECT_TRUE(Windows1252Byte(cp, byte));
        result += byte;
    }
    return result;
}

std::string Folded(const std::u32string& text)
{
    const std::string utf8 = InUtf8(text);
    gchar* pszFolded = g_utf8_casefold(utf8.data(), static_cast<gssize>(utf8.size()));
    std::string result(pszFolded);
    g_free(pszFolded);
    return result;
}

bool IsWordChar(char32_t cp)
{
    const GUnicodeType type = g_unichar_type(cp);
    return g_unichar_isalpha(cp) || g_unichar_isdigit(cp) || type == G_UNICODE_LETTER_NUMBER ||
           type == G_UNICODE_CONNECT_PUNCTUATION;
}

// Where the password stands whole in one line of the output, as its characters read; npos when
// it stands nowhere.
size_t WholeAt(const std::u32string& line, const std::u32string& password)
{
    const std::string folded = Folded(password);
    for (size_t nFirst = 0; nFirst < line.size(); ++nFirst)
    {
        std::string candidate;
        size_t nEnd = nFirst;
        while (nEnd < line.size() && candidate.size() < folded.size())
            candidate += Folded(line.substr(nEnd++, 1));
        if (candidate != folded)
            continue;
        size_t nBefore = nFirst;
        while (nBefore > 0 && g_unichar_ismark(line[nBefore - 1]))
            --nBefore;
        while (nEnd < line.size() && g_unichar_ismark(line[nEnd]))
            ++nEnd;
        const bool bWordBefore = nBefore > 0 && IsWordChar(line[nBefore - 1]);
        const bool bWordAfter = nEnd < line.size() && IsWordChar(line[nEnd]);
        if (!(IsWordChar(password.front()) && bWordBefore) &&
            !(IsWordChar(password.back()) && bWordAfter))
            return nFirst;
    }
    return std::u32string::npos;
}

// A line of the output by its characters: as UTF-8 when it is well-formed, otherwise byte by byte
// as Windows-1252 (a byte it leaves undefined as the replacement character).
std::u32string Characters(const std::string& line)
{
    std::u32string result;
    if (g_utf8_validate(line.data(), static_cast<gssize>(line.size()), nullptr))
    {
        for (const char* p = line.data(); p < line.data() + line.size(); p = g_utf8_next_char(p))
            result += static_cast<char32_t>(g_utf8_get_char(p));
        return result;
    }
    for (char byte : line)
    {
        const char32_t cp = Windows1252CodePoint(static_cast<unsigned char>(byte));
        result += cp != 0 || byte == 0 ? cp : U'\uFFFD';
    }
    return result;
}

std::string Escaped(const std::string& text)
{
    std::string result;
    for (unsigned char byte : text)
    {
        if (byte >= 0x20 && byte < 0x7F && byte != '\\')
            result += static_cast<char>(byte);
        else
        {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            result += hex;
        }
    }
    return result;
}

TEST(SecretMask, NoRandomTextShowsThePasswordWhole)
{
    const unsigned nSeed = 20261215;
    RandomText random(nSeed);
    int nMasked = 0;
    const int nTexts = 4000;
    for (int nText = 0; nText < nTexts; ++nText)
    {
        // 0: UTF-8; 1: Windows-1252; 2: UTF-8 with the password in Windows-1252 bytes.
        const size_t nEncoding = random.Below(3);
        const bool bWindows1252 = nEncoding == 1;
        const std::u32string password = random.Password();
        std::string text;
        for (int nPart = 0; nPart < 3; ++nPart)
        {
            std::u32string around;
            for (size_t n = random.Below(6); n > 0; --n)
                around += random.Any(bWindows1252);
            text += bWindows1252 ? InWindows1252(around) : InUtf8(around);
            if (nPart < 2)
            {
                const std::u32string shown = random.InAnyCase(password);
                text += nEncoding == 0 ? InUtf8(shown) : InWindows1252(shown);
            }
        }
        const std::string output = MaskSecret(text, InWindows1252(password)).Str();
        SCOPED_TRACE(testing::Message() << "seed " << nSeed << ", text " << nText << ": password "
                                        << Escaped(InWindows1252(password)) << " in "
                                        << Escaped(text) << " gave " << Escaped(output));
        if (output != text)
            ++nMasked;
        size_t nLine = 0;
        while (nLine <= output.size())
        {
            size_t nBreak = output.find('\n', nLine);
            if (nBreak == std::string::npos)
                nBreak = output.size();
            const std::u32string line = Characters(output.substr(nLine, nBreak - nLine));
            ASSERT_EQ(WholeAt(line, password), std::u32string::npos);
            nLine = nBreak + 1;
        }
        const bool bWellFormed =
            g_utf8_validate(output.data(), static_cast<gssize>(output.size()), nullptr);
        ASSERT_TRUE(bWellFormed || nEncoding != 0);
        // What is not a mask is the text, in its order: the first piece begins it, the last ends
        // it.
        size_t nAt = 0;
        for (size_t nPiece = 0;;)
        {
            const size_t nMask = output.find("***", nPiece);
            if (nMask == std::string::npos)
            {
                const std::string_view last = std::string_view(output).substr(nPiece);
                ASSERT_TRUE(std::string_view(text).ends_with(last));
                ASSERT_LE(nAt + last.size(), text.size());
                ASSERT_TRUE(nPiece > 0 || last.size() == text.size());
                break;
            }
            const std::string piece = output.substr(nPiece, nMask - nPiece);
            const size_t nFound = text.find(piece, nAt);
            ASSERT_NE(nFound, std::string::npos);
            ASSERT_TRUE(nPiece > 0 || nFound == 0);
            nAt = nFound + piece.size();
            nPiece = nMask + 3;
        }
    }
    // The texts put the password beside characters between words often enough that most of them
    // needed a mask.
    EXPECT_GT(nMasked, nTexts / 4);
}
} // namespace

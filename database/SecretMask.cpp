#include "database/SecretMask.h"

#include "framework/core/TextEncoding.h"

#include <glib.h>

#include <string>
#include <string_view>
#include <vector>

namespace
{
// What a character is to the mask: part of a word (a letter, a digit or "_" of any script), a mark
// that joins the character before it, or anything that stands between words.
enum class Kind : unsigned char
{
    Word,
    Mark,
    Between
};

// Keys beyond Unicode for what the text holds that is no character: a byte that Windows-1252
// leaves undefined keeps its value, so that a secret holding the same byte is still found; a cut
// UTF-8 character matches nothing.
constexpr char32_t kUndefinedByte = 0x110000;
constexpr char32_t kCutCharacter = 0x110100;

// The word characters of Unicode's regular expressions: letters, decimal digits, letter numbers
// (Roman numerals) and connector punctuation ("_"); marks join. A number of another kind
// (a superscript, a fraction) stands between words, as in those expressions.
Kind KindOf(char32_t cp)
{
    if (cp < 0x80)
        return cp == '_' || (cp >= '0' && cp <= '9') || ((cp | 0x20) >= 'a' && (cp | 0x20) <= 'z')
                   ? Kind::Word
                   : Kind::Between;
    if (cp > 0x10FFFF)
        return Kind::Between;
    switch (g_unichar_type(cp))
    {
    case G_UNICODE_LOWERCASE_LETTER:
    case G_UNICODE_MODIFIER_LETTER:
    case G_UNICODE_OTHER_LETTER:
    case G_UNICODE_TITLECASE_LETTER:
    case G_UNICODE_UPPERCASE_LETTER:
    case G_UNICODE_DECIMAL_NUMBER:
    case G_UNICODE_LETTER_NUMBER:
    case G_UNICODE_CONNECT_PUNCTUATION:
        return Kind::Word;
    case G_UNICODE_SPACING_MARK:
    case G_UNICODE_ENCLOSING_MARK:
    case G_UNICODE_NON_SPACING_MARK:
        return Kind::Mark;
    default:
        return Kind::Between;
    }
}

struct TextChar
{
    size_t nAt;
    size_t nLength;
    char32_t cp;
    Kind kind;
    // Read as UTF-8 (ASCII or a well-formed sequence); false for a byte read as Windows-1252 and
    // for a cut character.
    bool bUtf8;
};

TextChar Windows1252Char(size_t nAt, unsigned char byte)
{
    const char32_t cp = Windows1252CodePoint(byte);
    if (cp == 0 && byte != 0)
        return {nAt, 1, kUndefinedByte + byte, Kind::Between, false};
    return {nAt, 1, cp, KindOf(cp), false};
}

// The text read as UTF-8. Drivers give UTF-8, while the system's own text (and a driver that
// passes it on) is Windows-1252: a byte that is no part of a UTF-8 sequence is read by its
// Windows-1252 meaning. A sequence cut off inside its bytes (its lead and continuation bytes, or a
// lead byte alone where the text or the line ends, as where a driver cut its message) is a
// character unknown: it may have been a quote.
std::vector<TextChar> Utf8Reading(std::string_view text)
{
    std::vector<TextChar> chars;
    chars.reserve(text.size());
    for (size_t nAt = 0; nAt < text.size();)
    {
        const auto byte = static_cast<unsigned char>(text[nAt]);
        char32_t cp = byte;
        size_t nLength = 1;
        if (byte < 0x80 || (nLength = DecodeUtf8(text, nAt, cp)) != 0)
            chars.push_back({nAt, nLength, cp, KindOf(cp), true});
        else
        {
            nLength = Utf8CutSequenceLength(text, nAt);
            const size_t nAfter = nAt + nLength;
            const bool bAtLineEnd =
                nAfter == text.size() || text[nAfter] == '\n' || text[nAfter] == '\r';
            if (nLength >= 2 || (nLength == 1 && bAtLineEnd))
                chars.push_back({nAt, nLength, kCutCharacter, Kind::Between, false});
            else
            {
                nLength = 1;
                chars.push_back(Windows1252Char(nAt, byte));
            }
        }
        nAt += nLength;
    }
    return chars;
}

// The text read byte by byte as Windows-1252 on each line that does not read as UTF-8 throughout,
// and as UTF-8 on the others; empty when every line reads as UTF-8 (the reading would be the same).
// A line break is ASCII, so lines of the UTF-8 reading begin and end on its characters.
std::vector<TextChar> Windows1252Reading(std::string_view text, const std::vector<TextChar>& utf8)
{
    std::vector<TextChar> chars;
    bool bDiffers = false;
    for (size_t nFirst = 0; nFirst < utf8.size();)
    {
        size_t nEnd = nFirst;
        bool bLineUtf8 = true;
        while (nEnd < utf8.size())
        {
            bLineUtf8 = bLineUtf8 && utf8[nEnd].bUtf8;
            if (utf8[nEnd++].cp == '\n')
                break;
        }
        if (bLineUtf8)
            chars.insert(chars.end(), utf8.begin() + static_cast<std::ptrdiff_t>(nFirst),
                         utf8.begin() + static_cast<std::ptrdiff_t>(nEnd));
        else
        {
            bDiffers = true;
            const size_t nLineEnd = nEnd < utf8.size() ? utf8[nEnd].nAt : text.size();
            for (size_t nAt = utf8[nFirst].nAt; nAt < nLineEnd; ++nAt)
                chars.push_back(Windows1252Char(nAt, static_cast<unsigned char>(text[nAt])));
        }
        nFirst = nEnd;
    }
    if (!bDiffers)
        chars.clear();
    return chars;
}

// Appends the key of a character: its canonical decomposition, folded by Unicode's full case
// folding (which may give more characters than it was given: "ß" folds to "ss"), decomposed
// again. Two texts match where their keys are the same.
void AppendKey(char32_t cp, std::u32string& key)
{
    if (cp < 0x80)
    {
        key += cp >= 'A' && cp <= 'Z' ? cp - 'A' + 'a' : cp;
        return;
    }
    if (cp > 0x10FFFF)
    {
        key += cp;
        return;
    }
    gunichar decomposed[G_UNICHAR_MAX_DECOMPOSITION_LENGTH];
    const gsize nDecomposed =
        g_unichar_fully_decompose(cp, FALSE, decomposed, G_UNICHAR_MAX_DECOMPOSITION_LENGTH);
    for (gsize i = 0; i < nDecomposed; ++i)
    {
        gchar utf8[6];
        const gint nBytes = g_unichar_to_utf8(decomposed[i], utf8);
        gchar* pszFolded = g_utf8_casefold(utf8, nBytes);
        for (const gchar* p = pszFolded; *p != '\0'; p = g_utf8_next_char(p))
        {
            gunichar again[G_UNICHAR_MAX_DECOMPOSITION_LENGTH];
            const gsize nAgain = g_unichar_fully_decompose(g_utf8_get_char(p), FALSE, again,
                                                           G_UNICHAR_MAX_DECOMPOSITION_LENGTH);
            for (gsize j = 0; j < nAgain; ++j)
                key += static_cast<char32_t>(again[j]);
        }
        g_free(pszFolded);
    }
}

// A reading's keys, one run per character.
struct ReadingKeys
{
    std::u32string keys;
    std::vector<size_t> charOfKey;
    std::vector<size_t> firstKey; // of each character, then the end of the keys
};

ReadingKeys KeysOf(const std::vector<TextChar>& chars)
{
    ReadingKeys result;
    result.firstKey.reserve(chars.size() + 1);
    for (size_t n = 0; n < chars.size(); ++n)
    {
        result.firstKey.push_back(result.keys.size());
        if (chars[n].cp == kCutCharacter)
            result.keys += kCutCharacter;
        else
            AppendKey(chars[n].cp, result.keys);
        result.charOfKey.resize(result.keys.size(), n);
    }
    result.firstKey.push_back(result.keys.size());
    return result;
}

// A form of the secret to look for: its keys, and whether it begins and ends with a word
// character (only such an end needs a character between words beside it).
struct Needle
{
    std::u32string keys;
    bool bWordAtStart;
    bool bWordAtEnd;
};

Needle NeedleOf(std::string_view secret)
{
    Needle needle{{}, false, false};
    for (size_t nAt = 0; nAt < secret.size(); ++nAt)
    {
        const TextChar c = Windows1252Char(nAt, static_cast<unsigned char>(secret[nAt]));
        AppendKey(c.cp, needle.keys);
        if (nAt == 0)
            needle.bWordAtStart = c.kind == Kind::Word;
        needle.bWordAtEnd = c.kind == Kind::Word;
    }
    return needle;
}

bool IsMarkKey(char32_t key)
{
    return key <= 0x10FFFF && KindOf(key) == Kind::Mark;
}

// Marks in covered the bytes of each occurrence of the needle that stands whole in one reading of
// the text. An occurrence begins on a character; where it ends inside a character, the rest of
// that character must be marks (the secret's last letter with an accent on it), and the marks
// that follow it join it. Returns whether one was found.
bool CoverOccurrences(const std::vector<TextChar>& chars, const ReadingKeys& reading,
                      const Needle& needle, std::vector<bool>& covered)
{
    bool bFound = false;
    const std::u32string& keys = reading.keys;
    const size_t nKeys = needle.keys.size();
    for (size_t nKey = keys.find(needle.keys); nKey != std::u32string::npos;
         nKey = keys.find(needle.keys, nKey + 1))
    {
        const size_t nFirst = reading.charOfKey[nKey];
        if (reading.firstKey[nFirst] != nKey)
            continue;
        size_t nLast = reading.charOfKey[nKey + nKeys - 1];
        bool bWhole = true;
        for (size_t k = nKey + nKeys; k < reading.firstKey[nLast + 1] && bWhole; ++k)
            bWhole = IsMarkKey(keys[k]);
        if (!bWhole)
            continue;
        while (nLast + 1 < chars.size() && chars[nLast + 1].kind == Kind::Mark)
            ++nLast;
        // A mark before the occurrence belongs to the character it joins.
        size_t nBefore = nFirst;
        while (nBefore > 0 && chars[nBefore - 1].kind == Kind::Mark)
            --nBefore;
        const bool bWordBefore = nBefore > 0 && chars[nBefore - 1].kind == Kind::Word;
        const bool bWordAfter = nLast + 1 < chars.size() && chars[nLast + 1].kind == Kind::Word;
        if ((needle.bWordAtStart && bWordBefore) || (needle.bWordAtEnd && bWordAfter))
            continue;
        const size_t nEnd = chars[nLast].nAt + chars[nLast].nLength;
        for (size_t nAt = chars[nFirst].nAt; nAt < nEnd; ++nAt)
            covered[nAt] = true;
        bFound = true;
    }
    return bFound;
}
} // namespace

CString MaskSecret(const CString& strText, const CString& strSecret)
{
    if (strSecret.IsEmpty())
        return strText;
    std::vector<Needle> needles{NeedleOf(strSecret.Str())};
    // A connect string's value travels braced, with each "}" doubled: a driver that repeats the
    // connect string shows the secret in that form.
    CString strBraced = strSecret;
    if (strBraced.Replace("}", "}}") > 0)
        needles.push_back(NeedleOf(strBraced.Str()));
    const char* pszMask = nullptr;
    for (const char* pszCandidate : {"***", "###", "???"})
        if (strSecret.Find(*pszCandidate) < 0)
        {
            pszMask = pszCandidate;
            break;
        }
    const std::string_view mask = pszMask != nullptr ? pszMask : "";

    // A mask changes what the bytes beside it read as (a character it cut in one reading, a word
    // it ended), so the masked text is looked at again until no occurrence stands whole. Each
    // round masks bytes that were not masked (a mask holds no character of the secret), so the
    // rounds end.
    std::string text = strText.Str();
    std::vector<bool> masked(text.size(), false); // the bytes of the masks laid so far
    for (;;)
    {
        std::vector<bool> covered(text.size(), false);
        bool bFound = false;
        const std::vector<TextChar> utf8 = Utf8Reading(text);
        const std::vector<TextChar> windows1252 = Windows1252Reading(text, utf8);
        for (const std::vector<TextChar>* pChars : {&utf8, &windows1252})
        {
            if (pChars->empty())
                continue;
            const ReadingKeys reading = KeysOf(*pChars);
            for (const Needle& needle : needles)
                bFound = CoverOccurrences(*pChars, reading, needle, covered) || bFound;
        }
        if (!bFound)
            break;
        if (mask.empty())
            return CString();
        std::string next;
        std::vector<bool> nextMasked;
        for (size_t i = 0; i < text.size(); ++i)
        {
            if (!covered[i] && !masked[i])
            {
                next += text[i];
                nextMasked.push_back(false);
            }
            else if (i == 0 || (!covered[i - 1] && !masked[i - 1]))
            {
                next += mask;
                nextMasked.insert(nextMasked.end(), mask.size(), true);
            }
        }
        text.swap(next);
        masked.swap(nextMasked);
    }
    return CString(std::move(text));
}

bool HasWordCharacter(const CString& strText)
{
    const std::vector<TextChar> utf8 = Utf8Reading(strText.Str());
    const auto hasWord = [](const std::vector<TextChar>& chars)
    {
        for (const TextChar& c : chars)
            if (c.kind == Kind::Word)
                return true;
        return false;
    };
    return hasWord(utf8) || hasWord(Windows1252Reading(strText.Str(), utf8));
}

/*
 * Converts text between Windows-1252 and UTF-8 and checks UTF-8 for well-formedness.
 * Windows1252CodePoint and Windows1252Byte map single characters through one table of the 0x80 to
 * 0x9F range. DecodeUtf8 and Utf8CutSequenceLength both judge a sequence in two steps: LeadOf sets
 * its length and the first continuation byte's range, then FittingBytes counts the bytes that
 * match. AsciiPrefix skips ASCII runs in blocks, and Utf8WellFormedPrefix alternates it with
 * DecodeUtf8.
 */
#include "framework/core/TextEncoding.h"

#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
// Windows-1252's bytes 0x80 to 0x9F (0 for the five it leaves undefined); the bytes from 0xA0 on
// are the code points of the same value.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
} // namespace

char32_t Windows1252CodePoint(unsigned char byte)
{
    // Bytes below 0x80 and from 0xA0 on map to themselves; only 0x80 to 0x9F go through the table,
    // at index byte - 0x80 (0x85 reads entry 5).
    return byte < 0x80 ? byte : byte < 0xA0 ? kWindows1252High[byte - 0x80] : byte;
}

bool Windows1252Byte(char32_t cp, char& byte)
{
    // Code points 0x80 to 0x9F skip this shortcut and get a byte only if the table lists them.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
    {
        byte = static_cast<char>(cp);
        return true;
    }
    for (unsigned i = 0; i < 32; ++i)
        if (kWindows1252High[i] != 0 && kWindows1252High[i] == cp)
        {
            byte = static_cast<char>(0x80 + i);
            return true;
        }
    return false;
}

namespace
{
// What a UTF-8 lead byte asks of the bytes after it: the sequence's length (0 when the byte leads
// none) and the range its first continuation byte must fall in (shortest form, no surrogate, at
// most U+10FFFF); the later continuation bytes are 0x80 to 0xBF.
struct Utf8Lead
{
    size_t nLength = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
};

Utf8Lead LeadOf(unsigned char lead)
{
    Utf8Lead result;
    // 0xC0 and 0xC1 could only start overlong forms and 0xF5 on would lie above U+10FFFF, so
    // these, like continuation bytes, keep nLength 0.
    if (lead >= 0xC2 && lead <= 0xDF)
        result.nLength = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        result.nLength = 3;
        // After 0xE0 the second byte must be 0xA0 or more (lower is overlong); after 0xED it is at
        // most 0x9F (higher is a surrogate).
        result.low = lead == 0xE0 ? 0xA0 : 0x80;
        result.high = lead == 0xED ? 0x9F : 0xBF;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        result.nLength = 4;
        // After 0xF0 the second byte starts at 0x90 (lower is overlong); after 0xF4 it stops at
        // 0x8F (higher is beyond U+10FFFF).
        result.low = lead == 0xF0 ? 0x90 : 0x80;
        result.high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    return result;
}

// How many bytes from nAt fit the sequence that the lead byte there begins (the lead included),
// up to its length or the end of the text.
size_t FittingBytes(std::string_view text, size_t nAt, const Utf8Lead& lead)
{
    size_t n = 1;
    // Stops at the first byte out of range or at the end of text, so the count can fall short of
    // nLength: E2 82 at the text's end gives 2 of 3.
    for (; n < lead.nLength && nAt + n < text.size(); ++n)
    {
        const auto byte = static_cast<unsigned char>(text[nAt + n]);
        if (byte < (n == 1 ? lead.low : 0x80) || byte > (n == 1 ? lead.high : 0xBF))
            break;
    }
    return n;
}
} // namespace

size_t DecodeUtf8(std::string_view text, size_t nAt, char32_t& cp)
{
    const auto first = static_cast<unsigned char>(text[nAt]);
    if (first < 0x80)
    {
        cp = first;
        return 1;
    }
    const Utf8Lead lead = LeadOf(first);
    // Only a whole sequence counts; otherwise 0 is returned and cp is left untouched. nAt must be
    // below text.size(), since text[nAt] is read unchecked.
    if (lead.nLength == 0 || FittingBytes(text, nAt, lead) != lead.nLength)
        return 0;
    // The lead keeps its low 7 - nLength bits and each continuation byte adds six. For C3 A9: 0xC3
    // & 0x1F = 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    char32_t value = first & (0xFF >> (lead.nLength + 1));
    for (size_t i = 1; i < lead.nLength; ++i)
        value = (value << 6) | (static_cast<unsigned char>(text[nAt + i]) & 0x3F);
    cp = value;
    return lead.nLength;
}

size_t Utf8CutSequenceLength(std::string_view text, size_t nAt)
{
    const Utf8Lead lead = LeadOf(static_cast<unsigned char>(text[nAt]));
    // Unlike DecodeUtf8, this returns the partial count; an ASCII byte gives 0 because LeadOf
    // gives it no length.
    return lead.nLength == 0 ? 0 : FittingBytes(text, nAt, lead);
}

void AppendUtf8(std::string& out, char32_t cp)
{
    // The range picks the length: 0xE9 is below 0x800, so it is written as 0xC0 | 0x03 = 0xC3 and
    // then 0x80 | 0x29 = 0xA9.
    if (cp < 0x80)
        out += static_cast<char>(cp);
    else if (cp < 0x800)
    {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else if (cp < 0x10000)
    {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

size_t AsciiPrefix(std::string_view text)
{
    const char* const pBegin = text.data();
    const char* p = pBegin;
    const char* const pEnd = p + text.size();
#if defined(__SSE2__)
    // 128 bytes at a time while none is beyond ASCII, then sixteen to find the one that is.
    const auto load = [](const char* q)
    { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)); };
    // any64 ORs four 16-byte loads, so a lane's high bit is set when any byte among those 64 has
    // it; two calls cover 128 bytes with one movemask.
    const auto any64 = [&](const char* q)
    {
        return _mm_or_si128(_mm_or_si128(load(q), load(q + 16)),
                            _mm_or_si128(load(q + 32), load(q + 48)));
    };
    while (pEnd - p >= 128)
    {
        // A hit only breaks out: the 16-byte loop below rescans that block to find the exact byte.
        if (_mm_movemask_epi8(_mm_or_si128(any64(p), any64(p + 64))) != 0)
            break;
        p += 128;
    }
    while (pEnd - p >= 16)
    {
        if (const int nHigh = _mm_movemask_epi8(load(p)); nHigh != 0)
            return static_cast<size_t>(p - pBegin) + static_cast<size_t>(__builtin_ctz(nHigh));
        p += 16;
    }
#endif
    // The tail, or all the text without SSE2, is checked eight bytes at a time; memcpy reads the
    // word without any alignment demand.
    constexpr uint64_t kHighBits = 0x8080808080808080u;
    while (pEnd - p >= 8)
    {
        uint64_t w;
        std::memcpy(&w, p, sizeof w);
        if ((w & kHighBits) != 0)
            break;
        p += 8;
    }
    while (p < pEnd && static_cast<unsigned char>(*p) < 0x80)
        ++p;
    return static_cast<size_t>(p - pBegin);
}

size_t Utf8WellFormedPrefix(std::string_view text)
{
    size_t nAt = 0;
    for (;;)
    {
        nAt += AsciiPrefix(text.substr(nAt));
        if (nAt == text.size())
            return nAt;
        char32_t cp = 0;
        const size_t nLength = DecodeUtf8(text, nAt, cp);
        // The first byte that starts no whole sequence ends the prefix; this includes a sequence
        // cut off at the end.
        if (nLength == 0)
            return nAt;
        nAt += nLength;
    }
}

bool IsUtf8BeyondAscii(std::string_view text)
{
    // All-ASCII and empty text give false, since the first test needs a byte from 0x80 on.
    return AsciiPrefix(text) < text.size() && Utf8WellFormedPrefix(text) == text.size();
}

std::string Windows1252ToUtf8(std::string_view text)
{
    std::string utf8;
    utf8.reserve(text.size());
    for (const char ch : text)
    {
        const char32_t cp = Windows1252CodePoint(static_cast<unsigned char>(ch));
        // An undefined byte maps to 0 and is copied as it is, while a real NUL byte (cp 0 and ch
        // 0) goes through AppendUtf8 as one zero byte.
        if (cp == 0 && ch != 0)
            utf8 += ch;
        else
            AppendUtf8(utf8, cp);
    }
    return utf8;
}

size_t Utf8ToWindows1252(std::string_view text, std::string& out)
{
    size_t nLost = 0;
    out.clear();
    out.reserve(text.size());
    for (size_t nAt = 0; nAt < text.size();)
    {
        char32_t cp = 0;
        const size_t nLength = DecodeUtf8(text, nAt, cp);
        if (nLength == 0)
        {
            // The byte is copied alone and the scan moves one byte on, so each continuation byte
            // of a broken sequence is judged again.
            out += text[nAt++];
            continue;
        }
        char byte = 0;
        if (Windows1252Byte(cp, byte))
            out += byte;
        else
        {
            // Only unmappable characters count toward the result; raw bytes copied above do not.
            out += '?';
            ++nLost;
        }
        nAt += nLength;
    }
    return nLost;
}

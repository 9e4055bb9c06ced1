#include "framework/core/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

TEST(TextEncoding, Utf8ComesInAsWindows1252WhereTheCodePageHoldsTheCharacter)
{
    struct Case
    {
        const char* utf8;
        const char* expected;
        size_t nLost;
    } cases[] = {
        {"J\xC3\xBCrgen-1", "J\xFCrgen-1", 0},                           // ü
        {"\xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D", "\x80 \x93q\x94", 0}, // € and curly quotes
        {"\xC5\x92\xC5\xB8", "\x8C\x9F", 0},                             // Œ Ÿ from the 0x80 row
        {"plain", "plain", 0},
        {"\xD0\x96-1", "?-1", 1},     // Cyrillic Zhe has no byte
        {"\xF0\x9F\x98\x80", "?", 1}, // a four-byte character
        {"\xC2\x81", "?", 1},         // a C1 control is not 0x81
        {"f\xFCr", "f\xFCr", 0},      // not UTF-8: kept as it is
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.utf8);
        std::string out;
        EXPECT_EQ(Utf8ToWindows1252(c.utf8, out), c.nLost);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(TextEncoding, EveryDefinedWindows1252ByteGoesToUtf8AndBack)
{
    for (int b = 1; b < 256; ++b)
    {
        const std::string one(1, static_cast<char>(b));
        const std::string utf8 = Windows1252ToUtf8(one);
        std::string back;
        Utf8ToWindows1252(utf8, back);
        SCOPED_TRACE(b);
        EXPECT_EQ(back, one);
        EXPECT_EQ(IsUtf8BeyondAscii(utf8), b >= 0x80 && Windows1252CodePoint(b) != 0);
    }
}

TEST(TextEncoding, TellsUtf8FromWindows1252BeyondAscii)
{
    struct Case
    {
        const char* text;
        bool bUtf8;
    } cases[] = {
        {"J\xC3\xBCrgen", true}, {"J\xFCrgen", false},
        {"ASCII only", false},   {"\xC3\xA9t\xC3", false}, // cut inside its last character
        {"\xC0\xAF", false},                               // an overlong form
        {"\xED\xA0\x80", false},                           // a surrogate
        {"GRO\xDF\xBB", true}, // Windows-1252 "GROß»" happens to read as one character
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsUtf8BeyondAscii(c.text), c.bUtf8);
    }
}

// How far a text is ASCII, and how far it is well-formed UTF-8: a byte beyond ASCII is found
// wherever it stands in the runs the search takes at once; a sequence cut off by the end of a
// piece stops the well-formed part before it.
TEST(TextEncoding, PrefixesOfAsciiAndOfWellFormedUtf8)
{
    const std::string run(300, 'a');
    struct Case
    {
        std::string text;
        size_t nAscii;
        size_t nWellFormed;
    } cases[] = {
        {"", 0, 0},
        {run, 300, 300},
        {"\xFC" + run, 0, 0},
        {run + "\xFC", 300, 300},
        {run.substr(0, 127) + "\xC3\xBC" + run, 127, 429},
        {run.substr(0, 128) + "\xC3\xBC", 128, 130},
        {run.substr(0, 200) + "\xE2\x82", 200, 200}, // a euro sign cut off
        {run.substr(0, 7) + "\xE2\x82\xAC" + run.substr(0, 9) + "\x80", 7, 19},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text.size());
        EXPECT_EQ(AsciiPrefix(c.text), c.nAscii);
        EXPECT_EQ(Utf8WellFormedPrefix(c.text), c.nWellFormed);
    }
}

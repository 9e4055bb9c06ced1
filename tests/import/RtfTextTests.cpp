// The rich-text converter of the export: the visible text of the RTF the program's editors store.

#include "import/RtfText.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// One conversion case: a label shown when it fails, the stored RTF, and the text the converter
// must return.
struct RtfCase
{
    const char* pszName;
    const char* pszRtf;
    // Paragraph marks come back as \r and tabs as \t; a code-page escape such as \'e9 comes back
    // as that single byte.
    const char* pszText;
};

const RtfCase kCases[] = {
    {"plain paragraph",
     "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
     "{\\colortbl ;\\red255\\green0\\blue0;}"
     "\\viewkind4\\uc1\\pard\\f0\\fs20 Shale, grey\\par\n}",
     "Shale, grey"},
    {"paragraphs, line breaks and tabs",
     "{\\rtf1\\ansi\\ansicpg1252\\deff0 one\\par two\\line three\\tab four\\par\\par}",
     "one\rtwo\rthree\tfour"},
    {"formatting words and their delimiting blank",
     "{\\rtf1\\ansi\\ansicpg1252\\deff0 \\b bold\\b0  and {\\i italic} text}",
     "bold and italic text"},
    {"escaped braces and backslash", "{\\rtf1\\ansi\\ansicpg1252\\deff0 a\\{b\\}c\\\\d}",
     "a{b}c\\d"},
    {"hex bytes of the code page", "{\\rtf1\\ansi\\ansicpg1252\\deff0 caf\\'e9 \\'b0C}",
     "caf\xe9 \xb0"
     "C"},
    {"unicode with its stand-in skipped",
     "{\\rtf1\\ansi\\ansicpg1252\\deff0 \\u233?t\\'e9 \\u8364\\'80 x \\uc2\\u-3913??y}",
     "\xe9t\xe9 ? x ?y"},
    {"ignorable destinations are dropped",
     "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\*\\generator Riched20 10.0;}{\\info{\\author me}}"
     "{\\stylesheet{\\s0 Normal;}}visible{\\*\\unknown hidden}}",
     "visible"},
    {"field result kept, instruction dropped",
     "{\\rtf1\\ansi\\ansicpg1252\\deff0 see {\\field{\\*\\fldinst HYPERLINK \"x\"}"
     "{\\fldrslt link}} end}",
     "see link end"},
    {"typographic symbols", "{\\rtf1\\ansi\\ansicpg1252\\deff0 \\ldblquote a\\rdblquote\\emdash b}",
     "\x93"
     "a\x94\x97"
     "b"},
    {"source line breaks are not text", "{\\rtf1\\ansi\\ansicpg1252\\deff0 ab\r\ncd}", "abcd"},
    {"unbalanced braces do not stop the text", "{\\rtf1\\ansi\\ansicpg1252\\deff0 a}}b{c", "abc"},
    {"truncated control word at the end", "{\\rtf1\\ansi\\ansicpg1252\\deff0 a\\", "a"},
    {"truncated hex escape", "{\\rtf1\\ansi\\ansicpg1252\\deff0 a\\'4", "a4"},
    {"not rich text is kept", "Sandstone, fine", "Sandstone, fine"},
};

TEST(RtfText, ConvertsToVisibleText)
{
    for (const RtfCase& c : kCases)
    {
        // All cases run in one test, so the label tells which one failed.
        SCOPED_TRACE(c.pszName);
        // Both sides become std::string so EXPECT_EQ compares text, not pointers.
        EXPECT_EQ(std::string(RtfToPlainText(c.pszRtf)), std::string(c.pszText));
    }
}

TEST(RtfText, RecognisesTheEditorsRichText)
{
    // A header that carries \ansicpg1252 and \deflang1033 is accepted; one without them is not,
    // and neither are the bare words without RTF syntax.
    EXPECT_TRUE(IsRichTextValue("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033 x}"));
    EXPECT_FALSE(IsRichTextValue("{\\rtf1\\ansi\\deff0 x}"));
    EXPECT_FALSE(IsRichTextValue("ansicpg1252 deff0"));
}

TEST(RtfText, GarbageNeverFails)
{
    std::string strNoise = "{\\rtf1";
    // The index is fixed arithmetic, so every run feeds the same mix of braces, backslashes and
    // escape starts.
    for (int i = 0; i < 2000; ++i)
        strNoise += static_cast<char>("{}\\'u-9ab \x01\xff"[(i * 7919) % 14]);
    const CString strText = RtfToPlainText(strNoise.c_str());
    // The noise must convert without failing, and no more characters come out than went in.
    EXPECT_LE(strText.GetLength(), static_cast<int>(strNoise.size()));
}

} // namespace

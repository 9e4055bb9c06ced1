/*
 * Pins CString's edge behaviour: extraction clamps bad starts and counts, searches give -1 when
 * absent, trimming and case change touch only ASCII, Remove and Replace return how many they
 * changed, and Format has no length limit and keeps a decimal point under any locale.
 */
#include "framework/core/CString.h"

#include <clocale>
#include <gtest/gtest.h>

TEST(CString, ExtractionClampsOutOfRangeArguments)
{
    const CString s = "ABCDEF";
    struct Case
    {
        CString got;
        const char* expected;
    } cases[] = {
        {s.Mid(2), "CDEF"},     {s.Mid(2, 2), "CD"},   {s.Mid(-3, 2), "AB"}, {s.Mid(10), ""},
        {s.Mid(4, 100), "EF"},  {s.Mid(1, -1), ""},    {s.Left(3), "ABC"},   {s.Left(-1), ""},
        {s.Left(99), "ABCDEF"}, {s.Right(2), "EF"},    {s.Right(99), "ABCDEF"}, {s.Right(0), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(CString, FindReturnsMinusOneWhenAbsentOrStartPastEnd)
{
    const CString s = "a~b~c";
    EXPECT_EQ(s.Find('~'), 1);
    EXPECT_EQ(s.Find('~', 2), 3);
    EXPECT_EQ(s.Find('~', 10), -1);
    EXPECT_EQ(s.Find("b~"), 2);
    EXPECT_EQ(s.Find("zz"), -1);
    EXPECT_EQ(s.ReverseFind('~'), 3);
    EXPECT_EQ(s.FindOneOf("cb"), 2);
}

TEST(CString, TrimAndCaseAreAsciiOnly)
{
    CString s = " \t Caf\xe9 Abc\r\n";
    s.Trim();
    EXPECT_EQ(s, "Caf\xe9 Abc");
    s.MakeUpper();
    EXPECT_EQ(s, "CAF\xe9 ABC"); // the Windows-1252 e-acute byte is not touched
    s.MakeLower();
    EXPECT_EQ(s, "caf\xe9 abc");
    CString z = "00120.500";
    z.TrimLeft('0');
    z.TrimRight("0");
    EXPECT_EQ(z, "120.5");
    EXPECT_EQ(CString("Well").CompareNoCase("WELL"), 0);
    EXPECT_LT(CString("A").CompareNoCase("b"), 0);
}

TEST(CString, ReplaceRemoveInsertDelete)
{
    CString s = "1,234,567";
    EXPECT_EQ(s.Remove(','), 2);
    EXPECT_EQ(s, "1234567");
    CString t = "aXbXc";
    EXPECT_EQ(t.Replace("X", "--"), 2);
    EXPECT_EQ(t, "a--b--c");
    // An empty search text matches nothing: 0 replacements and t is unchanged.
    EXPECT_EQ(t.Replace("", "x"), 0);
    t.Insert(0, '0');
    // After the insert t is "0a--b--c"; deleting 3 from index 1 drops "a--".
    t.Delete(1, 3);
    EXPECT_EQ(t, "0b--c");
}

TEST(CString, FormatHasNoLengthLimitAndIgnoresTheLocale)
{
    CString big;
    big.Format("%0.2lf", 1e300);
    // 1e300 in fixed notation is 301 digits, plus ".00", which is 304 characters.
    EXPECT_EQ(big.GetLength(), 301 + 3);
    CString longText(std::string(5000, 'x'));
    CString s;
    s.Format("[%s]", longText.GetString());
    EXPECT_EQ(s.GetLength(), 5002);

    // A toolkit may switch the process to a locale with a decimal comma.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = previous ? previous : "C";
    // The check runs only if a decimal-comma locale exists; the previous locale is restored either
    // way.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
    {
        s.Format("%0.3lf", 1.5);
        EXPECT_EQ(s, "1.500");
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
}

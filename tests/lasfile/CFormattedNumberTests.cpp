/*
 * Tests for CFormattedNumber, which keeps a value and its text rendered with a fixed count of
 * decimals. The constructor renders the value and reads the rounded text back into m_dValue.
 * SetDecimals changes only m_strFormat, and the text follows it at the next SetValue. ParseText,
 * TrimZeros and SetNumberText rework the text and bring m_dValue in line with it.
 */
#include "lasfile/CFormattedNumber.h"

#include <gtest/gtest.h>

TEST(CFormattedNumber, ConstructorRoundsToItsDecimals)
{
    struct Case
    {
        double value;
        int decimals;
        const char* text;
        double parsed;
    } cases[] = {
        {35.5, 0, "36", 36.0},       {1.23456, 2, "1.23", 1.23}, {3.0, 0, "3", 3.0},
        {-0.126, 2, "-0.13", -0.13}, {1e20, 0, "100000000000000000000", 1e20},
        {2.5, 8, "2.50000000", 2.5},
    };
    // m_dValue is read back from the rounded text rather than kept from the input: -0.126 at two
    // decimals gives "-0.13" and so -0.13.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        CFormattedNumber n(c.value, c.decimals);
        EXPECT_EQ(n.m_strText, c.text);
        EXPECT_DOUBLE_EQ(n.m_dValue, c.parsed);
    }
}

TEST(CFormattedNumber, VeryLargeValuesRenderInFull)
{
    CFormattedNumber n(1e300, 2);
    // 1e300 has 301 integer digits, so the text is 301 digits, the point and two decimals: 304
    // characters, with no exponent form.
    EXPECT_EQ(n.m_strText.GetLength(), 304);
    EXPECT_DOUBLE_EQ(n.m_dValue, 1e300);
}

TEST(CFormattedNumber, ChangingDecimalsDoesNotRerender)
{
    CFormattedNumber n(1.23456, 2);
    n.SetDecimals(4);
    // The old text stays until a value is set again, which renders with the new four-decimal
    // format.
    EXPECT_EQ(n.m_strText, "1.23");
    EXPECT_EQ(n.m_strFormat, "%0.4lf");
    n.SetValue(1.23456);
    EXPECT_EQ(n.m_strText, "1.2346");
}

TEST(CFormattedNumber, SetNumberTextDropsThousandsSeparators)
{
    CFormattedNumber n;
    n.SetNumberText("1,234.5");
    EXPECT_EQ(n.m_strText, "1234.5");
    EXPECT_DOUBLE_EQ(n.m_dValue, 1234.5);
}

TEST(CFormattedNumber, ParseTextReadsLikeScanf)
{
    struct Case
    {
        const char* text;
        double expected;
    } cases[] = {
        {"12abc", 12.0}, {"  -7.5", -7.5}, {"1e3x", 1000.0}, {"abc", 99.0}, {"", 99.0}, {"-", 99.0},
        {".5", 0.5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        CFormattedNumber n;
        // 99.0 is preset so that text with no leading number ("abc", "", "-") can be seen to leave
        // the value untouched.
        n.m_dValue = 99.0;
        n.m_strText = c.text;
        n.ParseText();
        EXPECT_DOUBLE_EQ(n.m_dValue, c.expected);
    }
}

TEST(CFormattedNumber, TrimZeros)
{
    struct Case
    {
        const char* in;
        const char* out;
        double value;
    } cases[] = {
        {".5", "0.5", 0.5},   {"12.500", "12.5", 12.5}, {"3.000", "3", 3.0},      {".000", "0", 0.0},
        {"120", "120", 120},  {"100.0", "100", 100},    {"-2.50", "-2.5", -2.5},
        // Exponent forms from drivers are left as they are: "1.0e+20" must not become "1.0e+2".
        {"1.0e+20", "1.0e+20", 1e20}, {"1.5E+20", "1.5E+20", 1.5e20}, {"1e-5", "1e-5", 1e-5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.in);
        CFormattedNumber n;
        n.m_strText = c.in;
        n.TrimZeros();
        EXPECT_EQ(n.m_strText, c.out);
        EXPECT_DOUBLE_EQ(n.m_dValue, c.value);
    }
    // With empty text, TrimZeros leaves the text empty and the value as it was.
    CFormattedNumber empty;
    empty.m_dValue = 4.0;
    empty.TrimZeros();
    EXPECT_TRUE(empty.m_strText.IsEmpty());
    EXPECT_DOUBLE_EQ(empty.m_dValue, 4.0);
}

TEST(CFormattedNumber, GetValueOrTellsEmptyFromZero)
{
    CFormattedNumber n(5.0, 1);
    // Emptying the text makes GetValueOr give the fallback, while a rendered zero still gives 0.
    n.m_strText.Empty();
    EXPECT_DOUBLE_EQ(n.GetValueOr(-1.0), -1.0);
    CFormattedNumber zero(0.0, 0);
    EXPECT_DOUBLE_EQ(zero.GetValueOr(-1.0), 0.0);
}

TEST(CFormattedNumber, CopyAndSelfAssignment)
{
    CFormattedNumber a(2.25, 2);
    CFormattedNumber b = a;
    // Assigning an object to itself must keep its text, decimals and format intact.
    b = b;
    EXPECT_EQ(b.m_strText, "2.25");
    EXPECT_EQ(b.m_nDecimals, 2);
    EXPECT_EQ(b.m_strFormat, "%0.2lf");
}

// The grammar of parameter, definition, version and well lines, and the cutting of value lists.

#include "lasfile/CLas3.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace
{
// A model in the state a line of a file of the given version is read in.
void SetVersion(CLas3& las, double vers, char delimiter = ' ')
{
    // The seen flag follows the version, so a version of 0.0 gives a model that has read no VERS
    // line, and the delimiter is written straight into the header, where the cutting of value
    // lists reads it.
    las.m_bVersSeen = vers > 0;
    las.m_pHeader->m_dVersion = vers;
    las.m_pHeader->m_chDelimiter = delimiter;
}

// Copies the texts into a standard vector so that EXPECT_EQ compares whole lists and prints both
// of them when they differ.
std::vector<std::string> Texts(const CStringArray& a)
{
    std::vector<std::string> out;
    for (const CString& s : a)
        out.emplace_back(s.GetString());
    return out;
}

// Builds the vector from the begin and end iterators of the array, for the same whole-list
// comparison of numbers.
std::vector<double> Numbers(const CArray<double, double>& a) { return {a.begin(), a.end()}; }
} // namespace

TEST(Las3ParseDataLine, AcceptedLines)
{
    // One accepted line and every field it must fill: the numbers and the texts of the value list,
    // the format taken from braces in the description, and the associations after the bar.
    struct Case
    {
        double vers;
        char delimiter;
        const char* line;
        const char* mnem;
        const char* unit;
        std::vector<double> numbers;
        std::vector<std::string> texts;
        const char* description;
        const char* format;
        std::vector<std::string> associations;
    } cases[] = {
        {3.0, ' ', "DEPT.M 0 : Depth", "DEPT", "M", {0.0}, {}, "Depth", "", {}},
        {3.0, ' ', "DEPT.M : Depth", "DEPT", "M", {}, {}, "Depth", "", {}},
        {3.0, ' ', "DEPT.M: Depth", "DEPT", "", {}, {}, "Depth", "", {}},
        {3.0, ' ', "DEPT.M:Depth", "DEPT", "", {}, {}, "Depth", "", {}},
        {2.0, ' ', "WELL. ABC #1 : Well name", "WELL", "", {}, {"ABC #1"}, "Well name", "", {}},
        {3.0, ',', "X. 1,2,3 : d", "X", "", {1, 2, 3}, {}, "d", "", {}},
        {3.0, ' ', "X. 1 2 3 : d", "X", "", {1, 2, 3}, {}, "d", "", {}},
        {3.0, ',', "CITY. \"New York\", 5 : d", "CITY", "", {5}, {"New York"}, "d", "", {}},
        {3.0, ' ', "GR[1].API 5 : Gamma", "GR[1]", "API", {5}, {}, "Gamma", "", {}},
        {3.0, ' ', "RUN_DATE. 22/09/1998 : Run 1 date {DD/MM/YYYY} | Run[1]", "RUN_DATE", "",
         {}, {"22/09/1998"}, "Run 1 date", "DD/MM/YYYY", {"Run[1]"}},
        {3.0, ' ', "MATR. SAND : Neutron matrix | NMAT[1]", "MATR", "", {}, {"SAND"},
         "Neutron matrix ", "", {"NMAT[1]"}},
        {3.0, ',', "A. : d | X,Y", "A", "", {}, {}, "d ", "", {"X", "Y"}},
        // A LAS 2 value is the whole list: commas do not separate, 1,000 reads as 1.
        {2.0, ' ', "N. 1,000 : d", "N", "", {1.0}, {}, "d", "", {}},
        {3.0, ' ', "D. 12-05-2001 1.2.3 1e5 -5.5 2001-05 : d", "D", "", {-5.5, 2001.0},
         {"12-05-2001", "1.2.3", "1e5"}, "d", "", {}},
        // A value that looks numeric but has no number in front stays text.
        {3.0, ' ', "V. - . 7 : d", "V", "", {7}, {"-", "."}, "d", "", {}},
        {3.0, ' ', "E. :", "E", "", {}, {}, "", "", {}},
    };
    // Each case gets a fresh model, so errors and state never carry from one line to the next.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        CLas3 las;
        SetVersion(las, c.vers, c.delimiter);
        Clas3Definition def;
        // On refusal the collected error text is printed, since it names the rule that failed.
        ASSERT_TRUE(las.ParseDataLine(c.line, &def)) << las.m_strErrors.GetString();
        EXPECT_EQ(def.m_strMnem, c.mnem);
        EXPECT_EQ(def.m_strUnit, c.unit);
        EXPECT_EQ(Numbers(def.m_values), c.numbers);
        EXPECT_EQ(Texts(def.m_textValues), c.texts);
        EXPECT_EQ(def.m_strDescription, c.description);
        EXPECT_EQ(def.m_strFormat, c.format);
        EXPECT_EQ(Texts(def.m_associations), c.associations);
        // An accepted line must add no error text at all.
        EXPECT_EQ(las.m_strErrors, "");
    }
}

TEST(Las3ParseDataLine, RefusedAndFaultyLines)
{
    // A line's outcome and the exact error text it leaves. Most messages start with a newline
    // because errors are appended one after another, and the no-colon message has none.
    struct Case
    {
        double vers;
        char delimiter;
        const char* line;
        bool accepted;
        const char* errors;
    } cases[] = {
        {3.0, ' ', "no period here : x", false, "\nData Line Error ( no period delimiter for MNEM)"},
        {3.0, ' ', "", false, "\nData Line Error ( no period delimiter for MNEM)"},
        {3.0, ' ', "[1]GR.API 5 : g", false,
         "\nData Line Error ( MNEM contains invalid characters - .:\t[]{}| )"},
        {3.0, ' ', "GR:1.API 5 : g", false,
         "\nData Line Error ( MNEM contains invalid characters - .:\t[]{}| )"},
        {3.0, ' ', "GR.A{B 5 : g", false,
         "\nIllegal Character Error ( colons, embedded spaces, tabs, {} or | character )"},
        {3.0, ' ', "GR.API 5 g", false, "Data Line Error ( no colon)"},
        {3.0, ' ', "GR.API 5 : g {F", false, "\nData Line Error ( format contains no end brace })"},
        {3.0, ',', "GR. a,,b : g", false, ""},
        // Faulty value lists end the values and keep the line.
        {2.0, ' ', "GR. a{b : g", true, "\nValues Error ( illegal characters in value -{}|)"},
        {3.0, ' ', "GR. a\"\"b : g", true,
         "\nValues Error ( quote \" [ASCII 34] used twice in a row )"},
        {3.0, ' ', "GR. \"abc : g", true, "\nValues Error ( Failed to find delimiter )"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        CLas3 las;
        SetVersion(las, c.vers, c.delimiter);
        Clas3Definition def;
        // ParseDataLine returns a BOOL-style integer, so it is compared with TRUE or FALSE rather
        // than with a bool.
        EXPECT_EQ(las.ParseDataLine(c.line, &def), c.accepted ? TRUE : FALSE);
        EXPECT_EQ(las.m_strErrors, c.errors);
    }
}

// A LAS 2 value with a brace keeps the line and its description but leaves both value lists empty,
// beside the error text that the refused-lines table checks.
TEST(Las3ParseDataLine, Las2ValueWithBraceKeepsLineWithoutValues)
{
    CLas3 las;
    SetVersion(las, 2.0);
    Clas3Definition def;
    ASSERT_TRUE(las.ParseDataLine("GR.API a{b : gamma", &def));
    EXPECT_TRUE(def.m_values.IsEmpty());
    EXPECT_TRUE(def.m_textValues.IsEmpty());
    EXPECT_EQ(def.m_strDescription, "gamma");
}

TEST(Las3GetNextValue, CutsValuesByTheRulesOfTheVersion)
{
    // Each call to GetNextValue cuts one value from the front of the list and returns false once
    // none is left, so the list itself must end as the rest.
    struct Case
    {
        double vers;
        char delimiter;
        const char* list;
        std::vector<std::string> values;
        const char* rest;
    } cases[] = {
        {3.0, ' ', "  1   2  3 ", {"1", "2", "3"}, ""},
        {3.0, ',', "1, 2 ,3", {"1", "2", "3"}, ""},
        {3.0, '\t', "a\tb c", {"a", "b c"}, ""},
        // Before the quote: the text up to the first delimiter or quote, not trimmed.
        {3.0, ',', "ab\"cd\"", {"ab", "cd"}, ""},
        {3.0, ',', "\" New York \" , 5", {"New York", "5"}, ""},
        {3.0, ',', "\"closing\"", {"closing"}, ""},
        {2.0, ' ', "ONE  TWO,THREE", {"ONE TWO,THREE"}, ""},
        {0.0, ' ', "3.0 x", {"3.0", "x"}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.list);
        CLas3 las;
        SetVersion(las, c.vers, c.delimiter);
        CString list = c.list;
        CString value;
        std::vector<std::string> got;
        // The loop collects values until GetNextValue refuses, which for these lists must happen
        // only at the end.
        while (las.GetNextValue(list, value))
            got.emplace_back(value.GetString());
        EXPECT_EQ(got, c.values);
        EXPECT_EQ(list, c.rest);
        EXPECT_EQ(las.m_strErrors, "");
    }
}

// A colon is illegal in a LAS 3 value and is reported with the LAS 3 set of illegal characters,
// while LAS 2 keeps "a:b" as one value.
TEST(Las3GetNextValue, IllegalCharactersDependOnTheVersion)
{
    CLas3 las3;
    SetVersion(las3, 3.0);
    CString list = "a:b";
    CString value;
    EXPECT_FALSE(las3.GetNextValue(list, value));
    EXPECT_EQ(las3.m_strErrors, "\nValues Error ( illegal characters in value -:{}|)");

    CLas3 las2;
    SetVersion(las2, 2.0);
    list = "a:b";
    EXPECT_TRUE(las2.GetNextValue(list, value));
    EXPECT_EQ(value, "a:b");
}

// CollapseBlanks is static and turns each run of blanks, leading and trailing ones included, into
// a single blank. Tabs are left as they are, and so is the blank that follows them.
TEST(Las3CollapseBlanks, OnlyBlanksCollapseTabsStay)
{
    CString line = "  a   b\t\t c  ";
    CLas3::CollapseBlanks(line);
    EXPECT_EQ(line, " a b\t\t c ");
}

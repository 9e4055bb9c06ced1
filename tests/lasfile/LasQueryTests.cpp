// The queries of the model: section lookup, definitions, parameters, rows and values.

#include "LasTestFiles.h"
#include "lasfile/CLas3.h"
#include "lasfile/CLasObject.h"
#include "tests/support/RecordingUiHooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// LAS 2.0 text with three curves, three parameters and ten rows of the form "100+i i.5 2000+i".
// For example, row 3 is "103 3.5 2003".
std::string Las20TenRows()
{
    std::string text = "~Version\n VERS. 2.0 : x\n WRAP. NO : x\n"
                       "~Well\n STRT.M 100 : a\n STOP.M 109 : b\n STEP.M 1 : c\n NULL. -999.25 : d\n"
                       "~Curve\n DEPT.M : depth {F}\n GR.API : gamma\n RHOB.K/M3 : density\n"
                       "~Parameter\n BHT.DEGC 35.5 : temp {F1}\n BS.MM 36 : bit\n MUD. GEL : mud\n"
                       "~A\n";
    for (int i = 0; i < 10; ++i)
        text += std::to_string(100 + i) + " " + std::to_string(i) + ".5 " + std::to_string(2000 + i) + "\n";
    return text;
}

// The hooks are declared before the model, so by language rule they are built before it and
// destroyed after it.
class Las3Queries : public testing::Test
{
protected:
    // Frees and rebuilds the sections so that each load starts from an empty model. A failed
    // ASSERT here leaves only Load, and the test goes on.
    void Load(const std::string& text)
    {
        std::string path = WriteTempFile("queries.las", text);
        las.FreeSections();
        las.InitSections();
        ASSERT_EQ(las.ReadLasFile(path.c_str()), 1) << las.m_strErrors.GetString();
    }
    RecordingUiHooks hooks;
    CLas3 las;
};
} // namespace

// A model that has read nothing answers -1 for counts, empty text for names and values, and null
// for sections and columns. GetWellInfo still returns 1 and fills its defaults.
TEST_F(Las3Queries, NewModelAnswersNotFound)
{
    CString a = "a";
    CString c = "c";
    CString p = "p";
    EXPECT_EQ(las.GetSectionCount(), 0);
    EXPECT_EQ(las.GetSectionName(0), "");
    EXPECT_EQ(las.FindSection("a"), nullptr);
    EXPECT_EQ(las.GetRowCount(a), -1);
    EXPECT_EQ(las.GetDefinitionCount(c), -1);
    EXPECT_EQ(las.GetParameterCount(p), -1);
    EXPECT_EQ(las.GetValue(a, 0, 0), "");
    EXPECT_EQ(las.GetColumnValues(0), nullptr);
    EXPECT_EQ(las.GetLogColumnTotal(), 0);
    EXPECT_EQ(las.GetColumnCount("a"), -1);
    EXPECT_EQ(las.GetFilePath(), "");
    CLasHeaderInfo info;
    EXPECT_EQ(las.GetWellInfo(&info), 1);
    EXPECT_EQ(info.m_strPath, "");
    EXPECT_EQ(info.m_dStart, -1.0);
}

// FreeSections may be called twice. It leaves the header and the families null until InitSections
// builds a new model with version 0 and a blank delimiter.
TEST_F(Las3Queries, FreeSectionsTwiceThenInitGivesANewModel)
{
    Load(Las20TenRows());
    las.FreeSections();
    las.FreeSections();
    EXPECT_EQ(las.m_pCurves, nullptr);
    EXPECT_EQ(las.m_pHeader, nullptr);
    EXPECT_EQ(las.FindSection("a"), nullptr);
    las.InitSections();
    EXPECT_EQ(las.GetSectionCount(), 0);
    CString a = "a";
    EXPECT_EQ(las.GetRowCount(a), -1);
    EXPECT_EQ(las.GetFilePath(), "");
    EXPECT_EQ(las.m_pHeader->m_dVersion, 0.0);
    EXPECT_EQ(las.m_pHeader->m_chDelimiter, ' ');
}

// GetColumnValues takes no section name and works on the current section, which is set to "a"
// here.
TEST_F(Las3Queries, Las20DataSection)
{
    Load(Las20TenRows());
    las.m_strSection = "a";
    CString a = "A";
    EXPECT_EQ(las.GetDefinitionName("a"), "c");
    EXPECT_EQ(las.GetColumnCount("a"), 3);
    EXPECT_EQ(las.GetRowCount(a), 10);
    // GetRowCount writes its argument back in lower case.
    EXPECT_EQ(a, "a"); // put in lower case in place
    EXPECT_EQ(las.GetColumnMnemonic("a", 0), "DEPT");
    EXPECT_EQ(las.GetColumnAttribute("a", 0, 1), "depth");
    EXPECT_EQ(las.GetColumnAttribute("a", 0, 2), "F");
    // Attribute 4 gives "c", the same as GetDefinitionName, and attribute 5 gives the unit. Index
    // 9 is past the last attribute and gives empty text.
    EXPECT_EQ(las.GetColumnAttribute("a", 2, 4), "c");
    EXPECT_EQ(las.GetColumnAttribute("a", 2, 5), "K/M3");
    EXPECT_EQ(las.GetColumnAttribute("a", 2, 9), "");
    EXPECT_EQ(las.GetValue(a, 0, 1), "0.5");
    EXPECT_EQ(las.GetValue(a, 9, 2), "2009");
    EXPECT_EQ(las.GetValue(a, 10, 2), "");
    // Column -1 gives the whole row as it was read.
    EXPECT_EQ(las.GetValue(a, 0, -1), "100 0.5 2000");
    EXPECT_EQ(las.GetValue(a, -1, 0), "");
    EXPECT_EQ(las.GetLogColumnTotal(), 3);
    int total = 0;
    EXPECT_EQ(las.FindSectionEx("a", &total), las.m_pCurves.get());
    EXPECT_EQ(total, 3);

    // The returned array belongs to the caller, so it is held in a unique_ptr.
    std::unique_ptr<CStringArray> values(las.GetColumnValues(2));
    ASSERT_NE(values, nullptr);
    ASSERT_EQ(values->GetSize(), 10);
    EXPECT_EQ((*values)[0], "2000");
    EXPECT_EQ((*values)[9], "2009");
    EXPECT_EQ(las.GetColumnValues(3), nullptr);
}

// Every negative index, whether of row, column, definition, parameter or section, answers null or
// empty text.
TEST_F(Las3Queries, NegativeIndexesFindNothing)
{
    Load(Las20TenRows());
    las.m_strSection = "c";
    CString c = "c";
    CString p = "p";
    EXPECT_EQ(las.GetDefinition(c, -1), nullptr);
    EXPECT_EQ(las.GetParameter(p, -1), nullptr);
    EXPECT_EQ(las.GetColumnAttribute("a", -1, 3), "");
    EXPECT_EQ(las.GetColumnMnemonic("a", -1), "");
    las.m_strSection = "a";
    EXPECT_EQ(las.GetColumnValues(-1), nullptr);
    EXPECT_EQ(las.GetSectionName(-1), "");
}

// The section names are matched without case, so "C" counts the three definitions of "c".
TEST_F(Las3Queries, DefinitionsAndParametersFollowTheCurrentSection)
{
    Load(Las20TenRows());
    CString c = "C";
    las.m_strSection = "c";
    EXPECT_EQ(las.GetDefinitionCount(c), 3);
    ASSERT_NE(las.GetDefinition(c, 1), nullptr);
    EXPECT_EQ(las.GetDefinition(c, 1)->m_strMnem, "GR");
    EXPECT_EQ(las.GetDefinition(c, 3), nullptr);
    // Definitions are handed out only while the current section names their section: with "a"
    // current, the same call gives null.
    las.m_strSection = "a";
    EXPECT_EQ(las.GetDefinition(c, 1), nullptr);

    CString p = "p";
    las.m_strSection = "p";
    EXPECT_EQ(las.GetParameterCount(p), 3);
    ASSERT_NE(las.GetParameter(p, 2), nullptr);
    EXPECT_EQ(las.GetParameter(p, 2)->m_textValues[0], "GEL");
    CString a = "a";
    EXPECT_EQ(las.GetParameterCount(a), -1);
    EXPECT_EQ(las.GetDefinitionCount(p), -1);
}

// For a parameter section, row 0 and a column index pick a parameter. Its value comes back in
// shortest form (35.5, 36) and its format goes into the optional argument, while row 1 is empty
// because each parameter holds one value.
TEST_F(Las3Queries, ParameterValuesAsTextsInShortestForm)
{
    Load("~Version\n VERS. 3.0 : x\n~Well\nSTRT.M 1 : a\nSTOP.M 2 : b\nSTEP.M 1 : c\nCTRY. CA : d\n"
         "~Log_Parameter\nBHT.DEGC 35.5 : temp {F1}\nBS.MM 36 : bit\nMUD. GEL : mud\n"
         "~Log_Definition\nDEPT.M : d\n");
    CString section = "Log_Parameter";
    CString format;
    EXPECT_EQ(las.GetValue(section, 0, 0, &format), "35.5");
    EXPECT_EQ(format, "F1");
    EXPECT_EQ(las.GetValue(section, 0, 1), "36");
    EXPECT_EQ(las.GetValue(section, 0, 2), "GEL");
    EXPECT_EQ(las.GetValue(section, 1, 0), "");
    EXPECT_EQ(las.GetValue(section, 0, 3), "");
}

// The count and the lookup follow the set that is named, so the second set answers four parameters
// even though the first holds two.
TEST_F(Las3Queries, ParameterSetsOfDifferentLengths)
{
    Load("~Version\nVERS. 3.0 : x\n~Well\nSTRT.M 1 : a\nSTOP.M 2 : b\nSTEP.M 1 : c\nCTRY. CA : d\n"
         "~Log_Parameter\nA. 1 : a\n"
         "~Core_Parameter[1]\nP1. 1 : a\nP2. 2 : b\n"
         "~Core_Parameter[2]\nQ1. 1 : a\nQ2. 2 : b\nQ3. 3 : c\nQ4. 4 : d\n");
    CString second = "core_parameter[2]";
    las.m_strSection = second;
    ASSERT_EQ(las.GetParameterCount(second), 4);
    for (int i = 0; i < 4; ++i)
    {
        Clas3Definition* def = las.GetParameter(second, i);
        ASSERT_NE(def, nullptr) << i;
        EXPECT_EQ(def->m_strMnem, CString("Q") + static_cast<char>('1' + i));
    }
    EXPECT_EQ(las.GetParameter(second, 4), nullptr);
}

TEST_F(Las3Queries, ShortDataNamesFindTheFirstFamilyThatHoldsThem)
{
    Load("~Version\nVERS. 3.0 : x\n~Well\nSTRT.M 1 : a\nSTOP.M 2 : b\nSTEP.M 1 : c\nCTRY. CA : d\n"
         "~Log_Parameter\nA. 1 : a\n~Log_Definition\nDEPT.M : d\n~Log_Data | Log_Definition\n1\n"
         "~Core_Parameter\nC. 1 : a\n~Core_Definition\nTOP.M : t\n~Core_Data | Core_Definition\n5\n");
    EXPECT_EQ(las.FindSection("a"), las.m_pCurves.get());
    EXPECT_EQ(las.FindSection("core"), las.m_pCores.get());
    EXPECT_EQ(las.FindSection("core_definition"), las.m_pCores.get());
    EXPECT_EQ(las.FindSection("nothing"), nullptr);
    // Data names match by substring of the lower-case name, the name asked for as written: an
    // upper-case part finds no data name; an empty one is held by every data name.
    EXPECT_EQ(las.FindSection("ore_da"), las.m_pCores.get());
    EXPECT_EQ(las.FindSection("CORE_DATA"), nullptr);
    EXPECT_EQ(las.FindSection(""), las.m_pCurves.get());
    // Definition and parameter names match whole, without case.
    EXPECT_EQ(las.FindSection("CORE_DEFINITION"), las.m_pCores.get());
}

// A leading empty value keeps its place, so the rows read back exactly as written.
TEST_F(Las3Queries, DataLineKeepsColumnsInPlaceWhenTheFirstValueIsEmpty)
{
    Load("~Version\nVERS. 3.0 : x\nDLM. COMMA : c\n~Well\nSTRT.M 1 : a\nSTOP.M 2 : b\nSTEP.M 1 : c\n"
         "CTRY. CA : d\n~Log_Parameter\nA. 1 : a\n~Log_Definition\nDEPT.M : d\nGR.API : g\n"
         "RHOB.K : r\n~Log_Data | Log_Definition\n,2,3\n4,,6\n");
    las.m_strSection = "log_data";
    CString section = "log_data";
    EXPECT_EQ(las.GetValue(section, 0, -1), ",2,3");
    EXPECT_EQ(las.GetValue(section, 1, -1), "4,,6");
    // For row 5, past both rows, the expected line is ",,": three empty values joined by the
    // delimiter.
    EXPECT_EQ(las.GetDataLine("log_data", 5), ",,");
}

// CLasObject refuses null info with 0, overwrites any given info with its defaults, and returns 1
// from CloseFile after Reset.
TEST(LasObject, AlwaysAnswersWithItsDefaults)
{
    CLasObject object;
    EXPECT_EQ(object.GetWellInfo(nullptr), 0);
    CLasHeaderInfo info;
    info.m_strPath = "x";
    ASSERT_EQ(object.GetWellInfo(&info), 1);
    EXPECT_EQ(info.m_strPath, "");
    EXPECT_EQ(info.m_dVersion, -1.0);
    EXPECT_EQ(info.m_dStart, -1.0);
    EXPECT_EQ(info.m_dStop, -1.0);
    EXPECT_EQ(info.m_dStep, -1.0);
    EXPECT_EQ(info.m_dNull, -999.25);
    EXPECT_EQ(info.m_strDelimiter, " ");
    EXPECT_EQ(info.m_strWell, "");
    object.Reset();
    EXPECT_EQ(object.CloseFile(), 1);
}

// The model also refuses a null info with 0.
TEST(LasHeaderInfo, NullInfoIsRefused)
{
    CLas3 las;
    EXPECT_EQ(las.GetWellInfo(nullptr), 0);
}

// A tops section whose first names are empty ("") and whose names then fill more than the first
// piece of the block's memory: every row reads back through GetValue, as through the column.
TEST_F(Las3Queries, EveryNameOfATopsSectionWhoseFirstNamesAreEmpty)
{
    // Each name is written in quotes, so the three empty names appear in the file as "".
    const std::vector<std::string> names = {"",
                                            "",
                                            "",
                                            "Belly River Formation",
                                            "Second White Specks",
                                            "Viking Sandstone",
                                            "Joli Fou Shale",
                                            "Mannville Group",
                                            "Basal Quartz Sandstone"};
    std::string text = "~Version\nVERS. 3.0 : x\nDLM. COMMA : c\n~Well\nSTRT.M 1 : a\n"
                       "STOP.M 2 : b\nSTEP.M 1 : c\nCTRY. CA : d\n~Tops_Parameter\n"
                       "TOPS. Picks : source\n~Tops_Definition\nTOPN. : formation name\n"
                       "~Tops_Data | Tops_Definition\n";
    for (const std::string& name : names)
        text += "\"" + name + "\"\n";
    Load(text);
    las.m_strSection = "tops_data";
    CString section = "tops_data";
    ASSERT_EQ(las.GetRowCount(section), static_cast<int>(names.size()));
    for (size_t r = 0; r < names.size(); ++r)
    {
        // The section name is set again before each call because GetValue may rewrite its argument
        // in place, as GetRowCount does.
        section = "tops_data";
        EXPECT_EQ(las.GetValue(section, static_cast<int>(r), 0), CString(names[r].c_str()))
            << "row " << r;
    }
    // The column read must match the rows read one by one through GetValue.
    std::unique_ptr<CStringArray> pColumn(las.GetColumnValues(0));
    ASSERT_NE(pColumn, nullptr);
    ASSERT_EQ(pColumn->GetSize(), static_cast<INT_PTR>(names.size()));
    for (size_t r = 0; r < names.size(); ++r)
        EXPECT_EQ(pColumn->GetAt(static_cast<INT_PTR>(r)), CString(names[r].c_str()))
            << "row " << r;
}

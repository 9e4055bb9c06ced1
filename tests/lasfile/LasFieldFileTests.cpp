// Layouts met in field files: each fixture in tests/data/las/field is a few lines showing one
// layout the standards allow, and the model must hold its values where the import screen looks.

#include "LasTestFiles.h"
#include "lasfile/CLas3.h"
#include "tests/support/RecordingUiHooks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

fs::path FieldFile(const char* name)
{
    return fs::path(WELVETRIX_CORPUS_DIR) / "field" / name;
}

std::string Value(CLas3& las, const char* section, int row, int column)
{
    CString name = section;
    las.m_strSection = name;
    return las.GetValue(name, row, column).GetString();
}

int Rows(CLas3& las, const char* section)
{
    CString name = section;
    return las.GetRowCount(name);
}

const Clas3WellItem& Item(const CLas3& las, Clas3Header::WellItem item)
{
    return las.m_pHeader->m_wellItems[item];
}

std::string Str(const CString& s)
{
    return s.GetString();
}
} // namespace

TEST(LasFieldFiles, ValuesLandWhereTheStandardOfTheirVersionPutsThem)
{
    struct Case
    {
        const char* file;
        const char* what;
        std::function<std::string(CLas3&)> get;
        std::string expected;
    } cases[] = {
        // LAS 1.2 ~Well: the information follows the colon, the label stands before it.
        {"las12_well_layout.las", "COMP", [](CLas3& l) { return Str(l.GetCompany()); },
         "ANY OIL CO."},
        {"las12_well_layout.las", "COMP description",
         [](CLas3& l) { return Str(Item(l, Clas3Header::COMP).m_strDescription); }, "COMPANY"},
        {"las12_well_layout.las", "WELL", [](CLas3& l) { return Str(l.GetWellName()); },
         "ANY ET AL 12-34"},
        {"las12_well_layout.las", "DATE with a time", [](CLas3& l) { return Str(l.GetDate()); },
         "25-DEC-1988 10:15"},
        {"las12_well_layout.las", "UWI", [](CLas3& l) { return Str(l.GetUwi()); },
         "100091604920W300"},
        {"las12_well_layout.las", "API keeps its leading zero",
         [](CLas3& l) { return Str(l.GetApi()); }, "0512345"},
        // Nothing after the colon: no value; the label is the description.
        {"las12_well_layout.las", "LOC without information",
         [](CLas3& l) { return Str(l.GetLocation()); }, ""},
        {"las12_well_layout.las", "LOC description",
         [](CLas3& l) { return Str(Item(l, Clas3Header::LOC).m_strDescription); }, "LOCATION"},
        {"las12_well_layout.las", "STRT stays a number",
         [](CLas3& l) { return std::to_string(Item(l, Clas3Header::STRT).m_dValue); },
         "1670.000000"},
        {"las12_well_layout.las", "data", [](CLas3& l) { return Value(l, "a", 2, 1); }, "47.0"},
        // LAS 2.0 and 3.0: the description begins after the last colon.
        {"las20_time_in_value.las", "DATE", [](CLas3& l) { return Str(l.GetDate()); },
         "2020-04-10 21:47:38"},
        {"las20_time_in_value.las", "DATE description",
         [](CLas3& l) { return Str(Item(l, Clas3Header::DATE).m_strDescription); }, "DATE"},
        {"las20_time_in_value.las", "WELL", [](CLas3& l) { return Str(l.GetWellName()); },
         "ANY WELL #1"},
        {"las20_time_in_value.las", "parameter with a time and a format",
         [](CLas3& l)
         {
             CString p = "p";
             l.m_strSection = p;
             const Clas3Definition* def = l.GetParameter(p, 0);
             return def ? Str(def->m_textValues[0]) + " {" + Str(def->m_strFormat) + "}" : "";
         },
         "21:47 {hh:mm}"},
        {"las30_well_several_values.las", "LAS 3.0 DATE with a time and a format holding colons",
         [](CLas3& l)
         { return Str(l.GetDate()) + " {" + Str(Item(l, Clas3Header::DATE).m_strFormat) + "}"; },
         "13/12/1986 21:47:38 {DD/MM/YYYY hh:mm:ss}"},
        // LAS 3.0 quoted items may hold the delimiter; the value is the text between the quotes.
        {"las30_quoted_items.las", "log data", [](CLas3& l) { return Value(l, "log_data", 0, 1); },
         "Limestone, vuggy"},
        {"las30_quoted_items.las", "log data rows",
         [](CLas3& l) { return std::to_string(Rows(l, "log_data")); }, "2"},
        {"las30_quoted_items.las", "tops with a comma",
         [](CLas3& l) { return Value(l, "tops_data", 0, 1); }, "Smith, J."},
        {"las30_quoted_items.las", "quotes are not part of the value",
         [](CLas3& l) { return Value(l, "tops_data", 1, 1); }, "Colony"},
        {"las30_quoted_items.las", "unquoted cells keep their blanks",
         [](CLas3& l) { return Value(l, "tops_data", 1, 0); }, "602.00"},
        {"las30_quoted_items.las", "COMP", [](CLas3& l) { return Str(l.GetCompany()); },
         "Smith, Jones & Co."},
        // Space-delimited data: any run of blanks and tabs separates two values.
        {"las20_tab_separated.las", "rows", [](CLas3& l) { return std::to_string(Rows(l, "a")); },
         "3"},
        {"las20_tab_separated.las", "tabs and blanks", [](CLas3& l) { return Value(l, "a", 1, 2); },
         "2655"},
        {"las20_tab_separated.las", "whole row", [](CLas3& l) { return Value(l, "a", 2, -1); },
         "101.0 47.0 2660"},
        // A UTF-8 byte-order mark in front of ~Version.
        {"las20_utf8_bom.las", "sections", [](CLas3& l) { return Str(l.GetSectionName(0)); },
         "version"},
        {"las20_utf8_bom.las", "WELL", [](CLas3& l) { return Str(l.GetWellName()); }, "ANY WELL"},
        {"las20_utf8_bom.las", "rows", [](CLas3& l) { return std::to_string(Rows(l, "a")); }, "2"},
        // Lines ended by a lone CR.
        {"las20_cr_line_ends.las", "STOP",
         [](CLas3& l) { return std::to_string(Item(l, Clas3Header::STOP).m_dValue); },
         "100.500000"},
        {"las20_cr_line_ends.las", "WELL", [](CLas3& l) { return Str(l.GetWellName()); },
         "ANY WELL"},
        {"las20_cr_line_ends.las", "data", [](CLas3& l) { return Value(l, "a", 1, 1); }, "46.1"},
        // LAS 3.0 keeps the LAS 2.0 titles for the log group.
        {"las30_las20_titles.las", "parameters",
         [](CLas3& l)
         {
             CString p = "parameter";
             return std::to_string(l.GetParameterCount(p));
         },
         "2"},
        {"las30_las20_titles.las", "parameter value",
         [](CLas3& l) { return Value(l, "parameter", 0, 0); }, "35.5"},
        {"las30_las20_titles.las", "definitions",
         [](CLas3& l) { return std::to_string(l.GetColumnCount("ascii")); }, "2"},
        {"las30_las20_titles.las", "data", [](CLas3& l) { return Value(l, "ascii", 1, 1); },
         "46.1"},
        // LAS 3.0 ~Well lines with several values: VALUE is the first text value.
        {"las30_well_several_values.las", "COMP", [](CLas3& l) { return Str(l.GetCompany()); },
         "ABC"},
        {"las30_well_several_values.las", "numbers only",
         [](CLas3& l) { return Str(l.GetWellName()); }, "7"},
        {"las30_well_several_values.las", "UWI as written",
         [](CLas3& l) { return Str(l.GetUwi()); }, "0123456"},
        // LAS 3.0 sections after the log data, in a file without log parameters.
        {"las30_sections_after_log_data.las", "tops rows",
         [](CLas3& l) { return std::to_string(Rows(l, "tops_data")); }, "2"},
        {"las30_sections_after_log_data.las", "tops value",
         [](CLas3& l) { return Value(l, "tops_data", 1, 1); }, "Colony"},
        {"las30_sections_after_log_data.las", "core parameters",
         [](CLas3& l)
         {
             CString p = "core_parameter";
             return std::to_string(l.GetParameterCount(p));
         },
         "1"},
        {"las30_sections_after_log_data.las", "core data",
         [](CLas3& l) { return Value(l, "core_data", 0, -1); }, "545.50,550.60"},
        {"las30_sections_after_log_data.las", "log data",
         [](CLas3& l) { return Value(l, "log_data", 1, 1); }, "46.1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.file) + ": " + c.what);
        const fs::path path = FieldFile(c.file);
        ASSERT_TRUE(fs::exists(path)) << "missing fixture " << path;
        RecordingUiHooks hooks;
        CLas3 las;
        ASSERT_EQ(las.ReadLasFile(path.string().c_str()), 1) << las.m_strErrors.GetString();
        EXPECT_TRUE(hooks.boxes.empty());
        EXPECT_EQ(c.get(las), c.expected);
    }
}

// What the reader still says about each fixture: nothing, or the notes the file deserves.
TEST(LasFieldFiles, MessagesOfTheFixtures)
{
    struct Case
    {
        const char* file;
        const char* errors;
    } cases[] = {
        {"las12_well_layout.las", ""},
        {"las20_time_in_value.las", ""},
        {"las30_quoted_items.las", "Tops has no parameters\n"},
        {"las20_tab_separated.las", ""},
        {"las20_utf8_bom.las", ""},
        {"las20_cr_line_ends.las", ""},
        {"las30_las20_titles.las", ""},
        {"las30_well_several_values.las", ""},
        // The note on the missing log parameters stays, once per section read after the data.
        {"las30_sections_after_log_data.las",
         "\nLog Data found but no Parameters\nLog Data found but no Parameters"
         "\nLog Data found but no Parameters\nTops has no parameters\nCurve has no parameters\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        const fs::path path = FieldFile(c.file);
        ASSERT_TRUE(fs::exists(path)) << "missing fixture " << path;
        RecordingUiHooks hooks;
        CLas3 las;
        ASSERT_EQ(las.ReadLasFile(path.string().c_str()), 1);
        EXPECT_EQ(las.m_strErrors, c.errors);
    }
}

// How LAS 3.0 rows with quotes are cut, under each delimiter.
TEST(LasFieldFiles, QuotedItemsInLas30Rows)
{
    struct Case
    {
        const char* dlm;
        const char* row;
        std::vector<std::string> cells;
    } cases[] = {
        {"COMMA", "1,\"a, b\",c", {"1", "a, b", "c"}},
        {"COMMA", "1, \"a,b\" , c", {"1", "a,b", " c"}},
        {"COMMA", "1,\"  two  blanks \",", {"1", "  two  blanks ", ""}},
        {"COMMA", "1,\"\",x", {"1", "", "x"}},
        {"SPACE", "1 \"Smith J.\" 5", {"1", "Smith J.", "5"}},
        {"SPACE", "1\t\"a b\"\t5", {"1", "a b", "5"}},
        {"TAB", "1\t\"a\tb\"\t5", {"1", "a\tb", "5"}},
        // A quote that is never closed is an ordinary character.
        {"COMMA", "1,\"open,5", {"1", "\"open", "5"}},
        // Text after the closing quote stays with the item.
        {"COMMA", "1,\"a\"b,5", {"1", "ab", "5"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.row);
        RecordingUiHooks hooks;
        CLas3 las;
        const std::string text = std::string("~Version\nVERS. 3.0 : v\nWRAP. NO : w\nDLM. ") +
                                 c.dlm +
                                 " : d\n~Well\nSTRT.M 1 : s\nCTRY. CA : c\n~Log_Parameter\n"
                                 "P. 1 : p\n~Log_Definition\nA. : a\nB. : b\nC. : c\n"
                                 "~Log_Data | Log_Definition\n" +
                                 c.row + "\n";
        const std::string path = WriteTempFile("quoted.las", text);
        ASSERT_EQ(las.ReadLasFile(path.c_str()), 1);
        ASSERT_EQ(las.m_pCurves->m_dataSets.GetSize(), 1) << las.m_strErrors.GetString();
        const Clas3ColumnSet& set = *las.m_pCurves->m_dataSets[0];
        std::vector<std::string> cells;
        for (const auto& column : set)
            cells.emplace_back(column->m_values.View(0));
        EXPECT_EQ(cells, c.cells);
    }
}

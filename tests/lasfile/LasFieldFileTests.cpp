// Layouts met in field files: each fixture in tests/data/las/field is a few lines showing one
// layout the standards allow, and the model must hold its values where the import screen looks.

#include "LasModelDump.h"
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
        {"las30_accents_cp1252.las", "Tops has no parameters\n"},
        {"las30_accents_utf8.las", "Tops has no parameters\n"},
        {"las30_accents_utf8_bom.las", "Tops has no parameters\n"},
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

// The program's text is Windows-1252: a file saved as UTF-8, with or without the mark, reads as the
// same text as the file saved in Windows-1252 (accented letters, the euro sign and the en dash in
// header values, units, comments and data).
TEST(LasFieldFiles, Utf8FilesReadAsTheirWindows1252Text)
{
    std::string expected;
    for (const char* file :
         {"las30_accents_cp1252.las", "las30_accents_utf8.las", "las30_accents_utf8_bom.las"})
    {
        SCOPED_TRACE(file);
        RecordingUiHooks hooks;
        CLas3 las;
        ASSERT_EQ(las.ReadLasFile(FieldFile(file).string().c_str()), 1);
        EXPECT_TRUE(hooks.boxes.empty());
        EXPECT_EQ(Str(las.GetWellName()), "J\xFCrgen-1");
        EXPECT_EQ(Str(las.GetCompany()), "Bohrgesellschaft M\xFCller & S\xF6hne");
        EXPECT_EQ(Str(las.GetLocation()), "L\xF6rrach \x96 S\xFC"
                                          "d");
        EXPECT_EQ(Value(las, "log_data", 1, 1), "Schiefer \x96 gr\xFCn");
        EXPECT_EQ(Value(las, "tops_data", 0, 1), "\xC9lise-Sandstein");
        const std::string dump = DumpModel(las);
        EXPECT_NE(dump.find("# Kosten in \x80 gesch\xE4tzt"), std::string::npos);
        if (expected.empty())
            expected = dump;
        else
            EXPECT_EQ(dump, expected);
    }
}

// How a file beyond ASCII is read: as UTF-8 only when every byte beyond ASCII in the whole file
// is part of a well-formed sequence, as Windows-1252 byte for byte otherwise. A character that
// Windows-1252 cannot hold reads as "?", its line is named, and the read says so in a box before
// anything is imported.
TEST(LasFieldFiles, EncodingOfAFileBeyondAscii)
{
    const std::string utf8 = ReadWholeFile(FieldFile("las30_accents_utf8.las").string());
    const std::string cp1252 = ReadWholeFile(FieldFile("las30_accents_cp1252.las").string());
    const auto replaced = [](std::string text, const std::string& from, const std::string& to)
    { return text.replace(text.find(from), from.size(), to); };
    // An ~Other section of one line before the log parameters.
    const auto withOther = [](const std::string& text, const std::string& line)
    {
        const size_t nAt = text.find("~Log_Parameter");
        return text.substr(0, nAt) + "~Other\n" + line + "\n" + text.substr(nAt);
    };
    const std::string tops = "Tops has no parameters\n";
    // The file is weighed in pieces of 1 MB: a euro sign on the first piece's last byte.
    const size_t nPiece = size_t(1) << 20;
    const std::string farEuro = withOther(
        utf8, std::string(nPiece - 1 - utf8.find("~Log_Parameter") - 7, 'o') + "\xE2\x82\xAC");
    ASSERT_EQ(farEuro.substr(nPiece - 1, 3), "\xE2\x82\xAC");
    struct Case
    {
        const char* name;
        std::string text;
        std::string well;
        std::string top; // the second top's name
        std::string errors;
    } cases[] = {
        {"a character beyond Windows-1252 in a header value",
         replaced(utf8, "J\xC3\xBCrgen-1", "J\xC3\xBCrgen-1 \xCE\xA9"), "J\xFCrgen-1 ?",
         "Oberkreide \xC6",
         "\nCharacter Error ( line 12: 1 character outside Windows-1252 reads as ? )\n" + tops},
        {"characters beyond Windows-1252 in a data row, with the mark",
         "\xEF\xBB\xBF" +
             replaced(utf8, "Oberkreide \xC3\x86", "\xE2\x86\x92Oberkreide \xF0\x9F\x98\x80"),
         "J\xFCrgen-1", "?Oberkreide ?",
         "\nCharacter Error ( line 29: 2 characters outside Windows-1252 read as ? )\n" + tops},
        // Windows-1252 whose first letters beyond ASCII happen to form UTF-8 ("Ã¼"): the later
        // ones do not, so the whole file is Windows-1252.
        {"Windows-1252 that reads as UTF-8 up to a later line",
         replaced(cp1252, "J\xFCrgen-1", "J\xC3\xBCrgen-1"), "J\xC3\xBCrgen-1", "Oberkreide \xC6",
         tops},
        // A byte that is no UTF-8 in a file marked UTF-8 is taken as Windows-1252.
        {"a Windows-1252 letter in a file with the mark",
         "\xEF\xBB\xBF" + replaced(utf8, "J\xC3\xBCrgen-1", "J\xFCrgen-1"), "J\xFCrgen-1",
         "Oberkreide \xC6", tops},
        // A sequence across two pieces is still one character.
        {"a UTF-8 character across the weighing's pieces", farEuro, "J\xFCrgen-1",
         "Oberkreide \xC6", tops},
        {"a Windows-1252 byte past the first piece", farEuro + "# \xFC\n", "J\xC3\xBCrgen-1",
         "Oberkreide \xC3\x86", tops},
        // Ctrl-Z ends a text file: bytes after it do not count.
        {"bytes after Ctrl-Z", utf8 + "\x1a\xFC\n", "J\xFCrgen-1", "Oberkreide \xC6", tops},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = WriteTempFile("encoding.las", c.text);
        RecordingUiHooks hooks;
        CLas3 las;
        ASSERT_EQ(las.ReadLasFile(path.c_str()), 1) << las.m_strErrors.GetString();
        EXPECT_EQ(Str(las.GetWellName()), c.well);
        EXPECT_EQ(Value(las, "tops_data", 1, 1), c.top);
        EXPECT_EQ(Str(las.m_strErrors), c.errors);
        if (c.errors == tops)
            EXPECT_TRUE(hooks.boxes.empty());
        else
        {
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_EQ(hooks.boxes[0].text, las.m_strErrors);
            EXPECT_EQ(hooks.boxes[0].caption, "Error reading file");
        }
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

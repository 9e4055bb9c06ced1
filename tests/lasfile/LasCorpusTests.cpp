// Real LAS files written by others: every one reads without a crash or a hang, and the models of
// a few are pinned. Line ends and a trailing Ctrl-Z must not change a model.

#include "LasModelDump.h"
#include "LasTestFiles.h"
#include "lasfile/CLas3.h"
#include "tests/support/RecordingUiHooks.h"
#include "tests/support/TestFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Every corpus path in this file is relative to this folder, for example Corpus() /
// "1.2/sample.las".
fs::path Corpus() { return fs::path(CorpusFolder()); }

// Asks every query of every section, so a model that reads but cannot be queried also fails.
void QueryEverything(CLas3& las)
{
    // Each section is made current through m_strSection before it is queried, because
    // GetColumnValues below is given only a column and no section name.
    for (int i = 0; i < las.GetSectionCount(); ++i)
    {
        CString name = las.GetSectionName(i);
        las.m_strSection = name;
        // Calls that take the name as a CString get a fresh copy, reset before each call, so
        // nothing one call does to its argument can carry over into the next query.
        CString copy = name;
        int rows = las.GetRowCount(copy);
        int columns = las.GetColumnCount(name);
        copy = name;
        las.GetDefinitionCount(copy);
        copy = name;
        las.GetParameterCount(copy);
        // At least one pass is made even when a section reports zero or -1 columns, so column 0 is
        // still queried; wrapped files, for example, pin -1 columns.
        for (int c = 0; c < std::max(columns, 1); ++c)
        {
            las.GetColumnMnemonic(name, c);
            // The caller owns the returned array; it may be null, and its size is checked against
            // the row count only when the section reports rows.
            std::unique_ptr<CStringArray> values(las.GetColumnValues(c));
            if (values && rows > 0)
            {
                EXPECT_EQ(values->GetSize(), rows) << name.GetString();
            }
            copy = name;
            las.GetDefinition(copy, c);
            copy = name;
            las.GetParameter(copy, c);
            // Only the first three rows of each column are read cell by cell, which keeps a large
            // corpus file cheap while still touching every column.
            for (int r = 0; r < std::min(rows, 3); ++r)
            {
                copy = name;
                las.GetValue(copy, r, c);
            }
        }
        copy = name;
        // Column -1 asks for a whole row; PinnedModels expects this to give the first row's cells
        // joined by the file's delimiter.
        las.GetValue(copy, 0, -1);
    }
    CLasHeaderInfo info;
    las.GetWellInfo(&info);
    // The curve import walks whole columns; the walk must give the texts cell by cell reading does.
    const Clas3DataSection* families[] = {las.m_pCurves.get(),       las.m_pDrilling.get(),
                                          las.m_pTops.get(),         las.m_pTest.get(),
                                          las.m_pInclinometry.get(), las.m_pCores.get(),
                                          las.m_pUserDefined.get()};
    // Each family's data sets are walked column by column. ForEach must visit indexes 0, 1, 2 in
    // order, give the same text View gives, and visit exactly GetSize cells.
    for (const Clas3DataSection* family : families)
        for (const auto& set : family->m_dataSets)
            for (const auto& column : *set)
            {
                INT_PTR walked = 0;
                column->m_values.ForEach(
                    [&](INT_PTR i, std::string_view text)
                    {
                        EXPECT_EQ(i, walked);
                        EXPECT_EQ(text, column->m_values.View(i));
                        ++walked;
                    });
                EXPECT_EQ(walked, column->m_values.GetSize());
            }
}

// The hooks record message boxes instead of showing them for as long as they are in scope.
// FreeSections then InitSections resets the model, so one CLas3 can be read again and again, as
// the line-end test does.
int ReadQuietly(CLas3& las, const std::string& path)
{
    RecordingUiHooks hooks;
    las.FreeSections();
    las.InitSections();
    return las.ReadLasFile(path.c_str());
}
} // namespace

// Only regular files whose extension is exactly ".las" are read, and the search is recursive. A
// result other than 0 or 1, or a file left open in m_pFile, fails the test.
TEST(LasCorpus, EveryFileReadsWithoutCrash)
{
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(Corpus()))
    {
        if (!entry.is_regular_file() || entry.path().extension() != ".las")
            continue;
        SCOPED_TRACE(entry.path().string());
        ++files;
        CLas3 las;
        int result = ReadQuietly(las, entry.path().string());
        EXPECT_TRUE(result == 0 || result == 1);
        EXPECT_EQ(las.m_pFile, nullptr);
        QueryEverything(las);
    }
    // Requiring at least 20 files makes an empty or wrong corpus folder fail instead of passing
    // with nothing read.
    EXPECT_GE(files, 20);
}

TEST(LasCorpus, PinnedModels)
{
    // Each case pins one file's model. An empty sections list or a null firstRow or errors skips
    // that check, and rows and columns of -1 are what the wrapped files report.
    struct Case
    {
        const char* file;
        int result;
        double vers;
        int wrap;
        char delimiter;
        std::vector<std::string> sections;
        const char* dataName;
        int rows;
        int columns;
        const char* firstRow;
        const char* uwi;
        const char* errors;
    } cases[] = {
        // LAS 1.2 ~Well lines hold the information after the colon (UWI .  UNIQUE WELL ID: 1000...).
        {"1.2/sample.las", 1, 1.2, 0, ' ', {"version", "w", "c", "p", "o", "a"}, "a", 3, 8,
         "1670.000 123.450 2550.000 0.450 123.450 123.450 110.200 105.600", "100091604920W300", ""},
        {"2.0/sample_2.0.las", 1, 2.0, 0, ' ', {"version", "w", "c", "p", "o", "a"}, "a", 3, 8,
         "1670.000 123.450 2550.000 0.450 123.450 123.450 110.200 105.600", "100123401234W500", ""},
        {"2.0/sample_2.0_tab_dlm.las", 1, 2.0, 0, '\t', {"version", "w", "c", "p", "o", "a"}, "a",
         3, 8, "1670.000\t123.450\t2550.000\t0.450\t123.450\t123.450\t110.200\t105.600",
         "100123401234W500", ""},
        // Its UWI line has nothing after the colon: the well has no UWI.
        {"1.2/sample_wrapped.las", 1, 1.2, 1, ' ', {"version", "w", "c", "a"}, "a", -1, -1, "",
         "", ""},
        {"2.0/sample_2.0_wrapped.las", 1, 2.0, 1, ' ', {"version", "w", "c", "a"}, "a", -1, -1, "",
         "100123401234W500", ""},
        {"3.0/las-30a-revised-2010.las", 1, 3.0, 0, ',',
         {"version", "well", "log_parameter", "log_definition", "drilling_definition",
          "drilling_data", "core_definition", "core_data[1]", "core_data[2]",
          "inclinometry_definition", "inclinometry_data", "test_definition", "test_data",
          "tops_definition", "tops_data", "perforations_definition", "perforations_data",
          "log_data"},
         "log_data", 3, 15, nullptr, "100123401234W500",
         "Drilling has no parameters\nTops has no parameters\nTest has no parameters\n"
         "Inclinometry has no parameters\nCore has no parameters\nuser defined has no parameters\n"},
        {"3.0/sample_las3.0_standard_example.las", 0, 3.0, 0, ',', {}, "ascii", 3, 15, nullptr,
         "100123401234W500", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        RecordingUiHooks hooks;
        CLas3 las;
        // Because this is an ASSERT, a wrong result ends the whole test, and the cases after it
        // are not checked.
        ASSERT_EQ(las.ReadLasFile((Corpus() / c.file).string().c_str()), c.result);
        const Clas3Header& h = *las.m_pHeader;
        EXPECT_EQ(h.m_dVersion, c.vers);
        EXPECT_EQ(h.m_nWrap, c.wrap);
        EXPECT_EQ(h.m_chDelimiter, c.delimiter);
        if (!c.sections.empty())
        {
            std::vector<std::string> names;
            for (int i = 0; i < las.GetSectionCount(); ++i)
                names.emplace_back(las.GetSectionName(i).GetString());
            EXPECT_EQ(names, c.sections);
        }
        // The data section is both made current and passed by name, since GetRowCount and GetValue
        // take it by CString.
        CString data = c.dataName;
        las.m_strSection = data;
        EXPECT_EQ(las.GetRowCount(data), c.rows);
        EXPECT_EQ(las.GetColumnCount(c.dataName), c.columns);
        if (c.firstRow)
        {
            EXPECT_EQ(las.GetValue(data, 0, -1), c.firstRow);
        }
        EXPECT_EQ(las.GetUwi(), c.uwi);
        if (c.errors)
        {
            EXPECT_EQ(las.m_strErrors, c.errors);
        }
        // A result of 0 must show exactly one box captioned "Error reading file"; a result of 1
        // must show none.
        if (c.result == 0)
        {
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_EQ(hooks.boxes[0].caption, "Error reading file");
        }
        else
            EXPECT_TRUE(hooks.boxes.empty());
    }
}

TEST(LasCorpus, StandardExampleWithoutCountryFailsOnTheWellCheck)
{
    RecordingUiHooks hooks;
    CLas3 las;
    ASSERT_EQ(las.ReadLasFile((Corpus() / "3.0/sample_las3.0_standard_example.las").string().c_str()), 0);
    // Find returning 0 means the missing-country message comes first in the collected errors.
    EXPECT_EQ(las.m_strErrors.Find("Critical: Country missing in Well Section"), 0);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    // The box text is the collected errors behind a fixed prefix, so the user sees every message
    // at once.
    EXPECT_EQ(hooks.boxes[0].text, "Failed to parse the LAS file:\n" + las.m_strErrors);
    EXPECT_EQ(hooks.boxes[0].type, MB_OK | MB_ICONERROR);
    // The model keeps what was read: the text column of the data keeps its blanks.
    CString ascii = "ascii";
    las.m_strSection = ascii;
    // Even after the failed read, the ascii section can still be queried; column 9's cell in row 1
    // keeps its trailing blank.
    EXPECT_EQ(las.GetColumnMnemonic("ascii", 9), "CDES");
    EXPECT_EQ(las.GetValue(ascii, 1, 9), "LIMESTOVE ");
}

TEST(LasCorpus, LineEndsAndCtrlZDoNotChangeTheModel)
{
    const char* files[] = {"1.2/sample.las",          "2.0/sample_2.0.las",
                           "2.0/sample_2.0_tab_dlm.las", "1.2/sample_wrapped.las",
                           "2.0/sample_2.0_wrapped.las", "3.0/las-30a-revised-2010.las",
                           "3.0/sample_las3.0_standard_example.las", "3.0/sample_3.0_tab_dlm.las"};
    for (const char* file : files)
    {
        SCOPED_TRACE(file);
        // Only CR that is directly followed by LF is dropped, so the baseline has plain LF line
        // ends while a lone CR stays. For example, "a\r\nb\r" becomes "a\nb\r".
        std::string text = ReadWholeFile((Corpus() / file).string());
        std::string lf;
        for (size_t i = 0; i < text.size(); ++i)
            if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
                lf += text[i];
        CLas3 las;
        // The LF-only read sets the expected dump, and its result only has to be non-negative.
        ASSERT_GE(ReadQuietly(las, WriteTempFile("lf.las", lf)), 0);
        const std::string expected = DumpModel(las);
        // The variants add CRLF line ends, a trailing Ctrl-Z, and text after a Ctrl-Z that holds a
        // whole ~A block; that block must be ignored.
        const std::string variants[] = {
            WithCrLf(lf),
            lf + "\x1a",
            WithCrLf(lf) + "\x1a" + "~A ignored after the end of the file\n1 2 3\n",
        };
        for (const std::string& variant : variants)
        {
            // The same CLas3 is reused, so ReadQuietly's reset must leave nothing of the earlier
            // read in the dump.
            ReadQuietly(las, WriteTempFile("variant.las", variant));
            EXPECT_EQ(DumpModel(las), expected);
        }
    }
}

// Random mixes of header, definition, data and broken lines: the reader must always finish with a
// result and a model that answers its queries.
TEST(LasCorpus, GarbageInputNeverCrashes)
{
    const char* pieces[] = {
        "~Version\n", "~V\n", "~Well\n", "~W\n", "~C\n", "~P\n", "~A\n", "~Other\n", "~\n", "~ |\n",
        "~Log_Definition\n", "~Log_Parameter\n", "~Log_Data | Log_Definition\n", "~Core_Data | Core_Definition\n",
        "~Core_Definition\n", "~X_Data | X_Definition\n", "~X_Definition\n", "VERS. 2.0 : v\n",
        "VERS. 3.0 : v\n", "VERS. 1.2 : v\n", "WRAP. YES : w\n", "DLM. COMMA : d\n", "DLM. TAB : d\n",
        "CTRY. CA : c\n", "STRT.M 1 : s\n", "STOP.M 2 : s\n", "A.B \"x\"\"y\" : z\n", "A.B \"x : z\n",
        "M.U 1,2,,3 : d {F | a\n", "M[1].U 1 : d | M[1]\n", "[x.u : d\n", ".\n", ":\n", "|{}\n",
        "1 2 3\n", "1,2,3\n", "1\t2\t3\n", "   \n", "\n", "#c\n", "\r\n", "\x1a", "\xff\xfe\x01\n",
        "1 2 3 4 5 6 7 8 9 10 11 12\n", "- . -- ..\n"};
    const size_t count = sizeof pieces / sizeof pieces[0];
    // A fixed seed gives the same 300 files on every run, so a failure can be repeated.
    unsigned seed = 2024;
    for (int file = 0; file < 300; ++file)
    {
        std::string text;
        // The line count comes from the seed before it is stepped. For the first file, 2024 % 40
        // is 24, so it has 25 pieces.
        int lines = 1 + static_cast<int>(seed % 40);
        for (int i = 0; i < lines; ++i)
        {
            seed = seed * 1664525u + 1013904223u;
            // The low bits of a linear congruential step on 32 bits repeat quickly, so the piece
            // is chosen from the bits above the lowest eight.
            text += pieces[(seed >> 8) % count];
        }
        // The trace prints the whole generated text, so a failing file can be rebuilt by hand.
        SCOPED_TRACE(text);
        CLas3 las;
        int result = ReadQuietly(las, WriteTempFile("garbage.las", text));
        // An ASSERT stops at the first file that gives a bad result, before its model is queried.
        ASSERT_TRUE(result == 0 || result == 1);
        QueryEverything(las);
    }
}

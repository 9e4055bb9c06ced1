// Reading whole files: section order, version and well rules, data blocks and the failure boxes.

#include "LasTestFiles.h"
#include "framework/core/WaitCursor.h"
#include "lasfile/CLas3.h"
#include "tests/support/RecordingUiHooks.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Shared section texts that the tests join into whole files. The LAS 2.0 ones indent their lines
// and the 3.0 ones do not. kWell20 has no CTRY line, while kWell30 has one, so 3.0 reads built on
// it pass the country check.
const std::string kVersion20 = "~Version Information\n VERS. 2.0 : CWLS\n WRAP. NO : one line\n";
const std::string kWell20 = "~Well Information\n STRT.M 100.0 : start\n STOP.M 101.0 : stop\n"
                            " STEP.M 0.5 : step\n NULL. -999.25 : null\n COMP. ACME : company\n";
const std::string kCurves3 = "~Curve Information\n DEPT.M : depth\n GR.API : gamma\n RHOB.K/M3 : density\n";
const std::string kParams = "~Parameters\n BHT.DEGC 35.5 : temp\n";
const std::string kVersion30 = "~Version\nVERS. 3.0 : CWLS\nWRAP. NO : one line\n";
// Adds a DLM. COMMA line so that 3.0 data rows are cut at commas instead of blanks; the cell and
// quote tests rely on it.
const std::string kVersion30Comma = kVersion30 + "DLM. COMMA : delimiter\n";
const std::string kWell30 = "~Well\nSTRT.M 100.0 : start\nSTOP.M 101.0 : stop\nSTEP.M 0.5 : step\n"
                            "CTRY. CA : country\n";
// Defines two log curves, DEPT and GR, so each Log_Data row these files carry holds two values, as
// in "100 1".
const std::string kLog30 = "~Log_Parameter\nBHT.DEGC 35.5 : temp\n~Log_Definition\nDEPT.M : depth\n"
                           "GR.API : gamma\n";

// Gives the section names in the order that GetSectionCount and GetSectionName return them. The
// first test shows they come back lower-cased and shortened: "~Version Information" becomes
// "version" and "~Well Information" becomes "w".
std::vector<std::string> Names(const CLas3& las)
{
    std::vector<std::string> out;
    for (int i = 0; i < las.GetSectionCount(); ++i)
        out.emplace_back(las.GetSectionName(i).GetString());
    return out;
}

// Writes the text to a fresh temp file and reads it in the constructor. hooks is declared before
// las, so the recorder is installed before the read and every box shown during it lands in
// hooks.boxes. Members are destroyed in reverse order, so the recorder also outlives las.
struct Read
{
    RecordingUiHooks hooks;
    CLas3 las;
    // Stays -1 only until the constructor stores ReadLasFile's result, which is 1 on success and 0
    // on failure in these tests.
    int result = -1;
    std::string path;

    explicit Read(const std::string& text, const char* name = "test.las")
    {
        path = WriteTempFile(name, text);
        result = las.ReadLasFile(path.c_str());
    }
    // True when message occurs anywhere in the collected error text, since CString::Find returns
    // -1 when it is absent. This lets a test check one message among others.
    bool Has(const char* message) const { return las.m_strErrors.Find(message) >= 0; }
};
} // namespace

// A 2.0 file with every header kind plus an ~Other block. Other is listed in file order, but
// FindSection returns nullptr for it. The last section read, a, is left in m_strSection.
TEST(Las3Reader, Las20SectionsInFileOrderAndOtherIsNotRead)
{
    Read r(kVersion20 + kWell20 + kCurves3 + kParams + "~Other\nfree text here\n~A\n100 1 2\n");
    EXPECT_EQ(r.result, 1);
    EXPECT_TRUE(r.hooks.boxes.empty());
    EXPECT_EQ(Names(r.las), (std::vector<std::string>{"version", "w", "c", "p", "o", "a"}));
    EXPECT_EQ(r.las.FindSection("o"), nullptr);
    EXPECT_EQ(r.las.m_strSection, "a");
    EXPECT_EQ(r.las.m_strErrors, "");
}

// A ~Version section without VERS. fails the read with a single error box whose text prefixes the
// collected message. The ~Well section after it is still parsed, so GetCompany returns ACME.
TEST(Las3Reader, FirstSectionWithoutVersFailsWithTheParseBox)
{
    Read r("~Version\n WRAP. NO : x\n" + kWell20);
    EXPECT_EQ(r.result, 0);
    ASSERT_EQ(r.hooks.boxes.size(), 1u);
    EXPECT_EQ(r.hooks.boxes[0].text, "Failed to parse the LAS file:\n\nVersion is not the first section");
    EXPECT_EQ(r.hooks.boxes[0].caption, "Error reading file");
    EXPECT_EQ(r.hooks.boxes[0].type, MB_OK | MB_ICONERROR);
    // What was read before the failure stays in the model.
    EXPECT_EQ(r.las.GetCompany(), "ACME");
}

// A VERS line without a period still satisfies the version rule. The read succeeds and only the
// data-line error is collected.
TEST(Las3Reader, VersLineThatDoesNotParseStillCounts)
{
    Read r("~Version\n VERS 2 : no period\n" + kWell20);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.las.m_strErrors, "\nData Line Error ( no period delimiter for MNEM)");
}

// The second VERS. line stops the version section, so the DLM. COMMA line after it never applies:
// the version stays 2.0 and the delimiter stays a blank.
TEST(Las3Reader, SecondVersLineEndsVersionReadingButDoesNotFail)
{
    Read r("~Version\n VERS. 2.0 : a\n VERS. 3.0 : b\n DLM. COMMA : c\n" + kWell20);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.las.m_strErrors, "\nCritial: Multiple VERS. lines found in ~Version section");
    EXPECT_EQ(r.las.m_pHeader->m_dVersion, 2.0);
    EXPECT_EQ(r.las.m_pHeader->m_chDelimiter, ' ');
}

TEST(Las3Reader, WellNotSecondFails)
{
    Read r(kVersion20 + kCurves3 + kWell20);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.las.m_strErrors, "\nWell is not the second section");
}

// In 2.0 the ~A data ends the file, so the ~Parameters block after it never becomes a section. No
// p section exists, and GetParameterCount returns -1 for it.
TEST(Las3Reader, HeaderAfterAsciiInLas20IsIgnoredAndReadSucceeds)
{
    Read r(kVersion20 + kWell20 + kCurves3 + "~A\n100 1 2\n~Parameters\n BHT.DEGC 35.5 : temp\n");
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.las.m_strErrors, "\nCritial: ASCII data must be the last section of the file");
    EXPECT_EQ(Names(r.las), (std::vector<std::string>{"version", "w", "c", "a"}));
    CString p = "p";
    EXPECT_EQ(r.las.GetParameterCount(p), -1);
}

// LAS 3.0 requires no log parameters and does not put the log data last: a section after the log
// data is read all the same, and the note stays.
TEST(Las3Reader, Las30CoreParameterAfterLogDataWithoutLogParameters)
{
    Read r(kVersion30 + kWell30 + "~Log_Definition\nDEPT.M : depth\n~Log_Data | Log_Definition\n1\n"
           "~Core_Parameter\nC1. 5 : x\n");
    EXPECT_EQ(r.result, 1);
    EXPECT_TRUE(r.Has("\nLog Data found but no Parameters"));
    // The core parameter that follows the log data is kept as one parameter set whose first item
    // is C1.
    ASSERT_EQ(r.las.m_pCores->m_parameterSets.GetSize(), 1);
    EXPECT_EQ(r.las.m_pCores->m_parameterSets[0]->GetAt(0)->m_strMnem, "C1");
}

// Each 3.0 case breaks the STRT, STOP, STEP order in a different way. Has is used because other
// messages, such as the country one, may be collected alongside.
TEST(Las3Reader, Las30WellLineOrder)
{
    struct Case
    {
        const char* well;
        const char* message;
    } cases[] = {
        {"~Well\nSTOP.M 1 : a\nCTRY. CA : c\n", "**Critical: STOP not second line of well section"},
        {"~Well\nCTRY. CA : c\nSTRT.M 1 : a\n", "**Critical: START not first line of well section"},
        {"~Well\nSTRT.M 1 : a\nSTOP.M 1 : b\nCTRY. CA : c\nSTEP.M 1 : d\n",
         "**Critical: STEP not third line of well section"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.well);
        Read r(kVersion30 + c.well);
        EXPECT_TRUE(r.Has(c.message)) << r.las.m_strErrors.GetString();
    }
    // The first case stopped before its CTRY line, so the country check fails.
    Read stopped(kVersion30 + cases[0].well);
    EXPECT_EQ(stopped.result, 0);
    EXPECT_TRUE(stopped.Has("Critical: Country missing in Well Section"));
    // LAS 2.0 does not care about the order.
    Read las2(kVersion20 + "~Well\n STOP.M 1 : a\n STRT.M 0 : b\n");
    EXPECT_EQ(las2.result, 1);
    EXPECT_EQ(las2.las.m_strErrors, "");
}

// Lower-case "ca" is accepted and "XX" fails. A missing CTRY line fails. An empty value and the
// one-letter Z both pass without a message.
TEST(Las3Reader, CountryCheck)
{
    struct Case
    {
        const char* ctry;
        int result;
        const char* errors;
    } cases[] = {
        {"CTRY. ca : c\n", 1, ""},
        {"CTRY. XX : c\n", 0, "Critical: Unrecognized country code [XX]"},
        {"", 0, "Critical: Country missing in Well Section"},
        {"CTRY. : c\n", 1, ""},
        {"CTRY. Z : c\n", 1, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.ctry);
        Read r(kVersion30 + "~Well\nSTRT.M 1 : a\nSTOP.M 2 : b\nSTEP.M 1 : c\n" + c.ctry);
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.las.m_strErrors, c.errors);
    }
}

// An empty ~Well section must not swallow the ~Curve header after it, so all three curve
// definitions are still read.
TEST(Las3Reader, EmptyWellSectionDoesNotHideTheNextHeader)
{
    Read r(kVersion20 + "~Well\n" + kCurves3);
    EXPECT_EQ(r.result, 1);
    CString c = "c";
    EXPECT_EQ(r.las.GetDefinitionCount(c), 3);
}

// A line of blanks is not skipped as empty. It is parsed as a well line and reported for its
// missing period, and reading goes on to STOP, which gets 2.0.
TEST(Las3Reader, LineOfBlanksInWellIsALineWithoutPeriod)
{
    Read r(kVersion20 + "~Well\n STRT.M 1 : a\n    \n STOP.M 2 : b\n");
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.las.m_strErrors, "\nData Line Error ( no period delimiter for MNEM)");
    CLasHeaderInfo info;
    r.las.GetWellInfo(&info);
    EXPECT_EQ(info.m_dStop, 2.0);
}

// Against three curves, the cases give a row of four cells, a row of five, a row of two and a
// blank row. In each case the read still returns 1, no data set is kept, and the collected message
// is shown again in a warning box.
TEST(Las3Reader, DroppedDataBlocksWarnAfterASuccessfulRead)
{
    struct Case
    {
        const char* header;
        const char* rows;
        const char* message;
    } cases[] = {
        {"", "100 1 2\n101 1 2 3\n", "\nCritical: Curve Definitions and values in ASCII block do not match"},
        {"", "100 1 2\n101 1 2 3 4\n", "\nCritical: Failed to read ASCII block"},
        {"", "100 1\n", "\nCritical: Curve Definitions and values in ASCII block do not match"},
        {"", "100 1 2\n   \n101 1 2\n", "\nCritical: Blank lines not allowed in Ascii data block"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rows);
        Read r(kVersion20 + kWell20 + kCurves3 + "~A\n" + c.rows);
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.las.m_strErrors, c.message);
        EXPECT_TRUE(r.las.m_pCurves->m_dataSets.IsEmpty());
        ASSERT_EQ(r.hooks.boxes.size(), 1u);
        EXPECT_EQ(r.hooks.boxes[0].text, c.message);
        EXPECT_EQ(r.hooks.boxes[0].caption, "Error reading file");
        EXPECT_EQ(r.hooks.boxes[0].type, MB_OK | MB_ICONWARNING);
    }
}

// Zero-length lines are dropped in both versions. The 3.0 data also holds a line of blanks, which
// is skipped there with no box, unlike the 2.0 blank-row case above.
TEST(Las3Reader, EmptyLinesInDataAreSkippedButBlankLinesOnlyInLas30)
{
    // A line of zero length never reaches the data reader.
    Read las2(kVersion20 + kWell20 + kCurves3 + "~A\n100 1 2\n\n101 1 2\n");
    CString a = "a";
    EXPECT_EQ(las2.las.GetRowCount(a), 2);
    Read las3(kVersion30 + kWell30 + kLog30 + "~Log_Data | Log_Definition\n100 1\n   \n101 2\n");
    EXPECT_EQ(las3.result, 1);
    CString logData = "log_data";
    EXPECT_EQ(las3.las.GetRowCount(logData), 2);
    EXPECT_TRUE(las3.hooks.boxes.empty());
}

// With WRAP. YES each record spans several lines. m_nWrap becomes 1 and no data set is built, yet
// no message is collected.
TEST(Las3Reader, WrappedLas20ReadsNoData)
{
    Read r("~Version\n VERS. 2.0 : x\n WRAP. YES : wrapped\n" + kWell20 + kCurves3 +
           "~A\n100\n1 2\n101\n1 2\n");
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.las.m_pHeader->m_nWrap, 1);
    EXPECT_TRUE(r.las.m_pCurves->m_dataSets.IsEmpty());
    EXPECT_EQ(r.las.m_strErrors, "");
}

// Each cell runs up to the next comma without trimming. "1, 2" gives " 2" with its leading blank,
// and "3,  4  x" gives " 4 x", with runs of blanks folded to one. The section names are stored
// lower-cased.
TEST(Las3Reader, DataCellsAreCutAtEveryDelimiterAndNotTrimmed)
{
    Read r(kVersion30Comma + kWell30 + kLog30 + "~Log_Data | Log_Definition\n1, 2\n3,  4  x\n");
    ASSERT_EQ(r.result, 1);
    ASSERT_EQ(r.las.m_pCurves->m_dataSets.GetSize(), 1);
    const Clas3ColumnSet& set = *r.las.m_pCurves->m_dataSets[0];
    EXPECT_EQ(set[1]->m_values.GetAt(0), " 2");
    EXPECT_EQ(set[1]->m_values.GetAt(1), " 4 x");
    EXPECT_EQ(set[0]->m_strDefinitionSection, "log_definition");
    EXPECT_EQ(set[0]->m_strDataSection, "log_data");
    EXPECT_EQ(set[1]->m_strMnem, "GR");
}

// With DLM. TAB, the cell "1   2" between tabs comes back as "1 2", its inner blanks folded to
// one. GetDelimiter reports the tab.
TEST(Las3Reader, TabDelimitedRowsKeepBlanksInsideCells)
{
    Read r("~Version\n VERS. 2.0 : x\n DLM. TAB : tab\n" + kWell20 + kCurves3 +
           "~A\n100\t1   2\t3\n");
    ASSERT_EQ(r.result, 1);
    CString a = "a";
    r.las.m_strSection = "a";
    EXPECT_EQ(r.las.GetValue(a, 0, 1), "1 2");
    EXPECT_EQ(r.las.GetDelimiter(), "\t");
}

// Core_Data names Core_Definition after the bar, so it binds to that section's two columns and not
// to Core_Definition2, which is read later and has one.
TEST(Las3Reader, FamilyDataBindsToItsNamedDefinitionSection)
{
    Read r(kVersion30 + kWell30 + kLog30 +
           "~Core_Parameter\nC. 1 : x\n~Core_Definition\nTOP.M : top\nBASE.M : base\n"
           "~Core_Definition2\nX.M : x\n~Core_Data | Core_Definition\n10 11\n");
    ASSERT_EQ(r.result, 1) << r.las.m_strErrors.GetString();
    ASSERT_EQ(r.las.m_pCores->m_dataSets.GetSize(), 1);
    EXPECT_EQ(r.las.m_pCores->m_dataSets[0]->GetSize(), 2);
    EXPECT_EQ(r.las.GetDefinitionName("core_data"), "core_definition");
}

// Each case appends one family section to an otherwise valid 3.0 file. The read still returns 1
// and only that message is collected; some messages carry the line break before the text and some
// after it.
TEST(Las3Reader, FamilyMessagesAfterALas30Read)
{
    struct Case
    {
        const char* sections;
        const char* message;
    } cases[] = {
        {"~Core_Definition\nTOP.M : top\n", "Core has no parameters\n"},
        {"~Core_Parameter\nC. 1 : x | NOWHERE\n", "\nAssociation NOWHERE not defined in file"},
        {"~Core_Data\n1\n", "\nCore Data has no associated Definition"},
        {"~Tops_Data | x\n1\n", "\nTops Data has no associated Definition"},
        {"~Log_Data\n1\n", "\nUser Defined Data has no associated Definition"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sections);
        Read r(kVersion30 + kWell30 + kLog30 + c.sections);
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.las.m_strErrors, c.message);
    }
}

// Messages that begin without a line break, after one that ends without, are put on a line of
// their own; the texts themselves stay as they are.
TEST(Las3Reader, EachCollectedMessageIsOnItsOwnLine)
{
    // The same well lines as kWell30 but without CTRY, so the country check fails before the
    // family messages are collected.
    const std::string kWellNoCountry =
        "~Well\nSTRT.M 100.0 : start\nSTOP.M 101.0 : stop\nSTEP.M 0.5 : step\n";
    struct Case
    {
        const char* name;
        std::string text;
        const char* errors;
    } cases[] = {
        {"data without a definition, then families without parameters",
         kVersion30 + kWell30 +
             "~Tops_Definition\nTOPT.M : top\n~Log_Definition\nDEPT.M : d\n"
             "~Log_Data\n100\n",
         "\nUser Defined Data has no associated Definition\nTops has no parameters\n"
         "Curve has no parameters\n"},
        {"well section refused, then a family without parameters",
         kVersion30 + kWellNoCountry + "~Drilling_Definition\nDEPTH.M : d\n",
         "Critical: Country missing in Well Section\nDrilling has no parameters\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Read r(c.text);
        EXPECT_EQ(r.las.m_strErrors, c.errors);
    }
}

// One CLas3 reads two files in turn, with FreeSections and InitSections in between. ZONE, defined
// in the first file, does not satisfy the association in the second.
TEST(Las3Reader, AssociationsAreCheckedAgainstThisFileOnly)
{
    RecordingUiHooks hooks;
    CLas3 las;
    std::string first = WriteTempFile("first.las", kVersion30 + kWell30 + kLog30 +
                                                        "~Core_Parameter\nZONE. 1 : x\n");
    ASSERT_EQ(las.ReadLasFile(first.c_str()), 1);
    las.FreeSections();
    las.InitSections();
    std::string second = WriteTempFile("second.las", kVersion30 + kWell30 + kLog30 +
                                                         "~Core_Parameter\nC. 1 : x | ZONE\n");
    ASSERT_EQ(las.ReadLasFile(second.c_str()), 1);
    EXPECT_EQ(las.m_strErrors, "\nAssociation ZONE not defined in file");
}

// With no version first and no well second the read fails with one box. Empty or headerless text
// collects both messages; a version alone collects only the well one.
TEST(Las3Reader, FilesWithoutVersionAndWellFail)
{
    struct Case
    {
        const char* name;
        std::string text;
        const char* errors;
    } cases[] = {
        {"empty", "", "\nVersion is not the first section\nWell is not the second section"},
        {"no header", "just text\nmore\n",
         "\nVersion is not the first section\nWell is not the second section"},
        {"version only", kVersion20, "\nWell is not the second section"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Read r(c.text);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.las.m_strErrors, c.errors);
        ASSERT_EQ(r.hooks.boxes.size(), 1u);
        EXPECT_EQ(r.hooks.boxes[0].caption, "Error reading file");
    }
}

// A tilde inside a # comment line or a description does not start a section. The comment line is
// kept in m_comments, and all three curves and the one data row are read.
TEST(Las3Reader, TildeInsideACommentOrDescriptionDoesNotEndTheSection)
{
    Read r(kVersion20 + kWell20 +
           "~Curve Information\n DEPT.M : depth\n# see ~A below\n GR.API : gamma ~ ray\n"
           " RHOB.K/M3 : density\n~A\n100 1 2\n");
    EXPECT_EQ(r.result, 1);
    CString c = "c";
    EXPECT_EQ(r.las.GetDefinitionCount(c), 3);
    EXPECT_EQ(r.las.m_pCurves->m_comments[0], "# see ~A below");
    CString a = "a";
    EXPECT_EQ(r.las.GetRowCount(a), 1);
}

// Opening a missing path returns 0, shows a plain MB_OK box captioned File Error with the path on
// its own line, and leaves m_pFile null.
TEST(Las3Reader, OpenFailureShowsTheFileBox)
{
    RecordingUiHooks hooks;
    CLas3 las;
    EXPECT_EQ(las.ReadLasFile("/nonexistent/dir/file.las"), 0);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Failed to open \n/nonexistent/dir/file.las");
    EXPECT_EQ(hooks.boxes[0].caption, "File Error");
    EXPECT_EQ(hooks.boxes[0].type, MB_OK);
    EXPECT_EQ(las.m_pFile, nullptr);
}

// Well values stay text as written, leading zeros included. The braces after the DATE description
// fill m_strFormat, and LATI also gets its number and its unit split out.
TEST(Las3Reader, WellItemsKeepTheirValuesAsWritten)
{
    Read r(kVersion30 + "~Well\nSTRT.M 100 : start\nSTOP.M 101 : stop\nSTEP.M 1 : step\n"
                        "CTRY. CA : country\nCOMP. 12345 : company\nUWI. 0123456 : id\n"
                        "API. 00012 : api\nLIC. 0042 : licence\nDATE. 13/12/1986 : date {MM/DD/YYYY}\n"
                        "LATI.DEG 34.5 : lat\nGDAT. NAD83 : datum\n");
    ASSERT_EQ(r.result, 1);
    EXPECT_EQ(r.las.GetCompany(), "12345");
    EXPECT_EQ(r.las.GetUwi(), "0123456");
    EXPECT_EQ(r.las.GetApi(), "00012");
    EXPECT_EQ(r.las.m_pHeader->m_wellItems[Clas3Header::LIC].m_strValue, "0042");
    EXPECT_EQ(r.las.GetDate(), "13/12/1986");
    EXPECT_EQ(r.las.m_pHeader->m_wellItems[Clas3Header::DATE].m_strFormat, "MM/DD/YYYY");
    EXPECT_EQ(r.las.GetLatitude(), "34.5");
    EXPECT_EQ(r.las.m_pHeader->m_wellItems[Clas3Header::LATI].m_dValue, 34.5);
    EXPECT_EQ(r.las.m_pHeader->m_wellItems[Clas3Header::LATI].m_strUnit, "DEG");
    EXPECT_EQ(r.las.GetDatum(), "NAD83");
}

// STRT with no number gets -1.0, DATE with no braces gets DD/MM/YYYY, and STOP, never read, keeps
// an empty mnemonic. GetWellInfo then reports a null of -1.0 because there is no NULL line, along
// with a blank delimiter, version 2.0 and the path that was read.
TEST(Las3Reader, WellItemDefaults)
{
    Read r(kVersion20 + "~Well\n STRT.M : no number\n DATE. 1-2-3 : d\n");
    ASSERT_EQ(r.result, 1);
    const Clas3Header& h = *r.las.m_pHeader;
    EXPECT_EQ(h.m_wellItems[Clas3Header::STRT].m_dValue, -1.0);
    EXPECT_EQ(h.m_wellItems[Clas3Header::STRT].m_strMnem, "STRT");
    EXPECT_EQ(h.m_wellItems[Clas3Header::DATE].m_strFormat, "DD/MM/YYYY");
    EXPECT_TRUE(h.m_wellItems[Clas3Header::STOP].m_strMnem.IsEmpty());
    CLasHeaderInfo info;
    ASSERT_EQ(r.las.GetWellInfo(&info), 1);
    EXPECT_EQ(info.m_dNull, -1.0);
    EXPECT_EQ(info.m_strDelimiter, " ");
    EXPECT_EQ(info.m_dVersion, 2.0);
    EXPECT_EQ(info.m_strPath, r.path.c_str());
}

namespace
{
// The codes the wait-cursor listener receives, in order. The test that uses them clears this
// first.
std::vector<int> g_waitCodes;
void RecordWait(int nCode)
{
    g_waitCodes.push_back(nCode);
}

// A file whose close fails as a full disk or a lost network share would make it fail.
class CloseFailingFile : public CStdioFile
{
public:
    // Aborts the underlying file first and then throws a hard I/O exception with errno EIO, so
    // every Close fails only after the handle has already been let go.
    void Close() override
    {
        CStdioFile::Abort();
        AfxThrowFileException(CFileException::hardIO, EIO, "/mnt/share/wells.las");
    }
};
} // namespace

// The listener is installed around one succeeding read and one failing read, and the previous one
// is put back before any assertion runs.
TEST(Las3Reader, TheSectionsAreParsedUnderTheWaitCursor)
{
    g_waitCodes.clear();
    AfxWaitCursorListener pfnPrevious = AfxSetWaitCursorListener(RecordWait);
    Read ok(kVersion20 + kWell20);
    Read failed("~Version\n WRAP. NO : x\n" + kWell20);
    AfxSetWaitCursorListener(pfnPrevious);
    EXPECT_EQ(ok.result, 1);
    EXPECT_EQ(failed.result, 0);
    // Shown once per parse and taken away again, before the failure box of the second read.
    EXPECT_EQ(g_waitCodes, (std::vector<int>{1, -1, 1, -1}));
}

// CloseFile catches the exception thrown from Close, shows the exception's file name followed by "
// -- error" in an uncaptioned MB_OK box, and still drops m_pFile.
TEST(Las3Reader, AFailedCloseShowsTheFileNameAndError)
{
    RecordingUiHooks hooks;
    CLas3 las;
    std::string path = WriteTempFile("close.las", kVersion20 + kWell20);
    las.m_pFile = std::make_unique<CloseFailingFile>();
    ASSERT_TRUE(las.m_pFile->Open(path.c_str(), CFile::modeRead | CFile::typeText));
    las.CloseFile();
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "/mnt/share/wells.las -- error");
    EXPECT_EQ(hooks.boxes[0].caption, "");
    EXPECT_EQ(hooks.boxes[0].type, static_cast<UINT>(MB_OK));
    EXPECT_EQ(las.m_pFile, nullptr);
}

// LAS 1.2 ~Well lines carry their information after the colon and a label before it; a line with
// nothing after its colon has no value, whatever its label says.
TEST(Las3Reader, Las12WellValueIsTheTextAfterTheColon)
{
    struct Case
    {
        const char* line;
        Clas3Header::WellItem item;
        const char* value;
        const char* description;
        double number;
    } cases[] = {
        {"CTRY .                 COUNTRY:", Clas3Header::CTRY, "", "COUNTRY", -1.0},
        {"UWI  .          UNIQUE WELL ID:", Clas3Header::UWI, "", "UNIQUE WELL ID", -1.0},
        {"COMP .  COMPANY:  ANY OIL CO.", Clas3Header::COMP, "ANY OIL CO.", "COMPANY", -1.0},
        {"API  .  API NUMBER:  0512345", Clas3Header::API, "0512345", "API NUMBER", -1.0},
        {"LOC  .:", Clas3Header::LOC, "", "", -1.0},
        {"DATE .  13-DEC-86 :", Clas3Header::DATE, "", "13-DEC-86", -1.0},
        // The index items keep their number before the colon.
        {"STOP .M  1669.75 :  STOP DEPTH", Clas3Header::STOP, "", "STOP DEPTH", 1669.75},
        {"NULL .  -999.25 :", Clas3Header::NULLVALUE, "", "", -999.25},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        // Each case is the only ~Well line of a 1.2 file, so no order or country rule interferes.
        // The chosen item's number stays -1.0 unless a number stands before the colon.
        Read r("~Version Information\n VERS. 1.2 : CWLS\n WRAP. NO : one line\n~Well\n " +
               std::string(c.line) + "\n");
        EXPECT_EQ(r.result, 1);
        const Clas3WellItem& item = r.las.m_pHeader->m_wellItems[c.item];
        EXPECT_EQ(item.m_strValue, c.value);
        EXPECT_EQ(item.m_strDescription, c.description);
        EXPECT_EQ(item.m_dValue, c.number);
    }
}

// A quoted LAS 3.0 data item: each doubled quote in it stands for one quote, wherever it stands,
// and the enclosing quotes are never part of the value.
TEST(Las3Reader, DoubledQuotesInAQuotedDataItem)
{
    struct Case
    {
        const char* item;
        const char* value;
    } cases[] = {
        {R"("say ""hi"" now")", R"(say "hi" now)"},
        {R"("a""b""c""d")", R"(a"b"c"d)"},
        {R"("""a""")", R"("a")"},
        {R"("""")", R"(")"},
        {R"("")", ""},
        {R"("a, ""b""")", R"(a, "b")"},
        {R"(  "x""y"  )", R"(x"y)"},
        // Never closed: the quotes are ordinary characters.
        {R"("a""b)", R"("a""b)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.item);
        // The quoted item is the second cell of the first row. The plain second row "101,2" shows
        // that the cells after it stay aligned.
        Read r(kVersion30Comma + kWell30 + kLog30 + "~Log_Data | Log_Definition\n100," + c.item +
               "\n101,2\n");
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.las.m_strErrors, "");
        CString data = "log_data";
        r.las.m_strSection = data;
        EXPECT_EQ(r.las.GetValue(data, 0, 1), c.value);
        data = "log_data";
        EXPECT_EQ(r.las.GetValue(data, 1, 1), "2");
    }
}

// The export's pieces that need no database: the step search, the data depths, resampling, the
// section names, the well items and the value cleaning, and the writer's behaviour on a full disk.

#include "import/WellExportCore.h"

#include "database/CXYBinary.h"
#include "database/tables/WellTables.h"
#include "framework/core/CStdioFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Formats each depth with two decimals, as the file prints depths, so the tests compare text
// rather than exact doubles; for example 0.8 becomes "0.80".
std::vector<std::string> Texts(const std::vector<double>& depths)
{
    std::vector<std::string> texts;
    for (double d : depths)
    {
        CString s;
        s.Format("%.2f", d);
        texts.emplace_back(s);
    }
    return texts;
}

// One row of the step-search table: the interval's two ends, the step the search should return as
// two-decimal text, and whether it should report the step as uneven.
struct StepCase
{
    double dFirst;
    double dLast;
    const char* pszStep; // the step as the file shows it
    bool bUneven;
};

TEST(WellExportStep, SearchFindsTheLargestDividingStep)
{
    // The expected steps divide each interval into whole steps: 100 / 0.50 = 200, 100.3 / 0.34 =
    // 295, 234.56 / 0.32 = 733, 0.25 / 0.25 = 1 and 1.3 / 0.26 = 5. An empty interval, or one
    // under 0.01, gets 0.50, while an interval of exactly 0.01 gets 0.01. No row expects an uneven
    // step.
    const StepCase kCases[] = {
        {0, 100, "0.50", false},        {0, 100.3, "0.34", false},
        {1000, 1234.56, "0.32", false}, {1669.75, 1670, "0.25", false},
        {0, 1.3, "0.26", false},        {0, 0, "0.50", false},
        {0, 0.01, "0.01", false},       {100, 100.001, "0.50", false},
        {0, 0.004, "0.50", false},
    };
    for (const StepCase& c : kCases)
    {
        // Labels any failure with its interval, so a failing row can be told apart from the
        // others.
        SCOPED_TRACE(testing::Message() << c.dFirst << " to " << c.dLast);
        const ExportStep step = FindExportStep(c.dFirst, c.dLast);
        CString strStep;
        // The found step can lie a little off its printed value, so it is compared as the
        // two-decimal text the file would show.
        strStep.Format("%.2f", step.dStep);
        EXPECT_EQ(std::string(strStep), c.pszStep);
        // The flag is a BOOL; comparing it against FALSE turns it into a bool for the comparison.
        EXPECT_EQ(step.bUneven != FALSE, c.bUneven);
    }
}

TEST(WellExportStep, DialogSearchAndCheck)
{
    // The step is seeded with 7 so the test can tell whether a call wrote it. The dialog search
    // takes the interval's length rather than its two ends.
    double dStep = 7;
    EXPECT_TRUE(FindIntervalStep(100.3, dStep));
    EXPECT_NEAR(dStep, 0.34, 1e-9);
    dStep = 7;
    // Every candidate leaves 0.0075, which shows as "0.01".
    EXPECT_FALSE(FindIntervalStep(0.0075, dStep));
    // A failed search leaves the caller's step untouched.
    EXPECT_EQ(dStep, 7);
    // 1.3 / 0.5 = 2.6 steps, which is not whole, so the step is uneven. 1.5 / 0.5 = 3 and 100.3 /
    // 0.34 = 295 are whole.
    EXPECT_TRUE(IsUnevenStep(1.3, 0.5));
    EXPECT_FALSE(IsUnevenStep(1.5, 0.5));
    EXPECT_FALSE(IsUnevenStep(100.3, 0.34));
}

TEST(WellExportDepths, RegularAndUnevenIntervals)
{
    using V = std::vector<std::string>;
    // Without the uneven flag, the depths stop at the last whole step at or above STOP's side,
    // 1.00, and 1.30 is never reached.
    EXPECT_EQ(Texts(ComputeDataDepths(0, 1.3, 0.5, FALSE)), (V{"0.00", "0.50", "1.00"}));
    // With the uneven flag the list ends at STOP, 1.30. The depth before it is one step back from
    // STOP (1.30 − 0.5 = 0.80), so the short 0.30 gap falls between 0.50 and 0.80.
    EXPECT_EQ(Texts(ComputeDataDepths(0, 1.3, 0.5, TRUE)), (V{"0.00", "0.50", "0.80", "1.30"}));
    // An interval that is a whole number of steps ends at STOP in both modes.
    EXPECT_EQ(Texts(ComputeDataDepths(0, 1.5, 0.5, TRUE)), (V{"0.00", "0.50", "1.00", "1.50"}));
    // When STRT equals STOP, the list holds that single depth.
    EXPECT_EQ(Texts(ComputeDataDepths(2, 2, 0.5, FALSE)), (V{"2.00"}));
    // Shorter than one step: STRT and STOP, never a depth above STRT's side.
    EXPECT_EQ(Texts(ComputeDataDepths(0, 0.3, 0.5, TRUE)), (V{"0.00", "0.30"}));
}

TEST(WellExportDepths, StepFoundByTheSearchReachesStopExactly)
{
    // The step of 100.3 is 0.34 less a little; adding it 295 times by hand drifts below STOP and
    // would drop the last line, the index does not.
    const ExportStep step = FindExportStep(0, 100.3);
    const std::vector<double> depths = ComputeDataDepths(0, 100.3, step.dStep, FALSE);
    // 295 steps of about 0.34 plus STRT itself make 296 depths.
    ASSERT_EQ(depths.size(), 296u);
    EXPECT_EQ(Texts({depths.back()})[0], "100.30");
    const ExportStep step2 = FindExportStep(1000, 1234.56);
    const std::vector<double> depths2 = ComputeDataDepths(1000, 1234.56, step2.dStep, FALSE);
    // 733 steps of 0.32 plus STRT make 734 depths.
    ASSERT_EQ(depths2.size(), 734u);
    EXPECT_EQ(Texts({depths2.back()})[0], "1234.56");
}

TEST(WellExportDepths, StepOfZeroOrLessGivesNoDepthsInsteadOfLoopingForever)
{
    // A zero step, a negative step, and a STOP above STRT's side all give an empty list.
    EXPECT_TRUE(ComputeDataDepths(0, 10, 0, FALSE).empty());
    EXPECT_TRUE(ComputeDataDepths(0, 10, -0.5, TRUE).empty());
    EXPECT_TRUE(ComputeDataDepths(10, 0, 0.5, FALSE).empty());
}

TEST(WellExportSamples, ValuesAtDataDepths)
{
    // Points are added as depth, then value.
    CXYBinary digits;
    digits.InsertPoint(10, 1);
    digits.InsertPoint(11, 3);
    digits.InsertPoint(12, -999.25); // the curve's null
    digits.InsertPoint(13, 7);
    // The out value differs from the curve's null, so the test shows that nulls and out-of-range
    // depths come back as the caller's out value, not as the curve's own null.
    const double kNull = -999.25;
    const double kOut = -111;
    struct
    {
        double dDepth;
        double dValue;
    } const kCases[] = {
        {10, 1},                    // exactly at a sample: unchanged
        {10.25, 1.5},               // between two real samples: linear
        {11, 3},      {11.5, kOut}, // next to the null sample: no line is drawn from it
        {12, kOut},                 // the null sample itself
        {12.5, kOut}, {13, 7},      {9.5, kOut}, // above the first sample
        {13.5, kOut},                            // below the last sample
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.dDepth);
        EXPECT_DOUBLE_EQ(SampleCurveAt(digits, c.dDepth, kNull, kOut), c.dValue);
    }
    CXYBinary empty;
    // A curve with no points gives the out value at any depth.
    EXPECT_EQ(SampleCurveAt(empty, 1, kNull, kOut), kOut);
}

TEST(WellExportNames, SectionNamesAndCountries)
{
    // A KV_WELL prefix becomes RIGSITE, and any other KV_ prefix is dropped.
    EXPECT_EQ(std::string(MakeExportSectionName("KV_WELL")), "RIGSITE");
    EXPECT_EQ(std::string(MakeExportSectionName("KV_WELL_CORE")), "RIGSITE_CORE");
    EXPECT_EQ(std::string(MakeExportSectionName("KV_WELL_TEST_PERIOD")), "RIGSITE_TEST_PERIOD");
    EXPECT_EQ(std::string(MakeExportSectionName("KV_FORMATION")), "FORMATION");

    // An empty country counts as Canadian, and the match ignores case. "canada " with a trailing
    // blank and "U.S." match neither country.
    for (const char* psz : {"", "CA", "can", "Canada"})
        EXPECT_TRUE(IsCanadianCountry(psz)) << psz;
    for (const char* psz : {"us", "USA", "United States of America"})
        EXPECT_TRUE(IsUsCountry(psz)) << psz;
    for (const char* psz : {"Mexico", "canada ", "U.S."})
    {
        EXPECT_FALSE(IsCanadianCountry(psz)) << psz;
        EXPECT_FALSE(IsUsCountry(psz)) << psz;
    }
}

TEST(WellExportNames, ValuesLoseTheCharactersThatBreakADataLine)
{
    // Each comma, quote, CR, LF and form feed becomes one blank, so the length is kept. "c",
    // wrapped in quotes and followed by CR LF, becomes "c" followed by three blanks.
    EXPECT_EQ(std::string(CleanDataValue("a,b \"c\"\r\nd\fe")), "a b  c   d e");
    // The rich text is reduced to its words. The comma still turns into a blank beside the
    // existing one, which gives "Shale  grey", and no blank is left at the end.
    EXPECT_EQ(std::string(CleanDataValue(
                  "{\\rtf1\\ansi\\ansicpg1252\\deff0 Shale, \\b grey\\b0\\par sandy\\par}")),
              "Shale  grey sandy");
}

TEST(WellExportWellItems, LinesFollowTheCountry)
{
    CWellSet well;
    well.m_UWI = "W1";
    well.m_LICENSEE = "OIL CO";
    well.m_WELL_NAME = "NAME";
    well.m_PROVINCE_STATE = "TX";
    well.m_COUNTY = "HARRIS";
    well.m_WELL_NO = "L123";
    well.m_SPUD_DATE.year = 1988;
    well.m_SPUD_DATE.month = 12;
    well.m_SPUD_DATE.day = 1;

    // A US well gets CTRY US, STAT, CNTY and API lines. The spud date prints as month/day/year
    // with a blank-padded day.
    well.m_COUNTRY = "USA";
    const std::string strUs(FormatWellItems(well));
    EXPECT_NE(strUs.find("CTRY .                US                             : COUNTRY\n"),
              std::string::npos);
    EXPECT_NE(strUs.find("STAT .                TX                          : State\n"),
              std::string::npos);
    EXPECT_NE(strUs.find("CNTY .                HARRIS                         : County\n"),
              std::string::npos);
    EXPECT_NE(strUs.find("API  .                W1                 : API Number\n"),
              std::string::npos);
    EXPECT_NE(strUs.find("DATE .               12/ 1/1988 00:00:00                       : LOG "
                         "DATE\n"),
              std::string::npos);
    EXPECT_EQ(strUs.find("PROV"), std::string::npos);
    EXPECT_EQ(strUs.find("UNIQUE WELL ID"), std::string::npos);

    // A date that is not valid leaves the value empty.
    well.m_SPUD_DATE = TIMESTAMP_STRUCT{};
    // An empty country takes the Canadian lines. The whole text is pinned, so the order and each
    // item's padding are checked too.
    well.m_COUNTRY = "";
    const std::string strCa(FormatWellItems(well));
    EXPECT_EQ(strCa, "COMP .               OIL CO             : COMPANY\n"
                     "WELL .                NAME            : WELL\n"
                     "FLD  .                                            : FIELD\n"
                     "LOC  .                                    : LOCATION\n"
                     "CTRY .                CA                             : COUNTRY\n"
                     "PROV .             TX                         : PROVINCE\n"
                     "SRVC .                         : SERVICE COMPANY\n"
                     "DATE .                                      : LOG DATE\n"
                     "UWI  .                W1                 : UNIQUE WELL ID\n"
                     "LIC  .               L123                         : LICENSE NUMBER\n"
                     "LATI.DEG               : Latitude  \n"
                     "LONG.DEG             : Longitude  \n"
                     "GDAT .                NAD83  : Geodetic Datum\n");

    // A country that is neither Canadian nor US gets no CTRY line and no country-specific items.
    well.m_COUNTRY = "Mexico";
    const std::string strOther(FormatWellItems(well));
    for (const char* psz : {"CTRY", "PROV", "STAT", "CNTY", "UWI  .", "LIC", "API"})
        EXPECT_EQ(strOther.find(psz), std::string::npos) << psz;
}

TEST(WellExportWriter, WriteErrorAbortsTheFileAndKeepsTheText)
{
    CStdioFile file;
    // On Linux every write to /dev/full fails with a full-disk error.
    ASSERT_TRUE(file.Open("/dev/full", CFile::modeWrite | CFile::typeText));
    CWellExport exporter(nullptr, "W1");
    // A text of one megabyte.
    CString strText(std::string(1 << 20, 'x'));
    // WriteLine returns 0 when the write fails.
    EXPECT_EQ(exporter.WriteLine(file, strText), 0);
    // The caller's text stays unchanged after the failure.
    EXPECT_EQ(strText.GetLength(), 1 << 20);
    EXPECT_TRUE(exporter.m_bFileAborted);
    // The failed write also closes the file.
    EXPECT_FALSE(file.IsOpen());
    // Nothing more goes to an aborted file.
    CString strMore = "more\n";
    EXPECT_EQ(exporter.WriteLine(file, strMore), 0);
    EXPECT_EQ(std::string(strMore), "more\n");
}

TEST(WellExportWriter, FileThatCannotBeOpenedEndsTheExport)
{
    CWellExport exporter(nullptr, "W1");
    // ExportToFile returns false when the target folder does not exist.
    EXPECT_FALSE(exporter.ExportToFile("/nonexistent-folder/x.las"));
}

} // namespace

// The curve import's value reading, sample collection, ordering and merging, without a database.

#include "import/CurveImportCore.h"

#include "lasfile/CFormattedNumber.h"
#include "lasfile/CLas3.h"
#include "tests/support/RecordingUiHooks.h"
#include "tests/support/TestFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <limits>
#include <random>
#include <string>

namespace
{
// Adds the texts in the order given.
CStringArray Texts(std::initializer_list<const char*> texts)
{
    CStringArray array;
    for (const char* psz : texts)
        array.Add(psz);
    return array;
}

// Calls f(las) for every section of every corpus file, with las.m_strSection set to it.
template <class F> void ForEachCorpusSection(F&& f)
{
    namespace fs = std::filesystem;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(CorpusFolder())))
    {
        // Only regular files ending in ".las" are read; SCOPED_TRACE names the file in any
        // failure.
        if (!entry.is_regular_file() || entry.path().extension() != ".las")
            continue;
        SCOPED_TRACE(entry.path().string());
        RecordingUiHooks hooks;
        CLas3 las;
        las.ReadLasFile(entry.path().c_str());
        // f gets the same CLas3 each time with only m_strSection changed, so it must work from the
        // section it is handed.
        for (int s = 0; s < las.GetSectionCount(); ++s)
        {
            las.m_strSection = las.GetSectionName(s);
            f(las);
        }
    }
}

// The merge the linear one must match: every new point inserted one by one.
std::vector<XYPoint> MergeOneByOne(const std::vector<XYPoint>& stored,
                                   const std::vector<XYPoint>& incoming)
{
    // The reference result: the stored points are set as they are, then each incoming point is
    // inserted in turn, and every insertion must succeed.
    CXYBinary value;
    SetPoints(value, stored);
    for (const XYPoint& point : incoming)
        EXPECT_TRUE(value.InsertPoint(point.x, point.y));
    return GetPoints(value);
}
} // namespace

TEST(CurveImportNumbers, ReadsTheNumberAtTheStartAtFullPrecision)
{
    struct Case
    {
        const char* pszText;
        bool bNumber;
        double dValue;
    };
    const Case cases[] = {
        {"12.5", true, 12.5},
        {"1234.56789012", true, 1234.56789012}, // no rounding to two decimals
        {"1,234.5", true, 1234.5},              // thousands separators dropped
        {"  -999.25", true, -999.25},
        {"+7", true, 7.0},
        {"1e3", true, 1000.0},
        {"12abc", true, 12.0},
        {"-0.000001", true, -0.000001},
        {"", false, 0.0},
        {"   ", false, 0.0},
        {"abc", false, 0.0},
        {",", false, 0.0},
        {"-", false, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszText);
        // The value starts at 42 so a failed read can be shown to leave it untouched.
        double value = 42.0;
        EXPECT_EQ(ReadLasNumber(c.pszText, value), c.bNumber);
        if (c.bNumber)
            EXPECT_DOUBLE_EQ(value, c.dValue);
        else
            EXPECT_EQ(value, 42.0);
    }
}

// Every text reads as scanf's "%lf" reads it once the commas are gone, to the last bit: random
// decimal texts (short and long, with and without fractions, signs, exponents and trailing text)
// and the odd forms a number can take.
TEST(CurveImportNumbers, ReadsWhatScanfReadsToTheLastBit)
{
    // Hand-picked forms: signs, bare points, hex, incomplete exponents, inf/nan, separators,
    // values past double's exact integer range and leading whitespace.
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "-0.0",
                                      ".5",
                                      "-.5",
                                      "5.",
                                      "007.50",
                                      "1.5.3",
                                      "0x1A",
                                      "0X1p3",
                                      "1e",
                                      "1.5e-3",
                                      "1E+2x",
                                      "inf",
                                      "-nan",
                                      "1,000,000.25",
                                      "9007199254740993",
                                      "123456789012345",
                                      "1234567890123456",
                                      "0.000000000000001",
                                      "999999999999999.",
                                      "-.",
                                      "- 1",
                                      "1 2",
                                      "\t\v3"};
    // A fixed seed makes the random texts the same on every run.
    std::mt19937 random(20261214);
    auto digits = [&](int nMax)
    {
        // The length is drawn from 0 to nMax, so empty digit runs occur, giving texts such as "-"
        // or "-.5".
        std::string s(std::uniform_int_distribution<int>(0, nMax)(random), '0');
        for (char& c : s)
            c = static_cast<char>('0' + random() % 10);
        return s;
    };
    const char* const tails[] = {"", "", "", " ", "e", "e7", "E-12", "x", "abc", ".", "-3"};
    for (int i = 0; i < 20000; ++i)
    {
        // One text in eight starts with a space and half are negative; every fourth text has an
        // integer part of up to 20 digits, the next in four a fraction of up to 20, and two in
        // three have a fraction at all.
        std::string text = random() % 8 == 0 ? " " : "";
        text += random() % 2 ? "-" : "";
        text += digits(i % 4 == 0 ? 20 : 8);
        if (random() % 3)
        {
            text += '.';
            text += digits(i % 4 == 1 ? 20 : 8);
        }
        text += tails[random() % std::size(tails)];
        texts.push_back(text);
    }
    for (const std::string& text : texts)
    {
        SCOPED_TRACE(text);
        CString strPlain(text.c_str());
        // Commas are removed before ScanDouble because ReadLasNumber drops thousands separators,
        // as in "1,234.5" above.
        strPlain.Remove(',');
        double expected = 0.0;
        const bool bExpected = ScanDouble(strPlain, expected);
        double value = 0.0;
        ASSERT_EQ(ReadLasNumber(text, value), bExpected);
        if (bExpected && !std::isnan(expected))
        {
            // Comparing the bytes catches a wrong sign of zero or a difference in the last bit,
            // which a tolerance would hide.
            ASSERT_EQ(std::memcmp(&value, &expected, sizeof(double)), 0)
                << value << " " << expected;
        }
        else if (bExpected)
        {
            // NaN never equals itself, so for NaN only that both are NaN is checked.
            ASSERT_TRUE(std::isnan(value));
        }
    }
}

TEST(CurveImportNumbers, DepthWithoutANumberIsMarkedNotZero)
{
    // "" and "word" have no number and become NaN rather than 0, so they cannot pass for a real
    // depth of 0; "1,001" reads as 1001.
    const std::vector<double> depths = ReadDepthColumn(Texts({"100.5", "", "word", "1,001"}));
    ASSERT_EQ(depths.size(), 4u);
    EXPECT_EQ(depths[0], 100.5);
    EXPECT_TRUE(std::isnan(depths[1]));
    EXPECT_TRUE(std::isnan(depths[2]));
    EXPECT_EQ(depths[3], 1001.0);
}

TEST(CurveImportCollect, KeepsTheIntervalWithBothEndsAndReplacesNulls)
{
    const std::vector<double> depths = ReadDepthColumn(Texts({"99", "100", "101", "102", "103"}));
    const CStringArray values = Texts({"1", "-999.25", "abc", "", "5"});
    CXYBinary samples;
    // Top 100 and base 103 include both ends, so 99 drops out. At 100 the text equals the file
    // null -999.25 and at 101 and 102 there is no number, so all three take the replacement -1;
    // 103 keeps 5.
    CollectCurveSamples(depths, values, 100.0, 103.0, -999.25, -1.0, samples);
    // 99 is outside; the file's NULL, a word and an empty text are all null samples.
    const std::vector<XYPoint> expected = {{100, -1.0}, {101, -1.0}, {102, -1.0}, {103, 5}};
    EXPECT_EQ(GetPoints(samples), expected);
}

TEST(CurveImportCollect, NewCurveKeepsTheFilesNulls)
{
    const std::vector<double> depths = {1.0, 2.0};
    CXYBinary samples;
    // Here the replacement equals the file null, so -999.25 comes through unchanged.
    CollectCurveSamples(depths, Texts({"-999.25", "3"}), 0.0, 10.0, -999.25, -999.25, samples);
    const std::vector<XYPoint> expected = {{1.0, -999.25}, {2.0, 3.0}};
    EXPECT_EQ(GetPoints(samples), expected);
}

TEST(CurveImportCollect, RowsWithoutDepthOrBeyondTheDepthsGiveNoSample)
{
    // Row 1 has depth "none" (NaN) and gives no sample; the fourth value has no depth at all and
    // is dropped too.
    const std::vector<double> depths = ReadDepthColumn(Texts({"1", "none", "3"}));
    CXYBinary samples;
    CollectCurveSamples(depths, Texts({"10", "20", "30", "40"}), 0.0, 10.0, -999.25, 0.0,
                        samples);
    const std::vector<XYPoint> expected = {{1, 10}, {3, 30}};
    EXPECT_EQ(GetPoints(samples), expected);
}

TEST(CurveImportCollect, TopBelowBaseSelectsNothing)
{
    const std::vector<double> depths = {1.0, 2.0, 3.0};
    CXYBinary samples;
    // With top 3 above base 1, no depth is within the interval.
    CollectCurveSamples(depths, Texts({"1", "2", "3"}), 3.0, 1.0, -999.25, 0.0, samples);
    EXPECT_EQ(samples.GetPointCount(), 0);
    // The empty value can still grow.
    EXPECT_TRUE(samples.AddPoint(1.0, 2.0));
}

TEST(CurveImportOrder, DecreasingDepthsBecomeAscending)
{
    CXYBinary samples;
    SetPoints(samples, std::vector<XYPoint>{{3, 30}, {2, 20}, {1, 10}});
    PutInAscendingOrder(samples);
    const std::vector<XYPoint> expected = {{1, 10}, {2, 20}, {3, 30}};
    EXPECT_EQ(GetPoints(samples), expected);
}

TEST(CurveImportMerge, CasesMatchInsertingOneByOne)
{
    struct Case
    {
        const char* pszName;
        std::vector<XYPoint> stored;
        std::vector<XYPoint> incoming;
        std::vector<XYPoint> expected;
    };
    // Every case is checked against both MergeCurvePoints and the one-by-one reference, so the
    // table pins the reference as well.
    const Case cases[] = {
        {"stored points outside the new ones stay",
         {{1, 1}, {2, 2}, {3, 3}},
         {{2, 20}, {4, 40}},
         {{1, 1}, {2, 20}, {3, 3}, {4, 40}}},
        {"into nothing", {}, {{2, 20}, {1, 10}}, {{1, 10}, {2, 20}}},
        {"nothing new", {{1, 1}}, {}, {{1, 1}}},
        {"last of equal new depths wins", {{1, 1}}, {{1, 5}, {1, 6}, {2, 7}, {2, 8}}, {{1, 6}, {2, 8}}},
        {"within the tolerance the new point takes both coordinates",
         {{1, 1}},
         {{1 + 4e-11, 9}},
         {{1 + 4e-11, 9}}},
        {"exactly the tolerance apart is another point",
         {{1, 1}},
         {{1 + 5.0000001e-11, 9}},
         {{1, 1}, {1 + 5.0000001e-11, 9}}},
        {"new points below and above all stored ones",
         {{5, 5}, {6, 6}},
         {{7, 70}, {1, 10}},
         {{1, 10}, {5, 5}, {6, 6}, {7, 70}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(MergeCurvePoints(c.stored, c.incoming), c.expected);
        EXPECT_EQ(MergeOneByOne(c.stored, c.incoming), c.expected);
    }
}

TEST(CurveImportMerge, RandomCurvesMatchInsertingOneByOne)
{
    std::mt19937 random(20261214);
    for (int nRound = 0; nRound < 200; ++nRound)
    {
        SCOPED_TRACE(nRound);
        // Depths on a grid of 0.5 with small offsets: equal depths, depths within the
        // tolerance, and distinct ones all occur.
        auto depth = [&]()
        {
            // Bases run from 0 to 19.5 in steps of 0.5; an offset of 2e-11 keeps a depth within
            // the tolerance of its base, 0.1 makes it distinct, and half the draws are the base
            // exactly.
            const double base = 0.5 * static_cast<int>(random() % 40);
            switch (random() % 4)
            {
            case 0:
                return base + 2e-11;
            case 1:
                return base + 0.1;
            default:
                return base;
            }
        };
        std::vector<XYPoint> stored;
        {
            CXYBinary value;
            for (int i = 0; i < static_cast<int>(random() % 30); ++i)
                value.InsertPoint(depth(), static_cast<double>(i));
            // Built through InsertPoint, the stored points are in the form the reference merge
            // produces.
            stored = GetPoints(value);
        }
        std::vector<XYPoint> incoming;
        for (int i = 0; i < static_cast<int>(random() % 30); ++i)
            incoming.push_back({depth(), 100.0 + i});
        // Half the rounds sort the incoming points by depth, so both sorted and unsorted input are
        // covered.
        if (random() % 2)
            std::sort(incoming.begin(), incoming.end(),
                      [](const XYPoint& a, const XYPoint& b) { return a.x < b.x; });
        // ASSERT stops at the first round that differs, and SCOPED_TRACE reports its number.
        ASSERT_EQ(MergeCurvePoints(stored, incoming), MergeOneByOne(stored, incoming));
    }
}

TEST(CurveImportMerge, ReportsProgressEndingWithTheCount)
{
    std::vector<XYPoint> incoming;
    for (int i = 0; i < 10000; ++i)
        incoming.push_back({static_cast<double>(i), 0.0});
    std::vector<size_t> reached;
    // For 10000 points the callback must report 0 first and 10000 last, in at most 5 calls.
    MergeCurvePoints({}, incoming, [&](size_t n) { reached.push_back(n); });
    ASSERT_FALSE(reached.empty());
    EXPECT_EQ(reached.front(), 0u);
    EXPECT_EQ(reached.back(), 10000u);
    EXPECT_LE(reached.size(), 5u);
}

// The column walk must list exactly what the model's own column query lists, for every data
// section of every corpus file (LAS 3.0 files with several data sets included).
TEST(CurveImportColumns, WalkListsTheSameTextsAsTheModel)
{
    int nColumns = 0;
    ForEachCorpusSection(
        [&](const CLas3& las)
        {
            for (int c = 0; c < las.GetColumnCount(las.m_strSection); ++c)
            {
                // GetColumnValues returns an array that the unique_ptr owns and frees.
                std::unique_ptr<CStringArray> expected(las.GetColumnValues(c));
                const CColumnTexts walk(las, c);
                std::vector<CString> seen;
                walk.ForEach(
                    [&](size_t nRow, std::string_view text)
                    {
                        // Rows must arrive in order from 0 with none skipped, since each index
                        // must equal the count seen so far.
                        EXPECT_EQ(nRow, seen.size());
                        seen.emplace_back(text);
                    });
                ASSERT_TRUE(expected);
                ASSERT_EQ(seen.size(), static_cast<size_t>(expected->GetSize()));
                EXPECT_EQ(walk.GetCount(), seen.size());
                for (size_t i = 0; i < seen.size(); ++i)
                    ASSERT_EQ(seen[i], expected->GetAt(static_cast<INT_PTR>(i)));
                ++nColumns;
            }
        });
    // Requiring more than 100 columns keeps a missing or empty corpus from passing unseen.
    EXPECT_GT(nColumns, 100);
}

// Columns read ahead give what CollectCurveSamples gives for them, in the order asked, with each
// column's own null replacement; skipped columns are passed over, and past the last there is
// nothing. Every column of every data section of the corpus, taken backwards.
TEST(CurveImportColumns, ReaderAheadGivesWhatCollectingGives)
{
    int nTaken = 0;
    ForEachCorpusSection(
        [&](const CLas3& las)
        {
            const int nCount = las.GetColumnCount(las.m_strSection);
            if (nCount == 0)
                return;
            // Depths come from column 0 and are shared by every column the reader takes.
            const std::vector<double> depths = ReadDepthColumn(CColumnTexts(las, 0));
            std::vector<int> columns;
            for (int c = nCount - 1; c >= 0; --c)
                columns.push_back(c);
            // The columns are listed from last to first; the range from -1e300 to 1e300 admits
            // every depth.
            CCurveSampleReader reader(las, columns, depths, -1e300, 1e300, -999.25);
            for (int c : columns)
            {
                SCOPED_TRACE(c);
                // Every column with c % 3 == 1 is skipped, leaving the reader to pass over it.
                if (c % 3 == 1)
                {
                    reader.Skip();
                    continue;
                }
                // Each column gets its own replacement, e.g. column 5 uses -1005, so samples
                // handed to the wrong column would show.
                const double dNull = -1000.0 - c;
                CXYBinary expected;
                CollectCurveSamples(depths, CColumnTexts(las, c), -1e300, 1e300, -999.25, dNull,
                                    expected);
                CXYBinary samples;
                reader.Next(dNull, samples);
                ASSERT_EQ(GetPoints(samples), GetPoints(expected));
                ++nTaken;
            }
            CXYBinary past;
            // past holds a point beforehand, so emptying it shows that Next past the last column
            // gives nothing.
            SetPoints(past, std::vector<XYPoint>{{1, 1}});
            reader.Next(0.0, past);
            EXPECT_EQ(past.GetPointCount(), 0);
        });
    EXPECT_GT(nTaken, 50);
}

// A reader left before its columns are taken waits for the column it started.
TEST(CurveImportColumns, ReaderLeftEarlyEndsCleanly)
{
    const std::vector<double> depths = {1.0, 2.0};
    CLas3 las;
    for (int nTaken = 0; nTaken < 3; ++nTaken)
    {
        // In each round the reader is destroyed after taking 0, 1 or 2 of its 3 columns; getting
        // through all three rounds is what is checked.
        CCurveSampleReader reader(las, {0, 1, 2}, depths, 0.0, 10.0, -999.25);
        for (int i = 0; i < nTaken; ++i)
        {
            CXYBinary samples;
            reader.Next(0.0, samples);
            EXPECT_EQ(samples.GetPointCount(), 0); // an empty model has no such column
        }
    }
}

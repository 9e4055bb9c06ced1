// Writing imported curves into KV_DIGITAL_CURVE on every back end: new rows, replaced and merged
// samples, the columns each case sets or keeps, null values, and a failing curve among good ones.

#include "import/CurveImportCore.h"

#include "TablesTestSupport.h"
#include "database/tables/LogTables.h"
#include "database/tables/ProjectTables.h"
#include "framework/db/CDBException.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

namespace
{
// One KV_DIGITAL_CURVE row as the tests read it back. bDigitsNull starts true, so a row is counted
// as having samples only when ReadCurve finds a non-null DIGITS value.
struct StoredCurve
{
    CString strUnits;
    CString strDepthUnits;
    CString strNullValue;
    CString strRemark;
    bool bDigitsNull = true;
    std::vector<XYPoint> points; // decoded from the stored bytes
};

// Decodes a DIGITS value as 16-byte little-endian (x, y) pairs.
std::vector<XYPoint> DecodeDigits(const unsigned char* pBytes, size_t nBytes)
{
    // A length that is not a multiple of 16 fails the test. The loop still decodes every whole
    // pair and ignores the trailing bytes.
    EXPECT_EQ(nBytes % 16, 0u);
    std::vector<XYPoint> points;
    for (size_t offset = 0; offset + 16 <= nBytes; offset += 16)
    {
        double coordinates[2];
        for (int k = 0; k < 2; ++k)
        {
            std::uint64_t bits = 0;
            // Bytes are shifted in from index 7 down to 0, so byte 0 ends up least significant.
            // This reads little-endian whatever the host order is. For example, y of the second
            // pair comes from bytes 24..31.
            for (int b = 7; b >= 0; --b)
                bits = (bits << 8) | pBytes[offset + 8 * static_cast<size_t>(k) + static_cast<size_t>(b)];
            // The 64 bits are copied into a double unchanged, so any difference in stored values
            // fails EXPECT_EQ on the points.
            std::memcpy(&coordinates[k], &bits, 8);
        }
        points.push_back({coordinates[0], coordinates[1]});
    }
    return points;
}

class CurveImportDbTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // When the base class has skipped the test, for example because its back end is
        // unavailable, no tables are created.
        if (IsSkipped())
            return;
        m_test.CreateTable("KV_DIGITAL_CURVE");
        m_test.CreateTable("KV_PROJECT");
    }

    bool IsPostgreSQL() const { return GetParam() == Backend::PostgreSQL; }

    // UWI and ID are bound as parameters. The result is empty when no row matches, which is how
    // tests check that a curve was not written or that a well has no such curve.
    std::optional<StoredCurve> ReadCurve(const CString& strId, const CString& strUwi = "W1")
    {
        CDigitalCurveSet set(nullptr);
        set.m_pDatabase = &db();
        set.m_strFilter = "\"UWI\" = ? AND \"ID\" = ?";
        set.m_params.AddText(strUwi);
        set.m_params.AddText(strId);
        set.Open(CRecordset::snapshot);
        if (set.IsEOF())
            return std::nullopt;
        StoredCurve curve;
        curve.strUnits = set.m_UNITS;
        curve.strDepthUnits = set.m_DEPTH_UNITS;
        curve.strNullValue = set.m_NULL_VALUE.m_strText;
        curve.strRemark = set.m_REMARK;
        // This separates a SQL NULL DIGITS from a stored value. NoSamplesStoreANullDigits depends
        // on it.
        curve.bDigitsNull = set.IsFieldNull(&set.m_DIGITS) != FALSE;
        // The handle is locked only when there are bytes, and it is unlocked after decoding.
        if (set.m_DIGITS.m_hData && set.m_DIGITS.m_dwDataLength > 0)
        {
            const auto* pBytes = static_cast<const unsigned char*>(GlobalLock(set.m_DIGITS.m_hData));
            curve.points = DecodeDigits(pBytes, set.m_DIGITS.m_dwDataLength);
            GlobalUnlock(set.m_DIGITS.m_hData);
        }
        return curve;
    }

    // The filter matches UWI "NONE", so the snapshot opens with no rows and serves only for
    // AddNew. The row gets depth units FT and remark "kept", so later tests can see which columns
    // WriteCurve leaves alone.
    void StoreCurve(const CString& strId, const std::vector<XYPoint>& points,
                    const char* pszNull = "-1", const char* pszUnits = "API")
    {
        CDigitalCurveSet set(nullptr);
        set.m_pDatabase = &db();
        set.m_strFilter = "\"UWI\" = ?";
        set.m_params.AddText("NONE");
        set.Open(CRecordset::snapshot);
        set.AddNew();
        set.m_UWI = "W1";
        set.m_ID = strId;
        set.m_UNITS = pszUnits;
        set.m_DEPTH_UNITS = "FT";
        set.m_NULL_VALUE.SetNumberText(pszNull);
        set.m_REMARK = "kept";
        SetPoints(set.m_DIGITS, points);
        // Marks the binary column as changed so that Update writes the encoded samples.
        set.SetFieldDirty(&set.m_DIGITS);
        set.Update();
    }

    // Adds a KV_PROJECT row that ties a well to its measure units. With ("W1", "FT") a new curve
    // gets depth units FT. Without it, NewCurveWithoutUnitOrProject expects M.
    void AddProject(const char* pszUwi, const char* pszUnits)
    {
        CProjectSet set(nullptr);
        set.m_pDatabase = &db();
        set.m_strFilter = "\"ID\" = ?";
        set.m_params.AddText("NONE");
        set.Open(CRecordset::snapshot);
        set.AddNew();
        set.m_ID = "LOG1";
        set.m_PRIMARY_UWI = pszUwi;
        set.m_MEASURE_UNITS = pszUnits;
        set.Update();
    }

    // Every curve belongs to well W1 and comes from LAS curve GR. dNewCurveNull -999.25 is what a
    // new row stores as NULL_VALUE ("-999.25" in NewCurveGetsItsRowAndSamples). The tests pass the
    // action in more than one case, such as "REPLACE" and "Replace".
    CurveWrite Curve(const char* pszId, const char* pszAction, const char* pszUnit = "GAPI")
    {
        CurveWrite curve;
        curve.strUwi = "W1";
        curve.strCurveId = pszId;
        curve.strLasName = "GR";
        curve.strLasUnit = pszUnit;
        curve.strAction = pszAction;
        curve.dNewCurveNull = -999.25;
        return curve;
    }

    // Callers dereference the returned pointer in the WriteCurve call itself. The temporary lives
    // until the end of that full expression.
    static std::unique_ptr<CXYBinary> Samples(const std::vector<XYPoint>& points)
    {
        auto samples = std::make_unique<CXYBinary>();
        SetPoints(*samples, points);
        return samples;
    }
};

// Keeps each status text in the order it was shown, so tests can compare the exact sequence.
class RecordingStatus : public ICurveImportStatus
{
public:
    void ShowStatus(const CString& strText) override { texts.push_back(strText); }
    std::vector<CString> texts;
};
} // namespace

// Both actions create a new row here. The sample with value -999.25 is stored as a value, not
// dropped.
TEST_P(CurveImportDbTest, NewCurveGetsItsRowAndSamples)
{
    AddProject("W1", "FT");
    RecordingStatus status;
    for (const char* pszAction : {"Append", "Replace"})
    {
        SCOPED_TRACE(pszAction);
        const CString strId = CString("GR_") + pszAction;
        WriteCurve(&db(), Curve(strId, pszAction), *Samples({{100.5, 1.25}, {101, -999.25}}),
                   &status);
        const auto stored = ReadCurve(strId);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->strUnits, "GAPI");
        EXPECT_EQ(stored->strDepthUnits, "FT");
        EXPECT_EQ(stored->strNullValue, "-999.25");
        EXPECT_EQ(stored->strRemark, "N/A");
        EXPECT_FALSE(stored->bDigitsNull);
        const std::vector<XYPoint> expected = {{100.5, 1.25}, {101, -999.25}};
        EXPECT_EQ(stored->points, expected);
    }
    // Append reported twice and Replace once, which gives three texts in all.
    ASSERT_EQ(status.texts.size(), 3u);
    EXPECT_EQ(status.texts[0], "Inserting digits in [ GR ] into [ GR_Append ] - 1 of 2");
    EXPECT_EQ(status.texts[1], "Inserting digits in [ GR ] into [ GR_Append ] - 2 of 2");
    EXPECT_EQ(status.texts[2], "Replacing digits in GR_Replace with GR");
}

// An empty LAS unit becomes "N/A". With no KV_PROJECT row for the well, the depth units are "M".
TEST_P(CurveImportDbTest, NewCurveWithoutUnitOrProject)
{
    WriteCurve(&db(), Curve("RHOB", "Append", ""), *Samples({{1, 2}}), nullptr);
    const auto stored = ReadCurve("RHOB");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->strUnits, "N/A");
    EXPECT_EQ(stored->strDepthUnits, "M");
}

// The existing row's depth units, null value and remark survive the Replace. UNITS also stays
// "API" because the LAS unit is empty.
TEST_P(CurveImportDbTest, ReplaceDropsTheOldSamplesAndKeepsTheOtherColumns)
{
    StoreCurve("GR", {{1, 1}, {2, 2}, {3, 3}});
    WriteCurve(&db(), Curve("GR", "REPLACE", ""), *Samples({{5, 50}, {6, 60}}), nullptr);
    const auto stored = ReadCurve("GR");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->strUnits, "API"); // no LAS unit: kept
    EXPECT_EQ(stored->strDepthUnits, "FT");
    EXPECT_EQ(stored->strNullValue, "-1");
    EXPECT_EQ(stored->strRemark, "kept");
    const std::vector<XYPoint> expected = {{5, 50}, {6, 60}};
    EXPECT_EQ(stored->points, expected);
}

// Worked merge: stored x=1,2,3 and given x=2,4. At x=2 the new value 20 wins, x=4 is added, and
// x=1 and x=3 keep their stored values.
TEST_P(CurveImportDbTest, AppendMergesIntoTheStoredSamples)
{
    StoreCurve("GR", {{1, 1}, {2, 2}, {3, 3}});
    WriteCurve(&db(), Curve("GR", "Append"), *Samples({{2, 20}, {4, 40}}), nullptr);
    const auto stored = ReadCurve("GR");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->strUnits, "GAPI"); // the LAS unit replaces the stored one
    EXPECT_EQ(stored->strNullValue, "-1");
    const std::vector<XYPoint> expected = {{1, 1}, {2, 20}, {3, 3}, {4, 40}};
    EXPECT_EQ(stored->points, expected);
}

// Each action writes its own row because the action name is also the curve ID.
TEST_P(CurveImportDbTest, DecreasingDepthsAreStoredAscending)
{
    for (const char* pszAction : {"Append", "Replace"})
    {
        SCOPED_TRACE(pszAction);
        WriteCurve(&db(), Curve(pszAction, pszAction), *Samples({{3, 30}, {2, 20}, {1, 10}}),
                   nullptr);
        const auto stored = ReadCurve(pszAction);
        ASSERT_TRUE(stored);
        const std::vector<XYPoint> expected = {{1, 10}, {2, 20}, {3, 30}};
        EXPECT_EQ(stored->points, expected);
    }
}

// A new curve's samples as the merge leaves them: near-equal repeats dropped (the last given
// stays), and samples neither ascending nor descending sorted.
TEST_P(CurveImportDbTest, NewCurveStoresTheMergedSamples)
{
    struct Case
    {
        const char* pszId;
        std::vector<XYPoint> given;
        std::vector<XYPoint> expected;
    };
    // In NEAR, depths 1 and 1+2e-11 count as one, and the later sample (value 11) is kept. In
    // DESC, depth 2 comes as 20 then 21, and the expected result keeps 20.
    const Case cases[] = {
        {"ASC", {{1, 10}, {2, 20}, {3, 30}}, {{1, 10}, {2, 20}, {3, 30}}},
        {"NEAR", {{1, 10}, {1 + 2e-11, 11}, {2, 20}}, {{1 + 2e-11, 11}, {2, 20}}},
        {"ZIGZAG", {{1, 10}, {3, 30}, {2, 20}}, {{1, 10}, {2, 20}, {3, 30}}},
        {"DESC", {{3, 30}, {2, 20}, {2, 21}, {1, 10}}, {{1, 10}, {2, 20}, {3, 30}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszId);
        WriteCurve(&db(), Curve(c.pszId, "Append"), *Samples(c.given), nullptr);
        const auto stored = ReadCurve(c.pszId);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->points, c.expected);
    }
}

// Replacing with no samples stores DIGITS as NULL rather than as a zero-length value.
TEST_P(CurveImportDbTest, NoSamplesStoreANullDigits)
{
    StoreCurve("GR", {{1, 1}});
    WriteCurve(&db(), Curve("GR", "Replace"), *Samples({}), nullptr);
    const auto stored = ReadCurve("GR");
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->bDigitsNull);
    EXPECT_TRUE(stored->points.empty());
}

// The stored null is returned when the row exists. An empty stored null reads as 0.0. Without a
// matching UWI and ID, the given default -999.25 comes back.
TEST_P(CurveImportDbTest, NullReplacementComesFromTheStoredCurve)
{
    StoreCurve("GR", {{1, 1}}, "-1");
    StoreCurve("NONULL", {{1, 1}}, "");
    EXPECT_EQ(ReadStoredNullValue(&db(), "W1", "GR", -999.25), -1.0);
    EXPECT_EQ(ReadStoredNullValue(&db(), "W1", "NONULL", -999.25), 0.0);
    EXPECT_EQ(ReadStoredNullValue(&db(), "W1", "NEW", -999.25), -999.25);
    EXPECT_EQ(ReadStoredNullValue(&db(), "W2", "GR", -999.25), -999.25); // another well's curve
}

// A BEFORE INSERT trigger refuses only ID "BAD". The writes of A and C around it show that each
// curve is written on its own.
TEST_P(CurveImportDbTest, FailingCurveLeavesTheOthersWritten)
{
    if (IsPostgreSQL())
    {
        // PostgreSQL needs a trigger function first. MariaDB signals SQLSTATE 45000, and SQLite
        // uses RAISE(ABORT). Each of these carries "curve refused" into the CDBException text.
        db().ExecuteSQL("CREATE FUNCTION refuse_bad() RETURNS trigger AS $$ BEGIN IF NEW.\"ID\" = "
                        "'BAD' THEN RAISE EXCEPTION 'curve refused'; END IF; RETURN NEW; END $$ "
                        "LANGUAGE plpgsql");
        db().ExecuteSQL("CREATE TRIGGER refuse_bad BEFORE INSERT ON \"KV_DIGITAL_CURVE\" FOR EACH "
                        "ROW EXECUTE FUNCTION refuse_bad()");
    }
    else if (GetParam() == Backend::MariaDB)
    {
        db().ExecuteSQL("CREATE TRIGGER refuse_bad BEFORE INSERT ON \"KV_DIGITAL_CURVE\" FOR EACH "
                        "ROW BEGIN IF NEW.\"ID\" = 'BAD' THEN SIGNAL SQLSTATE '45000' SET "
                        "MESSAGE_TEXT = 'curve refused'; END IF; END");
    }
    else
    {
        db().ExecuteSQL("CREATE TRIGGER refuse_bad BEFORE INSERT ON \"KV_DIGITAL_CURVE\" WHEN "
                        "NEW.\"ID\" = 'BAD' BEGIN SELECT RAISE(ABORT, 'curve refused'); END");
    }
    WriteCurve(&db(), Curve("A", "Append"), *Samples({{1, 1}}), nullptr);
    try
    {
        WriteCurve(&db(), Curve("BAD", "Append"), *Samples({{1, 1}}), nullptr);
        ADD_FAILURE() << "the refused curve was written";
    }
    catch (const CDBException& e)
    {
        EXPECT_NE(e.GetErrorText().Find("curve refused"), -1) << e.GetErrorText().GetString();
    }
    // A write after the refused one still succeeds on the same connection.
    WriteCurve(&db(), Curve("C", "Append"), *Samples({{1, 1}}), nullptr);
    EXPECT_TRUE(ReadCurve("A"));
    EXPECT_FALSE(ReadCurve("BAD"));
    EXPECT_TRUE(ReadCurve("C"));
}

// Samples at depths 0, 1, 2, ... with values that differ from point to point.
std::vector<XYPoint> RampOfPoints(size_t nCount, double dScale)
{
    // Value = dScale*(i%997)+0.125, so values repeat every 997 samples. For example, i=998 gives
    // dScale*1+0.125. Adding 0.125 keeps the test values from all being zero.
    std::vector<XYPoint> points(nCount);
    for (size_t i = 0; i < nCount; ++i)
        points[i] = {static_cast<double>(i), dScale * static_cast<double>(i % 997) + 0.125};
    return points;
}

// A curve of 100,000 samples (1.6 MB) as New, Replace and Append store it: through the whole
// binary path of each driver (bound on SQLite and PostgreSQL, in pieces on MariaDB).
TEST_P(CurveImportDbTest, ACurveOfAHundredThousandSamplesIsStoredWhole)
{
    const std::vector<XYPoint> first = RampOfPoints(100000, 1.0);
    WriteCurve(&db(), Curve("BIG", "Append"), *Samples(first), nullptr);
    auto stored = ReadCurve("BIG");
    ASSERT_TRUE(stored);
    // Comparing with == inside EXPECT_TRUE avoids printing 100,000 points when it fails.
    EXPECT_TRUE(stored->points == first);

    const std::vector<XYPoint> second = RampOfPoints(100000, -2.0);
    WriteCurve(&db(), Curve("BIG", "Replace"), *Samples(second), nullptr);
    stored = ReadCurve("BIG");
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->points == second);

    // Appending samples past the stored ones keeps both.
    std::vector<XYPoint> more = RampOfPoints(1000, 3.0);
    // Shifted depths 100000..100999 come after the stored 0..99999. With no overlap, the merge
    // result is the plain concatenation built below.
    for (XYPoint& point : more)
        point.x += 100000;
    WriteCurve(&db(), Curve("BIG", "Append"), *Samples(more), nullptr);
    stored = ReadCurve("BIG");
    ASSERT_TRUE(stored);
    std::vector<XYPoint> expected = second;
    expected.insert(expected.end(), more.begin(), more.end());
    EXPECT_TRUE(stored->points == expected);
}

// MariaDB and MySQL take no statement larger than their max_allowed_packet (16 MB by default, as on
// the test server) and end the connection over one: such a curve is refused with the setting named, for a new
// curve, a replaced one and one grown past the limit by appending, and the connection stays.
TEST_P(CurveImportDbTest, ACurveLargerThanTheServerTakesNamesTheSettingToRaise)
{
    // 1,100,000 × 16 = 17,600,000 bytes, above 16 MiB (16,777,216). 1,000,000 × 16 = 16,000,000
    // bytes stays below it.
    if (GetParam() != Backend::MariaDB)
        GTEST_SKIP() << "only MariaDB and MySQL limit the size of a statement";
    // 16 bytes a sample: 1,100,000 samples pass 16 MB, 1,000,000 do not.
    StoreCurve("GROWN", RampOfPoints(1000000, 1.0));
    // Starting at depth 1,000,000, these 100,000 samples follow GROWN's stored ones, so the
    // appended curve would reach 1,100,000 samples.
    std::vector<XYPoint> more = RampOfPoints(100000, 2.0);
    for (XYPoint& point : more)
        point.x += 1000000;
    // REPLACED holds one sample, so a refused Replace can be seen to leave it as it was.
    StoreCurve("REPLACED", {{1, 1}});
    const struct
    {
        const char* pszId;
        const char* pszAction;
        std::vector<XYPoint> points;
    } cases[] = {
        {"HUGE", "Append", RampOfPoints(1100000, 1.0)},
        {"HUGE", "Replace", RampOfPoints(1100000, 1.0)},
        {"REPLACED", "Replace", RampOfPoints(1100000, 1.0)},
        {"GROWN", "Append", more},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.pszId) + " " + c.pszAction);
        try
        {
            WriteCurve(&db(), Curve(c.pszId, c.pszAction), *Samples(c.points), nullptr);
            ADD_FAILURE() << "a curve of 17.6 MB was stored";
        }
        catch (const CDBException& e)
        {
            EXPECT_NE(e.GetErrorText().Find("Raise the server's max_allowed_packet"), -1)
                << e.GetErrorText().GetString();
        }
    }
    // Refused writes change no row: HUGE is absent after both actions, and GROWN and REPLACED keep
    // their sample counts.
    EXPECT_FALSE(ReadCurve("HUGE"));
    EXPECT_EQ(ReadCurve("GROWN")->points.size(), 1000000u);
    EXPECT_EQ(ReadCurve("REPLACED")->points.size(), 1u);
    // The connection goes on working.
    WriteCurve(&db(), Curve("SMALL", "Append"), *Samples({{1, 1}}), nullptr);
    EXPECT_TRUE(ReadCurve("SMALL"));
}

// Runs every test in this suite once for each back end in kAllBackends.
INSTANTIATE_TEST_SUITE_P(Backends, CurveImportDbTest, kAllBackends, BackendParamName());

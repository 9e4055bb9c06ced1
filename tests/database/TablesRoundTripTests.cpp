// Every record class opens on its table, adds a row with a value in every column and reads the same
// values back, on both back ends. Also the edit of a stored curve, as the curve import does it.

#include "TablesTestSupport.h"

#include "database/tables/AllTables.h"

#include <cstring>
#include <functional>
#include <map>
#include <tuple>

namespace
{

// A text of the column's size class: long columns get a value far beyond 255 characters (but within
// their size) so it must travel in more than one piece; every value carries a quote.
CString TextValue(const char* pszName, int nSize, int nIndex)
{
    // The quote sits between name and index, so a column "DEPTH" at index 4 starts as "DEPTH'4";
    // the index keeps every column of a row distinct.
    CString strValue;
    strValue.Format("%s'%d", pszName, nIndex);
    if (nSize > 255)
    {
        // Within the column's size (text 1000 columns too).
        const int nLength = nSize < 3000 ? nSize - 20 : 3000;
        while (strValue.GetLength() < nLength)
            strValue += " and more text";
    }
    return strValue;
}

TIMESTAMP_STRUCT TimestampValue(int nIndex)
{
    TIMESTAMP_STRUCT ts{};
    ts.year = 2018;
    ts.month = 3;
    // The day cycles through 1..28, which is valid in any month; index 30 gives day 3.
    ts.day = static_cast<decltype(ts.day)>(nIndex % 28 + 1);
    ts.hour = 12;
    ts.minute = 34;
    ts.second = 56;
    return ts;
}

double NumberValue(int nIndex)
{
    // Odd indices are negated, so signs are checked too: index 3 gives -13.375. The fraction .375
    // is exact in binary.
    const double dValue = 10 + nIndex + 0.375;
    return nIndex % 2 == 0 ? dValue : -dValue;
}

// The text a number column reads back: the text written, trimmed as a fetch trims it.
CString ExpectedNumberText(int nDecimals, int nIndex)
{
    CFormattedNumber number;
    number.SetDecimals(nDecimals);
    number.SetValue(NumberValue(nIndex));
    number.TrimZeros();
    return number.m_strText;
}

DWORD BinaryLength(int nIndex)
{
    // Each index gives a different length, so a row's binary columns differ in size: index 5 gives
    // 305 bytes.
    return static_cast<DWORD>(300 + nIndex);
}

void FillColumn(ColumnKind, int nSize, const char* pszName, int nIndex, CString& value)
{
    value = TextValue(pszName, nSize, nIndex);
}

void FillColumn(ColumnKind kind, int nSize, const char* pszName, int nIndex,
                CFormattedNumber& value)
{
    // NumberText columns carry the bare index as text, "7" for index 7. Other number columns store
    // NumberValue.
    if (kind == ColumnKind::NumberText)
        value.m_strText.Format("%d", nIndex);
    else
        value.SetValue(NumberValue(nIndex));
}

void FillColumn(ColumnKind, int, const char*, int nIndex, TIMESTAMP_STRUCT& value)
{
    value = TimestampValue(nIndex);
}

void FillColumn(ColumnKind, int, const char*, int nIndex, CXYBinary& value)
{
    // Index 2 gives (1002.5, 0.5), (1003.5, -0.5), (1004.5, -1.5). A failed ASSERT returns only
    // from this function, and the check then fails on the point count.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(value.InsertPoint(1000.5 + nIndex + i, nIndex * 0.25 - i));
}

void FillColumn(ColumnKind, int, const char*, int nIndex, CLongBinary& value)
{
    const DWORD nLength = BinaryLength(nIndex);
    value.m_hData = GlobalAlloc(GMEM_MOVEABLE, nLength);
    ASSERT_NE(value.m_hData, nullptr);
    auto* pBytes = static_cast<BYTE*>(GlobalLock(value.m_hData));
    for (DWORD i = 0; i < nLength; ++i)
        pBytes[i] = static_cast<BYTE>(i * 7 + nIndex);
    GlobalUnlock(value.m_hData);
    value.m_dwDataLength = nLength;
}

void CheckColumn(ColumnKind, int nSize, const char* pszName, int nIndex, const CString& value)
{
    // Comparing with the regenerated text shows any cut of a long value or any change to the
    // quote.
    EXPECT_EQ(value, TextValue(pszName, nSize, nIndex)) << pszName;
}

void CheckColumn(ColumnKind kind, int nSize, const char* pszName, int nIndex,
                 const CFormattedNumber& value)
{
    if (kind == ColumnKind::NumberText)
    {
        CString strExpected;
        strExpected.Format("%d", nIndex);
        EXPECT_EQ(value.m_strText, strExpected) << pszName;
        return;
    }
    // For number columns the size is passed as the decimal count. The double is compared with the
    // parsed expected text rather than with NumberValue, because that text is rounded to those
    // decimals.
    const CString strExpected = ExpectedNumberText(nSize, nIndex);
    EXPECT_EQ(value.m_strText, strExpected) << pszName;
    double dExpected = 0;
    ScanDouble(strExpected, dExpected);
    EXPECT_NEAR(value.m_dValue, dExpected, 1e-9) << pszName;
}

void CheckColumn(ColumnKind, int, const char* pszName, int nIndex, const TIMESTAMP_STRUCT& value)
{
    const TIMESTAMP_STRUCT expected = TimestampValue(nIndex);
    // The fields are compared as tuples, so a single failure message shows all six. The fraction
    // field is not compared.
    EXPECT_EQ(
        std::make_tuple(value.year, value.month, value.day, value.hour, value.minute, value.second),
        std::make_tuple(expected.year, expected.month, expected.day, expected.hour, expected.minute,
                        expected.second))
        << pszName;
}

void CheckColumn(ColumnKind, int, const char* pszName, int nIndex, const CXYBinary& value)
{
    // ASSERT ends this check on a wrong count, so GetX and GetY never read past the stored points.
    ASSERT_EQ(value.GetPointCount(), 3) << pszName;
    for (int i = 0; i < 3; ++i)
    {
        // Exact equality holds because halves and quarters are exact in binary.
        EXPECT_EQ(value.GetX(i), 1000.5 + nIndex + i) << pszName;
        EXPECT_EQ(value.GetY(i), nIndex * 0.25 - i) << pszName;
    }
}

void CheckColumn(ColumnKind, int, const char* pszName, int nIndex, const CLongBinary& value)
{
    const DWORD nLength = BinaryLength(nIndex);
    ASSERT_EQ(value.m_dwDataLength, nLength) << pszName;
    ASSERT_NE(value.m_hData, nullptr) << pszName;
    const auto* pBytes = static_cast<const BYTE*>(GlobalLock(value.m_hData));
    // Mismatches are counted, so a broken blob gives one failure line instead of hundreds.
    int nWrong = 0;
    for (DWORD i = 0; i < nLength; ++i)
        nWrong += pBytes[i] != static_cast<BYTE>(i * 7 + nIndex);
    GlobalUnlock(value.m_hData);
    EXPECT_EQ(nWrong, 0) << pszName;
}

template <class TSet, class TFill, class TCheck>
void RoundTrip(TestDatabase& test, TFill fill, TCheck check)
{
    // The set is built unbound first, only to give its default SQL for CreateTable. It is bound to
    // the test database before Open.
    TSet set(nullptr);
    test.CreateTable(set.GetDefaultSQL());
    set.m_pDatabase = &test.db;
    ASSERT_TRUE(set.Open(CRecordset::snapshot, nullptr, CRecordset::none));
    set.AddNew();
    fill(set);
    ASSERT_TRUE(set.Update());
    set.Close();

    // A fresh set reads the row back, so the values come from the database and not from the
    // writer's members.
    TSet back(nullptr);
    back.m_pDatabase = &test.db;
    ASSERT_TRUE(back.Open(CRecordset::snapshot, nullptr, CRecordset::none));
    ASSERT_FALSE(back.IsEOF());
    check(back);
    back.MoveNext();
    // Exactly one row must exist: the table was created empty and one row was added.
    EXPECT_TRUE(back.IsEOF());
}

// Both the fill and the check lambdas expand the same LIST in the same order, each bumping nIndex
// once per column. That is how they agree on each column's value.
#define KV_FILL_COLUMN(kind, name, size, member)                                                   \
    FillColumn(KV_COLKIND_##kind, size, #name, nIndex++, set.member);
#define KV_CHECK_COLUMN(kind, name, size, member)                                                  \
    CheckColumn(KV_COLKIND_##kind, size, #name, nIndex++, set.member);
// Builds one map entry: the key is the class's default SQL, and the value runs RoundTrip with a
// fill and a check lambda over that class's column list. The trailing comma lets entries chain
// inside the initializer list.
#define KV_ROUND_TRIP_CASE(cls, LIST)                                                              \
    {cls(nullptr).GetDefaultSQL(), [](TestDatabase& test)                                          \
     {                                                                                             \
         RoundTrip<cls>(                                                                           \
             test,                                                                                 \
             [](cls& set)                                                                          \
             {                                                                                     \
                 int nIndex = 0;                                                                   \
                 LIST(KV_FILL_COLUMN)                                                              \
             },                                                                                    \
             [](cls& set)                                                                          \
             {                                                                                     \
                 int nIndex = 0;                                                                   \
                 LIST(KV_CHECK_COLUMN)                                                             \
             });                                                                                   \
     }},

// The map is built once, on the first call. With std::map's initializer-list insert, a key that
// comes twice keeps its first entry.
const std::map<CString, std::function<void(TestDatabase&)>>& RoundTripCases()
{
    static const std::map<CString, std::function<void(TestDatabase&)>> s_cases = {
#define KV_ROUND_TRIP_TABLE_CASE(name, cls, LIST) KV_ROUND_TRIP_CASE(cls, LIST)
        KV_ALL_TABLES(KV_ROUND_TRIP_TABLE_CASE)};
#undef KV_ROUND_TRIP_TABLE_CASE
    return s_cases;
}

std::vector<std::string> RoundTripTableNames()
{
    std::vector<std::string> names;
    for (const auto& entry : RoundTripCases())
        names.emplace_back(static_cast<const char*>(entry.first));
    return names;
}

class TablesRoundTripTest : public TableDatabaseTest
{
};

TEST_P(TablesRoundTripTest, EveryColumnReadsBackAsWritten)
{
    // The table name is the second tuple element. at() throws if no case has that name.
    RoundTripCases().at(std::get<1>(GetParam()).c_str())(m_test);
}

// Every backend is crossed with every table name.
INSTANTIATE_TEST_SUITE_P(Tables, TablesRoundTripTest,
                         testing::Combine(kAllBackends, testing::ValuesIn(RoundTripTableNames())),
                         TableParamName());

class TablesEditTest : public DatabaseTest
{
};

// The curve import edits a stored curve in place: new units and samples, the row found by its key.
TEST_P(TablesEditTest, StoredCurveIsEditedInPlace)
{
    m_test.CreateTable("KV_DIGITAL_CURVE");
    {
        CDigitalCurveSet curves;
        curves.m_pDatabase = &db();
        ASSERT_TRUE(curves.Open(CRecordset::snapshot, nullptr, CRecordset::none));
        // Two curves of well W1, each with the single point (100, 1).
        for (const char* pszId : {"DT", "GR"})
        {
            curves.AddNew();
            curves.m_UWI = "W1";
            curves.m_ID = pszId;
            curves.m_UNITS = "US/M";
            curves.m_NULL_VALUE.SetValue(-999.25);
            ASSERT_TRUE(curves.m_DIGITS.InsertPoint(100, 1));
            ASSERT_TRUE(curves.Update());
        }
    }
    {
        CDigitalCurveSet curve;
        curve.m_pDatabase = &db();
        // Two placeholders, bound in the order the texts are added, select only the GR curve.
        curve.m_strFilter = "\"UWI\" = ? AND \"ID\" = ?";
        curve.m_params.AddText("W1");
        curve.m_params.AddText("GR");
        ASSERT_TRUE(curve.Open(CRecordset::snapshot, nullptr, CRecordset::none));
        ASSERT_FALSE(curve.IsEOF());
        EXPECT_EQ(curve.m_NULL_VALUE.m_strText, "-999.25");
        curve.Edit();
        curve.m_UNITS = "GAPI";
        ASSERT_TRUE(curve.m_DIGITS.InsertPoint(101, 2));
        // The points were changed inside the member, so these two calls mark the field as set and
        // changed for the update.
        curve.SetFieldNull(&curve.m_DIGITS, FALSE);
        curve.SetFieldDirty(&curve.m_DIGITS);
        ASSERT_TRUE(curve.Update());
    }
    CDigitalCurveSet back;
    back.m_pDatabase = &db();
    // Sorting by ID puts DT first and GR second.
    back.m_strSort = "\"ID\"";
    ASSERT_TRUE(back.Open(CRecordset::snapshot, nullptr, CRecordset::none));
    ASSERT_FALSE(back.IsEOF());
    EXPECT_EQ(back.m_ID, "DT");
    EXPECT_EQ(back.m_UNITS, "US/M");
    // DT was not edited, so it keeps one point. GR must now have two, the new one at x = 101.
    EXPECT_EQ(back.m_DIGITS.GetPointCount(), 1);
    back.MoveNext();
    ASSERT_FALSE(back.IsEOF());
    EXPECT_EQ(back.m_ID, "GR");
    EXPECT_EQ(back.m_UNITS, "GAPI");
    ASSERT_EQ(back.m_DIGITS.GetPointCount(), 2);
    EXPECT_EQ(back.m_DIGITS.GetX(1), 101);
}

INSTANTIATE_TEST_SUITE_P(Backends, TablesEditTest, kAllBackends, BackendParamName());
} // namespace

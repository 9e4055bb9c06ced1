/*
 * Tests CXYBinary, a list of (x, y) double pairs kept in one global memory block that the tests
 * also read through its handle. They check the raw layout of 16 bytes per point, how the block
 * grows by m_dwGrowBy, and the FindX/FindPoint operators with their absolute tolerance. They also
 * cover sorted insertion and replacement, SetOrder and IsSorted, copying by assignment, and what
 * still works once FreeData has released the block. Xs and Fill keep the expected values short.
 */
#include "database/CXYBinary.h"

#include "framework/core/CException.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// Collects the x of each point in index order, so a whole column can be compared with one vector.
std::vector<double> Xs(const CXYBinary& xy)
{
    std::vector<double> xs;
    for (int i = 0; i < xy.GetPointCount(); ++i)
        xs.push_back(xy.GetX(i));
    return xs;
}

// Each x gets y = 10x (x 2 gives y 20), so the y column can be predicted from the x column; a
// failing ASSERT_TRUE returns only from this helper, not from the calling test.
void Fill(CXYBinary& xy, std::initializer_list<double> xs)
{
    for (double x : xs)
        ASSERT_TRUE(xy.AddPoint(x, x * 10));
}
} // namespace

TEST(CXYBinary, ANewValueIsEmpty)
{
    CXYBinary xy;
    EXPECT_EQ(xy.GetPointCount(), 0);
    EXPECT_EQ(xy.m_dwDataLength, 0u);
    // 4096 is the default number of bytes the block gains each time a point no longer fits.
    EXPECT_EQ(xy.m_dwGrowBy, 4096u);
    // A new value already owns an empty block; only FreeData leaves the handle null.
    EXPECT_NE(xy.m_hData, nullptr);
    // Reads outside the points give 0.0 rather than failing, here on an empty list.
    EXPECT_EQ(xy.GetX(0), 0.0);
    EXPECT_EQ(xy.GetY(0), 0.0);
    for (const char* op : {"=", "<", "<=", ">", ">="})
        EXPECT_EQ(xy.FindX(1.0, op), -1) << op;
    // An empty list counts as sorted, and SetOrder on it adds nothing.
    EXPECT_TRUE(xy.IsSorted(TRUE));
    xy.SetOrder(FALSE);
    EXPECT_EQ(xy.GetPointCount(), 0);
}

TEST(CXYBinary, PointsAreSixteenBytesXFirstWithNothingAround)
{
    CXYBinary xy;
    xy.AddPoint(1.5, -2.25);
    xy.AddPoint(3.0, 4.0);
    ASSERT_EQ(xy.m_dwDataLength, 32u);
    // The block is locked to see its raw bytes; memcpy copies them out without relying on the
    // pointer's alignment.
    const auto* p = static_cast<const unsigned char*>(GlobalLock(xy.m_hData));
    double values[4];
    std::memcpy(values, p, sizeof(values));
    GlobalUnlock(xy.m_hData);
    EXPECT_EQ(values[0], 1.5);
    EXPECT_EQ(values[1], -2.25);
    EXPECT_EQ(values[2], 3.0);
    EXPECT_EQ(values[3], 4.0);
    // Both a negative index and an index equal to the count read as 0.0.
    EXPECT_EQ(xy.GetX(-1), 0.0);
    EXPECT_EQ(xy.GetY(2), 0.0);
}

TEST(CXYBinary, AddPointGrowsTheBlockByTheGrowStep)
{
    CXYBinary xy;
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(xy.AddPoint(i, -i));
    EXPECT_EQ(xy.GetPointCount(), 1000);
    // 16 bytes at first, then 4096 more at a time.
    EXPECT_EQ(GlobalSize(xy.m_hData), 16u + 4u * 4096u);
    EXPECT_EQ(xy.GetY(999), -999.0);
}

TEST(CXYBinary, FindPointOperatorsOnAscendingPoints)
{
    CXYBinary xy;
    Fill(xy, {1, 2, 3});
    struct Case
    {
        double value;
        const char* op;
        int expected;
    } cases[] = {
        {2, "<", 0},         {2, "<=", 1},         {2.5, "<=", 1}, {2.5, ">", 2}, {0.5, "<", -1},
        {3, ">", -1},        {2.5, "=", -1},       {2, "!", -1},   {2, "=", 1},   {2, ">=", 1},
        {2.5, ">=", 2},      {1, "<", -1},         {3.5, ">", -1}, {3.5, "<", 2}, {0.5, ">", 0},
        {2 + 4e-11, "=", 1}, {2 + 6e-11, "=", -1},
    };
    // "<" gives the last point below the value, "<=" the last at or below it, ">" the first above
    // and ">=" the first at or above; "=" matches within 5e-11; any other operator, or no such
    // point, gives -1. For example, 2 "<" gives index 0, the point at 1.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.value << " " << c.op);
        EXPECT_EQ(xy.FindX(c.value, c.op), c.expected);
    }
    // A search on y uses the y column (10, 20, 30 here).
    EXPECT_EQ(xy.FindPoint(20, "=", FALSE), 1);
    EXPECT_EQ(xy.FindPoint(25, ">", FALSE), 2);
}

TEST(CXYBinary, InsertPointKeepsXOrderAndReplacesWithinTolerance)
{
    CXYBinary xy;
    // An empty list takes its first point at index 0.
    ASSERT_TRUE(xy.InsertPoint(2, 20));
    EXPECT_EQ(xy.GetPointCount(), 1);
    ASSERT_TRUE(xy.InsertPoint(1, 10));
    ASSERT_TRUE(xy.InsertPoint(3, 30));
    ASSERT_TRUE(xy.InsertPoint(2.5, 25));
    // Points land in x order whatever order they were inserted in.
    EXPECT_EQ(Xs(xy), (std::vector<double>{1, 2, 2.5, 3}));

    // Closer than 5e-11: that point is overwritten, both coordinates.
    ASSERT_TRUE(xy.InsertPoint(2 + 4e-11, 99));
    EXPECT_EQ(xy.GetPointCount(), 4);
    EXPECT_EQ(xy.GetX(1), 2 + 4e-11);
    EXPECT_EQ(xy.GetY(1), 99);

    // Exactly 5e-11 away is another point.
    ASSERT_TRUE(xy.InsertPoint(0, 0));
    ASSERT_TRUE(xy.InsertPoint(5e-11, 1));
    EXPECT_EQ(xy.GetPointCount(), 6);
    // 0 and 5e-11 are two separate points, so the new one sits at index 1.
    EXPECT_EQ(xy.GetX(1), 5e-11);
    EXPECT_EQ(xy.GetY(1), 1);
    EXPECT_TRUE(xy.IsSorted(TRUE));
}

TEST(CXYBinary, ReplacePointNeedsAMatchingX)
{
    CXYBinary xy;
    Fill(xy, {1, 2});
    // No point has an x within tolerance of 1.5, so FALSE is returned.
    EXPECT_FALSE(xy.ReplacePoint(1.5, 0));
    EXPECT_TRUE(xy.ReplacePoint(2, -1));
    EXPECT_EQ(xy.GetY(1), -1);
}

TEST(CXYBinary, SetOrderLooksOnlyAtTheFirstPair)
{
    struct Case
    {
        std::initializer_list<double> in;
        BOOL bAscending;
        std::vector<double> out;
    } cases[] = {
        {{3, 2, 1}, TRUE, {1, 2, 3}},  {{1, 1, 2}, TRUE, {2, 1, 1}},  {{1, 3, 2}, TRUE, {1, 3, 2}},
        {{1, 2, 3}, FALSE, {3, 2, 1}}, {{3, 2, 1}, FALSE, {3, 2, 1}}, {{5}, TRUE, {5}},
    };
    for (const Case& c : cases)
    {
        CXYBinary xy;
        Fill(xy, c.in);
        // The whole list is reversed unless its first two x are strictly in the asked direction:
        // {1, 3, 2} stays as it is, while {1, 1, 2} is reversed for ascending because its first
        // pair is equal.
        xy.SetOrder(c.bAscending);
        EXPECT_EQ(Xs(xy), c.out);
        if (!c.out.empty())
        {
            EXPECT_EQ(xy.GetY(0), c.out[0] * 10); // points move whole
        }
    }
    CXYBinary xy;
    Fill(xy, {1, 3, 2});
    xy.SetOrder(TRUE);
    // SetOrder leaves {1, 3, 2} untouched, so it is sorted in neither direction.
    EXPECT_FALSE(xy.IsSorted(TRUE));
    EXPECT_FALSE(xy.IsSorted(FALSE));
}

TEST(CXYBinary, IsSortedTakesEqualNeighboursAsInOrder)
{
    CXYBinary xy;
    // Equal neighbours pass in both directions; only a strict step the wrong way fails.
    Fill(xy, {1, 1, 2});
    EXPECT_TRUE(xy.IsSorted(TRUE));
    EXPECT_FALSE(xy.IsSorted(FALSE));
    CXYBinary down;
    Fill(down, {3, 3, 1});
    EXPECT_TRUE(down.IsSorted(FALSE));
}

TEST(CXYBinary, AssignmentCopiesThePointsIntoItsOwnBlock)
{
    CXYBinary a;
    Fill(a, {1, 2, 3});
    // A grow step that is not the default shows that assignment copies it too.
    a.m_dwGrowBy = 160;
    CXYBinary b;
    Fill(b, {9});
    b = a;
    EXPECT_NE(b.m_hData, a.m_hData);
    EXPECT_EQ(b.m_dwDataLength, a.m_dwDataLength);
    EXPECT_EQ(b.m_dwGrowBy, 160u);
    // The copy's block is exactly 3 * 16 = 48 bytes, however much spare room the source's block
    // had.
    EXPECT_EQ(GlobalSize(b.m_hData), 48u);
    EXPECT_EQ(Xs(b), Xs(a));
    a.ReplacePoint(2, -5);
    // Changing the source after the copy leaves the copy's y of 20.
    EXPECT_EQ(b.GetY(1), 20);
    // The copy grows from its exact size by its grow step.
    EXPECT_TRUE(b.AddPoint(4, 40));
    EXPECT_EQ(GlobalSize(b.m_hData), 48u + 160u);

    // Assigning a value to itself keeps its four points.
    b = b;
    EXPECT_EQ(b.GetPointCount(), 4);
}

TEST(CXYBinary, FreeDataLeavesNoBlockAndGrowthThenFails)
{
    CXYBinary xy;
    Fill(xy, {1, 2});
    xy.FreeData();
    EXPECT_EQ(xy.m_hData, nullptr);
    EXPECT_EQ(xy.m_dwDataLength, 0u);
    // With no block AddPoint fails and a search finds nothing.
    EXPECT_FALSE(xy.AddPoint(1, 1));
    EXPECT_EQ(xy.FindX(1, "="), -1);
    // Inserting makes a block of its own.
    EXPECT_TRUE(xy.InsertPoint(1, 1));
    EXPECT_EQ(xy.GetPointCount(), 1);
}

TEST(CXYBinary, NearlyEqualIsAnAbsoluteTolerance)
{
    // The tolerance is absolute: beside 1e12 a difference of 1e-3 is still far above 5e-11.
    EXPECT_TRUE(NearlyEqual(1.0, 1.0 + 4.9e-11));
    EXPECT_FALSE(NearlyEqual(1.0, 1.0 + 5.1e-11));
    EXPECT_TRUE(NearlyEqual(-3.0, -3.0));
    EXPECT_FALSE(NearlyEqual(1e12, 1e12 + 1e-3));
}

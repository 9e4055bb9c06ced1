/*
 * Tests CSampleSet's column list without a database: the constructor counts its seven bound
 * columns, leaves each empty, and sets the decimals of its number columns. GetColumnDescs gives
 * name, kind and size in bind order. Open without a connection returns FALSE.
 */
#include "SampleSet.h"

#include <gtest/gtest.h>

TEST(ColumnList, ConstructorEmptiesEveryColumnAndCountsThem)
{
    CSampleSet set;
    // m_nFields counts every bound column, seven here.
    EXPECT_EQ(set.m_nFields, 7u);
    EXPECT_TRUE(set.m_UWI.IsEmpty());
    EXPECT_TRUE(set.m_TOP_DEPTH.m_strText.IsEmpty());
    EXPECT_EQ(set.m_TOP_DEPTH.m_nDecimals, 2);
    EXPECT_EQ(set.m_ALIGNMENT.m_nDecimals, 3);
    EXPECT_EQ(set.m_SPUD_DATE.year, 0);
    EXPECT_EQ(set.m_SPUD_DATE.fraction, 0u);
    EXPECT_EQ(set.m_DIGITS.GetPointCount(), 0);
}

TEST(ColumnList, DescriptionsFollowBindOrder)
{
    CSampleSet set;
    auto descs = set.GetColumnDescs();
    ASSERT_EQ(descs.size(), 7u);
    EXPECT_STREQ(descs[0].pszName, "UWI");
    EXPECT_EQ(descs[0].kind, ColumnKind::Text);
    EXPECT_EQ(descs[0].nSize, 40);
    EXPECT_EQ(descs[1].nSize, 255);
    EXPECT_EQ(descs[2].kind, ColumnKind::Number);
    EXPECT_EQ(descs[2].nSize, 2);
    EXPECT_EQ(descs[3].kind, ColumnKind::NumberText);
    EXPECT_EQ(descs[4].kind, ColumnKind::Timestamp);
    EXPECT_EQ(descs[5].kind, ColumnKind::Samples);
    EXPECT_STREQ(descs[6].pszName, "IMAGE");
    EXPECT_EQ(descs[6].kind, ColumnKind::LongBinary);
}

TEST(ColumnList, OpenWithoutConnectionReturnsFalse)
{
    CSampleSet set;
    EXPECT_FALSE(set.Open(CRecordset::snapshot));
}

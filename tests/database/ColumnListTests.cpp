#include "database/ColumnList.h"

#include <gtest/gtest.h>

namespace
{
#define KV_SAMPLE_COLUMNS(X)                                                                       \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(NUMBER, TOP_DEPTH, 2, m_TOP_DEPTH)                                                           \
    X(NUMTEXT, ALIGNMENT, 3, m_ALIGNMENT)                                                          \
    X(TIMESTAMP, SPUD_DATE, 0, m_SPUD_DATE)                                                        \
    X(SAMPLES, DIGITS, 0, m_DIGITS)                                                                \
    X(LONGBINARY, IMAGE, 0, m_IMAGE)

class CSampleSet : public CExtRecordset
{
public:
    explicit CSampleSet(CDatabase* pDatabase = nullptr) : CExtRecordset(pDatabase)
    {
        KV_INIT_COLUMNS(KV_SAMPLE_COLUMNS)
    }
    KV_DECLARE_COLUMNS(KV_SAMPLE_COLUMNS)
    void DoFieldExchange(CFieldExchange* pFX) override
    {
        KV_EXCHANGE_COLUMNS(pFX, KV_SAMPLE_COLUMNS)
    }
    CString GetDefaultSQL() override { return "KV_SAMPLE"; }
    CString GetDefaultConnect() override { return "ODBC;DSN=KORVELIN;"; }
    std::span<const ColumnDesc> GetColumnDescs() const override
    {
        static const ColumnDesc descs[] = KV_COLUMN_DESCS(KV_SAMPLE_COLUMNS);
        return descs;
    }
};
} // namespace

TEST(ColumnList, ConstructorEmptiesEveryColumnAndCountsThem)
{
    CSampleSet set;
    EXPECT_EQ(set.m_nFields, 6u);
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
    ASSERT_EQ(descs.size(), 6u);
    EXPECT_STREQ(descs[0].pszName, "UWI");
    EXPECT_EQ(descs[0].kind, ColumnKind::Text);
    EXPECT_EQ(descs[0].nSize, 255);
    EXPECT_EQ(descs[1].kind, ColumnKind::Number);
    EXPECT_EQ(descs[2].kind, ColumnKind::NumberText);
    EXPECT_EQ(descs[3].kind, ColumnKind::Timestamp);
    EXPECT_EQ(descs[4].kind, ColumnKind::Samples);
    EXPECT_STREQ(descs[5].pszName, "IMAGE");
    EXPECT_EQ(descs[5].kind, ColumnKind::LongBinary);
}

TEST(ColumnList, OpenWithoutConnectionReturnsFalse)
{
    CSampleSet set;
    EXPECT_FALSE(set.Open(CRecordset::snapshot));
}

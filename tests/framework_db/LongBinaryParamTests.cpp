// Long-binary parameters: both ways of handing the bytes to a driver store them as they are, each
// driver of the system gets the bound one, and a bound block is let go after the statement.

// The parameter binding is private to framework/db; its ODBC header comes first.
#include "framework/db/OdbcApi.h"

#include "DbTestSupport.h"

#include "framework/core/CLongBinary.h"
#include "framework/db/CRecordset.h"
#include "framework/db/OdbcHandle.h"
#include "framework/db/OdbcParams.h"

#include <cstring>
#include <vector>

namespace
{
// True when nobody holds a lock on the block.
bool IsUnlocked(HGLOBAL hData)
{
    GlobalLock(hData);
    return GlobalUnlock(hData) == FALSE;
}

class CBlobSet : public CRecordset
{
public:
    CBlobSet(CDatabase* pDatabase, const CString& strTable)
        : CRecordset(pDatabase), m_strTable(strTable)
    {
        m_nFields = 2;
    }
    CString m_ID;
    CLongBinary m_BIN;

    void DoFieldExchange(CFieldExchange* pFX) override
    {
        pFX->SetFieldType(CFieldExchange::outputColumn);
        RFX_Text(pFX, "ID", m_ID, 40);
        RFX_LongBinary(pFX, "BIN", m_BIN);
    }
    CString GetDefaultSQL() override { return m_strTable; }

private:
    CString m_strTable;
};

class LongBinaryParamTest : public DbTest
{
protected:
    CString CreateBlobs()
    {
        return CreateTable("BLOBS", {"\"ID\" " + Text(40) + " PRIMARY KEY",
                                     CString("\"BIN\" ") + Types().pszBinary});
    }

    SQLHDBC Connection() const { return static_cast<SQLHDBC>(m_db->GetConnectionHandle()); }

    // Inserts one row through the framework's parameter binding with the given transfer.
    void Insert(const CString& strTable, const char* pszId, const CLongBinary& value,
                LongBinaryTransfer transfer)
    {
        SQLHSTMT hstmt = SQL_NULL_HSTMT;
        ASSERT_TRUE(OdbcSucceeded(SQLAllocHandle(SQL_HANDLE_STMT, Connection(), &hstmt)));
        COdbcHandle stmt(SQL_HANDLE_STMT, hstmt);
        const CString strSQL = "INSERT INTO \"" + strTable + "\" (\"ID\", \"BIN\") VALUES (?, ?)";
        OdbcCheck(SQLPrepare(hstmt,
                             reinterpret_cast<SQLCHAR*>(const_cast<char*>(strSQL.GetString())),
                             SQL_NTS),
                  SQL_HANDLE_STMT, hstmt, "test");
        CDBParamList params;
        params.AddText(pszId);
        params.AddBinary(value);
        COdbcParamBinding binding;
        binding.SetLongBinaryTransfer(transfer);
        binding.Bind(Connection(), hstmt, params, "test");
        binding.Execute(hstmt, "test");
    }

    // The stored value of a row; bNull tells whether it is NULL.
    std::vector<unsigned char> Read(const CString& strTable, const char* pszId, bool& bNull)
    {
        CBlobSet set(m_db.get(), strTable);
        set.m_strFilter = "\"ID\" = ?";
        set.m_params.AddText(pszId);
        set.Open();
        EXPECT_FALSE(set.IsEOF());
        bNull = set.IsFieldNull(&set.m_BIN) != FALSE;
        return GetBytes(set.m_BIN);
    }
};

struct TransferCase
{
    const char* pszLabel;
    LongBinaryTransfer transfer;
};

const TransferCase kTransfers[] = {
    {"bound", LongBinaryTransfer::Bound},
    {"in pieces", LongBinaryTransfer::InPieces},
};

TEST_P(LongBinaryParamTest, EitherTransferStoresTheBytesAsTheyAre)
{
    const CString strTable = CreateBlobs();
    // Sizes around the reading chunk (64 KiB) and a curve's samples; every byte value occurs.
    const size_t sizes[] = {1, 255, 65536, 65537, 1600000};
    int nRow = 0;
    for (const TransferCase& t : kTransfers)
    {
        SCOPED_TRACE(t.pszLabel);
        for (size_t nSize : sizes)
        {
            SCOPED_TRACE(nSize);
            std::vector<unsigned char> bytes(nSize);
            unsigned int seed = static_cast<unsigned int>(nSize);
            for (size_t i = 0; i < bytes.size(); ++i)
            {
                seed = seed * 1103515245u + 12345u;
                bytes[i] = i < 256 ? static_cast<unsigned char>(i)
                                   : static_cast<unsigned char>(seed >> 16);
            }
            CLongBinary value;
            SetBytes(value, bytes);
            CString strId;
            strId.Format("R%d", nRow++);
            Insert(strTable, strId, value, t.transfer);
            EXPECT_TRUE(IsUnlocked(value.m_hData));
            bool bNull = true;
            EXPECT_TRUE(Read(strTable, strId, bNull) == bytes);
            EXPECT_FALSE(bNull);
        }
    }
}

TEST_P(LongBinaryParamTest, AnEmptyValueIsStoredEmptyNotNullEitherWay)
{
    const CString strTable = CreateBlobs();
    int nRow = 0;
    for (const TransferCase& t : kTransfers)
    {
        SCOPED_TRACE(t.pszLabel);
        CLongBinary noBlock;
        CLongBinary emptyBlock;
        SetBytes(emptyBlock, {});
        for (const CLongBinary* pValue : {&noBlock, &emptyBlock})
        {
            CString strId;
            strId.Format("E%d", nRow++);
            Insert(strTable, strId, *pValue, t.transfer);
            bool bNull = true;
            EXPECT_TRUE(Read(strTable, strId, bNull).empty());
            EXPECT_FALSE(bNull);
        }
    }
}

TEST_P(LongBinaryParamTest, ABoundBlockIsLetGoWhenTheStatementFails)
{
    const CString strTable = CreateBlobs();
    CLongBinary value;
    SetBytes(value, std::vector<unsigned char>(1000, 0x5A));
    Insert(strTable, "DUP", value, LongBinaryTransfer::Bound);
    // The same key again: the driver refuses the row.
    EXPECT_THROW(Insert(strTable, "DUP", value, LongBinaryTransfer::Bound), CDBException);
    EXPECT_TRUE(IsUnlocked(value.m_hData));
}

TEST_P(LongBinaryParamTest, TheDriversOfThisSystemTakeLongBinariesBound)
{
    // psqlODBC and the SQLite driver take a bound long binary as it stands; a renamed driver
    // library would quietly fall back to pieces, which costs them a copy of every value. The
    // MariaDB driver gets its long binaries in pieces, as any other driver does.
    EXPECT_EQ(GetLongBinaryTransfer(Connection()),
              IsMariaDB() ? LongBinaryTransfer::InPieces : LongBinaryTransfer::Bound);
}

TEST_P(LongBinaryParamTest, ExecuteSqlAndRecordSetsStoreLongBinariesByteForByte)
{
    // The paths the system writes curves through, with the driver's own transfer.
    const CString strTable = CreateBlobs();
    std::vector<unsigned char> bytes(300000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 31 + i / 256);
    CLongBinary value;
    SetBytes(value, bytes);
    CDBParamList params;
    params.AddText("SQL");
    params.AddBinary(value);
    m_db->ExecuteSQL("INSERT INTO \"" + strTable + "\" (\"ID\", \"BIN\") VALUES (?, ?)", params);
    EXPECT_TRUE(IsUnlocked(value.m_hData));

    {
        CBlobSet set(m_db.get(), strTable);
        set.Open();
        set.AddNew();
        set.m_ID = "SET";
        std::vector<unsigned char> reversed(bytes.rbegin(), bytes.rend());
        SetBytes(set.m_BIN, reversed);
        ASSERT_TRUE(set.Update());
        EXPECT_TRUE(IsUnlocked(set.m_BIN.m_hData));
    }
    bool bNull = true;
    EXPECT_TRUE(Read(strTable, "SQL", bNull) == bytes);
    EXPECT_TRUE(Read(strTable, "SET", bNull) ==
                std::vector<unsigned char>(bytes.rbegin(), bytes.rend()));
}

WELVETRIX_DB_BACKENDS(LongBinaryParamTest);
} // namespace

// The transfer archive against both back ends: blocks written from stored rows and read back,
// delete statements that run on the database and remove exactly the rows they name, the lookups of
// the survey and percent statements, digit blocks, and the key checks.

#include "TablesTestSupport.h"

#include "database/Archive.h"
#include "database/tables/AllTables.h"

#include "RecordingUiHooks.h"

#include <string>
#include <vector>

namespace
{

// Texts sent to the archive status sink, in order; the test that installs RecordStatus clears them
// first.
std::vector<std::string> g_statusTexts;
// Sink for SetArchiveStatusSink: ignores the window and keeps the text.
void RecordStatus(CWnd*, const char* lpszText)
{
    g_statusTexts.push_back(lpszText);
}

// One fixture per back end, as instantiated at the end: helpers that insert text rows, count rows
// and export one block into memory.
class ArchiveDbTest : public DatabaseTest
{
protected:
    // Binds each value as a text parameter in order, so quotes inside the values need no doubling.
    void Insert(const char* pszSQL, std::initializer_list<const char*> values)
    {
        CDBParamList params;
        for (const char* psz : values)
            params.AddText(psz);
        db().ExecuteSQL(pszSQL, params);
    }
    // The table name is quoted and the clause is used as given: Count("T", "\"UWI\" = 'A'") runs
    // SELECT COUNT(*) FROM "T" WHERE "UWI" = 'A'.
    long Count(const char* pszTable, const char* pszWhere = nullptr)
    {
        CString strSQL = CString("SELECT COUNT(*) FROM \"") + pszTable + "\"";
        if (pszWhere)
            strSQL += CString(" WHERE ") + pszWhere;
        CRecordset rs(&db());
        rs.Open(CRecordset::forwardOnly, strSQL);
        CString strCount;
        // The count is read as text from column 0, and atol gives 0 for text it cannot parse.
        rs.GetFieldValue(static_cast<short>(0), strCount);
        rs.Close();
        return std::atol(strCount);
    }
    // One block in memory: the set exported with inserts; empty when the export says it failed.
    std::string ExportBlock(CExtRecordset& set)
    {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        const BOOL bExported = set.ExportTable(ar, TRUE, nullptr);
        EXPECT_TRUE(bExported);
        // Closing the archive flushes its buffer into the memory file before the bytes are taken.
        ar.Close();
        return bExported ? file.GetBytes() : std::string();
    }
    // A curve "GR" of well W1 with ten points, stored as one block of digits.
    void StoreTenPointCurve(CDigitalCurveSet& curve)
    {
        // Only the digit table is needed; the final count confirms that the ten points fit in one
        // block.
        m_test.CreateTable("KV_DIGITAL_CURVE_DIGIT");
        curve.m_pDatabase = &db();
        curve.m_UWI = "W1";
        curve.m_ID = "GR";
        for (int i = 0; i < 10; ++i)
            ASSERT_TRUE(curve.m_blockDigits.AddPoint(i, i));
        ASSERT_TRUE(curve.SaveDigitBlocks());
        ASSERT_EQ(Count("KV_DIGITAL_CURVE_DIGIT"), 1);
    }
    RecordingUiHooks m_hooks;
};

// The fields at the start of each exported block, in the order they are written.
struct BlockHeader
{
    CString strMarker, strTable, strDelete, strMode;
    WORD nCount = 0;
};

// The count is a WORD and must be read as 16 bits, or the rows after it are read out of step.
BlockHeader ReadHeader(CArchive& ar)
{
    BlockHeader header;
    ar >> header.strMarker >> header.strTable >> header.strDelete >> header.strMode >>
        header.nCount;
    return header;
}

TEST_P(ArchiveDbTest, ABlockCarriesTheRowsAndItsStatementRemovesExactlyThem)
{
    m_test.CreateTable("KV_WELL_CORE");
    int nID = 0;
    // Three rows of a well whose name holds a quote and one row of another well, with ids C'1 to
    // C'4 that also hold quotes, so both the filter and the quoting are tested.
    for (const char* pszUWI : {"O'Brien 1", "O'Brien 1", "O'Brien 1", "Other"})
    {
        CWellCoreSet row(nullptr);
        row.m_pDatabase = &db();
        ASSERT_TRUE(row.Open(CRecordset::snapshot));
        row.AddNew();
        row.m_UWI = pszUWI;
        row.m_ID.Format("C'%d", ++nID);
        row.m_TOP_DEPTH.m_strText = "100.5";
        row.m_CORING_DATE = TIMESTAMP_STRUCT{2019, 3, 5, 0, 0, 0, 0};
        ASSERT_TRUE(row.Update());
        row.Close();
    }

    CWellCoreSet cores(nullptr);
    cores.m_pDatabase = &db();
    // A bound-parameter filter: the exported statement must still hold the value as a literal.
    cores.m_strFilter = "\"UWI\" = ?";
    cores.m_params.AddText("O'Brien 1");
    cores.m_strSort = "\"ID\"";
    CMemFile file;
    g_statusTexts.clear();
    SetArchiveStatusSink(RecordStatus);
    {
        CArchive ar(&file, CArchive::store);
        // Any non-null window stands for the status window; the sink receives its texts.
        ASSERT_TRUE(cores.ExportTable(ar, TRUE, reinterpret_cast<CWnd*>(&file)));
        // A second block, written without inserts, follows the first in the same archive.
        ASSERT_TRUE(cores.ExportTable(ar, FALSE, nullptr));
        ar.Close();
    }
    SetArchiveStatusSink(nullptr);
    // The sink got an empty text and then one text per record, all from the first export; the
    // second export had no window and sent nothing.
    EXPECT_EQ(g_statusTexts,
              (std::vector<std::string>{"", "Record [1]...", "Record [2]...", "Record [3]..."}));
    // The export leaves the set closed.
    EXPECT_FALSE(cores.IsOpen());

    CMemFile in(file.GetBytes());
    CArchive ar(&in, CArchive::load);
    BlockHeader header = ReadHeader(ar);
    EXPECT_EQ(header.strMarker, "[TABLE]");
    EXPECT_EQ(header.strTable, "KV_WELL_CORE");
    // The bound value becomes a literal with its quote doubled.
    EXPECT_EQ(header.strDelete, "DELETE FROM \"KV_WELL_CORE\" WHERE \"UWI\" = 'O''Brien 1'");
    EXPECT_EQ(header.strMode, "INSERT");
    ASSERT_EQ(header.nCount, 3);
    CWellCoreSet reader(nullptr);
    // The reader is told which writer version produced the rows before it reads them.
    reader.m_strVersion = kArchiveWriterVersion;
    for (const char* pszID : {"C'1", "C'2", "C'3"})
    {
        reader.Serialize(ar);
        EXPECT_EQ(reader.m_ID, pszID);
        EXPECT_EQ(reader.m_UWI, "O'Brien 1");
        EXPECT_EQ(reader.m_TOP_DEPTH.m_strText, "100.5");
        EXPECT_EQ(reader.m_CORING_DATE.year, 2019);
    }
    header = ReadHeader(ar);
    // The update block holds only DELETE as its statement and mode UPDATE, with the same three
    // rows.
    EXPECT_EQ(header.strDelete, "DELETE");
    EXPECT_EQ(header.strMode, "UPDATE");
    EXPECT_EQ(header.nCount, 3);

    // The statement is stored for a later reader: run it as that reader would.
    db().ExecuteSQL(cores.GetDeleteStatement());
    // Only the row of the other well is left.
    EXPECT_EQ(Count("KV_WELL_CORE"), 1);
    EXPECT_TRUE(m_hooks.boxes.empty());
}

TEST_P(ArchiveDbTest, AnEmptyTableGivesABlockWithoutRecords)
{
    m_test.CreateTable("KV_FAVORITES");
    CFavoritesSet favorites(nullptr);
    favorites.m_pDatabase = &db();
    const std::string block = ExportBlock(favorites);
    ASSERT_FALSE(block.empty());
    CMemFile in(block);
    CArchive ar(&in, CArchive::load);
    const BlockHeader header = ReadHeader(ar);
    EXPECT_EQ(header.strTable, "KV_FAVORITES");
    // An unfiltered set of no well is a whole-table block: its reader empties the table first.
    EXPECT_EQ(header.strDelete, "DELETE FROM \"KV_FAVORITES\"");
    EXPECT_EQ(header.nCount, 0);
    BYTE by;
    // No byte follows the header, so the block holds no records.
    EXPECT_EQ(ar.Read(&by, 1), 0u);
}

TEST_P(ArchiveDbTest, ADatabaseErrorIsShownAndWritesNoBlock)
{
    CFavoritesSet favorites(nullptr); // its table was never made
    favorites.m_pDatabase = &db();
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        EXPECT_FALSE(favorites.ExportTable(ar, TRUE, nullptr));
        ar.Close();
    }
    // Nothing was written before the failure, so the memory file stays empty.
    EXPECT_TRUE(file.GetBytes().empty());
    ASSERT_EQ(m_hooks.boxes.size(), 1u);
    EXPECT_EQ(m_hooks.boxes[0].caption, "");
    // Masking with 0xF0 keeps only the icon bits of the box type.
    EXPECT_EQ(m_hooks.boxes[0].type & 0xF0u, static_cast<UINT>(MB_ICONWARNING));
}

TEST_P(ArchiveDbTest, SurveyStatementNamesAtMostFortySurveysOfTheWell)
{
    m_test.CreateTable("KV_DIRECTIONAL_SURVEY");
    // 45 surveys of W'1 with quoted ids S'01 to S'45, plus one of W2 that the statement must leave
    // alone.
    for (int i = 1; i <= 45; ++i)
    {
        CString strID;
        strID.Format("S'%02d", i);
        Insert("INSERT INTO \"KV_DIRECTIONAL_SURVEY\" (\"UWI\", \"ID\") VALUES (?, ?)",
               {"W'1", strID});
    }
    Insert("INSERT INTO \"KV_DIRECTIONAL_SURVEY\" (\"UWI\", \"ID\") VALUES (?, ?)", {"W2", "S'01"});

    CDirSurveySet surveys(nullptr);
    surveys.m_pDatabase = &db();
    surveys.m_strUWI = "W'1";
    const CString strStatement = surveys.GetDeleteStatement();
    const CString strStart =
        "DELETE FROM \"KV_DIRECTIONAL_SURVEY\" WHERE \"UWI\" = 'W''1' AND \"ID\" IN ('S''";
    EXPECT_EQ(strStatement.Left(strStart.GetLength()), strStart);
    // Each listed id starts with 'S'' once quoted, so counting that text counts the ids; the
    // literal 'W''1' does not match it.
    int nNamed = 0;
    for (int nPos = strStatement.Find("'S''"); nPos >= 0;
         nPos = strStatement.Find("'S''", nPos + 1))
        ++nNamed;
    EXPECT_EQ(nNamed, 40);
    db().ExecuteSQL(strStatement);
    // 45 - 40 = 5 rows of W'1 remain, plus the one of W2.
    EXPECT_EQ(Count("KV_DIRECTIONAL_SURVEY"), 6); // five of W'1 and the one of W2

    // A well with no surveys gives a statement whose UWI literal is empty.
    surveys.m_strUWI = "NONE";
    EXPECT_EQ(surveys.GetDeleteStatement(),
              "DELETE FROM \"KV_DIRECTIONAL_SURVEY\" WHERE \"UWI\" = ''");
    EXPECT_TRUE(m_hooks.boxes.empty());
}

TEST_P(ArchiveDbTest, PercentLayerStatementAsksWhetherTheWellHasRows)
{
    m_test.CreateTable("KV_PERCENT_LAYER");
    Insert("INSERT INTO \"KV_PERCENT_LAYER\" (\"ID\", \"UWI\") VALUES (?, ?)", {"P1", "W'1"});
    CPercentSet percents(nullptr);
    percents.m_pDatabase = &db();
    percents.m_strUWI = "W'1";
    EXPECT_EQ(percents.GetDeleteStatement(),
              "DELETE FROM \"KV_PERCENT_LAYER\" WHERE \"UWI\" = 'W''1'");
    percents.m_strUWI = "W2";
    // W2 has no percent rows, so its statement names an empty UWI.
    EXPECT_EQ(percents.GetDeleteStatement(), "DELETE FROM \"KV_PERCENT_LAYER\" WHERE \"UWI\" = ''");
}

TEST_P(ArchiveDbTest, DigitBlocksSplitAtThirtyThousandBytesAndJoinAgain)
{
    m_test.CreateTable("KV_DIGITAL_CURVE");
    m_test.CreateTable("KV_DIGITAL_CURVE_DIGIT");
    CDigitalCurveSet curve(nullptr);
    curve.m_pDatabase = &db();
    curve.m_strDbms = "SYBASE";
    curve.m_UWI = "W1";
    curve.m_ID = "GR";
    for (int i = 0; i < 1876; ++i) // 30016 bytes
        ASSERT_TRUE(curve.m_blockDigits.AddPoint(i * 0.5, i * 2.0));
    ASSERT_EQ(curve.m_blockDigits.m_dwDataLength, 30016u);
    ASSERT_TRUE(curve.SaveDigitBlocks());
    // 30016 bytes split into 30000 + 16, so two rows.
    EXPECT_EQ(Count("KV_DIGITAL_CURVE_DIGIT"), 2);

    CDigitalCurveDigitSet digits(nullptr);
    digits.m_pDatabase = &db();
    // Sorted by SEQ_NO so the blocks come back in order; the numbering starts at 1.
    digits.m_strSort = "\"SEQ_NO\"";
    ASSERT_TRUE(digits.Open(CRecordset::snapshot));
    EXPECT_EQ(digits.m_SEQ_NO.m_strText, "1");
    EXPECT_EQ(digits.m_DIGITS.m_dwDataLength, 30000u);
    digits.MoveNext();
    EXPECT_EQ(digits.m_SEQ_NO.m_strText, "2");
    EXPECT_EQ(digits.m_DIGITS.m_dwDataLength, 16u);
    digits.Close();

    // A stored curve goes out with its blocks and comes back as blocks of the loaded curve.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        curve.Serialize(ar);
        ar.Close();
    }
    // Writing the curve out leaves its own data in place.
    EXPECT_EQ(curve.m_blockDigits.m_dwDataLength, 30016u);
    CDigitalCurveSet loaded(nullptr);
    loaded.m_pDatabase = &db();
    loaded.m_strDbms = "SYBASE";
    loaded.m_strVersion = kArchiveWriterVersion;
    {
        CMemFile in(file.GetBytes());
        CArchive ar(&in, CArchive::load);
        loaded.Serialize(ar);
        // The blocks are deleted between Serialize and AfterSerialize, so the count below shows
        // that AfterSerialize wrote them back from the archive.
        db().ExecuteSQL("DELETE FROM \"KV_DIGITAL_CURVE_DIGIT\"");
        loaded.AfterSerialize(ar);
    }
    EXPECT_EQ(loaded.m_strBlockUWI, "W1");
    EXPECT_EQ(loaded.m_strBlockCurveID, "GR");
    EXPECT_EQ(Count("KV_DIGITAL_CURVE_DIGIT"), 2);
    CDigitalCurveSet check(nullptr);
    check.m_pDatabase = &db();
    check.m_UWI = "W1";
    check.m_ID = "GR";
    ASSERT_TRUE(check.LoadDigitBlocks());
    // Loading joins the two blocks into all 1876 points, the last one as stored.
    ASSERT_EQ(check.m_blockDigits.GetPointCount(), 1876);
    EXPECT_EQ(check.m_blockDigits.GetX(1875), 1875 * 0.5);
    EXPECT_EQ(check.m_blockDigits.GetY(1875), 1875 * 2.0);

    // Nothing to store: only the old blocks go.
    check.m_blockDigits.FreeData();
    // A save with no data still succeeds and removes the stored blocks.
    ASSERT_TRUE(check.SaveDigitBlocks());
    EXPECT_EQ(Count("KV_DIGITAL_CURVE_DIGIT"), 0);
    EXPECT_TRUE(m_hooks.boxes.empty());
}

TEST_P(ArchiveDbTest, AFailedBlockWriteKeepsTheStoredBlocks)
{
    CDigitalCurveSet curve(nullptr);
    // Stops the test if the setup inside the helper failed.
    ASSERT_NO_FATAL_FAILURE(StoreTenPointCurve(curve));
    // From now on the database refuses new blocks: the delete runs, the insert fails.
    if (GetParam() == Backend::PostgreSQL)
        db().ExecuteSQL("ALTER TABLE \"KV_DIGITAL_CURVE_DIGIT\" ADD CONSTRAINT \"NO_BLOCKS\" "
                        "CHECK (\"SEQ_NO\" < 1) NOT VALID");
    else if (GetParam() == Backend::MariaDB)
        db().ExecuteSQL("CREATE TRIGGER \"NO_BLOCKS\" BEFORE INSERT ON \"KV_DIGITAL_CURVE_DIGIT\" "
                        "FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'no blocks'");
    else
        db().ExecuteSQL("CREATE TRIGGER \"NO_BLOCKS\" BEFORE INSERT ON \"KV_DIGITAL_CURVE_DIGIT\" "
                        "BEGIN SELECT RAISE(ABORT, 'no blocks'); END");
    // The failed insert undoes the delete as well: the one stored block remains, no transaction
    // stays open, and one error box is shown.
    EXPECT_FALSE(curve.SaveDigitBlocks());
    EXPECT_EQ(Count("KV_DIGITAL_CURVE_DIGIT"), 1);
    EXPECT_FALSE(db().InTransaction());
    ASSERT_EQ(m_hooks.boxes.size(), 1u);
    EXPECT_EQ(m_hooks.boxes[0].type & 0xF0u, static_cast<UINT>(MB_ICONERROR));
}

// Memory runs out after the old blocks were deleted: the samples' block cannot be reached (a
// block of no bytes cannot be locked, as when memory is short). The memory exception passes to
// the caller as before, but the connection is no longer inside the transaction and the stored
// blocks are as they were.
TEST_P(ArchiveDbTest, OutOfMemoryWhileSavingBlocksLeavesNoTransactionOpen)
{
    CDigitalCurveSet curve(nullptr);
    ASSERT_NO_FATAL_FAILURE(StoreTenPointCurve(curve));

    curve.m_blockDigits.FreeData();
    curve.m_blockDigits.m_hData = GlobalAlloc(GMEM_MOVEABLE, 0);
    curve.m_blockDigits.m_dwDataLength = 16;
    EXPECT_THROW(curve.SaveDigitBlocks(), CMemoryException);
    EXPECT_FALSE(db().InTransaction());
    // Seen through the same connection: the delete was rolled back, not merely left pending.
    EXPECT_EQ(Count("KV_DIGITAL_CURVE_DIGIT"), 1);
    EXPECT_TRUE(m_hooks.boxes.empty());
    // Clears the claimed length before the curve is destroyed.
    curve.m_blockDigits.m_dwDataLength = 0;
}

TEST_P(ArchiveDbTest, PictureKeyIsUsedWhenStoredOrUnknown)
{
    m_test.CreateTable("KV_GRAPHICS");
    CDBParamList params;
    params.AddText("W1");
    params.AddText("G1");
    params.AddDouble(100.5);
    db().ExecuteSQL(
        "INSERT INTO \"KV_GRAPHICS\" (\"UWI\", \"GROUP_ID\", \"TOP_DEPTH\") VALUES (?, ?, ?)",
        params);
    CGraphicsSet picture(nullptr);
    picture.m_pDatabase = &db();
    picture.m_UWI = "W1";
    picture.m_GROUP_ID = "G1";
    // 100.50 matches the stored 100.5, so the depth is compared as a number, not as text.
    picture.m_TOP_DEPTH.m_strText = "100.50";
    EXPECT_FALSE(picture.IsKeyUnused());
    picture.m_TOP_DEPTH.m_strText = "101";
    EXPECT_TRUE(picture.IsKeyUnused());
    picture.m_pDatabase = nullptr;
    EXPECT_FALSE(picture.IsKeyUnused()); // nothing could be asked: not free
}

TEST_P(ArchiveDbTest, PictureKeyOnADatabaseErrorIsUsed)
{
    CGraphicsSet picture(nullptr); // no table
    picture.m_pDatabase = &db();
    picture.m_UWI = "W1";
    // Without a table the lookup fails, the key counts as used, and one box is shown.
    EXPECT_FALSE(picture.IsKeyUnused());
    ASSERT_EQ(m_hooks.boxes.size(), 1u);
}

TEST_P(ArchiveDbTest, FillsOfTheWellGoOutOnceEachInBlocksOfOne)
{
    m_test.CreateTable("KV_GENERIC_CATEGORY");
    m_test.CreateTable("KV_FACIES_FILL_TYPES");
    const char* pszGeneric =
        "INSERT INTO \"KV_GENERIC_CATEGORY\" (\"UWI\", \"GROUP_ID\", \"FILL_ID\", \"TOP_DEPTH\") "
        "VALUES (?, ?, ?, ?)";
    Insert(pszGeneric, {"W1", "G'1", "Sand", "1"});
    // A fill id with trailing spaces and brackets; it gets no block of its own in the export
    // below.
    Insert(pszGeneric, {"W1", "G'1", "Sand   []", "2"});
    Insert(pszGeneric, {"W1", "G'1", "Shale", "3"});
    // Coal is used only by W2, so the export of W1 leaves it out.
    Insert(pszGeneric, {"W2", "G'1", "Coal", "4"});
    const char* pszFill = "INSERT INTO \"KV_FACIES_FILL_TYPES\" (\"GROUP_ID\", \"FILL_ID\", "
                          "\"LONG_NAME\") VALUES (?, ?, ?)";
    Insert(pszFill, {"G'1", "Sand", "sand"});
    Insert(pszFill, {"G'1", "Shale", "shale"});
    Insert(pszFill, {"G'1", "Coal", "coal"});

    CFillTypesSet fills(nullptr);
    fills.m_pDatabase = &db();
    fills.m_strUWI = "W1";
    // With no group or fill id set, IsKeyUnused reports TRUE.
    EXPECT_TRUE(fills.IsKeyUnused() == TRUE); // empty keys name no fill
    const std::string block = ExportBlock(fills);
    ASSERT_FALSE(block.empty());
    CMemFile in(block);
    CArchive ar(&in, CArchive::load);
    std::vector<std::string> names;
    // One block for each fill the well uses, each holding one row and a delete that names its
    // group and fill.
    for (int i = 0; i < 2; ++i)
    {
        const BlockHeader header = ReadHeader(ar);
        EXPECT_EQ(header.strTable, "KV_FACIES_FILL_TYPES");
        EXPECT_EQ(
            header.strDelete,
            "DELETE FROM \"KV_FACIES_FILL_TYPES\" WHERE \"GROUP_ID\" = 'G''1' AND \"FILL_ID\" = '" +
                CString(i == 0 ? "Sand" : "Shale") + "'");
        EXPECT_EQ(header.nCount, 1);
        CFillTypesSet reader(nullptr);
        reader.m_strVersion = kArchiveWriterVersion;
        reader.Serialize(ar);
        names.push_back(reader.m_LONG_NAME.Str());
    }
    BYTE by;
    // There is no third block: the archive ends after Shale's.
    EXPECT_EQ(ar.Read(&by, 1), 0u);
    EXPECT_EQ(names, (std::vector<std::string>{"sand", "shale"}));

    // Coal is stored for G'1, so that key is used; Chalk is not stored.
    fills.m_GROUP_ID = "G'1";
    fills.m_FILL_ID = "Coal";
    EXPECT_FALSE(fills.IsKeyUnused());
    fills.m_FILL_ID = "Chalk";
    EXPECT_TRUE(fills.IsKeyUnused());
}

// A whole-table block of the fills (the set told to export everything, though a well was set):
// every row goes out, and the block's statement, run on the database, empties the table so that
// loading the block cannot double its rows.
TEST_P(ArchiveDbTest, AWholeTableBlockEmptiesTheTableBeforeItsRowsComeBack)
{
    m_test.CreateTable("KV_FACIES_FILL_TYPES");
    const char* pszFill = "INSERT INTO \"KV_FACIES_FILL_TYPES\" (\"GROUP_ID\", \"FILL_ID\", "
                          "\"LONG_NAME\") VALUES (?, ?, ?)";
    Insert(pszFill, {"G1", "Sand", "sand"});
    Insert(pszFill, {"G2", "Coal", "coal"});
    CFillTypesSet fills(nullptr);
    fills.m_pDatabase = &db();
    fills.m_strUWI = "W1";
    // m_bExportAll overrides the well filter that m_strUWI would set.
    fills.m_bExportAll = TRUE;
    const std::string block = ExportBlock(fills);
    ASSERT_FALSE(block.empty());
    CMemFile in(block);
    CArchive ar(&in, CArchive::load);
    const BlockHeader header = ReadHeader(ar);
    EXPECT_EQ(header.strTable, "KV_FACIES_FILL_TYPES");
    EXPECT_EQ(header.strDelete, "DELETE FROM \"KV_FACIES_FILL_TYPES\"");
    EXPECT_EQ(header.nCount, 2);
    // Running the block's statement, as a reader would, empties the table.
    db().ExecuteSQL(header.strDelete);
    EXPECT_EQ(Count("KV_FACIES_FILL_TYPES"), 0);
}

// Runs every test once per back end in kAllBackends.
INSTANTIATE_TEST_SUITE_P(Backends, ArchiveDbTest, kAllBackends, BackendParamName());

} // namespace

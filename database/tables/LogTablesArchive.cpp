// Transfer-archive records, key filters, emptied rows and digit blocks of the log, curve and track
// family.

#include "database/Archive.h"
#include "database/DatabaseErrors.h"
#include "database/tables/KeyFilter.h"
#include "database/tables/LogTables.h"
#include "database/tables/ProjectTables.h"
#include "framework/core/Profile.h"
#include "framework/db/CDatabase.h"

#include <cstring>

namespace
{
// Example: 65,000 bytes of samples are saved as three rows: SEQ_NO 1 and 2 hold 30,000 bytes each,
// and SEQ_NO 3 holds the last 5,000.
constexpr DWORD kDigitBlockSize = 30000; // bytes of samples per KV_DIGITAL_CURVE_DIGIT row

// Chosen in each Serialize from the server name in m_strDbms. AfterSerialize tests the SYBASE name
// directly, so the two tests must change together.
enum class CurveStorage
{
    Column,       // samples in the DIGITS column
    OracleColumn, // the same, curve IDs made unique and upper case on load
    DigitBlocks   // samples in KV_DIGITAL_CURVE_DIGIT rows
};

// Any server but the two named keeps the samples in the DIGITS column, so no curve is left out.
CurveStorage StorageOf(const CString& strDbms)
{
    // The comparison is exact and case-sensitive, so "sybase" falls through to the column layout.
    if (strDbms == "SYBASE")
        return CurveStorage::DigitBlocks;
    if (strDbms == "ORACLE")
        return CurveStorage::OracleColumn;
    return CurveStorage::Column;
}

// Appends a block's bytes to the samples, growing their movable block. Throws CMemoryException.
void AppendBytes(CLongBinary& target, const BYTE* pBytes, DWORD nBytes)
{
    // A target with no handle counts as empty whatever its stored length says, so the first block
    // allocates exactly nBytes.
    const DWORD nOld = target.m_hData ? target.m_dwDataLength : 0;
    HGLOBAL hData =
        target.m_hData ? GlobalReAlloc(target.m_hData, nOld + nBytes, GMEM_MOVEABLE | GMEM_ZEROINIT)
                       : GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, nBytes);
    // Neither call frees the old handle when it fails, and target is not touched until a new
    // handle exists, so a throw here keeps the bytes gathered earlier.
    if (!hData)
        AfxThrowMemoryException();
    target.m_hData = hData;
    BYTE* pData = static_cast<BYTE*>(GlobalLock(hData));
    if (!pData)
        AfxThrowMemoryException();
    std::memcpy(pData + nOld, pBytes, nBytes);
    GlobalUnlock(hData);
    // The length grows only after the copy. A failed lock above therefore leaves m_dwDataLength at
    // the old count, even though the handle is already the larger block.
    target.m_dwDataLength = nOld + nBytes;
}

// Ends a transaction after a failure; a rollback that fails itself (the session is gone) is not
// reported over the failure that caused it.
void RollbackQuietly(CDatabase& db)
{
    try
    {
        // Only a transaction that is still open is rolled back. With none open there is nothing to
        // end.
        if (db.InTransaction())
            db.Rollback();
    }
    catch (const CException&)
    {
    }
}

constexpr ArchiveLayout kDigitLayout{};
constexpr ArchiveLayout kCurveDataLayout{};
constexpr ArchiveLayout kCurveScaleLayout{.pszOrder = "@RIGHT_SCALE<LEFT_SCALE"};
constexpr ArchiveLayout kLogConfigLayout{};

// Each gate pairs columns, written FIRST..LAST for a range, with an archive version. The "Y" is
// the same value ClearRecord gives these border columns.
constexpr ArchiveGate kLogTrackGates[] = {
    {"LEFT_BORDER..RIGHT_BORDER", "3.3", "Y"},
    {"SHOW_HEADER_BORDER", "10.0.0.11", "Y"},
};
constexpr ArchiveLayout kLogTrackLayout{
    .gates = kLogTrackGates,
    .bColumnMap = true,
    .pszMapOrder = "@DEPTH_OFFSET>FMT_HEADER_LINE_3",
};

// The numbers travel before the texts; archives older than 9.0.0.6 carry none of the row.
constexpr ArchiveLayout kLayerDisplayLayout{
    .pszOrder = "PRJ_ID LOG_CONFIG_ID TRACK_ID ID OBJ_TYPE REF_ID NUM1 NUM2 NUM3 NUM4 NUM5 "
                "TXT1 TXT2 TXT3 TXT4 TXT5",
    .pszRecordVersion = "9.0.0.6",
    .bColumnMap = true,
};

// Writing uses this order and so does FillColumnMap after reading, so stored and loaded layer rows
// share one column order.
constexpr const char kLogLayerOrder[] = "@MDT_RUN_NO<MULTI_ID";
constexpr ArchiveGate kLogLayerTailGates[] = {
    {"LITHO_FACIES_ID", "5.2"},
    {"PERCENT_ID", "5.2.0"},
    {"GRAPHICS_ID", "6.0"},
    {"CORE_PLUG_DATA_ID", "7.1"},
    {"DIP_ID", "9.0"},
    {"X_GRID_LEFT_SCALE2", "9.0"},
    {"X_GRID_RIGHT_SCALE2", "9.0"},
    {"MDT_RUN_NO", "9.0.0.5"},
    {"MULTI_ID", "9.0.0.8"},
    {"VISUAL_GROUP_ID", "10.0.0.6"},
    {"GENERIC_SYMBOL_ID", "10.0.0.4"},
    {"DISPLAY_SCALE_LINE", "10.0.0.13", "Y"},
    {"CORE_ANALYSIS_GROUP_ID", "2015.0.0.0"},
};

// Layer types drawn differently on a horizontal project by archives up to 8.0.0.0.
bool IsHorizontalSensitiveType(const CString& strType)
{
    // Only whole strings match, so "03" or " 3" is not in the list.
    static const char* const kTypes[] = {"3",  "4",  "6",  "9",  "12", "13", "14", "15", "16", "17",
                                         "18", "19", "21", "22", "23", "24", "26", "31", "32", "33",
                                         "34", "35", "36", "37", "38", "39", "40", "41", "42", "43",
                                         "44", "45", "48", "50", "51", "52", "53", "54", "55", "56",
                                         "57", "59", "60", "61", "62", "63", "64", "65", "66"};
    for (const char* psz : kTypes)
        if (strType == psz)
            return true;
    return false;
}
} // namespace

void CDigitalCurveSet::Serialize(CArchive& ar)
{
    const CArchiveRecord record(*this, KV_ARCHIVE_FIELDS(KV_DIGITAL_CURVE_COLUMNS));
    const CurveStorage storage = StorageOf(m_strDbms);
    // On the block layout only these six columns travel as fields. The samples follow as one long
    // binary, so the stream holds the header and then the whole curve, and is read back in that
    // order.
    const char* const kHeader = "UWI ID UNITS DEPTH_UNITS NULL_VALUE REMARK";
    if (storage == CurveStorage::DigitBlocks)
    {
        if (ar.IsStoring())
        {
            // On this layout the row's own DIGITS column does not hold the samples, so storing
            // first gathers the curve's KV_DIGITAL_CURVE_DIGIT rows into m_blockDigits. The result
            // is not checked: the archive gets whatever m_blockDigits holds after the attempt.
            LoadDigitBlocks();
            record.Write(ar, kHeader);
            ::WriteLongBinary(ar, m_blockDigits);
            return;
        }
        // The samples are taken over only once the whole record has been read.
        record.Read(ar, kHeader);
        CXYBinary samples;
        ::ReadLongBinary(ar, samples);
        // The handle moves from the local into m_blockDigits, and the local is then cleared so it
        // no longer refers to the block the set now owns.
        m_blockDigits.FreeData();
        m_blockDigits.m_hData = samples.m_hData;
        m_blockDigits.m_dwDataLength = samples.m_dwDataLength;
        samples.m_hData = nullptr;
        samples.m_dwDataLength = 0;
        // SaveDigitBlocks stores the blocks under these keys, even if m_UWI or m_ID change before
        // AfterSerialize runs.
        m_strBlockUWI = m_UWI;
        m_strBlockCurveID = m_ID;
        // The row itself goes in with DIGITS null. The samples go to block rows in AfterSerialize.
        SetFieldNull(&m_DIGITS);
        SetFieldDirty(&m_DIGITS);
        return;
    }
    if (ar.IsStoring())
    {
        record.Write(ar, nullptr);
        return;
    }
    record.Read(ar, nullptr);
    if (storage == CurveStorage::OracleColumn)
    {
        // IDs are made unique within this load, ignoring case through upper-casing.
        // m_arrLoadedCurveIDs holds every ID taken so far; on a clash a counter is appended and
        // the scan restarts at index 0.
        m_ID.MakeUpper();
        int nCounter = 1;
        for (INT_PTR i = 0; i < m_arrLoadedCurveIDs.GetSize(); ++i)
        {
            if (m_arrLoadedCurveIDs[i] == m_ID)
            {
                CString strCounter;
                strCounter.Format("%d", nCounter++);
                m_ID += strCounter;
                // Example: with GR already loaded, gr becomes GR, clashes and becomes GR1. With GR
                // and GR1 both loaded it becomes GR, then GR1, then GR12, because each counter is
                // appended to the ID as it stands.
                i = -1;
            }
        }
        m_arrLoadedCurveIDs.Add(m_ID);
        // With a target UWI set, every curve that is read is moved to that well.
        if (!m_strTargetUWI.IsEmpty() && m_UWI != m_strTargetUWI)
            m_UWI = m_strTargetUWI;
    }
    record.MarkBinary("DIGITS");
}

void CDigitalCurveSet::AfterSerialize(CArchive& ar)
{
    // This runs after the row has been read, because the block rows need the keys and samples
    // Serialize kept. It writes only on loading, since storing already read the blocks from the
    // database.
    if (m_strDbms == "SYBASE" && ar.IsLoading())
        SaveDigitBlocks();
}

void CDigitalCurveSet::BuildKeyFilter()
{
    CKeyFilter key;
    // Without an ID no key column is added, so a curve with an empty ID builds an empty key.
    if (!m_ID.IsEmpty())
        key.Text("UWI", m_UWI).Text("ID", m_ID);
    key.SetKeyFilterOf(*this);
}

BOOL CDigitalCurveSet::LoadDigitBlocks()
{
    // The samples are freed first, so a curve with no block rows, or a failed open, leaves an
    // empty sample block.
    m_blockDigits.FreeData();
    try
    {
        CDigitalCurveDigitSet digits;
        digits.m_pDatabase = m_pDatabase;
        CKeyFilter().Text("UWI", m_UWI).Text("CURVE_ID", m_ID).SetFilterOf(digits);
        // Sorted by SEQ_NO so the blocks join in the order SaveDigitBlocks numbered them.
        digits.m_strSort = "\"SEQ_NO\"";
        if (digits.Open(snapshot))
        {
            while (!digits.IsEOF())
            {
                // Null or empty blocks add nothing and are skipped.
                if (digits.m_DIGITS.m_hData && digits.m_DIGITS.m_dwDataLength > 0)
                {
                    const BYTE* pBytes =
                        static_cast<const BYTE*>(GlobalLock(digits.m_DIGITS.m_hData));
                    if (!pBytes)
                        AfxThrowMemoryException();
                    // The block stays locked only while its bytes are copied. A memory failure in
                    // AppendBytes unlocks it before passing the exception on.
                    try
                    {
                        AppendBytes(m_blockDigits, pBytes, digits.m_DIGITS.m_dwDataLength);
                    }
                    catch (...)
                    {
                        GlobalUnlock(digits.m_DIGITS.m_hData);
                        throw;
                    }
                    GlobalUnlock(digits.m_DIGITS.m_hData);
                }
                digits.MoveNext();
            }
            digits.Close();
        }
        return TRUE;
    }
    catch (const CDBException& e)
    {
        // Only database errors are shown and turned into FALSE. Memory exceptions pass to the
        // caller, with m_blockDigits holding the blocks appended so far.
        TaskModalMessageBox(nullptr, DatabaseErrorText(e), "", MB_ICONERROR);
        return FALSE;
    }
}

BOOL CDigitalCurveSet::SaveDigitBlocks()
{
    if (!m_pDatabase)
        return FALSE;
    // Keys kept by Serialize win. Without them, the current row's UWI and ID are used.
    const CString strUWI = m_strBlockUWI.IsEmpty() ? m_UWI : m_strBlockUWI;
    const CString strCurve = m_strBlockCurveID.IsEmpty() ? m_ID : m_strBlockCurveID;
    // The old blocks go and the new ones come in one transaction: a failure leaves the stored
    // curve as it was.
    const BOOL bOwnTransaction = !m_pDatabase->InTransaction();
    // Inside a caller's transaction no new one starts, and this call neither commits nor rolls
    // back; the caller decides.
    try
    {
        if (bOwnTransaction)
            m_pDatabase->BeginTrans();
        CDBParamList params;
        params.AddText(strUWI);
        params.AddText(strCurve);
        // The old blocks are deleted even when there are no new samples, so an empty curve leaves
        // no block rows behind.
        m_pDatabase->ExecuteSQL(
            "DELETE FROM \"KV_DIGITAL_CURVE_DIGIT\" WHERE \"UWI\" = ? AND \"CURVE_ID\" = ?",
            params);
        const DWORD nTotal = m_blockDigits.m_hData ? m_blockDigits.m_dwDataLength : 0;
        if (nTotal > 0)
        {
            CDigitalCurveDigitSet digits;
            digits.m_pDatabase = m_pDatabase;
            CKeyFilter().Text("UWI", strUWI).Text("CURVE_ID", strCurve).SetFilterOf(digits);
            digits.m_bBindLongBinary = FALSE;
            digits.Open(snapshot);
            const BYTE* pBytes = static_cast<const BYTE*>(GlobalLock(m_blockDigits.m_hData));
            if (!pBytes)
                AfxThrowMemoryException();
            try
            {
                int nSeq = 1;
                // Each pass adds one row of at most kDigitBlockSize bytes, with SEQ_NO counting
                // from 1; see the example at kDigitBlockSize.
                for (DWORD nDone = 0; nDone < nTotal; nDone += kDigitBlockSize, ++nSeq)
                {
                    const DWORD nPiece = std::min(kDigitBlockSize, nTotal - nDone);
                    digits.AddNew();
                    digits.m_UWI = strUWI;
                    digits.m_CURVE_ID = strCurve;
                    digits.m_SEQ_NO.SetValue(nSeq);
                    // Each row gets a fresh copy of its piece, and the copy is freed after Update,
                    // so only one piece is held at a time.
                    digits.m_DIGITS.FreeData();
                    AppendBytes(digits.m_DIGITS, pBytes + nDone, nPiece);
                    // DIGITS is marked non-null and dirty so Update writes the piece.
                    digits.SetFieldNull(&digits.m_DIGITS, FALSE);
                    digits.SetFieldDirty(&digits.m_DIGITS);
                    digits.Update();
                    digits.m_DIGITS.FreeData();
                }
            }
            catch (...)
            {
                GlobalUnlock(m_blockDigits.m_hData);
                throw;
            }
            GlobalUnlock(m_blockDigits.m_hData);
            digits.Close();
        }
        if (bOwnTransaction)
            m_pDatabase->CommitTrans();
        return TRUE;
    }
    catch (const CDBException& e)
    {
        // The rollback undoes the delete as well, so the curve keeps its earlier blocks.
        if (bOwnTransaction)
            RollbackQuietly(*m_pDatabase);
        TaskModalMessageBox(nullptr, DatabaseErrorText(e), "", MB_ICONERROR);
        return FALSE;
    }
    catch (...)
    {
        // A failed allocation (or anything else) passes to the caller as before, but never with
        // the one connection left inside the transaction this call opened.
        if (bOwnTransaction)
            RollbackQuietly(*m_pDatabase);
        throw;
    }
}

void CDigitalCurveDigitSet::Serialize(CArchive& ar)
{
    const CArchiveRecord record(*this, KV_ARCHIVE_FIELDS(KV_DIGITAL_CURVE_DIGIT_COLUMNS));
    record.Serialize(ar, kDigitLayout,
                     [&]
                     {
                         record.MarkBinary("DIGITS");
                         // Upper-casing on Oracle keeps block rows matching curve IDs, which
                         // CDigitalCurveSet upper-cases when it loads.
                         if (m_strDbms == "ORACLE")
                             m_CURVE_ID.MakeUpper();
                     });
}

void CDigitalCurveDataSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_DIGITAL_CURVE_DATA_COLUMNS))
        .Serialize(ar, kCurveDataLayout,
                   [this]
                   {
                       // Keeps the key matching curve IDs, which are upper-cased when Oracle rows
                       // load.
                       if (m_strDbms == "ORACLE")
                           m_CURVE_ID.MakeUpper();
                   });
}

void CDigitalCurveScaleSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_DIGITAL_CURVE_SCALE_COLUMNS))
        .Serialize(ar, kCurveScaleLayout,
                   [this]
                   {
                       if (m_strDbms != "ORACLE")
                           return;
                       m_CURVE_ID.MakeUpper();
                       // A scale whose curve is not stored is not taken; database errors pass to
                       // the caller.
                       CDigitalCurveSet curve;
                       // The lookup filters on ID alone, so a curve with that ID in any well lets
                       // the scale through.
                       curve.m_pDatabase = m_pDatabase;
                       curve.m_bBindLongBinary = FALSE;
                       CKeyFilter().Text("ID", m_CURVE_ID).SetFilterOf(curve);
                       // The row is rejected when the open fails or finds no row.
                       if (!curve.Open(snapshot) || (curve.IsBOF() && curve.IsEOF()))
                           m_bRowAccepted = FALSE;
                       if (curve.IsOpen())
                           curve.Close();
                       // As with curves, a target UWI moves the scale to that well.
                       if (!m_strTargetUWI.IsEmpty() && m_UWI != m_strTargetUWI)
                           m_UWI = m_strTargetUWI;
                   });
}

void CDigitalCurveScaleSet::BuildKeyFilter()
{
    CKeyFilter key;
    // The key uses UWI and both depths only when both depth texts are present; otherwise no key
    // column is added.
    if (!m_TOP_DEPTH.m_strText.IsEmpty() && !m_BOTTOM_DEPTH.m_strText.IsEmpty())
        key.Text("UWI", m_UWI)
            .Number("TOP_DEPTH", m_TOP_DEPTH)
            .Number("BOTTOM_DEPTH", m_BOTTOM_DEPTH);
    key.SetKeyFilterOf(*this);
}

void CLogConfigSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_LOG_CONFIGURATION_COLUMNS))
        .Serialize(ar, kLogConfigLayout);
}

void CLogConfigSet::ClearRecord()
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_LOG_CONFIGURATION_COLUMNS)).Empty(nullptr);
}

void CLogConfigSet::BuildKeyFilter()
{
    CKeyFilter key;
    if (!m_ID.IsEmpty())
        key.Text("PRJ_ID", m_PRJ_ID).Text("ID", m_ID);
    key.SetKeyFilterOf(*this);
}

void CLogTrackSet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_LOG_TRACK_COLUMNS)).Serialize(ar, kLogTrackLayout);
}

void CLogTrackSet::ClearRecord()
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_LOG_TRACK_COLUMNS)).Empty(nullptr);
    // These "Y" values match those the track gates carry, so a cleared row and one from an older
    // archive agree on the borders.
    m_LEFT_BORDER = "Y";
    m_RIGHT_BORDER = "Y";
    m_SHOW_HEADER_BORDER = "Y";
}

void CLogTrackSet::BuildKeyFilter()
{
    CKeyFilter key;
    if (!m_ID.IsEmpty())
        key.Text("PRJ_ID", m_PRJ_ID).Text("LOG_CONFIG_ID", m_LOG_CONFIG_ID).Text("ID", m_ID);
    key.SetKeyFilterOf(*this);
}

void CLogLayerSet::Serialize(CArchive& ar)
{
    const CArchiveRecord record(*this, KV_ARCHIVE_FIELDS(KV_LOG_LAYER_COLUMNS));
    if (ar.IsStoring())
    {
        // Storing writes every column in kLogLayerOrder. Loading instead reads group by group,
        // because each group exists only from some archive version.
        record.Write(ar, kLogLayerOrder);
        return;
    }
    // The leading columns, PRJ_ID through UWI, are read from every archive.
    for (const ArchiveField* pField : record.Range(nullptr, "PRJ_ID..UWI"))
        record.Read(ar, *pField);
    if (CompareVersion("3.2", ">="))
        record.Read(ar, "SCALE_CHANGES");
    else
        m_SCALE_CHANGES = "Y";
    if (CompareVersion("3.3", ">="))
        record.Read(ar, "POINT_INDICATOR BACKUP_SCALE SCALE_INTERVAL SCALE_START");
    else
    {
        m_POINT_INDICATOR.Empty();
        m_BACKUP_SCALE = "N";
        m_SCALE_START.m_strText = "0";
        // Archives before 3.3 take the scale interval from the profile's database name. A name
        // containing IMPERIAL in any case, such as Imperial_Data, gives 200; any other name,
        // including the METRIC default when none is set, gives 50.
        CString strUnits = AfxGetProfileString("General", "Database Name", "METRIC");
        strUnits.MakeUpper();
        m_SCALE_INTERVAL.m_strText = strUnits.Find("IMPERIAL") >= 0 ? "200" : "50";
    }

    // Whether the layer's project is drawn horizontally; database errors pass to the caller.
    auto isHorizontal = [this]() -> bool
    {
        CProjectSet project;
        project.m_pDatabase = m_pDatabase;
        CKeyFilter().Text("ID", m_PRJ_ID).SetFilterOf(project);
        if (!project.Open(snapshot))
            return false;
        const bool bHorizontal = !project.IsEOF() && project.m_OBJ_TYPE.CompareNoCase("horz") == 0;
        project.Close();
        return bHorizontal;
    };
    const CString& strType = m_OBJ_TYPE.m_strText;
    if (CompareVersion("5.0", ">="))
    {
        record.Read(ar, "BITMASK");
        if (CompareVersion("8.0.0.0", "<="))
            m_BITMASK.SetValue(IsHorizontalSensitiveType(strType) && isHorizontal() ? 2 : 1);
    }
    else
    {
        const bool bHorizontal = isHorizontal();
        const bool bFirstType = strType == "1";
        // Archives before 5.0 have no BITMASK. Type 1 outside a horizontal project gives 4, any
        // other type in a horizontal project gives 6, and the two remaining cases give 5.
        m_BITMASK.SetValue(!bHorizontal && bFirstType ? 4 : (bHorizontal && !bFirstType ? 6 : 5));
    }
    for (const ArchiveGate& gate : kLogLayerTailGates)
    {
        if (CompareVersion(gate.pszVersion, gate.pszOp))
            record.Read(ar, gate.pszColumns);
        else
            record.SetDefault(record.Field(gate.pszColumns), gate.pszDefault);
    }
    if (CompareVersion("11.0.0.0", "<") && strType == "26")
        m_FG_COLOR.SetValue(11);
    record.FillColumnMap(kLogLayerOrder);
}

void CLogLayerSet::ClearRecord()
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_LOG_LAYER_COLUMNS)).Empty(nullptr);
    m_BITMASK.SetValue(5);
    m_MDT_RUN_NO.SetDecimals(0);
}

void CLogLayerSet::BuildKeyFilter()
{
    CKeyFilter key;
    if (!m_ID.IsEmpty())
        key.Text("PRJ_ID", m_PRJ_ID)
            .Text("LOG_CONFIG_ID", m_LOG_CONFIG_ID)
            .Text("TRACK_ID", m_TRACK_ID)
            .Text("ID", m_ID);
    key.SetKeyFilterOf(*this);
}

void CLayerDisplaySet::Serialize(CArchive& ar)
{
    CArchiveRecord(*this, KV_ARCHIVE_FIELDS(KV_LAYER_DISPLAY_COLUMNS))
        .Serialize(ar, kLayerDisplayLayout);
}

void CLayerDisplaySet::BuildKeyFilter()
{
    CKeyFilter key;
    // OBJ_TYPE joins the key, so rows that differ only in type are told apart.
    if (!m_ID.IsEmpty())
        key.Text("PRJ_ID", m_PRJ_ID)
            .Text("LOG_CONFIG_ID", m_LOG_CONFIG_ID)
            .Text("TRACK_ID", m_TRACK_ID)
            .Text("ID", m_ID)
            .Text("OBJ_TYPE", m_OBJ_TYPE.m_strText);
    key.SetKeyFilterOf(*this);
}

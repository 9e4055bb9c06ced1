// The archive operations of the record-set base: block writing, delete statements, version
// comparison and the linked-file helpers.

#include "database/Archive.h"
#include "database/DatabaseErrors.h"
#include "database/tables/KeyFilter.h"
#include "database/tables/LithologyTables.h"
#include "database/tables/WellTables.h"
#include "framework/core/CFile.h"
#include "framework/core/UiHooks.h"

#include <array>
#include <cstdio>
#include <sys/stat.h>

namespace
{
// Shared by every archive call. It stays null until SetArchiveStatusSink installs a sink, and
// while null no progress text goes anywhere.
ArchiveStatusSink g_statusSink = nullptr;

CString Quoted(const CString& strName)
{
    return CRecordset::QuoteIdentifier(strName);
}

CString TextLiteral(const CString& strValue)
{
    CDBParamList::Value value;
    value.kind = CDBParamList::Kind::Text;
    value.strText = strValue;
    return SqlLiteral(value);
}

// Drops everything up to and including the first dot, so "OWNER.KV_WELL" becomes "KV_WELL". A name
// without a dot comes back unchanged.
CString StripOwner(const CString& strTable)
{
    const int nDot = strTable.Find('.');
    return nDot >= 0 ? strTable.Mid(nDot + 1) : strTable;
}

// True only when stat succeeds and the path is a directory. A missing path and a regular file both
// give false.
bool IsDirectory(const CString& strPath)
{
    struct stat st
    {
    };
    return ::stat(strPath.GetString(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Stored paths may carry Windows separators.
CString NativePath(const CString& strPath)
{
    CString str = strPath;
    str.Replace('\\', '/');
    return str;
}

// Creates the file if needed. Without bTruncate the old contents are not cut away before the
// write. FALSE comes back only when the open fails.
BOOL WriteWhole(const CString& strPath, const CByteArray& bytes, BOOL bTruncate)
{
    CFile file;
    UINT nFlags = CFile::modeCreate | CFile::modeWrite;
    if (!bTruncate)
        nFlags |= CFile::modeNoTruncate;
    if (!file.Open(strPath, nFlags))
        return FALSE;
    file.Write(bytes.GetData(), static_cast<UINT>(bytes.GetSize()));
    file.Close();
    return TRUE;
}
} // namespace

void SetArchiveStatusSink(ArchiveStatusSink sink)
{
    g_statusSink = sink;
}

// Text is dropped silently unless both a window is given and a sink has been installed.
void ShowArchiveStatus(CWnd* pWnd, const char* lpszText)
{
    if (pWnd && g_statusSink)
        g_statusSink(pWnd, lpszText);
}

// The rename is case-insensitive, so the short and long spellings of the carbonate texture table
// end up under one block name in the archive.
CString ArchiveTableName(const CString& strTable)
{
    CString strName = StripOwner(strTable);
    if (strName.CompareNoCase("KV_LITH_CARB_TEX") == 0)
        strName = "KV_LITH_CARB_TEXTURE";
    return strName;
}

// Writes four strings in a fixed order: "[TABLE]", the archive table name, then the delete
// statement for an insert block (or the word "DELETE" otherwise), then "INSERT" or "UPDATE". When
// the set has no table name, its default SQL stands in for it.
void WriteBlockHeader(CExtRecordset& rs, CArchive& ar, BOOL bInsert)
{
    const CString strTable = rs.GetTableName().IsEmpty() ? rs.GetDefaultSQL() : rs.GetTableName();
    ar << CString("[TABLE]") << ArchiveTableName(strTable)
       << (bInsert ? rs.GetDeleteStatement() : CString("DELETE"))
       << CString(bInsert ? "INSERT" : "UPDATE");
}

// Makes two passes over a snapshot. The first only counts rows, so the block's WORD count can be
// checked against kMaxBlockRecords. The second serializes each record into memory. Only after that
// are the header, the count actually written and the record bytes appended to the archive. A
// loading archive or a failed open gives FALSE at once.
BOOL CExtRecordset::ExportTable(CArchive& ar, BOOL bInsert, CWnd* pStatusWnd)
{
    ShowArchiveStatus(pStatusWnd, "");
    if (ar.IsLoading())
        return FALSE;
    try
    {
        if (!Open(snapshot))
            return FALSE;
        // Long binary binding is switched off just for the counting pass. It is set back to TRUE
        // on both the normal and the throwing path, so the serializing pass and later users see it
        // on.
        m_bBindLongBinary = FALSE;
        long nCount = 0;
        try
        {
            while (!IsEOF())
            {
                ++nCount;
                MoveNext();
            }
        }
        catch (...)
        {
            m_bBindLongBinary = TRUE;
            throw;
        }
        m_bBindLongBinary = TRUE;
        if (nCount > kMaxBlockRecords)
        {
            // A WORD cannot count these rows; a block that lied about its count would be read
            // wrongly from its first record on.
            CString strText;
            strText.Format("The table %s has %ld rows; an archive block holds at most %d.",
                           ArchiveTableName(GetTableName()).GetString(), nCount, kMaxBlockRecords);
            Close();
            TaskModalMessageBox(nullptr, strText, "", MB_ICONWARNING);
            return FALSE;
        }
        // The records are gathered first, so the count written is the number that follows.
        CMemFile records;
        CArchive recordAr(&records, CArchive::store);
        WORD nWritten = 0;
        if (nCount != 0)
        {
            MoveFirst();
            // The loop stops at nCount or at either end of the set. So if rows disappear between
            // the passes, nWritten can fall below nCount, and the header carries nWritten.
            for (long i = 0; i < nCount && !IsBOF() && !IsEOF(); ++i)
            {
                CString strStatus;
                strStatus.Format("Record [%ld]...", i + 1);
                ShowArchiveStatus(pStatusWnd, strStatus);
                Serialize(recordAr);
                ++nWritten;
                MoveNext();
            }
        }
        // The memory archive buffers its output, so it is closed before the memory file's bytes
        // are copied; otherwise the last records could be missing.
        recordAr.Close();
        // For three rows the stream gets "[TABLE]", the name, the statement, the kind, the WORD 3,
        // then the three records' bytes back to back.
        WriteBlockHeader(*this, ar, bInsert);
        ar << nWritten;
        ar.Write(records.GetBytes().data(), static_cast<UINT>(records.GetBytes().size()));
        Close();
        return TRUE;
    }
    catch (const CDBException& e)
    {
        // Only database errors are caught here: the set is closed if open, the driver's text is
        // shown and FALSE returned. Other exceptions pass to the caller.
        if (IsOpen())
            Close();
        TaskModalMessageBox(nullptr, DatabaseErrorText(e), "", MB_ICONWARNING);
        return FALSE;
    }
}

// Builds the statement an insert block carries, chosen by table. An empty string means no
// statement; "[RETAIN]" marks tables whose rows are kept.
CString CExtRecordset::GetDeleteStatement()
{
    const CString strTable = GetTableName().IsEmpty() ? GetDefaultSQL() : GetTableName();
    const CString strBare = StripOwner(strTable);
    // An empty filter means every row of the table only when the block is a whole-table export;
    // on a set that belongs to one well or log it is a filter left out, and a statement that
    // emptied the whole table would take every other well's rows with it, so there is none.
    auto filtered = [&](const CString& strName) -> CString
    {
        if (m_strFilter.IsEmpty())
            return ExportsWholeTable() ? "DELETE FROM " + Quoted(strName) : CString();
        return "DELETE FROM " + Quoted(strName) + " WHERE " + RenderFilter(m_strFilter, m_params);
    };
    auto onUWI = [&](const CString& strName, const CString& strUWI) -> CString
    {
        return "DELETE FROM " + Quoted(strName) + " WHERE " + Quoted("UWI") + " = " +
               TextLiteral(strUWI);
    };

    // The test is on the full, case-sensitive name, so any table containing "DIGITAL_" uses the
    // set's own filter.
    if (strTable.Find("DIGITAL_") >= 0)
        return filtered(strBare);

    // The upper-cased bare name is the key. KV_ANNOTATION is handled exactly like
    // KV_RTF_ANNOTATION.
    CString strKey = strBare;
    strKey.MakeUpper();
    if (strKey == "KV_ANNOTATION")
        strKey = "KV_RTF_ANNOTATION";

    if (strKey == "KV_RTF_ANNOTATION")
        return filtered(strBare);
    // Reads up to 40 survey IDs for the well. With IDs "A" and "B" the statement is DELETE FROM
    // <table> WHERE UWI = <uwi> AND ID IN (<A>, <B>), with names and values quoted.
    if (strKey == "KV_DIRECTIONAL_SURVEY")
    {
        if (m_strUWI.IsEmpty())
            return "";
        CStringArray arrIDs;
        CString strResult;
        try
        {
            CDirSurveySet surveys;
            surveys.m_pDatabase = m_pDatabase;
            CKeyFilter().Text("UWI", m_strUWI).SetFilterOf(surveys);
            if (surveys.Open(snapshot))
            {
                while (!surveys.IsEOF() && arrIDs.GetSize() < 40)
                {
                    arrIDs.Add(surveys.m_ID);
                    surveys.MoveNext();
                }
                surveys.Close();
            }
        }
        catch (const CDBException& e)
        {
            TaskModalMessageBox(nullptr, DatabaseErrorText(e), "", MB_OK);
            // If the query fails after some IDs were read, those IDs still go into the statement;
            // with none read there is no statement.
            if (arrIDs.GetSize() == 0)
                return "";
        }
        // With no survey rows, the UWI is compared with empty text rather than the well's UWI.
        if (arrIDs.GetSize() == 0)
            return onUWI(strBare, "");
        strResult = onUWI(strBare, m_strUWI) + " AND " + Quoted("ID") + " IN (";
        for (INT_PTR i = 0; i < arrIDs.GetSize(); ++i)
            strResult += (i ? ", " : "") + TextLiteral(arrIDs[i]);
        return strResult + ")";
    }
    // No UWI check here: an empty m_strUWI yields a statement matching rows whose UWI is empty
    // text.
    if (strKey == "KV_DIRECTIONAL_SURVEY_POINT")
        return onUWI(strBare, m_strUWI);
    // Only checks whether the well has any percent rows. If it has none, the statement compares
    // UWI with empty text instead of the well's UWI.
    if (strKey == "KV_PERCENT_LAYER")
    {
        if (m_strUWI.IsEmpty())
            return "";
        try
        {
            CPercentSet percents;
            percents.m_pDatabase = m_pDatabase;
            CKeyFilter().Text("UWI", m_strUWI).SetFilterOf(percents);
            BOOL bRows = FALSE;
            if (percents.Open(snapshot))
            {
                bRows = !percents.IsEOF();
                percents.Close();
            }
            return onUWI(strBare, bRows ? m_strUWI : CString());
        }
        catch (const CDBException& e)
        {
            TaskModalMessageBox(nullptr, DatabaseErrorText(e), "", MB_OK);
            return "";
        }
    }
    // Keyed by log ID alone, with no check that m_strLogID is set.
    if (strKey == "KV_PERCENT_FILL")
        return "DELETE FROM " + Quoted(strBare) + " WHERE " + Quoted("LOG_ID") + " = " +
               TextLiteral(m_strLogID);
    const CString strName = ArchiveTableName(strTable);
    // These three tables are never deleted from by an archive block; the marker stands in place of
    // a statement.
    if (strKey == "KV_CHOICE_LIST" || strKey == "KV_SYMBOL" || strKey == "KV_SYMBOL_REFERENCE")
        return "[RETAIN]";
    // All other tables use the renamed archive name, so KV_LITH_CARB_TEX rows are deleted from
    // KV_LITH_CARB_TEXTURE.
    return filtered(strName);
}

// A set counts as a whole-table export only with no filter, no UWI and no log ID.
BOOL CExtRecordset::ExportsWholeTable() const
{
    return m_strFilter.IsEmpty() && m_strUWI.IsEmpty() && m_strLogID.IsEmpty();
}

// Splits a dotted version into four numbers, using m_strVersion when lpszVersion is null. Missing
// or unreadable parts stay 0. For "9.10.2" the loop reads 9, 10 and 2; it then stops because the
// start has passed the end, leaving the fourth part 0.
void CExtRecordset::ParseVersion(int& n1, int& n2, int& n3, int& n4, const char* lpszVersion)
{
    const CString strVersion = lpszVersion ? CString(lpszVersion) : m_strVersion;
    std::array<int, 4> parts{0, 0, 0, 0};
    int nStart = 0;
    for (int& part : parts)
    {
        if (nStart > strVersion.GetLength())
            break;
        int nDot = strVersion.Find('.', nStart);
        if (nDot < 0)
            nDot = strVersion.GetLength();
        std::sscanf(strVersion.Mid(nStart, nDot - nStart).GetString(), "%d", &part);
        nStart = nDot + 1;
    }
    n1 = parts[0];
    n2 = parts[1];
    n3 = parts[2];
    n4 = parts[3];
}

// FALSE for a missing version, a missing operator, an empty own version or an unknown operator.
// Example: own "9.10" against "9.1" gives a = {9,10,0,0} and b = {9,1,0,0}. The scaling turns b
// into {9,10,0,0}, so "=" is TRUE. With own "9.1" against "9.10" no scaling happens, and "<" is
// TRUE.
BOOL CExtRecordset::CompareVersion(const char* lpszVersion, const char* lpszOp)
{
    if (!lpszVersion || !*lpszVersion || !lpszOp || !*lpszOp || m_strVersion.IsEmpty())
        return FALSE;
    std::array<int, 4> a{}, b{};
    ParseVersion(a[0], a[1], a[2], a[3]);
    ParseVersion(b[0], b[1], b[2], b[3], lpszVersion);
    // A one-digit second number counts as tens against a two-digit one ("9.1" against "9.10").
    if (a[1] >= 10 && b[1] < 10)
        b[1] *= 10;
    // Part by part, the first difference deciding, for every operator.
    const auto order = a <=> b;
    const CString strOp(lpszOp);
    if (strOp == "=")
        return order == 0;
    if (strOp == "<")
        return order < 0;
    if (strOp == "<=")
        return order <= 0;
    if (strOp == ">")
        return order > 0;
    if (strOp == ">=")
        return order >= 0;
    return FALSE;
}

// Each character is tested on its own with "Txt" and nOption. A rejected one becomes '-', so the
// result keeps the input's length.
CString CExtRecordset::FilterText(const CString& strText, int nOption)
{
    CString strResult;
    for (int i = 0; i < strText.GetLength(); ++i)
    {
        const CString strChar(strText[i]);
        strResult += IsValidTextChar(strChar, "Txt", nOption) ? strChar : CString("-");
    }
    return strResult;
}

// Two empty arrays are equal without memcmp being called on their data.
BOOL CExtRecordset::CompareBytes(const CByteArray& a, const CByteArray& b)
{
    if (a.GetSize() != b.GetSize())
        return FALSE;
    return a.GetSize() == 0 ||
           std::memcmp(a.GetData(), b.GetData(), static_cast<size_t>(a.GetSize())) == 0;
}

// Separators are converted before opening. On every FALSE path bytes is left empty. Only a thrown
// file exception shows a message; a failed open or short read returns FALSE silently.
BOOL CExtRecordset::ReadFileBytes(CByteArray& bytes, const CString& strPath)
{
    bytes.RemoveAll();
    const CString strFile = NativePath(strPath);
    try
    {
        CFile file;
        if (!file.Open(strFile, CFile::modeRead))
            return FALSE;
        const ULONGLONG nLength = file.GetLength();
        bytes.SetSize(static_cast<INT_PTR>(nLength));
        // An empty file skips the read, and since 0 is not below 0 it returns TRUE with empty
        // bytes.
        const UINT nRead = nLength ? file.Read(bytes.GetData(), static_cast<UINT>(nLength)) : 0;
        file.Close();
        if (nRead < nLength)
        {
            bytes.RemoveAll();
            return FALSE;
        }
        return TRUE;
    }
    catch (const CFileException&)
    {
        bytes.RemoveAll();
        AfxMessageBox("Failed to open " + strPath, MB_ICONERROR);
        return FALSE;
    }
}

// Writes linked-file bytes to strPath without clobbering differing files unasked. Empty data
// writes nothing and returns FALSE. Returning TRUE can also mean the existing file was kept.
BOOL CExtRecordset::ExtractLinkedFile(const CByteArray& bytes, const CString& strPath)
{
    if (bytes.GetSize() == 0)
        return FALSE;
    const CString strFile = NativePath(strPath);
    const int nSlash = strFile.ReverseFind('/');
    const CString strFolder = nSlash >= 0 ? strFile.Left(nSlash) : CString(".");
    if (!IsDirectory(strFolder))
    {
        // Creates each prefix ending at a '/', starting the search at index 1 so a leading '/' is
        // not tried as a folder: "a/b/c.sym" makes "a" then "a/b". mkdir failures are ignored;
        // only the second IsDirectory test decides.
        for (int nPos = strFile.Find('/', 1); nPos >= 0; nPos = strFile.Find('/', nPos + 1))
            ::mkdir(strFile.Left(nPos).GetString(), 0777);
        if (!IsDirectory(strFolder))
            return FALSE;
    }
    CString strLower = strFile;
    strLower.MakeLower();
    const bool bSymbol = strLower.Find("symbolm") >= 0;
    try
    {
        CFile file;
        // Create without truncate makes an absent file without wiping an existing one. A length of
        // 0 then means new or empty, and the bytes are written straight in.
        if (!file.Open(strFile, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite))
            return FALSE;
        if (file.GetLength() == 0)
        {
            file.Write(bytes.GetData(), static_cast<UINT>(bytes.GetSize()));
            file.Close();
            return TRUE;
        }
        file.Close();
        CByteArray existing;
        if (!ReadFileBytes(existing, strFile))
            return FALSE;
        // Identical contents: nothing is written and TRUE is returned.
        if (CompareBytes(existing, bytes))
            return TRUE;
        // Files whose path contains "symbolm" in any case are not asked about. They are replaced
        // only if the last question was answered Yes, and that consent covers a single
        // replacement.
        if (bSymbol)
        {
            if (!m_bReplaceConfirmed)
                return TRUE;
            m_bReplaceConfirmed = FALSE;
            return WriteWhole(strFile, bytes, TRUE);
        }
        // The consent is cleared before asking. Yes replaces the file and sets it again; No or
        // Cancel keeps the file and still returns TRUE.
        m_bReplaceConfirmed = FALSE;
        const CString strName = nSlash >= 0 ? strFile.Mid(nSlash + 1) : strFile;
        const int nAnswer = TaskModalMessageBox(
            nullptr,
            "File exists....\n\n\t" + strName +
                "\n\nDo you want to replace this file with the one in the EXP file?",
            "Symbol File Import Options", MB_YESNOCANCEL | MB_ICONERROR);
        if (nAnswer != IDYES)
            return TRUE;
        if (!WriteWhole(strFile, bytes, TRUE))
            return FALSE;
        m_bReplaceConfirmed = TRUE;
        return TRUE;
    }
    catch (const CFileException&)
    {
        AfxMessageBox("Failed to open " + strPath, MB_ICONERROR);
        return FALSE;
    }
}

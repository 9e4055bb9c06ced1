/*
 * Writes and reads records of the transfer archive as typed fields: free helpers move timestamps,
 * long binaries, byte arrays and bounded texts through a CArchive. CArchiveRecord keeps a
 * name-to-member table (ArchiveField) over a CExtRecordset and resolves record orders, moves and
 * "FIRST..LAST" ranges into field lists. Every bulk operation (write, read, empty, column map)
 * runs over such a list. Serialize ties them together: storing writes the ordered fields, while
 * loading applies the record-version and per-column gates, then text checks, trimming, the
 * caller's afterRead, the column map and finally the timestamp checks, in that order.
 */
#include "database/Archive.h"

#include "framework/core/GlobalMemory.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>

namespace
{
constexpr DWORD kPieceSize = 32768; // long binaries move in pieces of this size
} // namespace

void WriteTimestamp(CArchive& ar, const TIMESTAMP_STRUCT& ts)
{
    ar << static_cast<short>(ts.year) << static_cast<WORD>(ts.month) << static_cast<WORD>(ts.day)
       << static_cast<WORD>(ts.hour) << static_cast<WORD>(ts.minute) << static_cast<WORD>(ts.second)
       << static_cast<DWORD>(ts.fraction);
}

void ReadTimestamp(CArchive& ar, TIMESTAMP_STRUCT& ts)
{
    short year;
    WORD month, day, hour, minute, second;
    DWORD fraction;
    ar >> year >> month >> day >> hour >> minute >> second >> fraction;
    ts.year = year;
    ts.month = month;
    ts.day = day;
    ts.hour = hour;
    ts.minute = minute;
    ts.second = second;
    ts.fraction = fraction;
}

void WriteLongBinary(CArchive& ar, const CLongBinary& value)
{
    // A value without a handle is written as length 0 whatever m_dwDataLength says, so the reader
    // leaves it without data.
    const DWORD nLength = value.m_hData ? value.m_dwDataLength : 0;
    ar << nLength;
    if (nLength == 0)
        return;
    // The block stays locked for the whole write and is unlocked on every exit, including an
    // archive exception rethrown below.
    const BYTE* pData = static_cast<const BYTE*>(GlobalLock(value.m_hData));
    if (!pData)
        AfxThrowMemoryException();
    try
    {
        // Pieces of kPieceSize; for 70000 bytes the loop writes 32768, 32768 and then 4464.
        for (DWORD nDone = 0; nDone < nLength; nDone += kPieceSize)
            ar.Write(pData + nDone, std::min(kPieceSize, nLength - nDone));
    }
    catch (...)
    {
        GlobalUnlock(value.m_hData);
        throw;
    }
    GlobalUnlock(value.m_hData);
}

void ReadLongBinary(CArchive& ar, CLongBinary& value)
{
    // The old data is released before the length is read, so after any failure below the value
    // holds no data and length 0.
    if (value.m_hData)
    {
        GlobalFree(value.m_hData);
        value.m_hData = nullptr;
    }
    value.m_dwDataLength = 0;
    DWORD nLength;
    ar >> nLength;
    if (nLength == 0)
        return;
    // The block grows piece by piece, so a corrupt length cannot claim memory the archive does
    // not back with bytes.
    HGLOBAL hData = nullptr;
    DWORD nDone = 0;
    while (nDone < nLength)
    {
        const DWORD nPiece = std::min(kPieceSize, nLength - nDone);
        // The first piece allocates and each later one grows the block to nDone + nPiece;
        // zero-initialised so a short read never exposes stale memory before the check below.
        HGLOBAL hGrown = hData ? GlobalReAlloc(hData, nDone + nPiece, GMEM_MOVEABLE | GMEM_ZEROINIT)
                               : GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, nPiece);
        // On a failed reallocation the old block is still valid and owned here, so it is freed
        // before throwing.
        if (!hGrown)
        {
            if (hData)
                GlobalFree(hData);
            AfxThrowMemoryException();
        }
        hData = hGrown;
        BYTE* pData = static_cast<BYTE*>(GlobalLock(hData));
        if (!pData)
        {
            GlobalFree(hData);
            AfxThrowMemoryException();
        }
        UINT nGot = 0;
        try
        {
            nGot = ar.Read(pData + nDone, nPiece);
        }
        catch (...)
        {
            GlobalUnlock(hData);
            GlobalFree(hData);
            throw;
        }
        // Unlocked before the length check so that GlobalFree below runs on an unlocked block.
        GlobalUnlock(hData);
        // A short read means the archive ended inside the binary; the partial block is dropped and
        // value keeps no data.
        if (nGot != nPiece)
        {
            GlobalFree(hData);
            AfxThrowArchiveException(CArchiveException::endOfFile);
        }
        nDone += nPiece;
    }
    // The handle passes to value only after every piece arrived; value then owns it.
    value.m_hData = hData;
    value.m_dwDataLength = nLength;
}

void WriteByteArray(CArchive& ar, const CByteArray& bytes)
{
    ar.WriteCount(static_cast<DWORD_PTR>(bytes.GetSize()));
    ar.Write(bytes.GetData(), static_cast<UINT>(bytes.GetSize()));
}

void ReadByteArray(CArchive& ar, CByteArray& bytes)
{
    // The count is read before anything is cleared; on failure bytes may hold a partial prefix of
    // the data.
    const DWORD_PTR nCount = ar.ReadCount();
    bytes.RemoveAll();
    std::vector<BYTE> chunk(4096);
    // Reads in 4096-byte chunks rather than allocating nCount up front; a count of 10000 reads
    // 4096, 4096, then 1808.
    for (DWORD_PTR nDone = 0; nDone < nCount;)
    {
        const UINT nWant = static_cast<UINT>(std::min<DWORD_PTR>(chunk.size(), nCount - nDone));
        if (ar.Read(chunk.data(), nWant) != nWant)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        for (UINT i = 0; i < nWant; ++i)
            bytes.Add(chunk[i]);
        nDone += nWant;
    }
}

void ReadBoundString(CArchive& ar, CString& str, int nMaxLength)
{
    ar >> str;
    // A bound of 0 or less keeps the whole text; for example "ABCDEFG" with bound 5 becomes
    // "ABCDE".
    if (nMaxLength > 0 && str.GetLength() > nMaxLength)
        str = str.Left(nMaxLength);
}

BOOL IsValidTextChar(const CString&, const char*, int)
{
    return TRUE;
}

void ReplaceAll(CString& strText, const CString& strFind, const CString& strReplace)
{
    if (strText.IsEmpty() || strFind.IsEmpty() || strReplace.IsEmpty())
        return;
    strText.Replace(strFind[0], strReplace[0]);
}

BOOL ValidateTimestamp(TIMESTAMP_STRUCT* pts)
{
    if (!pts)
        return FALSE;
    std::time_t now = std::time(nullptr);
    std::tm tmNow{};
    localtime_r(&now, &tmNow);
    // tm_year counts from 1900, so the upper limit is the year after the current local year.
    const int nLastYear = tmNow.tm_year + 1900 + 1;
    BOOL bValid = TRUE;
    if (pts->year < 1901 || pts->year > nLastYear)
    {
        // Each field is corrected independently and any correction makes the result FALSE; month,
        // second and fraction are not checked.
        pts->year = 1900;
        bValid = FALSE;
    }
    if (pts->day > 31)
    {
        pts->day = 1;
        bValid = FALSE;
    }
    if (pts->hour > 24)
    {
        pts->hour = 24;
        bValid = FALSE;
    }
    if (pts->minute >= 60)
    {
        pts->minute = 59;
        bValid = FALSE;
    }
    return bValid;
}

CString SqlLiteral(const CDBParamList::Value& value)
{
    CString strText;
    switch (value.kind)
    {
    case CDBParamList::Kind::Null:
        return "NULL";
    case CDBParamList::Kind::NumberText:
        // An empty number text is NULL, while an empty Text value becomes the literal ''.
        if (value.strText.IsEmpty())
            return "NULL";
        strText = value.strText;
        break;
    case CDBParamList::Kind::Text:
        strText = value.strText;
        break;
    case CDBParamList::Kind::Long:
        strText.Format("%ld", value.nLong);
        break;
    case CDBParamList::Kind::Double:
        strText.Format("%.15g", value.dValue);
        break;
    case CDBParamList::Kind::Timestamp:
        strText.Format("%04d-%02d-%02d %02d:%02d:%02d", value.ts.year, value.ts.month, value.ts.day,
                       value.ts.hour, value.ts.minute, value.ts.second);
        break;
    case CDBParamList::Kind::Binary:
        return "NULL";
    }
    // All non-NULL kinds end here as quoted strings, numbers included: a Long 5 gives '5', and a
    // text it's gives 'it''s'.
    strText.Replace("'", "''");
    return "'" + strText + "'";
}

CString RenderFilter(const CString& strFilter, const CDBParamList& params)
{
    const std::string& in = strFilter.Str();
    std::string out;
    int nNext = 0;
    for (size_t i = 0; i < in.size(); ++i)
    {
        const char c = in[i];
        if (c == '"' || c == '\'')
        {
            size_t nClose = in.find(c, i + 1);
            nClose = nClose == std::string::npos ? in.size() - 1 : nClose;
            out.append(in, i, nClose - i + 1);
            i = nClose;
            continue;
        }
        if (c == '?')
        {
            // Markers beyond the parameter count render as NULL; "a = ? AND b = '?'" with one Long
            // 5 gives "a = '5' AND b = '?'".
            out += nNext < params.GetCount() ? SqlLiteral(params.GetAt(nNext)).Str() : "NULL";
            ++nNext;
            continue;
        }
        out += c;
    }
    return CString(out);
}

// Colour names of archives older than 3.3 that the data model has since renamed.
void ConvertOldColdColour(CString& strColor)
{
    if (strColor.Find("m cold") >= 0 || strColor.Find("vcol") >= 0 || strColor.Find("cold") >= 0)
        strColor = "grn";
}

std::vector<CString> SplitNames(const char* pszNames)
{
    std::vector<CString> names;
    if (!pszNames)
        return names;
    // Only blanks separate names, and runs of them yield no empty entries: "  A  B " gives A and
    // B.
    const char* p = pszNames;
    while (*p)
    {
        while (*p == ' ')
            ++p;
        const char* pStart = p;
        while (*p && *p != ' ')
            ++p;
        if (p > pStart)
            names.emplace_back(pStart, static_cast<int>(p - pStart));
    }
    return names;
}

CArchiveRecord::CArchiveRecord(CExtRecordset& rs, std::initializer_list<ArchiveField> fields)
    : m_rs(rs), m_fields(fields)
{
}

CArchiveRecord::CArchiveRecord(CExtRecordset& rs, std::span<const ArchiveField> fields)
    : m_rs(rs), m_fields(fields.begin(), fields.end())
{
}

const ArchiveField& CArchiveRecord::Field(const char* pszName) const
{
    // Linear search with exact, case-sensitive names; with duplicate names the first wins.
    for (const ArchiveField& field : m_fields)
        if (std::strcmp(field.pszName, pszName) == 0)
            return field;
    // An unknown name throws std::logic_error, which also ends any Order, Range or Serialize call
    // that asked for it.
    throw std::logic_error(std::string("no archive column ") + pszName);
}

CString& CArchiveRecord::Text(const char* pszName) const
{
    const ArchiveField& field = Field(pszName);
    // For the number kinds the text of the CFormattedNumber is returned, so callers can treat
    // every textual column alike.
    if (field.kind == ColumnKind::Number || field.kind == ColumnKind::NumberText)
        return static_cast<CFormattedNumber*>(field.pv)->m_strText;
    return *static_cast<CString*>(field.pv);
}

CFormattedNumber& CArchiveRecord::Number(const char* pszName) const
{
    return *static_cast<CFormattedNumber*>(Field(pszName).pv);
}

TIMESTAMP_STRUCT& CArchiveRecord::Time(const char* pszName) const
{
    return *static_cast<TIMESTAMP_STRUCT*>(Field(pszName).pv);
}

CLongBinary& CArchiveRecord::Binary(const char* pszName) const
{
    return *static_cast<CLongBinary*>(Field(pszName).pv);
}

std::vector<const ArchiveField*> CArchiveRecord::Order(const char* pszOrder) const
{
    std::vector<const ArchiveField*> order;
    if (!pszOrder)
    {
        for (const ArchiveField& field : m_fields)
            order.push_back(&field);
        return order;
    }
    if (*pszOrder != '@')
    {
        // An explicit list may name a subset of the columns and fixes both which fields run and
        // their sequence.
        for (const CString& name : SplitNames(pszOrder))
            order.push_back(&Field(name));
        return order;
    }
    // Moves applied to the bind order: "@A<B" puts A just before B, "@A>B" just after it.
    order = Order(nullptr);
    for (const CString& move : SplitNames(pszOrder))
    {
        const int nOp = move.FindOneOf("<>");
        const ArchiveField* pMoved = &Field(move.Mid(1, nOp - 1));
        const ArchiveField* pAnchor = &Field(move.Mid(nOp + 1));
        // The moved field is removed before the anchor is looked up, so inserting just after the
        // anchor uses the anchor's position in the shortened list.
        order.erase(std::find(order.begin(), order.end(), pMoved));
        auto it = std::find(order.begin(), order.end(), pAnchor);
        order.insert(move[nOp] == '<' ? it : it + 1, pMoved);
    }
    return order;
}

std::vector<const ArchiveField*> CArchiveRecord::Range(const char* pszOrder,
                                                       const char* pszColumns) const
{
    const CString strColumns(pszColumns);
    const int nDots = strColumns.Find("..");
    // Without ".." the columns are a plain name list and pszOrder plays no part.
    if (nDots < 0)
        return Order(pszColumns);
    const CString strFirst = strColumns.Left(nDots);
    const CString strLast = strColumns.Mid(nDots + 2);
    std::vector<const ArchiveField*> range;
    bool bIn = false;
    // The range is taken from the record order: it starts at FIRST and ends at LAST inclusive; if
    // FIRST is absent it is empty, and if LAST is absent it runs to the end.
    for (const ArchiveField* pField : Order(pszOrder))
    {
        if (strFirst == pField->pszName)
            bIn = true;
        if (bIn)
            range.push_back(pField);
        if (bIn && strLast == pField->pszName)
            break;
    }
    return range;
}

void CArchiveRecord::Write(CArchive& ar, const ArchiveField& field) const
{
    switch (field.kind)
    {
    case ColumnKind::Text:
        ar << *static_cast<CString*>(field.pv);
        break;
    case ColumnKind::Number:
    case ColumnKind::NumberText:
        ar << static_cast<CFormattedNumber*>(field.pv)->m_strText;
        break;
    case ColumnKind::Timestamp:
        WriteTimestamp(ar, *static_cast<TIMESTAMP_STRUCT*>(field.pv));
        break;
    // Samples share the long-binary format, a DWORD length and the bytes.
    case ColumnKind::Samples:
    case ColumnKind::LongBinary:
        WriteLongBinary(ar, *static_cast<CLongBinary*>(field.pv));
        break;
    }
}

void CArchiveRecord::Read(CArchive& ar, const ArchiveField& field) const
{
    switch (field.kind)
    {
    case ColumnKind::Text:
        // Texts are cut to the field's bound size nSize; number texts below use a fixed bound of
        // 255.
        ReadBoundString(ar, *static_cast<CString*>(field.pv), field.nSize);
        break;
    case ColumnKind::Number:
    case ColumnKind::NumberText:
        // The number's text only; its value is not parsed.
        ReadBoundString(ar, static_cast<CFormattedNumber*>(field.pv)->m_strText, 255);
        break;
    case ColumnKind::Timestamp:
        ReadTimestamp(ar, *static_cast<TIMESTAMP_STRUCT*>(field.pv));
        break;
    case ColumnKind::Samples:
    case ColumnKind::LongBinary:
        ReadLongBinary(ar, *static_cast<CLongBinary*>(field.pv));
        break;
    }
}

void CArchiveRecord::Write(CArchive& ar, const char* pszNames) const
{
    for (const ArchiveField* pField : Order(pszNames))
        Write(ar, *pField);
}

void CArchiveRecord::Read(CArchive& ar, const char* pszNames) const
{
    for (const ArchiveField* pField : Order(pszNames))
        Read(ar, *pField);
}

void CArchiveRecord::Empty(const ArchiveField& field) const
{
    switch (field.kind)
    {
    case ColumnKind::Text:
        static_cast<CString*>(field.pv)->Empty();
        break;
    case ColumnKind::Number:
    case ColumnKind::NumberText:
        static_cast<CFormattedNumber*>(field.pv)->m_strText.Empty();
        break;
    // Timestamps and binaries keep their current values.
    default:
        break;
    }
}

void CArchiveRecord::Empty(const char* pszNames) const
{
    for (const ArchiveField* pField : Order(pszNames))
        Empty(*pField);
}

void CArchiveRecord::SetDefault(const ArchiveField& field, const char* pszDefault) const
{
    // nullptr leaves the field untouched, which lets a gate keep the value already in memory.
    if (!pszDefault)
        return;
    if (*pszDefault == '\0')
    {
        Empty(field);
        return;
    }
    const bool bNumber = field.kind == ColumnKind::Number || field.kind == ColumnKind::NumberText;
    // "#2.5" on a number sets its value through SetValue; on a text column the same "#2.5" is
    // stored as text, and timestamps and binaries ignore any non-empty default.
    if (pszDefault[0] == '#' && bNumber)
    {
        static_cast<CFormattedNumber*>(field.pv)->SetValue(std::strtod(pszDefault + 1, nullptr));
        return;
    }
    if (bNumber)
        static_cast<CFormattedNumber*>(field.pv)->m_strText = pszDefault;
    else if (field.kind == ColumnKind::Text)
        *static_cast<CString*>(field.pv) = pszDefault;
}

CString CArchiveRecord::ValueText(const ArchiveField& field) const
{
    CString str;
    switch (field.kind)
    {
    case ColumnKind::Text:
        return *static_cast<CString*>(field.pv);
    case ColumnKind::Number:
    case ColumnKind::NumberText:
        return static_cast<CFormattedNumber*>(field.pv)->m_strText;
    case ColumnKind::Timestamp:
    {
        const auto* pts = static_cast<TIMESTAMP_STRUCT*>(field.pv);
        // The fields are not padded, so month 3 appears as "3", unlike the zero-padded form of
        // SqlLiteral.
        str.Format("%d-%d-%d", pts->year, pts->month, pts->day);
        return str;
    }
    default:
        return str;
    }
}

void CArchiveRecord::FillColumnMap(const char* pszOrder) const
{
    const std::vector<const ArchiveField*> order = Order(pszOrder);
    // The value map is rebuilt on every call, but the name array is filled only while empty, so
    // the first call fixes the names and their order.
    m_rs.m_mapColumnValues.RemoveAll();
    for (const ArchiveField* pField : order)
        m_rs.m_mapColumnValues.SetAt(pField->pszName, ValueText(*pField));
    if (m_rs.m_arrColumnNames.GetSize() == 0)
        for (const ArchiveField* pField : order)
            m_rs.m_arrColumnNames.Add(pField->pszName);
}

void CArchiveRecord::CheckTimestamps(const char* pszNames) const
{
    for (const CString& name : SplitNames(pszNames))
    {
        // Each named column must be a timestamp; a corrected value stays corrected in memory and
        // the column is also marked NULL in the recordset.
        TIMESTAMP_STRUCT& ts = Time(name);
        if (!ValidateTimestamp(&ts))
            m_rs.SetFieldNull(&ts);
    }
}

void CArchiveRecord::CheckTexts(const char* pszChecks) const
{
    // "COLUMN:Label;COLUMN:Label"
    const CString strChecks(pszChecks ? pszChecks : "");
    int nStart = 0;
    while (nStart < strChecks.GetLength())
    {
        int nEnd = strChecks.Find(';', nStart);
        if (nEnd < 0)
            nEnd = strChecks.GetLength();
        const CString strItem = strChecks.Mid(nStart, nEnd - nStart);
        const int nColon = strItem.Find(':');
        // Items without a colon, with a leading colon or empty (from ";;") are skipped; the text
        // after the colon is passed as the label.
        if (nColon > 0)
        {
            CString& strText = Text(strItem.Left(nColon));
            if (!IsValidTextChar(strText, strItem.Mid(nColon + 1), 0))
                strText = m_rs.FilterText(strText, 0);
        }
        nStart = nEnd + 1;
    }
}

void CArchiveRecord::MarkBinary(const char* pszName) const
{
    CLongBinary& value = Binary(pszName);
    // A length without a handle, or a handle with length 0, both count as empty.
    const bool bEmpty = value.m_dwDataLength == 0 || value.m_hData == nullptr;
    m_rs.SetFieldNull(&value, bEmpty ? TRUE : FALSE);
    m_rs.SetFieldDirty(&value);
}

void CArchiveRecord::Serialize(CArchive& ar, const ArchiveLayout& layout,
                               const std::function<void()>& afterRead) const
{
    const std::vector<const ArchiveField*> order = Order(layout.pszOrder);
    // Storing writes the full order with no gates, so every gated column is present in the written
    // record.
    if (ar.IsStoring())
    {
        for (const ArchiveField* pField : order)
            Write(ar, *pField);
        if (layout.bCheckAfterStore)
            CheckTimestamps(layout.pszTimestampChecks);
        return;
    }

    // A record older than pszRecordVersion reads nothing from the archive: its fields are emptied,
    // or kept as they are with bKeepWhenOld.
    if (layout.pszRecordVersion && !m_rs.CompareVersion(layout.pszRecordVersion, ">="))
    {
        if (!layout.bKeepWhenOld)
            for (const ArchiveField* pField : order)
                Empty(*pField);
    }
    else
    {
        // The default of each column a gate holds back, or nullptr when the column is read.
        std::vector<std::pair<const ArchiveField*, const char*>> skipped;
        // A gate whose comparison fails holds back its columns; if a column sits in several
        // failing gates, find_if below uses the first one's default.
        for (const ArchiveGate& gate : layout.gates)
            if (!m_rs.CompareVersion(gate.pszVersion, gate.pszOp))
                for (const ArchiveField* pField : Range(layout.pszOrder, gate.pszColumns))
                    skipped.emplace_back(pField, gate.pszDefault);
        for (const ArchiveField* pField : order)
        {
            auto it = std::find_if(skipped.begin(), skipped.end(),
                                   [&](const auto& entry) { return entry.first == pField; });
            // The archive is read only for columns no gate holds back, so the field sequence must
            // match what the writer produced for that version.
            if (it == skipped.end())
                Read(ar, *pField);
            else
                SetDefault(*pField, it->second);
        }
    }
    // The text checks, trimming and afterRead also run after an old record was emptied or kept.
    CheckTexts(layout.pszTextChecks);
    for (const CString& name : SplitNames(layout.pszTrimRight))
        Text(name).TrimRight();
    if (afterRead)
        afterRead();
    // The column map is filled before the timestamp checks, so it holds the timestamp texts as
    // loaded, not as corrected.
    if (layout.bColumnMap)
        FillColumnMap(layout.pszMapOrder ? layout.pszMapOrder : layout.pszOrder);
    CheckTimestamps(layout.pszTimestampChecks);
}

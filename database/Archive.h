#pragma once
// The transfer archive's record forms and the machinery the record classes share to write and read
// their rows: one column list per class gives the fields; where a class's records are regular, a
// layout (record order, version gates with their defaults, checks) is data, and the classes with
// real logic call the same field operations by hand.

#include "database/CExtRecordset.h"
#include "database/ColumnList.h"
#include "framework/core/CArchive.h"
#include "framework/core/CArray.h"

#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

using CByteArray = CArray<BYTE, BYTE>;

// A timestamp as its seven fields in 16 bytes: year (signed), month, day, hour, minute, second
// (WORD each), fraction (DWORD).
void WriteTimestamp(CArchive& ar, const TIMESTAMP_STRUCT& ts);
void ReadTimestamp(CArchive& ar, TIMESTAMP_STRUCT& ts);
// A long binary as a DWORD length and the bytes. Reading frees the old data first; a length of 0
// leaves the value without data. Throws CMemoryException when the memory cannot be had.
void WriteLongBinary(CArchive& ar, const CLongBinary& value);
void ReadLongBinary(CArchive& ar, CLongBinary& value);
// A byte array as an element count (CArchive::WriteCount) and the bytes.
void WriteByteArray(CArchive& ar, const CByteArray& bytes);
void ReadByteArray(CArchive& ar, CByteArray& bytes);
// Reads one archive text into str, keeping at most nMaxLength characters (the column's bound size).
void ReadBoundString(CArchive& ar, CString& str, int nMaxLength);
// The text check of loaded texts. It accepts every text.
BOOL IsValidTextChar(const CString& strText, const char* pszLabel, int nOption);
// Replaces every occurrence of a one-character text by another; nothing when any is empty.
void ReplaceAll(CString& strText, const CString& strFind, const CString& strReplace);
// Corrects an impossible timestamp in place; TRUE when nothing had to be corrected, FALSE for NULL.
BOOL ValidateTimestamp(TIMESTAMP_STRUCT* pts);

// Renders a value of a parameter list as an SQL literal: texts (numbers included) and timestamps
// as string literals with every quote doubled, NULL as NULL.
CString SqlLiteral(const CDBParamList::Value& value);
// A filter with its "?" markers replaced by the literals of its values, in order; markers inside
// quoted names or literals are left alone.
CString RenderFilter(const CString& strFilter, const CDBParamList& params);

// One column of a record: name, kind, bound size and the member that holds it.
struct ArchiveField
{
    const char* pszName;
    ColumnKind kind;
    int nSize;
    void* pv;
};

#define KV_ARFIELD_(kind, name, size, member) ArchiveField{#name, KV_COLKIND_##kind, size, &member},
// The fields of the current object's column list, for use inside a member function.
#define KV_ARCHIVE_FIELDS(LIST)                                                                    \
    std::initializer_list<ArchiveField>                                                            \
    {                                                                                              \
        LIST(KV_ARFIELD_)                                                                          \
    }

// A version gate: the columns (one name, or "FIRST..LAST" in record order) are read only when the
// archive's version compares with pszVersion by pszOp; otherwise nothing is read for them and they
// get pszDefault: nullptr keeps the value, "" empties it, "#v" sets the number's value v, any
// other text is set as the column's text.
struct ArchiveGate
{
    const char* pszColumns;
    const char* pszVersion;
    const char* pszDefault = "";
    const char* pszOp = ">=";
};

// How a regular class's record differs from the plain one (every column in bind order both ways).
struct ArchiveLayout
{
    // The record order: names separated by blanks, or moves applied to the bind order ("@A<B" puts
    // A just before B, "@A>B" just after it); nullptr is the bind order.
    const char* pszOrder = nullptr;
    std::span<const ArchiveGate> gates = {}; // per-column gates, in record order
    const char* pszRecordVersion = nullptr;  // the whole record is read only from this version...
    bool bKeepWhenOld = false;               // ...otherwise kept as it is (else emptied)
    const char* pszTimestampChecks = ""; // timestamps set NULL when ValidateTimestamp corrects them
    const char* pszTextChecks = "";      // "COLUMN:Label;COLUMN:Label"
    const char* pszTrimRight = "";       // texts whose trailing blanks go
    bool bColumnMap = false;             // fill m_mapColumnValues and m_arrColumnNames
    const char* pszMapOrder = nullptr;   // the map's order when not the record order
    bool bCheckAfterStore = false;       // the timestamp checks also run after storing
};

class CArchiveRecord
{
public:
    CArchiveRecord(CExtRecordset& rs, std::initializer_list<ArchiveField> fields);
    CArchiveRecord(CExtRecordset& rs, std::span<const ArchiveField> fields);

    const ArchiveField& Field(const char* pszName) const;
    CString& Text(const char* pszName) const;
    CFormattedNumber& Number(const char* pszName) const;
    TIMESTAMP_STRUCT& Time(const char* pszName) const;
    CLongBinary& Binary(const char* pszName) const;
    std::span<const ArchiveField> Fields() const { return m_fields; }

    // The names of a blank-separated list, a "FIRST..LAST" range of the record order, or the
    // record order itself (pszOrder nullptr: bind order).
    std::vector<const ArchiveField*> Order(const char* pszOrder) const;
    std::vector<const ArchiveField*> Range(const char* pszOrder, const char* pszColumns) const;

    void Write(CArchive& ar, const ArchiveField& field) const;
    void Read(CArchive& ar, const ArchiveField& field) const;
    void Write(CArchive& ar, const char* pszNames) const;
    void Read(CArchive& ar, const char* pszNames) const;
    // Texts "", numbers with empty text; timestamps and binaries are left.
    void Empty(const ArchiveField& field) const;
    void Empty(const char* pszNames) const;
    // pszDefault as in ArchiveGate.
    void SetDefault(const ArchiveField& field, const char* pszDefault) const;
    // The value as the column map holds it (a timestamp as "%d-%d-%d").
    CString ValueText(const ArchiveField& field) const;

    void FillColumnMap(const char* pszOrder) const;
    void CheckTimestamps(const char* pszNames) const;
    void CheckTexts(const char* pszChecks) const;
    // The samples or long binary set NULL when it holds no data, else not NULL; marked dirty.
    void MarkBinary(const char* pszName) const;

    // The regular record: storing writes the columns in the layout's order; loading reads them
    // with the gates, runs the checks, then afterRead (a class's own steps), then the column map.
    void Serialize(CArchive& ar, const ArchiveLayout& layout,
                   const std::function<void()>& afterRead = {}) const;

private:
    CExtRecordset& m_rs;
    std::vector<ArchiveField> m_fields;
};

// Splits a blank-separated list of names.
std::vector<CString> SplitNames(const char* pszNames);

// The table name a block carries: the owner prefix (up to and including the first ".") removed,
// KV_LITH_CARB_TEX (any case) written in full.
CString ArchiveTableName(const CString& strTable);
// Fields 1 to 4 of a block: marker, table, delete statement (or "DELETE"), mode.
void WriteBlockHeader(CExtRecordset& rs, CArchive& ar, BOOL bInsert);
// The most records one block can count.
inline constexpr int kMaxBlockRecords = 0xFFFF;

// The progress text of an archive goes to its status window through this sink, which the user
// interface installs; the database layer does not know windows. Without a sink nothing is shown.
using ArchiveStatusSink = void (*)(CWnd* pWnd, const char* lpszText);
void SetArchiveStatusSink(ArchiveStatusSink sink);
void ShowArchiveStatus(CWnd* pWnd, const char* lpszText);

// A colour of an archive older than 3.3 that holds "m cold", "vcol" or "cold" becomes "grn".
void ConvertOldColdColour(CString& strColor);

// The data-model version of the records this system writes: every column a version gate holds
// back is present in them, so a reader loads them with this version.
inline constexpr char kArchiveWriterVersion[] = "2018.0.0.0";

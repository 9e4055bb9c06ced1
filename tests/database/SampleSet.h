/*
 * Declares a test record set over one table, with every column kind listed once in an X-macro
 * list. That list drives the declared members, their initialisation, the field exchange and the
 * column descriptions. Two hooks count their own calls for the tests to read.
 */
#pragma once
// A record class of every column kind, written the way the table classes are.

#include "database/ColumnList.h"

// Each entry gives a kind, a column name, a size and the member bound to it. All four macro uses
// below take this one list.
#define KV_SAMPLE_COLUMNS(X)                                                                       \
    X(TEXT, UWI, 40, m_UWI)                                                                        \
    X(TEXT, NAME, 255, m_NAME)                                                                     \
    X(NUMBER, TOP_DEPTH, 2, m_TOP_DEPTH)                                                           \
    X(NUMTEXT, ALIGNMENT, 3, m_ALIGNMENT)                                                          \
    X(TIMESTAMP, SPUD_DATE, 0, m_SPUD_DATE)                                                        \
    X(SAMPLES, DIGITS, 0, m_DIGITS)                                                                \
    X(LONGBINARY, IMAGE, 0, m_IMAGE)

class CSampleSet : public CExtRecordset
{
public:
    // The table name defaults to KV_SAMPLE. GetDefaultSQL returns it as the whole statement, so
    // the set opens on whatever table is passed.
    explicit CSampleSet(CDatabase* pDatabase = nullptr, const CString& strTable = "KV_SAMPLE")
        : CExtRecordset(pDatabase),
          m_strTable(strTable){KV_INIT_COLUMNS(KV_SAMPLE_COLUMNS)} KV_DECLARE_COLUMNS(
              KV_SAMPLE_COLUMNS) void DoFieldExchange(CFieldExchange * pFX) override{
              KV_EXCHANGE_COLUMNS(pFX, KV_SAMPLE_COLUMNS)} CString GetDefaultSQL() override
    {
        return m_strTable;
    }
    CString GetDefaultConnect() override { return "ODBC;DSN=KORVELIN;"; }
    std::span<const ColumnDesc> GetColumnDescs() const override
    {
        // The static array is built on the first call and shared by every instance, so the
        // returned span stays valid after this returns.
        static const ColumnDesc descs[] = KV_COLUMN_DESCS(KV_SAMPLE_COLUMNS);
        return descs;
    }

    // Hooks counted for the tests.
    void OnClearFields() override { ++m_nClearFields; }
    void OnAfterMove() override { ++m_nAfterMoves; }
    // Counters start at zero for each object, so a test reads only its own set's calls.
    int m_nClearFields = 0;
    int m_nAfterMoves = 0;

private:
    CString m_strTable;
};

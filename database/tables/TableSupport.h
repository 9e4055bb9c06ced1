#pragma once
// What the table record classes share beyond their base: the default connection text and the
// numbering of rows by the highest stored ID.

#include "database/CExtRecordset.h"
#include "database/ColumnList.h"

#include <span>

inline constexpr const char KV_DEFAULT_CONNECT[] = "ODBC;DSN=KORVELIN;";

// What every table class declares the same way, from its column list and its table name: the
// column members, their exchange, the table, the default connection and the column descriptions.
#define KV_RECORD_CLASS(LIST, TABLE)                                                               \
    KV_DECLARE_COLUMNS(LIST)                                                                       \
    void DoFieldExchange(CFieldExchange* pFX) override { KV_EXCHANGE_COLUMNS(pFX, LIST); }         \
    CString GetDefaultSQL() override { return TABLE; }                                             \
    CString GetDefaultConnect() override { return KV_DEFAULT_CONNECT; }                            \
    std::span<const ColumnDesc> GetColumnDescs() const override                                    \
    {                                                                                              \
        static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(LIST);                               \
        return s_columns;                                                                          \
    }

// Opens maxSet (a record set whose one column is MAX(ID), already given its connection and
// filter) and sets id to the highest ID plus 1, or 1 when the rows of the filter hold none.
// Returns FALSE with id unchanged when the set cannot be opened (no connection), and when a
// database error occurs; that error is shown in a task-modal warning box. A lost connection is
// not shown but thrown on (CDBException), so that the operation that asked for the ID tells it
// in its own words, once. Closes maxSet.
BOOL AssignNextIDFrom(CExtRecordset& maxSet, const CFormattedNumber& maxID, CFormattedNumber& id);

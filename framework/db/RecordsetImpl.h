#pragma once
// Private to framework/db: the state behind a CRecordset and the field-exchange work of the RFX_
// functions.

#include "framework/db/OdbcApi.h"
#include "framework/db/OdbcParams.h"

#include "framework/db/CRecordset.h"
#include "framework/db/OdbcHandle.h"

#include <optional>
#include <vector>

enum class FieldKind
{
    Text,
    Date,
    LongBinary
};

struct BoundField
{
    CString strName;
    FieldKind kind = FieldKind::Text;
    void* pv = nullptr;
    int nMaxLength = 0;
    int nResultColumn = 0; // 1-based column of the result set
    bool bNull = true;     // the value is NULL (fetched NULL, AddNew, or SetFieldNull)
    bool bDirty = false;   // marked for writing by SetFieldDirty / SetFieldNull
    bool bSetNull = false; // SetFieldNull(TRUE) since the last fetch, AddNew or Edit
    bool bWrite = false;   // decided by the update pass
    // The value when AddNew or Edit began, to see what changed.
    CString strSaved;
    TIMESTAMP_STRUCT tsSaved{};
    // Key columns: the value as fetched, for the searched UPDATE and DELETE.
    bool bKey = false;
    std::optional<CString> strKeyText;
    TIMESTAMP_STRUCT tsKey{};
};

struct CRecordset::Impl
{
    COdbcHandle stmt;
    COdbcParamBinding filterBinding;
    std::vector<BoundField> fields;
    std::vector<CODBCFieldInfo> columns;          // as described by the driver (1-based index - 1)
    std::vector<std::optional<CString>> rowTexts; // texts read by GetFieldValue for unbound columns
    bool bKeysLoaded = false;
    bool bHasKey = false;
    bool bCatalogue = false;
    bool bRefetchAfterAdd = false;
    CString strOpenSQL;  // the Open argument, for Requery
    int nNextColumn = 0; // while listing fields

    SQLHSTMT Handle() const { return stmt.Get(); }
};

// What the RFX_ functions reach inside a record set.
class CRecordsetAccess
{
public:
    static void Exchange(CFieldExchange* pFX, const char* szName, FieldKind kind, void* pv,
                         int nMaxLength);
};

#include "import/RecordImportCore.h"

#include "database/DatabaseErrors.h"
#include "database/tables/CoreTables.h"
#include "database/tables/WellTables.h"
#include "framework/core/UiHooks.h"
#include "framework/db/CDatabase.h"
#include "lasfile/CLas3.h"

#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>

namespace
{
constexpr const char kImportedSuccessfully[] = "Imported Successfully.";
constexpr const char kImportFailed[] = "Import Failed.";

// The fields an import fills from the LAS values, by name, and the required ones in the order
// they are checked. Everything else the record class has stays as AddNew left it.
template <class TSet> struct ImportFields
{
    std::vector<std::pair<const char*, CString TSet::*>> text;
    std::vector<std::pair<const char*, CFormattedNumber TSet::*>> numbers;
    struct Required
    {
        const char* pszField;
        const char* pszMessage;
    };
    std::vector<Required> required;
};

const ImportFields<CWellCoreSet>& CoreFields()
{
    using S = CWellCoreSet;
    static const ImportFields<S> fields{
        {{"ID", &S::m_ID},
         {"FORMATION", &S::m_FORMATION},
         {"CORING_COMPANY", &S::m_CORING_COMPANY},
         {"CORING_REPS", &S::m_CORING_REPS},
         {"BIT_MAKE", &S::m_BIT_MAKE},
         {"BIT_TYPE", &S::m_BIT_TYPE},
         {"BIT_SERIAL_NO", &S::m_BIT_SERIAL_NO},
         {"REMARK", &S::m_REMARK}},
        {{"TOP_DEPTH", &S::m_TOP_DEPTH},
         {"BASE_DEPTH", &S::m_BASE_DEPTH},
         {"RECOVERED_AMOUNT", &S::m_RECOVERED_AMOUNT},
         {"DIAMETER", &S::m_DIAMETER},
         {"BIT_OUTSIDE_DIAM", &S::m_BIT_OUTSIDE_DIAM},
         {"HOLE_SIZE", &S::m_HOLE_SIZE}},
        {{"ID", "The Core ID field cannot be null."},
         {"TOP_DEPTH", "The Core Top depth field cannot be null."},
         {"BASE_DEPTH", "The Core Base depth field cannot be null."},
         {"RECOVERED_AMOUNT", "The Core Recovered Amount field cannot be null."}}};
    return fields;
}

const ImportFields<CFormationSet>& FormationFields()
{
    using S = CFormationSet;
    static const ImportFields<S> fields{{{"FORMATION", &S::m_FORMATION},
                                         {"FORMATION_GROUP", &S::m_FORMATION_GROUP},
                                         {"MEMBER", &S::m_MEMBER},
                                         {"SHORT_GROUP", &S::m_SHORT_GROUP},
                                         {"SHORT_FORMATION", &S::m_SHORT_FORMATION},
                                         {"SHORT_MEMBER", &S::m_SHORT_MEMBER},
                                         {"BOUNDARY_TYPE", &S::m_BOUNDARY_TYPE},
                                         {"EVALUATION", &S::m_EVALUATION},
                                         {"CONCLUSION", &S::m_CONCLUSION}},
                                        {{"PROGNOSIS_TOP_TVD", &S::m_PROGNOSIS_TOP_TVD},
                                         {"SAMPLE_TOP_MD", &S::m_SAMPLE_TOP_MD},
                                         {"SAMPLE_TOP_TVD", &S::m_SAMPLE_TOP_TVD},
                                         {"LOG_TOP_MD", &S::m_LOG_TOP_MD},
                                         {"LOG_TOP_TVD", &S::m_LOG_TOP_TVD},
                                         {"THICKNESS", &S::m_THICKNESS},
                                         {"TVD_THICKNESS", &S::m_TVD_THICKNESS}},
                                        {{"FORMATION", "The Formation field cannot be null."}}};
    return fields;
}

const ImportFields<CGeologyDescTextSet>& DescriptionFields()
{
    using S = CGeologyDescTextSet;
    static const ImportFields<S> fields{{{"HEADING", &S::m_HEADING},
                                         {"TEXT", &S::m_TEXT},
                                         {"LONG_HEADING", &S::m_LONG_HEADING},
                                         {"LONG_TEXT", &S::m_LONG_TEXT},
                                         {"PL_ROCK_TYPE", &S::m_PL_ROCK_TYPE},
                                         {"PL_ROCK_MODIFIER", &S::m_PL_ROCK_MODIFIER},
                                         {"PL_ROCK_COLOR", &S::m_PL_ROCK_COLOR}},
                                        {{"TOP_DEPTH", &S::m_TOP_DEPTH},
                                         {"BASE_DEPTH", &S::m_BASE_DEPTH},
                                         {"ROCK_PCT", &S::m_ROCK_PCT}},
                                        {{"TOP_DEPTH", "The field TOP_DEPTH cannot be null."},
                                         {"BASE_DEPTH", "The field BASE_DEPTH cannot be null."},
                                         {"HEADING", "The field HEADING cannot be null."}}};
    return fields;
}

// Assigns a value to the named field when the import fills it; returns whether it did.
template <class TSet>
bool AssignField(TSet& set, const ImportFields<TSet>& fields, const CString& strField,
                 const CString& strValue)
{
    for (const auto& [pszName, member] : fields.text)
    {
        if (strField.CompareNoCase(pszName) == 0)
        {
            set.*member = strValue;
            return true;
        }
    }
    for (const auto& [pszName, member] : fields.numbers)
    {
        if (strField.CompareNoCase(pszName) == 0)
        {
            (set.*member).SetNumberText(strValue);
            return true;
        }
    }
    return false;
}

// The message of the first required field that is still empty, or nullptr.
template <class TSet>
const char* FindMissingField(const TSet& set, const ImportFields<TSet>& fields)
{
    for (const auto& required : fields.required)
    {
        for (const auto& [pszName, member] : fields.text)
            if (std::strcmp(pszName, required.pszField) == 0 && (set.*member).IsEmpty())
                return required.pszMessage;
        for (const auto& [pszName, member] : fields.numbers)
            if (std::strcmp(pszName, required.pszField) == 0 && (set.*member).m_strText.IsEmpty())
                return required.pszMessage;
    }
    return nullptr;
}

// Removes the well's stored descriptions of one kind, inside the import's transaction. A sample
// description's kind is empty, which the record class stores as NULL.
void DeleteDescriptions(CDatabase& db, const CString& strUwi, RecordImportKind kind)
{
    CDBParamList params;
    params.AddText(strUwi);
    CString strSQL = "DELETE FROM \"KV_GEOLOGY_DESC_TEXT\" WHERE \"UWI\" = ? AND ";
    if (kind == RecordImportKind::CoreDescriptions)
        strSQL += "\"DESC_TYPE\" = ?";
    else
        strSQL += "(\"DESC_TYPE\" IS NULL OR \"DESC_TYPE\" = ?)";
    params.AddText(GetDescriptionType(kind));
    db.ExecuteSQL(strSQL, params);
}

// Whether a core import would replace a core the well already has: some row's core ID (read as
// the import reads it) names a stored core of the well. Throws CDBException.
bool ReplacesStoredCores(const RecordImportRequest& request)
{
    CLas3& las = *request.pLas;
    las.m_strSection = request.strSection; // the model reads rows of the current section
    CString strSection = request.strSection;
    std::set<std::string> importedIds;
    const int nRows = las.GetRowCount(strSection);
    for (int nRow = 0; nRow < nRows; ++nRow)
    {
        if (las.GetValue(strSection, nRow, -1).IsEmpty())
            break;
        for (size_t k = 0; k < request.lasColumns.size(); ++k)
            if (FindMappedField(request.fields, request.lasColumns[k]).CompareNoCase("ID") == 0)
                importedIds.insert(las.GetValue(strSection, nRow, static_cast<int>(k)).Str());
    }
    if (importedIds.empty())
        return false;
    CWellCoreSet stored(nullptr);
    stored.m_pDatabase = request.pDatabase;
    stored.m_strFilter = "\"UWI\" = ?";
    stored.m_params.AddText(request.strUwi);
    stored.Open(CRecordset::snapshot, nullptr, CRecordset::readOnly);
    bool bReplaces = false;
    for (; !bReplaces && !stored.IsEOF(); stored.MoveNext())
        bReplaces = importedIds.count(stored.m_ID.Str()) > 0;
    stored.Close();
    return bReplaces;
}

void DeleteCore(CDatabase& db, const CString& strUwi, const CString& strId)
{
    CDBParamList params;
    params.AddText(strUwi);
    params.AddText(strId);
    db.ExecuteSQL("DELETE FROM \"KV_WELL_CORE\" WHERE \"UWI\" = ? AND \"ID\" = ?", params);
}

// Ends a row's transaction after a failure; a rollback that fails itself changes nothing more.
void RollbackQuietly(CDatabase& db)
{
    try
    {
        db.Rollback();
    }
    catch (const CDBException&)
    {
    }
}

// Leaves a pending AddNew after a failure; on a lost session that can fail too, and the failure
// that caused it is the one reported.
void CancelQuietly(CRecordset& set)
{
    try
    {
        if (set.GetEditMode() != CRecordset::noMode)
            set.CancelUpdate();
    }
    catch (const CDBException&)
    {
    }
}

template <class TSet>
RecordImportResult ImportRows(const RecordImportRequest& request, TSet& set,
                              const ImportFields<TSet>& fields)
{
    RecordImportResult result;
    CDatabase& db = *request.pDatabase;
    CLas3& las = *request.pLas;
    const RecordImportKind kind = request.kind;
    const bool bDescriptions =
        kind == RecordImportKind::SampleDescriptions || kind == RecordImportKind::CoreDescriptions;
    // An import that removes stored rows runs as one transaction, so a failure part way keeps
    // neither its new rows nor the loss of the old ones. One that only adds rows commits each row.
    std::optional<CTransactionGuard> whole;
    const char* pszMissingField = nullptr;
    std::optional<CDBException> error;
    try
    {
        result.bAllOrNothing =
            bDescriptions || (kind == RecordImportKind::Cores && ReplacesStoredCores(request));
        if (result.bAllOrNothing)
            whole.emplace(db);
        if (bDescriptions)
            DeleteDescriptions(db, request.strUwi, kind);

        // A filter that selects no row: the set is only used to add rows, so it reads none (the
        // descriptions of every well included) and has no stored row to go back to.
        set.m_pDatabase = &db;
        set.m_strFilter = "\"UWI\" = ?";
        set.m_params.AddText("");
        set.Open(CRecordset::snapshot, nullptr, CRecordset::none);

        las.m_strSection = request.strSection;
        CString strSection = request.strSection;
        const int nRows = las.GetRowCount(strSection);
        for (int nRow = 0; nRow < nRows; ++nRow)
        {
            // A row with no text at all ends the section.
            if (las.GetValue(strSection, nRow, -1).IsEmpty())
                break;

            if (!whole)
                db.BeginTrans();
            set.AddNew();
            set.m_UWI = request.strUwi;
            if constexpr (std::is_same_v<TSet, CGeologyDescTextSet>)
                set.m_DESC_TYPE = GetDescriptionType(kind);

            // Values are taken column by column from the model, so a value can hold any
            // character, the delimiter included, without moving the ones after it.
            for (size_t k = 0; k < request.lasColumns.size(); ++k)
            {
                const CString strField = FindMappedField(request.fields, request.lasColumns[k]);
                if (strField.IsEmpty())
                    continue;
                const CString strValue = las.GetValue(strSection, nRow, static_cast<int>(k));
                if (!AssignField(set, fields, strField, strValue))
                    continue;
                if constexpr (std::is_same_v<TSet, CWellCoreSet>)
                {
                    if (strField.CompareNoCase("ID") == 0)
                        DeleteCore(db, request.strUwi, strValue);
                }
            }

            if (const char* pszMissing = FindMissingField(set, fields))
            {
                set.CancelUpdate();
                result.bFailed = true;
                result.strReason = pszMissing;
                pszMissingField = pszMissing;
                break;
            }
            if constexpr (std::is_same_v<TSet, CFormationSet>)
            {
                // Without a number the top would be stored with no ID; the failure was shown.
                if (!set.AssignNextID())
                {
                    set.CancelUpdate();
                    if (!whole)
                        RollbackQuietly(db);
                    result.bFailed = true;
                    break;
                }
            }
            set.Update();
            if (!whole)
                db.CommitTrans();
            ++result.nStored;
        }
        // A replacing import that found no row to store would only remove the stored ones while
        // it says it failed: it keeps them instead.
        if (whole && !result.bFailed && result.nStored == 0)
            result.bFailed = true;
        if (whole && !result.bFailed)
            whole->Commit();
    }
    catch (const CDBException& e)
    {
        CancelQuietly(set);
        result.bFailed = true;
        result.bConnectionLost = e.IsConnectionLost();
        result.strReason = DatabaseErrorText(e);
        error = e;
    }
    // Rolled back before any box is shown, so no box waits while the import holds locks. A
    // rollback that fails itself (the session is gone) leaves nothing committed either.
    if (!whole)
        RollbackQuietly(db);
    whole.reset();
    // The error of an import that keeps nothing is told once, in its closing box; an import that
    // keeps the rows before it shows the error on its own, then says that it failed. A lost
    // connection is told once either way, in the closing box: the box of the error would only say
    // the same before it.
    if (!result.bAllOrNothing)
    {
        if (pszMissingField)
            ::MessageBox(nullptr, pszMissingField, "System Message", MB_ICONERROR);
        if (error && !result.bConnectionLost)
            ::MessageBox(nullptr, DatabaseErrorText(*error), error->m_strStateNativeOrigin, MB_OK);
    }
    if (result.bAllOrNothing && result.bFailed)
        result.nStored = 0;
    if (set.IsOpen())
        set.Close();
    return result;
}
} // namespace

CString FindMappedField(const ImportFieldList& fields, const CString& strLasColumn)
{
    if (strLasColumn.IsEmpty())
        return CString();
    for (const ImportFieldMapping& mapping : fields)
        if (mapping.strLasColumn == strLasColumn)
            return mapping.strField;
    return CString();
}

CString GetDescriptionType(RecordImportKind kind)
{
    return kind == RecordImportKind::CoreDescriptions ? "C" : "";
}

RecordImportResult RunRecordImport(const RecordImportRequest& request)
{
    RecordImportResult result;
    if (request.pDatabase == nullptr || request.pLas == nullptr)
        return result;
    switch (request.kind)
    {
    case RecordImportKind::Cores:
    {
        CWellCoreSet set(nullptr);
        result = ImportRows(request, set, CoreFields());
        break;
    }
    case RecordImportKind::FormationTops:
    {
        CFormationSet set(nullptr);
        result = ImportRows(request, set, FormationFields());
        break;
    }
    case RecordImportKind::SampleDescriptions:
    case RecordImportKind::CoreDescriptions:
    {
        CGeologyDescTextSet set(nullptr);
        result = ImportRows(request, set, DescriptionFields());
        break;
    }
    }
    // An import that stopped early, or stored nothing, never reports success.
    const bool bSuccess = result.nStored > 0 && !result.bFailed;
    CString strText = bSuccess ? kImportedSuccessfully : kImportFailed;
    if (result.bFailed && result.bAllOrNothing)
        strText = ImportFailedText(kImportFailed, result.strReason);
    else if (result.bConnectionLost)
        strText += "\n" + result.strReason;
    ::MessageBox(nullptr, strText, "Database Message",
                 result.bConnectionLost ? MB_ICONERROR : MB_ICONINFORMATION);
    return result;
}

CString ImportFailedText(const char* pszFailed, const CString& strReason)
{
    return CString(pszFailed) + (strReason.IsEmpty() ? "" : "\n" + strReason) +
           "\nNothing was changed: the stored rows are as they were before the import.";
}

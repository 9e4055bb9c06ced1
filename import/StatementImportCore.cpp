#include "import/StatementImportCore.h"

#include "database/CExtRecordset.h"
#include "database/DatabaseErrors.h"
#include "database/DateHelpers.h"
#include "database/TableFactory.h"
#include "framework/core/UiHooks.h"
#include "framework/db/CDatabase.h"
#include "lasfile/CLas3.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace
{
bool IsTestNumber(const CString& strColumn)
{
    return strColumn.CompareNoCase("TEST_NO") == 0;
}

bool IsKeyColumn(const CStringArray& keys, const CString& strColumn)
{
    for (INT_PTR i = 0; i < keys.GetSize(); ++i)
        if (keys[i].CompareNoCase(strColumn) == 0)
            return true;
    return false;
}

const ImportFieldMapping* FindFieldRow(const ImportFieldList& fields, const CString& strField)
{
    for (const ImportFieldMapping& mapping : fields)
        if (mapping.strField.CompareNoCase(strField) == 0)
            return &mapping;
    return nullptr;
}

// The statement parameter of one value for a column of that type. An empty value and the text
// NULL are NULL; a date is read by the LAS column's format, and one that cannot be read is NULL
// rather than a made-up date; any other non-text value is sent as its text for the database to
// convert to the column's type (and to refuse when it cannot).
CDBParamList::Value MakeValue(const CODBCFieldInfo& info, const CString& strValue,
                              const Clas3Definition* pDefinition)
{
    CDBParamList::Value value;
    const bool bText = IsTextSqlType(info.m_nSQLType);
    const bool bTimestamp = IsTimestampSqlType(info.m_nSQLType);
    value.nSqlType = bText ? SQL_VARCHAR : bTimestamp ? SQL_TIMESTAMP : info.m_nSQLType;
    if (strValue.IsEmpty() || strValue == "NULL")
        return value;
    if (bText)
    {
        value.kind = CDBParamList::Kind::Text;
        value.strText = strValue;
    }
    else if (bTimestamp)
    {
        TIMESTAMP_STRUCT ts{};
        if (ParseDateString(strValue, ts, pDefinition ? pDefinition->m_strFormat : CString()))
        {
            ts.hour = ts.minute = ts.second = 0;
            ts.fraction = 0;
            value.kind = CDBParamList::Kind::Timestamp;
            value.ts = ts;
        }
    }
    else
    {
        value.kind = CDBParamList::Kind::Text;
        value.strText = strValue;
        value.nColumnSize = info.m_nPrecision;
        value.nDecimalDigits = info.m_nScale;
    }
    return value;
}

// The value as the delete box shows it: an SQL literal with its quotes doubled.
CString DisplayValue(const CDBParamList::Value& value)
{
    switch (value.kind)
    {
    case CDBParamList::Kind::Null:
        return "NULL";
    case CDBParamList::Kind::Timestamp:
    {
        CString strDate;
        strDate.Format("'%04d-%02d-%02d'", value.ts.year, value.ts.month, value.ts.day);
        return strDate;
    }
    default:
    {
        CString strText = value.strText;
        strText.Replace("'", "''");
        return "'" + strText + "'";
    }
    }
}

struct ColumnSource
{
    const Clas3Column* pColumn = nullptr;
    const Clas3Definition* pDefinition = nullptr;
};

// The data-set column named by a mapped LAS name (any case) and the definition at its position.
ColumnSource FindLasColumn(const Clas3ColumnSet& data, const Clas3DefinitionSet& definitions,
                           const CString& strName)
{
    ColumnSource source;
    for (INT_PTR j = 0; j < data.GetSize(); ++j)
    {
        if (data[j]->m_strMnem.CompareNoCase(strName) == 0)
        {
            source.pColumn = data[j];
            source.pDefinition = j < definitions.GetSize() ? definitions[j] : nullptr;
            break;
        }
    }
    return source;
}

// The result-set columns of the target table, read from an object of its record class; FALSE when
// no class serves the table. Only the result's description is wanted: the query's condition is
// false whatever the row, so the server reads no row of the table and the driver fetches none,
// however large the table is. Throws CDBException.
BOOL ReadTargetColumns(CDatabase& db, const CString& strTable, std::vector<CODBCFieldInfo>& columns)
{
    std::unique_ptr<CExtRecordset> pSet(CreateRecordsetForTable(strTable));
    if (!pSet)
        return FALSE;
    pSet->m_pDatabase = &db;
    pSet->m_strFilter = "1 = 0";
    pSet->Open(CRecordset::snapshot, nullptr, CRecordset::none);
    const short nFields = pSet->GetODBCFieldCount();
    for (short i = 0; i < nFields; ++i)
    {
        CODBCFieldInfo info;
        pSet->GetODBCFieldInfo(i, info);
        columns.push_back(info);
    }
    pSet->Close();
    return TRUE;
}

} // namespace

BOOL GetStatementKeyColumns(int nDataType, CStringArray& arrKeyColumns)
{
    switch (nDataType)
    {
    case 1:
        arrKeyColumns.RemoveAll();
        arrKeyColumns.Add("ID");
        return TRUE;
    case 2:
        arrKeyColumns.RemoveAll();
        arrKeyColumns.Add("DIR_SURVEY_ID");
        return TRUE;
    case 5:
    case 6:
        arrKeyColumns.RemoveAll();
        arrKeyColumns.Add("RUN_NO");
        arrKeyColumns.Add("TEST_NO");
        return TRUE;
    default:
        return FALSE;
    }
}

Clas3ColumnSet* FindDataSetByName(const Clas3DataSection* pFamily, const CString& strName)
{
    if (pFamily == nullptr)
        return nullptr;
    for (const auto& set : pFamily->m_dataSets)
        for (const auto& column : *set)
            if (column->m_strDataSection == strName)
                return set.get();
    return nullptr;
}

Clas3DefinitionSet* FindDefinitionSetByName(const Clas3DataSection* pFamily, const CString& strName)
{
    if (pFamily == nullptr)
        return nullptr;
    for (const auto& set : pFamily->m_definitionSets)
        for (const auto& definition : *set)
            if (definition->m_strSection == strName)
                return set.get();
    return nullptr;
}

bool IsTextSqlType(int nSqlType)
{
    // SQL_CHAR, SQL_VARCHAR, SQL_LONGVARCHAR and their wide forms.
    return nSqlType == 1 || nSqlType == 12 || nSqlType == -1 || nSqlType == -8 || nSqlType == -9 ||
           nSqlType == -10;
}

bool IsTimestampSqlType(int nSqlType)
{
    // SQL_TIMESTAMP of ODBC 2 and SQL_TYPE_TIMESTAMP of ODBC 3.
    return nSqlType == 11 || nSqlType == 93;
}

StatementImportResult RunStatementImport(const StatementImportRequest& request, CString& strGroup,
                                         CString& strTestNo)
{
    StatementImportResult result;
    if (request.pDatabase == nullptr || request.pLas == nullptr)
        return result;
    CDatabase& db = *request.pDatabase;
    CLas3& las = *request.pLas;

    las.m_strSection = request.strSection;
    const CString strDefinitionName = las.GetDefinitionName(request.strSection);
    const Clas3ColumnSet* pData =
        FindDataSetByName(las.FindSection(request.strSection), request.strSection);
    const Clas3DefinitionSet* pDefinitions =
        FindDefinitionSetByName(las.FindSection(strDefinitionName), strDefinitionName);
    if (pData == nullptr || pDefinitions == nullptr)
        return result;

    const INT_PTR nRows = pData->IsEmpty() ? 0 : pData->GetAt(0)->m_values.GetSize();
    const CString strTable = CRecordset::QuoteIdentifier(request.strTargetTable);
    std::vector<CODBCFieldInfo> columns;
    bool bColumnsRead = false;
    std::set<std::vector<std::string>> deletedKeys;

    // The rows' statements are made first, and every delete is shown before the transaction
    // starts, so no box waits for the user while the import holds the locks of deleted rows.
    struct Step
    {
        CString strDelete; // empty when the key's stored rows were already deleted
        CString strShown;
        CDBParamList deleteParams;
        CDBParamList insertParams;
    };
    std::vector<Step> steps;
    CString strInsert;
    result.outcome = StatementImportOutcome::Succeeded;
    CString strReason;
    bool bConnectionLost = false; // told as such, with the error icon, as the other imports do
    // Every import replaces stored rows, so all its deletes and inserts are one transaction: a
    // failure anywhere leaves the table exactly as it was. The guard rolls back on any exception.
    std::optional<CTransactionGuard> transaction;
    try
    {
        for (INT_PTR nRow = 0; nRow < nRows; ++nRow)
        {
            // The columns are the same for every row: they are read once, at the first row.
            if (!bColumnsRead)
            {
                if (!ReadTargetColumns(db, request.strTargetTable, columns))
                {
                    result.outcome = StatementImportOutcome::NotRun;
                    return result;
                }
                bColumnsRead = true;
            }

            Step step;
            bool bDataRanOut = false;
            for (const CODBCFieldInfo& info : columns)
            {
                CString strValue;
                const Clas3Definition* pDefinition = nullptr;
                const bool bKey = IsKeyColumn(request.keyColumns, info.m_strName);
                const ImportFieldMapping* pMapping = FindFieldRow(request.fields, info.m_strName);
                if (info.m_strName.CompareNoCase("UWI") == 0)
                {
                    strValue = request.strUwi;
                }
                else if (pMapping != nullptr && !pMapping->strLasColumn.IsEmpty())
                {
                    const ColumnSource source =
                        FindLasColumn(*pData, *pDefinitions, pMapping->strLasColumn);
                    if (source.pColumn != nullptr)
                    {
                        if (nRow >= source.pColumn->m_values.GetSize())
                        {
                            bDataRanOut = true;
                            break;
                        }
                        strValue = source.pColumn->m_values.GetAt(nRow);
                        pDefinition = source.pDefinition;
                    }
                    if (bKey)
                    {
                        if (IsTestNumber(info.m_strName))
                            strTestNo = strValue;
                        else
                            strGroup = strValue;
                    }
                }
                else if (pMapping != nullptr && bKey)
                {
                    strValue = IsTestNumber(info.m_strName) ? strTestNo : strGroup;
                }
                step.insertParams.Add(MakeValue(info, strValue, pDefinition));
            }
            if (bDataRanOut)
                break;

            // The stored rows of the row's key, unless this import already replaced them.
            CString strDelete = "DELETE FROM " + strTable + " WHERE \"UWI\" = ?";
            CString strShown = "DELETE FROM " + request.strTargetTable + " WHERE UWI = ";
            CDBParamList deleteParams;
            deleteParams.AddText(request.strUwi);
            strShown += DisplayValue(deleteParams.GetAt(0));
            std::vector<std::string> key;
            for (INT_PTR k = 0; k < request.keyColumns.GetSize(); ++k)
            {
                const CString& strKey = request.keyColumns[k];
                const CString& strKeyValue = IsTestNumber(strKey) ? strTestNo : strGroup;
                key.push_back(strKeyValue.Str());
                CODBCFieldInfo keyInfo;
                keyInfo.m_strName = strKey;
                keyInfo.m_nSQLType = SQL_VARCHAR;
                for (const CODBCFieldInfo& info : columns)
                    if (info.m_strName.CompareNoCase(strKey) == 0)
                        keyInfo = info;
                CDBParamList::Value value = MakeValue(keyInfo, strKeyValue, nullptr);
                strDelete += " AND " + CRecordset::QuoteIdentifier(keyInfo.m_strName) + " = ?";
                strShown += " AND " + keyInfo.m_strName + " = " + DisplayValue(value);
                deleteParams.Add(std::move(value));
            }
            if (deletedKeys.insert(key).second)
            {
                step.strDelete = strDelete;
                step.strShown = strShown;
                step.deleteParams = std::move(deleteParams);
            }

            if (strInsert.IsEmpty())
            {
                strInsert = "INSERT INTO " + strTable + " (";
                CString strMarkers;
                for (size_t i = 0; i < columns.size(); ++i)
                {
                    if (i > 0)
                    {
                        strInsert += ", ";
                        strMarkers += ", ";
                    }
                    strInsert += CRecordset::QuoteIdentifier(columns[i].m_strName);
                    strMarkers += "?";
                }
                strInsert += ") VALUES (" + strMarkers + ")";
            }
            steps.push_back(std::move(step));
        }

        for (const Step& step : steps)
            if (!step.strDelete.IsEmpty())
                ::MessageBox(nullptr, step.strShown, "", MB_OK);
        if (!steps.empty())
            transaction.emplace(db);
        for (const Step& step : steps)
        {
            if (!step.strDelete.IsEmpty())
            {
                db.ExecuteSQL(step.strDelete, step.deleteParams);
                ++result.nDeletes;
            }
            db.ExecuteSQL(strInsert, step.insertParams);
            ++result.nInserted;
        }
        if (transaction)
            transaction->Commit();
    }
    catch (const CDBException& e)
    {
        result.outcome = StatementImportOutcome::Failed;
        bConnectionLost = e.IsConnectionLost();
        strReason = DatabaseErrorText(e);
    }
    // Rolled back before any box is shown; the error is told once, in the closing box.
    transaction.reset();
    if (result.outcome == StatementImportOutcome::Failed)
    {
        // Nothing of the import stayed.
        result.nInserted = 0;
        result.nDeletes = 0;
        ::MessageBox(nullptr, ImportFailedText("Import Failed", strReason), "Import Message",
                     bConnectionLost ? MB_OK | MB_ICONERROR : MB_OK);
    }
    else
        ::MessageBox(nullptr, "Imported Successfully", "Import Message", MB_OK);
    return result;
}

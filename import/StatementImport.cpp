// The statement imports of the import form: survey groups, surveys, DST jobs and DST periods, one
// inserted row per LAS data row. The form gathers its lists, combos and the application's choices;
// the work is done by RunStatementImport.

#include "import/StatementImportCore.h"

#include "app/CWelvetrixApp.h"
#include "app/CWelvetrixDoc.h"
#include "database/CDynaDatabase.h"
#include "database/DateHelpers.h"
#include "import/CImportView.h"
#include "import/RecordImport.h"

void CImportView::ImportLas3Table()
{
    CWaitCursor wait;
    if (!UpdateData(TRUE))
        return;
    const CWelvetrixApp* pApp = static_cast<CWelvetrixApp*>(AfxGetApp());
    SetInsertColumns();
    StatementImportRequest request;
    request.pDatabase = pApp->m_pDatabase;
    request.pLas = &GetDocument()->m_las;
    request.strSection = pApp->m_strSectionKey;
    request.strUwi = pApp->m_strUwi;
    request.strTargetTable = m_strTargetTable;
    request.keyColumns.Copy(m_arrKeyColumns);
    request.fields = ReadImportFieldList(&m_listFields);
    RunStatementImport(request, m_strGroup, m_strTestNo);
}

void CImportView::SetInsertColumns()
{
    GetStatementKeyColumns(GetDataType(), m_arrKeyColumns);
}

Clas3ColumnSet* CImportView::FindDataSetByName(Clas3DataSection* pFamily, const CString& strName)
{
    return ::FindDataSetByName(pFamily, strName);
}

Clas3DefinitionSet* CImportView::FindDefinitionSetByName(Clas3DataSection* pFamily,
                                                         const CString& strName)
{
    return ::FindDefinitionSetByName(pFamily, strName);
}

BOOL CImportView::ParseDateString(CString strDate, TIMESTAMP_STRUCT& ts, const CString& strFormat)
{
    return ::ParseDateString(strDate, ts, strFormat);
}

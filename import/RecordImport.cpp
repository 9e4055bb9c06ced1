// The record imports of the import form: formation tops, cores and descriptions, one record per
// LAS data row. The form gathers its lists and the application's choices; the work is done by
// RunRecordImport.

#include "import/RecordImport.h"

#include "app/CWelvetrixApp.h"
#include "app/CWelvetrixDoc.h"
#include "database/CDynaDatabase.h"
#include "import/CImportView.h"

ImportFieldList ReadImportFieldList(const CListCtrl* pList)
{
    ImportFieldList fields;
    if (pList == nullptr)
        return fields;
    const int nRows = pList->GetItemCount();
    fields.reserve(static_cast<size_t>(nRows));
    for (int i = 0; i < nRows; ++i)
        fields.push_back({pList->GetItemText(i, 0), pList->GetItemText(i, 1)});
    return fields;
}

std::vector<CString> ReadLasColumnNames(const CListCtrl& list)
{
    std::vector<CString> names;
    const int nRows = list.GetItemCount();
    names.reserve(static_cast<size_t>(nRows));
    for (int i = 0; i < nRows; ++i)
        names.push_back(list.GetItemText(i, 0));
    return names;
}

namespace
{
void RunFromView(CImportView& view, RecordImportKind kind)
{
    CWaitCursor wait;
    if (!view.UpdateData(TRUE))
        return;
    const CWelvetrixApp* pApp = static_cast<CWelvetrixApp*>(AfxGetApp());
    RecordImportRequest request;
    request.kind = kind;
    request.pDatabase = pApp->m_pDatabase;
    request.pLas = &view.GetDocument()->m_las;
    request.strSection = pApp->m_strSectionKey;
    request.strUwi = pApp->m_strUwi;
    request.lasColumns = ReadLasColumnNames(view.m_listLasColumns);
    // The mapping is read where GetMappedField reads it: the base's target list.
    request.fields = ReadImportFieldList(view.m_pTargetList);
    RunRecordImport(request);
}
} // namespace

void CImportView::ImportCores()
{
    RunFromView(*this, RecordImportKind::Cores);
}

void CImportView::ImportFormationTops()
{
    RunFromView(*this, RecordImportKind::FormationTops);
}

void CImportView::ImportDescriptions()
{
    RunFromView(*this, GetDataType() == IMPORT_CORE_DESCRIPTIONS
                           ? RecordImportKind::CoreDescriptions
                           : RecordImportKind::SampleDescriptions);
}

// The LAS 3.0 export of a well's data: the file name, the interval dialog and the progress window
// belong to the view; the file itself is written by CWellExport (WellExportCore.h). No command of
// the program starts the export.

#include "app/CSplashWnd.h"
#include "app/CWelvetrixApp.h"
#include "database/CDynaDatabase.h"
#include "database/tables/KeyFilter.h"
#include "import/CImportView.h"
#include "import/CLasExportOptionDlg.h"
#include "import/WellExportCore.h"
#include "resources/Resource.h"

namespace
{

CWelvetrixApp* App()
{
    return static_cast<CWelvetrixApp*>(AfxGetApp());
}

// The view as the export's host: progress texts go to its progress window while one is shown.
class CViewExportHost : public CWellExportHost
{
public:
    // Holds a reference, so the view must outlive the host; progress text reaches the view only
    // while ExportWellToLas3 has its progress window up, and is dropped at any other time.
    explicit CViewExportHost(CImportView& view) : m_view(view) {}

    void SetProgressText(const CString& strText) override
    {
        if (m_view.m_pProgress != nullptr)
            m_view.m_pProgress->SetText(strText);
    }
    void SetDefaultExportStep() override { m_view.SetDefaultExportStep(); }

private:
    CImportView& m_view;
};

// An export of the chosen well that starts from the view's export members and hands its results
// back to them when it ends.
class CViewExport
{
public:
    // Copies the view's step, interval, null, uneven flag and field list into a new CWellExport
    // for the application's current database and UWI, so each call through this wrapper works on
    // the view's stored state.
    explicit CViewExport(CImportView& view)
        : m_view(view), m_host(view), m_export(App()->m_pDatabase, App()->m_strUwi, &m_host)
    {
        m_export.m_dExportStep = view.m_dExportStep;
        m_export.m_dExportStart = view.m_dExportStart;
        m_export.m_dExportStop = view.m_dExportStop;
        m_export.m_dExportNull = view.m_dExportNull;
        m_export.m_bExportUneven = view.m_bExportUneven;
        m_export.m_arrExportFields.Copy(view.m_arrExportFields);
    }
    // Copies those members back on every exit, so what the export computed reaches the view: the
    // interval from ComputeExportInterval and the field list from WriteTableDefinition. Any other
    // state of the export ends with the wrapper.
    ~CViewExport()
    {
        m_view.m_dExportStep = m_export.m_dExportStep;
        m_view.m_dExportStart = m_export.m_dExportStart;
        m_view.m_dExportStop = m_export.m_dExportStop;
        m_view.m_dExportNull = m_export.m_dExportNull;
        m_view.m_bExportUneven = m_export.m_bExportUneven;
        m_view.m_arrExportFields.Copy(m_export.m_arrExportFields);
    }
    CViewExport(const CViewExport&) = delete;
    CViewExport& operator=(const CViewExport&) = delete;

    CWellExport* operator->() { return &m_export; }

private:
    CImportView& m_view;
    CViewExportHost m_host;
    CWellExport m_export;
};

} // namespace

// Sets the application's current UWI and log to each well in turn and exports only wells that have
// both. Each export asks for its own file name, and the application keeps the last well's values
// afterwards.
void CImportView::ExportAllWells()
{
    CWelvetrixApp* pApp = App();
    ForEachExportWell(pApp->m_pDatabase,
                      [&](const CString& strUwi, const CString& strLog)
                      {
                          pApp->m_strUwi = strUwi;
                          pApp->m_strLog = strLog;
                          if (!strUwi.IsEmpty() && !strLog.IsEmpty())
                              ExportWellToLas3();
                      });
}

// The steps run in this order: validate the controls, ask for the file, compute the interval from
// the curves, then let the option dialog change it. Cancelling the option dialog keeps the
// computed interval and still exports.
void CImportView::ExportWellToLas3()
{
    if (!UpdateData(TRUE))
        return;
    CWelvetrixApp* pApp = App();
    // The suggested name is the log's name plus .LAS, and the user must confirm before an existing
    // file is overwritten.
    CFileDialog fileDlg(FALSE, "*.LAS", pApp->m_strLog + ".LAS",
                        OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "LAS files (*.LAS) |*.LAS||", this);
    fileDlg.m_ofn.lpstrTitle = "Save LAS File";
    if (fileDlg.DoModal() != IDOK)
        return;
    m_strExportPath = fileDlg.GetPathName();

    CViewExport exporter(*this);
    double dFirst = 0, dLast = 0, dStep = 0, dNull = 0;
    exporter->ComputeExportInterval(dFirst, dLast, dStep, dNull);

    CLasExportOptionDlg optionDlg;
    optionDlg.m_dStartDepth = exporter->m_dExportStart;
    optionDlg.m_dStopDepth = exporter->m_dExportStop;
    optionDlg.m_dDepthStep = exporter->m_dExportStep;
    optionDlg.m_bUnevenStep = exporter->m_bExportUneven;
    if (optionDlg.DoModal() == IDOK)
    {
        exporter->m_dExportStart = optionDlg.m_dStartDepth;
        exporter->m_dExportStop = optionDlg.m_dStopDepth;
        exporter->m_dExportStep = optionDlg.m_dDepthStep;
        exporter->m_bExportUneven = optionDlg.m_bUnevenStep;
    }

    CSplashWnd progress(AfxGetMainWnd(), IDB_SPLASH_PROGRESS);
    progress.SetFontSize(6, 12);
    progress.SetText("Exporting " + pApp->m_strWellName + "...");
    // The host writes to m_pProgress, which points at this stack window; it is cleared before the
    // window is destroyed, so no later progress text reaches a dead window.
    m_pProgress = &progress;
    {
        CWaitCursor wait;
        // A file that cannot be opened or written ends the export without a message.
        exporter->ExportToFile(m_strExportPath);
    }
    m_pProgress = nullptr;
    progress.DestroyWindow();
}

// Each of these wrappers builds a fresh export from the view's members and writes them back on
// return, so state held only by the export does not carry from one call to the next.
void CImportView::ComputeExportInterval(double& dFirst, double& dLast, double& dStep, double& dNull)
{
    CViewExport exporter(*this);
    exporter->ComputeExportInterval(dFirst, dLast, dStep, dNull);
}

void CImportView::ExportWellContents(CString& strText, CStdioFile& file)
{
    CViewExport exporter(*this);
    exporter->ExportWellContents(strText, file);
}

CString CImportView::WriteTableDefinition(CExtRecordset* pSet, const CKeyFilter& filter,
                                          CStdioFile& file, const char* pszKeyColumn,
                                          const CStringArray* pKeyValues)
{
    CViewExport exporter(*this);
    return exporter->WriteTableDefinition(pSet, filter, file, pszKeyColumn, pKeyValues);
}

CString CImportView::WriteTableRows(CExtRecordset* pSet, const CKeyFilter& filter, CStdioFile& file,
                                    BOOL bHeader)
{
    CViewExport exporter(*this);
    return exporter->WriteTableRows(pSet, filter, file, bHeader);
}

void CImportView::WriteDataSectionHeader(const CString& strSection, CStdioFile& file)
{
    CViewExport exporter(*this);
    exporter->WriteDataSectionHeader(strSection, file);
}

void CImportView::WriteLogDefinition(CStdioFile& file)
{
    CViewExport exporter(*this);
    exporter->WriteLogDefinition(file);
}

void CImportView::WriteLogData(CStdioFile& file)
{
    CViewExport exporter(*this);
    exporter->WriteLogData(file);
}

int CImportView::WriteLine(CStdioFile& file, CString& strText)
{
    CViewExport exporter(*this);
    return exporter->WriteLine(file, strText);
}

// Called through the export host just before the curves are written.
void CImportView::SetDefaultExportStep()
{
    m_dStep = 0.5;
}

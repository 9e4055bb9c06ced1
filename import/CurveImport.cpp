// The curve import: the mapped curves of the selected LAS data section into the well's digital
// curves, then the notice to the host suite. The reading, merging and writing live in
// CurveImportCore; this file walks the columns, keeps the mapping and shows the messages.

#include "import/CImportView.h"

#include "app/CMainFrame.h"
#include "app/CWelvetrixApp.h"
#include "app/CWelvetrixDoc.h"
#include "database/CDynaDatabase.h"
#include "database/DatabaseErrors.h"
#include "framework/core/CException.h"
#include "framework/db/CDBException.h"
#include "import/CurveImportCore.h"
#include "lasfile/CLas3.h"

#include <vector>

namespace
{
// Field-list images of a curve mapping: 5 "Append", 3 "Replace", 4 a layer without a stored curve,
// 2 a curve dropped outside the layers.
bool IsCurveMappingImage(int nImage)
{
    return nImage == 2 || nImage == 3 || nImage == 4 || nImage == 5;
}

// A line of the closing box: the lead and the curve IDs, or "none".
CString CurveListText(const char* pszLead, const std::vector<CString>& curves)
{
    CString strText = pszLead;
    if (curves.empty())
        return strText + "none";
    for (size_t i = 0; i < curves.size(); ++i)
        strText += (i ? ", " : "") + curves[i];
    return strText;
}

// Status bar pane 0 of the main window.
class CFrameStatus : public ICurveImportStatus
{
public:
    void ShowStatus(const CString& strText) override
    {
        if (auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
            pFrame->SetStatusText(strText, 0);
    }
};
} // namespace

CurveInfo::CurveInfo() = default;

CurveInfo::~CurveInfo() = default;

void CImportView::ImportLasCurves()
{
    auto* pApp = static_cast<CWelvetrixApp*>(AfxGetApp());
    if (!pApp)
        return;
    const CString strUwi = pApp->m_strUwi;
    if (strUwi.IsEmpty() || strUwi == "NO LAS FILE SELECTED")
        return;
    if (!UpdateData(TRUE))
        return;
    CWelvetrixDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    CLas3& las = pDoc->m_las;

    // Nothing to import from says so in its own words: the depth column is not the problem.
    if (las.GetFilePath().IsEmpty())
    {
        ::MessageBox(nullptr, "Open a LAS file before importing curves.", "Import Curves",
                     MB_OK | MB_ICONINFORMATION);
        return;
    }
    CollectCurveMappings();
    const CString strSection = pApp->m_strSectionKey;
    las.m_strSection = strSection;
    const int nColumns = las.GetColumnCount(strSection);
    if (nColumns <= 0)
    {
        ::MessageBox(nullptr, "Choose a data section of the LAS file before importing curves.",
                     "Import Curves", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The depth column is the chosen curve of this section: a choice that names another
    // column here (a list left from another section) is no choice.
    int nDepthColumn = m_comboDepthColumn.GetCurSel();
    if (nDepthColumn >= 0)
    {
        CString strDepthName;
        m_comboDepthColumn.GetLBText(nDepthColumn, strDepthName);
        if (nDepthColumn >= nColumns ||
            las.GetColumnMnemonic(strSection, nDepthColumn) != strDepthName)
            nDepthColumn = -1;
    }
    // Every curve pairs its values with the depths of the same rows, so without a depth column
    // there is nothing a curve could be stored against.
    if (nDepthColumn < 0)
    {
        ::MessageBox(nullptr, "Choose the curve depth column before importing curves.",
                     "Import Curves", MB_OK | MB_ICONINFORMATION);
        return;
    }

    CWaitCursor wait;
    CFrameStatus status;
    m_curveDepthUnit = CWellDepthUnit();
    // The depth column is read first, wherever it stands, so every curve finds its depths.
    const std::vector<double> depths = ReadDepthColumn(CColumnTexts(las, nDepthColumn));
    // The mapped columns' samples are read ahead, each while the curve before it is written.
    std::vector<int> mappedColumns;
    for (int nColumn = 0; nColumn < nColumns; ++nColumn)
        if (nColumn != nDepthColumn && FindCurveMapping(las.GetColumnMnemonic(strSection, nColumn)))
            mappedColumns.push_back(nColumn);
    CCurveSampleReader reader(las, std::move(mappedColumns), depths, m_dTop, m_dBase, m_dLasNull);
    // Each curve is stored on its own, so the closing box names which ones are in the database.
    std::vector<CString> stored;
    std::vector<CString> notStored;
    CString strLost; // set when the connection was found gone: the import ends there
    for (int nColumn = 0; nColumn < nColumns; ++nColumn)
    {
        if (nColumn == nDepthColumn)
            continue;
        const CString strName = las.GetColumnMnemonic(strSection, nColumn);
        if (!FindCurveMapping(strName))
        {
            if (strLost.IsEmpty())
                status.ShowStatus("skipping curve " + strName);
            continue;
        }
        if (!strLost.IsEmpty())
        {
            notStored.push_back(m_strMappedId);
            continue;
        }
        BOOL bStored = FALSE;
        try
        {
            double dNullReplacement = 0.0;
            try
            {
                dNullReplacement = GetCurveNullValue(m_strMappedId);
            }
            catch (const CException&)
            {
                reader.Skip();
                throw;
            }
            CXYBinary samples;
            reader.Next(dNullReplacement, samples);
            CurveInfo info;
            info.m_strUnit = las.GetColumnAttribute(strSection, nColumn, 5);
            status.ShowStatus("Writing to Database...");
            bStored = WriteCurveDigits(samples, info);
        }
        catch (const CDBException& e)
        {
            // A lost connection fails every curve after it as well: one box says so, at the end.
            if (e.IsConnectionLost())
                strLost = ConnectionLostText(e);
            else
                MessageBox(DatabaseErrorText(e), "System Information", MB_OK | MB_ICONERROR);
        }
        catch (const CException& e)
        {
            // No memory for this curve's samples: it is left out.
            MessageBox(e.GetErrorText(), "System Information", MB_OK | MB_ICONERROR);
        }
        (bStored ? stored : notStored).push_back(m_strMappedId);
    }

    if (notStored.empty())
    {
        ::MessageBox(nullptr, "Finished Import", "Import Curves", MB_OK | MB_ICONINFORMATION);
    }
    else
    {
        CString strText = "Import Failed.";
        if (!strLost.IsEmpty())
            strText += "\n" + strLost;
        strText += "\n" + CurveListText("Curves stored: ", stored);
        strText += "\n" + CurveListText("Curves not stored: ", notStored);
        ::MessageBox(nullptr, strText, "Import Curves", MB_OK | MB_ICONERROR);
    }
    status.ShowStatus("");
    // The host suite reloads the well only when something of it changed.
    if (!stored.empty())
        pApp->NotifyHost(strUwi);
}

void CImportView::CollectCurveMappings()
{
    m_arrMapLasNames.RemoveAll();
    m_arrMapCurveIds.RemoveAll();
    m_arrMapActions.RemoveAll();
    for (int nRow = 0; nRow < m_listFields.GetItemCount(); ++nRow)
    {
        if (!IsCurveMappingImage(m_listFields.GetItemImage(nRow)))
            continue;
        m_arrMapLasNames.Add(m_listFields.GetItemText(nRow, 2));
        m_arrMapCurveIds.Add(m_listFields.GetItemText(nRow, 1));
        m_arrMapActions.Add(m_listFields.GetItemText(nRow, 3));
    }
}

BOOL CImportView::FindCurveMapping(const CString& strLasName)
{
    m_strAction.Empty();
    CString strWanted = strLasName;
    strWanted.MakeLower();
    for (INT_PTR i = 0; i < m_arrMapLasNames.GetSize(); ++i)
    {
        CString strMapped = m_arrMapLasNames.GetAt(i);
        strMapped.MakeLower();
        if (strMapped != strWanted)
            continue;
        m_strAction = m_arrMapActions.GetAt(i);
        m_strMappedId = m_arrMapCurveIds.GetAt(i);
        m_strLasName = m_arrMapLasNames.GetAt(i);
        return TRUE;
    }
    return FALSE;
}

double CImportView::GetCurveNullValue(const CString& strCurveId)
{
    // Throws CDBException; the import shows it and leaves the curve out.
    auto* pApp = static_cast<CWelvetrixApp*>(AfxGetApp());
    m_bCurveStored.reset();
    bool bStored = false;
    const double dNull =
        ReadStoredNullValue(pApp->m_pDatabase, pApp->m_strUwi, strCurveId, m_dLasNull, &bStored);
    if (pApp->m_pDatabase)
    {
        m_bCurveStored = bStored;
        m_strCurveStoredId = strCurveId;
    }
    return dNull;
}

BOOL CImportView::WriteCurveDigits(CXYBinary& samples, const CurveInfo& info)
{
    auto* pApp = static_cast<CWelvetrixApp*>(AfxGetApp());
    CurveWrite curve;
    curve.strUwi = pApp->m_strUwi;
    curve.strCurveId = m_strMappedId;
    curve.strLasName = m_strLasName;
    curve.strLasUnit = info.m_strUnit;
    curve.strAction = m_strAction;
    // A new curve keeps the file's nulls in its samples, so its null value is the file's: with
    // any other value readers would take the file's nulls for data.
    curve.dNewCurveNull = m_dLasNull;
    // What GetCurveNullValue found of this curve serves this one write only.
    if (m_strCurveStoredId == m_strMappedId)
        curve.bStored = m_bCurveStored;
    m_bCurveStored.reset();
    curve.pDepthUnit = &m_curveDepthUnit;
    CFrameStatus status;
    try
    {
        WriteCurve(pApp->m_pDatabase, curve, samples, &status);
    }
    catch (const CDBException& e)
    {
        if (e.IsConnectionLost())
            throw;
        MessageBox(DatabaseErrorText(e), "System Information", MB_OK | MB_ICONERROR);
        return FALSE;
    }
    catch (const CException& e)
    {
        MessageBox(e.GetErrorText(), "System Information", MB_OK | MB_ICONERROR);
        return FALSE;
    }
    return TRUE;
}

BOOL CImportView::IsNewTargetItem(const CString& strLasName)
{
    for (int nRow = 0; nRow < m_listFields.GetItemCount(); ++nRow)
    {
        if (m_listFields.GetItemText(nRow, 2) != strLasName)
            continue;
        const int nImage = m_listFields.GetItemImage(nRow);
        return nImage == 2 || nImage == 4;
    }
    return FALSE;
}

// Mapping files: the drag-and-drop mapping of the import form kept in an INI file, section
// "Mapping", one entry per mapped target: key = the target (the database field, or for curves the
// existing curve of the layer row), value = the LAS column.
//
// The files are read and written directly; the application's settings file (and its recent-file
// list) is never pointed at a mapping file.

#include "import/CImportView.h"

#include "app/CWelvetrixApp.h"
#include "framework/core/Profile.h"
#include "framework/core/UiHooks.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace
{
struct MappingFileType
{
    const char* pszOpenTitle;
    const char* pszSaveTitle;
    const char* pszExtension;
    const char* pszFilter;
};

const MappingFileType kMappingFileTypes[IMPORT_DATA_TYPE_COUNT] = {
    {"Open Curve Mapping File", "Save Curve Mapping File", "cvm",
     "Curve Mapping files (*.cvm) |*.cvm||"},
    {"Open Inclinometry Group Mapping File", "Save Inclinometry Group Mapping File", "sgc",
     "Inclinometry Group Map files (*.sgc) |*.sgc||"},
    {"Open Inclinometry Mapping File", "Save Inclinometry Mapping File", "inc",
     "Inclinometry Map files (*.inc) |*.inc||"},
    {"Open Formation Top Mapping File", "Save Formation Top Mapping File", "ftm",
     "Formation Top Map files (*.ftm) |*.ftm||"},
    {"Open Core Mapping File", "Save Core Mapping File", "crm", "Core Map files (*.crm) |*.crm||"},
    {"Open DST Job Mapping File", "Save DST Job Mapping File", "tgc",
     "DST Job Map files (*.tgc) |*.tgc||"},
    {"Open DST Mapping File", "Save DST Mapping File", "tmf", "DST Map files (*.tmf) |*.tmf||"},
    {"Open Sample Desc. Mapping File", "Save Sample Desc. Mapping File", "sdm",
     "Sample Desc. Mapping files (*.sdm) |*.sdm||"},
    {"Open Core Desc. Mapping File", "Save Core Desc. Mapping File", "cdm",
     "Core Desc. Mapping files (*.cdm) |*.cdm||"}};

constexpr const char* kMappingSection = "Mapping";

// Mapping files are kept together: the dialog opens where the last one was chosen, in this run
// or the one before. TRUE with the path chosen; FALSE when cancelled.
BOOL RunMappingDialog(CFileDialog& dlg, CString& rPath)
{
    CRecentFileList& mapFiles = static_cast<CWelvetrixApp*>(AfxGetApp())->m_mapFileList;
    const CString strFolder = mapFiles.GetFolderOfLast();
    if (!strFolder.IsEmpty())
        dlg.m_ofn.lpstrInitialDir = strFolder;
    if (dlg.DoModal() != IDOK)
        return FALSE;
    rPath = dlg.GetPathName();
    mapFiles.Add(rPath);
    return TRUE;
}
} // namespace

BOOL CImportView::ChooseOpenMappingFile(const CString& strFileName, const CString& strFilter,
                                        const CString& strTitle)
{
    CFileDialog dlg(TRUE, nullptr, strFileName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, strFilter,
                    this);
    dlg.m_ofn.lpstrTitle = strTitle;
    return RunMappingDialog(dlg, m_strMapFile);
}

BOOL CImportView::ChooseSaveMappingFile(const CString& strExtension, const CString& strFileName,
                                        const CString& strFilter, const CString& strTitle)
{
    CFileDialog dlg(FALSE, strExtension, strFileName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    strFilter, this);
    dlg.m_ofn.lpstrTitle = strTitle;
    return RunMappingDialog(dlg, m_strMapFile);
}

void CImportView::LoadMappingFile()
{
    const int nDataType = GetDataType();
    if (nDataType < 0 || !m_pSourceList || !m_pTargetList)
        return;
    const MappingFileType& type = kMappingFileTypes[nDataType];
    if (!ChooseOpenMappingFile(CString("*.") + type.pszExtension, type.pszFilter,
                               type.pszOpenTitle))
        return;

    const BOOL bCurves = IsCurveType();
    const int nKeyColumn = bCurves ? 1 : 0;
    const int nMappedColumn = bCurves ? 2 : 1;
    for (int nTarget = 0; nTarget < m_pTargetList->GetItemCount(); ++nTarget)
    {
        const CString strKey = m_pTargetList->GetItemText(nTarget, nKeyColumn);
        // A layer without an existing curve has no key: the file cannot name it.
        if (strKey.IsEmpty())
            continue;
        const CString strValue = GetPrivateProfileString(kMappingSection, strKey, "", m_strMapFile);
        if (strValue.IsEmpty())
            continue;
        for (int nSource = 0; nSource < m_pSourceList->GetItemCount(); ++nSource)
        {
            if (m_pSourceList->GetItemText(nSource, 0) != strValue)
                continue;
            SetItemImageAndCheck(nSource, 1, m_pSourceList, TRUE);
            SetItemImageAndCheck(nTarget, bCurves && !m_bAppend ? 3 : 5, m_pTargetList, FALSE);
            m_pTargetList->SetItemText(nTarget, nMappedColumn,
                                       m_pSourceList->GetItemText(nSource, 0));
        }
    }
}

void CImportView::SaveMappingFile()
{
    const int nDataType = GetDataType();
    if (nDataType < 0 || !m_pSourceList || !m_pTargetList)
        return;
    const MappingFileType& type = kMappingFileTypes[nDataType];
    if (!ChooseSaveMappingFile(type.pszExtension, CString("*.") + type.pszExtension, type.pszFilter,
                               type.pszSaveTitle))
        return;

    // The file gets exactly the mapping on screen: entries of an earlier save that this one does
    // not have would map columns the user never dragged at the next load. It is written once.
    const BOOL bCurves = IsCurveType();
    const int nKeyColumn = bCurves ? 1 : 0;
    const int nMappedColumn = bCurves ? 2 : 1;
    std::string entries; // "key=value" strings, each ended by a NUL
    for (int nSource = 0; nSource < m_pSourceList->GetItemCount(); ++nSource)
    {
        if (m_pSourceList->GetItemImage(nSource) == 6)
            continue;
        const CString strName = m_pSourceList->GetItemText(nSource, 0);
        for (int nTarget = 0; nTarget < m_pTargetList->GetItemCount(); ++nTarget)
        {
            if (m_pTargetList->GetItemText(nTarget, nMappedColumn) != strName)
                continue;
            // Curves are keyed by the layer's existing curve: a layer that had none (its
            // existing ID is only the dropped name) and a "no layer" row are not saved.
            const int nImage = m_pTargetList->GetItemImage(nTarget);
            const CString strKey = m_pTargetList->GetItemText(nTarget, nKeyColumn);
            if (!strKey.IsEmpty() && !(bCurves && (nImage == 2 || nImage == 4)))
            {
                entries += strKey.View();
                entries += '=';
                entries += strName.View();
                entries += '\0';
            }
            break;
        }
    }
    if (!WritePrivateProfileSection(kMappingSection, entries.c_str(), m_strMapFile))
    {
        // The user would take the mapping for saved: say it was not, and why. The file is left
        // as it was.
        const CString strReason = std::strerror(errno);
        ::MessageBox(nullptr, "Failed to save the mapping file\n" + m_strMapFile + "\n" + strReason,
                     "File Error", MB_OK | MB_ICONERROR);
    }
}

/*
 * Fills the tree from the application's database in three levels: well rows, each well's projects
 * filtered on PRIMARY_UWI, and, when asked, each project's layer rows with OBJ_TYPE 1. An item's
 * image index is also its kind, and GetSelectedLog reads it back to tell wells, logs and layers
 * apart. The connection is taken from the application object on each fill.
 */
#include "import/CWellListCtrl.h"

#include "app/CWelvetrixApp.h"
#include "database/CDynaDatabase.h"
#include "database/DatabaseErrors.h"
#include "database/tables/KeyFilter.h"
#include "database/tables/LogTables.h"
#include "database/tables/ProjectTables.h"
#include "framework/db/CDBException.h"

namespace
{
constexpr UINT IDB_CHOOSE_ROOT = 26027;
constexpr UINT IDB_CHOOSE_WELL = 26026;
constexpr UINT IDB_CHOOSE_LOG = 26024;
constexpr UINT IDB_CHOOSE_LAYER = 26029;

// These indices match the order of the Add calls in InitImageList, and GetSelectedLog depends on
// them.
enum
{
    IMAGE_ROOT = 0,
    IMAGE_WELL = 1,
    IMAGE_LOG = 2,
    IMAGE_LAYER = 3
};

// Null when there is no application object; the database pointer it holds may also be null.
CDynaDatabase* Connection()
{
    auto* pApp = static_cast<CWelvetrixApp*>(AfxGetApp());
    return pApp ? pApp->m_pDatabase : nullptr;
}
} // namespace

IMPLEMENT_DYNAMIC(CWellListCtrl, CMyTreeCtrl)

BEGIN_MESSAGE_MAP(CWellListCtrl, CMyTreeCtrl)
END_MESSAGE_MAP()

CWellListCtrl::CWellListCtrl()
{
    m_wellSet.m_pDatabase = Connection();
}

CWellListCtrl::~CWellListCtrl()
{
    if (m_wellSet.IsOpen())
        m_wellSet.Close();
}

void CWellListCtrl::InitImageList()
{
    DeleteAllItems();
    // On a repeated call the old images are discarded before Create.
    if (m_imageList && m_imageList.GetImageCount() > 0)
        m_imageList.DeleteImageList();
    m_imageList.Create(12, 12, ILC_COLOR, 2, 0);
    for (UINT nID : {IDB_CHOOSE_ROOT, IDB_CHOOSE_WELL, IDB_CHOOSE_LOG, IDB_CHOOSE_LAYER})
    {
        CBitmap bitmap;
        bitmap.LoadBitmap(nID);
        // Black pixels of each bitmap are the mask colour and are drawn transparent.
        m_imageList.Add(&bitmap, RGB(0, 0, 0));
    }
    SetImageList(&m_imageList, TVSIL_NORMAL);
}

BOOL CWellListCtrl::FillWellTree(BOOL bNoLogs, BOOL bShowLayers)
{
    InitImageList();
    // The root goes in before the connection check, so without a connection the tree holds only
    // the root and TRUE is returned.
    HTREEITEM hRoot = InsertItem("Available wells", IMAGE_ROOT, IMAGE_ROOT, TVI_ROOT, TVI_LAST);

    CDynaDatabase* pDatabase = Connection();
    m_wellSet.m_pDatabase = pDatabase;
    if (!pDatabase)
        return TRUE;
    try
    {
        if (m_wellSet.IsOpen())
            m_wellSet.Close();
        // Any filter and parameters left from earlier use are cleared so that every well row is
        // read.
        m_wellSet.m_strFilter.Empty();
        m_wellSet.m_params = CDBParamList();
        m_wellSet.Open(CRecordset::snapshot);
        for (; !m_wellSet.IsEOF(); m_wellSet.MoveNext())
        {
            const CString strUwi = m_wellSet.m_UWI;
            // Find is case-sensitive: a UWI holding "system" in lower case is kept.
            if (strUwi.Find("SYSTEM") >= 0)
                continue;
            HTREEITEM hWell = InsertItem(strUwi, IMAGE_WELL, IMAGE_WELL, hRoot, TVI_SORT);
            if (bNoLogs)
                continue;

            CProjectSet projects;
            projects.m_pDatabase = pDatabase;
            CKeyFilter().Text("PRIMARY_UWI", strUwi).SetFilterOf(projects);
            projects.Open(CRecordset::snapshot);
            for (; !projects.IsEOF(); projects.MoveNext())
            {
                HTREEITEM hLog = InsertItem(projects.m_ID, IMAGE_LOG, IMAGE_LOG, hWell, TVI_SORT);
                // The layers are read only when they are shown.
                if (!bShowLayers)
                    continue;
                CLogLayerSet layers;
                layers.m_pDatabase = pDatabase;
                CKeyFilter()
                    .Text("PRJ_ID", projects.m_ID)
                    .Number("OBJ_TYPE", CFormattedNumber(1, 0))
                    .SetFilterOf(layers);
                layers.Open(CRecordset::snapshot);
                for (; !layers.IsEOF(); layers.MoveNext())
                    InsertItem(layers.m_ID, IMAGE_LAYER, IMAGE_LAYER, hLog, TVI_SORT);
                // Each project's layer set is closed before the next project is read.
                layers.Close();
            }
            projects.Close();
        }
        m_wellSet.Close();
    }
    catch (const CDBException& e)
    {
        // ShowDatabaseError reports a lost connection; any other error returns TRUE with the tree
        // filled up to the failing row.
        const BOOL bLost =
            ShowDatabaseError(e, DatabaseErrorText(e), e.m_strStateNativeOrigin, MB_OK);
        if (m_wellSet.IsOpen())
            m_wellSet.Close();
        if (bLost)
            return FALSE;
    }
    return TRUE;
}

CString CWellListCtrl::GetSelectedLog(CString& strWell)
{
    HTREEITEM hItem = GetSelectedItem();
    if (!hItem)
        return CString();
    int nImage = 0, nSelectedImage = 0;
    GetItemImage(hItem, nImage, nSelectedImage);
    // The root has image 0 and falls to the default case, so strWell stays unchanged.
    switch (nImage)
    {
    case IMAGE_WELL:
        strWell = GetItemText(hItem);
        return CString();
    case IMAGE_LOG:
        strWell = GetItemText(GetParentItem(hItem));
        return GetItemText(hItem);
    case IMAGE_LAYER:
        strWell.Empty();
        return CString();
    default:
        return CString();
    }
}

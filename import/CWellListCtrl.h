#pragma once
// The tree of the database's wells with their logs (and, when asked, the logs' curve layers):
//   "Available wells"            image 0
//     well (its UWI)             image 1
//       log (KV_PROJECT.ID)      image 2
//         layer (KV_LOG_LAYER.ID) image 3
// Items below the root are kept in the sorted order of their texts.

#include "database/tables/WellTables.h"
#include "import/CMyTreeCtrl.h"

class CWellListCtrl : public CMyTreeCtrl
{
    DECLARE_DYNAMIC(CWellListCtrl)
    DECLARE_MESSAGE_MAP()
public:
    CWellListCtrl();
    ~CWellListCtrl() override;

    // Rebuilds the tree from the application's connection. Wells whose UWI holds "SYSTEM" are
    // left out. A database error stops the filling with a message; what was inserted stays.
    // FALSE when the connection was found lost: the tree then says nothing about the wells.
    BOOL FillWellTree(BOOL bNoLogs, BOOL bShowLayers);
    // The log of the selected item, and its well in strWell: a log gives both; a well gives its
    // UWI and no log; a layer gives neither; no selection or the root leaves strWell alone.
    CString GetSelectedLog(CString& strWell);
    // Empties the tree and loads its images.
    void InitImageList();

    CImageList m_imageList;
    CWellSet m_wellSet;
};

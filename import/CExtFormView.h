#pragma once
// The base of the import form: a source list of LAS columns dragged onto a list of mapping
// targets. One source row is dragged at a time; the drop rules read and set the rows' images:
//
//   image  target row                                   source row
//   0      required field, not mapped
//   1                                                   column already mapped (cannot be dragged)
//   2      new curve layer row ("no layer")
//   3      mapped, action "Replace"
//   4      curve mapped where the layer had no curve
//   5      mapped, action "Append"
//   6      field or layer not mapped                    column not mapped
//
// State image 1 is an empty check box, 2 a ticked one. The virtual operations are what the
// application, the section tree and the document ask of the import form; they do nothing here.

#include "framework/ui/AfxWin.h"

#include <memory>

class CWelvetrixDoc;

class CExtFormView : public CFormView
{
    DECLARE_DYNCREATE(CExtFormView)
    DECLARE_MESSAGE_MAP()
public:
    // The placeholder form; no window of the program is made this way.
    CExtFormView();
    explicit CExtFormView(UINT nIDTemplate);
    ~CExtFormView() override;

    CWelvetrixDoc* GetDocument() const;
    void OnInitialUpdate() override;

    virtual BOOL IsCurveType() { return FALSE; }
    virtual void ReloadLists(const CString& strSectionKey) {}
    virtual void LoadMappingFile() {}
    virtual void SaveMappingFile() {}
    virtual void ExportAllWells() {}
    virtual void ExportWellToLas3() {}
    virtual void ResetIntervalFromLas() {}
    virtual void UpdateAndRefresh() {}

    // Inserts a row with that text and image, not ticked; returns its index (-1 on failure).
    int InsertListItem(CListCtrl* pList, const CString& strText, int nRow, int nImage);
    // Starts dragging the source row of a begin-drag notification of pList.
    void BeginDragItem(CListCtrl* pList, NMHDR* pNMHDR, LRESULT* pResult);
    // Applies a drop at m_ptDrop of the selected row(s) of pDragList onto pDropList.
    void DropDraggedItems(UINT nFlags, CListCtrl* pDragList, CListCtrl* pDropList);
    // The field (column 0) of the first target row mapped to the LAS column (column 1, exact).
    CString GetMappedField(const CString& strColumnName) const;
    // Cuts the next value, up to the file's delimiter, off the front of a data line.
    CString ExtractNextField(CString& strLine) const;
    // Puts the source row of that column back to not mapped.
    void UnmapSourceItem(const CString& strColumnName);
    void SetItemImageAndCheck(int nRow, int nImage, CListCtrl* pList, BOOL bTicked);

    BOOL m_bAppend = TRUE;
    CListCtrl* m_pSourceList = nullptr;
    CListCtrl* m_pTargetList = nullptr;
    CListCtrl* m_pDropList = nullptr;
    CImageList* m_pDragImageList = nullptr;
    BOOL m_bDragActive = FALSE;
    int m_nDragRow = -1;
    int m_nDropRow = -1;
    CWnd* m_pWndUnderCursor = nullptr;
    CPoint m_ptDrop;
    CString m_strMapFile;

    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnTimer(UINT_PTR nIDEvent);
    // Another window took the capture: the drag ends as a drop on nothing does.
    void OnCaptureChanged(CWnd* pWnd);
    // Escape during a drag ends it as a drop on nothing does.
    BOOL PreTranslateMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Ends a drag under way with nothing mapped; the button's later release maps nothing either.
    void CancelDrag();

    // A drag brought to an edge of a form that scrolls that way, and held there, scrolls it, again
    // and again while it is held there, so that rows out of view can be reached. As on the
    // desktop the edge scrolls only once the pointer has come to it during the drag (a drag that
    // began near an edge must leave it first), and only after a pause there, so that a drag on its
    // way past an edge does not move the rows under it. The timer, its pause and its period, and
    // the band along each edge (pixels of the pane, and anything beyond the edge along its side).
    static constexpr UINT_PTR kDragScrollTimer = 1;
    static constexpr UINT kDragScrollDelayMillis = 300;
    static constexpr UINT kDragScrollMillis = 50;
    static constexpr int kDragScrollBand = 24;
    // The way a drag held at that point of the pane scrolls the form: -1, 0 or 1 on each axis.
    CSize DragScrollDirection(CPoint ptClient) const;

protected:
    // The document opens a file by sending every view the initial update; when that happens
    // inside this view's own first initial update (no file yet, so it asked for one), the nested
    // update is skipped: the outer one is still running and goes on with the file just read.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Texts go only into columns the list has, as the platform's list control does.
    static void SetCellText(CListCtrl* pList, int nRow, int nColumn, const CString& strText);
    static BOOL IsListWindow(const CWnd* pWnd);
    static BOOL SameWindow(const CWnd* pA, const CWnd* pB);
    void EndDragImage();
    // Stops the scrolling, lets the capture go and takes the drag image away.
    void EndDrag();
    // No row of the drop list is left highlighted as the drop target.
    void ClearDropHighlight();
    // The edges of the pane whose band holds that point: -1 (top, left), 0 or 1 on each axis.
    CSize DragScrollBand(CPoint ptClient) const;
    // Starts, or stops, the drag's scrolling for the pointer at that point of the pane.
    void UpdateDragScroll(CPoint ptClient);
    void StopDragScroll();

    enum class DragScroll
    {
        Off,
        Pausing,   // the pointer came to an edge: its timer ends the pause
        Scrolling, // a line at each tick
    };

    BOOL m_bInInitialUpdate = FALSE;
    DragScroll m_dragScroll = DragScroll::Off;
    // The pointer has been away from the edges during this drag (or the drag began away from them).
    BOOL m_bDragScrollArmed = FALSE;
};

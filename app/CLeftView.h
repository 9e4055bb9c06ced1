#pragma once
// The section tree: a root named after the LAS file and one item per section in file order.
// Selecting a section makes it the current section of the screen: the application keeps its
// key, the section table shows it and the import form reloads its lists from it.

#include "framework/ui/AfxWin.h"

#include <memory>

class CWelvetrixDoc;

class CLeftView : public CTreeView
{
    DECLARE_DYNCREATE(CLeftView)
    DECLARE_MESSAGE_MAP()
public:
    // Tree images: bitmaps 130, 131, 134, 132, 133 and 135, in this order.
    enum
    {
        IMAGE_ROOT = 0,
        IMAGE_BLUE = 1,
        IMAGE_SECTION = 2,
        IMAGE_RED = 3,
        IMAGE_MARK = 4,
        IMAGE_BLACK = 5
    };

    CLeftView() = default;
    ~CLeftView() override;

    CWelvetrixDoc* GetDocument() const;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override { return CTreeView::PreCreateWindow(cs); }
    void OnInitialUpdate() override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override { return DoPreparePrinting(pInfo); }

    void FillTree();

    // F1 in the tree and in the section table: the application's help, then the import form's.
    static BOOL ShowHelp();

    // The root's text while the document holds no file.
    static constexpr const char* kNoFileName = "Las File Name Missing";
    CString m_strFileName = kNoFileName;
    BOOL m_bDragging = FALSE;
    CPoint m_ptDragOffset;
    CImageList* m_pDragImage = nullptr;

    void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult);
    void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
    void OnClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnSetFocusNotify(NMHDR* pNMHDR, LRESULT* pResult);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    // Another window took the capture: a drag ends as at the release.
    void OnCaptureChanged(CWnd* pWnd);
    // Escape during a drag ends it as at the release.
    BOOL PreTranslateMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy();
    BOOL OnHelpInfo(HELPINFO* pHelpInfo);

private:
    // Lets the capture go and takes the drag image away; nothing is dropped anywhere.
    void EndDrag();
    void EndDragImage();
    std::unique_ptr<CImageList> m_pImageList;
};

#pragma once
// The single-document application: application object, document, template, frame, splitter,
// views, control bars, the file dialog and the wait cursor.

#include "framework/core/CList.h"
#include "framework/ui/CDC.h"
#include "framework/ui/CDialog.h"
#include "framework/ui/CListCtrl.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CTreeCtrl.h"
#include "framework/ui/RecentFileList.h"

#include <vector>

class CDocument;
class CDocTemplate;
class CFrameWnd;
class CView;

struct CCreateContext
{
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

// Printing is not part of this stand-in; the class exists so views can declare their overrides.
class CPrintInfo
{
};

class CDocument : public CCmdTarget
{
    DECLARE_DYNAMIC(CDocument)
    DECLARE_MESSAGE_MAP()
public:
    CDocument() = default;
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const char* lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    virtual void SetPathName(const char* lpszPathName, BOOL bAddToMRU = TRUE);
    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(const char* lpszPathName);
    // This stand-in serialises nothing: saving writes no file.
    virtual BOOL OnSaveDocument(const char* lpszPathName);
    virtual void OnCloseDocument();
    virtual void DeleteContents() {}
    virtual BOOL SaveModified() { return TRUE; }
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;

    void AddView(CView* pView);
    void RemoveView(CView* pView);
    POSITION GetFirstViewPosition() const;
    CView* GetNextView(POSITION& rPosition) const;
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);

    void OnFileSave();

protected:
    CString m_strTitle;
    CString m_strPathName;
    BOOL m_bModified = FALSE;
    CDocTemplate* m_pDocTemplate = nullptr;
    std::vector<CView*> m_views;
    friend class CDocTemplate;
};

class CView : public CWnd
{
    DECLARE_DYNAMIC(CView)
    DECLARE_MESSAGE_MAP()
public:
    CView() = default;
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnDraw(CDC* pDC) {}
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs) { return TRUE; }
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo) { return TRUE; }
    BOOL DoPreparePrinting(CPrintInfo* pInfo) { return FALSE; }
    // Creates the view's window as a child of pParentWnd filling rect.
    BOOL Create(const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle,
                const RECT& rect, CWnd* pParentWnd, UINT nID, void* pContext = nullptr) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // The framework's print commands; printing is not part of this stand-in, so they do nothing.
    void OnFilePrint() {}
    void OnFilePrintPreview() {}

protected:
    virtual WndKind ViewKind() const { return WndKind::View; }
    void PostNcDestroy() override;
    CDocument* m_pDocument = nullptr;
    friend class CDocument;
};

// A view that is a common control: the view's window is the control's window.
class CListView : public CView
{
    DECLARE_DYNAMIC(CListView)
public:
    CListCtrl& GetListCtrl() const;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {}

protected:
    WndKind ViewKind() const override { return WndKind::ListCtrl; }
    void PreSubclassWindow() override;

private:
    mutable CListCtrl m_ctrl; // names the view's own window; receives nothing
};

class CTreeView : public CView
{
    DECLARE_DYNAMIC(CTreeView)
public:
    CTreeCtrl& GetTreeCtrl() const;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

protected:
    WndKind ViewKind() const override { return WndKind::TreeCtrl; }
    void PreSubclassWindow() override;

private:
    mutable CTreeCtrl m_ctrl;
};

// A view showing a form template; its controls are children of the view.
class CFormView : public CView
{
    DECLARE_DYNAMIC(CFormView)
public:
    explicit CFormView(UINT nIDTemplate);
    void OnInitialUpdate() override;
    BOOL Create(const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle,
                const RECT& rect, CWnd* pParentWnd, UINT nID, void* pContext = nullptr) override;
    UINT GetTemplateId() const { return m_nIDTemplate; }

    // A pane smaller than the form scrolls it: the controls move by the scroll offset, as the
    // platform's scroll view moves its child windows, so their rectangles stay where they show.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void ScrollToPosition(CPoint pt);
    CPoint GetScrollPosition() const;
    // The form's whole size, and the part of it the pane shows (less its scroll bars).
    CSize GetTotalSize() const;
    CSize GetPageSize() const;
    // Scrolls the form that holds hCtrl (if it scrolls) so that the control is in view.
    static void ScrollIntoView(HWND hCtrl);

protected:
    UINT m_nIDTemplate;

private:
    void UpdateScrollSizes();
};

class CControlBar : public CWnd
{
public:
    void EnableDocking(DWORD dwDockStyle) {}
    // Runs update-UI for the bar's items through the target's routing.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {}
    virtual int BarHeight() const = 0;
};

inline constexpr DWORD CBRS_ALIGN_TOP = 0x1000;
inline constexpr DWORD CBRS_ALIGN_BOTTOM = 0x4000;
inline constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
inline constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP;
inline constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM;
inline constexpr DWORD CBRS_GRIPPER = 0x00400000;
inline constexpr DWORD CBRS_TOOLTIPS = 0x0010;
inline constexpr DWORD CBRS_FLYBY = 0x0020;
inline constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0040;
inline constexpr DWORD TBSTYLE_FLAT = 0x0800;
inline constexpr DWORD TBSTYLE_TRANSPARENT = 0x8000;

class CToolBar : public CControlBar
{
    DECLARE_DYNAMIC(CToolBar)
public:
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                  DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                  CRect rcBorders = CRect(0, 0, 0, 0), UINT nID = AFX_IDW_TOOLBAR);
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                UINT nID = AFX_IDW_TOOLBAR);
    BOOL LoadToolBar(UINT nIDResource);
    UINT GetButtonCount() const;
    UINT GetItemID(int nIndex) const;
    UINT GetButtonState(int nIndex) const;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    int BarHeight() const override;
    ToolBarData& Data() const;
};

class CStatusBar : public CControlBar
{
    DECLARE_DYNAMIC(CStatusBar)
    DECLARE_MESSAGE_MAP()
public:
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT nID = AFX_IDW_STATUS_BAR);
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    BOOL SetPaneText(int nIndex, const char* lpszNewText, BOOL bUpdate = TRUE);
    CString GetPaneText(int nIndex) const;
    int CommandToIndex(UINT nIDFind) const;
    int GetCount() const;
    UINT GetItemID(int nIndex) const;
    UINT GetPaneStyle(int nIndex) const;
    void SetPaneStyle(int nIndex, UINT nStyle);
    // The text the pane shows: none while it is disabled (a key indicator whose key is off).
    CString GetShownPaneText(int nIndex) const;
    // Runs update-UI for each pane but the message pane: the frame enables a key indicator while
    // its key is on.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    int BarHeight() const override { return 20; }
    StatusBarData& Data() const;

protected:
    // The framework shows prompts by setting the bar's window text: it goes to pane 0.
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
};

// A static splitter: a fixed grid of panes with a bar between neighbours. The user drags a bar
// with the mouse (the panes follow it; Escape or a lost capture puts them back); every row and
// column but the last keeps the size it was given or dragged to, and the last takes the rest.
class CSplitterWnd : public CWnd
{
    DECLARE_DYNAMIC(CSplitterWnd)
    DECLARE_MESSAGE_MAP()
public:
    BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                      UINT nID = AFX_IDW_PANE_FIRST);
    virtual BOOL CreateView(int row, int col, const CRuntimeClass* pViewClass, SIZE sizeInit,
                            CCreateContext* pContext);
    CWnd* GetPane(int row, int col) const;
    int IdFromRowCol(int row, int col) const { return AFX_IDW_PANE_FIRST + row * 16 + col; }
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    void SetRowInfo(int row, int cyIdeal, int cyMin);
    void SetColumnInfo(int col, int cxIdeal, int cxMin);
    void RecalcLayout();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    static constexpr int kSplitterGap = 6;
    // The least a pane is given, by a drag or a smaller window, while there is room for it.
    static constexpr int kMinPaneSize = 30;

protected:
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnCaptureChanged(CWnd* pWnd);

private:
    // A bar: the one after column nIndex (bColumns) or after row nIndex.
    struct Bar
    {
        bool bColumns = false;
        int nIndex = -1;
    };
    Bar HitTest(CPoint pt) const;
    void SetBarCursor(bool bColumns) const;
    void StopTracking(BOOL bAccept);

    int m_nRows = 0;
    int m_nCols = 0;
    std::vector<int> m_rowIdeal, m_colIdeal; // what the user asked for
    std::vector<int> m_rowMin, m_colMin;
    std::vector<int> m_rowCur, m_colCur; // what the last layout gave
    // The drag under way: its bar, where in the bar it was pressed, and the sizes before it.
    bool m_bTracking = false;
    Bar m_trackBar;
    int m_nGrabOffset = 0;
    std::vector<int> m_idealBefore;
};

inline constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
inline constexpr DWORD FWS_PREFIXTITLE = 0x00004000;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;

class CFrameWnd : public CWnd
{
    DECLARE_DYNAMIC(CFrameWnd)
    DECLARE_MESSAGE_MAP()
public:
    CFrameWnd() = default;
    ~CFrameWnd() override;

    virtual BOOL LoadFrame(UINT nIDResource,
                           DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs) { return TRUE; }
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    CDocument* GetActiveDocument() const;
    CView* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    void OnUpdateFrameTitle(BOOL bAddToTitle);
    void EnableDocking(DWORD dwDockStyle) {}
    void DockControlBar(CControlBar* pBar) {}
    void ActivateFrame(int nCmdShow = -1);

    // Shows the first line of a command's prompt (string resource) in the status bar, or the idle
    // text "Ready" for AFX_IDS_IDLEMESSAGE.
    void SetMessageText(UINT nID);
    void SetMessageText(const char* lpszText);
    // Runs update-UI on the toolbar and status bar (what the idle loop does).
    void OnIdleUpdateCmdUI();
    // Runs update-UI on a menu of the frame about to open (what WM_INITMENUPOPUP does).
    void OnInitMenuPopup(CMenu* pPopupMenu);
    // Translates a key with modifiers through the frame's accelerators into a command.
    BOOL TranslateAccelerator(UINT nVirtKey, BYTE fModifiers);

    CMenu* GetMenu() { return m_menu.GetSafeHmenu() ? &m_menu : nullptr; }
    const CString& GetTitle() const { return m_strTitle; }
    void SetTitle(const char* lpszTitle) { m_strTitle = lpszTitle; }
    UINT GetResourceId() const { return m_nIDResource; }

    // Puts the application's recent files into the menu that holds Exit (or replaces those shown
    // there), each as "&<n> <name>" with the commands ID_FILE_MRU_FILE1 onwards.
    void UpdateRecentFileMenu();

    void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    // The status bar's CAP, NUM and SCRL show while their lock key is on.
    void OnUpdateKeyIndicator(CCmdUI* pCmdUI);
    void OnBarCheck(UINT nID);
    void OnNextPane(UINT nID);

    BOOL m_bAutoMenuEnable = TRUE;

protected:
    void PostNcDestroy() override;
    CControlBar* GetControlBar(UINT nID) const;
    CView* m_pViewActive = nullptr;
    CString m_strTitle;
    UINT m_nIDResource = 0;
    CMenu m_menu;
    CCreateContext* m_pContext = nullptr;
    CDocTemplate* m_pTemplate = nullptr;
    friend class CDocTemplate;
};

class CDocTemplate : public CCmdTarget
{
public:
    enum DocStringIndex
    {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName
    };
    CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                 const CRuntimeClass* pViewClass);
    ~CDocTemplate() override;
    virtual CDocument* OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible = TRUE) = 0;
    BOOL GetDocString(CString& rString, DocStringIndex index) const;
    CDocument* CreateNewDocument();
    CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
    void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
    UINT GetResourceId() const { return m_nIDResource; }
    // A frame of this template has been destroyed.
    virtual void FrameDestroyed(CFrameWnd* pFrame) {}

protected:
    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
    CString m_strDocStrings;
};

class CSingleDocTemplate : public CDocTemplate
{
public:
    using CDocTemplate::CDocTemplate;
    ~CSingleDocTemplate() override;
    CDocument* OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible = TRUE) override;
    CDocument* GetDocument() const { return m_pOnlyDoc; }
    CFrameWnd* GetFrame() const { return m_pFrame; }
    void CloseAll();
    void FrameDestroyed(CFrameWnd* pFrame) override;

private:
    CDocument* m_pOnlyDoc = nullptr;
    CFrameWnd* m_pFrame = nullptr;
};

class CCommandLineInfo
{
public:
    enum
    {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppRegister,
        AppUnregister,
        FileNothing = -1
    } m_nShellCommand = FileNew;
    CString m_strFileName;
};

class CWinApp : public CCmdTarget
{
    DECLARE_DYNAMIC(CWinApp)
    DECLARE_MESSAGE_MAP()
public:
    explicit CWinApp(const char* lpszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance();
    virtual int Run();
    virtual CDocument* OpenDocumentFile(const char* lpszFileName);
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;

    void AddDocTemplate(CDocTemplate* pTemplate);
    CDocTemplate* GetFirstDocTemplate() const
    {
        return m_templates.empty() ? nullptr : m_templates[0];
    }
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void SaveStdProfileSettings();
    void AddToRecentFileList(const char* lpszPathName);
    void RemoveFromRecentFileList(int nIndex);
    const std::vector<CString>& GetRecentFiles() const { return m_recentFileList.Files(); }
    void EnableControlContainer() {}
    void SetRegistryKey(const char*) {}

    // Profile functions read and write m_pszProfileName (an INI file).
    CString GetProfileString(const char* lpszSection, const char* lpszEntry,
                             const char* lpszDefault = nullptr);
    UINT GetProfileInt(const char* lpszSection, const char* lpszEntry, int nDefault);
    BOOL WriteProfileString(const char* lpszSection, const char* lpszEntry, const char* lpszValue);
    BOOL WriteProfileInt(const char* lpszSection, const char* lpszEntry, int nValue);

    HCURSOR LoadStandardCursor(LPCSTR lpszCursorName) const;
    HCURSOR LoadCursor(UINT nIDResource) const;
    void DoWaitCursor(int nCode); // 1 begin, -1 end, 0 restore

    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup() {}
    void OnAppExit();
    // Opens the recent file of a File menu entry; one that no longer opens leaves the list.
    BOOL OnOpenRecentFile(UINT nID);

    CString m_strAppName;
    const char* m_pszAppName = nullptr;
    const char* m_pszProfileName = nullptr;
    const char* m_pszHelpFilePath = nullptr;
    const char* m_pszExeName = nullptr;
    const char* m_lpCmdLine = "";
    int m_nCmdShow = SW_SHOWNORMAL;
    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;

protected:
    void RecentFilesChanged();
    std::vector<CDocTemplate*> m_templates;
    CRecentFileList m_recentFileList{"Recent File List", "File", 0};
    int m_nWaitCount = 0;
    CString m_strCmdLine;
    friend int AfxWinMain(int argc, char** argv);
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
// Runs the application object: InitInstance, the message loop, ExitInstance.
int AfxWinMain(int argc, char** argv);
BOOL AfxLoadString(UINT nID, CString& rString);
// A message box with the text of a string resource (empty when the table has none).
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));

inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

struct OPENFILENAME
{
    DWORD Flags = 0;
    const char* lpstrTitle = nullptr;
    const char* lpstrInitialDir = nullptr; // the folder the dialog opens in; nullptr: the default
};

class CFileDialog : public CDialog
{
public:
    explicit CFileDialog(BOOL bOpenFileDialog, const char* lpszDefExt = nullptr,
                         const char* lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                         const char* lpszFilter = nullptr, CWnd* pParentWnd = nullptr);
    // Asks UiHooks for a path. A save dialog adds the default extension to a name typed without
    // one.
    INT_PTR DoModal() override;
    CString GetPathName() const { return m_strPath; }
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;

    OPENFILENAME m_ofn;

private:
    BOOL m_bOpen;
    CString m_strDefExt, m_strFileName, m_strFilter, m_strPath;
};

class CWaitCursor
{
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore();
};

#pragma once
// The one door for everything modal. The real program installs a backend that shows real boxes and
// dialogs; tests install a recording hook with scripted answers, so nothing ever blocks in a test.

#include "framework/core/CString.h"

#include <functional>
#include <vector>

class CDialog;

class UiHooks
{
public:
    struct FileDialogRequest
    {
        BOOL bOpenFileDialog = TRUE;
        CString strDefExt;
        CString strFileName;   // initial file name
        CString strFilter;     // "Text|*.txt|All|*.*||" form
        CString strTitle;
        CString strInitialDir; // the folder it opens in; empty: where the toolkit chooses
        DWORD dwFlags = 0;
    };

    // A pop-up menu about to be tracked: its items after update-UI, where it opens (screen
    // pixels) and the window that receives the command.
    struct MenuItem
    {
        UINT nID = 0;  // 0 for a separator
        CString strText;
        BOOL bEnabled = TRUE;
        BOOL bChecked = FALSE;
    };
    struct PopupMenuRequest
    {
        std::vector<MenuItem> items;
        int x = 0;
        int y = 0;
        const void* pOwner = nullptr;
    };

    virtual ~UiHooks() = default;

    // Returns the button pressed (IDOK, IDYES, ...).
    virtual int MessageBox(const CString& strText, const CString& strCaption, UINT nType) = 0;
    // Returns IDOK with the chosen path in rPath, or IDCANCEL.
    virtual int FileDialog(const FileDialogRequest& request, CString& rPath) = 0;
    // Runs a modal dialog; returns its end code.
    virtual INT_PTR DoModal(CDialog& dialog) = 0;
    // Shows a help topic of a help file.
    virtual void ShowHelp(const CString& strHelpFile, const CString& strTopic) = 0;
    // Waits the given time while keeping the display alive (splash pictures).
    virtual void Delay(UINT nMilliseconds) = 0;
    // Shows a pop-up menu; returns the chosen command, 0 when the menu was dismissed.
    virtual UINT TrackPopupMenu(const PopupMenuRequest& request) = 0;

    static UiHooks& Get();
    // Installs hooks (nullptr restores the default) and returns the previous ones.
    static UiHooks* Install(UiHooks* pHooks);
};

// The default hooks, used until a backend installs its own: boxes are written to standard error and
// answered with the first button; anything that needs a person to choose fails loudly.
class ConsoleUiHooks : public UiHooks
{
public:
    int MessageBox(const CString& strText, const CString& strCaption, UINT nType) override;
    int FileDialog(const FileDialogRequest& request, CString& rPath) override;
    INT_PTR DoModal(CDialog& dialog) override;
    void ShowHelp(const CString& strHelpFile, const CString& strTopic) override;
    void Delay(UINT nMilliseconds) override;
    UINT TrackPopupMenu(const PopupMenuRequest& request) override;
};

// The caption of boxes that give none.
CString AfxGetAppName();
void AfxSetAppName(const char* lpszName);

int AfxMessageBox(const char* lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int MessageBox(void* hWnd, const char* lpszText, const char* lpszCaption, UINT uType);

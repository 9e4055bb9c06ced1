#pragma once
// Test stand-in for the application object until the real one is in the tree: only the shared
// screen state the views read and write, and the framework's file-open command.

#include "framework/ui/AfxWin.h"

class CImportView;
class CExtFormView;
class CWelvetrixView;

class CWelvetrixApp : public CWinApp
{
public:
    CWelvetrixApp() : CWinApp("Welvetrix") {}
    void WinHelp(DWORD_PTR dwData, UINT nCmd) override { UiHooks::Get().ShowHelp("Manual.chm", "app"); }
    void OnFileOpen() { CWinApp::OnFileOpen(); }

    CString m_strUwi;
    CString m_strLog;
    CString m_strSectionKey;
    CImportView* m_pImportView = nullptr;
    CString m_strIniUwi;
    CString m_strIniProject;
    CExtFormView* m_pFormView = nullptr;
    CWelvetrixView* m_pSectionView = nullptr;
};

#pragma once
// Test hooks: every modal call is recorded; answers come from scripts queued by the test. A call
// that needs an answer nobody scripted fails the test instead of blocking.

#include "framework/core/UiHooks.h"

#include <deque>
#include <functional>
#include <vector>

struct RecordedBox
{
    CString text;
    CString caption;
    UINT type;
};

class RecordingUiHooks : public UiHooks
{
public:
    RecordingUiHooks() { m_pPrevious = UiHooks::Install(this); }
    ~RecordingUiHooks() override { UiHooks::Install(m_pPrevious); }
    RecordingUiHooks(const RecordingUiHooks&) = delete;
    RecordingUiHooks& operator=(const RecordingUiHooks&) = delete;

    int MessageBox(const CString& strText, const CString& strCaption, UINT nType) override;
    int FileDialog(const FileDialogRequest& request, CString& rPath) override;
    INT_PTR DoModal(CDialog& dialog) override;
    void ShowHelp(const CString& strHelpFile, const CString& strTopic) override;
    void Delay(UINT nMilliseconds) override { delays.push_back(nMilliseconds); }
    UINT TrackPopupMenu(const PopupMenuRequest& request) override;

    // Scripts, used first in, first out.
    std::deque<int> boxAnswers;
    std::deque<CString> filePaths;        // an empty path means Cancel
    std::deque<std::function<INT_PTR(CDialog&)>> dialogScripts;
    std::deque<UINT> menuChoices;         // 0 dismisses the menu

    // Called with each box as it is shown, to look at the program's state at that moment.
    std::function<void(const RecordedBox&)> onBox;

    std::vector<RecordedBox> boxes;
    std::vector<FileDialogRequest> fileRequests;
    std::vector<CString> helpTopics;
    std::vector<UINT> delays;
    std::vector<PopupMenuRequest> menus;
    int modalCount = 0;

private:
    UiHooks* m_pPrevious = nullptr;
};

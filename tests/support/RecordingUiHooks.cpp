/*
 * Records each UI call and answers it from the queues that the test filled, first in, first out.
 * When nothing is queued, OK and OK/Cancel boxes answer IDOK; any other unscripted call fails the
 * test and throws, so a test can never hang on a dialog.
 */
#include "RecordingUiHooks.h"

#include <gtest/gtest.h>
#include <stdexcept>

int RecordingUiHooks::MessageBox(const CString& strText, const CString& strCaption, UINT nType)
{
    boxes.push_back({strText, strCaption, nType});
    // onBox sees the box after it is recorded but before any answer is taken from the queue.
    if (onBox)
        onBox(boxes.back());
    if (!boxAnswers.empty())
    {
        int answer = boxAnswers.front();
        boxAnswers.pop_front();
        return answer;
    }
    UINT kind = nType & MB_TYPEMASK;
    if (kind == MB_OK || kind == MB_OKCANCEL)
        return IDOK;
    ADD_FAILURE() << "unscripted message box: " << strText.GetString();
    throw std::logic_error("unscripted message box");
}

int RecordingUiHooks::FileDialog(const FileDialogRequest& request, CString& rPath)
{
    fileRequests.push_back(request);
    if (filePaths.empty())
    {
        ADD_FAILURE() << "unscripted file dialog";
        throw std::logic_error("unscripted file dialog");
    }
    rPath = filePaths.front();
    filePaths.pop_front();
    // An empty queued path stands for Cancel, and rPath is still set to it.
    return rPath.IsEmpty() ? IDCANCEL : IDOK;
}

INT_PTR RecordingUiHooks::DoModal(CDialog& dialog)
{
    ++modalCount;
    if (dialogScripts.empty())
    {
        ADD_FAILURE() << "unscripted modal dialog";
        throw std::logic_error("unscripted modal dialog");
    }
    auto script = std::move(dialogScripts.front());
    dialogScripts.pop_front();
    return script(dialog);
}

void RecordingUiHooks::ShowHelp(const CString& strHelpFile, const CString& strTopic)
{
    helpTopics.push_back(strTopic);
}

UINT RecordingUiHooks::TrackPopupMenu(const PopupMenuRequest& request)
{
    menus.push_back(request);
    if (menuChoices.empty())
    {
        ADD_FAILURE() << "unscripted pop-up menu";
        throw std::logic_error("unscripted pop-up menu");
    }
    UINT nChoice = menuChoices.front();
    menuChoices.pop_front();
    return nChoice;
}

/*
 * Routes every modal request through one process-wide UiHooks pointer that starts at a console
 * implementation. Install swaps that pointer, and AfxMessageBox and MessageBox forward to whatever
 * is installed.
 */
#include "framework/core/UiHooks.h"

#include <cstdio>
#include <stdexcept>
#include <thread>

namespace
{
ConsoleUiHooks g_consoleHooks;
UiHooks* g_pHooks = &g_consoleHooks;
CString g_strAppName = "Welvetrix";
} // namespace

UiHooks& UiHooks::Get() { return *g_pHooks; }

UiHooks* UiHooks::Install(UiHooks* pHooks)
{
    UiHooks* previous = g_pHooks;
    g_pHooks = pHooks ? pHooks : &g_consoleHooks;
    // Returning nullptr for the default lets a caller pass the result straight back to Install to
    // restore the earlier hooks, since nullptr installs the default again.
    return previous == &g_consoleHooks ? nullptr : previous;
}

int ConsoleUiHooks::MessageBox(const CString& strText, const CString& strCaption, UINT nType)
{
    std::fprintf(stderr, "[%s] %s\n", strCaption.GetString(), strText.GetString());
    // Only the button group in the low four bits decides: MB_OKCANCEL | MB_ICONWARNING is 0x31,
    // which masks to 0x1 and is answered IDOK, while MB_YESNO (0x4) throws.
    switch (nType & MB_TYPEMASK)
    {
    case MB_OK:
    case MB_OKCANCEL: return IDOK;
    default: throw std::logic_error("message box needs an answer and no user interface is installed");
    }
}

int ConsoleUiHooks::FileDialog(const FileDialogRequest&, CString&)
{
    throw std::logic_error("file dialog needs an answer and no user interface is installed");
}

INT_PTR ConsoleUiHooks::DoModal(CDialog&)
{
    throw std::logic_error("modal dialog needs an answer and no user interface is installed");
}

void ConsoleUiHooks::ShowHelp(const CString& strHelpFile, const CString& strTopic)
{
    std::fprintf(stderr, "[help] %s%s\n", strHelpFile.GetString(), strTopic.GetString());
}

void ConsoleUiHooks::Delay(UINT nMilliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(nMilliseconds));
}

UINT ConsoleUiHooks::TrackPopupMenu(const PopupMenuRequest&)
{
    throw std::logic_error("pop-up menu needs a choice and no user interface is installed");
}

CString AfxGetAppName() { return g_strAppName; }
void AfxSetAppName(const char* lpszName) { g_strAppName = lpszName; }

int AfxMessageBox(const char* lpszText, UINT nType, UINT)
{
    return UiHooks::Get().MessageBox(lpszText, g_strAppName, nType);
}

int MessageBox(void*, const char* lpszText, const char* lpszCaption, UINT uType)
{
    // A null caption becomes "Error"; the window argument is ignored.
    return UiHooks::Get().MessageBox(lpszText, lpszCaption ? lpszCaption : "Error", uType);
}

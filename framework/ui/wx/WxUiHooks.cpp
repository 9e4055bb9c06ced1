#include "framework/ui/wx/WxBackendImpl.h"

#include "framework/ui/MessageBoxLayout.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/time.h>
#include <wx/utils.h>

#include <algorithm>
#include <dlfcn.h>
#include <vector>

WxUiHooks::WxUiHooks()
{
    m_pPrevious = UiHooks::Install(this);
}
WxUiHooks::~WxUiHooks()
{
    UiHooks::Install(m_pPrevious);
}

namespace
{
wxWindow* ActiveTop()
{
    HWND hFocus = GetFocus();
    for (HWND h = hFocus; h; h = (h->dwStyle & WS_CHILD) ? h->hParent : nullptr)
        if (!(h->dwStyle & WS_CHILD) && h->pPeer)
            return static_cast<wxWindow*>(h->pPeer);
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}
} // namespace

namespace
{
// A message box built from its layout: the icon of its style beside the text, buttons of their
// natural size centred below, and a width that leaves the whole caption readable. (The toolkit's
// own message dialog drops the icon, stretches its buttons and narrows the caption.) A text too
// tall for the screen is cut to what fits, so the box and its buttons stay on the screen.
class MessageBoxDialog : public wxDialog
{
public:
    MessageBoxDialog(wxWindow* pParent, const CString& strText, const wxString& caption,
                     const MessageBoxLayout& layout)
        : wxDialog(pParent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize,
                   wxCAPTION | wxSYSTEM_MENU | (layout.nCloseResult ? wxCLOSE_BOX : 0)),
          m_nCloseResult(layout.nCloseResult)
    {
        auto* pTop = new wxBoxSizer(wxVERTICAL);
        auto* pRow = new wxBoxSizer(wxHORIZONTAL);
        const wxArtID art = ArtOf(layout.icon);
        if (!art.empty())
        {
            m_pIcon = new wxStaticBitmap(this, wxID_ANY,
                                         wxArtProvider::GetBitmap(art, wxART_MESSAGE_BOX));
            pRow->Add(m_pIcon, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 16);
        }
        auto* pText = AddFittingText(strText, pParent);
        pRow->Add(pText, 1, wxALIGN_CENTER_VERTICAL);
        pTop->Add(pRow, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 20);

        auto* pButtons = new wxBoxSizer(wxHORIZONTAL);
        for (size_t i = 0; i < layout.buttons.size(); ++i)
        {
            const int nResult = layout.buttons[i].nResult;
            auto* pButton = new wxButton(this, wxID_ANY, W(layout.buttons[i].strLabel),
                                         wxDefaultPosition, wxSize(FromDIP(88), -1));
            pButton->Bind(wxEVT_BUTTON, [this, nResult](wxCommandEvent&) { EndModal(nResult); });
            pButtons->Add(pButton, 0, wxLEFT | wxRIGHT, 4);
            m_buttons.push_back(pButton);
            if (i == layout.nDefault)
            {
                pButton->SetDefault();
                pButton->SetFocus();
            }
        }
        pTop->Add(pButtons, 0, wxALIGN_CENTER | wxALL, 16);
        SetSizerAndFit(pTop);

        // The window manager draws the caption in its own bold font beside its buttons.
        wxFont titleFont = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
        titleFont.MakeBold();
        int nTitleWidth = 0, nTitleHeight = 0;
        GetTextExtent(caption, &nTitleWidth, &nTitleHeight, nullptr, nullptr, &titleFont);
        m_nCaptionWidth = nTitleWidth + FromDIP(120);
        if (GetSize().x < m_nCaptionWidth)
            SetSize(m_nCaptionWidth, GetSize().y);
        // Never wider than the screen, however long the caption or a word of the text.
        if (m_nScreenWidth > 0 && GetSize().x > m_nScreenWidth)
            SetSize(m_nScreenWidth, GetSize().y);
        CentreOnParent();

        Bind(wxEVT_CLOSE_WINDOW,
             [this](wxCloseEvent& e)
             {
                 if (m_nCloseResult)
                     EndModal(m_nCloseResult);
                 else
                     e.Veto();
             });
        Bind(wxEVT_CHAR_HOOK,
             [this](wxKeyEvent& e)
             {
                 if (e.GetKeyCode() != WXK_ESCAPE)
                     e.Skip();
                 else if (m_nCloseResult)
                     EndModal(m_nCloseResult);
             });
    }

    WxUiHooks::BoxFacts Facts() const
    {
        WxUiHooks::BoxFacts facts;
        facts.bIcon = m_pIcon != nullptr && m_pIcon->GetBitmap().IsOk() && m_pIcon->IsShown();
        if (facts.bIcon)
            facts.iconSize = CSize(m_pIcon->GetSize().x, m_pIcon->GetSize().y);
        facts.size = CSize(GetSize().x, GetSize().y);
        facts.nCaptionWidth = m_nCaptionWidth;
        facts.strText = m_strShown;
        for (const wxButton* pButton : m_buttons)
        {
            const wxRect r = pButton->GetRect();
            facts.buttons.emplace_back(r.x, r.y, r.GetRight() + 1, r.GetBottom() + 1);
        }
        return facts;
    }

private:
    // The text, cut to the height the screen leaves it beside the caption, margins and buttons.
    // It is cut before the toolkit sees it: laying out megabytes of text would take minutes.
    wxStaticText* AddFittingText(const CString& strText, wxWindow* pParent)
    {
        const int nWrapWidth = FromDIP(480);
        const int nDisplay = wxDisplay::GetFromWindow(pParent ? pParent : this);
        const wxRect work =
            wxDisplay(nDisplay == wxNOT_FOUND ? 0u : static_cast<unsigned>(nDisplay))
                .GetClientArea();
        // The window manager's caption, the margins above and below the text, the button row.
        const int nAround = FromDIP(48) + 20 + FromDIP(34) + 2 * 16 + FromDIP(16);
        const int nTextMax = std::max(GetCharHeight(), work.height - nAround);
        const int nWrapChars = std::max(1, nWrapWidth / std::max(1, GetCharWidth()));
        int nMaxLines = std::max(1, nTextMax / std::max(1, GetCharHeight()));
        m_nScreenWidth = work.width;
        // The toolkit wraps only between words: a longer word is broken so the text keeps to
        // the wrap width.
        m_strShown = BreakLongWords(FitMessageBoxText(strText, nMaxLines, nWrapChars), nWrapChars);
        auto* pText = new wxStaticText(this, wxID_ANY, W(m_strShown));
        pText->Wrap(nWrapWidth);
        // The cut counts characters; the toolkit wraps at words and spaces its lines, so a text
        // still too tall loses lines until it fits.
        for (int nHeight = pText->GetBestSize().y; nHeight > nTextMax && nMaxLines > 1;
             nHeight = pText->GetBestSize().y)
        {
            nMaxLines = std::min(nMaxLines - 1, static_cast<int>(static_cast<long long>(nMaxLines) *
                                                                 nTextMax / nHeight));
            nMaxLines = std::max(1, nMaxLines);
            m_strShown =
                BreakLongWords(FitMessageBoxText(strText, nMaxLines, nWrapChars), nWrapChars);
            pText->SetLabel(W(m_strShown));
            pText->Wrap(nWrapWidth);
        }
        return pText;
    }

    static wxArtID ArtOf(MessageBoxLayout::Icon icon)
    {
        switch (icon)
        {
        case MessageBoxLayout::Icon::Error:
            return wxART_ERROR;
        case MessageBoxLayout::Icon::Question:
            return wxART_QUESTION;
        case MessageBoxLayout::Icon::Warning:
            return wxART_WARNING;
        case MessageBoxLayout::Icon::Information:
            return wxART_INFORMATION;
        default:
            return wxArtID();
        }
    }

    int m_nCloseResult;
    wxStaticBitmap* m_pIcon = nullptr;
    std::vector<wxButton*> m_buttons;
    int m_nCaptionWidth = 0;
    int m_nScreenWidth = 0;
    CString m_strShown;
};
} // namespace

int WxUiHooks::MessageBox(const CString& strText, const CString& strCaption, UINT nType)
{
    const MessageBoxLayout layout = DescribeMessageBox(nType);
    // A program that is ending asks nobody: the box goes as if closed.
    if (UiBackend::Get().EndPending())
        return layout.nCloseResult ? layout.nCloseResult : layout.buttons.front().nResult;
    MessageBoxDialog dlg(ActiveTop(), strText, W(strCaption), layout);
    if (m_onBoxShown)
    {
        // Once the box is on the screen, from inside its modal loop.
        auto onShown = m_onBoxShown;
        dlg.CallAfter([&dlg, onShown] { onShown(&dlg); });
    }
    const WxModalDialogShown shown(&dlg);
    const int nResult = dlg.ShowModal();
    for (const MessageBoxLayout::Button& button : layout.buttons)
        if (button.nResult == nResult)
            return nResult;
    return layout.nCloseResult ? layout.nCloseResult : layout.buttons.front().nResult;
}

WxUiHooks::BoxFacts WxUiHooks::InspectBox(void* pBox)
{
    return static_cast<MessageBoxDialog*>(pBox)->Facts();
}

void WxUiHooks::EndBox(void* pBox, int nResult)
{
    static_cast<MessageBoxDialog*>(pBox)->EndModal(nResult);
}

namespace
{
// The native chooser's size and place are the native window's, not the wrapper's to know or give:
// they are asked of the window itself (the functions looked up at run time: no toolkit headers
// here). Nothing is done when one is missing.
using GetFn = void (*)(void*, int*, int*);
using SetFn = void (*)(void*, int, int);

template <typename Fn> Fn ToolkitFunction(const char* pszName)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_DEFAULT, pszName));
}

CRect NativeWindowRect(void* pWindow)
{
    static const auto getPosition = ToolkitFunction<GetFn>("gtk_window_get_position");
    static const auto getSize = ToolkitFunction<GetFn>("gtk_window_get_size");
    int x = 0, y = 0, cx = 0, cy = 0;
    if (!pWindow || !getPosition || !getSize)
        return CRect();
    getPosition(pWindow, &x, &y);
    getSize(pWindow, &cx, &cy);
    return CRect(x, y, x + cx, y + cy);
}

void FitChooser(void* pWindow, const wxRect& work)
{
    static const auto resize = ToolkitFunction<SetFn>("gtk_window_resize");
    static const auto move = ToolkitFunction<SetFn>("gtk_window_move");
    const CRect r = NativeWindowRect(pWindow);
    if (!resize || !move || r.IsRectEmpty())
        return;
    if (r.Width() <= work.width && r.Height() <= work.height && r.left >= work.x &&
        r.top >= work.y && r.right <= work.GetRight() + 1 && r.bottom <= work.GetBottom() + 1)
        return;
    resize(pWindow, std::min(r.Width(), work.width), std::min(r.Height(), work.height));
    move(pWindow, work.x, work.y);
}
} // namespace

CRect WxUiHooks::ChooserScreenRect(void* pChooser)
{
    return NativeWindowRect(static_cast<wxFileDialog*>(pChooser)->GetHandle());
}

CString WxUiHooks::ChooserFolder(void* pChooser)
{
    return C(static_cast<wxFileDialog*>(pChooser)->GetDirectory());
}

void WxUiHooks::EndChooser(void* pChooser)
{
    static_cast<wxFileDialog*>(pChooser)->EndModal(wxID_CANCEL);
}

int WxUiHooks::FileDialog(const FileDialogRequest& request, CString& rPath)
{
    // "Text|*.txt|All|*.*||" is the framework's filter; wx takes the same pairs without the end.
    if (UiBackend::Get().EndPending())
        return IDCANCEL;
    CString filter = request.strFilter;
    while (filter.Right(1) == "|")
        filter = filter.Left(filter.GetLength() - 1);
    long style = request.bOpenFileDialog ? wxFD_OPEN : wxFD_SAVE;
    if (request.bOpenFileDialog && (request.dwFlags & 0x1000))
        style |= wxFD_FILE_MUST_EXIST;
    if (!request.bOpenFileDialog && (request.dwFlags & 0x0002))
        style |= wxFD_OVERWRITE_PROMPT;
    CString name = request.strFileName;
    if (name.Left(1) == "*")
        name.Empty();
    // A folder that has gone since it was chosen is not offered: the chooser then opens where it
    // would without one.
    wxString folder = W(request.strInitialDir);
    if (!folder.empty() && !wxDirExists(folder))
        folder.clear();
    wxFileDialog dlg(ActiveTop(),
                     request.strTitle.IsEmpty()
                         ? wxString(request.bOpenFileDialog ? "Open" : "Save As")
                         : W(request.strTitle),
                     folder, W(name), filter.IsEmpty() ? wxString("*.*") : W(filter), style);
    // The toolkit's chooser opens at about 1100 x 820 whatever the screen; without a window
    // manager nothing keeps it within a smaller one, and its Open and Cancel buttons fall below
    // the screen's edge. It takes its size when it is shown, so it is fitted from inside its loop.
    wxWindow* pOwner = ActiveTop();
    const int nDisplay = pOwner ? wxDisplay::GetFromWindow(pOwner) : wxNOT_FOUND;
    const wxRect work =
        wxDisplay(nDisplay == wxNOT_FOUND ? 0u : static_cast<unsigned>(nDisplay)).GetClientArea();
    dlg.CallAfter(
        [this, &dlg, work]
        {
            FitChooser(dlg.GetHandle(), work);
            if (m_onChooserShown)
                m_onChooserShown(&dlg);
        });
    const WxModalDialogShown shown(&dlg);
    if (dlg.ShowModal() != wxID_OK)
        return IDCANCEL;
    rPath = C(dlg.GetPath());
    return IDOK;
}

namespace
{
std::vector<WxDialogLoop*>& DialogLoops()
{
    static std::vector<WxDialogLoop*> loops;
    return loops;
}
} // namespace

WxDialogLoop::WxDialogLoop(CDialog& dialog)
    : m_dialog(dialog), m_hWnd(dialog.m_hWnd), m_pLoop(std::make_unique<wxEventLoop>())
{
    DialogLoops().push_back(this);
}

WxDialogLoop::~WxDialogLoop()
{
    auto& loops = DialogLoops();
    loops.erase(std::remove(loops.begin(), loops.end(), this), loops.end());
}

bool WxDialogLoop::Finished() const
{
    return m_bGone || m_dialog.IsModalEnded() || !IsWindow(m_hWnd) || UiBackend::Get().EndPending();
}

void WxDialogLoop::Run()
{
    // The toolkit's loop returns only once asked to (EndFinished): whatever else makes it return
    // (a loop around it told to end) leaves the dialog waiting still.
    while (!Finished())
    {
        m_bRunning = true;
        m_pLoop->Run();
        m_bRunning = false;
    }
}

void WxDialogLoop::EndFinished(HWND hGoing)
{
    for (WxDialogLoop* pLoop : DialogLoops())
    {
        if (hGoing && hGoing == pLoop->m_hWnd)
            pLoop->m_bGone = true;
        // A loop nested in this one ends first; this one ends when control comes back to it.
        if (pLoop->m_bRunning && pLoop->Finished())
            pLoop->m_pLoop->ScheduleExit();
    }
}

INT_PTR WxUiHooks::DoModal(CDialog& dialog)
{
    HWND h = dialog.m_hWnd;
    auto* pDlg = static_cast<wxDialog*>(h ? h->pPeer : nullptr);
    if (!pDlg)
        return IDCANCEL;
    WxBusyInput::BeforeModal();
    pDlg->Show();
    wxWindowDisabler disabler(pDlg);
    WxDialogLoop loop(dialog);
    loop.Run();
    return dialog.IsModalEnded() ? dialog.GetModalResult() : IDCANCEL;
}

void WxUiHooks::ShowHelp(const CString& strHelpFile, const CString& strTopic)
{
    // The manual's pages live in a folder named after the help file, beside it.
    wxFileName help(W(strHelpFile));
    wxString topic = W(strTopic);
    if (topic.StartsWith("::/"))
        topic = topic.Mid(3);
    wxString anchor;
    int nHash = topic.Find('#');
    if (nHash != wxNOT_FOUND)
    {
        anchor = topic.Mid(static_cast<size_t>(nHash) + 1).BeforeFirst('>');
        topic = topic.Left(static_cast<size_t>(nHash));
    }
    wxFileName page(help.GetPath() + wxFileName::GetPathSeparator() + help.GetName(), topic);
    if (page.FileExists())
        wxLaunchDefaultBrowser(wxFileName::FileNameToURL(page) +
                               (anchor.empty() ? wxString() : "#" + anchor));
}

void WxUiHooks::Delay(UINT nMilliseconds)
{
    wxMilliClock_t end = wxGetLocalTimeMillis() + nMilliseconds;
    while (wxGetLocalTimeMillis() < end && !UiBackend::Get().EndPending())
    {
        wxYield();
        wxMilliSleep(10);
    }
}

UINT WxUiHooks::TrackPopupMenu(const PopupMenuRequest& request)
{
    auto* pOwner = static_cast<const CWnd*>(request.pOwner);
    wxWindow* pWin =
        pOwner && pOwner->m_hWnd ? static_cast<wxWindow*>(pOwner->m_hWnd->pPeer) : ActiveTop();
    if (!pWin || UiBackend::Get().EndPending())
        return 0;
    wxMenu menu;
    for (const MenuItem& item : request.items)
    {
        if (item.nID == 0)
        {
            menu.AppendSeparator();
            continue;
        }
        wxMenuItem* p = item.bChecked ? menu.AppendCheckItem(WxId(item.nID), W(item.strText))
                                      : menu.Append(WxId(item.nID), W(item.strText));
        if (item.bChecked)
            p->Check(true);
        p->Enable(item.bEnabled != FALSE);
    }
    int nChoice = pWin->GetPopupMenuSelectionFromUser(
        menu, pWin->ScreenToClient(wxPoint(request.x, request.y)));
    return nChoice == wxID_NONE ? 0 : CommandOf(nChoice);
}

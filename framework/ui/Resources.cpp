/*
 * Turns resource scripts into lookup tables, and builds windows from dialog templates. Tokenize
 * splits each line into words and quoted texts. Parser keeps only the non-empty lines with their
 * numbers and hands them out in order, so each block statement reads its own lines up to its
 * "end", and an error names the line. LoadScriptText dispatches on the first word of each
 * statement and fills the maps of CResourceSet, which the Find functions serve. Bitmap bytes are
 * copied from the file map on first lookup. AfxCreateFromTemplate builds window records from a
 * template in the process-wide set, converting dialog units to pixels.
 */
#include "framework/ui/Resources.h"

#include "framework/ui/CListCtrl.h"
#include "framework/ui/Controls.h"
#include "framework/ui/UiBackend.h"

#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace
{
// One word of a script line. bQuoted tells a quoted text from a bare word, because Text accepts
// only quoted tokens, even when a bare word has the same characters.
struct Token
{
    std::string text;
    bool bQuoted = false;
};

[[noreturn]] void Fail(const std::string& name, int nLine, const std::string& what)
{
    // The message has the form "name:line: what". Parse errors always leave through this
    // exception.
    throw std::runtime_error(name + ":" + std::to_string(nLine) + ": " + what);
}

// Splits one line into tokens. Spaces, tabs and carriage returns separate tokens. A '#' that
// starts a token ends the line, but a '#' inside a bare word stays part of it.
std::vector<Token> Tokenize(const std::string& line, const std::string& name, int nLine)
{
    std::vector<Token> out;
    size_t i = 0;
    while (i < line.size())
    {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r')
        {
            ++i;
            continue;
        }
        if (c == '#')
            break;
        Token t;
        if (c == '"')
        {
            t.bQuoted = true;
            ++i;
            // Escapes map n and t to newline and tab. Any other escaped character is taken as it
            // is, which gives \" and \\. A backslash as the last character is kept literally, and
            // the text then fails as unterminated.
            for (;;)
            {
                if (i >= line.size())
                    Fail(name, nLine, "unterminated text");
                char d = line[i++];
                if (d == '"')
                    break;
                if (d == '\\' && i < line.size())
                {
                    char e = line[i++];
                    t.text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                }
                else
                    t.text += d;
            }
        }
        else
        {
            // Only whitespace ends a bare word, so "a"b yields two tokens: the quoted a and the
            // bare word b.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                t.text += line[i++];
        }
        out.push_back(std::move(t));
    }
    return out;
}

class Parser
{
public:
    // Empty and comment-only lines are dropped here. Every stored line therefore has at least one
    // token, which lets callers read t[0] without checking.
    Parser(const std::string& text, std::string name) : m_name(std::move(name))
    {
        std::istringstream in(text);
        std::string line;
        int n = 0;
        while (std::getline(in, line))
        {
            ++n;
            auto toks = Tokenize(line, m_name, n);
            if (!toks.empty())
                m_lines.push_back({n, std::move(toks)});
        }
    }

    bool Done() const { return m_pos >= m_lines.size(); }
    // Running out of lines inside a block reports "missing end" at the last non-empty line of the
    // script, because that is where the open block was still expected to close.
    const std::vector<Token>& Next()
    {
        if (Done())
            Fail(m_name, m_lines.empty() ? 0 : m_lines.back().first, "missing end");
        m_nLine = m_lines[m_pos].first;
        return m_lines[m_pos++].second;
    }
    int Line() const { return m_nLine; }
    [[noreturn]] void Error(const std::string& what) const { Fail(m_name, m_nLine, what); }

    // The whole token must be a decimal int. "12" is accepted, but "12px", "0x10" and out-of-range
    // values fail. A leading minus is accepted. Quoting is not checked here.
    int Number(const std::vector<Token>& t, size_t i) const
    {
        if (i >= t.size())
            Error("missing number");
        int v = 0;
        const std::string& s = t[i].text;
        auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        if (r.ec != std::errc() || r.ptr != s.data() + s.size())
            Error("not a number: " + s);
        return v;
    }
    std::string Text(const std::vector<Token>& t, size_t i) const
    {
        if (i >= t.size() || !t[i].bQuoted)
            Error("missing quoted text");
        return t[i].text;
    }

private:
    std::string m_name;
    std::vector<std::pair<int, std::vector<Token>>> m_lines;
    size_t m_pos = 0;
    int m_nLine = 0;
};

// "icon" builds a static control; LoadScriptText adds the icon style itself. Generic serves as the
// "unknown word" answer, and the caller turns it into an error.
WndKind KindOf(const std::string& word)
{
    if (word == "static" || word == "icon")
        return WndKind::Static;
    if (word == "button")
        return WndKind::Button;
    if (word == "checkbox")
        return WndKind::CheckBox;
    if (word == "edit")
        return WndKind::Edit;
    if (word == "combobox")
        return WndKind::ComboBox;
    if (word == "listbox")
        return WndKind::ListBox;
    if (word == "listctrl")
        return WndKind::ListCtrl;
    if (word == "treectrl")
        return WndKind::TreeCtrl;
    return WndKind::Generic;
}

// Adds the style bits for one flag word and returns false for an unknown word, which the caller
// reports. A word from the per-kind table is accepted on any control. The kind only decides which
// bit "sort" and "showselalways" set.
bool ApplyFlag(WndKind kind, const std::string& f, DWORD& style, DWORD& exStyle)
{
    struct Flag
    {
        const char* name;
        DWORD bits;
    };
    static const Flag common[] = {{"border", WS_BORDER},   {"tabstop", WS_TABSTOP},
                                  {"group", WS_GROUP},     {"vscroll", WS_VSCROLL},
                                  {"hscroll", WS_HSCROLL}, {"disabled", WS_DISABLED}};
    for (const Flag& x : common)
        if (f == x.name)
        {
            style |= x.bits;
            return true;
        }
    if (f == "hidden")
    {
        // Controls start visible, so "hidden" clears the visible bit rather than setting one.
        style &= ~WS_VISIBLE;
        return true;
    }
    if (f == "clientedge")
    {
        exStyle |= WS_EX_CLIENTEDGE;
        return true;
    }
    static const Flag perKind[] = {{"right", SS_RIGHT},
                                   {"center", SS_CENTER},
                                   {"default", BS_DEFPUSHBUTTON},
                                   {"password", ES_PASSWORD},
                                   {"autohscroll", ES_AUTOHSCROLL},
                                   {"readonly", ES_READONLY},
                                   {"multiline", ES_MULTILINE},
                                   {"dropdown", CBS_DROPDOWN},
                                   {"dropdownlist", CBS_DROPDOWNLIST},
                                   {"notify", LBS_NOTIFY},
                                   {"nointegralheight", LBS_NOINTEGRALHEIGHT},
                                   {"report", LVS_REPORT},
                                   {"singlesel", LVS_SINGLESEL},
                                   {"hasbuttons", TVS_HASBUTTONS},
                                   {"haslines", TVS_HASLINES},
                                   {"linesatroot", TVS_LINESATROOT},
                                   {"singleexpand", TVS_SINGLEEXPAND}};
    for (const Flag& x : perKind)
        if (f == x.name)
        {
            style |= x.bits;
            return true;
        }
    if (f == "sort")
    {
        style |= kind == WndKind::ComboBox ? CBS_SORT : LBS_SORT;
        return true;
    }
    if (f == "showselalways")
    {
        style |= kind == WndKind::TreeCtrl ? TVS_SHOWSELALWAYS : LVS_SHOWSELALWAYS;
        return true;
    }
    return false;
}

// A single character is upper-cased, so "a" and "A" give the same key, and digits stay as they
// are. "F" followed by 1 to 12 maps to F1..F12; "F13" or "Fx" gives 0. A lone "F" is the letter F.
// Zero means unknown.
WORD KeyOf(const std::string& s)
{
    if (s.size() == 1)
        return static_cast<WORD>(std::toupper(static_cast<unsigned char>(s[0])));
    if (s == "Back")
        return VK_BACK;
    if (s == "Delete")
        return VK_DELETE;
    if (s == "Insert")
        return VK_INSERT;
    if (s.size() >= 2 && s[0] == 'F')
    {
        int n = std::atoi(s.c_str() + 1);
        if (n >= 1 && n <= 12)
            return static_cast<WORD>(VK_F1 + n - 1);
    }
    return 0;
}

// Reads items until the "end" of the current level. A popup recurses for its own items and
// consumes its own "end", which is why a menu with one popup is closed by two.
void ParseMenuItems(Parser& p, MenuTemplate& menu)
{
    for (;;)
    {
        const auto& t = p.Next();
        const std::string& w = t[0].text;
        if (w == "end")
            return;
        MenuTemplate item;
        if (w == "separator")
            item.nFlags = MF_SEPARATOR;
        else if (w == "popup")
        {
            item.strText = p.Text(t, 1).c_str();
            item.nFlags = MF_POPUP;
            ParseMenuItems(p, item);
        }
        else if (w == "item")
        {
            item.nID = static_cast<UINT>(p.Number(t, 1));
            item.strText = p.Text(t, 2).c_str();
            for (size_t i = 3; i < t.size(); ++i)
            {
                if (t[i].text == "grayed")
                    item.nFlags |= MF_GRAYED;
                else if (t[i].text == "checked")
                    item.nFlags |= MF_CHECKED;
                else
                    p.Error("unknown menu flag " + t[i].text);
            }
        }
        else
            p.Error("unknown menu statement " + w);
        menu.items.push_back(std::move(item));
    }
}
} // namespace

CSize AfxPngSize(const std::string& bytes)
{
    // The file must start with the eight signature bytes. The width and height are the big-endian
    // words at offsets 16 and 20, inside the IHDR chunk that follows the signature. A file shorter
    // than 24 bytes gives (0, 0).
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes.size() < 24 || std::memcmp(bytes.data(), sig, 8) != 0)
        return CSize();
    auto be32 = [&](size_t at)
    {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        return static_cast<int>((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]);
    };
    return CSize(be32(16), be32(20));
}

void CResourceSet::AddFile(const char* pszPath, const void* pData, size_t nSize)
{
    // Adding the same path again replaces the stored bytes.
    m_files[pszPath] = std::string(static_cast<const char*>(pData), nSize);
}

void CResourceSet::LoadScript(const char* pszPath)
{
    auto it = m_files.find(pszPath);
    if (it == m_files.end())
        throw std::runtime_error(std::string("no resource script ") + pszPath);
    LoadScriptText(it->second, pszPath);
}

void CResourceSet::LoadFolderScript(const char* pszFolder, const char* pszScript)
{
    // Paths are joined to the folder with '/'. Each file is stored under its relative path, which
    // is the key FindBitmap later uses with the path written in the script.
    auto read = [&](const std::string& rel)
    {
        std::ifstream in(std::string(pszFolder) + "/" + rel, std::ios::binary);
        if (!in)
            throw std::runtime_error("cannot read resource " + rel);
        std::ostringstream s;
        s << in.rdbuf();
        std::string bytes = s.str();
        AddFile(rel.c_str(), bytes.data(), bytes.size());
    };
    read(pszScript);
    // Pictures named by the script come along.
    std::istringstream lines(m_files[pszScript]);
    std::string line;
    while (std::getline(lines, line))
    {
        auto toks = Tokenize(line, pszScript, 0);
        // Only a quoted third word is read here. An unquoted path is left to LoadScript, which
        // rejects it.
        if (toks.size() >= 3 && (toks[0].text == "bitmap" || toks[0].text == "icon") &&
            toks[2].bQuoted)
            read(toks[2].text);
    }
    LoadScript(pszScript);
}

void CResourceSet::LoadScriptText(const std::string& text, const char* pszName)
{
    Parser p(text, pszName);
    while (!p.Done())
    {
        // Statements at the top level run until the lines are used up. A second definition with
        // the same id replaces the first in each map.
        const auto& t = p.Next();
        const std::string& w = t[0].text;
        if (w == "strings")
        {
            for (;;)
            {
                const auto& s = p.Next();
                if (s[0].text == "end")
                    break;
                // The id is parsed before the text, so a line with both missing reports the
                // number.
                m_strings[static_cast<UINT>(p.Number(s, 0))] = p.Text(s, 1).c_str();
            }
        }
        else if (w == "bitmap" || w == "icon")
        {
            BitmapResource b;
            b.nID = static_cast<UINT>(p.Number(t, 1));
            b.strPath = p.Text(t, 2).c_str();
            // Icons share the numbers of bitmaps only in the platform's separate tables; here
            // they live apart by an offset no bitmap uses.
            UINT nKey = w == "icon" ? b.nID + 0x10000 : b.nID;
            m_bitmaps[nKey] = std::move(b);
        }
        else if (w == "toolbar")
        {
            ToolBarTemplate tb;
            tb.nID = static_cast<UINT>(p.Number(t, 1));
            // Both sizes are parsed before the length check, so a short toolbar line reports a
            // missing number rather than the usage text.
            tb.buttonSize = CSize(p.Number(t, 2), p.Number(t, 3));
            if (t.size() < 6 || t[4].text != "bitmap")
                p.Error("toolbar needs: toolbar <id> <cx> <cy> bitmap <id>");
            tb.nBitmapId = static_cast<UINT>(p.Number(t, 5));
            for (;;)
            {
                const auto& s = p.Next();
                if (s[0].text == "end")
                    break;
                if (s[0].text == "separator")
                    tb.buttons.push_back(ID_SEPARATOR);
                else if (s[0].text == "button")
                    tb.buttons.push_back(static_cast<UINT>(p.Number(s, 1)));
                else
                    p.Error("unknown toolbar statement " + s[0].text);
            }
            m_toolbars[tb.nID] = std::move(tb);
        }
        else if (w == "accelerators")
        {
            // The table is looked up by reference. A second "accelerators" block with the same id
            // therefore appends to the first instead of replacing it.
            auto& table = m_accels[static_cast<UINT>(p.Number(t, 1))];
            for (;;)
            {
                const auto& s = p.Next();
                if (s[0].text == "end")
                    break;
                AccelTemplate a;
                // The key has to be quoted, since Text is used. An unknown key name is reported
                // with its text.
                a.key = KeyOf(p.Text(s, 0));
                if (!a.key)
                    p.Error("unknown key " + s[0].text);
                a.cmd = static_cast<WORD>(p.Number(s, 1));
                // Every entry is a virtual-key entry, which matches the upper-cased letters and
                // VK_ codes that KeyOf returns.
                a.fVirt = FVIRTKEY;
                for (size_t i = 2; i < s.size(); ++i)
                {
                    if (s[i].text == "ctrl")
                        a.fVirt |= FCONTROL;
                    else if (s[i].text == "shift")
                        a.fVirt |= FSHIFT;
                    else if (s[i].text == "alt")
                        a.fVirt |= FALT;
                    else
                        p.Error("unknown accelerator flag " + s[i].text);
                }
                table.push_back(a);
            }
        }
        else if (w == "menu")
        {
            MenuTemplate menu;
            menu.nID = static_cast<UINT>(p.Number(t, 1));
            ParseMenuItems(p, menu);
            m_menus[menu.nID] = std::move(menu);
        }
        else if (w == "dialog" || w == "form")
        {
            DialogTemplate d;
            d.bForm = w == "form";
            d.nID = static_cast<UINT>(p.Number(t, 1));
            d.strCaption = p.Text(t, 2).c_str();
            d.size = CSize(p.Number(t, 3), p.Number(t, 4));
            // A form is a child window, and a dialog is a popup with a caption and system menu.
            // Flag words that repeat this are accepted and ignored below.
            d.dwStyle = d.bForm ? WS_CHILD : (WS_POPUP | WS_CAPTION | WS_SYSMENU);
            for (size_t i = 5; i < t.size(); ++i)
            {
                const std::string& f = t[i].text;
                if (f == "font")
                {
                    // "font" uses the next two tokens, a size and a quoted face. Both are
                    // bounds-checked by Number and Text, and i skips past them.
                    d.nFontSize = p.Number(t, i + 1);
                    d.strFontFace = p.Text(t, i + 2).c_str();
                    i += 2;
                }
                else if (f == "popup" || f == "caption" || f == "sysmenu" || f == "modalframe" ||
                         f == "child")
                    ; // the defaults of the kind already say it
                else
                    p.Error("unknown dialog flag " + f);
            }
            for (;;)
            {
                const auto& s = p.Next();
                if (s[0].text == "end")
                    break;
                ControlTemplate c;
                c.kind = KindOf(s[0].text);
                if (c.kind == WndKind::Generic)
                    p.Error("unknown control kind " + s[0].text);
                c.nID = static_cast<UINT>(p.Number(s, 1));
                c.strText = p.Text(s, 2).c_str();
                int x = p.Number(s, 3), y = p.Number(s, 4), cx = p.Number(s, 5),
                    cy = p.Number(s, 6);
                // Width and height are turned into right and bottom edges. For example, "10 20 50
                // 14" gives the rectangle (10, 20, 60, 34).
                c.rect = CRect(x, y, x + cx, y + cy);
                c.dwStyle = WS_CHILD | WS_VISIBLE;
                if (s[0].text == "icon")
                    c.dwStyle |= SS_ICON;
                if (c.kind == WndKind::CheckBox)
                    c.dwStyle |= BS_AUTOCHECKBOX;
                if (c.kind == WndKind::ComboBox)
                    c.dwStyle |= CBS_DROPDOWNLIST;
                // Flags run after the defaults, so "hidden" can clear the visible bit and
                // "dropdown" can replace the default combo style.
                for (size_t i = 7; i < s.size(); ++i)
                {
                    // Removes the default list style before ApplyFlag ORs in the dropdown bit.
                    // Otherwise the default's bits would stay set alongside it.
                    if (c.kind == WndKind::ComboBox && s[i].text == "dropdown")
                        c.dwStyle &= ~CBS_DROPDOWNLIST;
                    if (!ApplyFlag(c.kind, s[i].text, c.dwStyle, c.dwExStyle))
                        p.Error("unknown control flag " + s[i].text);
                }
                d.controls.push_back(std::move(c));
            }
            m_dialogs[d.nID] = std::move(d);
        }
        else
            p.Error("unknown statement " + w);
    }
}

const DialogTemplate* CResourceSet::FindDialog(UINT nID) const
{
    auto it = m_dialogs.find(nID);
    return it == m_dialogs.end() ? nullptr : &it->second;
}

const MenuTemplate* CResourceSet::FindMenu(UINT nID) const
{
    auto it = m_menus.find(nID);
    return it == m_menus.end() ? nullptr : &it->second;
}

const std::vector<AccelTemplate>* CResourceSet::FindAccelerators(UINT nID) const
{
    auto it = m_accels.find(nID);
    return it == m_accels.end() ? nullptr : &it->second;
}

const ToolBarTemplate* CResourceSet::FindToolBar(UINT nID) const
{
    auto it = m_toolbars.find(nID);
    return it == m_toolbars.end() ? nullptr : &it->second;
}

const BitmapResource* CResourceSet::FindBitmap(UINT nID) const
{
    auto it = m_bitmaps.find(nID);
    if (it == m_bitmaps.end())
        return nullptr;
    BitmapResource& b = it->second;
    // Bytes are copied from the file map on the first successful lookup and kept, which is why the
    // bitmap map is mutable. A missing file gives null, and the next lookup tries again.
    if (b.bytes.empty())
    {
        auto f = m_files.find(b.strPath.Str());
        if (f == m_files.end())
            return nullptr;
        b.bytes = f->second;
        b.size = AfxPngSize(b.bytes);
    }
    return &b;
}

BOOL CResourceSet::FindString(UINT nID, CString& rString) const
{
    auto it = m_strings.find(nID);
    if (it == m_strings.end())
        return FALSE;
    rString = it->second;
    return TRUE;
}

CResourceSet& AfxResources()
{
    // Created on first use and shared by the whole process.
    static CResourceSet set;
    return set;
}

HWND AfxCreateFromTemplate(CWnd* pOwner, UINT nIDTemplate, HWND hParent, const RECT* pRect)
{
    const DialogTemplate* pTmpl = AfxResources().FindDialog(nIDTemplate);
    if (!pTmpl)
        throw std::runtime_error("no dialog template " + std::to_string(nIDTemplate));
    // Dialog units are quarters of the base width and eighths of the base height. With a base of
    // (6, 13), x = 10 becomes 15 px and y = 20 becomes 32 px, because the division truncates 32.5.
    CSize base = UiBackend::Get().DialogBaseUnits(pTmpl->strFontFace, pTmpl->nFontSize);
    auto toPixels = [&](const CRect& du)
    {
        return CRect(du.left * base.cx / 4, du.top * base.cy / 8, du.right * base.cx / 4,
                     du.bottom * base.cy / 8);
    };
    // A caller's rectangle replaces the template size. Otherwise the window sits at the origin
    // with the template size converted to pixels.
    CRect rect = pRect ? CRect(*pRect) : toPixels(CRect(0, 0, pTmpl->size.cx, pTmpl->size.cy));
    WndKind kind = pTmpl->bForm ? WndKind::FormView : WndKind::Dialog;
    DWORD dwStyle = pTmpl->dwStyle | (pTmpl->bForm ? WS_VISIBLE : 0);
    HWND h = CWnd::CreateRecord(kind, dwStyle, pTmpl->strCaption, rect, hParent,
                                pTmpl->bForm ? AFX_IDW_PANE_FIRST : 0);
    h->strFontFace = pTmpl->strFontFace;
    h->nFontSize = pTmpl->nFontSize;
    // Only a record carrying form scroll data gets the form size, which is always the template
    // size in pixels, even when pRect sets another window size.
    if (auto* pScroll = dynamic_cast<FormScrollData*>(h->pData.get()))
        pScroll->sizeForm = toPixels(CRect(0, 0, pTmpl->size.cx, pTmpl->size.cy)).Size();
    // The owner is attached before the backend is told of the window, and the controls are created
    // only after that.
    if (pOwner)
        pOwner->Attach(h);
    UiBackend::Get().WindowCreated(h);
    for (const ControlTemplate& c : pTmpl->controls)
    {
        CRect rc = toPixels(c.rect);
        // The height from the template is kept as the open-list height. For a cy of 60 with a base
        // of 13, that is 97 px.
        int nDropped = rc.Height();
        // A combo box's template height is its open list; the closed box is one line high.
        if (c.kind == WndKind::ComboBox)
            rc.bottom = rc.top + base.cy + 8;
        HWND hc = CWnd::CreateRecord(c.kind, c.dwStyle, c.strText, rc, h, c.nID, c.dwExStyle);
        if (c.kind == WndKind::ComboBox)
        {
            // A combo box starts with empty text, so the template text does not become its edit
            // text.
            hc->strText.Empty();
            CComboBox::Data(hc).nDroppedHeight = nDropped;
        }
        UiBackend::Get().WindowCreated(hc);
    }
    return h;
}

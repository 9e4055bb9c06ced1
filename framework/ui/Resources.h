#pragma once
// Resources are data looked up by id: dialog and form templates (controls placed in dialog units),
// menus, accelerators, toolbars, the string table and bitmaps (PNG strips).
//
// Script format, one statement a line, '#' starts a comment, texts in double quotes with \n, \t,
// \" and \\ escapes:
//   strings / <id> "text" / end
//   bitmap <id> "path/of.png"
//   icon <id> "path/of.png"
//   toolbar <id> <button cx> <button cy> bitmap <bitmap id> / button <id> | separator / end
//   accelerators <id> / "<key>" <command id> [ctrl] [shift] [alt] / end
//        keys: a letter or digit, F1..F12, Back, Delete, Insert
//   menu <id> / popup "text" / item <id> "text" [grayed] [checked] / separator / end / end
//   dialog|form <id> "caption" <cx> <cy> [font <size> "face"] [flags]
//       <kind> <id> "text" <x> <y> <cx> <cy> [flags]
//   end
//   kinds: static icon button checkbox edit combobox listbox listctrl treectrl
//   flags: hidden disabled border tabstop group vscroll hscroll clientedge
//          right center (static) default (button) password autohscroll readonly multiline (edit)
//          dropdown dropdownlist sort (combobox) sort notify nointegralheight (listbox)
//          report singlesel showselalways (listctrl)
//          hasbuttons haslines linesatroot showselalways singleexpand (treectrl)
//          popup caption sysmenu modalframe child (dialog)

#include "framework/ui/CWnd.h"

#include <map>
#include <string>
#include <vector>

struct ControlTemplate
{
    WndKind kind = WndKind::Static;
    UINT nID = 0;
    CString strText;
    CRect rect; // dialog units
    DWORD dwStyle = 0;
    DWORD dwExStyle = 0;
};

struct DialogTemplate
{
    UINT nID = 0;
    BOOL bForm = FALSE;
    CString strCaption;
    CSize size; // dialog units
    int nFontSize = 8;
    CString strFontFace = "MS Sans Serif";
    DWORD dwStyle = 0;
    std::vector<ControlTemplate> controls;
};

struct MenuTemplate
{
    UINT nID = 0; // command id; 0 for pop-ups and separators
    CString strText;
    UINT nFlags = 0; // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_CHECKED
    std::vector<MenuTemplate> items;
};

struct AccelTemplate
{
    BYTE fVirt = 0;
    WORD key = 0;
    WORD cmd = 0;
};

struct ToolBarTemplate
{
    UINT nID = 0;
    CSize buttonSize;
    UINT nBitmapId = 0;
    std::vector<UINT> buttons;
};

struct BitmapResource
{
    UINT nID = 0;
    CString strPath;
    CSize size;
    std::string bytes; // the PNG file
};

class CResourceSet
{
public:
    // Adds a file (a script or a picture) under its path relative to the resource folder.
    void AddFile(const char* pszPath, const void* pData, size_t nSize);
    // Parses a script added before; pictures it names must be added before their first use.
    // Throws std::runtime_error naming the line of a malformed statement.
    void LoadScript(const char* pszPath);
    void LoadScriptText(const std::string& text, const char* pszName = "script");
    // Reads a script and every file it names from a folder.
    void LoadFolderScript(const char* pszFolder, const char* pszScript);

    const DialogTemplate* FindDialog(UINT nID) const;
    const MenuTemplate* FindMenu(UINT nID) const;
    const std::vector<AccelTemplate>* FindAccelerators(UINT nID) const;
    const ToolBarTemplate* FindToolBar(UINT nID) const;
    const BitmapResource* FindBitmap(UINT nID) const;
    BOOL FindString(UINT nID, CString& rString) const;

private:
    std::map<std::string, std::string> m_files;
    std::map<UINT, DialogTemplate> m_dialogs;
    std::map<UINT, MenuTemplate> m_menus;
    std::map<UINT, std::vector<AccelTemplate>> m_accels;
    std::map<UINT, ToolBarTemplate> m_toolbars;
    std::map<UINT, CString> m_strings;
    mutable std::map<UINT, BitmapResource> m_bitmaps;
};

// The resources of the process.
CResourceSet& AfxResources();

// Width and height of a PNG file from its header; (0, 0) when it is not one.
CSize AfxPngSize(const std::string& bytes);

// Creates the window of a template: the dialog or form record and one child record per control,
// laid out in pixels from dialog units with the backend's base units for the template's font.
// The owner object becomes the window's permanent CWnd. Throws std::runtime_error for an unknown
// id.
HWND AfxCreateFromTemplate(CWnd* pOwner, UINT nIDTemplate, HWND hParent, const RECT* pRect);

#pragma once
// What a message box of a given style shows, apart from any toolkit: the icon, the buttons in
// their order with the result each returns, the default button, and what closing the box answers.
// Backends build their boxes from it, so every backend reads a style the same way.

#include "framework/core/CString.h"

#include <vector>

struct MessageBoxLayout
{
    enum class Icon
    {
        None,
        Error,
        Question,
        Warning,
        Information
    };
    struct Button
    {
        int nResult; // IDOK, IDCANCEL, ...
        CString strLabel;
    };

    Icon icon = Icon::None;
    std::vector<Button> buttons;
    size_t nDefault = 0; // index into buttons
    // The answer of the window's close box and of Escape; 0 when the box offers no way out but
    // its buttons (Yes/No, Abort/Retry/Ignore).
    int nCloseResult = 0;
};

// The layout of a box of style nType (MB_ type, icon and default-button bits).
MessageBoxLayout DescribeMessageBox(UINT nType);

// The part of a box's text that fits nMaxLines lines of text when each of its lines wraps after
// nWrapChars characters: whole lines from the start while they fit, then as much of the next line
// as fits; nothing is added. A box never grows past the screen: the rest of a text too tall for
// it is not shown, as a platform's own message box cuts it. Only the part kept is read, so a text
// of megabytes costs no more than one that fits. At least one character of a non-empty text is
// kept; nMaxLines and nWrapChars below 1 count as 1.
CString FitMessageBoxText(const CString& strText, int nMaxLines, int nWrapChars);

// The text with every word (a run of characters without a blank or line break) longer than
// nMaxChars broken into pieces of nMaxChars on lines of their own, so that a toolkit that wraps
// only between words keeps a long statement or path within the box's width. Other text is kept as
// it is. nMaxChars below 1 counts as 1.
CString BreakLongWords(const CString& strText, int nMaxChars);

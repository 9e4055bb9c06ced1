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

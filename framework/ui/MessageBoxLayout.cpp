/*
 * Turns a message-box style into a toolkit-free layout, and trims a box's text to fit it.
 * DescribeMessageBox reads the icon bits, then the type bits for the buttons and the close answer,
 * and then the default-button bits. FitMessageBoxText and BreakLongWords each make one pass over
 * the text and return strText unchanged when there is nothing to cut or break.
 */
#include "framework/ui/MessageBoxLayout.h"

#include "framework/core/WinTypes.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace
{
constexpr UINT kDefButtonMask = 0x00000F00;
constexpr UINT kDefButton3 = 0x00000200;
} // namespace

MessageBoxLayout DescribeMessageBox(UINT nType)
{
    MessageBoxLayout layout;
    // Icon bits that match none of the four cases leave Icon::None.
    switch (nType & MB_ICONMASK)
    {
    case MB_ICONERROR:
        layout.icon = MessageBoxLayout::Icon::Error;
        break;
    case MB_ICONQUESTION:
        layout.icon = MessageBoxLayout::Icon::Question;
        break;
    case MB_ICONWARNING:
        layout.icon = MessageBoxLayout::Icon::Warning;
        break;
    case MB_ICONINFORMATION:
        layout.icon = MessageBoxLayout::Icon::Information;
        break;
    default:
        break;
    }
    using Button = MessageBoxLayout::Button;
    switch (nType & MB_TYPEMASK)
    {
    case MB_OKCANCEL:
        layout.buttons = {Button{IDOK, "OK"}, Button{IDCANCEL, "Cancel"}};
        layout.nCloseResult = IDCANCEL;
        break;
    case MB_ABORTRETRYIGNORE:
        layout.buttons = {Button{IDABORT, "&Abort"}, Button{IDRETRY, "&Retry"},
                          Button{IDIGNORE, "&Ignore"}};
        break;
    case MB_YESNOCANCEL:
        layout.buttons = {Button{IDYES, "&Yes"}, Button{IDNO, "&No"}, Button{IDCANCEL, "Cancel"}};
        layout.nCloseResult = IDCANCEL;
        break;
    case MB_YESNO:
        layout.buttons = {Button{IDYES, "&Yes"}, Button{IDNO, "&No"}};
        break;
    case MB_RETRYCANCEL:
        layout.buttons = {Button{IDRETRY, "&Retry"}, Button{IDCANCEL, "Cancel"}};
        layout.nCloseResult = IDCANCEL;
        break;
    default: // MB_OK and styles without a meaning of their own
        layout.buttons = {Button{IDOK, "OK"}};
        layout.nCloseResult = IDOK;
        break;
    }
    // A default button the box does not have falls back to the first.
    size_t nDefault = (nType & kDefButtonMask) == MB_DEFBUTTON2 ? 1
                      : (nType & kDefButtonMask) == kDefButton3 ? 2
                                                                : 0;
    layout.nDefault = nDefault < layout.buttons.size() ? nDefault : 0;
    return layout;
}

CString FitMessageBoxText(const CString& strText, int nMaxLines, int nWrapChars)
{
    const std::string_view text = strText.View();
    const size_t nWrap = static_cast<size_t>(std::max(nWrapChars, 1));
    size_t nLinesLeft = static_cast<size_t>(std::max(nMaxLines, 1));
    size_t nEnd = 0; // the text kept so far: [0, nEnd)
    while (nEnd < text.size() && nLinesLeft > 0)
    {
        const size_t nBreak = text.find('\n', nEnd);
        const size_t nLineEnd = nBreak == std::string_view::npos ? text.size() : nBreak;
        // An empty line still takes a line of the box.
        const size_t nLength = nLineEnd - nEnd;
        // The line count rounds up: 15 characters that wrap at 10 take 2 lines.
        const size_t nLines = std::max<size_t>(1, (nLength + nWrap - 1) / nWrap);
        if (nLines > nLinesLeft)
        {
            // Only the first lines of this one fit.
            nEnd += nLinesLeft * nWrap;
            break;
        }
        nLinesLeft -= nLines;
        // nEnd moves past the '\n' as well, so the next search starts on the next line.
        nEnd = nBreak == std::string_view::npos ? text.size() : nBreak + 1;
    }
    if (nEnd >= text.size())
        return strText;
    // A line break that ends the part kept would only add an empty line at the bottom.
    while (nEnd > 1 && text[nEnd - 1] == '\n')
        --nEnd;
    return CString(text.substr(0, nEnd));
}

CString BreakLongWords(const CString& strText, int nMaxChars)
{
    const std::string_view text = strText.View();
    const size_t nMax = static_cast<size_t>(std::max(nMaxChars, 1));
    std::string out;
    size_t nWord = 0; // characters of the current word so far
    for (const char c : text)
    {
        // Blanks and line breaks end a word; any other character, punctuation too, counts toward
        // it.
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
        {
            nWord = 0;
        }
        else
        {
            // With nMax 4, "abcdefghij x" becomes "abcd\nefgh\nij x".
            if (nWord == nMax)
            {
                out += '\n';
                nWord = 0;
            }
            ++nWord;
        }
        out += c;
    }
    // An output of the same length means no break was added, so the input string is returned.
    return out.size() == text.size() ? strText : CString(out);
}

// How a message box style becomes the box's icon, buttons, default and close answer, which every
// backend builds its boxes from.

#include "RecordingUiHooks.h"
#include "framework/core/UiHooks.h"
#include "framework/ui/AfxWin.h"
#include "framework/ui/MessageBoxLayout.h"

#include <gtest/gtest.h>

namespace
{
using Icon = MessageBoxLayout::Icon;

std::vector<int> Results(const MessageBoxLayout& layout)
{
    std::vector<int> results;
    for (const MessageBoxLayout::Button& button : layout.buttons)
        results.push_back(button.nResult);
    return results;
}
} // namespace

TEST(MessageBoxLayout, StyleGivesIconButtonsDefaultAndCloseAnswer)
{
    struct Case
    {
        UINT nType;
        Icon icon;
        std::vector<int> results;
        size_t nDefault;
        int nClose;
    } cases[] = {
        {MB_OK, Icon::None, {IDOK}, 0, IDOK},
        {MB_OK | MB_ICONWARNING, Icon::Warning, {IDOK}, 0, IDOK},
        {MB_ICONEXCLAMATION, Icon::Warning, {IDOK}, 0, IDOK},
        {MB_OK | MB_ICONERROR, Icon::Error, {IDOK}, 0, IDOK},
        {MB_ICONSTOP, Icon::Error, {IDOK}, 0, IDOK},
        {MB_OK | MB_ICONINFORMATION, Icon::Information, {IDOK}, 0, IDOK},
        {MB_YESNO | MB_ICONQUESTION, Icon::Question, {IDYES, IDNO}, 0, 0},
        {MB_YESNO | MB_DEFBUTTON2, Icon::None, {IDYES, IDNO}, 1, 0},
        {MB_OKCANCEL, Icon::None, {IDOK, IDCANCEL}, 0, IDCANCEL},
        {MB_YESNOCANCEL | MB_ICONWARNING, Icon::Warning, {IDYES, IDNO, IDCANCEL}, 0, IDCANCEL},
        {MB_YESNOCANCEL | 0x200, Icon::None, {IDYES, IDNO, IDCANCEL}, 2, IDCANCEL},
        {MB_RETRYCANCEL | MB_ICONERROR, Icon::Error, {IDRETRY, IDCANCEL}, 0, IDCANCEL},
        {MB_ABORTRETRYIGNORE, Icon::None, {IDABORT, IDRETRY, IDIGNORE}, 0, 0},
        // A default the box does not have falls back to its first button.
        {MB_OK | MB_DEFBUTTON2, Icon::None, {IDOK}, 0, IDOK},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type 0x" << std::hex << c.nType);
        const MessageBoxLayout layout = DescribeMessageBox(c.nType);
        EXPECT_EQ(layout.icon, c.icon);
        EXPECT_EQ(Results(layout), c.results);
        EXPECT_EQ(layout.nDefault, c.nDefault);
        EXPECT_EQ(layout.nCloseResult, c.nClose);
    }
    const MessageBoxLayout yesNo = DescribeMessageBox(MB_YESNO);
    EXPECT_EQ(yesNo.buttons[0].strLabel, "&Yes");
    EXPECT_EQ(yesNo.buttons[1].strLabel, "&No");
    EXPECT_EQ(DescribeMessageBox(MB_OK).buttons[0].strLabel, "OK");
}

// Every way the system asks for a box hands the backend the style unchanged, with the caption
// whole: a window's box, the platform call and the framework's box (captioned with the program).
TEST(MessageBoxLayout, StyleAndCaptionReachTheHooksWhole)
{
    RecordingUiHooks hooks;
    AfxSetAppName("Welvetrix");
    const CString strCaption = "Import Curves of a rather long caption that must not be cut";
    ::MessageBox(nullptr, "text", strCaption, MB_OK | MB_ICONWARNING);
    hooks.boxAnswers.push_back(IDNO);
    EXPECT_EQ(AfxMessageBox("framework", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2), IDNO);
    ASSERT_EQ(hooks.boxes.size(), 2u);
    EXPECT_EQ(hooks.boxes[0].caption, strCaption);
    EXPECT_EQ(hooks.boxes[0].type, MB_OK | MB_ICONWARNING);
    EXPECT_EQ(hooks.boxes[1].caption, "Welvetrix");
    EXPECT_EQ(hooks.boxes[1].type, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    EXPECT_EQ(DescribeMessageBox(hooks.boxes[0].type).icon, Icon::Warning);
}

TEST(MessageBoxLayout, TextTooTallForTheScreenIsCutToTheLinesThatFit)
{
    struct Case
    {
        const char* pszText;
        int nMaxLines;
        int nWrapChars;
        const char* pszShown;
    } cases[] = {
        // What fits stays whole, line breaks at its end included.
        {"one\ntwo\nthree", 3, 10, "one\ntwo\nthree"},
        {"one\ntwo\n", 2, 10, "one\ntwo\n"},
        {"", 1, 10, ""},
        // Whole lines while they fit; the break after the last one goes.
        {"one\ntwo\nthree", 2, 10, "one\ntwo"},
        // An empty line takes a line of the box (the collected messages begin with one).
        {"\nData Line Error\nValues Error", 2, 40, "\nData Line Error"},
        // A long line takes the lines it wraps to, and is cut inside when only some fit.
        {"abcdefghij\nxy", 2, 5, "abcdefghij"},
        {"abcdefghij\nxy", 1, 5, "abcde"},
        {"ab\nabcdefghijklmno", 3, 5, "ab\nabcdefghij"},
        // Limits below one count as one.
        {"abc\ndef", 0, 0, "a"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "text \"" << c.pszText << "\" in " << c.nMaxLines
                                        << " lines of " << c.nWrapChars);
        EXPECT_EQ(FitMessageBoxText(c.pszText, c.nMaxLines, c.nWrapChars), c.pszShown);
    }
}

TEST(MessageBoxLayout, MegabytesOfMessagesAreCutToTheFirstLines)
{
    // The collected messages of 100,000 refused lines, and one line of 5 MB without a break.
    CString strMessages;
    for (int i = 0; i < 100000; ++i)
        strMessages += "\nData Line Error ( no period delimiter for MNEM)";
    // The empty first line and 39 messages of 47 characters.
    EXPECT_EQ(FitMessageBoxText(strMessages, 40, 80), strMessages.Left(39 * 48));
    const CString strLine(std::string(5000000, 'x'));
    EXPECT_EQ(FitMessageBoxText(strLine, 40, 80).GetLength(), 40 * 80);
}

TEST(MessageBoxLayout, WordsLongerThanALineAreBrokenAndOtherTextStays)
{
    struct Case
    {
        const char* pszText;
        int nMaxChars;
        const char* pszShown;
    } cases[] = {
        {"short words stay as they are", 5, "short words stay as they are"},
        {"", 5, ""},
        // A word of exactly the width is not broken; one longer is, as often as needed.
        {"abcde fg", 5, "abcde fg"},
        {"abcdefghijkl", 5, "abcde\nfghij\nkl"},
        // A statement without blanks between its columns, after words that fit.
        {"Failed to send 'SELECT \"A\",\"B\",\"C\"'", 10,
         "Failed to send 'SELECT \"A\",\"B\",\"C\n\"'"},
        // Line breaks and blanks end a word.
        {"abcdef\nabcdef", 4, "abcd\nef\nabcd\nef"},
        {"abc", 0, "a\nb\nc"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "text \"" << c.pszText << "\" at " << c.nMaxChars);
        EXPECT_EQ(BreakLongWords(c.pszText, c.nMaxChars), c.pszShown);
    }
}

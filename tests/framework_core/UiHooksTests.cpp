/*
 * Checks that a RecordingUiHooks object records each message box shown while it lives and answers
 * from its scripted boxAnswers, and that a nested one takes over until destroyed.
 */
#include "RecordingUiHooks.h"

#include <gtest/gtest.h>

TEST(UiHooks, MessageBoxesAreRecordedAndAnsweredByScript)
{
    RecordingUiHooks hooks;
    hooks.boxAnswers.push_back(IDNO);
    EXPECT_EQ(AfxMessageBox("Replace curve?", MB_YESNO), IDNO);
    // With the one scripted answer already used, this box still returns IDOK.
    EXPECT_EQ(MessageBox(nullptr, "Failed to open \nx.las", "File Error", MB_OK), IDOK);
    ASSERT_EQ(hooks.boxes.size(), 2u);
    EXPECT_EQ(hooks.boxes[0].caption, AfxGetAppName());
    EXPECT_EQ(hooks.boxes[1].text, "Failed to open \nx.las");
    EXPECT_EQ(hooks.boxes[1].caption, "File Error");
}

TEST(UiHooks, InstallReturnsThePreviousHooks)
{
    RecordingUiHooks outer;
    {
        RecordingUiHooks inner;
        AfxMessageBox("inner");
        EXPECT_EQ(inner.boxes.size(), 1u);
    }
    // Once inner is destroyed, boxes reach outer again.
    AfxMessageBox("outer");
    EXPECT_EQ(outer.boxes.size(), 1u);
}

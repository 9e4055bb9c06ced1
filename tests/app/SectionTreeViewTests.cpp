// The section tree on the program's window: the file's sections, the section chosen at open,
// selection, expansion, dragging and help.

#include "ViewTestsFrame.h"

using namespace viewtests;

namespace
{
class SectionTree : public ViewScreen
{
};

TEST_F(SectionTree, Dump)
{
    StartWith(CorpusFile("2.0/sample_2.0.las"));
    for (auto& b : hooks.boxes) fprintf(stderr, "box [%s] [%s]\n", b.text.GetString(), b.caption.GetString());
    fprintf(stderr, "count %u root %p text [%s] path [%s] n=%d\n", TreeCtrl().GetCount(), (void*)TreeCtrl().GetRootItem(), TreeCtrl().GetItemText(TreeCtrl().GetRootItem()).GetString(), Doc()->m_las.GetFilePath().GetString(), Doc()->m_las.GetSectionCount());
    for (auto& s : SectionItems())
        fprintf(stderr, "[%s]\n", s.GetString());
    fprintf(stderr, "%s\n", HeadlessBackend::Describe(pFrame->m_hWnd).c_str());
    for (auto& s : g_events)
        fprintf(stderr, "ev %s\n", s.GetString());
}
} // namespace

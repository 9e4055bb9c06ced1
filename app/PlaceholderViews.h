#pragma once
// Stand-in views for panes whose real views are not built yet: each shows its pane's name.

#include "framework/ui/AfxWin.h"

class CPlaceholderTreeView : public CTreeView
{
    DECLARE_DYNCREATE(CPlaceholderTreeView)
public:
    void OnInitialUpdate() override;
};

class CPlaceholderListView : public CListView
{
    DECLARE_DYNCREATE(CPlaceholderListView)
public:
    void OnInitialUpdate() override;
};

class CPlaceholderFormView : public CView
{
    DECLARE_DYNCREATE(CPlaceholderFormView)
};

#pragma once
// The tree control of the program's dialogs; it adds nothing to the framework's tree.

#include "framework/ui/AfxWin.h"

class CMyTreeCtrl : public CTreeCtrl
{
    DECLARE_DYNAMIC(CMyTreeCtrl)
    DECLARE_MESSAGE_MAP()
public:
    CMyTreeCtrl();
    ~CMyTreeCtrl() override;
};

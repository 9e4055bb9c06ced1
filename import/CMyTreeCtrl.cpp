/*
 * Runtime-class registration and an empty message map; CTreeCtrl handles every message.
 */
#include "import/CMyTreeCtrl.h"

IMPLEMENT_DYNAMIC(CMyTreeCtrl, CTreeCtrl)

BEGIN_MESSAGE_MAP(CMyTreeCtrl, CTreeCtrl)
END_MESSAGE_MAP()

CMyTreeCtrl::CMyTreeCtrl() = default;

CMyTreeCtrl::~CMyTreeCtrl() = default;

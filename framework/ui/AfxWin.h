#pragma once
// Everything the system's windows include.

#include "framework/core/UiHooks.h"
#include "framework/ui/CCmdTarget.h"
#include "framework/ui/CDC.h"
#include "framework/ui/CDialog.h"
#include "framework/ui/CImageList.h"
#include "framework/ui/CListCtrl.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CTreeCtrl.h"
#include "framework/ui/CWnd.h"
#include "framework/ui/Controls.h"
#include "framework/ui/DocView.h"
#include "framework/ui/OwnerDraw.h"
#include "framework/ui/Resources.h"
#include "framework/ui/UiBackend.h"

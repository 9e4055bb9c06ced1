/*
 * Routes the paint message to CPictureWnd::OnPaint through the message map.
 */
#include "PictureWindow.h"

BEGIN_MESSAGE_MAP(CPictureWnd, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

// The curve import: the mapped curves of the selected LAS data section into the well's digital
// curves. Not built yet: Import on Curves says so.

#include "import/CImportView.h"

CurveInfo::CurveInfo() = default;

CurveInfo::~CurveInfo() = default;

void CImportView::ImportLasCurves()
{
    ShowImportNotAvailable("The curve import");
}

void CImportView::CollectCurveMappings() {}

BOOL CImportView::FindCurveMapping(const CString&)
{
    return FALSE;
}

double CImportView::GetCurveNullValue(const CString&)
{
    return m_dLasNull;
}

BOOL CImportView::WriteCurveDigits(const CXYBinary&, const CurveInfo&)
{
    return TRUE;
}

BOOL CImportView::IsNewTargetItem(const CString&)
{
    return FALSE;
}

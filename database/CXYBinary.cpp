#include "database/CXYBinary.h"

BOOL NearlyEqual(double a, double b) { return (a > b ? a - b : b - a) < 5e-11; }
CXYBinary::CXYBinary() {}
CXYBinary::~CXYBinary() { FreeData(); }
CXYBinary& CXYBinary::operator=(const CXYBinary&) { return *this; }
BOOL CXYBinary::AddPoint(double, double) { return FALSE; }
void CXYBinary::FreeData() {}
int CXYBinary::FindPoint(double, const CString&, BOOL) const { return -1; }
double CXYBinary::GetX(int) const { return 0.0; }
double CXYBinary::GetY(int) const { return 0.0; }
BOOL CXYBinary::InsertPoint(double, double) { return FALSE; }
BOOL CXYBinary::ReplacePoint(double, double) { return FALSE; }
BOOL CXYBinary::IsSorted(BOOL) const { return TRUE; }
void CXYBinary::SetOrder(BOOL) {}
double CXYBinary::GetCoordinate(int, int) const { return 0.0; }

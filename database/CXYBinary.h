#pragma once
// Curve samples: (x, y) pairs of doubles, 16 bytes a point with x first, in one movable global
// memory block so that the long-binary exchange can carry them as the DIGITS column. The stored
// form is exactly the points in use, nothing before or after them. For a curve x is the depth.
//
// InsertPoint keeps x strictly ascending with no two x within the tolerance of each other;
// AddPoint appends without regard to order (SetOrder and IsSorted put such a value in order).

#include "framework/core/CLongBinary.h"
#include "framework/core/CString.h"

// Two doubles count as equal when they differ by less than 5e-11 (absolute, for every magnitude).
BOOL NearlyEqual(double a, double b);

class CXYBinary : public CLongBinary
{
public:
    CXYBinary();
    ~CXYBinary() override;
    CXYBinary(const CXYBinary&) = delete;
    // Copies the points into a block of its own. Throws CMemoryException when memory is short
    // (the former points are gone by then).
    CXYBinary& operator=(const CXYBinary& other);

    // Appends (x, y), growing the block by the grow step when it is full; FALSE when memory is
    // short.
    BOOL AddPoint(double x, double y);
    void FreeData();
    // Binary search over points ascending in the searched coordinate (x when bSearchX).
    // op "=" finds the matching point; "<=" the matching one or the last below; ">=" the matching
    // one or the first above; "<" the last strictly below; ">" the first strictly above; -1 when
    // there is no such point.
    int FindPoint(double dValue, const CString& strOp, BOOL bSearchX) const;
    int FindX(double x, const CString& strOp) const { return FindPoint(x, strOp, TRUE); }
    int GetPointCount() const { return static_cast<int>(m_dwDataLength / 16); }
    double GetX(int nIndex) const;
    double GetY(int nIndex) const;
    // Overwrites the point whose x equals x, or inserts (x, y) in x order; FALSE when memory is
    // short.
    BOOL InsertPoint(double x, double y);
    BOOL ReplacePoint(double x, double y);
    BOOL IsSorted(BOOL bAscending) const;
    // Reverses the points when the first two are not in the wanted order (an equal pair included).
    void SetOrder(BOOL bAscending);

    DWORD m_dwGrowBy = 4096;

private:
    double GetCoordinate(int nIndex, int nOffset) const;
};

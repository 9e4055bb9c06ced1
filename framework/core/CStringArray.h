/*
 * An array of CString that is also a CObject; copy construction and assignment copy both bases
 * member-wise.
 */
#pragma once

#include "framework/core/CArray.h"
#include "framework/core/CObject.h"
#include "framework/core/CString.h"

class CStringArray : public CObject, public CArray<CString, const char*>
{
public:
    CStringArray() = default;
    CStringArray(const CStringArray&) = default;
    CStringArray& operator=(const CStringArray&) = default;
};

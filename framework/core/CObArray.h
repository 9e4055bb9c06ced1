#pragma once
// An array of object pointers. It does not own what it points to: the owner deletes the elements.

#include "framework/core/CArray.h"
#include "framework/core/CObject.h"

class CObArray : public CObject, public CArray<CObject*, CObject*>
{
public:
    CObArray() = default;
    CObArray(const CObArray&) = delete;
    CObArray& operator=(const CObArray&) = delete;
};

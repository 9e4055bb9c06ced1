#pragma once
// A list of object pointers; like CObArray it does not own its elements.

#include "framework/core/CList.h"
#include "framework/core/CObject.h"

class CObList : public CObject, public CList<CObject*, CObject*>
{
};

#pragma once
// A heap object shared by reference count: the last Release deletes it.

#include "framework/core/CObject.h"

class CDDECountedObject : public CObject
{
public:
    CDDECountedObject() = default;
    ~CDDECountedObject() override = default;

    int AddRef() { return ++m_nRefCount; }
    // Returns the count left; at 0 the object has been deleted.
    int Release();

    int m_nRefCount = 0;
};

/*
 * Drops one reference and deletes the object when none remain.
 */
#include "dde/CDDECountedObject.h"

int CDDECountedObject::Release()
{
    int nCount = --m_nRefCount;
    if (nCount == 0)
        delete this;
    return nCount;
}

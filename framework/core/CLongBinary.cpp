/*
 * Frees the owned global memory block, if any, on destruction.
 */
#include "framework/core/CLongBinary.h"

CLongBinary::~CLongBinary()
{
    if (m_hData)
        GlobalFree(m_hData);
}

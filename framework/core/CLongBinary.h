#pragma once
// A long binary column value: the bytes live in a movable global memory block, m_dwDataLength of
// them are in use (the block may be larger). The object owns the block and frees it when destroyed.

#include "framework/core/CObject.h"
#include "framework/core/GlobalMemory.h"

class CLongBinary : public CObject
{
public:
    CLongBinary() = default;
    ~CLongBinary() override;
    CLongBinary(const CLongBinary&) = delete;
    CLongBinary& operator=(const CLongBinary&) = delete;

    HGLOBAL m_hData = nullptr;
    DWORD m_dwDataLength = 0;
};

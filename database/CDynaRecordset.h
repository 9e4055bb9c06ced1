#pragma once
// The step between the framework's record set and the system's record set base.

#include "framework/db/CRecordset.h"

class CDynaRecordset : public CRecordset
{
public:
    explicit CDynaRecordset(CDatabase* pDatabase = nullptr) : CRecordset(pDatabase) {}

    BOOL Open(UINT nOpenType = AFX_DB_USE_DEFAULT_TYPE, const char* lpszSQL = nullptr,
              DWORD dwOptions = none) override
    {
        return CRecordset::Open(nOpenType, lpszSQL, dwOptions);
    }
};

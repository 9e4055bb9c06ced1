#pragma once
// The description of one result-set column as the driver reports it.

#include "framework/core/CString.h"

struct CODBCFieldInfo
{
    CString m_strName;
    short m_nSQLType = 0;
    unsigned long m_nPrecision = 0;
    short m_nScale = 0;
    short m_nNullability = 0;
};

#pragma once
// What every table record class shares beyond its base: the default connection text and the query
// mode that several classes report.

#include "database/CExtRecordset.h"
#include "database/ColumnList.h"

#include <span>

inline constexpr const char KV_DEFAULT_CONNECT[] = "ODBC;DSN=KORVELIN;";

// The query mode of the classes that use the shared rule: the base's mode when it is set (1 or
// more), else 2.
inline int SharedQueryMode(int nQueryMode)
{
    return nQueryMode >= 1 ? nQueryMode : 2;
}

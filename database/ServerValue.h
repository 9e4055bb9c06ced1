#pragma once
// One value that a statement asks of the server (a setting, the current database), as text.

#include "framework/core/CString.h"

#include <optional>

class CDatabase;

// The first column of the first row that pszSQL returns; nothing when it returns no row or the
// value is null. The column must be named VALUE. Throws CDBException.
std::optional<CString> ReadServerValue(CDatabase* pDatabase, const char* pszSQL);

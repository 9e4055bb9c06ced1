#pragma once
// Makes a record object for a table known only by its name at run time (the statement imports and
// the LAS 3.0 export).

#include "framework/core/CString.h"

class CExtRecordset;

// A new record object of the class that serves the table, built with no connection, or nullptr
// when no class serves the name. The name is compared whole and without regard to case; an owner
// prefix ("OWNER.KV_WELL") is not stripped. The caller owns the object.
CExtRecordset* CreateRecordsetForTable(const CString& strTable);

/*
 * Looks up ~Well items by mnemonic in a name table ordered as the WellItem enumeration.
 */
#include "lasfile/Clas3Header.h"

const char* const Clas3Header::s_wellMnemonics[WELL_ITEM_COUNT] = {
    "STRT", "STOP", "STEP", "NULL", "COMP", "WELL", "FLD", "SRVC", "CTRY", "DATE", "LOC", "LATI",
    "LONG", "GDAT", "X",    "Y",    "HZCS", "PROV", "UWI", "LIC",  "STAT", "CNTY", "API"};

Clas3WellItem* Clas3Header::FindWellItem(const char* mnem)
{
    // Case-insensitive scan; NULL and LONG reach NULLVALUE and LONGITUDE by their position in the
    // table.
    for (int i = 0; i < WELL_ITEM_COUNT; ++i)
        if (CString(s_wellMnemonics[i]).CompareNoCase(mnem) == 0)
            return &m_wellItems[i];
    return nullptr;
}

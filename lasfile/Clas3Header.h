#pragma once
// The ~Version and ~Well content of a LAS file.

#include "framework/core/CObject.h"
#include "framework/core/CString.h"
#include "framework/core/CStringArray.h"

struct Clas3WellItem
{
    CString m_strMnem; // as written in the file; empty when the line was not in the file
    CString m_strUnit;
    CString m_strDescription;
    CString m_strValue;
    double m_dValue = -1.0; // -1.0 until read
    CString m_strFormat;    // DATE only
};

class Clas3Header : public CObject
{
public:
    // The known ~Well mnemonics, in the order of m_wellItems.
    // clang-format off
    enum WellItem
    {
        STRT, STOP, STEP, NULLVALUE, COMP, WELL, FLD, SRVC, CTRY, DATE, LOC, LATI,
        LONGITUDE, GDAT, X, Y, HZCS, PROV, UWI, LIC, STAT, CNTY, API, WELL_ITEM_COUNT
    };
    // clang-format on
    static const char* const s_wellMnemonics[WELL_ITEM_COUNT];

    Clas3Header() = default;
    ~Clas3Header() override = default;

    // The item whose mnemonic equals mnem (case-insensitive), or NULL.
    Clas3WellItem* FindWellItem(const char* mnem);

    CString m_strVersDescription;
    CString m_strWrapDescription;
    CString m_strDlmDescription;
    CStringArray m_versionComments;
    double m_dVersion = 0.0;
    int m_nWrap = 0;
    char m_chDelimiter = ' ';
    CStringArray m_wellComments;
    Clas3WellItem m_wellItems[WELL_ITEM_COUNT];
};

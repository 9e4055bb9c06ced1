#pragma once
// The main header values of a LAS file, handed from a header holder to a view or an import.

#include "framework/core/CString.h"

struct CLasHeaderInfo
{
    CString m_strPath;
    double m_dVersion = 0.0;
    double m_dStart = 0.0;
    double m_dStop = 0.0;
    double m_dStep = 0.0;
    double m_dNull = 0.0;
    CString m_strCompany;
    CString m_strWell;
    CString m_strField;
    CString m_strLocation;
    CString m_strProvince;
    CString m_strService;
    CString m_strDate;
    CString m_strUwi;
    CString m_strApi;
    CString m_strLatitude;
    CString m_strLongitude;
    CString m_strDatum;
    CString m_strDelimiter; // one character
};

#include "framework/db/CDBException.h"

CDBException::CDBException(RETCODE nRetCode, const CString& strError, const CString& strCallSite)
    : m_nRetCode(nRetCode), m_strError(strError), m_strCallSite(strCallSite)
{
    if (!m_strError.IsEmpty() && m_strError[m_strError.GetLength() - 1] != '\n')
        m_strError += "\n";
    m_strStateNativeOrigin = "State:HY000,Native:0,Origin:[Welvetrix]\n";
    m_strSqlState = "";
}

void AfxThrowDBException(RETCODE nRetCode, const CString& strError, const CString& strCallSite)
{
    throw CDBException(nRetCode, strError, strCallSite);
}

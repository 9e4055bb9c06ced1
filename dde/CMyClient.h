#pragma once
// The program's DDE server class: its status lines go nowhere.

#include "dde/CDDEServer.h"

class CMyClient : public CDDEServer
{
public:
    // Formats into a buffer of 1024 characters (longer messages are cut) and drops the text.
    void LogStatus(const char* pszFormat, ...) override __attribute__((format(printf, 2, 3)));
    // The last status line as it was cut to the buffer.
    const char* GetLastStatus() const { return m_szStatus; }

private:
    char m_szStatus[1024] = "";
};

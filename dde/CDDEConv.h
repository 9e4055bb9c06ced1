#pragma once
// One DDE conversation. A client conversation is made on the heap, connected, used, disconnected
// and released by its holder; the server's list holds a second reference while it is connected.
// Client transactions wait at most 5000 ms.

#include "dde/CDDECountedObject.h"
#include "framework/ddeml/Ddeml.h"

class CDDEServer;

class CDDEConv : public CDDECountedObject
{
public:
    CDDEConv() = default;
    explicit CDDEConv(CDDEServer* pServer) : m_pServer(pServer) {}
    // A conversation still connected is disconnected and unlisted.
    ~CDDEConv() override;

    virtual BOOL Connect(const char* pszService, const char* pszTopic);
    // FALSE when not connected. Unlisting releases the server's reference, which may delete this
    // conversation when nobody else holds it.
    virtual BOOL Disconnect();
    // Data of an advise loop received on this conversation; FALSE (not taken) here.
    virtual BOOL AdviseData(UINT wFmt, const char* pszTopic, const char* pszItem, void* pData,
                            DWORD dwSize)
    {
        return FALSE;
    }
    // Requests the item in CF_TEXT. On TRUE *ppData is a new[] block of *pdwSize bytes the caller
    // deletes (NULL when the answer is empty); on FALSE NULL and 0.
    virtual BOOL Request(const char* pszItem, void** ppData, DWORD* pdwSize);
    virtual BOOL Advise(const char* pszItem);
    virtual BOOL Exec(const char* pszCommand);
    virtual BOOL Poke(UINT wFmt, const char* pszItem, void* pData, DWORD dwSize);

    CDDEServer* m_pServer = nullptr;
    HCONV m_hConv = nullptr;
    HSZ m_hszTopic = nullptr;

private:
    HDDEDATA Transact(UINT wType, UINT wFmt, const char* pszItem, void* pData, DWORD dwSize);
};

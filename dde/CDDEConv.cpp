/*
 * Carries out one DDE conversation over the owning server's DDE instance. Connect opens it and
 * lists it with the server. Request, Advise, Exec and Poke each send one transaction through
 * Transact. Disconnect or the destructor close it and take it off the server's list. Reference
 * counts decide lifetime: Connect adds the reference the server's list holds, and unlisting
 * through RemoveConversation gives that reference back.
 */
#include "dde/CDDEConv.h"

#include "dde/CDDEServer.h"
#include "dde/CHSZ.h"

#include <cstring>

namespace
{
constexpr DWORD kTransactionTimeoutMs = 5000;
}

CDDEConv::~CDDEConv()
{
    if (!m_hConv)
        return;
    DdeDisconnect(m_hConv);
    m_hConv = nullptr;
    if (m_pServer)
        m_pServer->UnlistConversation(this);
}

BOOL CDDEConv::Connect(const char* pszService, const char* pszTopic)
{
    if (!m_pServer)
        return FALSE;
    {
        CHSZ hszService(m_pServer->m_dwInstance, pszService);
        CHSZ hszTopic(m_pServer->m_dwInstance, pszTopic);
        m_hConv = DdeConnect(m_pServer->m_dwInstance, hszService, hszTopic, nullptr);
    }
    if (!m_hConv)
    {
        m_pServer->LogStatus("Failed to connect to %s|%s. Error %u", pszService, pszTopic,
                             m_pServer->GetLastError());
        return FALSE;
    }
    // This reference belongs to the server's list; RemoveConversation releases it when it unlists
    // the conversation.
    AddRef();
    m_pServer->m_conversations.AddTail(this);
    return TRUE;
}

BOOL CDDEConv::Disconnect()
{
    if (!m_hConv)
        return FALSE;
    DdeDisconnect(m_hConv);
    // The server finds the conversation by its handle, so the handle is cleared only after it
    // has been unlisted; the reference held meanwhile keeps this object alive until then.
    AddRef();
    if (m_pServer)
        m_pServer->RemoveConversation(m_hConv);
    m_hConv = nullptr;
    Release(); // may delete this
    return TRUE;
}

HDDEDATA CDDEConv::Transact(UINT wType, UINT wFmt, const char* pszItem, void* pData, DWORD dwSize)
{
    if (!m_pServer || !m_hConv)
        return nullptr;
    // Without an item name the item handle stays empty, which is how Exec sends its command.
    CHSZ hszItem;
    if (pszItem)
        hszItem.Create(m_pServer->m_dwInstance, pszItem);
    DWORD dwResult = 0;
    // dwResult gets the transaction's status word but is not read; success is judged only by
    // whether a data handle comes back.
    return DdeClientTransaction(static_cast<LPBYTE>(pData), dwSize, m_hConv, hszItem, wFmt, wType,
                                kTransactionTimeoutMs, &dwResult);
}

BOOL CDDEConv::Request(const char* pszItem, void** ppData, DWORD* pdwSize)
{
    *ppData = nullptr;
    *pdwSize = 0;
    HDDEDATA hData = Transact(XTYP_REQUEST, CF_TEXT, pszItem, nullptr, 0);
    if (!hData)
        return FALSE;
    // The first call, with no buffer, asks only for the size; the second copies that many bytes.
    DWORD dwSize = DdeGetData(hData, nullptr, 0, 0);
    if (dwSize > 0)
    {
        auto* pBytes = new BYTE[dwSize];
        DdeGetData(hData, pBytes, dwSize, 0);
        *ppData = pBytes;
        *pdwSize = dwSize;
    }
    // The reply belongs to this call once copied; keeping it would leak one block per request.
    DdeFreeDataHandle(hData);
    return TRUE;
}

BOOL CDDEConv::Advise(const char* pszItem)
{
    return Transact(XTYP_ADVSTART, CF_TEXT, pszItem, nullptr, 0) != nullptr;
}

BOOL CDDEConv::Exec(const char* pszCommand)
{
    // The command is sent with its closing zero, so the command "Run" sends 4 bytes.
    return Transact(XTYP_EXECUTE, CF_TEXT, nullptr, const_cast<char*>(pszCommand),
                    static_cast<DWORD>(std::strlen(pszCommand) + 1)) != nullptr;
}

BOOL CDDEConv::Poke(UINT wFmt, const char* pszItem, void* pData, DWORD dwSize)
{
    return Transact(XTYP_POKE, wFmt, pszItem, pData, dwSize) != nullptr;
}

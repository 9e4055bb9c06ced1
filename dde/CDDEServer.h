#pragma once
// A DDE server: registers a service name and answers the transactions for its topics and items,
// and keeps every open conversation, both those clients open with it and those it opens itself.
// One server per process: the DDE callback reaches it through a process-wide pointer.

#include "dde/CDDEConv.h"
#include "dde/CDDELists.h"
#include "dde/CDDESystemTopic.h"
#include "dde/CHSZ.h"
#include "framework/core/CObject.h"
#include "framework/core/CString.h"
#include "framework/ddeml/Ddeml.h"

class CDDETopic;

class CDDEServer : public CObject
{
public:
    CDDEServer() = default;
    CDDEServer(const CDDEServer&) = delete;
    CDDEServer& operator=(const CDDEServer&) = delete;
    ~CDDEServer() override;

    virtual BOOL OnCreate() { return TRUE; }
    virtual UINT GetLastError() { return DdeGetLastError(m_dwInstance); }
    // Answers what the server does not handle itself; NULL (refused, not processed) here.
    virtual HDDEDATA CustomCallback(UINT wType, UINT wFmt, HCONV hConv, HSZ hsz1, HSZ hsz2,
                                    HDDEDATA hData, ULONG_PTR dwData1, ULONG_PTR dwData2)
    {
        return nullptr;
    }
    virtual BOOL Request(UINT wFmt, const char* pszTopic, const char* pszItem, void** ppData,
                         DWORD* pdwSize);
    virtual BOOL Poke(UINT wFmt, const char* pszTopic, const char* pszItem, void* pData,
                      DWORD dwSize);
    virtual BOOL AdviseData(UINT wFmt, HCONV hConv, const char* pszTopic, const char* pszItem,
                            void* pData, DWORD dwSize);
    virtual BOOL Exec(const char* pszTopic, void* pData, DWORD dwSize);
    // A printf-style status line; the base class drops it.
    virtual void LogStatus(const char* pszFormat, ...) __attribute__((format(printf, 2, 3))) {}
    // Adds the topic once and gives it the server's "TopicItemList" and "Formats" items.
    virtual BOOL AddTopic(CDDETopic* pTopic);
    virtual BOOL Advise(UINT wFmt, const char* pszTopic, const char* pszItem);

    // Registers the service with its System topic. FALSE when the process already has a server or
    // DDE cannot start.
    BOOL Create(const char* pszServiceName, DWORD* pdwInstance = nullptr);
    // Disconnects every conversation, unregisters the service and ends the DDE instance.
    void Shutdown();
    CDDETopic* FindTopic(const char* pszTopic);
    // TRUE when the transaction is handled; *phResult is then the callback's answer.
    BOOL DispatchTransaction(UINT wType, UINT wFmt, HCONV hConv, HSZ hszTopic, HSZ hszItem,
                             HDDEDATA hData, HDDEDATA* phResult);
    HDDEDATA BuildWildConnectList(HSZ hszTopic);
    CString StringFromHsz(HSZ hsz);
    // A new server-side conversation for a client that connected.
    void AddConversation(HCONV hConv, HSZ hszTopic);
    // Unlists the first conversation with that handle and releases it; FALSE when none has it.
    BOOL RemoveConversation(HCONV hConv);
    // Unlists a conversation without releasing it: for a conversation that is being destroyed.
    void UnlistConversation(CDDEConv* pConv);

    // The name of a clipboard format as the "Formats" item gives it; "" for an unknown format.
    static CString FormatName(UINT wFmt);

    DWORD m_dwInstance = 0;
    CDDETopicList m_topics;
    BOOL m_bInitialized = FALSE;
    CString m_strServiceName;
    CHSZ m_hszService;
    CDDEConvList m_conversations;
    CDDEServerSystemTopic m_systemTopic;
    CDDESystemItem_TopicList m_itemTopics;
    CDDESystemItem_ItemList m_itemSysItems;
    CDDESystemItem_ItemList m_itemTopicItemList;
    CDDESystemItem_FormatList m_itemFormats;
};

// The DDE callback of the process's server.
HDDEDATA DdeCallback(UINT wType, UINT wFmt, HCONV hConv, HSZ hsz1, HSZ hsz2, HDDEDATA hData,
                     ULONG_PTR dwData1, ULONG_PTR dwData2);

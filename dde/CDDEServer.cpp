/*
 * Answers the DDE transactions of the process's one server. DdeCallback reaches the server through
 * g_pServer, and DispatchTransaction turns the string handles into text and routes each
 * transaction to a topic, which passes it to the item whose name matches. Conversations live in
 * m_conversations with one reference each: AddConversation adds one when a client's connection is
 * confirmed, RemoveConversation drops it on disconnect, and Shutdown disconnects whatever remains.
 * Create must run first, because it sets up the DDE instance, the service name and the System
 * topic; Shutdown and the destructor end them.
 */
#include "dde/CDDEServer.h"

#include "dde/CDDEItem.h"
#include "dde/CDDETopic.h"

#include <vector>

namespace
{
// The process's one server, which the callback (a plain function) answers for.
CDDEServer* g_pServer = nullptr;

// The array is indexed by format number minus CF_TEXT, so its names follow the standard formats
// CF_TEXT through CF_WAVE in order.
const char* const kStandardFormatNames[] = {"TEXT",    "BITMAP",  "METAFILEPICT", "SYLK",
                                            "DIF",     "TIFF",    "OEMTEXT",      "DIB",
                                            "PALETTE", "PENDATA", "RIFF",         "WAVE"};
} // namespace

HDDEDATA DdeCallback(UINT wType, UINT wFmt, HCONV hConv, HSZ hsz1, HSZ hsz2, HDDEDATA hData,
                     ULONG_PTR dwData1, ULONG_PTR dwData2)
{
    CDDEServer* pServer = g_pServer;
    if (!pServer)
        return nullptr;
    // The transaction type is logged as four hex digits followed by H.
    pServer->LogStatus("Callback %4.4XH", wType);
    switch (wType)
    {
    case XTYP_ADVSTART:
    case XTYP_CONNECT:
    case XTYP_ADVREQ:
    case XTYP_REQUEST:
    case XTYP_ADVDATA:
    case XTYP_EXECUTE:
    case XTYP_POKE:
    {
        HDDEDATA hResult = nullptr;
        // A transaction DispatchTransaction does not handle falls back to CustomCallback, which
        // refuses it in the base class.
        if (pServer->DispatchTransaction(wType, wFmt, hConv, hsz1, hsz2, hData, &hResult))
            return hResult;
        return pServer->CustomCallback(wType, wFmt, hConv, hsz1, hsz2, hData, dwData1, dwData2);
    }
    case XTYP_WILDCONNECT:
        // hsz2 is the service asked for: a null service matches any service, and a different
        // service gets no answer.
        if (hsz2 && DdeCmpStringHandles(hsz2, pServer->m_hszService) != 0)
            return nullptr;
        pServer->LogStatus("Wild connect to %s", pServer->StringFromHsz(hsz1).GetString());
        // hsz1 is the topic asked for; a null topic asks for every topic.
        return pServer->BuildWildConnectList(hsz1);
    case XTYP_CONNECT_CONFIRM:
        pServer->LogStatus("Connect to %s", pServer->StringFromHsz(hsz1).GetString());
        // Each confirmed client connection gets a server-side conversation that only the list
        // holds.
        pServer->AddConversation(hConv, hsz1);
        return nullptr;
    case XTYP_DISCONNECT:
        pServer->LogStatus("Disconnect");
        pServer->RemoveConversation(hConv);
        return nullptr;
    default:
        return pServer->CustomCallback(wType, wFmt, hConv, hsz1, hsz2, hData, dwData1, dwData2);
    }
}

CDDEServer::~CDDEServer()
{
    Shutdown();
    m_hszService.Free();
    // Emptying the lists deletes none of their entries.
    m_topics.RemoveAll();
    m_conversations.RemoveAll();
    if (g_pServer == this)
        g_pServer = nullptr;
}

BOOL CDDEServer::Create(const char* pszServiceName, DWORD* pdwInstance)
{
    // A second server in the same process is refused, since the plain callback can answer for only
    // one.
    if (g_pServer)
        return FALSE;
    // g_pServer is set before DdeInitialize, so callbacks from the new instance already find this
    // server.
    g_pServer = this;
    if (DdeInitialize(&m_dwInstance, DdeCallback, APPCLASS_STANDARD, 0) != DMLERR_NO_ERROR)
        return FALSE;
    if (pdwInstance)
        *pdwInstance = m_dwInstance;

    m_strServiceName = pszServiceName;
    m_hszService.Create(m_dwInstance, m_strServiceName);

    // Items are listed by pointer, so a name may be set after the item is added. The System topic
    // lists TopicItemList, Formats, Topics and SysItems in that order, because AddTopic adds the
    // first two.
    m_systemTopic.Create("System");
    AddTopic(&m_systemTopic);
    m_itemTopics.Create("Topics");
    m_itemSysItems.Create("SysItems");
    m_itemTopicItemList.Create("TopicItemList");
    m_itemFormats.Create("Formats");
    m_systemTopic.AddItem(&m_itemTopics);
    m_systemTopic.AddItem(&m_itemSysItems);

    // The service name is registered last, once the topics that answer connections are in place.
    DdeNameService(m_dwInstance, m_hszService, nullptr, DNS_REGISTER);
    m_bInitialized = TRUE;
    // OnCreate's result becomes Create's, which lets a derived server finish its setup.
    return OnCreate();
}

void CDDEServer::Shutdown()
{
    if (!m_bInitialized)
        return;
    // Disconnecting unlists (and may delete) the conversation, so walk a copy, holding a reference
    // to each entry until the walk is done.
    std::vector<CDDEConv*> conversations;
    POSITION pos = m_conversations.GetHeadPosition();
    while (pos)
    {
        auto* pConv = static_cast<CDDEConv*>(m_conversations.GetNext(pos));
        // Take a server-side conversation listed with count 1: AddRef here makes 2, and Disconnect
        // raises it to 3. The unlisting then drops it to 2, and Disconnect's own Release to 1. The
        // Release in the second loop deletes it.
        pConv->AddRef();
        conversations.push_back(pConv);
    }
    for (CDDEConv* pConv : conversations)
        pConv->Disconnect();
    for (CDDEConv* pConv : conversations)
        pConv->Release();

    DdeNameService(m_dwInstance, m_hszService, nullptr, DNS_UNREGISTER);
    DdeUninitialize(m_dwInstance);
    m_dwInstance = 0;
    m_bInitialized = FALSE;
    // With its instance gone no callback can come for this server; another may start.
    if (g_pServer == this)
        g_pServer = nullptr;
}

CDDETopic* CDDEServer::FindTopic(const char* pszTopic)
{
    POSITION pos = m_topics.GetHeadPosition();
    while (pos)
    {
        auto* pTopic = static_cast<CDDETopic*>(m_topics.GetNext(pos));
        // Topic names match without regard to case, and the first match wins.
        if (pTopic->m_strName.CompareNoCase(pszTopic) == 0)
            return pTopic;
    }
    return nullptr;
}

BOOL CDDEServer::AddTopic(CDDETopic* pTopic)
{
    // A topic already listed is left as it is and still counts as added.
    if (m_topics.Find(pTopic))
        return TRUE;
    m_topics.AddTail(pTopic);
    pTopic->m_pServer = this;
    pTopic->AddItem(&m_itemTopicItemList);
    pTopic->AddItem(&m_itemFormats);
    return TRUE;
}

BOOL CDDEServer::Request(UINT wFmt, const char* pszTopic, const char* pszItem, void** ppData,
                         DWORD* pdwSize)
{
    CDDETopic* pTopic = FindTopic(pszTopic);
    return pTopic ? pTopic->Request(wFmt, pszItem, ppData, pdwSize) : FALSE;
}

BOOL CDDEServer::Poke(UINT wFmt, const char* pszTopic, const char* pszItem, void* pData,
                      DWORD dwSize)
{
    CDDETopic* pTopic = FindTopic(pszTopic);
    return pTopic ? pTopic->Poke(wFmt, pszItem, pData, dwSize) : FALSE;
}

BOOL CDDEServer::AdviseData(UINT wFmt, HCONV hConv, const char* pszTopic, const char* pszItem,
                            void* pData, DWORD dwSize)
{
    POSITION pos = m_conversations.GetHeadPosition();
    while (pos)
    {
        auto* pConv = static_cast<CDDEConv*>(m_conversations.GetNext(pos));
        if (pConv->m_hConv == hConv)
            return pConv->AdviseData(wFmt, pszTopic, pszItem, pData, dwSize);
    }
    return FALSE;
}

BOOL CDDEServer::Exec(const char* pszTopic, void* pData, DWORD dwSize)
{
    CDDETopic* pTopic = FindTopic(pszTopic);
    return pTopic ? pTopic->Exec(pData, dwSize) : FALSE;
}

BOOL CDDEServer::Advise(UINT wFmt, const char* pszTopic, const char* pszItem)
{
    CDDETopic* pTopic = FindTopic(pszTopic);
    return pTopic ? pTopic->Advise(wFmt, pszItem) : FALSE;
}

BOOL CDDEServer::DispatchTransaction(UINT wType, UINT wFmt, HCONV hConv, HSZ hszTopic, HSZ hszItem,
                                     HDDEDATA hData, HDDEDATA* phResult)
{
    // Both names are turned into text first; a handle whose text cannot be read becomes one of
    // StringFromHsz's placeholders.
    const CString strTopic = StringFromHsz(hszTopic);
    const CString strItem = StringFromHsz(hszItem);
    const char* pszTopic = strTopic;
    const char* pszItem = strItem;
    *phResult = nullptr;
    switch (wType)
    {
    case XTYP_EXECUTE:
    {
        LogStatus("Exec");
        DWORD dwSize = 0;
        // The data stays locked only while Exec reads it; the pointer is not valid after
        // DdeUnaccessData.
        LPBYTE pData = DdeAccessData(hData, &dwSize);
        BOOL bDone = Exec(pszTopic, pData, dwSize);
        DdeUnaccessData(hData);
        if (bDone)
        {
            *phResult = reinterpret_cast<HDDEDATA>(static_cast<std::uintptr_t>(DDE_FACK));
            return TRUE;
        }
        LogStatus("Exec failed");
        return FALSE;
    }
    case XTYP_CONNECT:
        if (!FindTopic(pszTopic))
            return FALSE;
        *phResult = reinterpret_cast<HDDEDATA>(1);
        return TRUE;
    case XTYP_ADVSTART:
        if (Advise(wFmt, pszTopic, pszItem))
        {
            *phResult = reinterpret_cast<HDDEDATA>(1);
            return TRUE;
        }
        LogStatus("Can't advise on %s|%s", pszTopic, pszItem);
        return FALSE;
    case XTYP_REQUEST:
    case XTYP_ADVREQ:
    {
        LogStatus("Request %s|%s", pszTopic, pszItem);
        void* pData = nullptr;
        DWORD dwSize = 0;
        if (Request(wFmt, pszTopic, pszItem, &pData, &dwSize))
        {
            *phResult = DdeCreateDataHandle(m_dwInstance, static_cast<LPBYTE>(pData), dwSize, 0,
                                            hszItem, wFmt, 0);
            return TRUE;
        }
        LogStatus("Request %s|%s failed", pszTopic, pszItem);
        return FALSE;
    }
    case XTYP_ADVDATA:
    {
        DWORD dwSize = 0;
        LPBYTE pData = DdeAccessData(hData, &dwSize);
        // The first listed conversation whose handle matches receives the data.
        BOOL bTaken = AdviseData(wFmt, hConv, pszTopic, pszItem, pData, dwSize);
        DdeUnaccessData(hData);
        if (bTaken)
            *phResult = reinterpret_cast<HDDEDATA>(static_cast<std::uintptr_t>(DDE_FACK));
        else
            LogStatus("AdviseData %s|%s failed", pszTopic, pszItem);
        // Advise data counts as handled even when it is not taken. CustomCallback is then not
        // consulted, and the null result tells the sender the data was not processed.
        return TRUE;
    }
    case XTYP_POKE:
    {
        DWORD dwSize = 0;
        LPBYTE pData = DdeAccessData(hData, &dwSize);
        BOOL bTaken = Poke(wFmt, pszTopic, pszItem, pData, dwSize);
        DdeUnaccessData(hData);
        if (!bTaken)
        {
            LogStatus("Poke %s|%s failed", pszTopic, pszItem);
            return FALSE;
        }
        // Advise loops on the item get the new data, except in a conversation with ourselves.
        CONVINFO info{};
        info.cb = sizeof(info);
        // DdePostAdvise makes DDEML send XTYP_ADVREQ for each advise loop on this topic and item,
        // and the REQUEST case above answers those.
        if (DdeQueryConvInfo(hConv, QID_SYNC, &info) && !(info.wStatus & ST_ISSELF))
            DdePostAdvise(m_dwInstance, hszTopic, hszItem);
        *phResult = reinterpret_cast<HDDEDATA>(static_cast<std::uintptr_t>(DDE_FACK));
        return TRUE;
    }
    default:
        return FALSE;
    }
}

HDDEDATA CDDEServer::BuildWildConnectList(HSZ hszTopic)
{
    int nPairs = 0;
    // A named topic gives at most one pair; otherwise there is one pair per topic. The array holds
    // one more null pair to end it, so 3 topics take 4 pairs.
    if (hszTopic)
        nPairs = FindTopic(StringFromHsz(hszTopic)) ? 1 : 0;
    else
        nPairs = static_cast<int>(m_topics.GetCount());
    if (nPairs == 0)
    {
        LogStatus("Wild connect to %s refused", StringFromHsz(hszTopic).GetString());
        return nullptr;
    }
    HDDEDATA hData =
        DdeCreateDataHandle(m_dwInstance, nullptr,
                            static_cast<DWORD>((nPairs + 1) * sizeof(HSZPAIR)), 0, nullptr, 0, 0);
    if (!hData)
        return nullptr;
    // The handle was just made with room for nPairs + 1 pairs, so no size is asked for.
    auto* pPairs = reinterpret_cast<HSZPAIR*>(DdeAccessData(hData, nullptr));
    if (hszTopic)
        pPairs[0] = {m_hszService, hszTopic};
    else
    {
        int i = 0;
        POSITION pos = m_topics.GetHeadPosition();
        while (pos)
        {
            auto* pTopic = static_cast<CDDETopic*>(m_topics.GetNext(pos));
            // The full list makes new string handles for every pair, while a named topic reuses
            // the service handle and the caller's topic handle.
            pPairs[i++] = {DdeCreateStringHandleA(m_dwInstance, m_strServiceName, CP_WINANSI),
                           DdeCreateStringHandleA(m_dwInstance, pTopic->m_strName, CP_WINANSI)};
        }
    }
    pPairs[nPairs] = {nullptr, nullptr};
    DdeUnaccessData(hData);
    return hData;
}

CString CDDEServer::StringFromHsz(HSZ hsz)
{
    // The first call, with no buffer, returns the length without the closing zero, so the buffer
    // gets one byte more for it.
    DWORD dwLength = DdeQueryStringA(m_dwInstance, hsz, nullptr, 0, CP_WINANSI);
    if (dwLength == 0)
        return "<null>";
    CString strText;
    char* pBuffer = strText.GetBuffer(static_cast<int>(dwLength + 1));
    DWORD dwCopied = DdeQueryStringA(m_dwInstance, hsz, pBuffer, dwLength + 1, CP_WINANSI);
    if (dwCopied == 0)
    {
        strText.ReleaseBuffer(0);
        return "<error>";
    }
    // ReleaseBuffer is given the copied length, so the string ends where DdeQueryStringA stopped.
    strText.ReleaseBuffer(static_cast<int>(dwCopied));
    return strText;
}

void CDDEServer::AddConversation(HCONV hConv, HSZ hszTopic)
{
    auto* pConv = new CDDEConv(this);
    pConv->m_hConv = hConv;
    pConv->m_hszTopic = hszTopic;
    // The conversation's only reference belongs to the list, and RemoveConversation gives it back.
    pConv->AddRef();
    m_conversations.AddTail(pConv);
}

BOOL CDDEServer::RemoveConversation(HCONV hConv)
{
    POSITION pos = m_conversations.GetHeadPosition();
    while (pos)
    {
        // GetNext moves pos past the entry, so the entry's own position is kept for RemoveAt.
        POSITION current = pos;
        auto* pConv = static_cast<CDDEConv*>(m_conversations.GetNext(pos));
        if (pConv->m_hConv == hConv)
        {
            m_conversations.RemoveAt(current);
            // Release may delete the conversation, so it is not touched after this line.
            pConv->Release();
            return TRUE;
        }
    }
    return FALSE;
}

void CDDEServer::UnlistConversation(CDDEConv* pConv)
{
    // Entries match by pointer, and a conversation already unlisted is ignored.
    if (POSITION pos = m_conversations.Find(pConv))
        m_conversations.RemoveAt(pos);
}

CString CDDEServer::FormatName(UINT wFmt)
{
    // For example, CF_OEMTEXT (7) gives index 6, "OEMTEXT".
    if (wFmt >= CF_TEXT && wFmt <= CF_WAVE)
        return kStandardFormatNames[wFmt - CF_TEXT];
    char szName[256 + 1] = "";
    // Other formats are looked up among the registered clipboard format names, with 256 characters
    // passed and one more byte of room in the buffer.
    if (GetClipboardFormatNameA(wFmt, szName, 256) == 0)
        return "";
    return szName;
}

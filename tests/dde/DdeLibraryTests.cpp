// The DDE class library inside one process: the System topic answered to a client instance of this
// process, the callback's dispatch and log lines, conversations and their reference counts.

#include "../framework_ddeml/DdeTestSupport.h"
#include "dde/CDDEItem.h"
#include "dde/CDDEServer.h"
#include "dde/CDDETopic.h"
#include "dde/CMyClient.h"
#include "dde/CMyConv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace ddetest;

namespace
{
// Records every status line the server formats, so a test can check that a given line was logged;
// lines are formatted into a 2048-byte buffer, and vsnprintf cuts anything longer.
class CRecordingServer : public CDDEServer
{
public:
    void LogStatus(const char* pszFormat, ...) override
    {
        char buf[2048];
        va_list args;
        va_start(args, pszFormat);
        std::vsnprintf(buf, sizeof(buf), pszFormat, args);
        va_end(args);
        m_log.push_back(buf);
    }
    bool Logged(const std::string& line) const
    {
        // Matches a whole recorded line exactly, not a part of one.
        return std::find(m_log.begin(), m_log.end(), line) != m_log.end();
    }

    std::vector<std::string> m_log;
};

// The raw client only sends transactions and never serves any, so its callback answers nothing.
HDDEDATA QuietCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR)
{
    return nullptr;
}

std::string Text(HSZ hsz)
{
    char buf[256];
    // The length DdeQueryStringA returns sizes the result, so at most 255 characters come back,
    // with no terminating zero.
    return std::string(buf, DdeQueryStringA(0, hsz, buf, sizeof(buf), CP_WINANSI));
}

// A raw client instance in this process, talking to the server under test.
class RawClient
{
public:
    // A DDEML instance of its own, separate from the server's, although it runs in the same
    // process.
    RawClient() { DdeInitialize(&m_id, QuietCallback, APPCLASS_STANDARD, 0); }
    ~RawClient() { DdeUninitialize(m_id); }

    HCONV Connect(const char* service, const char* topic)
    {
        // The string handles are only needed for the DdeConnect call and are freed right after it;
        // the conversation handle stays in m_hConv for Transact.
        HSZ s = DdeCreateStringHandleA(m_id, service, CP_WINANSI);
        HSZ t = DdeCreateStringHandleA(m_id, topic, CP_WINANSI);
        m_hConv = DdeConnect(m_id, s, t, nullptr);
        DdeFreeStringHandle(m_id, s);
        DdeFreeStringHandle(m_id, t);
        return m_hConv;
    }
    // The answer's bytes, or "<none>" when there was no data.
    std::string Request(const char* item, UINT fmt = CF_TEXT)
    {
        HDDEDATA h = Transact(XTYP_REQUEST, item, fmt, nullptr, 0);
        if (!h)
            return "<none>";
        // DdeAccessData fills n with the data's full size, so any closing zero the server sent
        // ends up in the returned bytes.
        DWORD n = 0;
        LPBYTE p = DdeAccessData(h, &n);
        std::string bytes(reinterpret_cast<const char*>(p), n);
        DdeFreeDataHandle(h);
        return bytes;
    }
    HDDEDATA Transact(UINT type, const char* item, UINT fmt, const char* data, DWORD cb)
    {
        // A null item (as for execute) sends no item handle; every transaction waits at most 2000
        // ms.
        HSZ hszItem = item ? DdeCreateStringHandleA(m_id, item, CP_WINANSI) : nullptr;
        DWORD result = 0;
        HDDEDATA h =
            DdeClientTransaction((LPBYTE)data, cb, m_hConv, hszItem, fmt, type, 2000, &result);
        if (hszItem)
            DdeFreeStringHandle(m_id, hszItem);
        return h;
    }
    UINT LastError() { return DdeGetLastError(m_id); }

    DWORD m_id = 0;
    HCONV m_hConv = nullptr;
};

// Tab-separated names with one closing zero, as the server sends them, so comparisons also check
// the terminator.
const std::string kItemList = std::string("TopicItemList\tFormats\tTopics\tSysItems") + '\0';

class DdeLibraryTest : public ::testing::Test
{
protected:
    // Every test starts with the server registered under the service name WELVETRIX.
    void SetUp() override { ASSERT_TRUE(m_server.Create("WELVETRIX")); }

    // Declared before the server, so the folder is built first and destroyed last, outliving the
    // server on both ends.
    PrivateDdeFolder m_folder;
    CRecordingServer m_server;
};
} // namespace

TEST_F(DdeLibraryTest, SystemTopicAnswersInTextWhateverTheFormat)
{
    RawClient client;
    // The lower-case names still connect, and the log line below keeps the client's own spelling.
    ASSERT_NE(client.Connect("welvetrix", "system"), nullptr);
    EXPECT_TRUE(m_server.Logged("Connect to system"));

    struct Case
    {
        const char* item;
        UINT fmt;
        std::string expected;
    } cases[] = {
        {"Topics", CF_TEXT, std::string("System", 7)},
        {"Topics", CF_BITMAP, std::string("System", 7)},
        {"SysItems", CF_TEXT, kItemList},
        {"TopicItemList", CF_TEXT, kItemList},
        {"formats", CF_TEXT, std::string("TEXT", 5)},
        {"Nope", CF_TEXT, "<none>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(client.Request(c.item, c.fmt), c.expected);
    }
    // An unknown item is logged twice: once by the System topic and once as a failed request.
    EXPECT_TRUE(m_server.Logged("System topic request: Nope"));
    EXPECT_TRUE(m_server.Logged("Request system|Nope failed"));
    EXPECT_TRUE(m_server.Logged("Callback 20B0H"));
}

TEST_F(DdeLibraryTest, OtherTopicsAreRefused)
{
    RawClient client;
    // No topic named Curves was added in this test, so the connection is refused and no
    // conversation is kept.
    EXPECT_EQ(client.Connect("WELVETRIX", "Curves"), nullptr);
    EXPECT_EQ(client.LastError(), DMLERR_NO_CONV_ESTABLISHED);
    EXPECT_TRUE(m_server.Logged("Callback 1062H"));
    EXPECT_EQ(m_server.m_conversations.GetCount(), 0);
}

TEST_F(DdeLibraryTest, SystemTopicRefusesPokeExecuteAndNonTextAdvise)
{
    RawClient client;
    ASSERT_NE(client.Connect("WELVETRIX", "System"), nullptr);
    // Seven bytes carry "[Open]" and its closing zero; the System topic refuses execute and poke,
    // and accepts an advise loop only in text.
    EXPECT_EQ(client.Transact(XTYP_EXECUTE, nullptr, CF_TEXT, "[Open]", 7), nullptr);
    EXPECT_TRUE(m_server.Logged("Exec"));
    EXPECT_TRUE(m_server.Logged("Exec failed"));
    EXPECT_EQ(client.Transact(XTYP_POKE, "Topics", CF_TEXT, "x", 2), nullptr);
    EXPECT_TRUE(m_server.Logged("Poke System|Topics failed"));
    EXPECT_EQ(client.Transact(XTYP_ADVSTART, "Formats", CF_BITMAP, nullptr, 0), nullptr);
    EXPECT_TRUE(m_server.Logged("Can't advise on System|Formats"));
    EXPECT_NE(client.Transact(XTYP_ADVSTART, "Formats", CF_TEXT, nullptr, 0), nullptr);
}

TEST_F(DdeLibraryTest, WildConnectListsOnlyOurService)
{
    // Calls DdeCallback directly with a wild connect that names neither service nor topic; the
    // answer is one service/topic pair followed by a pair of nulls, hence two pairs' worth of
    // bytes.
    HDDEDATA hList = DdeCallback(XTYP_WILDCONNECT, 0, nullptr, nullptr, nullptr, nullptr, 0, 0);
    ASSERT_NE(hList, nullptr);
    DWORD n = 0;
    auto* pairs = reinterpret_cast<HSZPAIR*>(DdeAccessData(hList, &n));
    ASSERT_EQ(n, 2 * sizeof(HSZPAIR));
    EXPECT_EQ(Text(pairs[0].hszSvc), "WELVETRIX");
    EXPECT_EQ(Text(pairs[0].hszTopic), "System");
    EXPECT_EQ(pairs[1].hszSvc, nullptr);
    EXPECT_EQ(pairs[1].hszTopic, nullptr);
    // The pair's string handles belong to the server's instance and are freed here along with the
    // data handle.
    DdeFreeStringHandle(m_server.m_dwInstance, pairs[0].hszSvc);
    DdeFreeStringHandle(m_server.m_dwInstance, pairs[0].hszTopic);
    DdeFreeDataHandle(hList);
    EXPECT_TRUE(m_server.Logged("Wild connect to <null>"));

    CHSZ other(m_server.m_dwInstance, "OTHER");
    // A wild connect for another service, or for a topic the server does not have, returns no
    // list.
    EXPECT_EQ(DdeCallback(XTYP_WILDCONNECT, 0, nullptr, nullptr, other, nullptr, 0, 0), nullptr);
    CHSZ topic(m_server.m_dwInstance, "Curves");
    EXPECT_EQ(DdeCallback(XTYP_WILDCONNECT, 0, nullptr, topic, nullptr, nullptr, 0, 0), nullptr);
    EXPECT_TRUE(m_server.Logged("Wild connect to Curves refused"));
}

TEST_F(DdeLibraryTest, SecondCreateFailsAndTheFirstKeepsServing)
{
    CMyClient second;
    // A second registration of the same name fails, from a new client object and from the server
    // that already holds it.
    EXPECT_FALSE(second.Create("WELVETRIX"));
    EXPECT_FALSE(m_server.Create("WELVETRIX"));
    RawClient client;
    ASSERT_NE(client.Connect("WELVETRIX", "System"), nullptr);
    EXPECT_EQ(client.Request("Topics"), std::string("System", 7));
}

TEST(DdeStatusLog, AStatusLineLongerThanTheBufferIsCutToIt)
{
    CMyClient client;
    const std::string strTopic(3000, 'T');
    // The 3000-character topic pushes the line past the status buffer: 1023 characters are kept,
    // "Request " plus T's, so the "|UWI 100" tail is lost.
    client.LogStatus("Request %s|%s failed", strTopic.c_str(), "UWI 100");
    const std::string strLine = client.GetLastStatus();
    ASSERT_EQ(strLine.size(), 1023u);
    EXPECT_EQ(strLine.substr(0, 8), "Request ");
    EXPECT_EQ(strLine.find_first_not_of('T', 8), std::string::npos);
    // Each new status line replaces the previous one.
    client.LogStatus("Disconnect");
    EXPECT_STREQ(client.GetLastStatus(), "Disconnect");
}

TEST(DdeServerLifetime, ServerCanStartAgainAfterShutdown)
{
    PrivateDdeFolder folder;
    {
        CMyClient first;
        ASSERT_TRUE(first.Create("WELVETRIX"));
    }
    CMyClient next;
    EXPECT_TRUE(next.Create("WELVETRIX"));
}

namespace
{
// Sets the caller's flag in its destructor, so a test can see the moment the last Release deletes
// it, and keeps the last advise as topic|item|data.
class CCountedConv : public CMyConv
{
public:
    CCountedConv(CDDEServer* pServer, bool* pbDeleted) : CMyConv(pServer), m_pbDeleted(pbDeleted) {}
    ~CCountedConv() override { *m_pbDeleted = true; }
    BOOL AdviseData(UINT wFmt, const char* pszTopic, const char* pszItem, void* pData,
                    DWORD dwSize) override
    {
        m_strAdvised = std::string(pszTopic) + "|" + pszItem + "|" +
                       std::string(static_cast<const char*>(pData), dwSize);
        return TRUE;
    }

    bool* m_pbDeleted;
    std::string m_strAdvised;
};

bool Listed(CDDEServer& server, CDDEConv* pConv)
{
    return server.m_conversations.Find(pConv) != nullptr;
}
} // namespace

TEST_F(DdeLibraryTest, ConversationLivesUntilTheHolderReleasesIt)
{
    bool bDeleted = false;
    auto* pConv = new CCountedConv(&m_server, &bDeleted);
    pConv->AddRef();
    EXPECT_FALSE(pConv->Disconnect()) << "never connected";
    EXPECT_EQ(pConv->m_nRefCount, 1);

    ASSERT_TRUE(pConv->Connect("WELVETRIX", "System"));
    EXPECT_EQ(pConv->m_nRefCount, 2);
    EXPECT_TRUE(Listed(m_server, pConv));
    // The in-process link is listed twice, once for this end and once for the server's end.
    EXPECT_EQ(m_server.m_conversations.GetCount(), 2) << "and the server end of the same link";

    void* pData = nullptr;
    DWORD dwSize = 0;
    ASSERT_TRUE(pConv->Request("Topics", &pData, &dwSize));
    ASSERT_EQ(dwSize, 7u);
    EXPECT_STREQ(static_cast<char*>(pData), "System");
    // The returned buffer is the caller's to free, with delete[].
    delete[] static_cast<BYTE*>(pData);
    // A failed request leaves the output pointer null and the size zero.
    EXPECT_FALSE(pConv->Request("Nope", &pData, &dwSize));
    EXPECT_EQ(pData, nullptr);
    EXPECT_EQ(dwSize, 0u);

    EXPECT_TRUE(pConv->Disconnect());
    EXPECT_FALSE(bDeleted);
    EXPECT_EQ(pConv->m_nRefCount, 1);
    EXPECT_FALSE(Listed(m_server, pConv));
    EXPECT_FALSE(pConv->Request("Topics", &pData, &dwSize));
    // The server's end is only removed once its disconnect is served, so the test pumps events
    // until the list is empty.
    EXPECT_TRUE(ServeDdeUntil([&] { return m_server.m_conversations.IsEmpty(); }, 2000))
        << "the server end goes when its disconnect is served";
    EXPECT_TRUE(m_server.Logged("Disconnect"));
    EXPECT_EQ(pConv->Release(), 0);
    EXPECT_TRUE(bDeleted);
}

TEST_F(DdeLibraryTest, ConnectFailureIsLogged)
{
    bool bDeleted = false;
    auto* pConv = new CCountedConv(&m_server, &bDeleted);
    pConv->AddRef();
    // No process serves BRINDLECAP here, so the connect fails and is logged with its error number.
    EXPECT_FALSE(pConv->Connect("BRINDLECAP", "REFRESH"));
    EXPECT_TRUE(m_server.Logged("Failed to connect to BRINDLECAP|REFRESH. Error 16394"));
    EXPECT_EQ(pConv->Release(), 0);
    EXPECT_TRUE(bDeleted);
}

TEST_F(DdeLibraryTest, ShutdownDisconnectsEveryConversation)
{
    RawClient client;
    ASSERT_NE(client.Connect("WELVETRIX", "System"), nullptr);
    bool bDeleted = false;
    auto* pConv = new CCountedConv(&m_server, &bDeleted);
    pConv->AddRef();
    ASSERT_TRUE(pConv->Connect("WELVETRIX", "System"));
    // Three conversations: the server's end of the raw client's link, plus pConv and its server
    // end.
    ASSERT_EQ(m_server.m_conversations.GetCount(), 3);

    // Shutdown empties the list and clears pConv's handle, but it does not delete the object while
    // the test still holds a reference.
    m_server.Shutdown();
    EXPECT_TRUE(m_server.m_conversations.IsEmpty());
    EXPECT_FALSE(bDeleted) << "the holder's reference keeps it";
    EXPECT_EQ(pConv->m_hConv, nullptr);
    pConv->Release();
    EXPECT_TRUE(bDeleted);
    EXPECT_EQ(client.Request("Topics"), "<none>");
}

namespace
{
// An item that keeps what is poked into it and offers it in text and in a format of its own.
class CValueItem : public CDDEItem
{
public:
    // Offers its own format and CF_TEXT, with the list closed by a zero.
    explicit CValueItem(UINT wOwnFormat) : m_formats{static_cast<WORD>(wOwnFormat), CF_TEXT, 0} {}
    // Ignores the format asked for and hands out a pointer into m_strValue, valid until the next
    // poke.
    BOOL Request(UINT wFmt, void** ppData, DWORD* pdwSize) override
    {
        *ppData = m_strValue.data();
        *pdwSize = static_cast<DWORD>(m_strValue.size());
        return TRUE;
    }
    BOOL Poke(UINT wFmt, void* pData, DWORD dwSize) override
    {
        m_strValue.assign(static_cast<const char*>(pData), dwSize);
        return TRUE;
    }
    const WORD* GetFormatList() override { return m_formats; }

    WORD m_formats[3];
    std::string m_strValue = "none yet";
};
} // namespace

TEST_F(DdeLibraryTest, PokedItemReachesAdviseLoopsAndFormatsAreListedOnce)
{
    UINT wCurve = RegisterClipboardFormatA("Welvetrix Curve");
    CDDETopic topic;
    topic.Create("Curves");
    CValueItem depth(wCurve), gamma(CF_BITMAP);
    depth.Create("Depth");
    gamma.Create("Gamma");
    topic.AddItem(&depth);
    topic.AddItem(&gamma);
    ASSERT_TRUE(m_server.AddTopic(&topic));
    // Adding the same topic a second time also succeeds, and the topic is then listed twice.
    ASSERT_TRUE(m_server.AddTopic(&topic));
    EXPECT_EQ(m_server.m_topics.GetCount(), 2);

    RawClient client;
    ASSERT_NE(client.Connect("WELVETRIX", "Curves"), nullptr);
    // 28 bytes are 15 + 1 + 4 + 1 + 6 plus a closing zero; TEXT, which both items offer, appears
    // only once.
    EXPECT_EQ(client.Request("Formats"), std::string("Welvetrix Curve\tTEXT\tBITMAP", 28));
    // 34 bytes are 5 + 1 + 5 + 1 + 13 + 1 + 7 plus a closing zero.
    EXPECT_EQ(client.Request("TopicItemList"),
              std::string("Depth\tGamma\tTopicItemList\tFormats", 34));

    // Our own conversation watches the item; a poke from the other instance updates it.
    bool bDeleted = false;
    auto* pConv = new CCountedConv(&m_server, &bDeleted);
    pConv->AddRef();
    ASSERT_TRUE(pConv->Connect("WELVETRIX", "Curves"));
    ASSERT_TRUE(pConv->Advise("Depth"));
    // The raw client pokes six bytes with no terminator; the item stores exactly those, and the
    // advise reaches pConv once events are served.
    EXPECT_NE(client.Transact(XTYP_POKE, "Depth", CF_TEXT, "1234.5", 6), nullptr);
    EXPECT_EQ(depth.m_strValue, "1234.5");
    ASSERT_TRUE(ServeDdeUntil([&] { return !pConv->m_strAdvised.empty(); }, 2000));
    EXPECT_EQ(pConv->m_strAdvised, "Curves|Depth|1234.5");

    // A poke inside our conversation with ourselves starts no advise round.
    pConv->m_strAdvised.clear();
    // Within 200 ms no advise data arrives for a poke sent over pConv's own conversation.
    EXPECT_TRUE(pConv->Poke(CF_TEXT, "Depth", const_cast<char*>("99"), 2));
    EXPECT_FALSE(ServeDdeUntil([&] { return !pConv->m_strAdvised.empty(); }, 200));
    pConv->Disconnect();
    pConv->Release();
}

TEST(DdeFormatName, StandardAndRegisteredFormats)
{
    struct Case
    {
        UINT fmt;
        const char* name;
    } cases[] = {{CF_TEXT, "TEXT"},
                 {CF_BITMAP, "BITMAP"},
                 {CF_METAFILEPICT, "METAFILEPICT"},
                 {CF_OEMTEXT, "OEMTEXT"},
                 {CF_WAVE, "WAVE"},
                 {0, ""},
                 {13, ""},
                 {0xC7FF, ""}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fmt);
        EXPECT_EQ(CDDEServer::FormatName(c.fmt), c.name);
    }
    UINT wOwn = RegisterClipboardFormatA("Depth Pairs");
    // A registered format's name comes back as it was registered.
    EXPECT_EQ(CDDEServer::FormatName(wOwn), "Depth Pairs");
}

TEST(DdeServerLifetime, CreateFailsWhenTheSocketFolderIsOpenToOthers)
{
    PrivateDdeFolder folder;
    std::string open = folder.File("open");
    // The folder is created private and then opened to everyone, so Create must refuse it.
    ASSERT_EQ(::mkdir(open.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
    ::setenv("WELVETRIX_DDE_DIR", open.c_str(), 1);
    {
        CMyClient server;
        EXPECT_FALSE(server.Create("WELVETRIX"));
    }
    ::setenv("WELVETRIX_DDE_DIR", folder.Path().c_str(), 1);
    CMyClient server;
    EXPECT_TRUE(server.Create("WELVETRIX")) << "a failed server does not block the next one";
}

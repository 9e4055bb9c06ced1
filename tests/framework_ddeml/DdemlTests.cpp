/*
 * Exercises the DDEML layer end to end: string and data handle lifetimes, the runtime folder's
 * permissions, connections, requests, pokes, executes, advise loops, disconnects, cleanup of stale
 * socket files and timing across processes. Each test runs in the DdemlTest fixture, which resets
 * the scripted server and the client log and uninitializes every instance made through Init.
 * ServerCallback and ClientCallback log each call as a Call record and answer from the g_server
 * script, so a test can check what the other end saw. Advise data and disconnect notices arrive
 * only when ServeDdeUntil or DdeProcessEvents serves the event loop. Tests that need a second
 * process fork a child, and readiness is signalled over a pipe.
 */
#include "DdeTestSupport.h"
#include "framework/ddeml/Ddeml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <vector>

using namespace ddetest;

namespace
{
// Queries with instance 0 into a 512-byte buffer and builds the string from the returned length,
// so no terminator is relied on; a longer text comes back cut to 511 characters, just as a 4-byte
// buffer cuts "Topics" to 3 below.
std::string Text(HSZ hsz)
{
    char buf[512];
    DWORD n = DdeQueryStringA(0, hsz, buf, sizeof(buf), CP_WINANSI);
    return std::string(buf, n);
}

// The length comes from DdeAccessData rather than a terminator, so embedded zeros survive, as the
// execute test's closing zero needs.
std::string Bytes(HDDEDATA hData)
{
    DWORD n = 0;
    LPBYTE p = DdeAccessData(hData, &n);
    std::string bytes(reinterpret_cast<const char*>(p), n);
    DdeUnaccessData(hData);
    return bytes;
}

// Callbacks return flag words such as DDE_FACK, or 1 to accept a connect, in the HDDEDATA slot;
// this casts the integer into that handle type.
HDDEDATA Flags(UINT n)
{
    return reinterpret_cast<HDDEDATA>(static_cast<std::uintptr_t>(n));
}

// One logged callback, with its string handles and data already turned into text so the record
// outlives the handles it was given.
struct Call
{
    UINT type;
    UINT fmt;
    HCONV hConv;
    std::string str1;
    std::string str2;
    std::string data;
    // For XTYP_CONNECT_CONFIRM the tests expect 0 between two instances and 1 when an instance
    // talks to itself.
    ULONG_PTR dw2;
};

// A server whose answers the test sets: requests are answered from a table of items ("-" for no
// data), pokes and executes with the flags given, advise loops accepted for known items.
struct ScriptedServer
{
    // Set once the server instance exists; the callback needs it to create its answer handles.
    DWORD idInst = 0;
    std::string topic = "Data";
    // Answers keyed by exact item name; any item present, even with an empty value, also accepts
    // an advise start.
    std::map<std::string, std::string> answers;
    // Returned as the flags of every execute and poke.
    UINT ack = DDE_FACK;
    // Content of every XTYP_ADVREQ answer, whatever the item's table value.
    std::string adviseValue = "fresh";
    std::vector<Call> calls;
} g_server;

// Filled by ClientCallback, cleared in SetUp and polled by tests that wait for asynchronous
// delivery.
std::vector<Call> g_clientCalls;

HDDEDATA ServerCallback(UINT type, UINT fmt, HCONV hConv, HSZ hsz1, HSZ hsz2, HDDEDATA hData,
                        ULONG_PTR, ULONG_PTR dw2)
{
    // Logged before answering, so refused calls also show up in the log.
    g_server.calls.push_back(
        {type, fmt, hConv, Text(hsz1), Text(hsz2), hData ? Bytes(hData) : "", dw2});
    switch (type)
    {
    case XTYP_CONNECT:
        // hsz1 holds the topic here; a null answer reaches the client as
        // DMLERR_NO_CONV_ESTABLISHED.
        return Text(hsz1) == g_server.topic ? Flags(1) : nullptr;
    case XTYP_REQUEST:
    {
        // The lookup is case-sensitive, so a request for "text" misses "Text" and gets no data.
        auto found = g_server.answers.find(Text(hsz2));
        // A missing item and "-" both answer null, while "" yields a zero-length handle; that is
        // how the request test tells no data from empty data.
        if (found == g_server.answers.end() || found->second == "-")
            return nullptr;
        return DdeCreateDataHandle(g_server.idInst, (LPBYTE)found->second.data(),
                                   static_cast<DWORD>(found->second.size()), 0, hsz2, fmt, 0);
    }
    case XTYP_ADVSTART:
        return g_server.answers.count(Text(hsz2)) ? Flags(1) : nullptr;
    case XTYP_ADVREQ:
        // Answers every advise request with adviseValue, so the client's XTYP_ADVDATA carries
        // "fresh".
        return DdeCreateDataHandle(g_server.idInst, (LPBYTE)g_server.adviseValue.data(),
                                   static_cast<DWORD>(g_server.adviseValue.size()), 0, hsz2, fmt,
                                   0);
    case XTYP_EXECUTE:
    case XTYP_POKE:
        return Flags(g_server.ack);
    default:
        return nullptr;
    }
}

HDDEDATA ClientCallback(UINT type, UINT fmt, HCONV hConv, HSZ hsz1, HSZ hsz2, HDDEDATA hData,
                        ULONG_PTR, ULONG_PTR dw2)
{
    g_clientCalls.push_back(
        {type, fmt, hConv, Text(hsz1), Text(hsz2), hData ? Bytes(hData) : "", dw2});
    // Positive acknowledgement for advise data; every other type gets null.
    return type == XTYP_ADVDATA ? Flags(DDE_FACK) : nullptr;
}

class DdemlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Replacing the whole script keeps answers, ack and logs from leaking between tests.
        g_server = ScriptedServer{};
        g_clientCalls.clear();
    }
    void TearDown() override
    {
        // Instances are cleaned up here, so a test need not uninitialize its own.
        for (DWORD id : m_instances)
            DdeUninitialize(id);
    }

    DWORD Init(PFNCALLBACK pfn)
    {
        DWORD id = 0;
        // EXPECT rather than ASSERT: a failed init still records and returns the id.
        EXPECT_EQ(DdeInitialize(&id, pfn, APPCLASS_STANDARD, 0), DMLERR_NO_ERROR);
        m_instances.push_back(id);
        return id;
    }

    // A server instance registering the service, and a client instance in this process.
    void StartPair(const char* service = "Scripted")
    {
        // The server is initialized and registered before the client exists, since Connect finds
        // services by their registration.
        g_server.idInst = Init(ServerCallback);
        HSZ hsz = DdeCreateStringHandleA(g_server.idInst, service, CP_WINANSI);
        ASSERT_NE(DdeNameService(g_server.idInst, hsz, nullptr, DNS_REGISTER), nullptr);
        // The registration outlives the freed name handle, as the later connects show.
        DdeFreeStringHandle(g_server.idInst, hsz);
        m_client = Init(ClientCallback);
    }

    HCONV Connect(const char* service, const char* topic)
    {
        HSZ hszService = DdeCreateStringHandleA(m_client, service, CP_WINANSI);
        HSZ hszTopic = DdeCreateStringHandleA(m_client, topic, CP_WINANSI);
        HCONV hConv = DdeConnect(m_client, hszService, hszTopic, nullptr);
        // Both string handles are freed once DdeConnect returns; the topic stays readable through
        // the conversation's CONVINFO.
        DdeFreeStringHandle(m_client, hszService);
        DdeFreeStringHandle(m_client, hszTopic);
        return hConv;
    }

    HDDEDATA Transact(HCONV hConv, UINT type, const char* item, const std::string& data = "",
                      DWORD timeout = 2000, DWORD* pResult = nullptr, UINT fmt = CF_TEXT)
    {
        // Executes pass no item, so a null item makes no string handle.
        HSZ hszItem = item ? DdeCreateStringHandleA(m_client, item, CP_WINANSI) : nullptr;
        DWORD result = 0;
        // Empty data goes as a null pointer with length 0; the status word goes to pResult if
        // given, else to a local that is dropped.
        HDDEDATA h = DdeClientTransaction(data.empty() ? nullptr : (LPBYTE)data.data(),
                                          static_cast<DWORD>(data.size()), hConv, hszItem, fmt,
                                          type, timeout, pResult ? pResult : &result);
        if (hszItem)
            DdeFreeStringHandle(m_client, hszItem);
        return h;
    }

    // Folder where instances place their socket files; some tests list and check its contents.
    PrivateDdeFolder m_folder;
    std::vector<DWORD> m_instances;
    DWORD m_client = 0;
};
} // namespace

TEST_F(DdemlTest, StringHandlesAreSharedWithoutCaseAndCounted)
{
    DWORD id = Init(ClientCallback);
    // Creating "TOPICS" after "Topics" returns the same handle, because the strings match without
    // case, and the count rises to two.
    HSZ a = DdeCreateStringHandleA(id, "Topics", CP_WINANSI);
    HSZ b = DdeCreateStringHandleA(id, "TOPICS", CP_WINANSI);
    HSZ other = DdeCreateStringHandleA(id, "Formats", CP_WINANSI);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(DdeCmpStringHandles(a, b), 0);
    EXPECT_NE(DdeCmpStringHandles(a, other), 0);
    // A null handle orders before any other, hence -1 and 1.
    EXPECT_EQ(DdeCmpStringHandles(nullptr, a), -1);
    EXPECT_EQ(DdeCmpStringHandles(a, nullptr), 1);
    EXPECT_EQ(Text(b), "Topics") << "the text stays as first made";
    // With a null buffer the query returns the full length, 6, and copies nothing.
    EXPECT_EQ(DdeQueryStringA(id, a, nullptr, 0, CP_WINANSI), 6u);
    char small[4];
    // Four bytes hold 3 characters plus the terminator, giving 3 and "Top".
    EXPECT_EQ(DdeQueryStringA(id, a, small, sizeof(small), CP_WINANSI), 3u);
    EXPECT_STREQ(small, "Top");

    // Two creates and this keep make three references, so the next two frees leave one.
    EXPECT_TRUE(DdeKeepStringHandle(id, a));
    EXPECT_TRUE(DdeFreeStringHandle(id, a));
    EXPECT_TRUE(DdeFreeStringHandle(id, a));
    EXPECT_EQ(Text(a), "Topics") << "one reference left";
    // The third free ends the handle, and its query length drops to 0.
    EXPECT_TRUE(DdeFreeStringHandle(id, b));
    EXPECT_EQ(DdeQueryStringA(id, a, nullptr, 0, CP_WINANSI), 0u);
    EXPECT_FALSE(DdeFreeStringHandle(id, a)) << "a freed handle is refused, not reused";
    // Creating after the last free gives a new handle that keeps the new spelling.
    HSZ again = DdeCreateStringHandleA(id, "topics", CP_WINANSI);
    EXPECT_NE(again, a);
    EXPECT_EQ(Text(again), "topics");
    DdeFreeStringHandle(id, again);
    DdeFreeStringHandle(id, other);

    // An empty string and an unknown instance id both give no handle.
    EXPECT_EQ(DdeCreateStringHandleA(id, "", CP_WINANSI), nullptr);
    EXPECT_EQ(DdeCreateStringHandleA(id + 100, "x", CP_WINANSI), nullptr) << "no such instance";
}

TEST_F(DdemlTest, DataHandlesCopyAndRefuseStaleHandles)
{
    DWORD id = Init(ClientCallback);
    BYTE source[] = {'a', 'b', 'c', 'd', 'e'};
    // Copies 3 bytes starting at offset 2 of the source, so the handle holds "cde".
    HDDEDATA h = DdeCreateDataHandle(id, source, 3, 2, nullptr, CF_TEXT, 0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(Bytes(h), "cde");
    EXPECT_EQ(DdeGetData(h, nullptr, 0, 0), 3u);
    BYTE out[8] = {};
    // Two bytes from offset 1 give "de"; an offset equal to the size, 3, reads nothing.
    EXPECT_EQ(DdeGetData(h, out, 2, 1), 2u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 2), "de");
    EXPECT_EQ(DdeGetData(h, out, 8, 3), 0u);

    // A null source with size 4 makes four zero bytes.
    HDDEDATA blank = DdeCreateDataHandle(id, nullptr, 4, 0, nullptr, 0, 0);
    EXPECT_EQ(Bytes(blank), std::string(4, '\0'));
    HDDEDATA empty = DdeCreateDataHandle(id, nullptr, 0, 0, nullptr, 0, 0);
    DWORD n = 99;
    // Zero-length data still gives a non-null pointer, with the size set to 0.
    EXPECT_NE(DdeAccessData(empty, &n), nullptr);
    EXPECT_EQ(n, 0u);

    EXPECT_TRUE(DdeFreeDataHandle(h));
    // A second free fails, and access to a freed handle returns null.
    EXPECT_FALSE(DdeFreeDataHandle(h));
    EXPECT_EQ(DdeAccessData(h, &n), nullptr);
    EXPECT_TRUE(DdeFreeDataHandle(blank));
    EXPECT_TRUE(DdeFreeDataHandle(empty));
}

TEST_F(DdemlTest, RuntimeFolderIsMadePrivateAndAnOpenOneIsRefused)
{
    // Points the folder setting at a new path in the private folder; after Init it must exist with
    // mode 0700.
    std::string made = m_folder.File("made");
    ::setenv("WELVETRIX_DDE_DIR", made.c_str(), 1);
    DWORD id = Init(ClientCallback);
    EXPECT_NE(id, 0u);
    struct stat st
    {
    };
    ASSERT_EQ(::stat(made.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    std::string open = m_folder.File("open");
    // chmod after mkdir sets 0755 exactly, since mkdir's mode is reduced by the umask; a folder
    // others can enter makes init fail with DMLERR_SYS_ERROR.
    ASSERT_EQ(::mkdir(open.c_str(), 0755), 0);
    ::chmod(open.c_str(), 0755);
    ::setenv("WELVETRIX_DDE_DIR", open.c_str(), 1);
    DWORD refused = 0;
    EXPECT_EQ(DdeInitialize(&refused, ClientCallback, APPCLASS_STANDARD, 0), DMLERR_SYS_ERROR);
    // A refused init leaves the id at 0; the setting is then pointed back at the fixture's folder
    // so later inits succeed.
    EXPECT_EQ(refused, 0u);
    ::setenv("WELVETRIX_DDE_DIR", m_folder.Path().c_str(), 1);
}

TEST_F(DdemlTest, ConnectIsAcceptedOrRefusedByTheService)
{
    StartPair();
    // No service named "Nobody" is registered.
    EXPECT_EQ(Connect("Nobody", "Data"), nullptr);
    EXPECT_EQ(DdeGetLastError(m_client), DMLERR_NO_CONV_ESTABLISHED);
    // Reading the error returns it and clears it, so the second call sees DMLERR_NO_ERROR.
    EXPECT_EQ(DdeGetLastError(m_client), DMLERR_NO_ERROR) << "reading the error clears it";

    EXPECT_EQ(Connect("Scripted", "Other"), nullptr);
    EXPECT_EQ(DdeGetLastError(m_client), DMLERR_NO_CONV_ESTABLISHED);
    // The server refused topic "Other"; exactly one XTYP_CONNECT in the log shows the client did
    // not ask again.
    EXPECT_EQ(std::count_if(g_server.calls.begin(), g_server.calls.end(),
                            [](const Call& call) { return call.type == XTYP_CONNECT; }),
              1)
        << "a refusal is taken as it is, not asked again";

    // The service name matches without case, yet the confirm reports "Scripted" as it was
    // registered.
    HCONV hConv = Connect("SCRIPTED", "Data");
    ASSERT_NE(hConv, nullptr);
    // The refused connect, the accepted connect and its confirm make at least three logged calls.
    ASSERT_GE(g_server.calls.size(), 3u);
    const Call& confirm = g_server.calls.back();
    EXPECT_EQ(confirm.type, XTYP_CONNECT_CONFIRM);
    EXPECT_EQ(confirm.str1, "Data");
    EXPECT_EQ(confirm.str2, "Scripted") << "the service as registered";
    EXPECT_EQ(confirm.dw2, 0u) << "client and server are different instances";

    CONVINFO info{};
    info.cb = sizeof(info);
    // A nonzero return means info was filled; the client end is connected, a client and not
    // itself.
    ASSERT_NE(DdeQueryConvInfo(hConv, QID_SYNC, &info), 0u);
    EXPECT_TRUE(info.wStatus & ST_CONNECTED);
    EXPECT_TRUE(info.wStatus & ST_CLIENT);
    EXPECT_FALSE(info.wStatus & ST_ISSELF);
    EXPECT_EQ(Text(info.hszTopic), "Data");
}

TEST_F(DdemlTest, RequestTellsNoDataFromEmptyData)
{
    StartPair();
    g_server.answers = {{"Text", "hello"}, {"Empty", ""}, {"Nothing", "-"}};
    HCONV hConv = Connect("Scripted", "Data");
    ASSERT_NE(hConv, nullptr);

    // Each item, whether a handle comes back and its bytes: wrong case, "-" and an unknown item
    // give none, while "Empty" gives zero bytes.
    struct Case
    {
        const char* item;
        bool bData;
        std::string expected;
    } cases[] = {{"Text", true, "hello"},
                 {"text", false, ""},
                 {"Empty", true, ""},
                 {"Nothing", false, ""},
                 {"Unknown", false, ""}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.item);
        DWORD result = 0;
        HDDEDATA h = Transact(hConv, XTYP_REQUEST, c.item, "", 2000, &result);
        EXPECT_EQ(h != nullptr, c.bData);
        // A returned handle carries DDE_FACK in the status; with no handle the client's error is
        // DMLERR_NOTPROCESSED.
        if (h)
        {
            EXPECT_EQ(Bytes(h), c.expected);
            EXPECT_TRUE(result & DDE_FACK);
            EXPECT_TRUE(DdeFreeDataHandle(h));
        }
        else
            EXPECT_EQ(DdeGetLastError(m_client), DMLERR_NOTPROCESSED);
    }
    // The last request reached the server with its item and the default CF_TEXT format.
    EXPECT_EQ(g_server.calls.back().type, XTYP_REQUEST);
    EXPECT_EQ(g_server.calls.back().str2, "Unknown");
    EXPECT_EQ(g_server.calls.back().fmt, CF_TEXT);
}

TEST_F(DdemlTest, ExecuteAndPokeCarryDataAndAcknowledgement)
{
    StartPair();
    HCONV hConv = Connect("Scripted", "Data");
    ASSERT_NE(hConv, nullptr);

    // Length 9 keeps the terminating zero in the data, and the server's log must hold it too.
    std::string command("[Open()]", 9); // with its closing zero
    EXPECT_NE(Transact(hConv, XTYP_EXECUTE, nullptr, command), nullptr);
    EXPECT_EQ(g_server.calls.back().type, XTYP_EXECUTE);
    EXPECT_EQ(g_server.calls.back().data, command);

    // Poke carries item "Depth" and data "12.5"; a DDE_FACK answer makes the result non-null.
    EXPECT_NE(Transact(hConv, XTYP_POKE, "Depth", "12.5"), nullptr);
    EXPECT_EQ(g_server.calls.back().type, XTYP_POKE);
    EXPECT_EQ(g_server.calls.back().str2, "Depth");
    EXPECT_EQ(g_server.calls.back().data, "12.5");

    // A DDE_FNOTPROCESSED answer gives null with DMLERR_NOTPROCESSED, and DDE_FBUSY below gives
    // DMLERR_BUSY.
    g_server.ack = DDE_FNOTPROCESSED;
    EXPECT_EQ(Transact(hConv, XTYP_POKE, "Depth", "1"), nullptr);
    EXPECT_EQ(DdeGetLastError(m_client), DMLERR_NOTPROCESSED);
    g_server.ack = DDE_FBUSY;
    EXPECT_EQ(Transact(hConv, XTYP_EXECUTE, nullptr, "x"), nullptr);
    EXPECT_EQ(DdeGetLastError(m_client), DMLERR_BUSY);
}

TEST_F(DdemlTest, AdviseLoopDeliversPostedDataThroughTheEventLoop)
{
    StartPair();
    g_server.answers = {{"Depth", "1"}};
    HCONV hConv = Connect("Scripted", "Data");
    ASSERT_NE(hConv, nullptr);
    // "Unknown" is not in the table, so the advise start is refused and returns null.
    EXPECT_EQ(Transact(hConv, XTYP_ADVSTART, "Unknown"), nullptr);
    ASSERT_NE(Transact(hConv, XTYP_ADVSTART, "Depth"), nullptr);

    // The item is posted in another case and with a null topic; the loop for "Depth" still
    // matches.
    HSZ hszItem = DdeCreateStringHandleA(g_server.idInst, "DEPTH", CP_WINANSI);
    EXPECT_TRUE(DdePostAdvise(g_server.idInst, nullptr, hszItem));
    // The post asks the server for data at once through XTYP_ADVREQ, but XTYP_ADVDATA reaches the
    // client only once the event loop is served.
    EXPECT_EQ(g_server.calls.back().type, XTYP_ADVREQ);
    ASSERT_TRUE(ServeDdeUntil([] { return !g_clientCalls.empty(); }, 2000));
    EXPECT_EQ(g_clientCalls.back().type, XTYP_ADVDATA);
    EXPECT_EQ(g_clientCalls.back().str1, "Data");
    EXPECT_STRCASEEQ(g_clientCalls.back().str2.c_str(), "Depth");
    EXPECT_EQ(g_clientCalls.back().data, "fresh");

    ASSERT_NE(Transact(hConv, XTYP_ADVSTOP, "Depth"), nullptr);
    EXPECT_EQ(g_server.calls.back().type, XTYP_ADVSTOP);
    // Cleared so that any later delivery would show; after XTYP_ADVSTOP a post delivers nothing
    // within 200 ms.
    g_clientCalls.clear();
    EXPECT_TRUE(DdePostAdvise(g_server.idInst, nullptr, hszItem));
    EXPECT_FALSE(ServeDdeUntil([] { return !g_clientCalls.empty(); }, 200)) << "loop stopped";
    DdeFreeStringHandle(g_server.idInst, hszItem);
}

TEST_F(DdemlTest, ConversationWithItselfWorks)
{
    // One instance is both server and client: it registers "Mirror" and connects to it.
    g_server.idInst = Init(ServerCallback);
    m_client = g_server.idInst;
    g_server.answers = {{"Me", "myself"}};
    HSZ hsz = DdeCreateStringHandleA(m_client, "Mirror", CP_WINANSI);
    ASSERT_NE(DdeNameService(m_client, hsz, nullptr, DNS_REGISTER), nullptr);
    HCONV hConv = Connect("Mirror", "Data");
    ASSERT_NE(hConv, nullptr);
    CONVINFO info{};
    info.cb = sizeof(info);
    ASSERT_NE(DdeQueryConvInfo(hConv, QID_SYNC, &info), 0u);
    // Both ends report ST_ISSELF, and the confirm's dw2 is 1.
    EXPECT_TRUE(info.wStatus & ST_ISSELF);
    EXPECT_EQ(g_server.calls.back().type, XTYP_CONNECT_CONFIRM);
    EXPECT_EQ(g_server.calls.back().dw2, 1u);
    // The confirm's hConv names the server end, which reports self but not client.
    HCONV hServerSide = g_server.calls.back().hConv;
    ASSERT_NE(DdeQueryConvInfo(hServerSide, QID_SYNC, &info), 0u);
    EXPECT_TRUE(info.wStatus & ST_ISSELF);
    EXPECT_FALSE(info.wStatus & ST_CLIENT);

    // A request within the same instance is answered from the table.
    HDDEDATA h = Transact(hConv, XTYP_REQUEST, "Me");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(Bytes(h), "myself");
    DdeFreeDataHandle(h);

    // The partner end learns of the disconnect when its socket is next served.
    EXPECT_TRUE(DdeDisconnect(hConv));
    // A second disconnect on the same handle fails.
    EXPECT_FALSE(DdeDisconnect(hConv));
    // The server end receives XTYP_DISCONNECT for its own handle, and that handle stops answering
    // queries.
    ASSERT_TRUE(ServeDdeUntil([] { return g_server.calls.back().type == XTYP_DISCONNECT; }, 2000));
    EXPECT_EQ(g_server.calls.back().hConv, hServerSide);
    EXPECT_EQ(DdeQueryConvInfo(hServerSide, QID_SYNC, &info), 0u);
    DdeFreeStringHandle(m_client, hsz);
}

TEST_F(DdemlTest, ServiceEndingDisconnectsItsClients)
{
    StartPair();
    g_server.answers = {{"Text", "x"}};
    HCONV hConv = Connect("Scripted", "Data");
    ASSERT_NE(hConv, nullptr);
    // Ending the server instance ends its conversations; the client hears XTYP_DISCONNECT once the
    // loop is served.
    DdeUninitialize(g_server.idInst);
    ASSERT_TRUE(ServeDdeUntil(
        [] { return !g_clientCalls.empty() && g_clientCalls.back().type == XTYP_DISCONNECT; },
        2000));
    // The ended conversation gives no data, and a new connect finds no service.
    EXPECT_EQ(Transact(hConv, XTYP_REQUEST, "Text"), nullptr);
    EXPECT_EQ(Connect("Scripted", "Data"), nullptr) << "unregistered with its instance";
    // The folder must be empty, so the server's socket file is gone.
    EXPECT_TRUE(std::filesystem::is_empty(m_folder.Path())) << "socket file removed";
}

TEST_F(DdemlTest, StaleSocketEntriesAreSkippedAndRemoved)
{
    // A socket file whose program died without removing it: nobody listens on it.
    std::string stale = m_folder.File("scripted@1-0000000000000000.sock");
    // bind makes the socket file; closing without listen or unlink leaves a file that nobody
    // accepts on.
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, stale.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    ::close(fd);
    ASSERT_TRUE(std::filesystem::exists(stale));

    m_client = Init(ClientCallback);
    // The connect finds no listener there, fails and deletes the file.
    EXPECT_EQ(Connect("Scripted", "Data"), nullptr);
    EXPECT_EQ(DdeGetLastError(m_client), DMLERR_NO_CONV_ESTABLISHED);
    EXPECT_FALSE(std::filesystem::exists(stale));

    // The same with a live service beside it: the live one answers.
    fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // The same stale file is made again beside a live service; the connect still succeeds and the
    // stale file is removed.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    ::close(fd);
    g_server.idInst = Init(ServerCallback);
    HSZ hsz = DdeCreateStringHandleA(g_server.idInst, "Scripted", CP_WINANSI);
    ASSERT_NE(DdeNameService(g_server.idInst, hsz, nullptr, DNS_REGISTER), nullptr);
    EXPECT_NE(Connect("Scripted", "Data"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(stale));
    DdeFreeStringHandle(g_server.idInst, hsz);
}

// A killed program leaves its sockets behind; the next registration removes those whose process
// has ended, of any service, and leaves alone the file of a process that still runs.
TEST_F(DdemlTest, RegistrationRemovesSocketsOfEndedPrograms)
{
    // A child that exits at once and is reaped leaves a process id that no longer runs.
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ASSERT_GT(ended, 0);
    ::waitpid(ended, nullptr, 0);
    const std::string endedPid = std::to_string(ended);
    // Files named with the ended id must go, whatever their service; the one naming process 1 must
    // stay.
    const std::vector<std::pair<std::string, bool>> files = {
        {"other@" + endedPid + "-00000000000000aa.sock", false},
        {"scripted@" + endedPid + "-00000000000000bb.sock", false},
        {"other@1-00000000000000cc.sock", true}, // process 1 always runs
    };
    for (const auto& [name, bKept] : files)
    {
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strcpy(addr.sun_path, m_folder.File(name).c_str());
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
        ::close(fd);
    }
    // Registering a service cleans the folder.
    g_server.idInst = Init(ServerCallback);
    HSZ hsz = DdeCreateStringHandleA(g_server.idInst, "Scripted", CP_WINANSI);
    ASSERT_NE(DdeNameService(g_server.idInst, hsz, nullptr, DNS_REGISTER), nullptr);
    DdeFreeStringHandle(g_server.idInst, hsz);
    for (const auto& [name, bKept] : files)
        EXPECT_EQ(std::filesystem::exists(m_folder.File(name)), bKept) << name;
}

TEST_F(DdemlTest, DamagedFramesEndOnlyTheirConnection)
{
    StartPair();
    g_server.answers = {{"Text", "fine"}};
    // Keeps the last entry; with one service registered, that is its socket file.
    std::string path;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
        path = entry.path();
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, path.c_str());
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    // Bytes the service cannot read as a frame, written on a raw connection.
    const char garbage[] = "\xff\xff\xff\x7f garbage";
    ASSERT_GT(::write(fd, garbage, sizeof(garbage)), 0);
    // Serving for 100 ms lets the service read the bytes and drop the connection, so read returns
    // 0 for end of stream.
    DdeProcessEvents();
    ServeDdeUntil([] { return false; }, 100);
    char c;
    EXPECT_EQ(::read(fd, &c, 1), 0) << "the service hung up on it";
    ::close(fd);

    // New conversations still work after the bad connection was dropped.
    HCONV hConv = Connect("Scripted", "Data");
    ASSERT_NE(hConv, nullptr);
    HDDEDATA h = Transact(hConv, XTYP_REQUEST, "Text");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(Bytes(h), "fine");
    DdeFreeDataHandle(h);
}

// A service in another process that takes its time: each request is answered with its own item
// name after the delay, so a late answer can be told from the awaited one.
int RunSlowService(int readyFd, int nDelayMs)
{
    // Statics because the callback is a lambda without captures, turned into a function pointer,
    // so it cannot capture the delay or the id.
    static int s_nDelayMs;
    static DWORD s_id;
    s_nDelayMs = nDelayMs;
    PFNCALLBACK callback = [](UINT type, UINT fmt, HCONV, HSZ hsz1, HSZ hsz2, HDDEDATA, ULONG_PTR,
                              ULONG_PTR) -> HDDEDATA
    {
        if (type == XTYP_CONNECT)
            return Flags(1);
        if (type != XTYP_REQUEST)
            return nullptr;
        // The sleep is inside the callback, so each answer, the item's own name, leaves only after
        // the delay.
        std::this_thread::sleep_for(std::chrono::milliseconds(s_nDelayMs));
        std::string item = Text(hsz2);
        return DdeCreateDataHandle(s_id, (LPBYTE)item.data(), static_cast<DWORD>(item.size()), 0,
                                   hsz2, fmt, 0);
    };
    if (DdeInitialize(&s_id, callback, APPCLASS_STANDARD, 0) != DMLERR_NO_ERROR)
        return 1;
    HSZ hsz = DdeCreateStringHandleA(s_id, "Slow", CP_WINANSI);
    DdeNameService(s_id, hsz, nullptr, DNS_REGISTER);
    ::write(readyFd, "r", 1);
    // Readiness is written only after registration; then the loop is served for up to 60 s under a
    // condition that never holds.
    ServeDdeUntil([] { return false; }, 60000);
    return 0;
}

TEST_F(DdemlTest, RequestTimesOutAndTheLateReplyIsDropped)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    ChildProcess child;
    // A 700 ms delay against the 200 ms timeout below.
    ASSERT_TRUE(child.Fork([&] { return RunSlowService(ready[1], 700); }));
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);

    m_client = Init(ClientCallback);
    HCONV hConv = Connect("Slow", "Any");
    ASSERT_NE(hConv, nullptr);

    auto start = std::chrono::steady_clock::now();
    // The request returns null at about the 200 ms timeout, checked between 150 and 650 ms, well
    // before the 700 ms answer.
    EXPECT_EQ(Transact(hConv, XTYP_REQUEST, "first", "", 200), nullptr);
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(DdeGetLastError(m_client), DMLERR_DATAACKTIMEOUT);
    EXPECT_GE(waited, std::chrono::milliseconds(150));
    EXPECT_LT(waited, std::chrono::milliseconds(650));

    // "first" is answered near 700 ms while this request waits, and "second" near 1400 ms; getting
    // "second" shows the late reply was dropped.
    HDDEDATA h = Transact(hConv, XTYP_REQUEST, "second", "", 5000);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(Bytes(h), "second");
    DdeFreeDataHandle(h);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(DdemlTest, EventLoopServesAClientInAnotherProcess)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    ChildProcess child;
    // The child starts its own DDE only after the fork, so the two share nothing.
    ASSERT_TRUE(child.Fork(
        [&]
        {
            char c;
            // The child waits until the parent has registered the service; exit codes 10 to 13
            // tell which step failed.
            if (::read(ready[0], &c, 1) != 1)
                return 10;
            DWORD id = 0;
            if (DdeInitialize(&id, ClientCallback, APPCLASS_STANDARD, 0) != DMLERR_NO_ERROR)
                return 11;
            HSZ service = DdeCreateStringHandleA(id, "Scripted", CP_WINANSI);
            HSZ topic = DdeCreateStringHandleA(id, "Data", CP_WINANSI);
            HSZ item = DdeCreateStringHandleA(id, "Text", CP_WINANSI);
            HCONV hConv = DdeConnect(id, service, topic, nullptr);
            if (!hConv)
                return 12;
            DWORD result = 0;
            HDDEDATA h =
                DdeClientTransaction(nullptr, 0, hConv, item, CF_TEXT, XTYP_REQUEST, 5000, &result);
            if (!h || Bytes(h) != "from the loop")
                return 13;
            DdeDisconnect(hConv);
            return 0;
        }));
    // The service is started after the fork, then readiness is written.
    StartPair();
    g_server.answers = {{"Text", "from the loop"}};
    ASSERT_EQ(::write(ready[1], "r", 1), 1);
    // The parent serves its loop until TryWait reports the child's exit; code 0 means the child
    // read "from the loop".
    ASSERT_TRUE(ServeDdeUntil([&] { return child.TryWait() >= 0; }, 10000));
    EXPECT_EQ(child.TryWait(), 0);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(DdemlTest, RegisteredClipboardFormatsHaveNames)
{
    UINT format = RegisterClipboardFormatA("Welvetrix Curve");
    // Registered formats count from 0xC000; names match without case and keep their first
    // spelling.
    EXPECT_GE(format, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormatA("WELVETRIX CURVE"), format);
    char name[64];
    // 15 is the name's length; a 4-byte buffer gets 3 characters and a terminator.
    EXPECT_EQ(GetClipboardFormatNameA(format, name, sizeof(name)), 15);
    EXPECT_STREQ(name, "Welvetrix Curve");
    EXPECT_EQ(GetClipboardFormatNameA(format, name, 4), 3);
    EXPECT_STREQ(name, "Wel");
    // CF_TEXT has no registered name, so the call returns 0.
    EXPECT_EQ(GetClipboardFormatNameA(CF_TEXT, name, sizeof(name)), 0)
        << "standard formats are not registered";
}

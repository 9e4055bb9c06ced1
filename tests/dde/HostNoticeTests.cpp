// The notice to the host suite, against the test host running as a second process.

#include "../framework_ddeml/DdeTestSupport.h"
#include "dde/CMyClient.h"
#include "dde/HostNotice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using namespace ddetest;
using Lines = std::vector<std::string>;

namespace
{
// The well identifier that notices name, sent as the item "UWI " plus this text.
const char* const kUwi = "100/01-02-003-04W5/0";

class HostNoticeTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_server.Create("WELVETRIX")); }

    void StartHost(std::vector<std::string> options)
    {
        // The host writes the ready file only after its service is registered, so waiting for it
        // means the service can be reached.
        std::vector<std::string> args = {DDE_TEST_HOST, "--log", m_strLog, "--ready",
                                         m_folder.File("host.ready")};
        args.insert(args.end(), options.begin(), options.end());
        ASSERT_TRUE(m_host.Start(args));
        ASSERT_TRUE(WaitForFile(m_folder.File("host.ready"), 10000)) << "test host did not start";
    }

    // The host's log once it has seen the conversation end.
    Lines HostLogAfterDisconnect()
    {
        ServeDdeUntil(
            [&]
            {
                Lines lines = ReadLines(m_strLog);
                return !lines.empty() && lines.back() == "disconnect";
            },
            10000);
        return ReadLines(m_strLog);
    }

    PrivateDdeFolder m_folder;
    std::string m_strLog = m_folder.File("host.log"); // outside the socket folder's service names
    CMyClient m_server;
    ChildProcess m_host;
    CMyConv* m_pHostConv = nullptr;
};
} // namespace

TEST_F(HostNoticeTest, NoticeRequestsTheWellAndAdvisesOnTheRepliedItem)
{
    StartHost({});
    // After a successful notice the holder pointer is left null and the server keeps no
    // conversation.
    EXPECT_TRUE(SendHostNotice(m_server, "REFRESH", kUwi, m_pHostConv));
    EXPECT_EQ(m_pHostConv, nullptr);
    EXPECT_TRUE(m_server.m_conversations.IsEmpty());
    const std::string item = std::string("UWI ") + kUwi;
    // The host sees connect, confirm, a text request for the UWI item, then an advise start on the
    // item named in its default reply, "LINK {item}", and finally the disconnect.
    EXPECT_EQ(HostLogAfterDisconnect(),
              (Lines{"connect\tREFRESH\tBRINDLECAP", "confirm\tREFRESH",
                     "request\tREFRESH\t" + item + "\t1", "advstart\tREFRESH\tLINK " + item + "\t1",
                     "disconnect"}));
}

// The reply decides the advise loop: none without data, and the text read within the reply's size.
TEST_F(HostNoticeTest, RepliesWithoutDataStartNoAdviseLoop)
{
    struct Case
    {
        std::vector<std::string> options;
        std::string advise; // "" when no advise loop may start
    } cases[] = {
        {{"--no-data"}, ""},
        {{"--empty-data"}, ""},
        {{"--reply", "CURVES", "--unterminated"}, "advstart\tREFRESH\tCURVES\t1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.options.front());
        // The host appends to its log, and the ready file would satisfy the next wait, so both are
        // removed before each case's host starts.
        std::remove(m_strLog.c_str());
        std::remove(m_folder.File("host.ready").c_str());
        StartHost(c.options);
        EXPECT_TRUE(SendHostNotice(m_server, "REFRESH", "42", m_pHostConv));
        Lines lines = HostLogAfterDisconnect();
        // Without an advise loop the log has connect, confirm, request and disconnect; with one,
        // advstart is the fourth line.
        ASSERT_EQ(lines.size(), c.advise.empty() ? 4u : 5u);
        EXPECT_EQ(lines[2], "request\tREFRESH\tUWI 42\t1");
        if (!c.advise.empty())
        {
            EXPECT_EQ(lines[3], c.advise);
        }
        // Each case stops its host before the next one starts a new host under the same service
        // name.
        m_host.Stop();
    }
}

TEST_F(HostNoticeTest, NoHostFailsQuietly)
{
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(SendHostNotice(m_server, "REFRESH", kUwi, m_pHostConv));
    // With no host at all the notice fails without waiting out the five-second limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(m_pHostConv, nullptr);
    EXPECT_TRUE(m_server.m_conversations.IsEmpty());
}

TEST_F(HostNoticeTest, HostOnAnotherTopicRefusesTheNotice)
{
    StartHost({"--topic", "OTHER"});
    EXPECT_FALSE(SendHostNotice(m_server, "REFRESH", kUwi, m_pHostConv));
    // The host refuses a connection on any topic other than its own, so its log holds only the
    // connect line.
    EXPECT_EQ(ReadLines(m_strLog), (Lines{"connect\tREFRESH\tBRINDLECAP"}));
}

TEST_F(HostNoticeTest, SlowHostTimesOutAfterFiveSeconds)
{
    // The reply is held for 6000 ms, longer than the notice waits.
    StartHost({"--delay-ms", "6000"});
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(SendHostNotice(m_server, "REFRESH", kUwi, m_pHostConv))
        << "an unanswered request still counts as a notice sent";
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(m_server.GetLastError(), DMLERR_DATAACKTIMEOUT);
    // The wait must end between 4.5 and 6 seconds, that is, at the time-out and before the late
    // reply.
    EXPECT_GE(waited, std::chrono::milliseconds(4500));
    EXPECT_LT(waited, std::chrono::milliseconds(6000));
    EXPECT_EQ(m_pHostConv, nullptr);
    EXPECT_TRUE(m_server.m_conversations.IsEmpty());
    Lines lines = HostLogAfterDisconnect();
    EXPECT_EQ(lines, (Lines{"connect\tREFRESH\tBRINDLECAP", "confirm\tREFRESH",
                            std::string("request\tREFRESH\tUWI ") + kUwi + "\t1", "disconnect"}))
        << "no advise loop after the time-out";
}

// The program's service seen from a second process: the System topic's answers, and nothing else.

#include "../framework_ddeml/DdeTestSupport.h"
#include "dde/CMyClient.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ddetest;
using Lines = std::vector<std::string>;

namespace
{
// Each test registers the service "WELVETRIX" through m_server before any client runs; m_folder is
// declared first, so it is built before m_server and destroyed after it.
class SystemTopicProcessTest : public ::testing::Test
{
protected:
    // A failed Create stops the test here, before a client is started against a service that is
    // not there.
    void SetUp() override { ASSERT_TRUE(m_server.Create("WELVETRIX")); }

    // Runs the test client against our service, serving its transactions meanwhile.
    Lines Ask(std::vector<std::string> args, int* pnExit = nullptr)
    {
        // The client's own path goes first, so args becomes its full argument list: service,
        // topic, then one command per later argument.
        args.insert(args.begin(), DDE_TEST_CLIENT);
        ChildProcess client;
        EXPECT_TRUE(client.Start(args, true));
        // The client blocks on answers that only this process gives, so transactions are served
        // while waiting for it to exit; 20000 is the limit handed to ServeDdeUntil.
        EXPECT_TRUE(ServeDdeUntil([&] { return client.TryWait() >= 0; }, 20000));
        if (pnExit)
            *pnExit = client.TryWait();
        std::string output;
        char buf[4096];
        // The child has exited by now, so reading runs until read returns 0 at the end of its
        // output.
        for (ssize_t n; (n = ::read(client.OutputFd(), buf, sizeof(buf))) > 0;)
            output.append(buf, static_cast<size_t>(n));
        Lines lines;
        // Only text ended by '\n' becomes a line: output "connected\nreq:X" gives just
        // {"connected"}.
        for (size_t start = 0, end; (end = output.find('\n', start)) != std::string::npos;
             start = end + 1)
            lines.push_back(output.substr(start, end - start));
        return lines;
    }

    PrivateDdeFolder m_folder;
    CMyClient m_server;
};

// The client prints tabs and NULs as the two characters \t and \0, so the raw item list is
// 13+1+7+1+6+1+8+1 = 38 bytes, the count in the expected lines; "System\0" is 7 and "TEXT\0" is 5
// the same way.
const std::string kItems = "TopicItemList\\tFormats\\tTopics\\tSysItems\\0";
} // namespace

TEST_F(SystemTopicProcessTest, AnotherProcessReadsTheSystemItems)
{
    int nExit = -1;
    Lines lines = Ask({"WELVETRIX", "System", "req:Topics", "req:SysItems", "req:TopicItemList",
                       "req:Formats", "req:Nothing", "adv:Formats", "exec:[Open]"},
                      &nExit);
    EXPECT_EQ(nExit, 0);
    // A request line is command, byte count and data; an unknown item gets "no data", an advise on
    // Formats is accepted, and an execute is refused, each with the code the client printed.
    EXPECT_EQ(lines, (Lines{"connected", "req:Topics|7|System\\0", "req:SysItems|38|" + kItems,
                            "req:TopicItemList|38|" + kItems, "req:Formats|5|TEXT\\0",
                            "req:Nothing|no data|4009", "adv:Formats|accepted",
                            "exec:[Open]|refused|4009"}));
    // The client's conversation closes only as its disconnect is served, so the list is polled
    // while serving.
    EXPECT_TRUE(ServeDdeUntil([&] { return m_server.m_conversations.IsEmpty(); }, 5000));
}

TEST_F(SystemTopicProcessTest, AnotherTopicIsRefused)
{
    int nExit = -1;
    // A topic other than System is refused at connect: the client exits with 2 and no conversation
    // is recorded.
    EXPECT_EQ(Ask({"WELVETRIX", "REFRESH"}, &nExit), (Lines{"connect failed 400a"}));
    EXPECT_EQ(nExit, 2);
    EXPECT_TRUE(m_server.m_conversations.IsEmpty());
}

TEST_F(SystemTopicProcessTest, SecondCreateFailsAndTheServiceStillAnswers)
{
    CMyClient second;
    // The service name is already taken by m_server, so a second Create fails and leaves the first
    // one answering.
    EXPECT_FALSE(second.Create("WELVETRIX"));
    EXPECT_EQ(Ask({"WELVETRIX", "System", "req:Topics"}),
              (Lines{"connected", "req:Topics|7|System\\0"}));
}

// A stand-in for the host suite in tests: serves one service and topic from an event loop,
// answers requests as its command line says, and logs every transaction to a file, one
// tab-separated line each, flushed at once so a test can read it while the host runs.
//
//   dde_test_host --log FILE --ready FILE [--service NAME] [--topic NAME]
//                 [--reply TEXT | --no-data | --empty-data] [--unterminated] [--delay-ms N]
//
// --reply: the answer text; "{item}" in it stands for the requested item. Sent with a closing
//          zero unless --unterminated. Default "LINK {item}".
// --delay-ms: how long each request is held before it is answered (the loop is blocked meanwhile,
//          as in a busy program).
// The ready file is written once the service is registered. SIGTERM ends the host.

#include "framework/ddeml/Ddeml.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <string>
#include <thread>

namespace
{
enum class ReplyMode
{
    Text,
    NoData,
    EmptyData
};

struct Options
{
    std::string strLog;
    std::string strReady;
    std::string strService = "BRINDLECAP";
    std::string strTopic = "REFRESH";
    std::string strReply = "LINK {item}";
    ReplyMode mode = ReplyMode::Text;
    bool bUnterminated = false;
    int nDelayMs = 0;
} g_options;

DWORD g_idInst = 0;
FILE* g_pLog = nullptr;
volatile std::sig_atomic_t g_bStop = 0;

std::string Text(HSZ hsz)
{
    char buf[1024];
    DWORD n = DdeQueryStringA(g_idInst, hsz, buf, sizeof(buf), CP_WINANSI);
    return std::string(buf, n);
}

void Log(const std::string& line)
{
    std::fprintf(g_pLog, "%s\n", line.c_str());
    std::fflush(g_pLog);
}

std::string Data(HDDEDATA hData)
{
    DWORD n = 0;
    LPBYTE p = DdeAccessData(hData, &n);
    std::string bytes(reinterpret_cast<const char*>(p), n);
    DdeUnaccessData(hData);
    return bytes;
}

HDDEDATA Answer(HSZ hszItem, UINT wFmt)
{
    if (g_options.mode == ReplyMode::NoData)
        return nullptr;
    std::string text;
    if (g_options.mode == ReplyMode::Text)
    {
        text = g_options.strReply;
        size_t at = text.find("{item}");
        if (at != std::string::npos)
            text.replace(at, 6, Text(hszItem));
        if (!g_options.bUnterminated)
            text += '\0';
    }
    return DdeCreateDataHandle(g_idInst, reinterpret_cast<LPBYTE>(text.data()),
                               static_cast<DWORD>(text.size()), 0, hszItem, wFmt, 0);
}

HDDEDATA Callback(UINT wType, UINT wFmt, HCONV, HSZ hsz1, HSZ hsz2, HDDEDATA hData, ULONG_PTR,
                  ULONG_PTR)
{
    const std::string fmt = std::to_string(wFmt);
    switch (wType)
    {
    case XTYP_CONNECT:
        Log("connect\t" + Text(hsz1) + "\t" + Text(hsz2));
        return reinterpret_cast<HDDEDATA>(Text(hsz1) == g_options.strTopic ? 1 : 0);
    case XTYP_CONNECT_CONFIRM:
        Log("confirm\t" + Text(hsz1));
        return nullptr;
    case XTYP_REQUEST:
        Log("request\t" + Text(hsz1) + "\t" + Text(hsz2) + "\t" + fmt);
        if (g_options.nDelayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(g_options.nDelayMs));
        return Answer(hsz2, wFmt);
    case XTYP_ADVSTART:
        Log("advstart\t" + Text(hsz1) + "\t" + Text(hsz2) + "\t" + fmt);
        return reinterpret_cast<HDDEDATA>(1);
    case XTYP_ADVSTOP:
        Log("advstop\t" + Text(hsz1) + "\t" + Text(hsz2) + "\t" + fmt);
        return nullptr;
    case XTYP_EXECUTE:
        Log("execute\t" + Text(hsz1) + "\t" + Data(hData).c_str());
        return reinterpret_cast<HDDEDATA>(static_cast<std::uintptr_t>(DDE_FACK));
    case XTYP_POKE:
        Log("poke\t" + Text(hsz1) + "\t" + Text(hsz2) + "\t" + fmt + "\t" + Data(hData));
        return reinterpret_cast<HDDEDATA>(static_cast<std::uintptr_t>(DDE_FACK));
    case XTYP_DISCONNECT:
        Log("disconnect");
        return nullptr;
    default:
        char type[16];
        std::snprintf(type, sizeof(type), "%04X", wType);
        Log(std::string("other\t") + type);
        return nullptr;
    }
}

bool ParseArguments(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        std::string arg = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--log")
            g_options.strLog = value();
        else if (arg == "--ready")
            g_options.strReady = value();
        else if (arg == "--service")
            g_options.strService = value();
        else if (arg == "--topic")
            g_options.strTopic = value();
        else if (arg == "--reply")
            g_options.strReply = value();
        else if (arg == "--no-data")
            g_options.mode = ReplyMode::NoData;
        else if (arg == "--empty-data")
            g_options.mode = ReplyMode::EmptyData;
        else if (arg == "--unterminated")
            g_options.bUnterminated = true;
        else if (arg == "--delay-ms")
            g_options.nDelayMs = std::stoi(value());
        else
            return false;
    }
    return !g_options.strLog.empty();
}
} // namespace

int main(int argc, char** argv)
{
    if (!ParseArguments(argc, argv))
    {
        std::fprintf(stderr, "usage: dde_test_host --log FILE [--ready FILE] [options]\n");
        return 2;
    }
    std::signal(SIGTERM, [](int) { g_bStop = 1; });
    g_pLog = std::fopen(g_options.strLog.c_str(), "a");
    if (!g_pLog || DdeInitialize(&g_idInst, Callback, APPCLASS_STANDARD, 0) != DMLERR_NO_ERROR)
        return 1;
    HSZ hszService = DdeCreateStringHandleA(g_idInst, g_options.strService.c_str(), CP_WINANSI);
    if (!DdeNameService(g_idInst, hszService, nullptr, DNS_REGISTER))
        return 1;
    if (!g_options.strReady.empty())
    {
        std::string temp = g_options.strReady + ".tmp";
        std::ofstream(temp) << "ready\n";
        std::rename(temp.c_str(), g_options.strReady.c_str());
    }
    while (!g_bStop)
    {
        pollfd pfd{DdeGetEventFd(), POLLIN, 0};
        if (::poll(&pfd, 1, 100) > 0)
            DdeProcessEvents();
    }
    DdeUninitialize(g_idInst);
    std::fclose(g_pLog);
    return 0;
}

// A second program that asks a DDE service for items, for tests of a service in the test process.
//
//   dde_test_client SERVICE TOPIC [req:ITEM | adv:ITEM | exec:COMMAND]...
//
// Prints "connected", or "connect failed <error>" and ends with 2; then one line per step:
//   req:ITEM|<size>|<data, tab as \t and zero as \0>   or   req:ITEM|no data|<error>
//   adv:ITEM|accepted   or   adv:ITEM|refused|<error>      (likewise exec:)

#include "framework/ddeml/Ddeml.h"

#include <cstdio>
#include <string>

namespace
{
// Instance handle shared by main and the string and transaction calls.
DWORD g_idInst = 0;

// The client only asks and serves nothing, so its callback answers nothing.
HDDEDATA Callback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR)
{
    return nullptr;
}

std::string Escape(const std::string& bytes)
{
    // Tabs and zero bytes are escaped, so each answer prints on one line that a test can compare.
    std::string out;
    for (char ch : bytes)
    {
        if (ch == '\t')
            out += "\\t";
        else if (ch == '\0')
            out += "\\0";
        else
            out += ch;
    }
    return out;
}
} // namespace

int main(int argc, char** argv)
{
    // Fewer than two names, or a failed DDEML start, ends with 1 before anything is printed.
    if (argc < 3 || DdeInitialize(&g_idInst, Callback, APPCLASS_STANDARD, 0) != DMLERR_NO_ERROR)
        return 1;
    HSZ hszService = DdeCreateStringHandleA(g_idInst, argv[1], CP_WINANSI);
    HSZ hszTopic = DdeCreateStringHandleA(g_idInst, argv[2], CP_WINANSI);
    HCONV hConv = DdeConnect(g_idInst, hszService, hszTopic, nullptr);
    if (!hConv)
    {
        std::printf("connect failed %04x\n", DdeGetLastError(g_idInst));
        return 2;
    }
    std::printf("connected\n");
    for (int i = 3; i < argc; ++i)
    {
        std::string step = argv[i];
        std::string kind = step.substr(0, 4);
        std::string arg = step.substr(4);
        HSZ hszItem =
            kind == "exec" ? nullptr : DdeCreateStringHandleA(g_idInst, arg.c_str(), CP_WINANSI);
        if (kind == "exec")
            arg = step.substr(5);
        DWORD dwResult = 0;
        if (kind == "req:")
        {
            HDDEDATA h = DdeClientTransaction(nullptr, 0, hConv, hszItem, CF_TEXT, XTYP_REQUEST,
                                              5000, &dwResult);
            if (h)
            {
                DWORD n = 0;
                LPBYTE p = DdeAccessData(h, &n);
                std::string bytes(reinterpret_cast<const char*>(p), n);
                std::printf("%s|%u|%s\n", step.c_str(), n, Escape(bytes).c_str());
                DdeFreeDataHandle(h);
            }
            else
                std::printf("%s|no data|%04x\n", step.c_str(), DdeGetLastError(g_idInst));
        }
        else
        {
            // Any step that is not req: goes here and is sent as an execute if its kind is exec,
            // otherwise as an advise start.
            bool bExec = kind == "exec";
            HDDEDATA h = DdeClientTransaction(
                bExec ? reinterpret_cast<LPBYTE>(arg.data()) : nullptr,
                bExec ? static_cast<DWORD>(arg.size() + 1) : 0, hConv, hszItem, CF_TEXT,
                bExec ? XTYP_EXECUTE : XTYP_ADVSTART, 5000, &dwResult);
            if (h)
                std::printf("%s|accepted\n", step.c_str());
            else
                std::printf("%s|refused|%04x\n", step.c_str(), DdeGetLastError(g_idInst));
        }
        if (hszItem)
            DdeFreeStringHandle(g_idInst, hszItem);
    }
    // Each item handle was freed within its own step; only the conversation and the instance
    // remain to be closed.
    DdeDisconnect(hConv);
    DdeUninitialize(g_idInst);
    return 0;
}

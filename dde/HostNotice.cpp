/*
 * Runs the host notice as one sequence on one conversation: connect, request, advise on the named
 * item, disconnect. rpConv holds the conversation's reference throughout and is cleared on every
 * exit.
 */
#include "dde/HostNotice.h"

#include "framework/core/CString.h"

#include <cstring>

BOOL ConnectHostConversation(CDDEServer& server, const char* pszTopic, CMyConv*& rpConv)
{
    rpConv = new CMyConv(&server);
    // The reference taken here is the one rpConv holds; both a failed connect and the end of the
    // notice give it back through Release.
    rpConv->AddRef();
    if (!rpConv->Connect(HOST_SERVICE_NAME, pszTopic))
    {
        rpConv->Release();
        rpConv = nullptr;
        return FALSE;
    }
    return TRUE;
}

BOOL SendHostNotice(CDDEServer& server, const char* pszTopic, const char* pszUwi, CMyConv*& rpConv)
{
    if (!ConnectHostConversation(server, pszTopic, rpConv))
        return FALSE;

    void* pReply = nullptr;
    DWORD dwSize = 0;
    // For pszUwi "42" the item is "UWI 42"; whether the request succeeded is judged only by the
    // size of the reply.
    rpConv->Request(CString("UWI ") + pszUwi, &pReply, &dwSize);
    if (dwSize != 0)
    {
        // The reply is read within its size: a host need not end its text with a zero.
        const char* pszText = static_cast<const char*>(pReply);
        CString strItem(pszText, static_cast<int>(strnlen(pszText, dwSize)));
        delete[] static_cast<BYTE*>(pReply);
        rpConv->Advise(strItem);
    }

    if (rpConv)
    {
        rpConv->Disconnect();
        rpConv->Release();
        rpConv = nullptr;
    }
    return TRUE;
}

#pragma once
// The notice that tells the host suite a well's data changed: a conversation with its service on
// the application's topic, a request for "UWI <well>", an advise loop on the item the host names in
// its reply, and the conversation ends. Every transaction waits at most 5000 ms.

#include "dde/CDDEServer.h"
#include "dde/CMyConv.h"

inline constexpr const char* HOST_SERVICE_NAME = "BRINDLECAP";

// Opens rpConv (one reference for the holder) with the host suite; on failure rpConv is NULL.
BOOL ConnectHostConversation(CDDEServer& server, const char* pszTopic, CMyConv*& rpConv);

// The whole notice. FALSE only when no conversation could be opened; an unanswered request still
// returns TRUE. rpConv is NULL afterwards.
BOOL SendHostNotice(CDDEServer& server, const char* pszTopic, const char* pszUwi, CMyConv*& rpConv);

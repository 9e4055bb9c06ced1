#pragma once
// Shared between the parts of the DDE implementation; not for callers of Ddeml.h.

#include "framework/ddeml/Ddeml.h"

#include <string>
#include <string_view>

namespace ddeml_detail
{
// Instances (Ddeml.cpp).
bool IsInstance(DWORD idInst);
void SetLastError(DWORD idInst, UINT nError);

// String handles (DdeStrings.cpp). MakeStringHandle adds one reference, also to an existing entry.
std::string FoldCase(std::string_view text);
HSZ MakeStringHandle(std::string_view text);
bool StringHandleText(HSZ hsz, std::string& rText);

// Data handles (DdeData.cpp).
HDDEDATA MakeData(DWORD idInst, const void* pData, size_t cb, HSZ hszItem, UINT wFmt);
bool DataBytes(HDDEDATA hData, std::string& rBytes);
bool IsDataAppOwned(HDDEDATA hData);

// What the connections of this process hold for their partners (input not yet whole frames,
// output the sockets have not taken), and how many sockets are open: for tests of the bounds.
size_t HeldBytes();
size_t OpenConnections();
} // namespace ddeml_detail

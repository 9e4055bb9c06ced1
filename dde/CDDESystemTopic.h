#pragma once
// The standard "System" topic and its items, which describe the server to its clients in text.

#include "dde/CDDEItem.h"
#include "dde/CDDETopic.h"

class CDDEServerSystemTopic : public CDDETopic
{
public:
    // Logs "System topic request: <item>", then answers as any topic does.
    BOOL Request(UINT wFmt, const char* pszItem, void** ppData, DWORD* pdwSize) override;
};

// The System items offer CF_TEXT only, and answer a request in any format with text. The answer
// stays in one buffer per item class, reused by every request; the data points into it and the
// size counts the closing zero.
class CDDESystemItem : public CDDEItem
{
public:
    const WORD* GetFormatList() override;
};

// "Topics": the server's topic names, tab-separated, in the server's order.
class CDDESystemItem_TopicList : public CDDESystemItem
{
public:
    BOOL Request(UINT wFmt, void** ppData, DWORD* pdwSize) override;
};

// "SysItems", "TopicItemList": the item names of this item's topic, tab-separated.
class CDDESystemItem_ItemList : public CDDESystemItem
{
public:
    BOOL Request(UINT wFmt, void** ppData, DWORD* pdwSize) override;
};

// "Formats": every format the topic's items offer, each once (at most 100), by name, tab-separated.
class CDDESystemItem_FormatList : public CDDESystemItem
{
public:
    BOOL Request(UINT wFmt, void** ppData, DWORD* pdwSize) override;
};

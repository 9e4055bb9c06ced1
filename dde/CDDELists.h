#pragma once
// The library's lists of topics, items and conversations. None owns what it points to: topics and
// items belong to their server, conversations to their reference counts.

#include "framework/core/CObList.h"

class CDDETopicList : public CObList
{
};

class CDDEItemList : public CObList
{
};

class CDDEConvList : public CObList
{
};

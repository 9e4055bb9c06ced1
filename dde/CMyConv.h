#pragma once
// The conversation the program opens with the host suite.

#include "dde/CDDEConv.h"

class CMyConv : public CDDEConv
{
public:
    explicit CMyConv(CDDEServer* pServer) : CDDEConv(pServer) {}
};

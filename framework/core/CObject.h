#pragma once
// Root of the framework's owning containers: only the virtual destructor is relied on.

class CObject
{
public:
    virtual ~CObject() = default;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

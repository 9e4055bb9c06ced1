#pragma once
// The one owner of an ODBC handle: move-only, frees the handle in its destructor and never throws.
// The handle is kept as an opaque pointer so that no public header needs the ODBC headers.

#include <utility>

class COdbcHandle
{
public:
    COdbcHandle() = default;
    COdbcHandle(short nType, void* h) : m_nType(nType), m_h(h) {}
    ~COdbcHandle() { Reset(); }
    COdbcHandle(COdbcHandle&& other) noexcept
        : m_nType(other.m_nType), m_h(std::exchange(other.m_h, nullptr))
    {
    }
    COdbcHandle& operator=(COdbcHandle&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            m_nType = other.m_nType;
            m_h = std::exchange(other.m_h, nullptr);
        }
        return *this;
    }
    COdbcHandle(const COdbcHandle&) = delete;
    COdbcHandle& operator=(const COdbcHandle&) = delete;

    void* Get() const { return m_h; }
    explicit operator bool() const { return m_h != nullptr; }
    // Frees the handle now (a statement is closed first); safe to call on an empty owner.
    void Reset() noexcept;

private:
    short m_nType = 0;
    void* m_h = nullptr;
};

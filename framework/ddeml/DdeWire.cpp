// Frame encoding and the socket helpers of the DDE conversations.

#include "framework/ddeml/DdeWire.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace ddeml_detail
{
namespace
{
// Copies the integer's own bytes, so the result is in this machine's byte order.
void PutU32(std::string& out, std::uint32_t n)
{
    out.append(reinterpret_cast<const char*>(&n), 4);
}

// An empty string still writes its 4-byte length of zero.
void PutText(std::string& out, const std::string& text)
{
    PutU32(out, static_cast<std::uint32_t>(text.size()));
    out += text;
}

// A bounded cursor over one frame body; a read that finds too few bytes left fails and leaves the
// cursor where it was.
class Reader
{
public:
    Reader(const char* p, size_t n) : m_p(p), m_end(p + n) {}

    bool U8(std::uint8_t& n)
    {
        if (m_end - m_p < 1)
            return false;
        n = static_cast<std::uint8_t>(*m_p++);
        return true;
    }
    bool U32(std::uint32_t& n)
    {
        if (m_end - m_p < 4)
            return false;
        std::memcpy(&n, m_p, 4);
        m_p += 4;
        return true;
    }
    bool Text(std::string& text)
    {
        std::uint32_t n = 0;
        // The length is checked against the bytes remaining, so a prefix larger than the body
        // fails instead of reading past it.
        if (!U32(n) || static_cast<size_t>(m_end - m_p) < n)
            return false;
        text.assign(m_p, n);
        m_p += n;
        return true;
    }
    // Lets the decoder refuse a body with bytes left over after the last field.
    bool AtEnd() const { return m_p == m_end; }

private:
    const char* m_p;
    const char* m_end;
};
} // namespace

// Lays out the body as type byte, five 32-bit fields, two length-prefixed names, a data flag and
// length-prefixed data, then puts the body's size in front; the prefix does not count itself. With
// empty names and data the body is 1 + 20 + 4 + 4 + 1 + 4 = 34 bytes, so 38 go out.
std::string EncodeFrame(const Frame& frame)
{
    std::string body;
    body += static_cast<char>(frame.type);
    PutU32(body, frame.nXid);
    PutU32(body, frame.nFormat);
    PutU32(body, frame.nStatus);
    PutU32(body, frame.nAux1);
    PutU32(body, frame.nAux2);
    PutText(body, frame.strName1);
    PutText(body, frame.strName2);
    body += static_cast<char>(frame.bHasData ? 1 : 0);
    PutText(body, frame.data);
    std::string out;
    PutU32(out, static_cast<std::uint32_t>(body.size()));
    return out + body;
}

DecodeResult DecodeFrame(std::string& rBuffer, Frame& rFrame)
{
    if (rBuffer.size() < 4)
        return DecodeResult::Incomplete;
    std::uint32_t nBody = 0;
    std::memcpy(&nBody, rBuffer.data(), 4);
    // Checked before the body arrives, so an oversized length is refused at once instead of being
    // buffered while it comes in.
    if (nBody > kMaxFrameBody)
        return DecodeResult::Damaged;
    // Safe from underflow because the size was checked to be at least 4 above.
    if (rBuffer.size() - 4 < nBody)
        return DecodeResult::Incomplete;

    Reader in(rBuffer.data() + 4, nBody);
    std::uint8_t type = 0, hasData = 0;
    Frame frame;
    bool ok = in.U8(type) && in.U32(frame.nXid) && in.U32(frame.nFormat) && in.U32(frame.nStatus) &&
              in.U32(frame.nAux1) && in.U32(frame.nAux2) && in.Text(frame.strName1) &&
              in.Text(frame.strName2) && in.U8(hasData) && in.Text(frame.data) && in.AtEnd();
    if (!ok || type < static_cast<std::uint8_t>(FrameType::Connect) ||
        type > static_cast<std::uint8_t>(FrameType::Terminate))
        return DecodeResult::Damaged;
    frame.type = static_cast<FrameType>(type);
    frame.bHasData = hasData != 0;
    // The buffer is only consumed on Complete; Incomplete and Damaged leave it untouched.
    rBuffer.erase(0, 4 + static_cast<size_t>(nBody));
    rFrame = std::move(frame);
    return DecodeResult::Complete;
}

SendResult SendSome(int fd, std::string& rBytes)
{
    size_t sent = 0;
    SendResult result = SendResult::Done;
    while (sent < rBytes.size())
    {
        ssize_t n = ::send(fd, rBytes.data() + sent, rBytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0)
        {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A send that returns 0, or any error other than a full socket, counts as Failed.
        result = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) ? SendResult::Partial
                                                                    : SendResult::Failed;
        break;
    }
    // Sent bytes leave the buffer even on failure, so the caller keeps only what did not go.
    rBytes.erase(0, sent);
    return result;
}

bool PeerIsSameUser(int fd)
{
    ucred cred{};
    socklen_t len = sizeof(cred);
    // A reply shorter than the structure is refused rather than read as a partial credential.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof(cred))
        return false;
    return cred.uid == ::geteuid();
}
} // namespace ddeml_detail

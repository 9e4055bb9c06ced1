#pragma once
// The frames two ends of a conversation exchange over their socket. Both ends run on one machine,
// so integers travel in the machine's own byte order.

#include <cstdint>
#include <string>

namespace ddeml_detail
{
enum class FrameType : std::uint8_t
{
    Connect = 1, // client: service, topic; aux = client pid and instance
    ConnectAck,  // server: status 1 accepted, 0 refused; aux1 1 when both ends are one instance
    Request,     // client: item, format
    Reply,       // server: answer to the transaction with the same id
    AdviseStart, // client: item, format
    AdviseStop,  // client: item, format
    AdviseData,  // server: item, format, data of an advise loop; not answered
    Execute,     // client: command data
    Poke,        // client: item, format, data
    Terminate    // either end: the conversation ends
};

struct Frame
{
    FrameType type = FrameType::Terminate;
    std::uint32_t nXid = 0; // transaction id a Reply answers
    std::uint32_t nFormat = 0;
    std::uint32_t nStatus = 0; // DDE_F* acknowledgement flags of a Reply
    std::uint32_t nAux1 = 0;
    std::uint32_t nAux2 = 0;
    std::string strName1;  // service or item
    std::string strName2;  // topic
    bool bHasData = false; // a Reply without data ("no data") differs from one with 0 bytes
    std::string data;
};

// Frames larger than this are refused as damaged and their connection is closed: nothing the
// system sends comes near it, and a peer must not make us hold more.
inline constexpr std::uint32_t kMaxFrameBody = 1024u * 1024u;

std::string EncodeFrame(const Frame& frame);

enum class DecodeResult
{
    Complete,
    Incomplete,
    Damaged
};
// Takes one frame from the front of the buffer when it is all there.
DecodeResult DecodeFrame(std::string& rBuffer, Frame& rFrame);

enum class SendResult
{
    Done,    // every byte was taken
    Partial, // the socket is full: rBytes keeps what is left
    Failed   // the socket is broken
};
// Writes what a non-blocking socket takes now, never waiting; what was written leaves rBytes.
// No SIGPIPE.
SendResult SendSome(int fd, std::string& rBytes);

// TRUE when the peer of a connected Unix socket runs under this process's user.
bool PeerIsSameUser(int fd);
} // namespace ddeml_detail

// Instances, services and conversations over Unix stream sockets.
//
// Every socket of the process (service listeners, connections waiting for their first frame, and
// conversation ends) is one entry of a table and one member of a single epoll set. Whoever waits
// (a synchronous transaction, DdeConnect, or the event loop through DdeProcessEvents) serves them
// all, so a program can hold a conversation with itself and replies are never lost to a busy wait.
// Callbacks can call back into DDE and end any conversation, so entries are always looked up again
// by id after a callback instead of being held by pointer.
//
// Nothing a peer does may hold the thread that serves: sockets never block, frames going out wait
// in a queue until the socket takes them, and what a peer may make us keep is bounded (a frame's
// size, the unread input of all connections together, the queue of a partner that does not read,
// the connections that have not said Connect yet, and how long they and an unfinished frame may
// take). A timer descriptor in the same epoll set wakes the event loop when one of those runs out.

#include "framework/ddeml/DdeInternal.h"
#include "framework/ddeml/DdeWire.h"
#include "framework/ddeml/RuntimeFolder.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/timerfd.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using namespace ddeml_detail;

namespace
{
// How long DdeConnect waits for a service to accept or refuse.
constexpr int kConnectTimeoutMs = 5000;
// How long an accepted connection may take to say Connect, and a frame begun may take to arrive.
constexpr int kHelloTimeoutMs = 3000;
constexpr int kFrameTimeoutMs = 5000;
// Accepted connections that have not said Connect yet; a new one pushes out the oldest.
constexpr size_t kMaxPendingConnects = 32;
// Frames waiting to go to one partner; a partner that lets more pile up does not read and is
// dropped.
constexpr size_t kMaxQueuedOutput = 2 * static_cast<size_t>(kMaxFrameBody) + 4096;
// Input read but not yet a whole frame, all connections together; past it the connection holding
// the most goes.
constexpr size_t kMaxBufferedInput = 8 * static_cast<size_t>(kMaxFrameBody);
// What one connection may read in one turn, so that one busy partner cannot keep the loop.
constexpr size_t kReadChunk = 65536;
constexpr int kChunksPerTurn = 4;
// A listener that cannot accept for want of descriptors rests this long instead of spinning.
constexpr int kAcceptRestMs = 250;
// The epoll entry of the timer; connection ids start at 1.
constexpr std::uint64_t kTimerId = 0;

using Clock = std::chrono::steady_clock;

enum class ConnKind
{
    Listener,   // a registered service's listening socket
    Incoming,   // accepted, waiting for the client's Connect frame
    Connecting, // our DdeConnect, waiting for the service's answer
    Conv        // a conversation end
};

struct AdviseLink
{
    std::string strItem;
    UINT wFmt;
};

struct Conn
{
    std::uint64_t id = 0;
    ConnKind kind = ConnKind::Conv;
    DWORD idInst = 0;
    int fd = -1;
    std::string inbuf;
    std::string outbuf;    // frames the socket has not taken yet
    bool bStalled = false; // the partner stopped reading or the socket broke: dropped next turn

    // Times a peer is given (Clock::time_point{} when none runs).
    Clock::time_point tHelloBy;  // Incoming: the Connect frame
    Clock::time_point tFrameBy;  // the rest of a frame begun
    Clock::time_point tResumeAt; // Listener: resting after accept ran out of descriptors
    std::uint32_t nEvents = 0;   // what the epoll set watches for

    std::string strServiceKey; // Listener, Incoming: the service the socket belongs to
    std::string strFileName;   // Listener: the socket file, in the folder below
    std::shared_ptr<const CRuntimeFolder> folder;

    bool bClient = false;
    bool bSelf = false;       // both ends are one instance
    bool bTerminated = false; // the partner has gone; only the disconnect callback is left
    HSZ hszService = nullptr;
    HSZ hszTopic = nullptr;
    std::vector<AdviseLink> links; // service end: the advise loops the client started

    // Client end: the synchronous transaction being waited for, and its answer.
    std::uint32_t nWaitXid = 0;
    bool bReplied = false;
    Frame reply;
    int nConnectAnswer = -1; // Connecting: -1 none yet, 0 refused, 1 accepted
};

struct Service
{
    std::string strName;
    std::string strKey;
    std::uint64_t listenerId;
    HSZ hsz; // a reference kept while registered
};

struct Instance
{
    PFNCALLBACK pfnCallback = nullptr;
    UINT nLastError = DMLERR_NO_ERROR;
    std::shared_ptr<const CRuntimeFolder> folder;
    std::vector<Service> services;
};

struct State
{
    int epollFd = -1;
    int timerFd = -1;
    pid_t owner = 0; // the process the sockets belong to
    std::map<DWORD, Instance> instances;
    std::map<std::uint64_t, std::unique_ptr<Conn>> conns;
    // Connections being made that the service refused: a refusal comes with a hang-up, which may
    // drop the connection before DdeConnect looks at its answer.
    std::set<std::uint64_t> refusedConnects;
    DWORD nNextInstance = 1;
    std::uint64_t nNextConn = 1;
    std::uint32_t nNextXid = 1;
};

State& S()
{
    // Never destroyed: the application object, a global made before this, ends its DDE server in
    // its destructor after main has returned.
    static auto* pState = new State;
    return *pState;
}

Instance* FindInstance(DWORD idInst)
{
    auto found = S().instances.find(idInst);
    return found == S().instances.end() ? nullptr : &found->second;
}

Conn* FindConn(std::uint64_t id)
{
    auto found = S().conns.find(id);
    return found == S().conns.end() ? nullptr : found->second.get();
}

HCONV HconvOf(std::uint64_t id)
{
    return reinterpret_cast<HCONV>(static_cast<std::uintptr_t>(id));
}

Conn* FindConv(HCONV hConv)
{
    Conn* c = FindConn(reinterpret_cast<std::uintptr_t>(hConv));
    return c && c->kind == ConnKind::Conv ? c : nullptr;
}

HDDEDATA Callback(DWORD idInst, UINT uType, UINT uFmt, HCONV hconv, HSZ hsz1, HSZ hsz2,
                  HDDEDATA hdata, ULONG_PTR dw1, ULONG_PTR dw2)
{
    Instance* inst = FindInstance(idInst);
    if (!inst || !inst->pfnCallback)
        return nullptr;
    return inst->pfnCallback(uType, uFmt, hconv, hsz1, hsz2, hdata, dw1, dw2);
}

bool IsSet(Clock::time_point t)
{
    return t != Clock::time_point{};
}

void UpdateInterest(Conn* c)
{
    if (c->fd < 0)
        return;
    std::uint32_t nEvents = (IsSet(c->tResumeAt) ? 0u : static_cast<std::uint32_t>(EPOLLIN)) |
                            (c->outbuf.empty() ? 0u : static_cast<std::uint32_t>(EPOLLOUT));
    if (nEvents == c->nEvents)
        return;
    epoll_event ev{};
    ev.events = nEvents;
    ev.data.u64 = c->id;
    ::epoll_ctl(S().epollFd, EPOLL_CTL_MOD, c->fd, &ev);
    c->nEvents = nEvents;
}

std::uint64_t AddConn(std::unique_ptr<Conn> conn)
{
    std::uint64_t id = S().nNextConn++;
    conn->id = id;
    conn->nEvents = EPOLLIN;
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.u64 = id;
    ::epoll_ctl(S().epollFd, EPOLL_CTL_ADD, conn->fd, &ev);
    S().conns.emplace(id, std::move(conn));
    return id;
}

// Closes the socket and forgets the entry; no callback.
void DropConn(std::uint64_t id)
{
    auto found = S().conns.find(id);
    if (found == S().conns.end())
        return;
    std::unique_ptr<Conn> conn = std::move(found->second);
    S().conns.erase(found);
    if (conn->fd >= 0)
    {
        ::epoll_ctl(S().epollFd, EPOLL_CTL_DEL, conn->fd, nullptr);
        ::close(conn->fd);
    }
    if (conn->kind == ConnKind::Listener && conn->folder && !conn->strFileName.empty())
        conn->folder->RemoveFile(conn->strFileName);
    if (conn->hszService)
        DdeFreeStringHandle(conn->idInst, conn->hszService);
    if (conn->hszTopic)
        DdeFreeStringHandle(conn->idInst, conn->hszTopic);
}

// Sets the timer for the first time a peer runs out of; a stalled partner is due at once.
void ArmTimer()
{
    if (S().timerFd < 0)
        return;
    const auto now = Clock::now();
    Clock::time_point next{};
    auto consider = [&](Clock::time_point t)
    {
        if (IsSet(t) && (!IsSet(next) || t < next))
            next = t;
    };
    for (const auto& [id, c] : S().conns)
    {
        if (c->bStalled)
            consider(now);
        consider(c->tHelloBy);
        consider(c->tFrameBy);
        consider(c->tResumeAt);
    }
    itimerspec spec{};
    if (IsSet(next))
    {
        // Rounded up, and never 0, which would disarm the timer.
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count() + 1;
        ms = std::max<long long>(ms, 1);
        spec.it_value.tv_sec = static_cast<time_t>(ms / 1000);
        spec.it_value.tv_nsec = static_cast<long>((ms % 1000) * 1000000);
    }
    ::timerfd_settime(S().timerFd, 0, &spec, nullptr);
}

// Writes what the socket takes now; the rest waits for EPOLLOUT. A broken socket stalls the
// connection, which the next turn drops.
void FlushOutput(Conn* c)
{
    if (c->fd >= 0 && !c->outbuf.empty() && SendSome(c->fd, c->outbuf) == SendResult::Failed)
    {
        c->outbuf.clear();
        c->bStalled = true;
        ArmTimer();
    }
    UpdateInterest(c);
}

// Queues a frame for the partner and writes what the socket takes at once. Never waits: a
// partner that lets the queue pass its bound is taken for one that does not read, stalled, and
// dropped on the next turn (not here, because callers still hold the entry).
bool Send(Conn* c, const Frame& frame)
{
    if (c->fd < 0 || c->bStalled)
        return false;
    std::string bytes = EncodeFrame(frame);
    if (bytes.size() - 4 > kMaxFrameBody)
        return false; // the partner would refuse it as damaged
    if (c->outbuf.size() + bytes.size() > kMaxQueuedOutput)
    {
        c->outbuf.clear();
        c->bStalled = true;
        ArmTimer();
        return false;
    }
    c->outbuf += bytes;
    FlushOutput(c);
    return !c->bStalled;
}

void SendTerminate(Conn* c)
{
    Frame frame;
    frame.type = FrameType::Terminate;
    Send(c, frame);
}

// The partner hung up or broke the protocol: a conversation end tells its owner once, then goes.
void PartnerGone(std::uint64_t id)
{
    Conn* c = FindConn(id);
    if (!c)
        return;
    if (c->kind != ConnKind::Conv || c->bTerminated)
    {
        if (!c->bTerminated)
            DropConn(id);
        return;
    }
    c->bTerminated = true;
    c->inbuf.clear();
    c->outbuf.clear();
    ::epoll_ctl(S().epollFd, EPOLL_CTL_DEL, c->fd, nullptr);
    ::close(c->fd);
    c->fd = -1;
    Callback(c->idInst, XTYP_DISCONNECT, 0, HconvOf(id), nullptr, nullptr, nullptr, 0, c->bSelf);
    DropConn(id);
}

UINT AckOf(HDDEDATA hResult)
{
    return static_cast<UINT>(reinterpret_cast<std::uintptr_t>(hResult) & 0xFFFF);
}

void SendReply(std::uint64_t id, std::uint32_t nXid, UINT nStatus, HDDEDATA hData, UINT wFmt)
{
    Frame reply;
    reply.type = FrameType::Reply;
    reply.nXid = nXid;
    reply.nStatus = nStatus;
    reply.nFormat = wFmt;
    if (hData)
    {
        reply.bHasData = DataBytes(hData, reply.data);
        if (!IsDataAppOwned(hData))
            DdeFreeDataHandle(hData);
    }
    // Data too big for one frame cannot reach the partner: it gets "no data" instead of nothing.
    if (reply.data.size() + 1024 > kMaxFrameBody)
    {
        reply.data.clear();
        reply.bHasData = false;
        reply.nStatus = DDE_FNOTPROCESSED;
    }
    if (Conn* c = FindConn(id))
        Send(c, reply);
}

// A client asks to talk about a topic; the owner's callback accepts or refuses.
void ServeConnect(std::uint64_t id, const Frame& frame)
{
    Conn* c = FindConn(id);
    Instance* inst = FindInstance(c->idInst);
    const Service* service = nullptr;
    if (inst)
        for (const Service& s : inst->services)
            if (s.strKey == c->strServiceKey && s.strKey == FoldCase(frame.strName1))
                service = &s;
    Frame ack;
    ack.type = FrameType::ConnectAck;
    if (!service || frame.strName2.empty())
    {
        Send(c, ack);
        DropConn(id);
        return;
    }

    const DWORD idInst = c->idInst;
    const bool bSelf =
        frame.nAux1 == static_cast<std::uint32_t>(::getpid()) && frame.nAux2 == idInst;
    HSZ hszTopic = MakeStringHandle(frame.strName2);
    HSZ hszService = MakeStringHandle(service->strName);
    HDDEDATA hAccept =
        Callback(idInst, XTYP_CONNECT, 0, nullptr, hszTopic, hszService, nullptr, 0, bSelf);
    c = FindConn(id);
    if (!c || !FindInstance(idInst))
    {
        DdeFreeStringHandle(idInst, hszTopic);
        DdeFreeStringHandle(idInst, hszService);
        return;
    }
    if (!hAccept)
    {
        Send(c, ack);
        DdeFreeStringHandle(idInst, hszTopic);
        DdeFreeStringHandle(idInst, hszService);
        DropConn(id);
        return;
    }
    c->kind = ConnKind::Conv;
    c->tHelloBy = {};
    c->bClient = false;
    c->bSelf = bSelf;
    c->hszTopic = hszTopic;
    c->hszService = hszService;
    ack.nStatus = 1;
    ack.nAux1 = bSelf ? 1 : 0;
    Send(c, ack);
    Callback(idInst, XTYP_CONNECT_CONFIRM, 0, HconvOf(id), hszTopic, hszService, nullptr, 0, bSelf);
}

// One transaction from our client partner, answered with a Reply.
void ServeTransaction(std::uint64_t id, const Frame& frame)
{
    Conn* c = FindConn(id);
    const DWORD idInst = c->idInst;
    const HCONV hConv = HconvOf(id);
    HSZ hszTopic = c->hszTopic;
    DdeKeepStringHandle(idInst, hszTopic); // the callback may end the conversation
    HSZ hszItem = MakeStringHandle(frame.strName1);

    switch (frame.type)
    {
    case FrameType::Request:
    {
        HDDEDATA hData =
            Callback(idInst, XTYP_REQUEST, frame.nFormat, hConv, hszTopic, hszItem, nullptr, 0, 0);
        SendReply(id, frame.nXid, hData ? DDE_FACK : DDE_FNOTPROCESSED, hData, frame.nFormat);
        break;
    }
    case FrameType::AdviseStart:
    {
        HDDEDATA hOk =
            Callback(idInst, XTYP_ADVSTART, frame.nFormat, hConv, hszTopic, hszItem, nullptr, 0, 0);
        Conn* cc = FindConn(id);
        if (hOk && cc)
        {
            std::string key = FoldCase(frame.strName1);
            auto& links = cc->links;
            if (std::none_of(links.begin(), links.end(),
                             [&](const AdviseLink& l)
                             { return FoldCase(l.strItem) == key && l.wFmt == frame.nFormat; }))
                links.push_back({frame.strName1, frame.nFormat});
        }
        SendReply(id, frame.nXid, hOk ? DDE_FACK : DDE_FNOTPROCESSED, nullptr, 0);
        break;
    }
    case FrameType::AdviseStop:
    {
        std::string key = FoldCase(frame.strName1);
        auto& links = c->links;
        auto end = std::remove_if(links.begin(), links.end(),
                                  [&](const AdviseLink& l) {
                                      return FoldCase(l.strItem) == key && l.wFmt == frame.nFormat;
                                  });
        bool bHad = end != links.end();
        links.erase(end, links.end());
        if (bHad)
            Callback(idInst, XTYP_ADVSTOP, frame.nFormat, hConv, hszTopic, hszItem, nullptr, 0, 0);
        SendReply(id, frame.nXid, bHad ? DDE_FACK : DDE_FNOTPROCESSED, nullptr, 0);
        break;
    }
    case FrameType::Execute:
    case FrameType::Poke:
    {
        const bool bExec = frame.type == FrameType::Execute;
        HDDEDATA hIn = MakeData(idInst, frame.data.data(), frame.data.size(),
                                bExec ? nullptr : hszItem, frame.nFormat);
        HDDEDATA hAck = Callback(idInst, bExec ? XTYP_EXECUTE : XTYP_POKE, frame.nFormat, hConv,
                                 hszTopic, bExec ? nullptr : hszItem, hIn, 0, 0);
        DdeFreeDataHandle(hIn);
        SendReply(id, frame.nXid, AckOf(hAck), nullptr, 0);
        break;
    }
    default:
        break;
    }
    DdeFreeStringHandle(idInst, hszItem);
    DdeFreeStringHandle(idInst, hszTopic);
}

void ServeAdviseData(std::uint64_t id, const Frame& frame)
{
    Conn* c = FindConn(id);
    const DWORD idInst = c->idInst;
    HSZ hszTopic = c->hszTopic;
    DdeKeepStringHandle(idInst, hszTopic);
    HSZ hszItem = MakeStringHandle(frame.strName1);
    HDDEDATA hData = MakeData(idInst, frame.data.data(), frame.data.size(), hszItem, frame.nFormat);
    Callback(idInst, XTYP_ADVDATA, frame.nFormat, HconvOf(id), hszTopic, hszItem, hData, 0, 0);
    DdeFreeDataHandle(hData);
    DdeFreeStringHandle(idInst, hszItem);
    DdeFreeStringHandle(idInst, hszTopic);
}

void ServeFrame(std::uint64_t id, Frame& frame)
{
    Conn* c = FindConn(id);
    if (!c)
        return;
    if (frame.type == FrameType::Terminate)
    {
        PartnerGone(id);
        return;
    }
    switch (c->kind)
    {
    case ConnKind::Incoming:
        if (frame.type == FrameType::Connect)
            ServeConnect(id, frame);
        else
            DropConn(id);
        return;
    case ConnKind::Connecting:
        if (frame.type == FrameType::ConnectAck)
        {
            c->nConnectAnswer = frame.nStatus == 1 ? 1 : 0;
            c->bSelf = frame.nAux1 == 1;
            if (c->nConnectAnswer == 0)
                S().refusedConnects.insert(id);
        }
        else
            DropConn(id);
        return;
    case ConnKind::Conv:
        if (c->bTerminated)
            return;
        if (c->bClient && frame.type == FrameType::Reply)
        {
            // An answer nobody waits for any more (its transaction timed out) is dropped.
            if (c->nWaitXid != 0 && frame.nXid == c->nWaitXid)
            {
                c->reply = std::move(frame);
                c->bReplied = true;
            }
        }
        else if (c->bClient && frame.type == FrameType::AdviseData)
            ServeAdviseData(id, frame);
        else if (!c->bClient &&
                 (frame.type == FrameType::Request || frame.type == FrameType::AdviseStart ||
                  frame.type == FrameType::AdviseStop || frame.type == FrameType::Execute ||
                  frame.type == FrameType::Poke))
            ServeTransaction(id, frame);
        else
            PartnerGone(id);
        return;
    case ConnKind::Listener:
        return;
    }
}

// Ends the connection that has waited longest without saying Connect; FALSE when there is none.
bool DropOldestPending()
{
    for (auto& [id, c] : S().conns) // ordered by id, so by age
        if (c->kind == ConnKind::Incoming)
        {
            DropConn(id);
            return true;
        }
    return false;
}

size_t CountPending()
{
    return static_cast<size_t>(std::count_if(S().conns.begin(), S().conns.end(),
                                             [](const auto& e)
                                             { return e.second->kind == ConnKind::Incoming; }));
}

void ServeConn(std::uint64_t id, std::uint32_t nEvents);

void AcceptClients(std::uint64_t listenerId)
{
    for (int nAccepted = 0; nAccepted < 8;)
    {
        Conn* listener = FindConn(listenerId);
        if (!listener || listener->fd < 0)
            return;
        int fd = ::accept4(listener->fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
        {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
            {
                // Rare: out of descriptors. The listener stays readable while accept fails, so
                // room is made from a connection that has said nothing, or else the listener
                // rests a moment instead of spinning.
                if (DropOldestPending())
                    continue;
                listener->tResumeAt = Clock::now() + std::chrono::milliseconds(kAcceptRestMs);
                UpdateInterest(listener);
            }
            return;
        }
        ++nAccepted;
        if (!PeerIsSameUser(fd))
        {
            ::close(fd);
            continue;
        }
        if (CountPending() >= kMaxPendingConnects)
            DropOldestPending();
        auto conn = std::make_unique<Conn>();
        conn->kind = ConnKind::Incoming;
        conn->idInst = listener->idInst;
        conn->fd = fd;
        conn->strServiceKey = listener->strServiceKey;
        conn->tHelloBy = Clock::now() + std::chrono::milliseconds(kHelloTimeoutMs);
        std::uint64_t id = AddConn(std::move(conn));
        // A client that behaves has sent Connect before it was accepted: serve it now, so that a
        // crowd of silent connections cannot push it out before its turn comes.
        ServeConn(id, EPOLLIN);
    }
}

// Ends a connection from our side: a conversation tells its owner, anything else just goes.
void EndConn(std::uint64_t id)
{
    Conn* c = FindConn(id);
    if (!c)
        return;
    if (c->kind == ConnKind::Conv)
        PartnerGone(id);
    else
        DropConn(id);
}

// Serves the whole frames at the front of the input. FALSE when the connection went meanwhile.
bool ServeFrames(std::uint64_t id)
{
    bool bProgress = false;
    for (;;)
    {
        Conn* c = FindConn(id);
        if (!c || c->fd < 0)
            return false;
        Frame frame;
        DecodeResult result = DecodeFrame(c->inbuf, frame);
        if (result == DecodeResult::Incomplete)
        {
            // A frame begun must be finished in time; each whole frame starts the clock again.
            if (c->inbuf.empty())
                c->tFrameBy = {};
            else if (bProgress || !IsSet(c->tFrameBy))
                c->tFrameBy = Clock::now() + std::chrono::milliseconds(kFrameTimeoutMs);
            return true;
        }
        if (result == DecodeResult::Damaged)
        {
            PartnerGone(id);
            return false;
        }
        bProgress = true;
        ServeFrame(id, frame);
    }
}

size_t BufferedInput()
{
    size_t n = 0;
    for (const auto& [id, c] : S().conns)
        n += c->inbuf.size();
    return n;
}

// Input of all connections together stays under its bound: the one holding the most goes.
void KeepInputBounded()
{
    while (BufferedInput() > kMaxBufferedInput)
    {
        auto largest = std::max_element(S().conns.begin(), S().conns.end(),
                                        [](const auto& a, const auto& b) {
                                            return a.second->inbuf.size() < b.second->inbuf.size();
                                        });
        EndConn(largest->first);
    }
}

void ServeConn(std::uint64_t id, std::uint32_t nEvents)
{
    Conn* c = FindConn(id);
    if (!c || c->fd < 0 || c->bStalled)
        return;
    if (c->kind == ConnKind::Listener)
    {
        AcceptClients(id);
        return;
    }
    if (nEvents & EPOLLOUT)
        FlushOutput(c);
    if (!(nEvents & (EPOLLIN | EPOLLHUP | EPOLLERR)))
        return;
    char buf[kReadChunk];
    for (int nChunk = 0; nChunk < kChunksPerTurn;)
    {
        c = FindConn(id);
        if (!c || c->fd < 0 || c->bStalled)
            return;
        ssize_t n = ::recv(c->fd, buf, sizeof(buf), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (n <= 0)
        {
            PartnerGone(id);
            return;
        }
        ++nChunk;
        c->inbuf.append(buf, static_cast<size_t>(n));
        if (!ServeFrames(id))
            return;
        KeepInputBounded();
    }
}

// Ends what ran out of time, wakes rested listeners, and drops partners that stalled.
void ExpireDeadlines()
{
    const auto now = Clock::now();
    auto due = [&](Clock::time_point t) { return IsSet(t) && t <= now; };
    std::vector<std::uint64_t> ids;
    for (const auto& [id, c] : S().conns)
        if (c->bStalled || due(c->tHelloBy) || due(c->tFrameBy) || due(c->tResumeAt))
            ids.push_back(id);
    for (std::uint64_t id : ids)
    {
        Conn* c = FindConn(id);
        if (!c)
            continue;
        if (c->kind == ConnKind::Listener)
        {
            c->tResumeAt = {};
            UpdateInterest(c);
        }
        else
            EndConn(id);
    }
}

// Serves whatever is ready, waiting at most nTimeoutMs for something; the number of sockets served.
int Pump(int nTimeoutMs)
{
    if (S().epollFd < 0)
        return 0;
    epoll_event events[16];
    int n = ::epoll_wait(S().epollFd, events, 16, nTimeoutMs);
    for (int i = 0; i < n; ++i)
    {
        if (events[i].data.u64 == kTimerId)
        {
            std::uint64_t nExpired = 0;
            ssize_t nRead = ::read(S().timerFd, &nExpired, sizeof(nExpired));
            (void)nRead; // nothing to read only means another pass drained it
            continue;
        }
        ServeConn(events[i].data.u64, events[i].events);
    }
    // Input already waiting is served above before time runs out on it: a program that was busy
    // for a while does not hold that against its partners.
    ExpireDeadlines();
    ArmTimer();
    return std::max(n, 0);
}

int MsLeft(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<long long>(left.count(), 0));
}

// File names stand for service names without case; '@' ends the name part.
std::string EncodeServiceName(const std::string& strKey)
{
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char ch : strKey)
    {
        if ((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-' || ch == '_' ||
            ch == '.')
            out += static_cast<char>(ch);
        else
        {
            out += '%';
            out += hex[ch >> 4];
            out += hex[ch & 15];
        }
    }
    return out;
}

std::string RandomTag()
{
    static std::mt19937_64 engine{std::random_device{}()};
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(engine()));
    return text;
}

// A service's socket file is named <service>@<process id>-<tag>.sock.
bool SocketFileProcess(const std::string& name, pid_t& rPid)
{
    const std::string suffix = ".sock";
    const size_t nAt = name.rfind('@');
    const size_t nDash = nAt == std::string::npos ? nAt : name.find('-', nAt);
    if (nDash == std::string::npos || nDash == nAt + 1 || name.size() < suffix.size() ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    long long nPid = 0;
    for (size_t i = nAt + 1; i < nDash; ++i)
    {
        if (name[i] < '0' || name[i] > '9' || nPid > 1'000'000'000)
            return false;
        nPid = nPid * 10 + (name[i] - '0');
    }
    rPid = static_cast<pid_t>(nPid);
    return nPid > 0;
}

// A program that was killed leaves its services' sockets behind. A registration removes them, so
// they do not pile up: a file counts as left behind when the process it names is gone and nobody
// listens on it.
void RemoveLeftSockets(const CRuntimeFolder& folder)
{
    for (const std::string& name : folder.FileNames())
    {
        pid_t pid = 0;
        if (!SocketFileProcess(name, pid) || pid == ::getpid() ||
            ::kill(pid, 0) == 0 || errno == EPERM)
            continue;
        sockaddr_un addr;
        if (!folder.SocketAddress(name, addr))
            continue;
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 &&
            errno == ECONNREFUSED)
            folder.RemoveFile(name);
        ::close(fd);
    }
}

HDDEDATA RegisterService(DWORD idInst, Instance& inst, HSZ hszService)
{
    std::string name;
    if (!StringHandleText(hszService, name))
    {
        inst.nLastError = DMLERR_INVALIDPARAMETER;
        return nullptr;
    }
    std::string key = FoldCase(name);
    for (const Service& s : inst.services)
        if (s.strKey == key)
            return reinterpret_cast<HDDEDATA>(1);

    RemoveLeftSockets(*inst.folder);
    const std::string fileName = EncodeServiceName(key) + "@" + std::to_string(::getpid()) + "-" +
                                 RandomTag() + ".sock";
    sockaddr_un addr;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0 || !inst.folder->SocketAddress(fileName, addr) ||
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(fd, 16) != 0)
    {
        if (fd >= 0)
            ::close(fd);
        inst.nLastError = DMLERR_SYS_ERROR;
        return nullptr;
    }
    auto conn = std::make_unique<Conn>();
    conn->kind = ConnKind::Listener;
    conn->idInst = idInst;
    conn->fd = fd;
    conn->strServiceKey = key;
    conn->strFileName = fileName;
    conn->folder = inst.folder;
    std::uint64_t listenerId = AddConn(std::move(conn));
    DdeKeepStringHandle(idInst, hszService);
    inst.services.push_back({name, key, listenerId, hszService});
    return reinterpret_cast<HDDEDATA>(1);
}

enum class TryOutcome
{
    Connected,
    Refused,   // the service said no, or is not there
    HungUp,    // the service closed before it answered: it was pushed for room
    Gone       // our own instance ended meanwhile
};

// One connection to one socket file, its Connect frame and the wait for the answer.
TryOutcome TryServiceOnce(DWORD idInst, const CRuntimeFolder& folder, const std::string& fileName,
                          const std::string& service, const std::string& topic,
                          Clock::time_point deadline, HCONV& rhConv)
{
    sockaddr_un addr;
    if (!folder.SocketAddress(fileName, addr))
        return TryOutcome::Refused;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return TryOutcome::Refused;
    while (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0)
    {
        // A full queue of connections waiting to be accepted (a crowd of other clients) is
        // waited out for a while, serving our own sockets meanwhile; anything else ends the try.
        if ((errno == EAGAIN || errno == EINTR) && MsLeft(deadline) > 0)
        {
            Pump(std::min(10, MsLeft(deadline)));
            if (!FindInstance(idInst))
            {
                ::close(fd);
                return TryOutcome::Gone;
            }
            continue;
        }
        if (errno == ECONNREFUSED)
            folder.RemoveFile(fileName);
        ::close(fd);
        return TryOutcome::Refused;
    }
    if (!PeerIsSameUser(fd))
    {
        ::close(fd);
        return TryOutcome::Refused;
    }
    auto conn = std::make_unique<Conn>();
    conn->kind = ConnKind::Connecting;
    conn->idInst = idInst;
    conn->fd = fd;
    conn->bClient = true;
    Conn* c = conn.get();
    std::uint64_t id = AddConn(std::move(conn));

    Frame hello;
    hello.type = FrameType::Connect;
    hello.strName1 = service;
    hello.strName2 = topic;
    hello.nAux1 = static_cast<std::uint32_t>(::getpid());
    hello.nAux2 = idInst;
    if (!Send(c, hello))
    {
        DropConn(id);
        return TryOutcome::HungUp;
    }
    for (;;)
    {
        const bool bRefused = S().refusedConnects.erase(id) > 0;
        c = FindConn(id);
        if (!FindInstance(idInst))
            return TryOutcome::Gone;
        if (!c)
            return bRefused ? TryOutcome::Refused : TryOutcome::HungUp;
        if (bRefused || c->nConnectAnswer >= 0 || MsLeft(deadline) == 0)
            break;
        Pump(MsLeft(deadline));
    }
    if (c->nConnectAnswer != 1)
    {
        DropConn(id);
        return TryOutcome::Refused;
    }
    c->kind = ConnKind::Conv;
    c->hszService = MakeStringHandle(service);
    c->hszTopic = MakeStringHandle(topic);
    rhConv = HconvOf(id);
    return TryOutcome::Connected;
}

// Tries one socket file of the service: a live service answers Connect with its decision; a file
// nobody listens on any more is left by a program that ended without tidying and is removed.
// A service crowded by connections that never speak makes room by closing the oldest of those
// that have not said Connect yet; a client descheduled between its connect and its Connect frame
// can be one of them, so a hang-up before any answer is tried again while time is left.
HCONV TryService(DWORD idInst, const CRuntimeFolder& folder, const std::string& fileName,
                 const std::string& service, const std::string& topic)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(kConnectTimeoutMs);
    for (;;)
    {
        HCONV hConv = nullptr;
        switch (TryServiceOnce(idInst, folder, fileName, service, topic, deadline, hConv))
        {
        case TryOutcome::Connected:
            return hConv;
        case TryOutcome::HungUp:
            if (MsLeft(deadline) > 0)
            {
                Pump(std::min(10, MsLeft(deadline)));
                if (FindInstance(idInst))
                    continue;
            }
            return nullptr;
        case TryOutcome::Refused:
        case TryOutcome::Gone:
            return nullptr;
        }
    }
}

// A forked child starts afresh: the conversations and services it copied are its parent's. Their
// descriptors are closed without a word to the partners, and no socket file is removed.
void ForgetInheritedState()
{
    for (auto& [id, conn] : S().conns)
        if (conn->fd >= 0)
            ::close(conn->fd);
    S().conns.clear();
    S().refusedConnects.clear();
    S().instances.clear();
    ::close(S().epollFd);
    S().epollFd = -1;
    ::close(S().timerFd);
    S().timerFd = -1;
}

UINT TimeoutError(UINT wType)
{
    switch (wType)
    {
    case XTYP_REQUEST:
        return DMLERR_DATAACKTIMEOUT;
    case XTYP_POKE:
        return DMLERR_POKEACKTIMEOUT;
    case XTYP_EXECUTE:
        return DMLERR_EXECACKTIMEOUT;
    case XTYP_ADVSTART:
        return DMLERR_ADVACKTIMEOUT;
    default:
        return DMLERR_UNADVACKTIMEOUT;
    }
}
} // namespace

namespace ddeml_detail
{
bool IsInstance(DWORD idInst)
{
    return FindInstance(idInst) != nullptr;
}

void SetLastError(DWORD idInst, UINT nError)
{
    if (Instance* inst = FindInstance(idInst))
        inst->nLastError = nError;
}
} // namespace ddeml_detail

UINT DdeInitialize(DWORD* pidInst, PFNCALLBACK pfnCallback, DWORD afCmd, DWORD ulRes)
{
    if (!pidInst || !pfnCallback)
        return DMLERR_INVALIDPARAMETER;
    if (*pidInst != 0)
        return FindInstance(*pidInst) ? DMLERR_NO_ERROR : DMLERR_INVALIDPARAMETER;
    auto folder = std::make_shared<CRuntimeFolder>();
    if (!folder->Open())
        return DMLERR_SYS_ERROR;
    if (S().epollFd >= 0 && S().owner != ::getpid())
        ForgetInheritedState();
    if (S().epollFd < 0)
    {
        S().epollFd = ::epoll_create1(EPOLL_CLOEXEC);
        if (S().epollFd < 0)
            return DMLERR_SYS_ERROR;
        S().timerFd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.u64 = kTimerId;
        if (S().timerFd < 0 || ::epoll_ctl(S().epollFd, EPOLL_CTL_ADD, S().timerFd, &ev) != 0)
        {
            ::close(S().epollFd);
            S().epollFd = -1;
            if (S().timerFd >= 0)
                ::close(S().timerFd);
            S().timerFd = -1;
            return DMLERR_SYS_ERROR;
        }
        S().owner = ::getpid();
    }
    DWORD id = S().nNextInstance++;
    Instance& inst = S().instances[id];
    inst.pfnCallback = pfnCallback;
    inst.folder = std::move(folder);
    *pidInst = id;
    return DMLERR_NO_ERROR;
}

// Ends the instance's conversations (partners are told) and services, without callbacks.
BOOL DdeUninitialize(DWORD idInst)
{
    if (!FindInstance(idInst))
        return FALSE;
    std::vector<std::uint64_t> ids;
    for (auto& [id, conn] : S().conns)
        if (conn->idInst == idInst)
            ids.push_back(id);
    for (std::uint64_t id : ids)
    {
        Conn* c = FindConn(id);
        if (c && c->kind == ConnKind::Conv && !c->bTerminated)
            SendTerminate(c);
        DropConn(id);
    }
    for (const Service& service : FindInstance(idInst)->services)
        DdeFreeStringHandle(idInst, service.hsz);
    S().instances.erase(idInst);
    return TRUE;
}

UINT DdeGetLastError(DWORD idInst)
{
    Instance* inst = FindInstance(idInst);
    if (!inst)
        return DMLERR_DLL_NOT_INITIALIZED;
    UINT n = inst->nLastError;
    inst->nLastError = DMLERR_NO_ERROR;
    return n;
}

HDDEDATA DdeNameService(DWORD idInst, HSZ hsz1, HSZ hsz2, UINT afCmd)
{
    Instance* inst = FindInstance(idInst);
    if (!inst)
        return nullptr;
    if (afCmd & DNS_REGISTER)
    {
        if (!hsz1)
        {
            inst->nLastError = DMLERR_INVALIDPARAMETER;
            return nullptr;
        }
        return RegisterService(idInst, *inst, hsz1);
    }
    if (afCmd & DNS_UNREGISTER)
    {
        std::string key;
        if (hsz1)
        {
            std::string name;
            if (!StringHandleText(hsz1, name))
            {
                inst->nLastError = DMLERR_INVALIDPARAMETER;
                return nullptr;
            }
            key = FoldCase(name);
        }
        std::vector<std::uint64_t> listeners;
        auto& services = inst->services;
        for (auto it = services.begin(); it != services.end();)
        {
            if (!hsz1 || it->strKey == key)
            {
                listeners.push_back(it->listenerId);
                DdeFreeStringHandle(idInst, it->hsz);
                it = services.erase(it);
            }
            else
                ++it;
        }
        for (std::uint64_t id : listeners)
            DropConn(id);
        return reinterpret_cast<HDDEDATA>(1);
    }
    return reinterpret_cast<HDDEDATA>(1);
}

HCONV DdeConnect(DWORD idInst, HSZ hszService, HSZ hszTopic, PCONVCONTEXT pCC)
{
    Instance* inst = FindInstance(idInst);
    if (!inst)
        return nullptr;
    std::string service, topic;
    if (!hszService || !hszTopic || !StringHandleText(hszService, service) ||
        !StringHandleText(hszTopic, topic))
    {
        inst->nLastError = DMLERR_INVALIDPARAMETER;
        return nullptr;
    }
    // Held here: a callback run while a try waits may end the instance.
    const std::shared_ptr<const CRuntimeFolder> folder = inst->folder;
    const std::string prefix = EncodeServiceName(FoldCase(service)) + "@";
    std::vector<std::string> candidates;
    for (const std::string& name : folder->FileNames())
        if (name.compare(0, prefix.size(), prefix) == 0)
            candidates.push_back(name);
    std::sort(candidates.begin(), candidates.end());
    for (const std::string& name : candidates)
    {
        if (HCONV hConv = TryService(idInst, *folder, name, service, topic))
            return hConv;
        if (!FindInstance(idInst))
            return nullptr;
    }
    ddeml_detail::SetLastError(idInst, DMLERR_NO_CONV_ESTABLISHED);
    return nullptr;
}

BOOL DdeDisconnect(HCONV hConv)
{
    Conn* c = FindConv(hConv);
    if (!c || c->bTerminated)
        return FALSE;
    SendTerminate(c);
    DropConn(c->id);
    return TRUE;
}

HDDEDATA DdeClientTransaction(LPBYTE pData, DWORD cbData, HCONV hConv, HSZ hszItem, UINT wFmt,
                              UINT wType, DWORD dwTimeout, DWORD* pdwResult)
{
    if (pdwResult)
        *pdwResult = 0;
    Conn* c = FindConv(hConv);
    if (!c || !c->bClient || c->bTerminated)
        return nullptr;
    const DWORD idInst = c->idInst;
    const std::uint64_t id = c->id;

    Frame frame;
    switch (wType)
    {
    case XTYP_REQUEST:
        frame.type = FrameType::Request;
        break;
    case XTYP_ADVSTART:
        frame.type = FrameType::AdviseStart;
        break;
    case XTYP_ADVSTOP:
        frame.type = FrameType::AdviseStop;
        break;
    case XTYP_EXECUTE:
        frame.type = FrameType::Execute;
        break;
    case XTYP_POKE:
        frame.type = FrameType::Poke;
        break;
    default:
        SetLastError(idInst, DMLERR_INVALIDPARAMETER);
        return nullptr;
    }
    if (dwTimeout == TIMEOUT_ASYNC || (wType != XTYP_EXECUTE && !hszItem) ||
        ((wType == XTYP_EXECUTE || wType == XTYP_POKE) && !pData && cbData != 0) ||
        (wType != XTYP_EXECUTE && hszItem && !StringHandleText(hszItem, frame.strName1)))
    {
        SetLastError(idInst, DMLERR_INVALIDPARAMETER);
        return nullptr;
    }
    // One synchronous transaction per conversation: a callback that starts a second one on the
    // same conversation while the first waits would take the first one's answer.
    if (c->nWaitXid != 0)
    {
        SetLastError(idInst, DMLERR_REENTRANCY);
        return nullptr;
    }
    frame.nFormat = wFmt;
    frame.nXid = S().nNextXid++;
    if (frame.nXid == 0)
        frame.nXid = S().nNextXid++;
    if (pData && (wType == XTYP_EXECUTE || wType == XTYP_POKE))
        frame.data.assign(reinterpret_cast<const char*>(pData), cbData);
    if (!Send(c, frame))
    {
        SetLastError(idInst, DMLERR_POSTMSG_FAILED);
        return nullptr;
    }
    c->nWaitXid = frame.nXid;
    c->bReplied = false;

    const auto deadline = Clock::now() + std::chrono::milliseconds(dwTimeout);
    for (;;)
    {
        c = FindConn(id);
        if (!c || c->bTerminated)
        {
            SetLastError(idInst, DMLERR_SERVER_DIED);
            return nullptr;
        }
        if (c->bReplied)
            break;
        if (MsLeft(deadline) == 0)
        {
            c->nWaitXid = 0;
            SetLastError(idInst, TimeoutError(wType));
            return nullptr;
        }
        Pump(MsLeft(deadline));
    }
    c->nWaitXid = 0;
    Frame reply = std::move(c->reply);
    if (pdwResult)
        *pdwResult = reply.nStatus;
    if (wType == XTYP_REQUEST)
    {
        if (!reply.bHasData)
        {
            SetLastError(idInst, DMLERR_NOTPROCESSED);
            return nullptr;
        }
        return MakeData(idInst, reply.data.data(), reply.data.size(), hszItem, reply.nFormat);
    }
    if (reply.nStatus & DDE_FACK)
        return reinterpret_cast<HDDEDATA>(1);
    SetLastError(idInst, (reply.nStatus & DDE_FBUSY) ? DMLERR_BUSY : DMLERR_NOTPROCESSED);
    return nullptr;
}

// Asks the callback for fresh data of every advise loop on the topic and item (NULL: any) and sends
// it to the clients that started them.
BOOL DdePostAdvise(DWORD idInst, HSZ hszTopic, HSZ hszItem)
{
    if (!FindInstance(idInst))
        return FALSE;
    std::string topicKey, itemKey, text;
    if (hszTopic && StringHandleText(hszTopic, text))
        topicKey = FoldCase(text);
    if (hszItem && StringHandleText(hszItem, text))
        itemKey = FoldCase(text);

    struct Due
    {
        std::uint64_t id;
        AdviseLink link;
    };
    std::vector<Due> due;
    for (auto& [id, conn] : S().conns)
    {
        if (conn->idInst != idInst || conn->kind != ConnKind::Conv || conn->bClient ||
            conn->bTerminated)
            continue;
        std::string convTopic;
        StringHandleText(conn->hszTopic, convTopic);
        if (hszTopic && FoldCase(convTopic) != topicKey)
            continue;
        for (const AdviseLink& link : conn->links)
            if (!hszItem || FoldCase(link.strItem) == itemKey)
                due.push_back({id, link});
    }
    ULONG_PTR nLeft = due.size();
    for (const Due& d : due)
    {
        --nLeft;
        Conn* c = FindConn(d.id);
        if (!c || c->bTerminated)
            continue;
        HSZ hszConvTopic = c->hszTopic;
        DdeKeepStringHandle(idInst, hszConvTopic);
        HSZ hszLinkItem = MakeStringHandle(d.link.strItem);
        HDDEDATA hData = Callback(idInst, XTYP_ADVREQ, d.link.wFmt, HconvOf(d.id), hszConvTopic,
                                  hszLinkItem, nullptr, nLeft, 0);
        if (hData)
        {
            Frame frame;
            frame.type = FrameType::AdviseData;
            frame.nFormat = d.link.wFmt;
            frame.strName1 = d.link.strItem;
            frame.bHasData = DataBytes(hData, frame.data);
            if (!IsDataAppOwned(hData))
                DdeFreeDataHandle(hData);
            if (Conn* target = FindConn(d.id))
                Send(target, frame);
        }
        DdeFreeStringHandle(idInst, hszLinkItem);
        DdeFreeStringHandle(idInst, hszConvTopic);
    }
    return TRUE;
}

UINT DdeQueryConvInfo(HCONV hConv, DWORD idTransaction, PCONVINFO pConvInfo)
{
    Conn* c = FindConv(hConv);
    if (!c || !pConvInfo || pConvInfo->cb < sizeof(CONVINFO))
        return 0;
    if (idTransaction != QID_SYNC)
    {
        SetLastError(c->idInst, DMLERR_UNFOUND_QUEUE_ID);
        return 0;
    }
    CONVINFO info{};
    info.cb = sizeof(CONVINFO);
    info.hszSvcPartner = c->hszService;
    info.hszServiceReq = c->hszService;
    info.hszTopic = c->hszTopic;
    info.wStatus = ST_ISLOCAL | (c->bTerminated ? ST_TERMINATED : ST_CONNECTED) |
                   (c->bClient ? ST_CLIENT : 0) | (c->bSelf ? ST_ISSELF : 0) |
                   (c->links.empty() ? 0 : ST_ADVISE);
    Instance* inst = FindInstance(c->idInst);
    info.wLastError = inst ? inst->nLastError : 0;
    *pConvInfo = info;
    return sizeof(CONVINFO);
}

int DdeGetEventFd()
{
    return S().epollFd;
}

void DdeProcessEvents()
{
    // Level-triggered: what one pass leaves unread keeps the descriptor readable for the next turn.
    for (int pass = 0; pass < 16 && Pump(0) > 0; ++pass)
    {
    }
}

namespace ddeml_detail
{
size_t HeldBytes()
{
    size_t n = 0;
    for (const auto& [id, c] : S().conns)
        n += c->inbuf.size() + c->outbuf.size();
    return n;
}

size_t OpenConnections()
{
    return S().conns.size();
}
} // namespace ddeml_detail

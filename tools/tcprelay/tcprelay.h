#pragma once

#include <atomic>
#include <chrono>
#include <thread>

// A TCP relay on the loopback interface between the board's client and its database server.
// It can stop forwarding without closing anything: the connections stay open, new ones are
// taken by the kernel and left waiting, and nothing more passes either way, which is how a
// server host that dropped off the network looks to a client. Forwarding again lets everything
// that waited go through. It also counts round trips: each time the client speaks after the
// server has, a new request has gone out.
//
// It can also go silent after the server's first reply: each connection, new or old, passes the
// server's first answer to the client and then nothing more either way, still without closing
// anything. That is a server that answers the connection and then hangs, or a link that fails
// just then: the client's connect timeout is over, and it waits for the rest of the attach.
// Turning it off lets what waited go through.
//
// It can also stand for a slow link (a branch office on a VPN): with a delay set, every chunk
// of bytes it reads is held for that time before it passes on, in each direction, so a request
// and its answer cost at least twice the delay. Chunks wait in a queue with their release time,
// so a large answer streams at the loopback's speed once its first bytes are due; the bytes of
// each direction keep their order. The TCP handshake itself is not delayed.
class TcpRelay
{
public:
    // Relays 127.0.0.1:port() to 127.0.0.1:serverPort; port() is listenPort, or a free port
    // when listenPort is 0.
    explicit TcpRelay(int serverPort, int listenPort = 0);
    ~TcpRelay();
    TcpRelay(const TcpRelay &) = delete;
    TcpRelay &operator=(const TcpRelay &) = delete;

    int port() const { return m_port; }
    void setForwarding(bool forwarding);
    void setSilentAfterFirstReply(bool silent);
    // The time each chunk is held, one way. It applies to bytes read from now on; bytes held
    // already keep their release time, and nothing read later overtakes them.
    void setDelay(std::chrono::milliseconds oneWay) { m_delay = oneWay; }
    long roundTrips() const { return m_roundTrips; }

private:
    void run();
    void wake();

    int m_serverPort;
    int m_listener = -1;
    int m_port = 0;
    int m_wake[2] = { -1, -1 };
    std::atomic<bool> m_forwarding { true };
    std::atomic<bool> m_silentAfterFirstReply { false };
    std::atomic<bool> m_quit { false };
    std::atomic<long> m_roundTrips { 0 };
    std::atomic<std::chrono::milliseconds> m_delay { std::chrono::milliseconds(0) };
    std::thread m_thread;
};

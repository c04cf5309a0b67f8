#pragma once

#include <atomic>
#include <thread>

// A TCP relay on the loopback interface between the board's client and its database server.
// It can stop forwarding without closing anything: the connections stay open, new ones are
// taken by the kernel and left waiting, and nothing more passes either way, which is how a
// server host that dropped off the network looks to a client. Forwarding again lets everything
// that waited go through. It also counts round trips: each time the client speaks after the
// server has, a new request has gone out.
class TcpRelay
{
public:
    // Relays 127.0.0.1:port() to 127.0.0.1:serverPort.
    explicit TcpRelay(int serverPort);
    ~TcpRelay();
    TcpRelay(const TcpRelay &) = delete;
    TcpRelay &operator=(const TcpRelay &) = delete;

    int port() const { return m_port; }
    void setForwarding(bool forwarding);
    long roundTrips() const { return m_roundTrips; }

private:
    void run();

    int m_serverPort;
    int m_listener = -1;
    int m_port = 0;
    int m_wake[2] = { -1, -1 };
    std::atomic<bool> m_forwarding { true };
    std::atomic<bool> m_quit { false };
    std::atomic<long> m_roundTrips { 0 };
    std::thread m_thread;
};

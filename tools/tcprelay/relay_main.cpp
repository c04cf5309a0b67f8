// A loopback relay with the delay of a slow link, for the benchmark scripts: it relays a local
// port to a database server's port with a given round-trip time and tells how many round trips
// have passed when asked.
//
//   tavix_tcprelay [--rtt MS] [--port LISTEN_PORT] SERVER_PORT
//
// MS is the round-trip time the relay adds (each direction holds bytes for half of it; default
// 0). LISTEN_PORT defaults to a free port. Once it listens it prints "port N". Then every line
// it reads on standard input is answered with "round_trips N": the round trips since it started
// (each time a client spoke again after its server had answered). It ends at the end of its
// input, or on SIGTERM or SIGINT.

#include "tools/tcprelay/tcprelay.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

namespace {

[[noreturn]] void usage()
{
    std::fprintf(stderr, "usage: tavix_tcprelay [--rtt MS] [--port LISTEN_PORT] SERVER_PORT\n");
    std::exit(2);
}

int number(const char *text, long most)
{
    char *end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > most)
        usage();
    return int(value);
}

} // namespace

int main(int argc, char *argv[])
{
    int rttMs = 0;
    int listenPort = 0;
    int serverPort = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--rtt" && i + 1 < argc)
            rttMs = number(argv[++i], 60000);
        else if (argument == "--port" && i + 1 < argc)
            listenPort = number(argv[++i], 65535);
        else if (serverPort == 0 && argument[0] != '-')
            serverPort = number(argv[i], 65535);
        else
            usage();
    }
    if (serverPort == 0)
        usage();
    try {
        TcpRelay relay(serverPort, listenPort);
        // Half of an odd millisecond is lost; the benchmarks ask for even round trips.
        relay.setDelay(std::chrono::milliseconds(rttMs / 2));
        std::cout << "port " << relay.port() << std::endl;
        for (std::string line; std::getline(std::cin, line);)
            std::cout << "round_trips " << relay.roundTrips() << std::endl;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "tavix_tcprelay: %s\n", error.what());
        return 1;
    }
    return 0;
}

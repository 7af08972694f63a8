#pragma once
// What the benchmarks share: loopback addresses for many clients, a free port plan, and the
// CPU time and resident memory of a child process read from /proc.

#include "core/Options.h"
#include "core/Ports.h"
#include "core/ServerRole.h"
#include "platform/ServerHeap.h"

#include <QCoreApplication>

#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace korvel::bench {

inline sockaddr_in inet(const std::string& ip, uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, ip.c_str(), &a.sin_addr);
    return a;
}

// Client i's own loopback address: 127.0.0.2 upwards, past 255 into 127.0.1.x and on.
inline std::string clientIp(int i) {
    return "127.0." + std::to_string((i + 2) / 256) + "." + std::to_string((i + 2) % 256);
}

inline bool portFree(int type, uint16_t port) {
    const int fd = socket(AF_INET, type, 0);
    const sockaddr_in a = inet("0.0.0.0", port);
    const bool ok = bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return ok;
}

// A port plan whose control port, client ports and `users` server voice ports are free, and
// outside the system's ephemeral ports: the clients' own sockets, bound to port 0, would
// otherwise take the voice port of a user who logged out, and the next user given that number
// would have none (all his voice lost without a word).
inline PortConfig freePlan(int users) {
    int ephemeralLow = 32768, ephemeralHigh = 60999;
    if (FILE* f = std::fopen("/proc/sys/net/ipv4/ip_local_port_range", "r")) {
        if (std::fscanf(f, "%d %d", &ephemeralLow, &ephemeralHigh) != 2) ephemeralLow = 32768;
        std::fclose(f);
    }
    const int span = 10 + users + 1;
    int first = 20000, last = ephemeralLow - span; // bases below the ephemeral ports
    if (last < first) {
        first = ephemeralHigh + 1; // or above them
        last = 65535 - span;
    }
    if (last < first) {
        std::fprintf(stderr, "no room for %d users' ports outside the ephemeral ports\n", users);
        std::exit(1);
    }
    std::mt19937 rng(static_cast<unsigned>(getpid()) ^ static_cast<unsigned>(time(nullptr)));
    for (int attempt = 0; attempt < 200; ++attempt) {
        const int base =
            first + static_cast<int>(rng() % static_cast<unsigned>((last - first) / 64 + 1)) * 64;
        PortConfig p;
        p.TcpPort = base;
        p.ClientUdpBase = base + 2;
        p.ServerUdpBase = base + 10;
        bool ok = p.ServerUdpBase + users < 65536 && portFree(SOCK_STREAM, p.tcpPort());
        for (int k = 1; ok && k <= users; ++k)
            ok = portFree(SOCK_DGRAM, p.serverUdpPort(k));
        if (ok) return p;
    }
    std::fprintf(stderr, "no free port plan\n");
    std::exit(1);
}

// Many clients and a server with four datagram ports per user need more than the usual 1024.
inline void raiseFileLimit() {
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
}

inline double cpuSeconds(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", pid);
    FILE* f = std::fopen(path, "r");
    if (!f) return 0;
    char buf[1024] = {};
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    const char* p = std::strrchr(buf, ')');
    unsigned long utime = 0, stime = 0;
    // After the name: state, then fields 4..13, then utime (14) and stime (15).
    if (p) std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime);
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// One "Name: N kB" line of /proc/<pid>/status (VmRSS, RssAnon, ...), or -1.
inline long statusKiB(pid_t pid, const char* field) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", pid);
    FILE* f = std::fopen(path, "r");
    if (!f) return -1;
    char line[256];
    const size_t n = std::strlen(field);
    long kib = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0 && line[n] == ':' &&
            std::sscanf(line + n + 1, "%ld", &kib) == 1)
            break;
    std::fclose(f);
    return kib;
}

inline long rssKiB(pid_t pid) {
    return statusKiB(pid, "VmRSS");
}

// The server role, with default options, in a child process of its own that ends when killed.
// `setUp` runs in the child before its event loop, to hook into the server.
template <class F> pid_t spawnServer(const PortConfig& plan, F&& setUp) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    // As korvel-server does, so the figures are those of the program that ships.
    TuneServerHeap();
    int argc = 1;
    char name[] = "bench_server";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    Options options;
    PortConfig ports = plan;
    ServerRole server(options, ports, [] { return false; });
    if (!server.StartServer().isEmpty()) _exit(2);
    setUp(server);
    app.exec();
    _exit(0);
}

} // namespace korvel::bench

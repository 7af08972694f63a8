// One speaker's voice datagrams relayed to N listeners on loopback, by the server role and by
// a plain recvfrom/sendto forwarder, side by side in one run. Each relay runs in a child
// process of its own; this process is the speaker and every listener.
//
// Throughput is measured closed-loop: the speaker sends a window of datagrams, waits until
// every listener has them (or a short deadline passes), and repeats. That keeps within the
// small socket buffers the relay asks for, so the figure is what the relay forwards rather
// than what the kernel drops. The relay's own CPU time gives a second figure, datagrams per
// CPU-second, that does not depend on how this process is scheduled.

#include "../common/Loopback.h"
#include "core/Datagram.h"
#include "core/Framing.h"
#include "core/Message.h"
#include "core/Options.h"
#include "core/Ports.h"
#include "core/Scramble.h"
#include "core/ServerRole.h"
#include "forwarder.h"

#include <QCoreApplication>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <signal.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace korvel;
using namespace korvel::bench;
using Clock = std::chrono::steady_clock;

namespace {

// Datagrams sent per round; measure then waits for kWindow times N arrivals before it sends the
// next window, which keeps the relay's buffers from overflowing.
constexpr int kWindow = 3;
constexpr int kPayload = 65; // one GSM 6.10 block in WAV49 framing
// Length of each measured run; main runs each relay twice per N and keeps the better run.
constexpr double kSeconds = 2.0;

// The empty callback leaves the server role with no extra setup in its child.
pid_t spawnRoleRelay(const PortConfig& plan) {
    return spawnServer(plan, [](ServerRole&) {});
}

// The parent gets the child's pid straight back; the child forwards from the speaker's relay port
// to every destination, using the server role's datagram buffer size so both relays get equal
// buffers.
pid_t spawnPlainRelay(const PortConfig& plan, const std::vector<sockaddr_in>& dests) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    run_plain_forwarder(plan.serverUdpPort(1), dests.data(), static_cast<int>(dests.size()),
                        ServerRole::kDatagramBuffer);
    // _exit keeps the child from returning into the benchmark loop and from flushing stdio buffers
    // it inherited from the parent.
    _exit(0);
}

void stop(pid_t pid) {
    // waitpid reaps the killed child so no zombie is left between runs.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// A logged-in control connection, made with plain sockets.
struct Login {
    int fd = -1;
    // Zero means no welcome has been seen yet; login reads until this becomes nonzero.
    int32_t index = 0;
};

// Retries the connect every 20 ms for up to 10 s, because the relay child may not be listening
// yet. Binding to ip gives each client its own loopback address. Any failure ends the whole
// process.
Login login(const std::string& ip, const PortConfig& plan, const QString& name) {
    Login l;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    for (;;) {
        l.fd = socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in local = inet(ip, 0);
        bind(l.fd, reinterpret_cast<const sockaddr*>(&local), sizeof local);
        const sockaddr_in server = inet("127.0.0.1", plan.tcpPort());
        if (connect(l.fd, reinterpret_cast<const sockaddr*>(&server), sizeof server) == 0) break;
        close(l.fd);
        if (Clock::now() > deadline) {
            std::fprintf(stderr, "cannot connect\n");
            std::exit(1);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const QByteArray msg = frameMessage(MessageWriter(msgLogin)
                                            .Text(tagName, name)
                                            .WriteInt(tagPassword)
                                            .WriteRawText(Scramble(QByteArray()))
                                            .Int(tagVersionMajor, 1)
                                            .Int(tagVersionMinor, 6)
                                            .bytes());
    if (write(l.fd, msg.constData(), static_cast<size_t>(msg.size())) != msg.size()) std::exit(1);
    FrameBuffer frames;
    char buf[4096];
    // A welcome without a nonzero own-index value leaves the loop reading, and a closed or failed
    // read exits.
    while (l.index == 0) {
        const ssize_t n = read(l.fd, buf, sizeof buf);
        if (n <= 0) {
            std::fprintf(stderr, "login failed\n");
            std::exit(1);
        }
        for (const QByteArray& m : frames.append(QByteArray(buf, static_cast<int>(n)))) {
            if (messageCode(m) != msgWelcome) continue;
            MessageReader r(m);
            // Skips the message code that precedes the tag and value pairs.
            r.ReadInt();
            while (!r.atEnd()) {
                if (r.ReadInt() == tagOwnIndex) {
                    l.index = r.ReadInt();
                    break;
                }
                // Values of other tags are skipped so the next read lands on a tag.
                r.SkipValue();
            }
        }
    }
    // Non-blocking, so drain can read until the buffer is empty without hanging.
    fcntl(l.fd, F_SETFL, O_NONBLOCK);
    return l;
}

// The announcements of later logins would fill the control connections otherwise.
void drain(const std::vector<Login>& logins) {
    // Each read loop ends when read returns 0, or -1 with EAGAIN on the non-blocking socket.
    char buf[8192];
    for (const Login& l : logins)
        while (read(l.fd, buf, sizeof buf) > 0) {
        }
}

// Every listener takes the same port on its own loopback address, and both relays send there. The
// 1 MiB receive buffer request means the figure reflects the relay rather than listener-side
// drops.
int udpListener(const std::string& ip, uint16_t port) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in a = inet(ip, port);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        std::perror("listener bind");
        std::exit(1);
    }
    int big = 1 << 20;
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &big, sizeof big);
    fcntl(fd, F_SETFL, O_NONBLOCK);
    return fd;
}

struct Result {
    double perSecond = 0; // speaker datagrams delivered to every listener, per second
    double perCpuSecond = 0;
    double delivered = 0; // share of expected listener datagrams that arrived
};

Result measure(int speaker, const sockaddr_in& to, const std::vector<int>& listeners, pid_t relay,
               double seconds) {
    // N must be at least one; the rates below divide by it.
    const int n = static_cast<int>(listeners.size());
    std::vector<pollfd> pfd(listeners.size());
    for (size_t i = 0; i < listeners.size(); ++i)
        pfd[i] = {listeners[i], POLLIN, 0};
    char payload[kPayload];
    std::memset(payload, 0x5a, sizeof payload);
    char buf[2048];
    long long sent = 0, got = 0;
    // Relay CPU time is sampled before and after, so only this run's share is counted.
    const double cpu0 = cpuSeconds(relay);
    const auto t0 = Clock::now();
    const auto end = t0 + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        for (int w = 0; w < kWindow; ++w)
            sendto(speaker, payload, sizeof payload, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        sent += kWindow;
        // With N = 10 the window is complete at 30 arrivals.
        long long want = static_cast<long long>(kWindow) * n, have = 0;
        // A lost datagram ends the wait after 20 ms instead of stalling the loop.
        const auto deadline = Clock::now() + std::chrono::milliseconds(20);
        while (have < want) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            // A datagram that arrives after the deadline is read and counted in a later window, so
            // got still includes it.
            if (left < 0 || poll(pfd.data(), pfd.size(), static_cast<int>(left)) <= 0) break;
            for (pollfd& p : pfd)
                if (p.revents & POLLIN)
                    while (recv(p.fd, buf, sizeof buf, 0) > 0)
                        ++have;
        }
        got += have;
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
    const double cpu = cpuSeconds(relay) - cpu0;
    Result r;
    // Divides by N to count speaker datagrams: got = 30000 with N = 10 over 2 s gives 1500 per
    // second.
    r.perSecond = static_cast<double>(got) / n / elapsed;
    // Zero when the relay used no measurable CPU, which avoids a division by zero.
    r.perCpuSecond = cpu > 0 ? static_cast<double>(got) / n / cpu : 0;
    // sent = 3000, N = 10, got = 29700 gives 0.99.
    r.delivered = sent ? static_cast<double>(got) / (static_cast<double>(sent) * n) : 0;
    return r;
}

// Spawns a fresh relay, then logs in the speaker from clientIp(0) and listeners from
// clientIp(1..N). Draining after each login empties the accumulated announcements.
Result runRole(const PortConfig& plan, int n, int speakerFd, const std::vector<int>& listeners) {
    const pid_t relay = spawnRoleRelay(plan);
    std::vector<Login> logins;
    logins.push_back(login(clientIp(0), plan, QStringLiteral("speaker")));
    for (int i = 1; i <= n; ++i) {
        logins.push_back(login(clientIp(i), plan, QStringLiteral("listener%1").arg(i)));
        drain(logins);
    }
    // The speaker sends to the relay port that matches its own index from the welcome.
    const sockaddr_in to = inet("127.0.0.1", plan.serverUdpPort(logins[0].index));
    const QByteArray begin = BuildBeginMarker();
    sendto(speakerFd, begin.constData(), size_t(begin.size()), 0, reinterpret_cast<const sockaddr*>(&to),
           sizeof to);
    // The pause gives the relay time to process the begin marker, and drain then clears whatever
    // that produced.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    drain(logins);
    // The warm-up result is discarded.
    measure(speakerFd, to, listeners, relay, 0.3); // warm-up
    const Result r = measure(speakerFd, to, listeners, relay, kSeconds);
    stop(relay);
    for (const Login& l : logins)
        close(l.fd);
    return r;
}

Result runPlain(const PortConfig& plan, int n, int speakerFd, const std::vector<int>& listeners) {
    std::vector<sockaddr_in> dests;
    // The forwarder gets the listeners' addresses directly, so no logins are needed.
    for (int i = 1; i <= n; ++i)
        dests.push_back(inet(clientIp(i), plan.clientUdpPort(0)));
    const pid_t relay = spawnPlainRelay(plan, dests);
    // The pause gives the child time to bind before the first datagram.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const sockaddr_in to = inet("127.0.0.1", plan.serverUdpPort(1));
    measure(speakerFd, to, listeners, relay, 0.3);
    const Result r = measure(speakerFd, to, listeners, relay, kSeconds);
    stop(relay);
    return r;
}

} // namespace

int main() {
    // A write to a control connection the relay has closed then returns an error instead of
    // killing the process.
    signal(SIGPIPE, SIG_IGN);
    raiseFileLimit();
    const PortConfig plan = freePlan(1001);
    std::printf("relay benchmark: one speaker, N listeners, %d-byte datagrams, window %d, %.0f s per run\n",
                kPayload, kWindow, kSeconds);
    std::printf("%4s  %14s %14s %6s   %14s %14s %6s   %s\n", "N", "role dg/s", "plain dg/s", "ratio",
                "role dg/cpu-s", "plain dg/cpu-s", "ratio", "delivered role/plain");

    // A single speaker socket on clientIp(0) is shared by every run, so its source address matches
    // the speaker login's address.
    const int speakerFd = socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in speakerAddr = inet(clientIp(0), 0);
    bind(speakerFd, reinterpret_cast<const sockaddr*>(&speakerAddr), sizeof speakerAddr);

    for (int n : {1, 10, 50}) {
        std::vector<int> listeners;
        for (int i = 1; i <= n; ++i)
            listeners.push_back(udpListener(clientIp(i), plan.clientUdpPort(0)));
        // Alternate the two, best of two each, so a noisy moment does not decide the ratio.
        Result role, plain;
        // Role and plain alternate within each repetition. Per-CPU and delivered figures come from
        // the same run that gave the best rate.
        for (int rep = 0; rep < 2; ++rep) {
            const Result a = runRole(plan, n, speakerFd, listeners);
            const Result b = runPlain(plan, n, speakerFd, listeners);
            // Both results start at zero, so the first run with a positive rate always replaces
            // them.
            if (a.perSecond > role.perSecond) role = a;
            if (b.perSecond > plain.perSecond) plain = b;
        }
        std::printf("%4d  %14.0f %14.0f %6.2f   %14.0f %14.0f %6.2f   %.3f/%.3f\n", n, role.perSecond,
                    plain.perSecond, role.perSecond / plain.perSecond, role.perCpuSecond, plain.perCpuSecond,
                    plain.perCpuSecond > 0 ? role.perCpuSecond / plain.perCpuSecond : 0.0, role.delivered,
                    plain.delivered);
        std::fflush(stdout);
        for (int fd : listeners)
            close(fd);
    }

    // Resident memory of the server role as users log in: 1, 100 and 1 000 of them.
    const pid_t relay = spawnRoleRelay(plan);
    // Logins accumulate across targets, so each target only adds the users needed to reach it.
    std::vector<Login> logins;
    std::printf("server resident memory, and how long the last login took to its welcome:\n");
    for (int target : {1, 100, 1000}) {
        double lastMs = 0;
        while (static_cast<int>(logins.size()) < target) {
            const int i = static_cast<int>(logins.size());
            const auto t0 = Clock::now();
            logins.push_back(login(clientIp(i), plan, QStringLiteral("user%1").arg(i)));
            // Only the most recent login's time is kept and reported per target.
            lastMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            drain(logins);
        }
        // The pause lets the server process the final login's announcements before its resident
        // memory is read.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        drain(logins);
        std::printf("  %4d logged-in users: %ld KiB, login %.2f ms\n", target, rssKiB(relay), lastMs);
        std::fflush(stdout);
    }
    // Killing the relay closes its ends of every login; the local sockets are closed next.
    stop(relay);
    for (const Login& l : logins)
        close(l.fd);
    return 0;
}

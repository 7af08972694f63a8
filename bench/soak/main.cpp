// Soak and load: N clients in this one process, each on its own loopback address, log in and
// out, move between channels, toggle listening and talk, for a set time, against the server
// role in a child process. Prints the server's resident memory every 10 s, beside the heap its
// allocator holds from the system and the part of it in live allocations, and the slopes of
// each after the warm-up; the server's CPU time per relayed datagram, login latency
// percentiles, the receive slots still held once everyone stopped talking, and the loss the
// server announced against the loss the clients made (voice datagrams deliberately left out of
// a transmission).
//
// A leak shows as a live heap that keeps growing. Every block of a page or more (socket and
// message buffers among them) comes from a mapping of its own that goes back to the system when
// freed, so resident memory rises and falls with the number logged in (some 25 to 35 KiB
// each); a second slope holds that number constant, leaving what grows with time alone. Without
// that (glibc's defaults, or a 16 KiB threshold) resident memory crept up by 3 to 6 KiB a
// minute for as long as a run lasted, as blocks reached pages of the heap nobody had written.

#include "../common/Loopback.h"
#include "core/Framing.h"
#include "core/Message.h"
#include "core/Options.h"
#include "core/Ports.h"
#include "core/Scramble.h"
#include "core/ServerRole.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <random>
#include <signal.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace korvel;
using namespace korvel::bench;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kPayload = 65;         // one GSM 6.10 block in WAV49 framing
constexpr int kBlockMs = 20;         // one voice datagram per block while talking
constexpr int kTickMs = 100;         // how often each client considers an action
constexpr int kChannels = 8;         // made by the first client to log in
constexpr int kLeaveOutEvery = 40;   // one voice datagram in this many is not sent: loss made
constexpr double kWarmUpShare = 0.2; // share of the run left out of the memory slopes by default

double loadAverage() {
    double l = 0;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &l) != 1) l = 0;
        std::fclose(f);
    }
    return l;
}

double secondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// The server role in a child process, asked over a pipe and answering as one line of text:
// 'm' asks for the KiB of its heap in live allocations and the KiB the allocator holds from
// the system (live and free), any other byte for the number of receive slots held by logged-in
// listeners. With `trimEvery` seconds, the child also hands the allocator's free pages back to
// the system that often, to see how much of its resident memory is only freed heap.
pid_t spawnSoakServer(const PortConfig& plan, int ask, int answer, int trimEvery) {
    return spawnServer(plan, [ask, answer, trimEvery](ServerRole& server) {
        if (trimEvery > 0) {
            auto* trim = new QTimer(&server);
            QObject::connect(trim, &QTimer::timeout, [] { malloc_trim(0); });
            trim->start(trimEvery * 1000);
        }
        auto* asked = new QSocketNotifier(ask, QSocketNotifier::Read, &server);
        QObject::connect(asked, &QSocketNotifier::activated, [ask, answer, &server] {
            char b;
            if (read(ask, &b, 1) <= 0) {
                QCoreApplication::exit(0);
                return;
            }
            if (b == 'm') {
                const struct mallinfo2 mi = mallinfo2();
                const std::string text = std::to_string((mi.uordblks + mi.hblkhd) / 1024) + " " +
                                         std::to_string((mi.arena + mi.hblkhd) / 1024) + "\n";
                [[maybe_unused]] ssize_t w = write(answer, text.data(), text.size());
                return;
            }
            int held = 0;
            for (int32_t l = 1; l <= server.ServerUserCount(); ++l) {
                const TsUser* u = server.users().at(l);
                if (!u->Active) continue;
                for (int32_t s : u->SlotSpeaker)
                    held += s != 0;
            }
            const std::string text = std::to_string(held) + "\n";
            [[maybe_unused]] ssize_t w = write(answer, text.data(), text.size());
        });
    });
}

struct Client {
    std::string ip;
    int tcp = -1;
    int voiceOut = -1;
    int slotIn[3] = {-1, -1, -1};
    FrameBuffer frames;
    enum class State { Offline, LoggingIn, In } state = State::Offline;
    Clock::time_point loginStarted;
    int32_t index = 0;
    // The current transmission.
    bool talking = false;
    Clock::time_point talkEnds, nextBlock, lastEnd;
    int32_t counted = 0; // voice datagrams of this transmission, sent or left out
    // Loss of this session: made by leaving datagrams out, and last announced by the server.
    int64_t made = 0;
    int64_t announced = 0;
};

struct Totals {
    std::vector<double> loginMs;
    int64_t lossMade = 0, lossAnnounced = 0;
    int sessionsMismatched = 0, sessions = 0, sessionsCut = 0;
    int64_t announcedOver = 0, announcedUnder = 0; // summed over sessions where they differ
    int64_t relayed = 0, sent = 0;
    int refusedOrLost = 0;
};

void sendAll(int fd, const QByteArray& bytes) {
    qsizetype off = 0;
    // Control messages are small and the server reads them promptly; a full socket buffer
    // here means the server is stalled, which the figures will show anyway.
    for (int spins = 0; off < bytes.size() && spins < 1000; ++spins) {
        const ssize_t n =
            ::send(fd, bytes.constData() + off, static_cast<size_t>(bytes.size() - off), MSG_NOSIGNAL);
        if (n > 0)
            off += n;
        else if (errno != EAGAIN)
            return;
        else
            usleep(100);
    }
}

void sendMessage(Client& c, const MessageWriter& w) {
    sendAll(c.tcp, frameMessage(w.bytes()));
}

void closeControl(Client& c, Totals& t) {
    if (c.tcp >= 0) close(c.tcp);
    c.tcp = -1;
    if (c.state == Client::State::In) {
        ++t.sessions;
        t.lossMade += c.made;
        t.lossAnnounced += c.announced;
        if (c.made != c.announced) ++t.sessionsMismatched;
        if (c.announced > c.made) t.announcedOver += c.announced - c.made;
        if (c.announced < c.made) t.announcedUnder += c.made - c.announced;
    }
    c.state = Client::State::Offline;
    c.talking = false;
    c.made = c.announced = 0;
    c.index = 0;
}

void startLogin(Client& c, const PortConfig& plan) {
    c.tcp = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    const sockaddr_in local = inet(c.ip, 0);
    bind(c.tcp, reinterpret_cast<const sockaddr*>(&local), sizeof local);
    const sockaddr_in server = inet("127.0.0.1", plan.tcpPort());
    c.loginStarted = Clock::now();
    connect(c.tcp, reinterpret_cast<const sockaddr*>(&server), sizeof server);
    // The connection completes on loopback before the server reads; the login waits in the
    // socket buffer until then.
    pollfd p{c.tcp, POLLOUT, 0};
    poll(&p, 1, 1000);
    c.frames.clear();
    c.state = Client::State::LoggingIn;
    sendMessage(c, MessageWriter(msgLogin)
                       .Text(tagName, QString::fromStdString("soak " + c.ip))
                       .WriteInt(tagPassword)
                       .WriteRawText(Scramble(QByteArray()))
                       .Int(tagVersionMajor, 1)
                       .Int(tagVersionMinor, 6));
}

int32_t intOf(const QByteArray& m, int32_t want) {
    MessageReader r(m);
    r.ReadInt();
    int32_t v = 0;
    while (!r.atEnd()) {
        const int32_t tag = r.ReadInt();
        if (tag == want)
            v = r.ReadInt();
        else
            r.SkipValue();
    }
    return v;
}

void readControl(Client& c, Totals& t, bool& channelsMade) {
    char buf[16384];
    for (;;) {
        const ssize_t n = recv(c.tcp, buf, sizeof buf, 0);
        if (n == 0 || (n < 0 && errno != EAGAIN)) {
            if (c.state == Client::State::LoggingIn) ++t.refusedOrLost;
            if (c.state == Client::State::In) ++t.sessionsCut;
            closeControl(c, t);
            return;
        }
        if (n < 0) return;
        for (const QByteArray& m : c.frames.append(QByteArray(buf, static_cast<int>(n)))) {
            const auto code = messageCode(m);
            if (code == msgWelcome && c.state == Client::State::LoggingIn) {
                c.index = intOf(m, tagOwnIndex);
                c.state = Client::State::In;
                t.loginMs.push_back(secondsSince(c.loginStarted) * 1000);
                if (!channelsMade) {
                    channelsMade = true;
                    for (int i = 1; i <= kChannels; ++i)
                        sendMessage(
                            c,
                            MessageWriter(msgAddChannel).Text(tagChannel, QStringLiteral("Room %1").arg(i)));
                }
            } else if (code == msgPacketLoss && intOf(m, tagUser) == c.index && c.index) {
                c.announced = intOf(m, tagLostCount);
            }
        }
    }
}

void sendDatagram(Client& c, const PortConfig& plan, const void* data, size_t size) {
    const sockaddr_in to = inet("127.0.0.1", plan.serverUdpPort(c.index));
    sendto(c.voiceOut, data, size, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

void endTransmission(Client& c, const PortConfig& plan) {
    char end[10] = {'C', 'M', 'D', 'E', 'O', 'L'};
    std::memcpy(end + 6, &c.counted, 4); // little-endian on this machine
    sendDatagram(c, plan, end, sizeof end);
    sendMessage(c, MessageWriter(msgTalkStop).Int(tagUser, c.index));
    c.talking = false;
    c.lastEnd = Clock::now();
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// One line of the server's answer to `question`, empty when none came within `waitMs`.
std::string askServer(int ask, int answer, char question, int waitMs) {
    if (write(ask, &question, 1) != 1) return {};
    std::string line;
    const auto until = Clock::now() + std::chrono::milliseconds(waitMs);
    while (Clock::now() < until) {
        pollfd p{answer, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char c;
        if (read(answer, &c, 1) != 1) break;
        if (c == '\n') return line;
        line += c;
    }
    return {};
}

// Least-squares slope of (seconds, KiB) samples taken after `from` seconds, in KiB per minute.
double slopePerMinute(const std::vector<std::pair<double, long>>& samples, double from, int* used) {
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    int n = 0;
    for (const auto& [x, y] : samples) {
        if (x < from || y < 0) continue;
        sx += x;
        sy += static_cast<double>(y);
        sxx += x * x;
        sxy += x * static_cast<double>(y);
        ++n;
    }
    if (used) *used = n;
    return n > 1 ? (n * sxy - sx * sy) / (n * sxx - sx * sx) * 60 : 0;
}

// Least-squares fit of KiB = a + b * seconds + c * logged-in over the samples after `from`
// seconds: b in KiB per minute and c in KiB per logged-in user.
std::pair<double, double> slopeAtSameCount(const std::vector<std::pair<double, long>>& samples,
                                           const std::vector<int>& loggedIn, double from) {
    double n = 0, t = 0, u = 0, y = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (samples[i].first < from || samples[i].second < 0) continue;
        ++n;
        t += samples[i].first;
        u += loggedIn[i];
        y += static_cast<double>(samples[i].second);
    }
    if (n < 3) return {0, 0};
    t /= n;
    u /= n;
    y /= n;
    double stt = 0, suu = 0, stu = 0, sty = 0, suy = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (samples[i].first < from || samples[i].second < 0) continue;
        const double dt = samples[i].first - t, du = loggedIn[i] - u,
                     dy = static_cast<double>(samples[i].second) - y;
        stt += dt * dt;
        suu += du * du;
        stu += dt * du;
        sty += dt * dy;
        suy += du * dy;
    }
    const double det = stt * suu - stu * stu;
    if (det <= 1e-9 * stt * suu || stt == 0) return {stt ? sty / stt * 60 : 0, 0};
    return {(sty * suu - suy * stu) / det * 60, (suy * stt - sty * stu) / det};
}

int arg(int argc, char** argv, const char* name, int fallback) {
    const size_t n = std::strlen(name);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], name, n) == 0 && argv[i][n] == '=') return std::atoi(argv[i] + n + 1);
    return fallback;
}

} // namespace

int main(int argc, char** argv) {
    const int clients = std::max(1, arg(argc, argv, "--clients", 200));
    const int seconds = std::max(10, arg(argc, argv, "--seconds", 600));
    const int trimEvery = std::max(0, arg(argc, argv, "--trim-every", 0));
    // Resident memory takes minutes to reach what the held heap allows, longer with more clients.
    const int warmUp =
        std::clamp(arg(argc, argv, "--warm-up", static_cast<int>(kWarmUpShare * seconds)), 0, seconds);
    signal(SIGPIPE, SIG_IGN);
    raiseFileLimit();
    const PortConfig plan = freePlan(clients + ServerRole::kMaxUnauthenticated + 8);
    int ask[2], answer[2];
    if (pipe(ask) != 0 || pipe(answer) != 0) return 1;
    const pid_t server = spawnSoakServer(plan, ask[0], answer[1], trimEvery);
    std::printf("soak: %d clients for %d s, server pid %d", clients, seconds, server);
    if (trimEvery) std::printf(", its free heap trimmed every %d s", trimEvery);
    std::printf("\n");

    std::mt19937 rng(12345);
    auto chance = [&rng](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    std::vector<Client> cs(static_cast<size_t>(clients));
    for (int i = 0; i < clients; ++i) {
        Client& c = cs[static_cast<size_t>(i)];
        c.ip = clientIp(i);
        c.voiceOut = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        const sockaddr_in local = inet(c.ip, 0);
        bind(c.voiceOut, reinterpret_cast<const sockaddr*>(&local), sizeof local);
        for (int s = 0; s < 3; ++s) {
            c.slotIn[s] = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
            const sockaddr_in in = inet(c.ip, plan.clientUdpPort(s));
            if (bind(c.slotIn[s], reinterpret_cast<const sockaddr*>(&in), sizeof in) != 0) {
                std::perror("bind a receive port");
                return 1;
            }
        }
    }
    usleep(300 * 1000); // the server starts listening

    Totals t;
    bool channelsMade = false;
    const int maxTalkers = std::max(1, clients / 10);
    int talkers = 0;
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(seconds);
    auto nextTick = start, nextSample = start;
    std::vector<std::pair<double, long>> rss, anon, live, held; // server memory samples, KiB
    std::vector<int> loggedIn;                                  // clients logged in at each
    const double cpu0 = cpuSeconds(server), ownCpu0 = cpuSeconds(getpid());
    std::vector<pollfd> pfd;
    std::vector<std::pair<int, int>> owner; // (client, -1 control or slot)
    char dg[2048];

    auto runFor = [&](Clock::time_point until, bool act) {
        while (Clock::now() < until) {
            const auto now = Clock::now();
            if (now >= nextSample) {
                const double at = secondsSince(start);
                rss.emplace_back(at, rssKiB(server));
                anon.emplace_back(at, statusKiB(server, "RssAnon"));
                long liveKiB = -1, heldKiB = -1;
                if (std::sscanf(askServer(ask[1], answer[0], 'm', 2000).c_str(), "%ld %ld", &liveKiB,
                                &heldKiB) != 2)
                    liveKiB = heldKiB = -1;
                live.emplace_back(at, liveKiB);
                held.emplace_back(at, heldKiB);
                loggedIn.push_back(static_cast<int>(std::count_if(
                    cs.begin(), cs.end(), [](const Client& c) { return c.state == Client::State::In; })));
                std::printf(
                    "  %6.0f s  server RSS %ld KiB (anonymous %ld)  heap held %ld KiB (live %ld)  logged in "
                    "%d  "
                    "talking %d\n",
                    at, rss.back().second, anon.back().second, heldKiB, liveKiB, loggedIn.back(), talkers);
                std::fflush(stdout);
                nextSample += std::chrono::seconds(10);
            }
            // Voice blocks of those talking.
            for (Client& c : cs) {
                if (!c.talking || c.state != Client::State::In) continue;
                while (c.talking && now >= c.nextBlock) {
                    c.nextBlock += std::chrono::milliseconds(kBlockMs);
                    ++c.counted;
                    if (c.counted % kLeaveOutEvery == 0) {
                        ++c.made;
                    } else {
                        char payload[kPayload];
                        std::memset(payload, 0x5a, sizeof payload);
                        sendDatagram(c, plan, payload, sizeof payload);
                        ++t.sent;
                    }
                    if (now >= c.talkEnds || !act) {
                        endTransmission(c, plan);
                        --talkers;
                    }
                }
            }
            if (act && now >= nextTick) {
                nextTick += std::chrono::milliseconds(kTickMs);
                for (Client& c : cs) {
                    if (c.state == Client::State::Offline) {
                        if (chance(0.05)) startLogin(c, plan);
                        continue;
                    }
                    if (c.state != Client::State::In) continue;
                    // Leaves once its last loss figure has arrived (or plainly never will).
                    const bool settled = c.announced >= c.made || secondsSince(c.lastEnd) > 5.0;
                    if (!c.talking && chance(0.002) && secondsSince(c.lastEnd) > 1.0 && settled) {
                        closeControl(c, t);
                        continue;
                    }
                    if (chance(0.01))
                        sendMessage(c,
                                    MessageWriter(msgMoveUser)
                                        .Int(tagUser, c.index)
                                        .Int(tagChannelIndex, static_cast<int32_t>(rng() % (kChannels + 1))));
                    if (chance(0.01))
                        sendMessage(c,
                                    MessageWriter(msgListenToggle)
                                        .Int(tagUser, c.index)
                                        .Int(tagChannelIndex, static_cast<int32_t>(rng() % (kChannels + 1))));
                    if (!c.talking && talkers < maxTalkers && chance(0.02)) {
                        c.talking = true;
                        ++talkers;
                        c.counted = 0;
                        sendMessage(c, MessageWriter(msgTalkStart).Int(tagUser, c.index));
                        sendDatagram(c, plan, "CMDBOL", 6);
                        c.nextBlock = now + std::chrono::milliseconds(kBlockMs);
                        c.talkEnds = now + std::chrono::milliseconds(1000 + rng() % 2000);
                    }
                }
            }
            pfd.clear();
            owner.clear();
            for (int i = 0; i < clients; ++i) {
                const Client& c = cs[static_cast<size_t>(i)];
                if (c.tcp >= 0) {
                    pfd.push_back({c.tcp, POLLIN, 0});
                    owner.emplace_back(i, -1);
                }
                for (int s = 0; s < 3; ++s) {
                    pfd.push_back({c.slotIn[s], POLLIN, 0});
                    owner.emplace_back(i, s);
                }
            }
            if (poll(pfd.data(), pfd.size(), 5) <= 0) continue;
            for (size_t j = 0; j < pfd.size(); ++j) {
                if (!(pfd[j].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                Client& c = cs[static_cast<size_t>(owner[j].first)];
                if (owner[j].second < 0) {
                    if (c.tcp == pfd[j].fd) readControl(c, t, channelsMade);
                } else {
                    while (recv(pfd[j].fd, dg, sizeof dg, 0) > 0)
                        ++t.relayed;
                }
            }
        }
    };

    runFor(end, true);
    // Everyone stops talking and stays; what the server still holds then is a leak.
    runFor(Clock::now() + std::chrono::seconds(5), false);
    const double cpu = cpuSeconds(server) - cpu0;
    const std::string slotsHeld = askServer(ask[1], answer[0], 's', 5000);
    for (Client& c : cs)
        closeControl(c, t);

    // Memory slopes after the warm-up. A leak makes the live heap grow; the heap held from the
    // system bounds the resident memory that is not code or stacks.
    int n = 0;
    const double from = warmUp;
    const double slope = slopePerMinute(rss, from, &n);
    std::printf("server RSS slope after %.0f s of warm-up: %.1f KiB/min (%d samples)\n", from, slope, n);
    std::printf("  of it anonymous memory: %.1f KiB/min; heap held: %.1f KiB/min, of it live: %.1f KiB/min\n",
                slopePerMinute(anon, from, nullptr), slopePerMinute(held, from, nullptr),
                slopePerMinute(live, from, nullptr));
    const auto [sameCount, perUser] = slopeAtSameCount(rss, loggedIn, from);
    std::printf("  with the number logged in held constant: %.1f KiB/min (%.1f KiB per logged-in user)\n",
                sameCount, perUser);
    std::printf("server CPU: %.2f s for %lld relayed datagrams (%lld sent): %.2f us per relayed datagram\n",
                cpu, static_cast<long long>(t.relayed), static_cast<long long>(t.sent),
                t.relayed ? cpu * 1e6 / static_cast<double>(t.relayed) : 0.0);
    std::printf("this process (all the clients) used %.0f%% of a core; the machine's load average was %.1f\n",
                (cpuSeconds(getpid()) - ownCpu0) * 100 / secondsSince(start), loadAverage());
    std::printf(
        "logins: %zu, latency p50 %.2f ms, p90 %.2f ms, p99 %.2f ms, max %.2f ms; %d refused or cut off\n",
        t.loginMs.size(), percentile(t.loginMs, 0.5), percentile(t.loginMs, 0.9), percentile(t.loginMs, 0.99),
        percentile(t.loginMs, 1.0), t.refusedOrLost);
    std::printf("receive slots still held after everyone stopped talking: %s\n",
                slotsHeld.empty() ? "no answer" : slotsHeld.c_str());
    std::printf(
        "loss: made %lld, announced %lld, over %d sessions (%d where they differ: %lld more announced, "
        "%lld fewer); %d sessions closed by the server\n",
        static_cast<long long>(t.lossMade), static_cast<long long>(t.lossAnnounced), t.sessions,
        t.sessionsMismatched, static_cast<long long>(t.announcedOver),
        static_cast<long long>(t.announcedUnder), t.sessionsCut);
    close(ask[1]);
    kill(server, SIGKILL);
    waitpid(server, nullptr, 0);
    return 0;
}

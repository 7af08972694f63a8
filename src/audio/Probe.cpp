/*
 * Checks whether a host answers. start resolves the address, directly or by lookup preferring
 * IPv4, and send tries an ICMP echo on a datagram socket, then on a raw socket, then a TCP connect
 * to port 80, as method_ allows. A reply, a connection result or the deadline calls finish, which
 * closes every socket and emits finished once; running_ makes later events no-ops. ProbeHost runs
 * one probe to its end in a local event loop.
 */
#include "audio/Probe.h"

#include <QEventLoop>
#include <QHostInfo>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTimer>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace korvel {
namespace {

constexpr int kEchoDataSize = 56;

// Sums big-endian 16-bit words, takes an odd last byte as a high byte, folds carries back into 16
// bits and returns the one's complement: a sum of 0x1FFFE folds to 0xFFFF and gives 0.
uint16_t checksum(const uint8_t* data, size_t size) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < size; i += 2)
        sum += static_cast<uint32_t>(data[i] << 8 | data[i + 1]);
    if (size % 2) sum += static_cast<uint32_t>(data[size - 1] << 8);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

} // namespace

// The deadline is a child of the probe, so it goes with it; its expiry counts as unreachable.
HostProbe::HostProbe(QObject* parent) : QObject(parent), deadline_(new QTimer(this)) {
    deadline_->setSingleShot(true);
    connect(deadline_, &QTimer::timeout, this, [this] { finish(false); });
}

HostProbe::~HostProbe() {
    closeAll();
}

void HostProbe::start(const QString& address) {
    // A probe still running is ended first, which reports finished(false) for it.
    if (running_) finish(false);
    running_ = true;
    used_ = Method::Auto;
    // The deadline covers the name lookup as well as the answer.
    deadline_->start(kWaitMs);
    QHostAddress literal;
    if (literal.setAddress(address.trimmed())) {
        send(literal);
        return;
    }
    // The lookup id is kept so closeAll can abort a lookup still in progress.
    lookupId_ = QHostInfo::lookupHost(address.trimmed(), this, [this](const QHostInfo& info) {
        lookupId_ = -1;
        // A result arriving after the probe ended is ignored.
        if (!running_) return;
        for (const QHostAddress& a : info.addresses()) {
            if (a.protocol() == QAbstractSocket::IPv4Protocol) {
                send(a);
                return;
            }
        }
        // Without an IPv4 address the first one is used; as it is not IPv4, only the TCP method
        // applies.
        if (!info.addresses().isEmpty())
            send(info.addresses().first());
        else
            finish(false);
    });
}

void HostProbe::send(const QHostAddress& target) {
    target_ = target;
    const bool v4 = target.protocol() == QAbstractSocket::IPv4Protocol;
    if (v4 && (method_ == Method::Auto || method_ == Method::IcmpDatagram) && sendIcmp(target, false)) return;
    // Stops the chain when the previous attempt already ended the probe.
    if (!running_) return;
    if (v4 && (method_ == Method::Auto || method_ == Method::IcmpRaw) && sendIcmp(target, true)) return;
    if (!running_) return;
    if (method_ == Method::Auto || method_ == Method::TcpConnect) {
        sendTcp(target);
        return;
    }
    // No permitted method applies, such as an ICMP-only method with an IPv6 target.
    finish(false);
}

bool HostProbe::sendIcmp(const QHostAddress& target, bool raw) {
    const int fd =
        ::socket(AF_INET, (raw ? SOCK_RAW : SOCK_DGRAM) | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0) return false; // not allowed for this process: try the next way
    icmpFd_ = fd;
    used_ = raw ? Method::IcmpRaw : Method::IcmpDatagram;

    uint8_t packet[sizeof(icmphdr) + kEchoDataSize] = {};
    // A random id in 1 to 65535 lets the raw socket tell its own reply from other echo replies.
    echoId_ = static_cast<uint16_t>(QRandomGenerator::global()->bounded(1, 65536));
    auto* header = reinterpret_cast<icmphdr*>(packet);
    header->type = ICMP_ECHO;
    header->code = 0;
    header->un.echo.id = htons(echoId_);
    header->un.echo.sequence = htons(1);
    for (int i = 0; i < kEchoDataSize; ++i)
        packet[sizeof(icmphdr) + i] = static_cast<uint8_t>(i);
    // The packet starts zeroed, so the checksum is computed with its own field at zero and then
    // stored in network order.
    header->checksum = htons(checksum(packet, sizeof packet));

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(target.toIPv4Address());
    notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { readIcmp(); });
    if (::sendto(fd, packet, sizeof packet, 0, reinterpret_cast<sockaddr*>(&to), sizeof to) < 0)
        finish(false);
    return true;
}

void HostProbe::readIcmp() {
    uint8_t buffer[1500];
    // The socket is non-blocking, so reading continues until it has no more data; messages that do
    // not match are skipped.
    for (;;) {
        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        const ssize_t n =
            ::recvfrom(icmpFd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return;
            finish(false); // an ICMP error for our echo (unreachable, refused)
            return;
        }
        const uint8_t* icmp = buffer;
        size_t size = static_cast<size_t>(n);
        if (used_ == Method::IcmpRaw) {
            // A raw socket sees every ICMP message to this machine: only the target's echo
            // reply to our own request counts.
            if (size < sizeof(iphdr)) continue;
            // The low nibble of the first byte gives the IP header length in 32-bit words: 0x45
            // means 20 bytes.
            const size_t headerSize = static_cast<size_t>(buffer[0] & 0x0F) * 4;
            if (headerSize < sizeof(iphdr) || size < headerSize + sizeof(icmphdr)) continue;
            if (ntohl(from.sin_addr.s_addr) != target_.toIPv4Address()) continue;
            icmp = buffer + headerSize;
            size -= headerSize;
            const auto* h = reinterpret_cast<const icmphdr*>(icmp);
            if (h->type != ICMP_ECHOREPLY || ntohs(h->un.echo.id) != echoId_) continue;
        } else {
            // A datagram socket delivers the ICMP message without the IP header, and only its type
            // is checked.
            if (size < sizeof(icmphdr)) continue;
            if (reinterpret_cast<const icmphdr*>(icmp)->type != ICMP_ECHOREPLY) continue;
        }
        finish(true);
        return;
    }
}

void HostProbe::sendTcp(const QHostAddress& target) {
    used_ = Method::TcpConnect;
    tcp_ = std::make_unique<QTcpSocket>();
    // A completed connection and a refused one both mean the host answered; any other error counts
    // as unreachable.
    connect(tcp_.get(), &QTcpSocket::connected, this, [this] { finish(true); });
    connect(tcp_.get(), &QTcpSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError e) { finish(e == QAbstractSocket::ConnectionRefusedError); });
    tcp_->connectToHost(target, 80);
}

void HostProbe::closeAll() {
    // The probe may end inside the notifier's or the socket's own signal: delete them later.
    if (notifier_) {
        notifier_->setEnabled(false);
        notifier_.release()->deleteLater();
    }
    if (icmpFd_ >= 0) ::close(icmpFd_);
    icmpFd_ = -1;
    if (tcp_) {
        // Disconnecting first keeps the signals from abort from calling back into the probe.
        tcp_->disconnect(this);
        tcp_->abort();
        tcp_.release()->deleteLater();
    }
    if (lookupId_ >= 0) QHostInfo::abortHostLookup(lookupId_);
    lookupId_ = -1;
}

void HostProbe::finish(bool reached) {
    if (!running_) return;
    // Clearing running_ first makes finish run once even when closeAll or a finished handler calls
    // back in.
    running_ = false;
    deadline_->stop();
    closeAll();
    emit finished(reached);
}

bool ProbeHost(const QString& address, HostProbe::Method method) {
    HostProbe probe;
    probe.setMethod(method);
    bool reached = false;
    QEventLoop loop;
    QObject::connect(&probe, &HostProbe::finished, &loop, [&](bool r) {
        reached = r;
        loop.quit();
    });
    probe.start(address);
    // start may already have finished the probe, with reached already set; running the loop then
    // would wait for a signal that never comes.
    if (probe.isRunning()) loop.exec();
    return reached;
}

} // namespace korvel

// The voice side of the server: each user's datagram ports, and the relay of a speaker's
// datagrams to the receive slots of those who hear the speaker.

#include "ServerRole.h"

#include "ControlMessages.h"
#include "Datagram.h"
#include "Routing.h"
#include "platform/TickCount.h"

#include <QUdpSocket>
#include <algorithm>

namespace korvel {

namespace {

void setDatagramBuffers(QUdpSocket& p, int receiveBuffer) {
    p.setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, ServerRole::kDatagramBuffer);
    p.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, receiveBuffer);
}

} // namespace

// --- datagram ports ------------------------------------------------------------------------

void ServerRole::ReleasePorts(TsUser& user) {
    auto drop = [](std::unique_ptr<QUdpSocket>& p) {
        if (QUdpSocket* s = p.release()) {
            s->disconnect();
            s->close();
            // Released later: this may run inside one of the port's own events.
            s->deleteLater();
        }
    };
    for (auto& p : user.SlotPort)
        drop(p);
    drop(user.VoicePort);
}

void ServerRole::ReleaseUser(int32_t k) {
    ReleasePorts(*users_.at(k));
    // A speaker who leaves can send no end marker: the slots it held would stay taken until
    // evicted, and the next user given its number would speak through them unannounced.
    for (int32_t l = 1; l <= users_.count(); ++l)
        for (int32_t& speaker : users_.at(l)->SlotSpeaker)
            if (speaker == k) speaker = 0;
}

void ServerRole::MakePorts(int32_t k) {
    TsUser& u = *users_.at(k);
    ReleasePorts(u);
    if (!makePorts_) return;
    const Connection* c = connection(k);
    const bool v4 = !c || c->peerV4 != 0;
    for (auto& slot : u.SlotPort) {
        auto p = std::make_unique<QUdpSocket>(this);
        if (!p->bind(v4 ? QHostAddress(QHostAddress::AnyIPv4) : QHostAddress(QHostAddress::AnyIPv6), 0)) {
            emit portError(p->errorString());
            return;
        }
        setDatagramBuffers(*p, kDatagramBuffer);
        slot = std::move(p);
    }
    auto p = std::make_unique<QUdpSocket>(this);
    if (!p->bind(QHostAddress::Any, ports_.serverUdpPort(k), QAbstractSocket::DontShareAddress)) {
        emit portError(
            QStringLiteral("Voice port %1: %2").arg(ports_.serverUdpPort(k)).arg(p->errorString()));
        return;
    }
    setDatagramBuffers(*p, kVoiceReceiveBuffer);
    connect(p.get(), &QUdpSocket::readyRead, this, [this, k] { onVoiceReady(k); });
    u.VoicePort = std::move(p);
}

void ServerRole::onVoiceReady(int32_t s) {
    TsUser* u = users_.at(s);
    if (!u || !u->VoicePort) return;
    QUdpSocket* port = u->VoicePort.get();
    // The port's notifier fires again for what is left once the other events had their turn.
    for (int batch = 0; batch < kVoiceBatch && port->hasPendingDatagrams(); ++batch) {
        QHostAddress from;
        const qint64 n = port->readDatagram(datagram_.data(), datagram_.size(), &from, nullptr);
        if (n < 0) break;
        Connection* c = connection(s);
        if (!c) continue;
        // Only the host of the user's own control connection speaks for that user.
        bool fromV4 = false;
        const quint32 fromAddr = from.toIPv4Address(&fromV4);
        const bool sameHost = c->peerV4 ? (fromV4 && fromAddr == c->peerV4)
                                        : from.isEqual(c->peer, QHostAddress::TolerantConversion);
        if (!sameHost || n > kMaxDatagramSize) continue;
        if (!spend(c->voice, c->voiceAt, now_(), kVoiceBurst, kVoicePerSecond)) continue;
        RelayDatagram(s, datagram_.constData(), n);
        u = users_.at(s);
        if (!u || u->VoicePort.get() != port) return;
    }
}

void ServerRole::RelayDatagram(int32_t s, const char* data, qsizetype size) {
    TsUser* speaker = users_.at(s);
    if (!speaker) return;
    const DatagramCommand cmd = ParseDatagram(data, size);
    using Kind = DatagramCommand::Kind;

    if (cmd.kind == Kind::TalkOn || cmd.kind == Kind::TalkOff) {
        if (!cmd.hasTarget) return;
        if (TsUser* u = requestedUser(cmd.user)) u->Talks.set(cmd.channel, cmd.kind == Kind::TalkOn);
        return;
    }

    std::vector<int32_t>& candidates = candidates_;
    Candidates(users_, s, loopbackMode_(), candidates);

    if (cmd.kind == Kind::Begin) {
        speaker->Received = 0;
        const uint32_t now = TickCount();
        for (int32_t l : candidates)
            AssignSlot(*users_.at(l), s, now);
        return;
    }

    if (cmd.kind == Kind::End) {
        // The end marker goes wherever the transmission went. Clients send the talk target off
        // on the control link right after it, and that may be handled first; the listeners it
        // takes away from the candidates would keep their slot and never start playing.
        for (int32_t l = 1; l <= users_.count(); ++l)
            if (users_.at(l)->Active && SlotOf(*users_.at(l), s) >= 0 &&
                std::find(candidates.begin(), candidates.end(), l) == candidates.end())
                candidates.push_back(l);
    }

    for (int32_t l : candidates) {
        TsUser& listener = *users_.at(l);
        const int slot = SlotOf(listener, s);
        if (slot < 0 || !listener.SlotPort[slot]) continue;
        const Connection* c = connection(l);
        if (!c) continue;
        listener.SlotPort[slot]->writeDatagram(data, size, c->peer, ports_.clientUdpPort(slot));
    }

    if (cmd.kind == Kind::End) {
        for (int32_t l : candidates)
            ReleaseSlot(*users_.at(l), s);
        speaker = users_.at(s);
        if (cmd.hasCount && speaker->Received < cmd.count) {
            speaker->Lost = saturatingAdd(speaker->Lost, int64_t(cmd.count) - speaker->Received);
            const int32_t lost = speaker->Lost;
            Broadcast(packetLossMessage(s, lost));
            emit lossAnnounced(s, lost);
        }
    } else if (cmd.kind == Kind::Voice) {
        speaker->Received = saturatingAdd(speaker->Received, 1);
    }
}

} // namespace korvel

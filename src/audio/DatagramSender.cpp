#include "audio/DatagramSender.h"

#include "core/Datagram.h"

namespace korvel {

bool UdpDatagramPort::activate(const QHostAddress& local) {
    deactivate();
    auto socket = std::make_unique<QUdpSocket>();
    if (!socket->bind(local, 0)) return false;
    socket_ = std::move(socket);
    ++activations_;
    return true;
}

void UdpDatagramPort::deactivate() {
    socket_.reset();
}

bool UdpDatagramPort::SendDatagram(const QByteArray& bytes) {
    if (!socket_) return true;
    return socket_->writeDatagram(bytes, remoteHost_, remotePort_) == bytes.size();
}

DatagramSender::DatagramSender(IDatagramPort& port, std::function<void()> pump)
    : port_(port), pump_(std::move(pump)) {}

void DatagramSender::send(const QByteArray& bytes) {
    // Events run between attempts: the link may drop, and a new one open the port again aimed
    // at another server or another user's voice port, where this datagram has no place.
    const uint64_t activation = port_.Activations();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // An inactive port ends the operation as a success: nothing is sent, nothing retried.
        if (!port_.IsActive() || port_.Activations() != activation) return;
        if (port_.SendDatagram(bytes)) return;
        if (pump_) pump_();
    }
    // Dropped; the end marker's count still includes it, so the server counts it as lost.
}

void DatagramSender::SendVoiceDatagram(const QByteArray& bytes) {
    send(bytes);
}
void DatagramSender::SendBeginMarker() {
    send(BuildBeginMarker());
}
void DatagramSender::SendEndMarker(int32_t count) {
    send(BuildEndMarker(count));
}
void DatagramSender::SendTalkTargetOn(int32_t user, int32_t channel) {
    send(BuildTalkTargetOn(user, channel));
}
void DatagramSender::SendTalkTargetOff(int32_t user, int32_t channel) {
    send(BuildTalkTargetOff(user, channel));
}

} // namespace korvel

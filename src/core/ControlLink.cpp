#include "ControlLink.h"

#include "Framing.h"

#include <QTcpSocket>

namespace korvel {

TcpControlLink::TcpControlLink(QTcpSocket* socket, QObject* parent) : ControlLink(parent), socket_(socket) {
    socket_->setParent(this);
    // Taken from the system a bounded amount at a time, so one busy connection's burst is
    // handled in turns with the others'.
    socket_->setReadBufferSize(kMaxPending);
    connect(socket_, &QTcpSocket::readyRead, this, &ControlLink::received);
    connect(socket_, &QTcpSocket::disconnected, this, [this] {
        // A socket reports its end once; a refused one may never have been connected.
        if (closedSent_) return;
        closedSent_ = true;
        emit closed();
    });
}

QHostAddress TcpControlLink::peer() const {
    return socket_->peerAddress();
}

bool TcpControlLink::isOpen() const {
    return socket_->state() == QAbstractSocket::ConnectedState;
}

qint64 TcpControlLink::unsent() const {
    return socket_->bytesToWrite();
}

void TcpControlLink::write(const QByteArray& bytes) {
    socket_->write(bytes);
}

QByteArray TcpControlLink::takeReceived() {
    return socket_->readAll();
}

void TcpControlLink::close() {
    socket_->disconnectFromHost();
}

void TcpControlLink::abort() {
    const bool wasOpen = !closedSent_;
    socket_->abort();
    if (wasOpen && !closedSent_) {
        closedSent_ = true;
        emit closed();
    }
}

} // namespace korvel

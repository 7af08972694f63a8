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
    // Sized to what arrived: readAll() takes a block of 16 KiB or more for every few bytes,
    // and the pages those blocks touch, a little here and there all over the heap, stay
    // resident long after they are freed.
    QByteArray bytes(socket_->bytesAvailable(), Qt::Uninitialized);
    const qint64 n = socket_->read(bytes.data(), bytes.size());
    bytes.resize(n > 0 ? n : 0);
    return bytes;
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

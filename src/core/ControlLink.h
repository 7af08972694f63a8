#pragma once
// The server's end of one control connection. The server role reaches its peers only through
// this, so its whole dispatch runs as well over links that are not sockets (tests, fuzzing).

#include <QByteArray>
#include <QHostAddress>
#include <QObject>

class QTcpSocket;

namespace korvel {

class ControlLink : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QHostAddress peer() const = 0;
    // Connected and not closing: bytes written now may still reach the peer.
    virtual bool isOpen() const = 0;
    // Bytes written but not yet handed to the network.
    virtual qint64 unsent() const = 0;
    virtual void write(const QByteArray& bytes) = 0;
    // Everything received so far, taken out of the link.
    virtual QByteArray takeReceived() = 0;
    // Closes once what is queued has gone out; closed() follows, now or later.
    virtual void close() = 0;
    // Closes now, dropping what is queued; closed() is emitted before this returns when the
    // link was open.
    virtual void abort() = 0;

signals:
    void received();
    void closed();
};

// A link over an accepted TCP connection; it owns the socket.
class TcpControlLink : public ControlLink {
    Q_OBJECT
public:
    explicit TcpControlLink(QTcpSocket* socket, QObject* parent = nullptr);

    QHostAddress peer() const override;
    bool isOpen() const override;
    qint64 unsent() const override;
    void write(const QByteArray& bytes) override;
    QByteArray takeReceived() override;
    void close() override;
    void abort() override;

private:
    QTcpSocket* socket_;
    bool closedSent_ = false;
};

} // namespace korvel

#pragma once
// A news mirror on a loopback address: a small HTTP/1.1 server that serves files from memory,
// records what it was asked for, and can be made slow or oversized.

#include <QHostAddress>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>

namespace korvel::test {

class MirrorServer : public QObject {
public:
    struct Request {
        QByteArray path;
        QByteArray userAgent;
        QByteArray encodings;
    };
    // Stall: the request is read and never answered. Unsized: the body is sent without a
    // length, the end of the connection ending it.
    enum class Mode { Normal, Stall, Unsized };

    bool listen(const QString& address) {
        connect(&server_, &QTcpServer::newConnection, this, &MirrorServer::accept);
        return server_.listen(QHostAddress(address), 0);
    }
    // "address:port", as a mirror entry names it.
    QString entry() const {
        return server_.serverAddress().toString() + u':' + QString::number(server_.serverPort());
    }

    QMap<QByteArray, QByteArray> files;
    Mode mode = Mode::Normal;
    QList<Request> requests;
    QList<QByteArray> paths() const {
        QList<QByteArray> out;
        for (const Request& r : requests)
            out << r.path;
        return out;
    }

private:
    void accept() {
        while (QTcpSocket* s = server_.nextPendingConnection()) {
            s->setParent(this);
            connect(s, &QTcpSocket::readyRead, this, [this, s] { read(s); });
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    }

    void read(QTcpSocket* s) {
        QByteArray& pending = pending_[s];
        pending += s->readAll();
        const qsizetype end = pending.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QList<QByteArray> lines = pending.left(end).split('\n');
        pending.clear();
        Request r;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        r.path = first.value(1);
        for (const QByteArray& line : lines.mid(1))
            if (line.toLower().startsWith("user-agent:"))
                r.userAgent = line.mid(11).trimmed();
            else if (line.toLower().startsWith("accept-encoding:"))
                r.encodings = line.mid(16).trimmed();
        requests << r;
        if (mode == Mode::Stall) return;
        const auto file = files.constFind(r.path);
        QByteArray head = file == files.cend() ? "HTTP/1.1 404 Not Found\r\n" : "HTTP/1.1 200 OK\r\n";
        const QByteArray body = file == files.cend() ? QByteArray("missing") : *file;
        if (mode != Mode::Unsized) head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        s->write(head + "Connection: close\r\n\r\n" + body);
        s->disconnectFromHost();
    }

    QTcpServer server_;
    QMap<QTcpSocket*, QByteArray> pending_;
};

} // namespace korvel::test

#pragma once
// For tests that start the desktop program inside their own process: its command line for a
// port plan, and key events written into a FIFO that stands in for a kernel input device.

#include "core/Ports.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>
#include <linux/input.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvel::test {

inline QStringList switches(const PortConfig& p) {
    return {QStringLiteral("Korvel"), QStringLiteral("/CTCP=%1").arg(p.TcpPort),
            QStringLiteral("/CUDP=%1").arg(p.ClientUdpBase), QStringLiteral("/SUDP=%1").arg(p.ServerUdpBase)};
}

inline void writeKey(int fd, uint16_t code, int32_t value) {
    input_event e[2]{};
    e[0].type = EV_KEY;
    e[0].code = code;
    e[0].value = value;
    e[1].type = EV_SYN;
    QCOMPARE(::write(fd, e, sizeof e), ssize_t(sizeof e));
}

// Makes a FIFO standing in for an input device in `devices` and has programs made from now on
// read their keys from that folder; the FIFO's path, empty when it could not be made.
inline QByteArray useFifoInput(const QTemporaryDir& devices) {
    const QByteArray fifo = QFile::encodeName(devices.filePath(QStringLiteral("event0")));
    if (::mkfifo(fifo.constData(), 0600) != 0) return {};
    qputenv("KORVEL_INPUT", "evdev");
    qputenv("KORVEL_INPUT_DIR", devices.path().toUtf8());
    return fifo;
}

} // namespace korvel::test

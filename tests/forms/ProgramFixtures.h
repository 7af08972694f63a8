#pragma once
// For tests that start the desktop program inside their own process: its command line for a
// port plan, and key events written into a FIFO that stands in for a kernel input device.

#include "core/Ports.h"

#include <QStringList>
#include <QtTest>
#include <linux/input.h>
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

} // namespace korvel::test

/*
 * Builds and parses the fixed-layout markers of the voice stream: six ASCII bytes, "CMD" plus
 * three letters, followed by zero, one or two little-endian 32-bit integers. Anything that does
 * not begin with "CMD" parses as Voice. A marker that is too short for its integers keeps its
 * kind, and the result records whether those integers were all present.
 */
#include "Datagram.h"

#include <QtEndian>
#include <cstring>

namespace korvel {
namespace {

// Appends the first `ints` of the two values, so BuildEndMarker(5) gives "CMDEOL" followed by 05
// 00 00 00, ten bytes in all.
QByteArray marker(const char* command, int32_t first, int32_t second, int ints) {
    QByteArray bytes(command, 6);
    const int32_t values[2] = {first, second};
    for (int i = 0; i < ints; ++i) {
        char le[4];
        qToLittleEndian<int32_t>(values[i], le);
        bytes.append(le, 4);
    }
    return bytes;
}

int32_t readLe32(const char* p) {
    return qFromLittleEndian<int32_t>(p);
}

} // namespace

QByteArray BuildBeginMarker() {
    return marker("CMDBOL", 0, 0, 0);
}
QByteArray BuildEndMarker(int32_t count) {
    return marker("CMDEOL", count, 0, 1);
}
QByteArray BuildTalkTargetOn(int32_t user, int32_t channel) {
    return marker("CMDATG", user, channel, 2);
}
QByteArray BuildTalkTargetOff(int32_t user, int32_t channel) {
    return marker("CMDRTG", user, channel, 2);
}

DatagramCommand ParseDatagram(const char* data, qsizetype size) {
    DatagramCommand d;
    // Checking the size first keeps every memcmp inside the first six bytes.
    if (size < 6 || std::memcmp(data, "CMD", 3) != 0) return d;
    const char* cmd = data + 3;
    if (std::memcmp(cmd, "BOL", 3) == 0) {
        d.kind = DatagramCommand::Kind::Begin;
    } else if (std::memcmp(cmd, "EOL", 3) == 0) {
        d.kind = DatagramCommand::Kind::End;
        if (size >= 10) {
            d.hasCount = true;
            d.count = readLe32(data + 6);
        }
    } else if (std::memcmp(cmd, "ATG", 3) == 0 || std::memcmp(cmd, "RTG", 3) == 0) {
        // The first letter is enough to tell the two apart, because this branch has already
        // matched ATG or RTG.
        d.kind = cmd[0] == 'A' ? DatagramCommand::Kind::TalkOn : DatagramCommand::Kind::TalkOff;
        if (size >= 14) {
            d.hasTarget = true;
            d.user = readLe32(data + 6);
            d.channel = readLe32(data + 10);
        }
    } else {
        d.kind = DatagramCommand::Kind::OtherMark;
    }
    return d;
}

DatagramCommand ParseDatagram(const QByteArray& datagram) {
    return ParseDatagram(datagram.constData(), datagram.size());
}

bool IsEndMarker(const QByteArray& datagram) {
    return ParseDatagram(datagram).kind == DatagramCommand::Kind::End;
}

} // namespace korvel

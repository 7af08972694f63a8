#pragma once
// Voice datagrams: bare codec bytes, and the markers that frame a transmission and name its
// talk targets. Every datagram is built and read here, by the senders, the server's relay and
// the receivers alike. Plain functions over bytes; no socket here.

#include <QByteArray>
#include <cstdint>

namespace korvel {

// The largest datagram anyone takes: the server relays no longer one and a client's receive
// ports drop them whole.
inline constexpr qsizetype kMaxDatagramSize = 512;

QByteArray BuildBeginMarker();                                // "CMDBOL"
QByteArray BuildEndMarker(int32_t count);                     // "CMDEOL" + count
QByteArray BuildTalkTargetOn(int32_t user, int32_t channel);  // "CMDATG" + user + channel
QByteArray BuildTalkTargetOff(int32_t user, int32_t channel); // "CMDRTG" + user + channel

// What a datagram on a voice port asks of the server. A marker is "CMD" and three letters; a
// shorter datagram that begins with "CMD" names no command and is voice.
struct DatagramCommand {
    enum class Kind {
        Voice,     // no "CMD" marker: sound to relay and count
        Begin,     // "CMDBOL"
        End,       // "CMDEOL"; count holds the sender's datagram total when the datagram has it
        TalkOn,    // "CMDATG" user, channel
        TalkOff,   // "CMDRTG" user, channel
        OtherMark, // "CMD" + anything else: relayed, not counted
    };
    Kind kind = Kind::Voice;
    bool hasCount = false;
    int32_t count = 0;
    bool hasTarget = false; // the 14-byte talk-target layout was complete
    int32_t user = 0;
    int32_t channel = 0;
};

DatagramCommand ParseDatagram(const QByteArray& datagram);
DatagramCommand ParseDatagram(const char* data, qsizetype size);

// A client only looks for the end marker; every other datagram is sound, markers included.
bool IsEndMarker(const QByteArray& datagram);

} // namespace korvel

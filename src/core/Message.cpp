/*
 * Encodes and reads the fields of a control message, each one a 4-byte little-endian length
 * followed by that many bytes. The writer appends fields to its buffer. The reader walks one
 * message with a position that never passes the end. Once a length cannot be read whole, the
 * reader stops, and every later read gives zero or empty.
 */
#include "Message.h"

#include <QtEndian>
#include <cstring>

namespace korvel {

QByteArray toWireText(const QString& text) {
    // Text travels as Latin-1, one byte per character, so a character outside Latin-1 does not
    // come back as it was.
    return text.toLatin1();
}
QString fromWireText(const QByteArray& bytes) {
    return QString::fromLatin1(bytes);
}

namespace {
void appendU32(QByteArray& out, uint32_t v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}
} // namespace

MessageWriter& MessageWriter::WriteInt(int32_t value) {
    // WriteInt(7) appends 04 00 00 00 07 00 00 00.
    appendU32(buffer_, 4);
    appendU32(buffer_, static_cast<uint32_t>(value));
    return *this;
}

MessageWriter& MessageWriter::WriteByte(uint8_t value) {
    appendU32(buffer_, 1);
    buffer_.append(static_cast<char>(value));
    return *this;
}

MessageWriter& MessageWriter::WriteText(const QString& text) {
    return WriteRawText(toWireText(text));
}

MessageWriter& MessageWriter::WriteRawText(const QByteArray& bytes) {
    appendU32(buffer_, static_cast<uint32_t>(bytes.size()));
    buffer_.append(bytes);
    return *this;
}

QByteArray MessageReader::take(qsizetype n) {
    if (stopped_) return {};
    const qsizetype avail = data_.size() - pos_;
    const qsizetype len = n < avail ? n : avail;
    QByteArray out = data_.mid(pos_, len);
    pos_ += len;
    return out;
}

uint32_t MessageReader::readLength() {
    const QByteArray b = take(4);
    // A length cut short stops the reader, and the bytes already taken for it stay consumed.
    if (b.size() < 4) {
        stopped_ = true;
        return 0;
    }
    return qFromLittleEndian<uint32_t>(b.constData());
}

int32_t MessageReader::ReadInt() {
    // The length of a number field is read and not checked, as every writer sends 4.
    readLength();
    QByteArray b = take(4);
    // A value cut short is padded with zero bytes, so a field ending in 07 00 reads as 7.
    b.resize(4, '\0');
    return qFromLittleEndian<int32_t>(b.constData());
}

uint8_t MessageReader::ReadByte() {
    readLength();
    const QByteArray b = take(1);
    return b.isEmpty() ? 0 : static_cast<uint8_t>(b[0]);
}

QByteArray MessageReader::ReadRawText() {
    const uint32_t n = readLength();
    if (stopped_) return {};
    // data_.size() - pos_ is never negative, because take and SkipValue keep pos_ within the size,
    // so the widening cast compares correctly.
    if (n > static_cast<uint64_t>(data_.size() - pos_)) {
        // A length beyond the end: the value is cut to what is there and reading stops.
        QByteArray partial = take(n);
        stopped_ = true;
        return partial;
    }
    return take(n);
}

double MessageReader::ReadFloat() {
    readLength();
    QByteArray b = take(8);
    b.resize(8, '\0');
    double d;
    std::memcpy(&d, b.constData(), 8);
    return d;
}

void MessageReader::SkipValue() {
    const uint32_t n = readLength();
    if (stopped_) return;
    if (n > static_cast<uint64_t>(data_.size() - pos_)) {
        stopped_ = true;
        pos_ = data_.size();
        return;
    }
    pos_ += n;
}

std::optional<int32_t> messageCode(const QByteArray& message) {
    if (message.isEmpty()) return std::nullopt;
    MessageReader reader(message);
    // A non-empty message too short for a whole field still gives a code, made from zero-padded
    // bytes.
    return reader.ReadInt();
}

} // namespace korvel

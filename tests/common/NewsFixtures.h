/*
 * Builds byte strings of length-prefixed fields, each a little-endian 32-bit size followed by that
 * many bytes.
 */
#pragma once
// Stamp and news files as the news mirrors serve them, built field by field.

#include <QByteArray>
#include <QtEndian>
#include <cstdint>
#include <cstring>

namespace korvel::test {

inline QByteArray le32(int32_t v) {
    char b[4];
    qToLittleEndian(v, b);
    return QByteArray(b, 4);
}
inline QByteArray intField(int32_t v) {
    return le32(4) + le32(v);
}
inline QByteArray blockField(const QByteArray& bytes) {
    return le32(int32_t(bytes.size())) + bytes;
}
inline QByteArray floatField(double d) {
    char b[8];
    // Copies the double's bytes in host order, unlike the little-endian sizes.
    std::memcpy(b, &d, 8);
    return le32(8) + QByteArray(b, 8);
}

// Extra fields go in raw, around the float field.
inline QByteArray stampFile(double days, const QByteArray& before = {}, const QByteArray& after = {}) {
    return intField(116) + before + intField(112) + floatField(days) + after;
}
inline QByteArray newsFile(const QByteArray& text) {
    return intField(117) + intField(113) + blockField(text);
}

} // namespace korvel::test

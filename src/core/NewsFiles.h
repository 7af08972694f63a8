#pragma once
// The two news documents fetched from the news mirrors: the stamp file (code 116) holding the
// date and time of the current news, and the news file (code 117) holding its rich text. Both
// are single messages in the control-message container. Pure functions over downloaded bytes:
// a file of any content is read in one pass without allocating beyond its own size.

#include <QByteArray>
#include <QDateTime>
#include <cstdint>
#include <optional>

namespace korvel {

// Tags of the news documents (their own name space, like every message's).
inline constexpr int32_t tagNewsDateTime = 112;
inline constexpr int32_t tagNewsText = 113;

// What a downloaded reply turned out to be. A file that is cut inside a field, has a negative
// length, skips past its own end or carries a date that is no date reads as Other: nothing is
// fetched, shown or stored because of it.
struct NewsReply {
    enum class Kind { Other, Stamp, Message };
    Kind kind = Kind::Other;
    // Stamp: the news date-time, as a wall-clock date and time of day (no time zone).
    QDateTime stamp;
    // Message: the text block; a block whose stated length passes the end holds the bytes that
    // came. Empty when the file has no text tag.
    QByteArray text;
};

NewsReply ReadNewsReply(const QByteArray& bytes);

// Date-times travel as a day count since 30 December 1899 whose fraction is the time of day
// (for days before the epoch the fraction still counts forward from midnight). Values that are
// not finite or fall outside the dates the last-news picker can hold give nullopt. The time is
// kept to the millisecond, as the settings store keeps it.
std::optional<QDateTime> NewsDateTimeFromDays(double days);
double NewsDaysFromDateTime(const QDateTime& dateTime);

// Whether a is strictly later than b, compared as wall-clock values to the millisecond.
bool NewsLaterThan(const QDateTime& a, const QDateTime& b);

// The stamp that makes any news count as new: day 0, 30 December 1899, midnight.
QDateTime NewsEpoch();

} // namespace korvel

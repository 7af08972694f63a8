#include "core/NewsFiles.h"

#include "core/Message.h"

#include <QByteArrayView>
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace korvel {

namespace {

constexpr qint64 kMsPerDay = 24 * 60 * 60 * 1000;
// The range of the last-news picker: a stamp outside it could be stored but never shown or
// edited back.
const QDate kFirstDate(1752, 9, 14);
const QDate kLastDate(9999, 12, 31);

// Walks one downloaded file. Unlike the control link's reader, it refuses what it cannot read
// whole: a news file is either sound or ignored.
class Walk {
public:
    explicit Walk(QByteArrayView data) : data_(data) {}

    bool atEnd() const { return pos_ >= data_.size(); }
    qsizetype left() const { return data_.size() - pos_; }

    std::optional<int32_t> word() {
        if (left() < 4) return std::nullopt;
        const auto v = qFromLittleEndian<int32_t>(data_.data() + pos_);
        pos_ += 4;
        return v;
    }
    // An Integer field: its length is read and, as every writer sends 4, not checked.
    std::optional<int32_t> integer() {
        if (!word()) return std::nullopt;
        return word();
    }
    // A length prefix; a negative one marks the file as unsound.
    std::optional<qsizetype> length() {
        const auto n = word();
        if (!n || *n < 0) return std::nullopt;
        return *n;
    }
    std::optional<double> float64() {
        if (!word() || left() < 8) return std::nullopt;
        double d;
        std::memcpy(&d, data_.data() + pos_, 8);
        pos_ += 8;
        return d;
    }
    // Up to n bytes, fewer when the file ends first.
    QByteArray take(qsizetype n) {
        const qsizetype k = std::min(n, left());
        QByteArray out(data_.data() + pos_, k);
        pos_ += k;
        return out;
    }
    bool skip(qsizetype n) {
        if (n > left()) return false;
        pos_ += n;
        return true;
    }

private:
    QByteArrayView data_;
    qsizetype pos_ = 0;
};

} // namespace

NewsReply ReadNewsReply(const QByteArray& bytes) {
    NewsReply reply;
    Walk walk(bytes);
    const auto code = walk.integer();
    if (!code || (*code != msgNewsStamp && *code != msgNewsMessage)) return reply;

    std::optional<QDateTime> stamp;
    QByteArray text;
    while (!walk.atEnd()) {
        const auto tag = walk.integer();
        if (!tag) return reply;
        if (*code == msgNewsStamp && *tag == tagNewsDateTime) {
            const auto days = walk.float64();
            if (!days) return reply;
            stamp = NewsDateTimeFromDays(*days);
            if (!stamp) return reply;
        } else if (*code == msgNewsMessage && *tag == tagNewsText) {
            const auto n = walk.length();
            if (!n) return reply;
            text = walk.take(*n);
        } else {
            const auto n = walk.length();
            if (!n || !walk.skip(*n)) return reply;
        }
    }

    if (*code == msgNewsStamp) {
        // Without a date there is nothing to compare with the last news: nothing is fetched.
        if (!stamp) return reply;
        reply.kind = NewsReply::Kind::Stamp;
        reply.stamp = *stamp;
    } else {
        reply.kind = NewsReply::Kind::Message;
        reply.text = std::move(text);
    }
    return reply;
}

std::optional<QDateTime> NewsDateTimeFromDays(double days) {
    if (!std::isfinite(days)) return std::nullopt;
    // Far outside the picker's range; rejected before any integer conversion can overflow.
    if (days < -100000.0 || days > 3000000.0) return std::nullopt;
    const double whole = std::trunc(days);
    qint64 ms = std::llround(std::fabs(days - whole) * double(kMsPerDay));
    if (ms >= kMsPerDay) ms = kMsPerDay - 1;
    const QDate date = NewsEpoch().date().addDays(static_cast<qint64>(whole));
    if (!date.isValid() || date < kFirstDate || date > kLastDate) return std::nullopt;
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

double NewsDaysFromDateTime(const QDateTime& dateTime) {
    const qint64 day = NewsEpoch().date().daysTo(dateTime.date());
    const double fraction = double(dateTime.time().msecsSinceStartOfDay()) / double(kMsPerDay);
    return day >= 0 ? double(day) + fraction : double(day) - fraction;
}

bool NewsLaterThan(const QDateTime& a, const QDateTime& b) {
    if (a.date() != b.date()) return a.date() > b.date();
    return a.time().msecsSinceStartOfDay() > b.time().msecsSinceStartOfDay();
}

QDateTime NewsEpoch() {
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

} // namespace korvel

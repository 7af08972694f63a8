#pragma once
// Keeps a service's log from being filled by what peers send: texts a peer chose are clipped
// and escaped, and lines from one source past a budget are counted instead of written, with
// one line saying how many were held back once the source's window ends. A budget shared by
// all sources bounds a crowd of them as well.

#include <QString>
#include <cstdint>
#include <functional>
#include <map>

namespace korvel {

class LogLimiter {
public:
    static constexpr qsizetype kMaxField = 64; // characters of a peer's text written
    static constexpr int kPerSource = 20;      // lines from one source per window
    static constexpr int kTotal = 200;         // lines from all sources per window
    static constexpr qint64 kWindowMs = 60 * 1000;
    static constexpr size_t kMaxSources = 1024;

    // `write` takes one finished line; `now` gives milliseconds of a monotonic clock.
    LogLimiter(std::function<void(const QString&)> write, std::function<qint64()> now);

    // One line caused by `source` (a peer's address); an empty source is the service itself
    // and is never held back.
    void line(const QString& source, const QString& text);
    // Writes the counts of windows that ended and forgets idle sources; call now and then.
    void flush();

    // A peer's text as one quoted field: control characters, quotes and backslashes escaped,
    // and past kMaxField characters cut, with the full length after the quotes.
    static QString quoted(const QString& text);

private:
    struct Budget {
        qint64 start = 0;
        int written = 0;
        qint64 held = 0;
    };
    // Starts a new window when the last one ended, reporting what it held back.
    void roll(const QString& source, Budget& b, qint64 now);

    std::function<void(const QString&)> write_;
    std::function<qint64()> now_;
    std::map<QString, Budget> sources_;
    Budget total_;
};

} // namespace korvel

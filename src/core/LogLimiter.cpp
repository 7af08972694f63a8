/*
 * Rate-limits log lines per source and across all sources, in windows that start when a budget is
 * created or rolled. line() rolls the shared budget and finds or adds the source's budget. It
 * writes the line only when both the source's count and the shared count have room; otherwise the
 * line is only counted. roll() reports what was held when a window ends, and flush() rolls every
 * budget and drops the sources that are left empty.
 */
#include "LogLimiter.h"

namespace korvel {

LogLimiter::LogLimiter(std::function<void(const QString&)> write, std::function<qint64()> now)
    : write_(std::move(write)), now_(std::move(now)) {
    total_.start = now_();
}

QString LogLimiter::quoted(const QString& text) {
    QString q = QStringLiteral("\"");
    const qsizetype n = std::min(text.size(), kMaxField);
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        // C1 controls too: some terminals take them as escape sequences.
        if (u < 0x20 || (u >= 0x7f && u < 0xa0) || c == QLatin1Char('"') || c == QLatin1Char('\\'))
            q += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        else
            q += c;
    }
    q += QLatin1Char('"');
    // A 100-character text gives its first 64 characters in quotes, then ...[100 characters].
    if (text.size() > kMaxField) q += QStringLiteral("...[%1 characters]").arg(text.size());
    return q;
}

void LogLimiter::roll(const QString& source, Budget& b, qint64 now) {
    if (now - b.start < kWindowMs) return;
    if (b.held > 0) {
        write_(source.isEmpty() ? QStringLiteral("suppressed lines=%1").arg(b.held)
                                : QStringLiteral("suppressed lines=%1 from=%2").arg(b.held).arg(source));
    }
    b = Budget{now, 0, 0};
}

void LogLimiter::line(const QString& source, const QString& text) {
    if (source.isEmpty()) {
        write_(text);
        return;
    }
    const qint64 now = now_();
    roll(QString(), total_, now);
    auto it = sources_.find(source);
    if (it == sources_.end()) {
        // Dropping quiet sources may make room before the newcomer is turned away.
        if (sources_.size() >= kMaxSources) flush();
        if (sources_.size() >= kMaxSources) {
            // Too many sources at once to count each: they share the common count.
            ++total_.held;
            return;
        }
        it = sources_.emplace(source, Budget{now, 0, 0}).first;
    }
    Budget& b = it->second;
    roll(source, b, now);
    // A line held back by its own source's budget is counted only there and leaves the shared
    // count untouched.
    if (b.written >= kPerSource) {
        ++b.held;
        return;
    }
    if (total_.written >= kTotal) {
        ++total_.held;
        return;
    }
    ++b.written;
    ++total_.written;
    write_(text);
}

void LogLimiter::flush() {
    const qint64 now = now_();
    roll(QString(), total_, now);
    // roll writes each held count before its entry can be erased, so no count is lost when a
    // source is forgotten.
    for (auto it = sources_.begin(); it != sources_.end();) {
        roll(it->first, it->second, now);
        // A fresh window with nothing in it: the source has gone quiet.
        if (it->second.written == 0 && it->second.held == 0 && now - it->second.start < kWindowMs)
            it = sources_.erase(it);
        else
            ++it;
    }
}

} // namespace korvel

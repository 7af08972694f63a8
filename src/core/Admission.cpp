/*
 * Rate-limits connection attempts per source. attempt keeps a sliding window of timestamps for
 * each key in sources_ and bans a source that goes past it; loggedIn takes one counted attempt
 * back. Sources are keyed by keyOf, so one IPv4 address, or one IPv6 network of 64 bits, shares
 * one record. The map is kept bounded by pruning and eviction before each new key is added.
 */
#include "Admission.h"

#include <algorithm>

namespace korvel {

Admission::Key Admission::keyOf(const QHostAddress& source) {
    Key k{};
    bool v4 = false;
    const quint32 a = source.toIPv4Address(&v4);
    if (v4) {
        k[10] = k[11] = 0xff;
        for (int i = 0; i < 4; ++i)
            k[static_cast<size_t>(12 + i)] = static_cast<uint8_t>(a >> (24 - 8 * i));
        return k;
    }
    const Q_IPV6ADDR v6 = source.toIPv6Address();
    for (size_t i = 0; i < 8; ++i)
        k[i] = v6[static_cast<int>(i)];
    return k;
}

bool Admission::banned(const QHostAddress& source, qint64 now) const {
    const auto it = sources_.find(keyOf(source));
    return it != sources_.end() && now < it->second.bannedUntil;
}

bool Admission::attempt(const QHostAddress& source, qint64 now) {
    const Key key = keyOf(source);
    auto it = sources_.find(key);
    if (it == sources_.end()) {
        // Room is made before the insert, so the map never grows past kMaxSources.
        if (sources_.size() >= kMaxSources) makeRoom(now);
        it = sources_.emplace(key, Source{}).first;
    }
    Source& s = it->second;
    s.lastSeen = now;
    // A banned source is refused without its attempt being recorded, though lastSeen still moves.
    if (now < s.bannedUntil) return false;
    while (!s.attempts.empty() && now - s.attempts.front() >= kWindowMs)
        s.attempts.pop_front();
    s.attempts.push_back(now);
    // With kAttempts at 10, the 11th attempt inside 120 s sets a ban of 300 s and empties the
    // history.
    if (static_cast<int>(s.attempts.size()) > kAttempts) {
        s.bannedUntil = now + kBanMs;
        s.attempts.clear();
        return false;
    }
    return true;
}

void Admission::loggedIn(const QHostAddress& source) {
    const auto it = sources_.find(keyOf(source));
    // Drops the newest timestamp, which need not be this connection's; after a ban the history is
    // empty, so nothing is taken back.
    if (it != sources_.end() && !it->second.attempts.empty()) it->second.attempts.pop_back();
}

void Admission::prune(qint64 now) {
    for (auto it = sources_.begin(); it != sources_.end();) {
        const Source& s = it->second;
        const bool recent = !s.attempts.empty() && now - s.attempts.back() < kWindowMs;
        // A source is forgotten once its ban has ended and its newest attempt is a full window
        // old, or it has no attempts at all.
        if (now >= s.bannedUntil && !recent)
            it = sources_.erase(it);
        else
            ++it;
    }
}

void Admission::makeRoom(qint64 now) {
    prune(now);
    if (sources_.size() < kMaxSources) return;
    // Among unbanned sources, the one with the smallest lastSeen is chosen.
    auto oldest = sources_.end();
    for (auto it = sources_.begin(); it != sources_.end(); ++it) {
        if (now < it->second.bannedUntil) continue;
        if (oldest == sources_.end() || it->second.lastSeen < oldest->second.lastSeen) oldest = it;
    }
    // Every remembered source banned: the oldest ban gives way.
    if (oldest == sources_.end())
        oldest = std::min_element(sources_.begin(), sources_.end(), [](const auto& a, const auto& b) {
            return a.second.bannedUntil < b.second.bannedUntil;
        });
    sources_.erase(oldest);
}

} // namespace korvel

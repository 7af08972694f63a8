#pragma once
// Who may open a control connection. A source that opens connections faster than a person
// would is banned for a while; a connection that ends in a login takes its attempt back, so a
// team behind one address joining together is not mistaken for a flood. Time comes from the
// caller, in milliseconds of a monotonic clock.

#include <QHostAddress>
#include <array>
#include <cstdint>
#include <deque>
#include <map>

namespace korvel {

class Admission {
public:
    // More than kAttempts connections within kWindowMs from one source bans it for kBanMs.
    static constexpr int kAttempts = 10;
    static constexpr qint64 kWindowMs = 120 * 1000;
    static constexpr qint64 kBanMs = 5 * 60 * 1000;
    // Sources remembered at once; past it the one seen longest ago (and not banned) is forgotten.
    static constexpr size_t kMaxSources = 4096;

    // Records a connection attempt; false when the source is banned, already or by this one.
    bool attempt(const QHostAddress& source, qint64 now);
    // A connection from the source logged in: its attempt does not count towards a ban.
    void loggedIn(const QHostAddress& source);
    bool banned(const QHostAddress& source, qint64 now) const;
    // Forgets sources with neither a ban nor an attempt within the window.
    void prune(qint64 now);
    size_t sources() const { return sources_.size(); }

    // Sources are whole IPv4 addresses, and IPv6 networks of 64 bits: one host owns a whole
    // such network and could otherwise change address with every connection.
    using Key = std::array<uint8_t, 16>;
    static Key keyOf(const QHostAddress& source);

private:
    struct Source {
        std::deque<qint64> attempts; // within the window, oldest first; at most kAttempts + 1
        qint64 bannedUntil = 0;
        qint64 lastSeen = 0;
    };
    void makeRoom(qint64 now);

    std::map<Key, Source> sources_;
};

} // namespace korvel

#pragma once
// The four tables both roles keep: growable arrays indexed by the protocol's own indexes,
// entry 0 never used. Records of departed users and removed channels stay and are reused.

#include <QString>
#include <QUdpSocket>
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

namespace korvel {

// Indexes come from the network; no table grows past this, whatever a peer announces.
inline constexpr int32_t kMaxTableIndex = 65535;

template <class T> class Table {
public:
    // Grows the table to hold index i (1..kMaxTableIndex) and returns its record, or nullptr
    // for an index out of bounds.
    T* grow(int32_t i) {
        if (i < 1 || i > kMaxTableIndex) return nullptr;
        if (static_cast<size_t>(i) >= items_.size()) items_.resize(static_cast<size_t>(i) + 1);
        if (i > count_) count_ = i;
        return &items_[static_cast<size_t>(i)];
    }
    // The record of index i, or nullptr when the table has not grown that far.
    T* at(int32_t i) {
        if (i < 1 || i > count_) return nullptr;
        return &items_[static_cast<size_t>(i)];
    }
    const T* at(int32_t i) const { return const_cast<Table*>(this)->at(i); }
    // Highest index the table has grown to.
    int32_t count() const { return count_; }
    // Empties the table; records are made anew as indexes are announced again.
    void clear() {
        items_.clear();
        count_ = 0;
    }

private:
    std::vector<T> items_;
    int32_t count_ = 0;
};

// Per-channel flags (listens, talks) of a server user. Indexes below kIndexes, the whole range
// of the server's channel table, live in a bit set; one index above it (a move into a channel
// that does not exist) is kept on its own. A set or cleared entry never allocates, and comparing
// two sets costs at most kIndexes / 64 words whatever indexes peers named.
class ChannelFlags {
public:
    static constexpr int32_t kIndexes = 1024;

    bool get(int32_t c) const {
        if (c >= 0 && c < kIndexes) return (bits_[static_cast<size_t>(c) / 64] >> (c % 64)) & 1;
        return c >= kIndexes && c == beyond_;
    }
    void set(int32_t c, bool on) {
        if (c < 0 || c > kMaxTableIndex) return;
        if (c >= kIndexes) {
            if (on)
                beyond_ = c;
            else if (beyond_ == c)
                beyond_ = -1;
            return;
        }
        const size_t w = static_cast<size_t>(c) / 64;
        const uint64_t bit = uint64_t(1) << (c % 64);
        if (on) {
            bits_[w] |= bit;
            used_ = std::max(used_, static_cast<int32_t>(w) + 1);
        } else {
            bits_[w] &= ~bit;
            while (used_ > 0 && bits_[static_cast<size_t>(used_) - 1] == 0)
                --used_;
        }
    }
    void toggle(int32_t c) { set(c, !get(c)); }
    // One past the highest index set; 0 when none is.
    int32_t length() const {
        if (beyond_ >= 0) return beyond_ + 1;
        if (used_ == 0) return 0;
        const uint64_t top = bits_[static_cast<size_t>(used_) - 1];
        return (used_ - 1) * 64 + (64 - std::countl_zero(top));
    }
    void clear() { *this = ChannelFlags(); }
    // Some index is set in both.
    bool intersects(const ChannelFlags& other) const {
        const int32_t n = std::min(used_, other.used_);
        for (int32_t w = 0; w < n; ++w)
            if (bits_[static_cast<size_t>(w)] & other.bits_[static_cast<size_t>(w)]) return true;
        return beyond_ >= 0 && beyond_ == other.beyond_;
    }
    // Words that intersects() looks at against a set with every index below kIndexes set.
    int32_t words() const { return used_; }

private:
    std::array<uint64_t, kIndexes / 64> bits_{};
    int32_t used_ = 0;    // words up to the highest one with a bit set
    int32_t beyond_ = -1; // the one index at or above kIndexes that is set, or -1
};

// One record per server connection.
struct TsUser {
    bool Active = false;
    int32_t Channel = 0;
    ChannelFlags Listens;
    ChannelFlags Talks;
    QString Name;
    std::unique_ptr<QUdpSocket> SlotPort[3];
    int32_t SlotSpeaker[3] = {0, 0, 0};
    uint32_t SlotTick[3] = {0, 0, 0};
    std::unique_ptr<QUdpSocket> VoicePort;
    bool Muted = false;
    int32_t VersionMajor = 0;
    int32_t VersionMinor = 0;
    int32_t Received = 999999;
    int32_t Lost = 0;
};

struct TsChannel {
    bool Active = false;
    QString Name;
};

// The client's view of a user. Whether the user has an entry in the list is the list's to
// know (IClientView::HasUserEntry); the record holds what the server announced.
struct TcUser {
    int32_t Channel = 0;
    QString Name;
    bool Muted = false;
    int32_t VersionMajor = 0;
    int32_t VersionMinor = 0;
    int32_t Lost = 0;
};

struct TcChannel {
    QString Name;
};

using TsUserTable = Table<TsUser>;
using TsChannelTable = Table<TsChannel>;
using TcUserTable = Table<TcUser>;
using TcChannelTable = Table<TcChannel>;

} // namespace korvel

/*
 * Decides which active users hear a speaker and manages each listener's three receive slots,
 * working only on the TsUser records passed in. Candidates filters the user table with Hears.
 * AssignSlot, ReleaseSlot and SlotOf read and change SlotSpeaker and SlotTick, where 0 marks a
 * free slot.
 */
#include "Routing.h"

#include <algorithm>
#include <limits>

namespace korvel {

bool Hears(const TsUser& listener, const TsUser& speaker) {
    return listener.Listens.intersects(speaker.Talks);
}

int32_t HearingCost(const TsUser& listener, const TsUser& speaker) {
    return std::min(listener.Listens.words(), speaker.Talks.words()) + 1;
}

std::vector<int32_t> Candidates(const TsUserTable& users, int32_t speaker, bool loopback) {
    std::vector<int32_t> out;
    Candidates(users, speaker, loopback, out);
    return out;
}

void Candidates(const TsUserTable& users, int32_t speaker, bool loopback, std::vector<int32_t>& out) {
    // Cleared first, so an unknown speaker leaves the vector empty rather than holding an earlier
    // result.
    out.clear();
    const TsUser* s = users.at(speaker);
    if (!s) return;
    for (int32_t l = 1; l <= users.count(); ++l) {
        const TsUser* u = users.at(l);
        if (!u->Active) continue;
        if (l == speaker && !loopback) continue;
        if (Hears(*u, *s)) out.push_back(l);
    }
}

int AssignSlot(TsUser& listener, int32_t speaker, uint32_t tick) {
    if (listener.SlotSpeaker[0] && listener.SlotSpeaker[1] && listener.SlotSpeaker[2]) {
        // The oldest assignment goes; ages rather than raw ticks, so the choice survives the
        // tick counter wrapping. No single oldest: slot 1.
        uint32_t age[3];
        // Unsigned subtraction keeps ages right across a wrap: tick 5 against a stamp of
        // 0xFFFFFFF0 gives an age of 21.
        for (int i = 0; i < 3; ++i)
            age[i] = tick - listener.SlotTick[i];
        // Only a strict maximum moves the choice off index 0, so any tie evicts index 0.
        int evict = 0;
        if (age[1] > age[0] && age[1] > age[2])
            evict = 1;
        else if (age[2] > age[0] && age[2] > age[1])
            evict = 2;
        listener.SlotSpeaker[evict] = 0;
    }
    // When a slot was already free, nothing was evicted and the lowest free index is taken.
    for (int i = 0; i < 3; ++i) {
        if (listener.SlotSpeaker[i] == 0) {
            listener.SlotSpeaker[i] = speaker;
            listener.SlotTick[i] = tick;
            return i;
        }
    }
    return -1; // not reached: a slot was freed above
}

int ReleaseSlot(TsUser& listener, int32_t speaker) {
    const int i = SlotOf(listener, speaker);
    if (i >= 0) listener.SlotSpeaker[i] = 0;
    return i;
}

int SlotOf(const TsUser& listener, int32_t speaker) {
    // Free slots hold 0, so asking for speaker 0 finds the first free slot.
    for (int i = 0; i < 3; ++i)
        if (listener.SlotSpeaker[i] == speaker) return i;
    return -1;
}

int32_t saturatingAdd(int32_t a, int64_t b) {
    // Summed in 64 bits first: 2147483600 plus 100 gives 2147483647 instead of wrapping negative.
    const int64_t r = static_cast<int64_t>(a) + b;
    if (r > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (r < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

} // namespace korvel

// Voice datagrams as a speaker can send them, and the relay's decision over a small server
// table: who hears the speaker, which slot a transmission takes and gives back, what a lost
// count does. The pure functions are checked against a plain model of the same rules, and the
// parser against a plain reading of the layout and the markers the senders build.

#include "FuzzSupport.h"

#include "core/Datagram.h"
#include "core/Routing.h"
#include "core/Tables.h"

#include <QtEndian>
#include <algorithm>
#include <set>
#include <vector>

using namespace korvel;
using korvel::fuzz::Cursor;
using Kind = DatagramCommand::Kind;

namespace {

constexpr int kMaxUsers = 6;

// What the flags should hold: the indexes set, within the range a table keeps.
struct Model {
    std::set<int32_t> listens, talks;
};

void setFlag(ChannelFlags& flags, std::set<int32_t>& model, int32_t c, bool on) {
    flags.set(c, on);
    if (c < 0 || c > kMaxTableIndex) return;
    // Past the bit set a table keeps one index only: the latest set.
    if (on && c >= ChannelFlags::kIndexes)
        model.erase(model.lower_bound(ChannelFlags::kIndexes), model.end());
    if (on)
        model.insert(c);
    else
        model.erase(c);
}

bool modelHears(const Model& l, const Model& s) {
    return std::any_of(l.listens.begin(), l.listens.end(), [&](int32_t c) { return s.talks.count(c) > 0; });
}

// A channel index: mostly small ones, sometimes anything at all.
int32_t channelIndex(Cursor& in) {
    const uint8_t b = in.byte();
    return b < 0xF0 ? b % 8 : in.i32();
}

int32_t le32(const QByteArray& d, qsizetype at) {
    return qFromLittleEndian<int32_t>(d.constData() + at);
}

// "CMD" and three letters make a marker; the end marker carries a count in bytes 6..9, the
// talk-target markers a user and a channel in bytes 6..13. Shorter, they carry nothing.
void checkParse(const QByteArray& d) {
    const DatagramCommand cmd = ParseDatagram(d);
    const bool marker = d.size() >= 6 && d.startsWith("CMD");
    const QByteArray name = marker ? d.mid(3, 3) : QByteArray();
    const Kind expected = !marker         ? Kind::Voice
                          : name == "BOL" ? Kind::Begin
                          : name == "EOL" ? Kind::End
                          : name == "ATG" ? Kind::TalkOn
                          : name == "RTG" ? Kind::TalkOff
                                          : Kind::OtherMark;
    FUZZ_CHECK(cmd.kind == expected);
    FUZZ_CHECK(cmd.hasCount == (expected == Kind::End && d.size() >= 10));
    if (cmd.hasCount) FUZZ_CHECK(cmd.count == le32(d, 6));
    const bool talk = expected == Kind::TalkOn || expected == Kind::TalkOff;
    FUZZ_CHECK(cmd.hasTarget == (talk && d.size() >= 14));
    if (cmd.hasTarget) FUZZ_CHECK(cmd.user == le32(d, 6) && cmd.channel == le32(d, 10));
    // A client hears only the end marker; whatever else begins with "CMD" is sound to it.
    FUZZ_CHECK(IsEndMarker(d) == (expected == Kind::End));
}

void checkBuilders(int32_t a, int32_t b) {
    const DatagramCommand end = ParseDatagram(BuildEndMarker(a));
    FUZZ_CHECK(end.kind == Kind::End && end.hasCount && end.count == a);
    const DatagramCommand on = ParseDatagram(BuildTalkTargetOn(a, b));
    FUZZ_CHECK(on.kind == Kind::TalkOn && on.hasTarget && on.user == a && on.channel == b);
    const DatagramCommand off = ParseDatagram(BuildTalkTargetOff(a, b));
    FUZZ_CHECK(off.kind == Kind::TalkOff && off.hasTarget && off.user == a && off.channel == b);
    FUZZ_CHECK(ParseDatagram(BuildBeginMarker()).kind == Kind::Begin);
}

void checkCandidates(const TsUserTable& users, const std::vector<Model>& model, int32_t s, bool loopback,
                     const std::vector<int32_t>& got) {
    std::vector<int32_t> expected;
    for (int32_t l = 1; l <= users.count(); ++l) {
        const bool hears = modelHears(model[l], model[s]);
        FUZZ_CHECK(Hears(*users.at(l), *users.at(s)) == hears);
        if (users.at(l)->Active && (l != s || loopback) && hears) expected.push_back(l);
    }
    FUZZ_CHECK(got == expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Cursor in(data, size);
    const uint8_t head = in.byte();
    const int n = 1 + head % kMaxUsers;
    const bool loopback = head & 0x80;

    TsUserTable users;
    std::vector<Model> model(n + 1);
    for (int32_t u = 1; u <= n; ++u) {
        TsUser* rec = users.grow(u);
        const uint8_t f = in.byte();
        rec->Active = f & 1;
        // As at login: the root channel is listened to and talked into.
        setFlag(rec->Listens, model[u].listens, 0, true);
        setFlag(rec->Talks, model[u].talks, 0, true);
        for (int k = (f >> 1) % 4; k > 0; --k)
            setFlag(rec->Listens, model[u].listens, channelIndex(in), in.flag());
    }

    std::vector<int32_t> candidates;
    uint32_t tick = in.u16();
    while (!in.empty()) {
        const int32_t s = 1 + in.byte() % n;
        const uint8_t op = in.byte();
        if (op >= 0xE0) {
            // A listen toggle or a move between two datagrams, as the control link makes them.
            const int32_t c = channelIndex(in);
            TsUser& u = *users.at(s);
            if (op & 1) {
                setFlag(u.Listens, model[s].listens, c, !u.Listens.get(c));
            } else {
                setFlag(u.Talks, model[s].talks, u.Channel, false);
                setFlag(u.Listens, model[s].listens, u.Channel, false);
                u.Channel = std::clamp(c, 0, kMaxTableIndex);
                setFlag(u.Talks, model[s].talks, u.Channel, true);
                setFlag(u.Listens, model[s].listens, u.Channel, true);
            }
            continue;
        }
        const QByteArray d = in.bytes(op % 32);
        checkParse(d);
        const DatagramCommand cmd = ParseDatagram(d);
        if (cmd.hasTarget) checkBuilders(cmd.user, cmd.channel);

        TsUser& speaker = *users.at(s);
        if (cmd.kind == Kind::TalkOn || cmd.kind == Kind::TalkOff) {
            if (!cmd.hasTarget) continue;
            // The index in the datagram names the user whose flag changes; most are foreign.
            const int32_t u = cmd.user >= 1 && cmd.user <= n ? cmd.user : 0;
            if (u) setFlag(users.at(u)->Talks, model[u].talks, cmd.channel, cmd.kind == Kind::TalkOn);
            continue;
        }
        Candidates(users, s, loopback, candidates);
        checkCandidates(users, model, s, loopback, candidates);
        if (cmd.kind == Kind::Begin) {
            speaker.Received = 0;
            tick += in.byte();
            for (int32_t l : candidates) {
                TsUser& listener = *users.at(l);
                int32_t before[3];
                std::copy(listener.SlotSpeaker, listener.SlotSpeaker + 3, before);
                const int slot = AssignSlot(listener, s, tick);
                FUZZ_CHECK(slot >= 0 && slot < 3);
                FUZZ_CHECK(listener.SlotSpeaker[slot] == s && listener.SlotTick[slot] == tick);
                // Only the slot given changed.
                for (int i = 0; i < 3; ++i)
                    if (i != slot) FUZZ_CHECK(listener.SlotSpeaker[i] == before[i]);
                FUZZ_CHECK(SlotOf(listener, s) >= 0 && SlotOf(listener, s) <= slot);
            }
        } else if (cmd.kind == Kind::End) {
            for (int32_t l : candidates) {
                TsUser& listener = *users.at(l);
                const int held = SlotOf(listener, s);
                FUZZ_CHECK(ReleaseSlot(listener, s) == held);
                if (held >= 0) FUZZ_CHECK(listener.SlotSpeaker[held] == 0);
            }
            if (cmd.hasCount && speaker.Received < cmd.count) {
                const int32_t before = speaker.Lost;
                speaker.Lost = saturatingAdd(speaker.Lost, int64_t(cmd.count) - speaker.Received);
                FUZZ_CHECK(speaker.Lost >= before);
            }
        } else if (cmd.kind == Kind::Voice) {
            speaker.Received = saturatingAdd(speaker.Received, 1);
            FUZZ_CHECK(speaker.Received >= 0);
        }
    }
    return 0;
}

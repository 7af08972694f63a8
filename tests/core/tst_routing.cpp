/*
 * Unit tests for the routing helpers, with no network involved. ChannelFlags holds a user's
 * Listens and Talks sets: a bit set of kIndexes entries plus room for one index above it, up to
 * kMaxTableIndex. Hears and HearingCost compare a listener's Listens with a speaker's Talks.
 * Candidates picks the active listeners in a TsUserTable, and AssignSlot, SlotOf and ReleaseSlot
 * manage a listener's three relay slots by tick. Each data-driven case takes its rows from the
 * matching _data table through QFETCH.
 */
#include "core/Routing.h"

#include <QTest>
#include <limits>

using namespace korvel;

class TestRouting : public QObject {
    Q_OBJECT
private slots:
    // Hears is true exactly when some index is set in both the listener's Listens and the
    // speaker's Talks, whatever else either side has set.
    void hearsThroughAnySharedChannel() {
        TsUser l, s;
        QVERIFY(!Hears(l, s));
        l.Listens.set(0, true);
        s.Talks.set(0, true);
        QVERIFY(Hears(l, s));
        s.Talks.set(0, false);
        s.Talks.set(5, true); // talks elsewhere only
        QVERIFY(!Hears(l, s));
        l.Listens.set(5, true);
        QVERIFY(Hears(l, s));
        // Listening far beyond the speaker's talk array reads the missing entries as 0.
        l.Listens.set(5, false);
        l.Listens.set(900, true);
        QVERIFY(!Hears(l, s));
    }

    // Flags across the whole index range: the bit set, its edges, and the one index kept
    // above it (a user moved into a channel that does not exist).
    void flagsAcrossTheIndexRange_data() {
        // Each row sets one listen index and one talk index and says whether Hears finds an
        // overlap; 63 and 64 lie on either side of a 64-entry word boundary.
        QTest::addColumn<int>("listen");
        QTest::addColumn<int>("talk");
        QTest::addColumn<bool>("hears");
        QTest::newRow("root") << 0 << 0 << true;
        QTest::newRow("word edge") << 63 << 63 << true;
        QTest::newRow("next word") << 64 << 64 << true;
        QTest::newRow("last channel") << ChannelFlags::kIndexes - 1 << ChannelFlags::kIndexes - 1 << true;
        QTest::newRow("first beyond") << ChannelFlags::kIndexes << ChannelFlags::kIndexes << true;
        QTest::newRow("highest") << kMaxTableIndex << kMaxTableIndex << true;
        QTest::newRow("different words") << 1 << 65 << false;
        QTest::newRow("bit against beyond") << 1 << ChannelFlags::kIndexes + 1 << false;
        QTest::newRow("different beyond") << 5000 << 5001 << false;
        // Rows below 0 or above kMaxTableIndex fall outside the accepted range, so set leaves
        // nothing behind and nothing is heard.
        QTest::newRow("negative") << -1 << -1 << false;
        QTest::newRow("past the table") << kMaxTableIndex + 1 << kMaxTableIndex + 1 << false;
    }
    void flagsAcrossTheIndexRange() {
        QFETCH(int, listen);
        QFETCH(int, talk);
        QFETCH(bool, hears);
        TsUser l, s;
        l.Listens.set(listen, true);
        s.Talks.set(talk, true);
        QCOMPARE(Hears(l, s), hears);
        // get reports a flag only for indexes 0 to kMaxTableIndex, which is why the out-of-range
        // rows expect false from Hears.
        QCOMPARE(l.Listens.get(listen), listen >= 0 && listen <= kMaxTableIndex);
        // length is one past the set index, or 0 when nothing is set; setting 64 gives 65 and an
        // out-of-range index gives 0.
        QCOMPARE(l.Listens.length(), l.Listens.get(listen) ? listen + 1 : 0);
        // Clearing the only flag, even one held above the bit set, brings length and words back to
        // 0; for out-of-range indexes toggle changes nothing, just as set did.
        l.Listens.toggle(listen);
        QVERIFY(!l.Listens.get(listen));
        QVERIFY(!Hears(l, s));
        QCOMPARE(l.Listens.length(), 0);
        QCOMPARE(l.Listens.words(), 0);
    }

    // Only one index above the bit set is kept: a later one replaces it, and clearing another
    // leaves it alone.
    void flagsKeepOneIndexBeyond() {
        // Trace: 5000 is held above the bit set; clearing 6000 leaves it alone; 7000 replaces it;
        // 3 sits in the bit set beside 7000; clearing 7000 leaves only 3, so length is 3 + 1 = 4.
        ChannelFlags f;
        f.set(5000, true);
        f.set(6000, false);
        QVERIFY(f.get(5000));
        f.set(7000, true);
        QVERIFY(f.get(7000) && !f.get(5000));
        f.set(3, true);
        QVERIFY(f.get(3) && f.get(7000));
        f.set(7000, false);
        QCOMPARE(f.length(), 4);
    }

    // Whatever a peer toggles, comparing two users' flags looks at a bounded number of words.
    void hearingCostIsBounded() {
        TsUser l, s;
        // Every index up to kMaxTableIndex is turned on. Because only one index above the bit set
        // survives, the cost stays within the bit set's words plus one.
        for (int c = 0; c <= kMaxTableIndex; ++c) {
            l.Listens.toggle(c);
            s.Talks.set(c, true);
        }
        QVERIFY(Hears(l, s));
        QVERIFY(HearingCost(l, s) <= ChannelFlags::kIndexes / 64 + 1);
        l.Listens.clear();
        s.Talks.clear();
        l.Listens.set(0, true);
        s.Talks.set(0, true);
        // With only index 0 set on each side the cost is exactly 2.
        QCOMPARE(HearingCost(l, s), 2);
    }

    // Users 1 to 4 all listen and talk on index 0. User 3 is made inactive and user 4 stops
    // listening, which leaves 2 as speaker 1's only other listener. Passing true adds the speaker
    // itself, first in the list. Speaker 9 is not in the table, so the list is empty.
    void candidatesSkipInactiveAndSelf() {
        TsUserTable users;
        for (int i = 1; i <= 4; ++i) {
            TsUser* u = users.grow(i);
            u->Active = true;
            u->Listens.set(0, true);
            u->Talks.set(0, true);
        }
        users.at(3)->Active = false;
        users.at(4)->Listens.set(0, false);
        QCOMPARE(Candidates(users, 1, false), std::vector<int32_t>({2}));
        QCOMPARE(Candidates(users, 1, true), std::vector<int32_t>({1, 2}));
        QVERIFY(Candidates(users, 9, true).empty()); // no such speaker
    }

    // Three speakers fill slots 0, 1 and 2 at ticks t1, t2 and t3. A fourth speaker arrives at
    // now, and evicted names the slot it should take.
    void assignSlotEvictsOldest_data() {
        QTest::addColumn<uint>("t1");
        QTest::addColumn<uint>("t2");
        QTest::addColumn<uint>("t3");
        QTest::addColumn<int>("evicted");
        QTest::addColumn<uint>("now");
        QTest::newRow("first oldest") << 100u << 200u << 300u << 0 << 400u;
        QTest::newRow("second oldest") << 200u << 100u << 300u << 1 << 400u;
        QTest::newRow("third oldest") << 300u << 200u << 100u << 2 << 400u;
        QTest::newRow("two share oldest") << 300u << 100u << 100u << 0 << 400u;
        QTest::newRow("all equal") << 100u << 100u << 100u << 0 << 400u;
        // The tick counter wrapped between the second and third assignments.
        QTest::newRow("across wrap") << 0xfffffff0u << 0xfffffff8u << 5u << 0 << 15u;
    }
    void assignSlotEvictsOldest() {
        QFETCH(uint, t1);
        QFETCH(uint, t2);
        QFETCH(uint, t3);
        QFETCH(int, evicted);
        QFETCH(uint, now);
        TsUser l;
        // The first three assignments fill the empty slots in order 0, 1, 2, whatever their ticks.
        QCOMPARE(AssignSlot(l, 11, t1), 0);
        QCOMPARE(AssignSlot(l, 12, t2), 1);
        QCOMPARE(AssignSlot(l, 13, t3), 2);
        QCOMPARE(AssignSlot(l, 14, now), evicted);
        QCOMPARE(l.SlotSpeaker[evicted], 14);
        QCOMPARE(l.SlotTick[evicted], now);
        // After the eviction exactly two of the first three speakers still hold a slot.
        int held = 0;
        for (int s : {11, 12, 13})
            held += SlotOf(l, s) >= 0;
        QCOMPARE(held, 2);
    }

    void releaseFreesFirstHeldSlot() {
        TsUser l;
        AssignSlot(l, 7, 1);
        AssignSlot(l, 8, 2);
        AssignSlot(l, 7, 3); // a lost end marker: the same speaker holds two slots
        // SlotOf finds the lowest slot held by speaker 7. ReleaseSlot frees that slot and returns
        // its index, leaving slot 2 in place.
        QCOMPARE(SlotOf(l, 7), 0);
        QCOMPARE(ReleaseSlot(l, 7), 0);
        QCOMPARE(SlotOf(l, 7), 2);
        // Releasing a speaker that holds no slot returns -1 and leaves slot 1 untouched.
        QCOMPARE(ReleaseSlot(l, 9), -1);
        QCOMPARE(l.SlotSpeaker[1], 8);
        QCOMPARE(AssignSlot(l, 9, 4), 0); // first free slot in order
    }

    void lossCountsSaturate() {
        // Adding 5 to one below the int32 maximum stops at the maximum instead of wrapping
        // negative.
        QCOMPARE(saturatingAdd(47, 3), 50);
        QCOMPARE(saturatingAdd(std::numeric_limits<int32_t>::max() - 1, 5),
                 std::numeric_limits<int32_t>::max());
    }
};

QTEST_GUILESS_MAIN(TestRouting)
#include "tst_routing.moc"

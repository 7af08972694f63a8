// Push to talk through the real capture handler: press, release tail, pressing again, mode
// switches with a pending lead-in, and how the hotkey is matched.

#include "audio/RecordingLink.h"
#include "audio/Transmitter.h"
#include "input/PushToTalk.h"

#include <QtTest>

using namespace korvel;
using korvel::test::FixedConnection;
using korvel::test::RecordingLink;

namespace {

// The hotkey for every Rig: stored as gKey1 and pressed and released through key().
constexpr uint8_t kKey = 0x39; // SPACE

// Wires one push-to-talk and transmitter pair to a recording link and scripted input. ptt is
// declared before tx because tx is built from it, and members are built in declaration order.
struct Rig {
    Options options;
    TransmitState state;
    VoiceState voiceState;
    RecordingLink link;
    FixedConnection connection;
    ScriptedInputState input;
    PushToTalk ptt{state, options, input, link, connection};
    Transmitter tx{state, voiceState, link, connection, ptt};
    int block = 0;
    QStringList perBlock;

    // Sets the hotkey, VOX range and codec rate first, then applies the transmit mode last. With
    // default options the mode is push to talk, which releaseTail relies on.
    Rig() {
        options.gKey1 = kKey;
        tx.gVoxRange.gVoxMin = -20000;
        tx.gVoxRange.gVoxMax = 20000;
        voiceState.gCodecBytesPerSec = 1625;
        tx.setVoxLevelSource(&options.TVoxLevel);
        ptt.ApplyTransmitMode();
    }
    // Each block is 65 bytes filled with its own block number, so tests can tell from link.voice
    // which blocks went out. perBlock[b - 1] holds what the link logged while block b was handled,
    // joined with spaces and empty if nothing.
    void feed(int count = 1, int32_t tapLevel = 0) {
        for (int i = 0; i < count; ++i) {
            ++block;
            tx.DSPInterfaceInBufferReady(QByteArray(65, static_cast<char>(block)), tapLevel);
            perBlock << link.take().join(QLatin1Char(' '));
        }
    }
    void key(bool down) { input.setKey(kKey, down); }
    // Sets RPTT and RVOX to opposite values, then reapplies so the change takes effect before the
    // next block.
    void mode(bool pushToTalk) {
        options.RPTT = pushToTalk;
        options.RVOX = !pushToTalk;
        ptt.ApplyTransmitMode();
    }
};

// The first ReadKeyboard fails and every later one reports kKey down. reads and acquires count the
// calls so the retry can be checked.
class FlakyInput : public IInputState {
public:
    bool Available() const override { return true; }
    bool ReadKeyboard(KeyboardState& k) override {
        ++reads;
        k.fill(0);
        if (reads == 1) return false;
        k[kKey] = 0x80;
        return true;
    }
    bool ReadMouse(MouseState& m) override {
        m.fill(0);
        return true;
    }
    void Acquire() override { ++acquires; }
    int reads = 0;
    int acquires = 0;
};

} // namespace

class TestPushToTalk : public QObject {
    Q_OBJECT
private slots:
    void releaseTail();
    void pressAgainInsideTail();
    void switchToPushToTalkWithLeadIn();
    void leadInKeptForNextVoiceActivation();
    void applyModeClosesOpenTransmission();
    void hotkeyMatching_data();
    void hotkeyMatching();
    void noInputDevicesNeverTalks();
    void failedReadRetriedOnce();
    void heldFromOutside();
};

void TestPushToTalk::releaseTail() {
    Rig rig;
    rig.key(true);
    rig.feed();
    QCOMPARE(rig.perBlock[0], QStringLiteral("ATG3/7 msgON3/7 BOL START V65"));
    rig.feed(4); // held through block 5
    rig.key(false);
    rig.feed(30); // released from block 6
    // The release block and the 18 after it still send; the 20th closes.
    for (int b = 2; b <= 24; ++b)
        QCOMPARE(rig.perBlock[b - 1], QStringLiteral("V65"));
    // Block 25 carries no voice, only the closing messages. From block 26 to block 35 nothing is
    // logged.
    QCOMPARE(rig.perBlock[24], QStringLiteral("EOL24 STOP RTG3/7 msgOFF3/7"));
    for (int b = 26; b <= rig.block; ++b)
        QCOMPARE(rig.perBlock[b - 1], QString());
    QVERIFY(!rig.ptt.gPttStopPending);
    QVERIFY(!rig.state.gPttTalking);
}

void TestPushToTalk::pressAgainInsideTail() {
    Rig rig;
    rig.key(true);
    rig.feed(5);
    rig.key(false);
    rig.feed(4); // blocks 6-9: in the tail
    rig.key(true);
    rig.feed(1); // block 10: pressed again
    // Pressing again in the tail repeats ATG and msgON but not BOL or START, so the open
    // transmission simply continues.
    QCOMPARE(rig.perBlock[9], QStringLiteral("ATG3/7 msgON3/7 V65"));
    rig.feed(4);
    rig.key(false);
    rig.feed(25); // released at block 15: closed by block 34
    // Release at block 15 plus the same 19 sending blocks puts the close at block 34.
    QCOMPARE(rig.perBlock[33], QStringLiteral("EOL33 STOP RTG3/7 msgOFF3/7"));
    const QString all = rig.perBlock.join(QLatin1Char(' '));
    // One transmission in all, with two attach messages but only one release.
    QCOMPARE(all.count(QLatin1String("BOL")), 1);
    QCOMPARE(all.count(QLatin1String("EOL")), 1);
    QCOMPARE(all.count(QLatin1String("ATG")), 2);
    QCOMPARE(all.count(QLatin1String("RTG")), 1);
}

void TestPushToTalk::switchToPushToTalkWithLeadIn() {
    Rig rig;
    rig.mode(false);
    rig.feed(10);
    // Ten blocks at level 0 never open voice activation and leave 390 bytes, six 65-byte blocks,
    // waiting as lead-in.
    QCOMPARE(rig.tx.gVoxPending.size(), 390);
    rig.mode(true);
    rig.key(true);
    rig.feed();
    // Push to talk sends the current block only, and the lead-in is gone with it.
    QCOMPARE(rig.perBlock.last(), QStringLiteral("ATG3/7 msgON3/7 BOL START V65"));
    // Block 11's bytes, not the lead-in.
    QCOMPARE(rig.link.voice.last(), QByteArray(65, static_cast<char>(11)));
    QVERIFY(rig.tx.gVoxPending.isEmpty());
}

void TestPushToTalk::leadInKeptForNextVoiceActivation() {
    Rig rig;
    rig.mode(false);
    rig.feed(10);
    rig.mode(true);
    // The lead-in stays at 390 bytes through five push-to-talk blocks with the key up.
    rig.feed(5); // push to talk, key up: the lead-in waits
    QCOMPARE(rig.tx.gVoxPending.size(), 390);
    rig.mode(false);
    rig.feed(1, 9000);
    // Level 9000 opens voice activation and sends the six waiting blocks at once. Unlike push to
    // talk, no ATG or msgON comes first.
    QCOMPARE(rig.perBlock.last(), QStringLiteral("BOL START V390"));
    // The oldest block went; blocks 6-10 and the new block 16 remain.
    QCOMPARE(rig.link.voice.last().left(65), QByteArray(65, static_cast<char>(6)));
    QCOMPARE(rig.link.voice.last().right(65), QByteArray(65, static_cast<char>(16)));
}

void TestPushToTalk::applyModeClosesOpenTransmission() {
    Rig rig;
    rig.key(true);
    rig.feed(3);
    rig.mode(false); // to voice activation while the key is held
    // Changing the mode doesn't close the transmission at once; the next block does.
    QVERIFY(rig.tx.gTransmitting);
    rig.feed();
    // The closing block carries no voice and no RTG or msgOFF.
    QCOMPARE(rig.perBlock.last(), QStringLiteral("EOL3 STOP"));
    QVERIFY(!rig.tx.gTransmitting);
}

// Two stored keys must both be down. A nonzero mouse setting replaces the keys. Key values outside
// 0 to 255 never match a held key, so 0x139 doesn't act as 0x39.
void TestPushToTalk::hotkeyMatching_data() {
    QTest::addColumn<int>("key1");
    QTest::addColumn<int>("key2");
    QTest::addColumn<int>("mouse");
    QTest::addColumn<QList<int>>("keysDown");
    QTest::addColumn<int>("buttonDown");
    QTest::addColumn<bool>("talks");
    QTest::newRow("one key") << 0x39 << 0 << 0 << QList<int>{0x39} << 0 << true;
    QTest::newRow("two keys, both") << 0x1D << 0x21 << 0 << QList<int>{0x1D, 0x21} << 0 << true;
    QTest::newRow("two keys, one") << 0x1D << 0x21 << 0 << QList<int>{0x1D} << 0 << false;
    QTest::newRow("second only") << 0x1D << 0x21 << 0 << QList<int>{0x21} << 0 << false;
    QTest::newRow("no key stored") << 0 << 0 << 0 << QList<int>{0x39} << 0 << false;
    QTest::newRow("mouse wins over key") << 0x39 << 0 << 1 << QList<int>{0x39} << 0 << false;
    QTest::newRow("mouse 1") << 0x39 << 0 << 1 << QList<int>{} << 1 << true;
    QTest::newRow("mouse 8") << 0 << 0 << 8 << QList<int>{} << 8 << true;
    QTest::newRow("other button") << 0 << 0 << 2 << QList<int>{} << 1 << false;
    // Mouse 9 matches neither button 8 nor the held key.
    QTest::newRow("mouse 9 is none") << 0x39 << 0 << 9 << QList<int>{0x39} << 8 << false;
    QTest::newRow("key beyond a byte") << 0x139 << 0 << 0 << QList<int>{0x39} << 0 << false;
    QTest::newRow("negative key") << -0xC7 << 0 << 0 << QList<int>{0x39} << 0 << false;
    QTest::newRow("second key beyond a byte") << 0x1D << 0x121 << 0 << QList<int>{0x1D, 0x21} << 0 << false;
    // A negative mouse value acts like none, so the held key decides.
    QTest::newRow("negative mouse: the keys count") << 0x39 << 0 << -1 << QList<int>{0x39} << 1 << true;
}

void TestPushToTalk::hotkeyMatching() {
    QFETCH(int, key1);
    QFETCH(int, key2);
    QFETCH(int, mouse);
    QFETCH(QList<int>, keysDown);
    QFETCH(int, buttonDown);
    QFETCH(bool, talks);
    Rig rig;
    rig.options.gKey1 = key1;
    rig.options.gKey2 = key2;
    rig.options.gMouse = mouse;
    for (int k : keysDown)
        rig.input.setKey(static_cast<uint8_t>(k), true);
    if (buttonDown) rig.input.setMouseButton(buttonDown, true);
    rig.feed();
    // gTransmitting after the single block tells whether the hotkey matched.
    QCOMPARE(rig.tx.gTransmitting, talks);
}

void TestPushToTalk::noInputDevicesNeverTalks() {
    Options options;
    options.gKey1 = kKey;
    TransmitState state;
    RecordingLink link;
    FixedConnection connection;
    ReleasedInputState input;
    PushToTalk ptt(state, options, input, link, connection);
    VoiceState voiceState;
    Transmitter tx(state, voiceState, link, connection, ptt);
    ptt.ApplyTransmitMode();
    for (int i = 0; i < 50; ++i)
        tx.DSPInterfaceInBufferReady(QByteArray(65, 'x'), 0);
    // With no devices and no hook set, 50 blocks produce nothing at all.
    QCOMPARE(link.log, QStringList());
    // The hook's report takes over when there are no devices.
    bool hookDown = true;
    // The lambda reads hookDown by reference each time it is called.
    ptt.setHookPressed([&] { return hookDown; });
    tx.DSPInterfaceInBufferReady(QByteArray(65, 'x'), 0);
    QCOMPARE(link.take(), QStringList({"ATG3/7", "msgON3/7", "BOL", "START", "V65"}));
}

void TestPushToTalk::failedReadRetriedOnce() {
    Options options;
    options.gKey1 = kKey;
    TransmitState state;
    RecordingLink link;
    FixedConnection connection;
    FlakyInput input;
    PushToTalk ptt(state, options, input, link, connection);
    KeyboardState k;
    MouseState m;
    // k starts as all 0xFF, so the 0 at index 0 after the call shows the second read overwrote the
    // whole buffer.
    k.fill(0xFF);
    ptt.ReadInputState(k, m);
    // One failed read leads to one Acquire and one more read, not a loop.
    QCOMPARE(input.acquires, 1);
    QCOMPARE(input.reads, 2);
    QCOMPARE(int(k[kKey]), 0x80);
    QCOMPARE(int(k[0]), 0);
}

void TestPushToTalk::heldFromOutside() {
    Rig rig;
    // A hold from a desktop key binding is the hotkey held, through the same tail.
    rig.ptt.setExternalHeld(true);
    rig.feed(3);
    QCOMPARE(rig.perBlock[0], QStringLiteral("ATG3/7 msgON3/7 BOL START V65"));
    rig.ptt.setExternalHeld(false);
    rig.feed(20);
    // Released at block 4, it sends through block 22 and closes at block 23, the same 19-block
    // tail as the real key.
    QCOMPARE(rig.perBlock[22], QStringLiteral("EOL22 STOP RTG3/7 msgOFF3/7"));
    // Down and up between two blocks still make one press, released at the next block.
    rig.ptt.setExternalHeld(true);
    rig.ptt.setExternalHeld(false);
    rig.feed(2);
    // Block 24 opens although the hold is already over. After block 25, gPttDown is clear and the
    // tail counter reads 19.
    QCOMPARE(rig.perBlock[23], QStringLiteral("ATG3/7 msgON3/7 BOL START V65"));
    QVERIFY(!rig.ptt.gPttDown);
    QCOMPARE(rig.state.gTalkTail, 19);
    // The real key and the outside hold together: both must let go.
    rig.feed(25);
    // The earlier tail has run out, so this press opens a fresh transmission.
    rig.ptt.setExternalHeld(true);
    rig.key(true);
    rig.feed();
    rig.ptt.setExternalHeld(false);
    rig.feed();
    // The real key is still down after the outside hold ends.
    QVERIFY(rig.ptt.gPttDown);
    rig.key(false);
    rig.feed();
    QVERIFY(!rig.ptt.gPttDown);
}

QTEST_GUILESS_MAIN(TestPushToTalk)
#include "tst_pushtotalk.moc"

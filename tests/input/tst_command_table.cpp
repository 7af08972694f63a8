// The command & control table: how a row's cells are parsed, how names are found, and every
// action through the real capture handler over real sockets (a server role and three clients on
// their own loopback addresses), with a scripted keyboard pressing and releasing the rows.

#include "audio/PortsOnlyAudio.h"
#include "audio/RecordingLink.h"
#include "audio/VoiceSession.h"
#include "common/TestPorts.h"
#include "core/ServerRole.h"
#include "core/client/ClientFakes.h"
#include "input/CommandTable.h"
#include "input/PushToTalk.h"

#include <QtTest>
#include <memory>

using namespace korvel;
using namespace korvel::test;

namespace {

// Scan codes of the keys the rows are bound to in these tests.
constexpr uint8_t kKeyA = 0x1E;
constexpr uint8_t kKeyB = 0x30;
constexpr uint8_t kLShift = 0x2A;
// Action texts must match these strings exactly; the parse rows show that a different capital
// letter gives action 0.
const QString kTransmit = QStringLiteral("while pressed, transmit to channels");
const QString kToggle = QStringLiteral("when pressed, toggle listening on channels");
const QString kSwitch = QStringLiteral("when pressed, switch to channel");
const QString kSayChannels = QStringLiteral("when pressed, say speech to channels");
const QString kSayPlayers = QStringLiteral("when pressed, say speech to players");

// Records what the table hands to the transmit link and passes it on to the real one.
class TeeLink : public ITransmitLink {
public:
    // Only the talk-target calls are recorded, so sent() shows the ATG/RTG and msgON/msgOFF steps;
    // voice, markers and talk state pass straight through.
    explicit TeeLink(ITransmitLink& next) : next_(next) {}
    void SendVoiceDatagram(const QByteArray& b) override { next_.SendVoiceDatagram(b); }
    void SendBeginMarker() override { next_.SendBeginMarker(); }
    void SendEndMarker(int32_t n) override { next_.SendEndMarker(n); }
    void SendTalkTargetOn(int32_t u, int32_t c) override {
        rec.SendTalkTargetOn(u, c);
        next_.SendTalkTargetOn(u, c);
    }
    void SendTalkTargetOff(int32_t u, int32_t c) override {
        rec.SendTalkTargetOff(u, c);
        next_.SendTalkTargetOff(u, c);
    }
    void SendTalkState(bool on) override { next_.SendTalkState(on); }
    void SendTalkTargetMessage(bool on, int32_t u, int32_t c) override {
        rec.SendTalkTargetMessage(on, u, c);
        next_.SendTalkTargetMessage(on, u, c);
    }
    RecordingLink rec;

private:
    ITransmitLink& next_;
};

// The user at the keys: a client with its voice session, push to talk (no hotkey) and the table.
struct Commander {
    // Members are built in declaration order and later ones take references to earlier ones, so
    // reordering them breaks the constructor.
    Options options;
    PortConfig ports;
    RecordingView view;
    ScriptedPrompt prompt;
    RecordingMessages messages;
    PortsOnlyAudio audio;
    RecordingSounds sounds;
    RecordingSpeech speech;
    ClientRole role;
    TransmitState state;
    VoiceSession session;
    ScriptedInputState input;
    PushToTalk ptt;
    // The table sends through this tee rather than through the session's link, so its talk-target
    // traffic is visible to the test.
    TeeLink link;
    CommandTable table;

    // Wires client, session, push to talk and table so each capture block runs through the
    // transmitter, which consults the table.
    Commander(const PortConfig& p, const QString& address)
        : ports(p), role(options, ports, view, prompt, messages, audio, sounds, speech),
          session(options, ports, state, audio.voice),
          ptt(state, options, input, session.link(), session.connection()), link(session.link()),
          table(state, link) {
        options.EIdentity = QStringLiteral("Cmd");
        // Each participant binds its own loopback address so the server can tell the three clients
        // apart.
        role.SetBindAddress(QHostAddress(address));
        session.setClient(&role);
        session.setPushToTalk(&ptt);
        // The transmitter checks the table on every block, which is how held keys and tails are
        // seen at all.
        session.transmitter().setCommandTable(&table);
        table.setClient(&role);
        ptt.ApplyTransmitMode();
        audio.session = &session;
        view.role = &role;
        view.options = &options;
        view.selected = ServerEntry{RecordingView::kEntryId, QStringLiteral("127.0.0.1"), QString()};
    }
    // The cells are parsed into the row's node only by ParseAll, so it must follow setting them.
    void addRow(uint8_t key, const QString& action, const QString& value) {
        CommandRow& r = table.AddRow();
        r.node.key1 = key;
        r.actionCell = action;
        r.valueCell = value;
        table.ParseAll();
    }
    // One capture block at the capture's pace (the server's datagram ports keep small buffers).
    void block() {
        session.BlockReady(QByteArray(65, 'c'), 0);
        // The wait lets the event loop deliver datagrams between blocks so the server's small
        // receive buffers do not overflow.
        QTest::qWait(8);
    }
    // A press spans exactly two blocks: one with the key down, then one with it up.
    void press(uint8_t key) {
        input.setKey(key, true);
        block();
        input.setKey(key, false);
        block();
    }
    // take() empties the record, so each call returns only what was sent since the previous one.
    QStringList sent() { return link.rec.take(); }
};

} // namespace

// Table logic is tested directly first, then end to end with a live server and three clients.
class TestCommandTable : public QObject {
    Q_OBJECT
private slots:
    void parseRow_data();
    void parseRow();
    void actionTexts();
    void findChannel_data();
    void findChannel();
    void findUser_data();
    void findUser();

    void init();
    void cleanup();
    void transmitToChannels_data();
    void transmitToChannels();
    void pressAgainInTail();
    void secondRowKeepsTransmissionOpen();
    void deletingHeldRowClosesTransmission();
    void toggleListening();
    void switchChannel_data();
    void switchChannel();
    void sayPhrase_data();
    void sayPhrase();
    void emptyActionRecordsKeyState();
    void twoKeyHotkey();

private:
    void joinAll();
    // Fresh per test: init fills these and cleanup frees them, clients before the server.
    PortConfig ports_;
    Options serverOptions_;
    std::unique_ptr<ServerRole> server_;
    std::unique_ptr<Commander> cmd_;
    std::unique_ptr<ClientFixture> bob_, carol_;
    // Channel ids as the server assigned them, found by name after joinAll.
    int32_t alpha_ = 0, bravo_ = 0;
    // The phrases each client was sent (msgSay): Cmd, Bob, Carol.
    QStringList heard_[3];
};

// --- Parsing and look-ups, no sockets -------------------------------------------------------

void TestCommandTable::parseRow_data() {
    // The number is the action's index, 1 to 5 in the order of CommandActionTexts, and 0 when the
    // text is empty or unknown.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("number");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("phrase");
    // A blank after a comma stays at the front of the next name.
    QTest::newRow("two channels") << kTransmit << "Alpha, Bravo" << 1 << QStringList{"Alpha", " Bravo"} << "";
    QTest::newRow("blank after last comma stays")
        << kToggle << " a ,b , " << 2 << QStringList{"a", "b", ""} << "";
    QTest::newRow("one channel") << kSwitch << "DEFAULT" << 3 << QStringList{"DEFAULT"} << "";
    // Names come before the first '='; the phrase after it loses its trailing blank.
    QTest::newRow("names and phrase")
        << kSayChannels << "Alpha=Attack now" << 4 << QStringList{"Alpha"} << "Attack now";
    // With no '=' the whole value is one name and the phrase is empty.
    QTest::newRow("phrase only") << kSayChannels << "Attack now" << 4 << QStringList{"Attack now"} << "";
    QTest::newRow("empty list") << kSayChannels << "=Attack now" << 4 << QStringList{} << "Attack now";
    // Only the first '=' splits, so "a=b" is the phrase.
    QTest::newRow("second = is phrase")
        << kSayPlayers << " bob , Carol = a=b " << 5 << QStringList{"bob", " Carol"} << "a=b";
    // With no action the value is still split into names.
    QTest::newRow("empty action") << ""
                                  << "Alpha" << 0 << QStringList{"Alpha"} << "";
    QTest::newRow("unknown action") << "While pressed, transmit to channels"
                                    << "x" << 0 << QStringList{"x"} << "";
    // Empty and blank values both give an empty list, not a list of one empty name.
    QTest::newRow("empty value") << kTransmit << "" << 1 << QStringList{} << "";
    QTest::newRow("blank value") << kTransmit << " " << 1 << QStringList{} << "";
}

void TestCommandTable::parseRow() {
    QFETCH(QString, action);
    QFETCH(QString, value);
    QFETCH(int, number);
    QFETCH(QStringList, names);
    QFETCH(QString, phrase);
    // The node starts with a phrase and names so the test can see that parsing replaces them
    // rather than appending.
    TCommandItemNode n;
    n.phrase = QStringLiteral("left over");
    n.names = QStringList{QStringLiteral("old")};
    ParseRow(action, value, n);
    QCOMPARE(n.action, number);
    // The raw value is kept unchanged beside the parsed parts.
    QCOMPARE(n.value, value);
    QCOMPARE(n.names, names);
    QCOMPARE(n.phrase, phrase);
}

void TestCommandTable::actionTexts() {
    // Index 0 is not an action, so TextOfAction and the list are offset by one.
    QCOMPARE(CommandActionTexts(), (QStringList{kTransmit, kToggle, kSwitch, kSayChannels, kSayPlayers}));
    QCOMPARE(TextOfAction(0), QString());
    // Indexes outside 1..5 give a null string.
    QCOMPARE(TextOfAction(6), QString());
    QCOMPARE(TextOfAction(-1), QString());
    QCOMPARE(TextOfAction(5), kSayPlayers);
    TCommandItemNode n;
    n.key1 = 0x1D;
    n.key2 = 0x21;
    // The hotkey cell joins key names with a blank; a missing second key still leaves the blank.
    QCOMPARE(HotkeyCellOf(n), QStringLiteral("LCONTROL F"));
    n.key2 = 0;
    QCOMPARE(HotkeyCellOf(n), QStringLiteral("LCONTROL "));
}

void TestCommandTable::findChannel_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("channel");
    // Names are found regardless of case and surrounding blanks on either side.
    QTest::newRow("exact") << "Alpha" << 1;
    QTest::newRow("case and blanks") << "  bRaVo\t" << 2;
    // Alpha and ALPHA both match; the lower id, 1, wins.
    QTest::newRow("lowest of two equal") << "alpha" << 1;
    QTest::newRow("stored name trimmed") << "charlie" << 3;
    // "root" maps to channel 0.
    QTest::newRow("root") << " root " << 0;
    // "Default" returns the second argument, here 7.
    QTest::newRow("default") << "Default" << 7;
    // An unknown or empty name falls back to 0, the root.
    QTest::newRow("unknown") << "Zulu" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestCommandTable::findChannel() {
    QFETCH(QString, name);
    QFETCH(int, channel);
    TcChannelTable t;
    t.grow(1)->Name = QStringLiteral("Alpha");
    t.grow(2)->Name = QStringLiteral("Bravo");
    t.grow(3)->Name = QStringLiteral(" Charlie ");
    t.grow(4)->Name = QStringLiteral("ALPHA");
    QCOMPARE(FindChannelIn(t, 7, name), channel);
}

void TestCommandTable::findUser_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("user");
    // Case-insensitive; with "Bob" at 2 and "bob" at 5 the lower id wins.
    QTest::newRow("mixed case") << "bOB" << 2;
    QTest::newRow("blanks") << " carol " << 3;
    QTest::newRow("lowest of two") << "BOB" << 2;
    // An unknown name gives the fallback passed in, here 9.
    QTest::newRow("unknown gives fallback") << "Zed" << 9;
}

void TestCommandTable::findUser() {
    QFETCH(QString, name);
    QFETCH(int, user);
    TcUserTable t;
    t.grow(2)->Name = QStringLiteral("Bob");
    t.grow(3)->Name = QStringLiteral("Carol");
    t.grow(5)->Name = QStringLiteral("bob");
    QCOMPARE(FindUserIn(t, name, 9), user);
}

// --- Over real sockets ---------------------------------------------------------------------

void TestCommandTable::init() {
    // The parsing and look-up cases above need no server.
    const QByteArray name = QTest::currentTestFunction();
    // The choice rests on the test function's name, so renaming a parse or look-up test makes it
    // start a server.
    if (name.startsWith("parse") || name.startsWith("find") || name == "actionTexts") return;
    // Eight free ports are chosen for this test's server and clients.
    ports_ = freePortPlan(8);
    server_ = std::make_unique<ServerRole>(serverOptions_, ports_, [] { return false; });
    // StartServer returns an empty string on success and an error text otherwise.
    QCOMPARE(server_->StartServer(), QString());
    joinAll();
}

void TestCommandTable::cleanup() {
    // Clients go before the server so their sockets close while the server still exists.
    cmd_.reset();
    bob_.reset();
    carol_.reset();
    server_.reset();
}

// Cmd, Bob and Carol join; Cmd makes the channels Alpha and Bravo; Bob goes into Alpha and Carol
// into Bravo.
void TestCommandTable::joinAll() {
    // Cmd is created first and is the one that makes the channels.
    cmd_ = std::make_unique<Commander>(ports_, QStringLiteral("127.0.0.2"));
    bob_ = std::make_unique<ClientFixture>(ports_, QStringLiteral("Bob"), QStringLiteral("127.0.0.3"));
    carol_ = std::make_unique<ClientFixture>(ports_, QStringLiteral("Carol"), QStringLiteral("127.0.0.4"));
    ClientRole* roles[3] = {&cmd_->role, &bob_->role, &carol_->role};
    for (int i = 0; i < 3; ++i) {
        heard_[i].clear();
        // Each said() signal is recorded under the speaker's index, 0 for Cmd, 1 for Bob and 2 for
        // Carol.
        connect(roles[i], &ClientRole::said, this, [this, i](const QString& text) { heard_[i] << text; });
    }
    bob_->select(QStringLiteral("127.0.0.1"));
    carol_->select(QStringLiteral("127.0.0.1"));
    cmd_->role.Connect();
    // Cmd's voice receive port must be active before the other clients connect.
    QTRY_VERIFY_WITH_TIMEOUT(cmd_->session.receivePortActive(2), 5000);
    bob_->role.Connect();
    carol_->role.Connect();
    // Each client must see all three users before channels are made.
    QTRY_VERIFY_WITH_TIMEOUT(
        cmd_->role.state().TcUser.count() >= 3 && carol_->role.state().TcUser.count() >= 3, 5000);
    cmd_->role.AddChannelNamed(QStringLiteral("Alpha"));
    cmd_->role.AddChannelNamed(QStringLiteral("Bravo"));
    QTRY_VERIFY_WITH_TIMEOUT(
        bob_->role.state().TcChannel.count() >= 2 && carol_->role.state().TcChannel.count() >= 2, 5000);
    // The 0 fallback makes a missing channel show up as id 0, which the next check rejects.
    alpha_ = FindChannelIn(cmd_->role.state().TcChannel, 0, QStringLiteral("Alpha"));
    bravo_ = FindChannelIn(cmd_->role.state().TcChannel, 0, QStringLiteral("Bravo"));
    QVERIFY(alpha_ > 0 && bravo_ > 0);
    bob_->role.JoinChannel(alpha_);
    carol_->role.JoinChannel(bravo_);
    // Waits until Cmd sees Bob in Alpha and Carol in Bravo, so later tests start from a known
    // layout.
    QTRY_VERIFY_WITH_TIMEOUT(cmd_->role.state().TcUser.at(bob_->role.state().OwnIndex)->Channel == alpha_ &&
                                 cmd_->role.state().TcUser.at(carol_->role.state().OwnIndex)->Channel ==
                                     bravo_,
                             5000);
}

void TestCommandTable::transmitToChannels_data() {
    QTest::addColumn<bool>("inAlpha");
    QTest::newRow("from the root") << false;
    QTest::newRow("from Alpha") << true;
}

// Pressing sends the datagram and the message for each channel; the transmission lasts while
// held and through the tail of 20 blocks counted from the release; at its end every channel but
// the current one is taken back.
void TestCommandTable::transmitToChannels() {
    QFETCH(bool, inAlpha);
    Commander& c = *cmd_;
    const int32_t me = c.role.state().OwnIndex;
    if (inAlpha) {
        c.role.JoinChannel(alpha_);
        QTRY_COMPARE_WITH_TIMEOUT(c.role.state().CurrentChannel, alpha_, 5000);
    }
    // The row's targets are Alpha and Bravo; with the key up, a block sends nothing and opens no
    // transmission.
    c.addRow(kKeyA, kTransmit, QStringLiteral("Alpha, Bravo"));
    c.block();
    QCOMPARE(c.sent(), QStringList());
    QVERIFY(!c.session.transmitter().gTransmitting);

    c.input.setKey(kKeyA, true);
    c.block();
    // The press block adds each target in listed order, one ATG and one msgON per channel.
    QCOMPARE(c.sent(), (QStringList{QStringLiteral("ATG%1/%2").arg(me).arg(alpha_),
                                    QStringLiteral("msgON%1/%2").arg(me).arg(alpha_),
                                    QStringLiteral("ATG%1/%2").arg(me).arg(bravo_),
                                    QStringLiteral("msgON%1/%2").arg(me).arg(bravo_)}));
    QVERIFY(c.state.gCommandTalking);
    const TsUser* onServer = server_->users().at(me);
    // The server must record both talk targets.
    QTRY_VERIFY_WITH_TIMEOUT(onServer->Talks.get(alpha_) && onServer->Talks.get(bravo_), 3000);
    for (int i = 0; i < 5; ++i)
        c.block();
    QVERIFY(c.session.transmitter().gTransmitting);

    c.input.setKey(kKeyA, false);
    // The release block and 18 more carry voice; the 20th block closes the transmission.
    for (int i = 0; i < 19; ++i) {
        c.block();
        QVERIFY2(c.session.transmitter().gTransmitting, qPrintable(QString::number(i)));
    }
    // 25 datagrams: the press block, 5 held blocks and 19 tail blocks.
    QCOMPARE(c.session.transmitter().gSentCount, 1 + 5 + 19);
    QCOMPARE(c.sent(), QStringList());
    c.block();
    QVERIFY(!c.session.transmitter().gTransmitting);
    QVERIFY(!c.state.gCommandTalking);
    QStringList off;
    // The current channel is not taken back, so from Alpha only Bravo is removed.
    if (!inAlpha)
        off << QStringLiteral("RTG%1/%2").arg(me).arg(alpha_)
            << QStringLiteral("msgOFF%1/%2").arg(me).arg(alpha_);
    off << QStringLiteral("RTG%1/%2").arg(me).arg(bravo_)
        << QStringLiteral("msgOFF%1/%2").arg(me).arg(bravo_);
    QCOMPARE(c.sent(), off);
    QTRY_VERIFY_WITH_TIMEOUT(!onServer->Talks.get(bravo_), 3000);
    QTRY_COMPARE_WITH_TIMEOUT(onServer->Talks.get(alpha_), inAlpha, 3000);
    // The server heard every voice datagram of it.
    QTRY_COMPARE_WITH_TIMEOUT(onServer->Received, 25, 3000);
    // Once closed, a further block sends nothing.
    c.block();
    QCOMPARE(c.sent(), QStringList());
}

// A press inside the tail opens the targets again and clears the tail, with no stop between.
void TestCommandTable::pressAgainInTail() {
    Commander& c = *cmd_;
    const int32_t me = c.role.state().OwnIndex;
    c.addRow(kKeyA, kTransmit, QStringLiteral("Bravo"));
    // Two datagrams, then 10 of the 20-block tail run before the key goes down again.
    c.press(kKeyA); // press block, then the release block
    c.sent();
    for (int i = 0; i < 10; ++i)
        c.block();
    c.input.setKey(kKeyA, true);
    c.block();
    // The new press repeats the target messages without an RTG or msgOFF between.
    QCOMPARE(c.sent(), (QStringList{QStringLiteral("ATG%1/%2").arg(me).arg(bravo_),
                                    QStringLiteral("msgON%1/%2").arg(me).arg(bravo_)}));
    for (int i = 0; i < 30; ++i)
        c.block();
    QVERIFY(c.session.transmitter().gTransmitting);
    // 2 + 10 + 1 + 30 = 43 datagrams with no gap: the transmission never closed.
    QCOMPARE(c.session.transmitter().gSentCount, 2 + 10 + 1 + 30);
}

// The transmit flag is shared by every transmit row. A row whose tail runs out while another
// row's key is still held must not cut that one off: the transmission ends, and both rows' targets
// are taken back, only once the held row's own tail has run out.
void TestCommandTable::secondRowKeepsTransmissionOpen() {
    Commander& c = *cmd_;
    const int32_t me = c.role.state().OwnIndex;
    c.addRow(kKeyA, kTransmit, QStringLiteral("Alpha"));
    c.addRow(kKeyB, kTransmit, QStringLiteral("Bravo"));
    c.input.setKey(kKeyA, true);
    c.block();
    // B is pressed and released while A stays held; B's 20-block tail runs out inside the next 40
    // blocks.
    c.press(kKeyB);
    c.sent();
    for (int i = 0; i < 40; ++i)
        c.block();
    QVERIFY(c.state.gCommandTalking);
    QVERIFY(c.session.transmitter().gTransmitting);
    // B's expired tail sends no take-back while A is held.
    QCOMPARE(c.sent(), QStringList());
    c.input.setKey(kKeyA, false);
    // A's own tail is 20 blocks counted from the release, as in transmitToChannels.
    for (int i = 0; i < 19; ++i)
        c.block();
    QVERIFY(c.session.transmitter().gTransmitting);
    c.block();
    QVERIFY(!c.session.transmitter().gTransmitting);
    // Both rows' targets come back in row order only when the transmission ends.
    QCOMPARE(c.sent(), (QStringList{QStringLiteral("RTG%1/%2").arg(me).arg(alpha_),
                                    QStringLiteral("msgOFF%1/%2").arg(me).arg(alpha_),
                                    QStringLiteral("RTG%1/%2").arg(me).arg(bravo_),
                                    QStringLiteral("msgOFF%1/%2").arg(me).arg(bravo_)}));
    const TsUser* onServer = server_->users().at(me);
    QTRY_VERIFY_WITH_TIMEOUT(!onServer->Talks.get(alpha_) && !onServer->Talks.get(bravo_), 3000);
}

// A transmit row deleted (or the table reloaded) while its key is held or its tail runs no
// longer holds the microphone open, and its channels are still taken back.
void TestCommandTable::deletingHeldRowClosesTransmission() {
    Commander& c = *cmd_;
    const int32_t me = c.role.state().OwnIndex;
    c.addRow(kKeyA, kTransmit, QStringLiteral("Bravo"));
    // A second, empty row keeps the table non-empty after the first row is deleted.
    c.addRow(0, QString(), QString());
    c.input.setKey(kKeyA, true);
    c.block();
    c.sent();
    // Deleting the held row clears the talking flag at once; the transmitter closes on the next
    // block.
    c.table.DeleteRows({0});
    QVERIFY(!c.state.gCommandTalking);
    c.block();
    QVERIFY(!c.session.transmitter().gTransmitting);
    QCOMPARE(c.sent(), (QStringList{QStringLiteral("RTG%1/%2").arg(me).arg(bravo_),
                                    QStringLiteral("msgOFF%1/%2").arg(me).arg(bravo_)}));
    // With no rows left at all the end of a transmission still takes the targets back.
    c.addRow(kKeyB, kTransmit, QStringLiteral("Alpha"));
    c.input.setKey(kKeyB, true);
    c.block();
    c.input.setKey(kKeyB, false);
    c.block();
    c.sent();
    // Clear happens during B's tail, and the next block still takes Alpha back.
    c.table.Clear();
    QVERIFY(!c.table.HasRows());
    c.block();
    QVERIFY(!c.session.transmitter().gTransmitting);
    QCOMPARE(c.sent(), (QStringList{QStringLiteral("RTG%1/%2").arg(me).arg(alpha_),
                                    QStringLiteral("msgOFF%1/%2").arg(me).arg(alpha_)}));
}

void TestCommandTable::toggleListening() {
    Commander& c = *cmd_;
    const int32_t me = c.role.state().OwnIndex;
    // "nowhere" is unknown and so names the root.
    c.addRow(kKeyA, kToggle, QStringLiteral("alpha ,BRAVO, nowhere"));
    const TsUser* onServer = server_->users().at(me);
    // A fresh client listens to the root, which the toggle then turns off.
    QVERIFY(onServer->Listens.get(0));
    c.press(kKeyA);
    // The unknown name is the root, whose listening goes off.
    QTRY_VERIFY_WITH_TIMEOUT(onServer->Listens.get(alpha_) && onServer->Listens.get(bravo_), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(!onServer->Listens.get(0), 3000);
    // Held down, nothing more; only the next press toggles again.
    c.input.setKey(kKeyA, true);
    for (int i = 0; i < 5; ++i)
        c.block();
    c.input.setKey(kKeyA, false);
    // Two presses in all, so Alpha and Bravo go back off.
    c.block();
    QTRY_VERIFY_WITH_TIMEOUT(!onServer->Listens.get(alpha_) && !onServer->Listens.get(bravo_), 3000);
    QVERIFY(!c.session.transmitter().gTransmitting);
    // Toggling sends no talk-target calls and opens no transmission.
    QCOMPARE(c.sent(), QStringList());
}

void TestCommandTable::switchChannel_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    // DEFAULT keeps the current channel, Bravo.
    QTest::newRow("DEFAULT stays") << "DEFAULT"
                                   << "Bravo";
    QTest::newRow("a channel by name") << " alpha "
                                       << "Alpha";
    // Switching does not split on commas, so "Alpha, Bravo" is one unknown name and gives the
    // root.
    QTest::newRow("the whole value is one name") << "Alpha, Bravo"
                                                 << "root";
    QTest::newRow("unknown name is the root") << "Nowhere"
                                              << "root";
    QTest::newRow("root") << "ROOT"
                          << "root";
}

void TestCommandTable::switchChannel() {
    QFETCH(QString, value);
    QFETCH(QString, expected);
    Commander& c = *cmd_;
    const int32_t me = c.role.state().OwnIndex;
    // Starting from Bravo and waiting until Bob sees Cmd there makes a move to Bravo or to the
    // root observable.
    c.role.JoinChannel(bravo_);
    QTRY_COMPARE_WITH_TIMEOUT(c.role.state().CurrentChannel, bravo_, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(bob_->role.state().TcUser.at(me)->Channel, bravo_, 5000);
    c.addRow(kKeyA, kSwitch, value);
    QSignalSpy moved(&bob_->role, &ClientRole::userMoved);
    c.press(kKeyA);
    // Bob receives exactly one move, even when the target equals the current channel.
    QTRY_COMPARE_WITH_TIMEOUT(moved.size(), 1, 3000);
    const int32_t want = expected == QLatin1String("Alpha")   ? alpha_
                         : expected == QLatin1String("Bravo") ? bravo_
                                                              : 0;
    QCOMPARE(moved[0][0].toInt(), me);
    // The move carries the user as argument 0 and the channel as argument 2.
    QCOMPARE(moved[0][2].toInt(), want);
    QTRY_COMPARE_WITH_TIMEOUT(c.role.state().CurrentChannel, want, 3000);
    QCOMPARE(server_->users().at(me)->Channel, want);
}

void TestCommandTable::sayPhrase_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("bob");   // in Alpha
    QTest::addColumn<QStringList>("carol"); // in Bravo
    QTest::addColumn<QStringList>("self");  // in Bravo too
    const QStringList none;
    const QStringList attack{QStringLiteral("Attack now")};
    // The phrase goes only to Alpha, so Bob hears it.
    QTest::newRow("channel: Alpha=Attack now")
        << kSayChannels << "Alpha=Attack now" << attack << none << none;
    // With no '=', the whole value is the phrase, sent to the current channel, which is Bravo.
    QTest::newRow("channel: Attack now, to current")
        << kSayChannels << "Attack now" << none << attack << attack;
    // An empty name list before '=' sends nothing.
    QTest::newRow("channel: =Attack now, nothing") << kSayChannels << "=Attack now" << none << none << none;
    // "default" is the current channel, Bravo, so Carol and Cmd hear it too.
    QTest::newRow("channel: two") << kSayChannels << "alpha, default = Attack now" << attack << attack
                                  << attack;
    QTest::newRow("channel: whole value to current")
        << kSayChannels << " Attack, now " << none << QStringList{" Attack, now "}
        << QStringList{" Attack, now "};
    QTest::newRow("player: mixed case") << kSayPlayers << "bOB=Attack now" << attack << none << none;
    QTest::newRow("player: two") << kSayPlayers << " BOB , carol= Attack now " << attack << attack << none;
    // An unknown player falls back to the sender itself.
    QTest::newRow("player: unknown, back to sender")
        << kSayPlayers << "Zed=Attack now" << none << none << attack;
    // With no list, the sender alone hears the phrase.
    QTest::newRow("player: no list, sender speaks it")
        << kSayPlayers << "Attack now" << none << none << attack;
    QTest::newRow("player: =Attack now, nothing") << kSayPlayers << "=Attack now" << none << none << none;
}

void TestCommandTable::sayPhrase() {
    QFETCH(QString, action);
    QFETCH(QString, value);
    QFETCH(QStringList, bob);
    QFETCH(QStringList, carol);
    QFETCH(QStringList, self);
    Commander& c = *cmd_;
    c.role.JoinChannel(bravo_);
    QTRY_COMPARE_WITH_TIMEOUT(c.role.state().CurrentChannel, bravo_, 5000);
    c.addRow(kKeyA, action, value);
    // A second row sends a marker to both channels afterwards: once it has arrived everywhere,
    // whatever the first row sent has too.
    c.addRow(kKeyB, kSayChannels, QStringLiteral("alpha,bravo=sync"));
    c.press(kKeyA);
    c.press(kKeyB);
    bob << QStringLiteral("sync");
    carol << QStringLiteral("sync");
    self << QStringLiteral("sync");
    QTRY_COMPARE_WITH_TIMEOUT(heard_[1], bob, 3000);
    QTRY_COMPARE_WITH_TIMEOUT(heard_[2], carol, 3000);
    QTRY_COMPARE_WITH_TIMEOUT(heard_[0], self, 3000);
    // Saying sends no talk-target calls through the link.
    QCOMPARE(c.sent(), QStringList());
}

// A row without an action fires nothing, but its key state is kept: a later parse that gives it
// an action does not make a key already held count as a new press.
void TestCommandTable::emptyActionRecordsKeyState() {
    Commander& c = *cmd_;
    c.addRow(kKeyA, QString(), QStringLiteral("bob=hello"));
    c.input.setKey(kKeyA, true);
    // The key stays held across 3 blocks with no action, yet the row still records it as down.
    for (int i = 0; i < 3; ++i)
        c.block();
    QVERIFY(c.table.rows()[0].node.down);
    QVERIFY(!c.session.transmitter().gTransmitting);
    c.table.row(0).actionCell = kSayPlayers;
    // Parsing in an action while the key is held must not fire, because the stored down state is
    // kept.
    c.table.ParseAll();
    c.block();
    c.input.setKey(kKeyA, false);
    c.block();
    QVERIFY(!c.table.rows()[0].node.down);
    c.press(kKeyA);
    // Bob hears "hello" once, from the fresh press only.
    QTRY_COMPARE_WITH_TIMEOUT(heard_[1], QStringList{QStringLiteral("hello")}, 3000);
    QCOMPARE(c.sent(), QStringList());
}

// Both keys of a two-key hotkey must be down; the second alone does nothing.
void TestCommandTable::twoKeyHotkey() {
    Commander& c = *cmd_;
    c.addRow(kKeyA, kSayPlayers, QStringLiteral("bob=two"));
    c.table.row(0).node.key2 = kLShift;
    // Shift alone and A alone both fire nothing.
    c.press(kLShift);
    c.press(kKeyA);
    c.input.setKey(kLShift, true);
    // With Shift held, pressing A fires "two".
    c.press(kKeyA);
    c.input.setKey(kLShift, false);
    c.block();
    // The sync row shows that nothing else reached Bob after "two".
    c.addRow(kKeyB, kSayPlayers, QStringLiteral("bob=sync"));
    c.press(kKeyB);
    QTRY_COMPARE_WITH_TIMEOUT(heard_[1], (QStringList{QStringLiteral("two"), QStringLiteral("sync")}), 3000);
}

// No GUI objects are needed, so the test runs on a core application.
QTEST_GUILESS_MAIN(TestCommandTable)
#include "tst_command_table.moc"

// The Options dialog over a real store in a private XDG_CONFIG_HOME, with recording stand-ins
// for the audio path, the actions OK applies and the hotkey capture.
#include "forms/UOptions.h"
#include "settings/FormSettings.h"
#include "settings/OptionsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDial>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace korvel;

namespace {

struct FakeServices : IOptionsServices {
    // Three entries, so record indices 1 and 2 both exist for the device-switching test.
    QStringList record{"Line In", "USB Wave In Mic", "DirectSound Capture"};
    QStringList directPlay{"Primary Sound Driver", "Headset"};
    QStringList wavePlay{"Wave Out Speakers"};
    QList<int32_t> codecs{1, 2, 3};
    QList<int32_t> boosts;
    int mixerOn = 0;
    int mixerOff = 0;
    QList<int> speakerVolumes;

    QStringList RecordDevices() override { return record; }
    // The play list depends on the back end: two entries under DirectX and one under Wave. This is
    // how tests see the play combo refilled when RDirectX and RWave toggle.
    QStringList PlayDevices(bool directX) override { return directX ? directPlay : wavePlay; }
    bool CodecAvailable(int32_t level) override { return codecs.contains(level); }
    void ApplyMicrophoneBoost(int32_t boost) override { boosts.append(boost); }
    // Counts each activation and returns true, since the counter is at least 1 after the
    // increment.
    bool ActivateMixer() override { return ++mixerOn > 0; }
    void DeactivateMixer() override { ++mixerOff; }
    // Only the speaker line reports a level (70). Every other line gets nullopt, which the dialog
    // shows as a disabled slider, as MicrophoneVolume is in boostAndMixerActAtOnce.
    std::optional<int> MixerVolume(MixerLine line) override {
        return line == MixerLine::Speakers ? std::optional<int>(70) : std::nullopt;
    }
    // Only speaker writes are kept; writes to other lines are dropped.
    void SetMixerVolume(MixerLine line, int v) override {
        if (line == MixerLine::Speakers) speakerVolumes.append(v);
    }
};

// Logs the actions OK triggers in call order, so tests can compare the exact sequence.
struct FakeActions : IOptionsActions {
    QStringList calls;
    void ApplyTransmitMode() override { calls << "ApplyTransmitMode"; }
    void ApplyVoice() override { calls << "ApplyVoice"; }
    void ActivateSpeech() override { calls << "ActivateSpeech"; }
};

// Records a key as its name and scan code, the way the real capture will.
struct FakeCapture : IHotkeyCapture {
    // Qt key codes of each KeyDown, in order. Tests count them to see which presses reached the
    // capture.
    QList<int> keys;
    int mouse = 0;
    void KeyDown(const QKeyEvent& e, Options& o) override {
        keys.append(e.key());
        // Tab and any other key write two different fixed values, so tests can tell which key last
        // wrote the model. gKey2 and gMouse are cleared so a key replaces an earlier mouse
        // binding.
        o.gKey1 = e.key() == Qt::Key_Tab ? 0x0F : 0x21;
        o.gKey2 = 0;
        o.gMouse = 0;
        o.EDIHotKey = e.key() == Qt::Key_Tab ? QStringLiteral("TAB ") : QStringLiteral("F ");
    }
    // Ignored; only KeyDown changes the model.
    void KeyPress(const QKeyEvent&, Options&) override {}
    // Reached by a click in the hotkey box. It sets the mouse binding and label but leaves gKey1
    // as it was, so after Cancel the test can check both gKey1 and gMouse against the confirmed
    // key binding.
    void MouseOverBox(Options& o) override {
        ++mouse;
        o.gMouse = 1;
        o.EDIHotKey = QStringLiteral("MOUSE1");
    }
};

// The lambda captures w and h by value, so the returned source stays valid after this call
// returns.
ScreenSource screenOf(int w, int h) {
    return [w, h] { return ScreenInfo{QRect(0, 0, w, h)}; };
}

} // namespace

// Each test builds its own dialog over the members below. init gives them fresh values and a fresh
// config directory before every test function and data row, so the store read at creation starts
// empty unless a test saves first.
class TestOptions : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> home_;
    // The model the dialog edits live; tests read it directly to check edits and restores.
    Options model_;
    FakeServices services_;
    FakeActions actions_;
    FakeCapture capture_;

    std::unique_ptr<TFOptions> makeDialog(ScreenSource screen = screenOf(1280, 1024)) {
        auto d = std::make_unique<TFOptions>(model_, services_, actions_, nullptr, std::move(screen));
        d->setHotkeyCapture(&capture_);
        return d;
    }
    // Finds a control by object name and aborts the run with qFatal if it is absent, so a renamed
    // control fails loudly instead of being dereferenced as null.
    template <class W> static W* child(TFOptions& d, const char* name) {
        W* w = d.findChild<W*>(QLatin1String(name));
        if (!w) qFatal("no control %s", name);
        return w;
    }
    // Reads the same ini file the dialog writes, under the FOptions group. A key never written
    // comes back as an invalid QVariant, which tests use to tell "not saved yet" from a stored
    // false.
    QVariant stored(const QString& key) const {
        QSettings s(FormSettings::defaultFilePath(), QSettings::IniFormat);
        return s.value(QStringLiteral("FOptions/") + key);
    }

private slots:
    void init() {
        home_ = std::make_unique<QTemporaryDir>();
        QVERIFY(home_->isValid());
        // Set before any dialog exists, so the settings path resolves inside the temporary
        // directory and no test touches the real user config.
        qputenv("XDG_CONFIG_HOME", home_->path().toLocal8Bit());
        // Reassigning the members drops state left by the previous test, such as logged calls or a
        // narrowed codec list.
        model_ = Options{};
        services_ = FakeServices{};
        actions_ = FakeActions{};
        capture_ = FakeCapture{};
    }
    // Destroying the QTemporaryDir removes the directory with the settings file in it.
    void cleanup() { home_.reset(); }

    // First run over an empty store: layout, captions, control defaults, and the saving and mixer
    // effects of creating and showing the dialog.
    void controlsAsDesigned() {
        auto d = makeDialog();
        QCOMPARE(d->windowTitle(), QStringLiteral("Options"));
        QCOMPARE(d->size(), QSize(376, 449));
        QVERIFY(!d->isCompact());
        auto* pages = child<QTabWidget>(*d, "PageControl");
        // Seven pages, the last with an empty caption. That page is hidden once the dialog is
        // shown.
        QCOMPARE(pages->count(), 7);
        const QStringList captions{"General", "Preferences", "Audio", "Volume", "Speech", "Server", ""};
        for (int i = 0; i < pages->count(); ++i)
            QCOMPARE(pages->tabText(i), captions[i]);
        QCOMPARE(child<QLineEdit>(*d, "EIdentity")->text(), QStringLiteral("Player"));
        QVERIFY(child<QRadioButton>(*d, "RPTT")->isChecked());
        QCOMPARE(child<QRadioButton>(*d, "RVOX")->text(), QStringLiteral("Voice Activated"));
        QVERIFY(child<QCheckBox>(*d, "CSound")->isChecked());
        QVERIFY(child<QCheckBox>(*d, "CShowVersion")->isChecked());
        QVERIFY(!child<QCheckBox>(*d, "CShowPacketLoss")->isChecked());
        QCOMPARE(child<QCheckBox>(*d, "CServer")->text(),
                 QStringLiteral("Always activate the server upon startup"));
        auto* vox = child<QSlider>(*d, "TVoxLevel");
        QCOMPARE(vox->minimum(), 0);
        QCOMPARE(vox->maximum(), 100);
        QCOMPARE(vox->value(), 10);
        QCOMPARE(vox->tickInterval(), 10);
        QVERIFY(child<QRadioButton>(*d, "RDirectX")->isChecked());
        QVERIFY(child<QCheckBox>(*d, "CTweak1")->isChecked());
        QCOMPARE(child<QCheckBox>(*d, "CLowLatency")->text(), QStringLiteral("Low-latency playback"));
        QVERIFY(!child<QCheckBox>(*d, "CLowLatency")->isChecked());
        QCOMPARE(child<QCheckBox>(*d, "CSuppressNoise")->text(), QStringLiteral("Suppress background noise"));
        QVERIFY(!child<QCheckBox>(*d, "CSuppressNoise")->isChecked());
        auto* wheel = child<QDial>(*d, "WVolume1");
        QCOMPARE(wheel->minimum(), 1);
        QCOMPARE(wheel->maximum(), 8);
        QCOMPARE(wheel->value(), 1);
        QVERIFY(child<QRadioButton>(*d, "CFemale")->isChecked());
        QVERIFY(child<QCheckBox>(*d, "CSpeakConnect")->isChecked());
        QCOMPARE(child<QLineEdit>(*d, "EPassword")->echoMode(), QLineEdit::Password);
        QCOMPARE(child<QLineEdit>(*d, "EAdminPassword")->echoMode(), QLineEdit::Password);
        QVERIFY(child<QRadioButton>(*d, "RCodec1")->isChecked());
        QCOMPARE(child<QRadioButton>(*d, "RCodec3")->text(), QStringLiteral("Medium Compression (13kbps)"));
        QCOMPARE(child<QDateTimeEdit>(*d, "DLastMsg")->dateTime(),
                 QDateTime(QDate(1980, 1, 1), QTime(12, 0)));
        // These controls are only required to exist; their initial state is not pinned here.
        for (const char* name : {"EDIHotKey", "CMinimized", "RWave", "CDSWaveIn", "CPCMConvert", "CRecord",
                                 "CPlay", "CSpeech", "CMale1", "CMale2", "RCodec2"})
            QVERIFY2(d->findChild<QWidget*>(QLatin1String(name)), name);

        // Creation fills the lists, picks the defaults, and saves at once.
        QCOMPARE(child<QComboBox>(*d, "CPlay")->count(), 2);
        QCOMPARE(stored("gRecord").toInt(), 0); // loaded as "never stored" = 0 after the default pick
        // gMouse is already stored before any OK, which shows that creation itself wrote the
        // store.
        QVERIFY(stored("gMouse").isValid());

        // Showing switches the mixer on exactly once and hiding switches it off exactly once, as
        // the fake's counters show.
        d->show();
        QVERIFY(!pages->isTabVisible(6));
        QCOMPARE(pages->currentIndex(), 0);
        QCOMPARE(services_.mixerOn, 1);
        d->hide();
        QCOMPARE(services_.mixerOff, 1);
    }

    // Runs the same checks through the bottom OK and the side OK.
    void okSavesAndApplies_data() {
        QTest::addColumn<QString>("ok");
        QTest::newRow("bottom OK") << "BOK";
        QTest::newRow("side OK") << "BOK2";
    }
    void okSavesAndApplies() {
        QFETCH(QString, ok);
        auto d = makeDialog();
        d->show();
        auto* identity = child<QLineEdit>(*d, "EIdentity");
        identity->clear();
        QTest::keyClicks(identity, QStringLiteral("Ace"));
        // Edits reach the model as they are made, but the store stays untouched until OK, as the
        // invalid CServer/Checked read below shows.
        QCOMPARE(model_.EIdentity, QStringLiteral("Ace")); // live in the model
        child<QCheckBox>(*d, "CServer")->click();
        QVERIFY(model_.CServer);
        child<QRadioButton>(*d, "RVOX")->click();
        QVERIFY(!model_.RPTT);
        child<QLineEdit>(*d, "EPassword")->setText(QStringLiteral("s3cret"));
        QVERIFY(!stored("CServer/Checked").isValid());

        d->findChild<QPushButton*>(ok)->click();
        QVERIFY(!d->isVisible());
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(stored("EIdentity/Text").toString(), QStringLiteral("Ace"));
        QCOMPARE(stored("CServer/Checked").toBool(), true);
        QCOMPARE(stored("RVOX/Checked").toBool(), true);
        QCOMPARE(stored("RPTT/Checked").toBool(), false);
        // OK also stores the window geometry, seen through the Left key.
        QVERIFY(stored("Left").isValid());
        // The voice was not touched, so OK applies the transmit mode and speech but not the voice.
        QCOMPARE(actions_.calls, (QStringList{"ApplyTransmitMode", "ActivateSpeech"}));

        // A fresh Options loaded through OptionsStore gets the password back, so it round-trips
        // without the test reading its raw key.
        Options back;
        OptionsStore::load(back);
        QCOMPARE(back.EPassword, QStringLiteral("s3cret"));
    }

    // The empty row means pressing Escape instead of clicking a button.
    void cancelRestores_data() {
        QTest::addColumn<QString>("cancel");
        QTest::newRow("bottom Cancel") << "BCancel";
        QTest::newRow("side Cancel") << "BCancel2";
        QTest::newRow("Escape") << "";
    }
    void cancelRestores() {
        QFETCH(QString, cancel);
        auto d = makeDialog();
        d->show();
        auto* hotkey = child<QLineEdit>(*d, "EDIHotKey");
        // Record F and confirm it.
        QTest::keyClick(hotkey, Qt::Key_F);
        // The fake wrote "F " on KeyDown, and the box shows it.
        QCOMPARE(hotkey->text(), QStringLiteral("F "));
        // Confirming the F binding gives the later cancel a saved state to return to.
        child<QPushButton>(*d, "BOK")->click();
        QCOMPARE(stored("EDIHotKey/Text").toString(), QStringLiteral("F "));
        QCOMPARE(stored("gKey1").toInt(), 0x21);

        // Change the hotkey and more, then cancel.
        d->show();
        // A click in the box goes to MouseOverBox, which sets gMouse and the MOUSE1 label.
        QTest::mouseClick(hotkey, Qt::LeftButton);
        QCOMPARE(hotkey->text(), QStringLiteral("MOUSE1"));
        QCOMPARE(model_.gMouse, 1);
        child<QCheckBox>(*d, "CSound")->click();
        QVERIFY(!model_.CSound);
        child<QSlider>(*d, "TVoxLevel")->setValue(77);
        QCOMPARE(model_.TVoxLevel, 77);
        // Cleared so the final check proves that cancelling ran no actions.
        actions_.calls.clear();
        // Escape is sent to an ordinary edit box, because the hotkey box would capture it as a
        // key.
        if (cancel.isEmpty())
            QTest::keyClick(child<QLineEdit>(*d, "EIdentity"), Qt::Key_Escape);
        else
            d->findChild<QPushButton*>(cancel)->click();
        QVERIFY(!d->isVisible());
        // Cancel restores both model and widgets to the last confirmed values: the F binding with
        // gMouse 0, sound on, and vox level 10.
        QCOMPARE(hotkey->text(), QStringLiteral("F "));
        QCOMPARE(model_.EDIHotKey, QStringLiteral("F "));
        QCOMPARE(model_.gKey1, 0x21);
        QCOMPARE(model_.gMouse, 0);
        QVERIFY(model_.CSound);
        QVERIFY(child<QCheckBox>(*d, "CSound")->isChecked());
        QCOMPARE(child<QSlider>(*d, "TVoxLevel")->value(), 10);
        QCOMPARE(model_.TVoxLevel, 10);
        QVERIFY(actions_.calls.isEmpty());
    }

    void tabGoesToHotkeyCapture() {
        auto d = makeDialog();
        d->show();
        // Focus checks need a really exposed window; QTRY_VERIFY then polls until focus arrives.
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        auto* hotkey = child<QLineEdit>(*d, "EDIHotKey");
        hotkey->setFocus();
        QTRY_VERIFY(hotkey->hasFocus());
        // In the hotkey box, Tab is captured instead of moving focus: focus stays and the fake
        // records Key_Tab.
        QTest::keyClick(hotkey, Qt::Key_Tab);
        QVERIFY(hotkey->hasFocus());
        QCOMPARE(capture_.keys, QList<int>{Qt::Key_Tab});
        QCOMPARE(hotkey->text(), QStringLiteral("TAB "));
        QCOMPARE(model_.gKey1, 0x0F);
        // The box keeps every key, Escape too: the dialog stays open.
        QTest::keyClick(hotkey, Qt::Key_Escape);
        QVERIFY(d->isVisible());
        QCOMPARE(capture_.keys.size(), 2);
        // Elsewhere Tab moves on as usual.
        auto* identity = child<QLineEdit>(*d, "EIdentity");
        identity->setFocus();
        QTRY_VERIFY(identity->hasFocus());
        QTest::keyClick(identity, Qt::Key_Tab);
        // The key count is still 2, so presses in other controls never reach the capture.
        QVERIFY(!identity->hasFocus());
        QCOMPARE(capture_.keys.size(), 2);
    }

    // The stored choice is codec 3, while the back end offers only 1 and 2.
    void missingCodecDisabledButStillSelected() {
        {
            // Saved in its own scope before the dialog exists, so creation loads it from the
            // store.
            Options o;
            o.RCodec1 = false;
            o.RCodec3 = true;
            OptionsStore::save(o);
        }
        services_.codecs = {1, 2};
        auto d = makeDialog();
        d->show();
        auto* codec3 = child<QRadioButton>(*d, "RCodec3");
        // The unavailable codec is disabled yet stays checked. It still gives the model codec
        // level 3, and OK writes it back unchanged.
        QVERIFY(!codec3->isEnabled());
        QVERIFY(codec3->isChecked());
        QVERIFY(child<QRadioButton>(*d, "RCodec1")->isEnabled());
        QVERIFY(child<QRadioButton>(*d, "RCodec2")->isEnabled());
        QCOMPARE(model_.codecLevel(), 3);
        child<QPushButton>(*d, "BOK")->click();
        QCOMPARE(stored("RCodec3/Checked").toBool(), true);
    }

    // A height of 480 must give the compact layout and 600 the normal one. The width is picked
    // from the height in the test body.
    void compactOnSmallScreen_data() {
        QTest::addColumn<int>("screenHeight");
        QTest::addColumn<bool>("compact");
        QTest::newRow("640x480") << 480 << true;
        QTest::newRow("800x600") << 600 << false;
    }
    void compactOnSmallScreen() {
        QFETCH(int, screenHeight);
        QFETCH(bool, compact);
        auto d = makeDialog(screenOf(screenHeight == 480 ? 640 : 800, screenHeight));
        QCOMPARE(d->isCompact(), compact);
        auto* pages = child<QTabWidget>(*d, "PageControl");
        auto* sideOk = child<QPushButton>(*d, "BOK2");
        auto* sideCancel = child<QPushButton>(*d, "BCancel2");
        auto* ok = child<QPushButton>(*d, "BOK");
        d->show();
        if (compact) {
            // The compact dialog ends 10 pixels right of the side OK and 20 pixels below the
            // pages. It fits the screen and leaves the bottom OK outside its rect.
            QCOMPARE(d->width(), sideOk->geometry().right() + 1 + 10);
            QCOMPARE(d->height(), pages->geometry().bottom() + 1 + 20);
            QVERIFY(d->height() <= screenHeight);
            QVERIFY(d->rect().contains(sideOk->geometry()));
            QVERIFY(d->rect().contains(sideCancel->geometry()));
            QVERIFY(!d->rect().contains(ok->geometry()));
            // The side buttons work.
            child<QCheckBox>(*d, "CMinimized")->click();
            // The side OK saves just like the bottom one.
            QTest::mouseClick(sideOk, Qt::LeftButton);
            QVERIFY(!d->isVisible());
            QCOMPARE(stored("CMinimized/Checked").toBool(), true);
        } else {
            QCOMPARE(d->size(), QSize(376, 449));
            QVERIFY(d->rect().contains(ok->geometry()));
            // In the normal layout the side buttons start at or past the right edge, so they are
            // out of view.
            QVERIFY(sideOk->geometry().left() >= d->width());
        }
    }

    // Each row picks a voice, then confirms or cancels. It states whether ApplyVoice must run and
    // which voice must end up checked and in the model.
    void voiceChoice_data() {
        QTest::addColumn<QString>("voice");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<QString>("storedVoice");
        QTest::newRow("other voice, Cancel") << "CMale1" << false << false << "CFemale";
        QTest::newRow("other voice, OK") << "CMale2" << true << true << "CMale2";
        // Clicking the voice already chosen still counts as a change and is applied on OK.
        QTest::newRow("same voice, OK") << "CFemale" << true << true << "CFemale";
    }
    void voiceChoice() {
        QFETCH(QString, voice);
        QFETCH(bool, confirm);
        QFETCH(bool, applied);
        QFETCH(QString, storedVoice);
        auto d = makeDialog();
        d->show();
        d->findChild<QRadioButton*>(voice)->click();
        // VoiceChanged is true after any voice click, even on the same voice.
        QVERIFY(d->VoiceChanged());
        child<QPushButton>(*d, confirm ? "BOK" : "BCancel")->click();
        QCOMPARE(actions_.calls.contains("ApplyVoice"), applied);
        if (applied) // the voice before speech is activated again
            QCOMPARE(actions_.calls, (QStringList{"ApplyTransmitMode", "ApplyVoice", "ActivateSpeech"}));
        QVERIFY(d->findChild<QRadioButton*>(storedVoice)->isChecked());
        QCOMPARE(model_.CFemale, storedVoice == "CFemale");
        QCOMPARE(model_.CMale2, storedVoice == "CMale2");
        // Showing again forgets the click.
        d->show();
        QVERIFY(!d->VoiceChanged());
        actions_.calls.clear();
        // After the re-show, a plain OK must not apply the voice again.
        child<QPushButton>(*d, "BOK")->click();
        QVERIFY(!actions_.calls.contains("ApplyVoice"));
    }

    // Switching between DirectX and Wave refills the play list from the back end and moves the
    // record choice, and the model follows at once.
    void backEndRefillsDevices() {
        auto d = makeDialog();
        auto* record = child<QComboBox>(*d, "CRecord");
        auto* play = child<QComboBox>(*d, "CPlay");
        auto* dsWaveIn = child<QCheckBox>(*d, "CDSWaveIn");
        d->show();
        QVERIFY(dsWaveIn->isEnabled());
        // Changing the record combo writes gRecord into the model immediately.
        record->setCurrentIndex(1);
        QCOMPARE(model_.gRecord, 1);
        child<QRadioButton>(*d, "RWave")->click();
        // CDSWaveIn is enabled only while DirectX is chosen.
        QVERIFY(!dsWaveIn->isEnabled());
        QCOMPARE(play->count(), 1);
        QCOMPARE(play->currentText(), QStringLiteral("Wave Out Speakers"));
        QCOMPARE(record->currentIndex(), 1); // "WAVE IN" when not DirectX
        child<QRadioButton>(*d, "RDirectX")->click();
        QVERIFY(dsWaveIn->isEnabled());
        QCOMPARE(record->currentIndex(), 2); // "DIRECT" first under DirectX
        // The model follows the moved record index: 1 under Wave becomes 2 under DirectX.
        QCOMPARE(model_.gRecord, 2);
        QCOMPARE(play->count(), 2);
        // After the refill under DirectX, the play choice is index 0.
        QCOMPARE(model_.gPlay, 0);
        child<QPushButton>(*d, "BOK")->click();
        QCOMPARE(stored("gRecord").toInt(), 2);
        // Showing with "Wave" stored keeps the capture box disabled.
        child<QRadioButton>(*d, "RWave")->click();
        // Confirming Wave stores it, so the next show starts from Wave.
        child<QPushButton>(*d, "BOK")->click();
        d->show();
        QVERIFY(!dsWaveIn->isEnabled());
    }

    // A stored record index of 7 lies past the three fake devices, while play index 1 is in range.
    void storedDeviceBeyondListSelectsNothing() {
        {
            Options o;
            o.gRecord = 7;
            o.gPlay = 1;
            OptionsStore::save(o);
        }
        auto d = makeDialog();
        // The out-of-range record index leaves its combo with no selection (-1) and writes -1 into
        // the model. The in-range play index 1 is kept in both.
        QCOMPARE(child<QComboBox>(*d, "CRecord")->currentIndex(), -1);
        QCOMPARE(child<QComboBox>(*d, "CPlay")->currentIndex(), 1);
        QCOMPARE(model_.gRecord, -1);
        QCOMPARE(model_.gPlay, 1);
    }

    // Boost and mixer changes reach the services when they are made, not on OK.
    void boostAndMixerActAtOnce() {
        auto d = makeDialog();
        d->show();
        // Turning the dial to 5 calls ApplyMicrophoneBoost(5) once and updates the model.
        child<QDial>(*d, "WVolume1")->setValue(5);
        QCOMPARE(services_.boosts, QList<int32_t>{5});
        QCOMPARE(model_.WVolume1, 5);
        auto* speakers = child<QSlider>(*d, "PlayControlVolume");
        QVERIFY(speakers->isEnabled());
        QCOMPARE(speakers->value(), 70);
        // The microphone slider is disabled because the fake reports no level for that line.
        QVERIFY(!child<QSlider>(*d, "MicrophoneVolume")->isEnabled());
        speakers->setValue(40);
        QCOMPARE(services_.speakerVolumes, QList<int>{40});
        // Cancel undoes the stored boost, not what already reached the capture chain.
        child<QPushButton>(*d, "BCancel")->click();
        // After Cancel the model's boost is back to 1, the value it had when shown.
        QCOMPARE(model_.WVolume1, 1);
    }
};

// QTEST_MAIN creates the application and runs each private slot with init and cleanup around it.
// The moc include is needed because the Q_OBJECT class lives in this source file.
QTEST_MAIN(TestOptions)
#include "tst_options.moc"

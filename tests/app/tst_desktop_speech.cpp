// A desktop copy that hosts and joins its own server says its name as it joins, on its own
// playback device; confirming the Options dialog after a voice click switches the voice, and
// Cancel leaves it.

#include "app/DesktopApp.h"
#include "audio/WavIo.h"
#include "common/DesktopCopies.h"
#include "common/TestPorts.h"
#include "forms/UOptions.h"
#include "input/Speech.h"
#include "input/SpeechPlayer.h"

#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace korvel;
using namespace korvel::test;

class TestDesktopSpeech : public QObject {
    Q_OBJECT

    QTemporaryDir config_;

private slots:
    void initTestCase() {
        QVERIFY(config_.isValid());
        // Settings go to a temporary folder, so the copy starts from default options and the
        // default voice, whatever the user's own settings hold.
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    }

    void announcesItsOwnJoinAndSwitchesVoices() {
        auto c = makeDesktopCopy(freePortPlan(), {});
        Options& o = c->app->options();
        o.EIdentity = QStringLiteral("Ann");
        o.CSound = false;
        o.EDIHotKey = QStringLiteral("F12");
        QVERIFY(c->app->StartUp());
        Speech* speech = c->app->speech();
        // The speech engine gets ready some time after StartUp returns, so readiness is polled for
        // up to ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(speech->gSpeechReady, 10000);
        QCOMPARE(speech->selectedVoice(), QByteArray("en-us+f3"));

        c->w()->BHost->click();
        QVERIFY(c->app->serverListening());
        // Both spies exist before the join, so the announcement made as the copy joins is counted.
        QSignalSpy idle(c->app->speechPlayer(), &SpeechPlayer::idle);
        QSignalSpy spoken(speech, &Speech::spoken);
        QVERIFY(joinLoopback(c.get(), QStringLiteral("127.0.0.2")));
        // The player going idle marks the spoken line as played, after which its playback file is
        // read.
        QVERIFY(idle.wait(10000));
        QCOMPARE(spoken.size(), 1);
        QCOMPARE(spoken.at(0).at(0).toString(), QStringLiteral("Ann has connected"));
        const auto file =
            WavIo::readPcmFile(QDir(c->audio.path()).filePath(QStringLiteral("DSWaveOutSpeech.wav")));
        QVERIFY(file);
        QCOMPARE(int(file->first.samplesPerSec), SpeechEngine::SampleRate);
        const auto* s = reinterpret_cast<const int16_t*>(file->second.constData());
        const qsizetype n = file->second.size() / 2;
        int peak = 0;
        for (qsizetype i = 0; i < n; ++i)
            peak = std::max(peak, std::abs(int(s[i])));
        // Samples are read as 16-bit values; a peak above 3000 tells speech from silence, and the
        // sample count must exceed half a second at the engine's rate.
        QVERIFY(peak > 3000);
        QVERIFY(n > SpeechEngine::SampleRate / 2);

        // The Options dialog: a voice click and Cancel change nothing; a click and OK switch.
        auto* options = c->w()->findChild<TFOptions*>();
        QVERIFY(options);
        options->findChild<QRadioButton*>(QStringLiteral("CMale1"))->click();
        // reject() is the dialog's Cancel: the click on CMale1 is dropped and the voice stays
        // en-us+f3.
        options->reject();
        QCOMPARE(speech->selectedVoice(), QByteArray("en-us+f3"));
        options->findChild<QRadioButton*>(QStringLiteral("CMale2"))->click();
        options->accept();
        QCOMPARE(speech->selectedVoice(), QByteArray("en-us+m7"));
        // The switch to the new voice finishes later; the engine must settle and then be ready
        // again.
        QTRY_VERIFY_WITH_TIMEOUT(speech->settledNow(), 10000);
        QVERIFY(speech->gSpeechReady);

        c->w()->close();
    }
};

QTEST_MAIN(TestDesktopSpeech)
#include "tst_desktop_speech.moc"

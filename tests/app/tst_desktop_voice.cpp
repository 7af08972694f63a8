// Three copies of the desktop program in one process: one hosts, two join it from their own
// loopback addresses and talk by voice activation, each from a capture file. Each listener's
// tree shows the talker with the talking image while the talk lasts, the level meter follows
// the capture, and what was heard reaches the listener's playback file.

#include "app/DesktopApp.h"
#include "audio/WavIo.h"
#include "common/DesktopCopies.h"
#include "common/TestPorts.h"
#include "core/ClientRole.h"
#include "forms/ImageList.h"
#include "forms/TreeEntry.h"
#include "forms/UMain.h"
#include "voice/ClientVoice.h"

#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QtEndian>
#include <cmath>

using namespace korvel;
using namespace korvel::test;

namespace {

// Peak magnitude of a 16-bit PCM WAV file; -1 when it cannot be read.
int peakOf(const QString& path) {
    const auto file = WavIo::readPcmFile(path);
    if (!file) return -1;
    const auto* s = reinterpret_cast<const int16_t*>(file->second.constData());
    int peak = 0;
    for (qsizetype i = 0; i < file->second.size() / 2; ++i)
        peak = std::max(peak, std::abs(int(s[i])));
    return peak;
}

} // namespace

class TestDesktopVoice : public QObject {
    Q_OBJECT

    using Copy = DesktopCopy;

    QTemporaryDir config_;
    PortConfig plan_;
    std::vector<std::unique_ptr<Copy>> copies_;

    // A copy with its own lock folder and file devices; `capture` feeds its microphone.
    Copy* start(const QString& capture) {
        auto c = makeDesktopCopy(plan_, capture);
        Options& o = c->app->options();
        o.EDIHotKey = QStringLiteral("F12");
        o.RPTT = false;
        o.RVOX = true;
        o.CSound = false;
        if (!c->app->StartUp()) return nullptr;
        copies_.push_back(std::move(c));
        return copies_.back().get();
    }

    static bool join(Copy* c, const QString& from) { return joinLoopback(c, from); }
    static bool talking(Copy* listener, const QString& name) { return showsTalking(listener, name); }

private slots:
    void initTestCase() {
        QVERIFY(config_.isValid());
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        plan_ = freePortPlan();
    }

    void cleanupTestCase() {
        for (auto& c : copies_)
            c->w()->close();
        copies_.clear();
    }

    void twoCopiesTalkThroughAThird() {
        Copy* host = start({});
        QVERIFY(host);
        host->w()->BHost->click();
        QVERIFY(host->app->serverListening());

        // Bea joins first and speaks late; Ann joins second and speaks early, so the two talks
        // never overlap whatever the join times.
        const QString annFile = config_.filePath(QStringLiteral("ann.wav"));
        const QString beaFile = config_.filePath(QStringLiteral("bea.wav"));
        QVERIFY(writeToneFile(annFile, 1.5, 1.5));
        QVERIFY(writeToneFile(beaFile, 7.0, 1.5));
        Copy* bea = start(beaFile);
        QVERIFY(bea);
        bea->app->options().EIdentity = QStringLiteral("Bea");
        QVERIFY(join(bea, QStringLiteral("127.0.0.3")));
        Copy* ann = start(annFile);
        QVERIFY(ann);
        ann->app->options().EIdentity = QStringLiteral("Ann");
        QVERIFY(join(ann, QStringLiteral("127.0.0.2")));
        QTRY_VERIFY_WITH_TIMEOUT(entryOf(bea, "Ann") && entryOf(ann, "Bea"), 10000);
        QVERIFY(!talking(bea, "Ann"));

        int annMeter = 0;
        connect(ann->app->voice(), &ClientVoice::levelChanged, this,
                [ann, &annMeter] { annMeter = std::max(annMeter, ann->w()->MMLevel1->value()); });

        // Ann's tone: Bea sees her talk, then stop.
        QTRY_VERIFY_WITH_TIMEOUT(talking(bea, "Ann"), 10000);
        QVERIFY(!talking(ann, "Bea"));
        QTRY_VERIFY_WITH_TIMEOUT(!talking(bea, "Ann"), 10000);
        QVERIFY(annMeter > 8000); // the meter followed the half-scale tone

        // Bea's tone: Ann sees her talk, then stop.
        QTRY_VERIFY_WITH_TIMEOUT(talking(ann, "Bea"), 15000);
        QVERIFY(!talking(bea, "Ann"));
        QTRY_VERIFY_WITH_TIMEOUT(!talking(ann, "Bea"), 10000);

        // Each heard the other on playback chain 1. The files are complete once the devices
        // have stopped.
        ann->app->disconnectClient();
        bea->app->disconnectClient();
        QTRY_VERIFY_WITH_TIMEOUT(!ann->app->client()->IsConnected() && !bea->app->client()->IsConnected(),
                                 10000);
        const QString out =
            ann->app->options().RDirectX ? QStringLiteral("DSWaveOut1.wav") : QStringLiteral("WaveOut1.wav");
        QVERIFY2(peakOf(QDir(ann->audio.path()).filePath(out)) > 4000, "Ann heard Bea");
        QVERIFY2(peakOf(QDir(bea->audio.path()).filePath(out)) > 4000, "Bea heard Ann");

        // The window saves the level range the capture handler learned.
        const Transmitter& t = ann->app->voice()->session().transmitter();
        QCOMPARE(&ann->w()->voxRange(), &t.gVoxRange);
        QCOMPARE(ann->w()->voxRange().gVoxMax, t.gVoxRange.gVoxMax);
        QVERIFY(t.gVoxRange.gVoxMax > 8000);
    }
};

QTEST_MAIN(TestDesktopVoice)
#include "tst_desktop_voice.moc"

// The chains of a connection over the file backend: codec choice, buffer sizes, the output
// fallbacks and their messages, the capture rate fallback, default devices, chain events.
#include "FaultyCodecs.h"
#include "audio/AudioChains.h"
#include "audio/DeviceLists.h"
#include "audio/WavIo.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstring>

using namespace korvel;

namespace {
// Test double for the message sink. It keeps every text AudioChains would show, so a test can
// assert the exact messages or that none appeared.
struct RecordingMessages : IMessages {
    QStringList shown;
    void Inform(const QString& text) override { shown << text; }
};

// One AudioChains wired over a file backend in a temporary directory. The constructor reads dir,
// codecs, options, messages and voice, so these must stay declared above system and chains, since
// C++ initializes members in declaration order.
struct Fixture {
    // Builds the backend spec "file:<dir>,fast<extra>". extra appends further backend options such
    // as ",refuse=44100", and dirOverride replaces the temporary directory, for example with a
    // missing path so that every output open fails.
    explicit Fixture(const QString& extra = {}, const QString& dirOverride = {})
        : system(AudioSystem::files(QStringLiteral("file:") +
                                    (dirOverride.isEmpty() ? dir.path() : dirOverride) +
                                    QStringLiteral(",fast") + extra)),
          chains(*system, codecs, options, messages, voice) {}
    QTemporaryDir dir;
    std::unique_ptr<AudioSystem> system;
    // Handed to the CodecManager below, so a test can make codecs missing, unusable or without a
    // suggested format before opening playback.
    test::FaultyCodecs faults;
    CodecManager codecs{faults};
    Options options;
    RecordingMessages messages;
    VoiceState voice;
    AudioChains chains;
};
} // namespace

// Each private slot is a test; a slot ending in _data supplies the rows that QFETCH reads in the
// slot of the same name.
class TestChains : public QObject {
    Q_OBJECT
private slots:
    // Direct outputs hold about 50 ms of encoded data: GSM 1625 / 20 = 81.25 gives 81, level 1 600
    // / 20 = 30, level 2 1075 / 20 = 53.75 gives 53. The decoder path holds 50 ms of 8000 Hz
    // 16-bit PCM, 8000 × 2 / 20 = 800.
    void bufferSizes_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("directX");
        QTest::addColumn<bool>("convert");
        QTest::addColumn<bool>("suggestionBroken");
        QTest::addColumn<int>("perSec");
        QTest::addColumn<int>("outBuffer");
        QTest::addColumn<int>("capture");
        // Wave plays encoded formats directly; DirectX takes PCM only and falls to the decoder.
        QTest::newRow("gsm wave direct") << 3 << false << false << false << 1625 << 81 << 972;
        QTest::newRow("opus1 wave direct") << 1 << false << false << false << 600 << 30 << 1020;
        QTest::newRow("opus2 wave direct") << 2 << false << false << false << 1075 << 53 << 1007;
        QTest::newRow("gsm wave decoder") << 3 << false << true << false << 1625 << 800 << 1024;
        QTest::newRow("gsm directx falls to decoder") << 3 << true << false << false << 1625 << 800 << 1024;
        // Without a suggestion the format stays PCM, so the byte rate is 8000 × 2 = 16000 and the
        // output buffer is the PCM size, 800.
        QTest::newRow("no suggestion wave") << 3 << false << false << true << 16000 << 800 << 800;
        QTest::newRow("no suggestion directx direct") << 3 << true << false << true << 16000 << 800 << 800;
        QTest::newRow("no suggestion decoder") << 1 << true << true << true << 16000 << 800 << 1024;
    }
    // Applies the row's options and fault, then opens playback. It checks that no message
    // appeared, then checks the byte rate and the PCM choice, that all three chain outputs share
    // one buffer size, and the capture buffer size.
    void bufferSizes() {
        QFETCH(int, level);
        QFETCH(bool, directX);
        QFETCH(bool, convert);
        QFETCH(bool, suggestionBroken);
        QFETCH(int, perSec);
        QFETCH(int, outBuffer);
        QFETCH(int, capture);
        Fixture f;
        f.options.RDirectX = directX;
        f.options.RWave = !directX;
        f.options.CPCMConvert = convert;
        f.faults.suggestionBroken = suggestionBroken;
        f.chains.OpenPlayback(level);
        QCOMPARE(f.messages.shown, QStringList());
        QCOMPARE(f.voice.gCodecBytesPerSec, perSec);
        // codecFormat is PCM exactly when the suggestion was broken.
        QCOMPARE(f.chains.codecFormat.isPcm(), suggestionBroken);
        for (int k = 1; k <= 3; ++k)
            QCOMPARE(f.chains.ChainOutput(k)->bufferSize(), outBuffer);
        QCOMPARE(f.chains.CaptureComponent()->bufferSize(), capture);
        // A successful open leaves both output methods enabled.
        QVERIFY(f.chains.RDirectXEnabled && f.chains.RWaveEnabled);
        // The test start of chain 1 reported its start; its stop left the flag set.
        QVERIFY(f.voice.gChainOneStarted);
        QVERIFY(f.chains.ChainOutput(1)->isOpen());
        // Open, the GSM output cuts its buffer to whole blocks.
        if (level == 3 && !directX && !convert && !suggestionBroken)
            QCOMPARE(f.chains.ChainOutput(1)->effectiveBufferSize(), 65);
        f.chains.StopAudio();
        QVERIFY(!f.voice.gChainOneStarted);
    }

    // Both rows open GSM at 8000 Hz into a directory that does not exist, so every variant of the
    // chosen method fails and one message names that method.
    void allVariantsFail_data() {
        QTest::addColumn<bool>("directX");
        QTest::addColumn<QString>("message");
        QTest::newRow("directx") << true << QStringLiteral("Unable to play sound on DirectX using 8000Hz");
        QTest::newRow("wave") << false
                              << QStringLiteral("Unable to play sound on the wave device using 8000Hz");
    }
    void allVariantsFail() {
        QFETCH(bool, directX);
        QFETCH(QString, message);
        Fixture f({}, QStringLiteral("/nonexistent/korvel-no-such-dir"));
        f.options.RDirectX = directX;
        f.options.RWave = !directX;
        f.chains.OpenPlayback(3);
        QCOMPARE(f.messages.shown, QStringList{message});
        // Only the failed method's enable flag is cleared; the other stays set.
        QCOMPARE(f.chains.RDirectXEnabled, !directX);
        QCOMPARE(f.chains.RWaveEnabled, directX);
        // The next OpenPlayback enables both again before trying.
        f.messages.shown.clear();
        f.chains.OpenPlayback(3);
        // The second attempt fails the same way and adds exactly one message.
        QCOMPARE(f.messages.shown.size(), 1);
    }

    // The playback message lets other events run; when the link drops meanwhile, the stop that
    // came with it holds: no ports, no capture, no output left open afterwards.
    void stopWhileAMessageIsShownHolds() {
        // Counts port activations; deactivation resets the count, so zero at the end means no
        // activation outlived the stop.
        struct CountingPorts : VoicePorts {
            int active = 0;
            void ActivatePorts() override { ++active; }
            void DeactivatePorts() override { active = 0; }
        } ports;
        Fixture f({}, QStringLiteral("/nonexistent/korvel-no-such-dir"));
        // Calls StopAudio from inside Inform, as handling a link drop while the message is shown
        // would. StartAudio must therefore cope with being stopped before it returns.
        struct StopOnMessage : IMessages {
            AudioChains* chains = nullptr;
            QStringList shown;
            void Inform(const QString& text) override {
                shown << text;
                chains->StopAudio();
            }
        } messages;
        // A second AudioChains on the fixture's system and codecs, built with the stopping message
        // sink in place of the fixture's.
        AudioChains chains(*f.system, f.codecs, f.options, messages, f.voice);
        messages.chains = &chains;
        chains.setVoicePorts(&ports);
        chains.StartAudio(3);
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(ports.active, 0);
        QVERIFY(!chains.CaptureComponent()->isOpen());
        for (int k = 1; k <= 3; ++k)
            QVERIFY(!chains.ChainOutput(k)->isOpen());
    }

    // With the faults marked unusable, OpenPlayback shows MsgNoAcm and leaves chain 1 closed.
    void noAcm() {
        Fixture f;
        f.faults.unusable = true;
        f.chains.OpenPlayback(3);
        QCOMPARE(f.messages.shown, QStringList{AudioChains::MsgNoAcm});
        QVERIFY(!f.chains.ChainOutput(1)->isOpen());
    }

    // With the GSM tag missing, StartAudio at level 3 shows MsgNoCodec and opens neither capture
    // nor chain 1.
    void startAudioCodecMissing() {
        Fixture f;
        f.faults.missing.insert(WaveFormat::TagGsm610);
        f.chains.StartAudio(3);
        QCOMPARE(f.messages.shown, QStringList{AudioChains::MsgNoCodec});
        QVERIFY(!f.chains.CaptureComponent()->isOpen());
        QVERIFY(!f.chains.ChainOutput(1)->isOpen());
    }

    // The ",refuse=44100" backend option makes the capture open fail at 44100 Hz; the chains then
    // retry at 8000 Hz without a message.
    void captureFallsBackTo8000Silently() {
        Fixture f(QStringLiteral(",refuse=44100"));
        f.chains.StartAudio(3);
        QCOMPARE(f.messages.shown, QStringList());
        QVERIFY(f.chains.CaptureComponent()->isOpen());
        QCOMPARE(f.chains.CaptureComponent()->sampleRate(), 8000);
        // Blocks flow at the codec's size from the 8000 Hz capture too.
        QSignalSpy blocks(f.chains.DSPInterfaceIn(), &DSPInterfaceIn::BufferReady);
        QVERIFY(blocks.wait(5000));
        // 65 bytes is one GSM block.
        QCOMPARE(blocks.first().first().toByteArray().size(), 65);
        f.chains.StopAudio();
    }

    // With both rates refused only capture fails, so the single message is MsgNoCapture.
    void captureRefusedEntirely() {
        Fixture f(QStringLiteral(",refuse=44100,refuse=8000"));
        f.chains.StartAudio(1);
        QCOMPARE(f.messages.shown, QStringList{AudioChains::MsgNoCapture});
        QVERIFY(f.chains.ChainOutput(1)->isOpen()); // playback unaffected
    }

    // Writes one second of a 400 Hz tone at 44100 Hz, amplitude 8000, into capture.wav in the
    // backend directory for capture to read. It then starts level 2 and checks the 43-byte blocks
    // and the level tap's peak.
    void captureEncodesFileAndTapMeasures() {
        Fixture f;
        std::vector<int16_t> s(44100);
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = int16_t(8000 * std::sin(2 * M_PI * 400 * double(i) / 44100));
        QVERIFY(
            WavIo::writeFile(f.dir.filePath("capture.wav"), WaveFormat::pcm(44100),
                             QByteArray(reinterpret_cast<const char*>(s.data()), qsizetype(s.size() * 2))));
        f.options.WVolume1 = 8; // 8000 x 8 saturates: the tap sees full scale
        int loudest = 0;
        connect(f.chains.MMVox(), &MMVox::LevelChanged, this,
                [&loudest](int l) { loudest = std::max(loudest, std::abs(l)); });
        f.chains.StartAudio(2);
        QSignalSpy blocks(f.chains.DSPInterfaceIn(), &DSPInterfaceIn::BufferReady);
        // Waiting for ten blocks makes the size check cover more than the first block.
        QTRY_VERIFY_WITH_TIMEOUT(blocks.size() >= 10, 5000);
        for (const auto& b : blocks)
            QCOMPARE(b.first().toByteArray().size(), 43);
        // Saturated samples reach 32767, so a peak above 30000 shows the boost was applied.
        QTRY_VERIFY_WITH_TIMEOUT(loudest > 30000, 5000);
        // Moving the wheel acts at once.
        f.options.WVolume1 = 1;
        f.chains.ApplyMicrophoneBoost();
        // The new volume, 16384 for boost 1, reads back at once without restarting capture.
        QCOMPARE(f.chains.Volume1()->volume(), 16384);
        f.chains.StopAudio();
    }

    // Feeds one second of GSM, 1625 bytes or 25 blocks of 65, through chain 2's loader, in pieces
    // as large as the output asks for. more turns false with the last byte, which must end
    // playback with Stopped while the output stays open.
    void chainPullsLoaderUntilMoreIsFalse() {
        Fixture f;
        f.options.RDirectX = false;
        f.options.RWave = true;
        f.chains.OpenPlayback(3);
        QByteArray data(1625, '\0'); // one second of GSM blocks (all zero bytes)
        int pos = 0;
        f.chains.DSPInterfaceOut(2)->setLoader([&](uint8_t* d, int cap, int& filled, bool& more) {
            const int n = std::min(cap, int(data.size()) - pos);
            memcpy(d, data.constData() + pos, size_t(n));
            pos += n;
            filled = n;
            more = pos < data.size();
        });
        AudioOutput* out = f.chains.ChainOutput(2);
        QSignalSpy started(out, &AudioOutput::Started), stopped(out, &AudioOutput::Stopped);
        // Started has already been emitted when Start returns.
        QVERIFY(out->Start());
        QCOMPARE(started.size(), 1);
        QVERIFY(stopped.wait(5000));
        QCOMPARE(pos, 1625);
        QVERIFY(out->isOpen());
        // An empty first fill fails the start and closes the output.
        QSignalSpy closed(out, &AudioOutput::Closed);
        // pos is already 1625, so the first pull fills 0 bytes with more false.
        QVERIFY(!out->Start());
        QCOMPARE(closed.size(), 1);
        f.chains.StopAudio();
        QFile file(f.dir.filePath("WaveOut2.wav"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // 320 16-bit samples for each of the 25 blocks: 25 × 320 × 2 = 16000 bytes, one second at
        // 8000 Hz. The failed start adds nothing.
        QCOMPARE(WavIo::readHeader(file)->dataBytes, qint64(25 * 320 * 2));
    }

    // A restart right after a stop (a new phrase cutting the last one off) loses nothing it
    // pulls, though the device thread may still be writing the buffer it had.
    void restartAfterStopKeepsEveryPull() {
        // Hands out 32000 bytes of 0x11, two seconds of 16-bit mono at 8000 Hz, and counts
        // everything it gives; more turns false at the end.
        struct Source : BufferLoader {
            qint64 pulled = 0;
            WaveFormat deliveredFormat() const override { return WaveFormat::pcm(8000); }
            void LoadBuffer(uint8_t* d, int cap, int& filled, bool& more) override {
                // Taking the minimum with what remains keeps the total at exactly 32000.
                filled = int(std::min<qint64>(cap, 32000 - pulled));
                memset(d, 0x11, size_t(filled));
                pulled += filled;
                more = pulled < 32000;
            }
        } source;
        QTemporaryDir dir;
        auto system = AudioSystem::files(QStringLiteral("file:") + dir.path()); // paced, as a device
        CodecManager codecs;
        AudioOutput out(QStringLiteral("Restart"), DeviceKind::Wave, *system, codecs);
        out.setSource(&source);
        // Four buffers of 800 bytes, 50 ms each at 8000 Hz 16-bit.
        out.setBufferSize(800);
        out.setNumBuffers(4);
        QVERIFY(out.Start());
        // More than six buffers pulled means the four-buffer queue has been refilled before the
        // stop.
        QTRY_VERIFY_WITH_TIMEOUT(source.pulled > 6 * 800, 5000);
        out.Stop();
        // Bytes pulled from here on belong to the restarted run.
        const qint64 beforeRestart = source.pulled;
        QSignalSpy stopped(&out, &AudioOutput::Stopped);
        QVERIFY(out.Start());
        QVERIFY(stopped.wait(10000));
        out.Close();
        QFile file(dir.filePath("Restart.wav"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const qint64 written = WavIo::readHeader(file)->dataBytes;
        // The file also holds audio from before the restart, so only a lower bound is checked:
        // every byte pulled after the restart must have reached it.
        QVERIFY2(written >= source.pulled - beforeRestart,
                 qPrintable(QStringLiteral("%1 of %2").arg(written).arg(source.pulled - beforeRestart)));
    }

    // A paced loader answers "nothing yet, ask again" with 0 bytes and more: an output that
    // may wait keeps playing and asks again; one that may not stops there, as always.
    void pacedLoaderWaits_data() {
        // blocksPlayed counts the 65-byte answers that reach the file.
        QTest::addColumn<bool>("directX");
        QTest::addColumn<bool>("mayWait");
        QTest::addColumn<int>("blocksPlayed");
        QTest::newRow("wave direct, waits") << false << true << 3;
        QTest::newRow("directx decoder, waits") << true << true << 3;
        // Without waiting, the first 0-byte answer ends playback, so only one block plays.
        QTest::newRow("wave direct, may not wait") << false << false << 1;
    }
    void pacedLoaderWaits() {
        QFETCH(bool, directX);
        QFETCH(bool, mayWait);
        QFETCH(int, blocksPlayed);
        Fixture f;
        f.options.RDirectX = directX;
        f.options.RWave = !directX;
        f.chains.OpenPlayback(3);
        // A block, two waits, a block, a wait, a block, the end.
        const QList<int> answers{65, 0, 0, 65, 0, 65, -1};
        int next = 0;
        f.chains.DSPInterfaceOut(2)->setLoader([&](uint8_t* d, int cap, int& filled, bool& more) {
            // Past the end of the list, the loader answers -1, meaning 0 bytes with more false.
            const int a = next < answers.size() ? answers[next++] : -1;
            // clamp turns a wait (0) and the end (-1) into an empty fill, and never fills beyond
            // cap.
            filled = std::clamp(a, 0, cap);
            std::memset(d, 0, size_t(filled));
            more = a >= 0;
        });
        AudioOutput* out = f.chains.ChainOutput(2);
        out->setWaitWhenEmpty(mayWait);
        QSignalSpy stopped(out, &AudioOutput::Stopped);
        QVERIFY(out->Start());
        QVERIFY(stopped.wait(5000));
        // Waiting consumes all seven answers. Otherwise the loader is asked only twice: a block,
        // then the first wait.
        QCOMPARE(next, mayWait ? answers.size() : 2);
        f.chains.StopAudio();
        // The DirectX method writes DSWaveOut2.wav, wave writes WaveOut2.wav; each played block
        // adds 320 16-bit samples, 640 bytes.
        QFile file(f.dir.filePath(directX ? "DSWaveOut2.wav" : "WaveOut2.wav"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(WavIo::readHeader(file)->dataBytes, qint64(blocksPlayed * 320 * 2));
    }

    // Plays 22050 bytes of PCM at 22050 Hz through DSWaveOutA. Once EventSoundFinished arrives,
    // that output must be closed and its file must hold the same rate and byte count.
    void eventSoundPlaysFile() {
        Fixture f;
        f.chains.OpenPlayback(3);
        const QString wav = f.dir.filePath("connect.wav");
        QVERIFY(WavIo::writeFile(wav, WaveFormat::pcm(22050), QByteArray(22050, '\x10')));
        QSignalSpy done(&f.chains, &AudioChains::EventSoundFinished);
        f.chains.PlayEventSound(wav);
        QVERIFY(done.wait(5000));
        QVERIFY(!f.chains.DSWaveOutA()->isOpen());
        QFile out(f.dir.filePath("DSWaveOutA.wav"));
        QVERIFY(out.open(QIODevice::ReadOnly));
        const auto info = WavIo::readHeader(out);
        QCOMPARE(info->format.samplesPerSec, 22050u);
        QCOMPARE(info->dataBytes, qint64(22050));
        f.chains.PlayEventSound(f.dir.filePath("missing.wav")); // silent
    }

    // A header may declare what no buffer should be sized by: the whole-file reader refuses it
    // rather than hand its readers 3 KB of sound at 1 Hz to bring to 44100 Hz.
    void pcmReaderRefusesImplausibleHeaders_data() {
        // Each row writes 3000 data bytes under the given header; an accepted file must give back
        // all 3000.
        QTest::addColumn<uint32_t>("rate");
        QTest::addColumn<uint16_t>("channels");
        QTest::addColumn<bool>("read");
        QTest::newRow("8000 Hz") << 8000u << uint16_t(1) << true;
        QTest::newRow("192000 Hz, 8 channels") << 192000u << uint16_t(8) << true;
        QTest::newRow("1 Hz") << 1u << uint16_t(1) << false;
        // 0xffffffff Hz, zero channels and 65535 channels are refused like 1 Hz, while 8000 Hz
        // mono and 192000 Hz with 8 channels are read.
        QTest::newRow("4 GHz") << 0xffffffffu << uint16_t(1) << false;
        QTest::newRow("no channels") << 8000u << uint16_t(0) << false;
        QTest::newRow("65535 channels") << 8000u << uint16_t(65535) << false;
    }
    void pcmReaderRefusesImplausibleHeaders() {
        QFETCH(uint32_t, rate);
        QFETCH(uint16_t, channels);
        QFETCH(bool, read);
        QTemporaryDir dir;
        const QString path = dir.filePath("talk.wav");
        QVERIFY(WavIo::writeFile(path, WaveFormat::pcm(rate, channels), QByteArray(3000, '\x01')));
        const auto file = WavIo::readPcmFile(path);
        QCOMPARE(file.has_value(), read);
        if (read) QCOMPARE(file->second.size(), 3000);
    }

    // With DirectX the record default is index 1, "DirectX Capture"; with wave it is index 0; with
    // no matching name it is 0, and with no items -1.
    void defaultDevices_data() {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<bool>("directX");
        QTest::addColumn<int>("expected");
        const QStringList names{"SB Live Wave In", "DirectX Capture", "Other"};
        QTest::newRow("directx rule") << names << true << 1;
        QTest::newRow("wave rule") << names << false << 0;
        QTest::newRow("neither") << QStringList{"A", "B"} << true << 0;
        QTest::newRow("empty") << QStringList{} << true << -1;
    }
    void defaultDevices() {
        QFETCH(QStringList, items);
        QFETCH(bool, directX);
        QFETCH(int, expected);
        // -1 means no device chosen yet, so the default rule applies.
        QCOMPARE(DeviceLists::SelectDefaultRecordDevice(items, -1, directX), expected);
        // An existing choice, 2, is kept as it stands.
        QCOMPARE(DeviceLists::SelectDefaultRecordDevice(items, 2, directX), 2);
        // The play default is the first item, or -1 for an empty list.
        QCOMPARE(DeviceLists::SelectDefaultPlayDevice(items, -1), items.isEmpty() ? -1 : 0);
    }

    void fillListsAndTweak() {
        Fixture f;
        f.options.gRecord = 5;
        f.options.gPlay = 7;
        // The file backend lists one device each way, so the saved out-of-range choices 5 and 7
        // are reset to 0.
        QCOMPARE(DeviceLists::FillRecordDevices(*f.system, f.options), QStringList{"File input"});
        QCOMPARE(f.options.gRecord, 0);
        QCOMPARE(DeviceLists::FillPlayDevices(*f.system, f.options), QStringList{"File output"});
        QCOMPARE(f.options.gPlay, 0);
        f.options.CTweak1 = true;
        // CTweak1 turns on both capturePause and raisePriority in the backend tuning; turning it
        // off clears capturePause.
        f.chains.ApplyCaptureTweak();
        QVERIFY(f.system->tuning().capturePause);
        QVERIFY(f.system->tuning().raisePriority);
        f.options.CTweak1 = false;
        f.chains.ApplyCaptureTweak();
        QVERIFY(!f.system->tuning().capturePause);
        // With the pause on and priorities asked for, capture still delivers blocks.
        f.options.CTweak1 = true;
        f.chains.ApplyCaptureTweak();
        f.chains.StartAudio(3);
        QSignalSpy blocks(f.chains.DSPInterfaceIn(), &DSPInterfaceIn::BufferReady);
        QVERIFY(blocks.wait(5000));
        f.chains.StopAudio();
    }

    // With gPlay at -1 chain 1 plays on device -1 and still reports its start.
    void emptyPlayListPlaysOnDefault() {
        Fixture f;
        f.options.gPlay = -1;
        f.chains.OpenPlayback(1);
        QCOMPARE(f.chains.ChainOutput(1)->device(), -1);
        QVERIFY(f.voice.gChainOneStarted);
    }
};

// Runs the tests under a QCoreApplication, whose event loop the signal spies wait on.
QTEST_GUILESS_MAIN(TestChains)
#include "tst_chains.moc"

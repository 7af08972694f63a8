// The Options dialog's sound services over the private PulseAudio server: the device lists,
// the codecs, and the mixer's volumes in the dialog's 0..100 steps.
#include "app/AudioOptionsServices.h"

#include <QTest>

using namespace korvel;

namespace {
// AudioChains reports through an IMessages; this one drops every text, so nothing waits for an
// answer during the run.
struct NoMessages : IMessages {
    void Inform(const QString&) override {}
};
} // namespace

class TestAudioOptions : public QObject {
    Q_OBJECT
    using Line = IOptionsServices::MixerLine;

private slots:
    // AudioSystem::real() talks to the server PULSE_SERVER names; with the variable unset, every
    // case is skipped instead of failing on a missing server.
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            QSKIP("PULSE_SERVER is not set (scripts/test starts a private server)");
    }

    void devicesCodecsAndMixer() {
        auto system = AudioSystem::real();
        CodecManager codecs;
        Options options;
        NoMessages messages;
        VoiceState voice;
        // Declared after the codecs, options, messages and voice state it is given, so it is
        // destroyed before any of them.
        AudioChains chains(*system, codecs, options, messages, voice);
        AudioOptionsServices services(*system, chains, options);

        QVERIFY(services.PlayDevices(true).contains("Korvel_Null_Output"));
        QVERIFY(!services.PlayDevices(false).isEmpty());
        QVERIFY(!services.RecordDevices().isEmpty());
        // Codec levels 1 to 3 each report available; 4 lies past them.
        for (int level = 1; level <= 3; ++level)
            QVERIFY(services.CodecAvailable(level));
        QVERIFY(!services.CodecAvailable(4));

        QVERIFY(!services.MixerVolume(Line::Speakers)); // not before the dialog opens the mixer
        QVERIFY(services.ActivateMixer());
        // The speakers' volume as found, written back before deactivation so the shared server is
        // left as it was.
        const std::optional<int> before = services.MixerVolume(Line::Speakers);
        QVERIFY(before);
        services.SetMixerVolume(Line::Speakers, 40);
        QCOMPARE(services.MixerVolume(Line::Speakers), std::optional<int>(40));
        services.SetMixerVolume(Line::Microphone, 250); // beyond the slider: full
        QCOMPARE(services.MixerVolume(Line::Microphone), std::optional<int>(100));
        services.SetMixerVolume(Line::Speakers, *before);
        services.DeactivateMixer();
        QVERIFY(!services.MixerVolume(Line::Speakers));
    }
};

QTEST_GUILESS_MAIN(TestAudioOptions)
#include "tst_audio_options.moc"

/*
 * Builds and wires the program's audio chains. Capture runs from the capture component, optionally
 * through volume1_, into the encoder acm_ and on to dspIn_, whose level tap is vox_. Three
 * playback chains run dspOut_, optionally through the decoder pcm_, into a Wave or DirectSound
 * output, and an event output plays a wave file. StartAudio first opens playback (it picks the
 * codec and tries the wiring variants), then starts capture. StopAudio closes everything and
 * counts stops, so a StartAudio overtaken by a stop undoes itself.
 */
#include "audio/AudioChains.h"

#include <QLoggingCategory>
#include <algorithm>

namespace korvel {

Q_LOGGING_CATEGORY(lcAudio, "korvel.audio", QtWarningMsg)

AudioChains::AudioChains(AudioSystem& system, CodecManager& codecs, Options& options, IMessages& messages,
                         VoiceState& voice, QObject* parent)
    : QObject(parent), system_(system), codecs_(codecs), options_(options), messages_(messages),
      voice_(voice) {
    waveIn_ = std::make_unique<AudioInput>(QStringLiteral("WaveIn"), DeviceKind::Wave, system_);
    dsWaveIn_ = std::make_unique<AudioInput>(QStringLiteral("DSWaveIn"), DeviceKind::DirectSound, system_);
    for (int k = 0; k < 3; ++k) {
        const QString n = QString::number(k + 1);
        waveOut_[k] =
            std::make_unique<AudioOutput>(QStringLiteral("WaveOut") + n, DeviceKind::Wave, system_, codecs_);
        dsWaveOut_[k] = std::make_unique<AudioOutput>(QStringLiteral("DSWaveOut") + n,
                                                      DeviceKind::DirectSound, system_, codecs_);
    }
    waveOutA_ = std::make_unique<AudioOutput>(QStringLiteral("WaveOutA"), DeviceKind::Wave, system_, codecs_);
    dsWaveOutA_ = std::make_unique<AudioOutput>(QStringLiteral("DSWaveOutA"), DeviceKind::DirectSound,
                                                system_, codecs_);
    acm_.setOutput(&dspIn_);
    acm_.setNoiseSuppressionSource(&options_.CSuppressNoise);
    // Until the voice path installs its loaders, a chain reads like an empty receive buffer.
    for (auto& src : dspOut_) {
        // Before chain 1 has started, each read yields half a second of zero bytes, capped at the
        // capacity. For example, at 1000 bytes per second it fills 500 bytes. Once chain 1 has
        // started, it fills nothing.
        src.setLoader([this](uint8_t* data, int capacity, int& filled, bool& more) {
            more = false;
            filled = voice_.gChainOneStarted ? 0 : std::clamp(voice_.gCodecBytesPerSec / 2, 0, capacity);
            std::fill_n(data, filled, uint8_t(0));
        });
    }

    // Only chain 1 reports its start and close (WaveOut1Start/DSWaveOut1Start, ...Close).
    for (AudioOutput* out : {waveOut_[0].get(), dsWaveOut_[0].get()}) {
        connect(out, &AudioOutput::Started, this, [this] { voice_.gChainOneStarted = true; });
        connect(out, &AudioOutput::Closed, this, [this] { voice_.gChainOneStarted = false; });
    }
    // The end of an event sound closes both the output and the wave file before the finished
    // signal.
    for (AudioOutput* out : {waveOutA_.get(), dsWaveOutA_.get()})
        connect(out, &AudioOutput::Stopped, this, [this, out] { eventSoundStopped(out); });
}

AudioChains::~AudioChains() {
    // Device threads end before the stages they feed go away.
    waveIn_->Close();
    dsWaveIn_->Close();
    for (int k = 0; k < 3; ++k) {
        waveOut_[k]->Close();
        dsWaveOut_[k]->Close();
    }
    waveOutA_->Close();
    dsWaveOutA_->Close();
}

// The output and capture kinds are fixed from the options on each call, and chain 1 counts as not
// started.
void AudioChains::OpenPlayback(int level) {
    gOutputDirectSound = options_.RDirectX;
    gCaptureDirectSound = options_.CDSWaveIn;
    voice_.gChainOneStarted = false;

    if (!codecs_.usable()) {
        messages_.Inform(MsgNoAcm);
        return;
    }
    const WaveFormat reference = WaveFormat::referencePcm();
    const auto suggested = codecs_.suggest(reference, CodecManager::tagForLevel(level));
    // Without a codec suggested for the level, the reference PCM format is used.
    codecFormat = suggested ? *suggested : reference;

    RDirectXEnabled = true;
    RWaveEnabled = true;
    voice_.gCodecBytesPerSec = static_cast<int32_t>(codecFormat.avgBytesPerSec);

    const bool ds = gOutputDirectSound;
    const bool convert = options_.CPCMConvert;
    // With CPCMConvert off, the direct wiring is tried first and the decoder wiring second; with
    // it on, only the decoder wiring is tried. When both fail, only the chosen kind is marked
    // unavailable.
    if (!convert && tryVariant(ds, false)) return;
    if (tryVariant(ds, true)) return;
    if (ds) {
        messages_.Inform(MsgDirectX + QString::number(DecodedRate) + QStringLiteral("Hz"));
        RDirectXEnabled = false;
    } else {
        messages_.Inform(MsgWave + QString::number(DecodedRate) + QStringLiteral("Hz"));
        RWaveEnabled = false;
    }
}

// The steps run in order, and the first failure returns false. OpenPlayback then tries the other
// wiring, which sets the sources, formats and sizes anew.
bool AudioChains::tryVariant(bool ds, bool decoder) {
    // (a) wiring
    for (int k = 0; k < 3; ++k) {
        AudioOutput* out = ds ? dsWaveOut_[k].get() : waveOut_[k].get();
        if (decoder) {
            pcm_[k].setSource(&dspOut_[k]);
            out->setSource(&pcm_[k]);
        } else {
            out->setSource(&dspOut_[k]);
        }
    }
    AudioOutput* eventOut = ds ? dsWaveOutA_.get() : waveOutA_.get();
    eventOut->setSource(&waveFile1_);

    // (b) formats
    if (!acm_.setTargetFormat(codecs_, codecFormat)) return false;
    for (auto& src : dspOut_)
        src.setFormat(codecFormat);

    // (c) decoders
    if (decoder) {
        for (auto& c : pcm_) {
            if (!c.configure(codecs_, DecodedRate, 1, 16)) return false;
        }
    }

    // (d) buffer sizes
    const int outSize = decoder ? 16000 / 20 : voice_.gCodecBytesPerSec / 20;
    for (int k = 0; k < 3; ++k) {
        AudioOutput* out = ds ? dsWaveOut_[k].get() : waveOut_[k].get();
        if (!out->setBufferSize(outSize)) return false;
    }
    AudioInput* capture = ds ? CaptureComponent() : waveIn_.get();
    int captureSize = 1024;
    if (!decoder) {
        const int b = (ds ? dsWaveOut_[0] : waveOut_[0])->bufferSize();
        // The capture size is the largest multiple of the output buffer not above 1024; for
        // example, b = 50 gives 1000.
        captureSize = b > 0 ? (1024 / b) * b : 1024;
    }
    if (!capture->setBufferSize(captureSize)) return false;

    // Low-latency playback keeps the devices' own buffers small; taken when an output opens.
    for (int k = 0; k < 3; ++k) {
        AudioOutput* out = ds ? dsWaveOut_[k].get() : waveOut_[k].get();
        out->setDeviceLatencyMs(options_.CLowLatency ? LowLatencyDeviceMs : 0);
    }

    // (e) devices. A connect sound still playing must not cost the variant its event output.
    eventOut->Close();
    for (int k = 0; k < 3; ++k) {
        AudioOutput* out = ds ? dsWaveOut_[k].get() : waveOut_[k].get();
        if (!out->setDevice(options_.gPlay)) return false;
    }
    if (!eventOut->setDevice(options_.gPlay)) return false;

    // (f) chain 1 must accept the format: a start and an immediate stop.
    AudioOutput* first = ds ? dsWaveOut_[0].get() : waveOut_[0].get();
    QString why;
    if (!first->Start(&why)) {
        qCInfo(lcAudio) << first->objectName() << "variant failed:" << why;
        return false;
    }
    first->Stop();
    return true;
}

bool AudioChains::startCapture(int rate) {
    AudioInput* capture = CaptureComponent();
    // The DirectSound capture keeps its device, so gRecord applies only to Wave capture.
    if (!gCaptureDirectSound && !capture->setDevice(options_.gRecord)) return false;
    if (!capture->setNumBuffers(20) || !capture->setBitsPerSample(16) || !capture->setSampleRate(rate))
        return false;
    dspIn_.setLevelTap(&vox_);
    vox_.setFormat(codecs_, codecFormat);
    ApplyMicrophoneBoost();
    QString why;
    if (!capture->Start(&why)) {
        qCInfo(lcAudio) << capture->objectName() << "failed at" << rate << ":" << why;
        return false;
    }
    return true;
}

void AudioChains::StartAudio(int32_t level) {
    if (!CodecAvailable(level)) {
        messages_.Inform(MsgNoCodec);
        return;
    }
    // Compared after OpenPlayback; a different count means StopAudio ran in between.
    const uint64_t stopsBefore = stops_;
    OpenPlayback(level);
    // OpenPlayback's messages let other events run: when the link dropped meanwhile, its stop
    // holds, and whatever OpenPlayback opened after it is closed again.
    if (stops_ != stopsBefore) {
        StopAudio();
        return;
    }
    if (ports_) ports_->ActivatePorts();
    if (!startCapture(44100)) {
        AudioInput* capture = CaptureComponent();
        QString why;
        // The fallback changes only the rate, to 8000, and keeps the other capture settings. The
        // user is told only when that also fails.
        if (!capture->setSampleRate(8000) || !capture->Start(&why)) messages_.Inform(MsgNoCapture);
    }
}

void AudioChains::StopAudio() {
    // Counting comes first, so any StartAudio in progress sees this stop, whatever the closes
    // below set off.
    ++stops_;
    CaptureComponent()->Close();
    for (int k = 1; k <= 3; ++k)
        ChainOutput(k)->Close();
    if (ports_) ports_->DeactivatePorts();
}

// A boost of 0 or less takes the volume stage out of the path, and capture feeds acm_ directly.
// Otherwise the gain is WVolume1 times Volume::Unity. The target is rewired either way.
void AudioChains::ApplyMicrophoneBoost() {
    const int v = options_.WVolume1;
    AudioInput* capture = CaptureComponent();
    if (v <= 0) {
        volume1_.setEnabled(false);
        capture->setTarget(&acm_);
        return;
    }
    volume1_.setEnabled(true);
    volume1_.setVolume(v * Volume::Unity);
    volume1_.setTarget(&acm_);
    capture->setTarget(&volume1_);
}

void AudioChains::ApplyCaptureTweak() {
    // No NT-family distinction here: the pause follows the option.
    system_.tuning().capturePause = options_.CTweak1;
    system_.tuning().raisePriority = true;
}

// Only one event sound plays at a time; a call is ignored while one plays or before a variant has
// given the output its source. Gets the output kind from the last OpenPlayback. When opening or
// starting fails, both the output and the file are closed, so the next call starts fresh.
void AudioChains::PlayEventSound(const QString& fileName) {
    AudioOutput* out = gOutputDirectSound ? dsWaveOutA_.get() : waveOutA_.get();
    if (out->isPlaying() || !out->source()) return;
    waveFile1_.setFileName(fileName);
    if (!waveFile1_.Open()) return;
    if (!out->Open() || !out->Start()) {
        out->Close();
        waveFile1_.Close();
    }
}

void AudioChains::eventSoundStopped(AudioOutput* out) {
    out->Close();
    waveFile1_.Close();
    emit EventSoundFinished();
}

} // namespace korvel

/*
 * The ALSA backend. It lists devices from the PCM name hints, and its sink and source share
 * AlsaPcm, which opens the device for 16-bit interleaved samples with a buffer time taken from
 * StreamParams. Both directions move frames through transferAll, which recovers from xruns.
 * Playback blocks in the device. Capture is non-blocking and polls in 20 ms steps, checking an
 * interrupt flag so close need not wait for the first frames.
 */
#include "audio/AlsaBackend.h"

#include <alsa/asoundlib.h>
#include <atomic>
#include <cerrno>

namespace korvel {

namespace {

// ALSA returns a malloc'd string, or null for a field the hint lacks; null gives an empty QString.
QString hint(void* h, const char* id) {
    char* v = snd_device_name_get_hint(h, id);
    QString s = v ? QString::fromUtf8(v) : QString();
    free(v);
    return s;
}

class AlsaPcm {
public:
    ~AlsaPcm() { close(); }
    bool open(const QString& device, snd_pcm_stream_t dir, const StreamParams& p, QString* error,
              int mode = 0) {
        const QByteArray name = device.toUtf8();
        int rc = snd_pcm_open(&pcm_, name.constData(), dir, mode);
        if (rc >= 0) {
            // Latency: the device holds about three of our buffers, at least 60 ms.
            const qint64 bufferBytesUs = qint64(p.bufferBytes) * 1000000 / (qint64(p.rate) * 2 * p.channels);
            const unsigned bufferUs = static_cast<unsigned>(
                p.latencyMs > 0 ? std::max<qint64>(qint64(p.latencyMs) * 1000, bufferBytesUs)
                                : std::max<qint64>(60000, bufferBytesUs * 3));
            // Soft resampling is allowed (the 1), and bufferUs is the latency asked of the device.
            rc = snd_pcm_set_params(pcm_, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED,
                                    static_cast<unsigned>(p.channels), static_cast<unsigned>(p.rate), 1,
                                    bufferUs);
            // A paced source never fills the device: it must start from its first period, not
            // from a full buffer as the usual parameters have it.
            if (rc >= 0 && p.latencyMs > 0 && dir == SND_PCM_STREAM_PLAYBACK) rc = startFromFirstPeriod();
        }
        // After a failure pcm_ is null again, so later write or read calls return false.
        if (rc < 0) {
            if (error) *error = QString::fromUtf8(snd_strerror(rc));
            close();
            return false;
        }
        channels_ = p.channels;
        return true;
    }
    snd_pcm_t* pcm_ = nullptr;
    int channels_ = 1;

    // Lowers the start threshold to one period (at least one frame). Each step runs only if the
    // previous one succeeded, and the parameter block is freed either way.
    int startFromFirstPeriod() {
        snd_pcm_uframes_t buffer = 0, period = 0;
        int rc = snd_pcm_get_params(pcm_, &buffer, &period);
        snd_pcm_sw_params_t* sw = nullptr;
        if (rc >= 0) rc = snd_pcm_sw_params_malloc(&sw);
        if (rc >= 0) rc = snd_pcm_sw_params_current(pcm_, sw);
        if (rc >= 0)
            rc = snd_pcm_sw_params_set_start_threshold(pcm_, sw, std::max<snd_pcm_uframes_t>(period, 1));
        if (rc >= 0) rc = snd_pcm_sw_params(pcm_, sw);
        if (sw) snd_pcm_sw_params_free(sw);
        return rc;
    }

    // Can be called repeatedly: the handle is cleared after the first close.
    void close() {
        if (pcm_) snd_pcm_close(pcm_);
        pcm_ = nullptr;
    }
};

// Moves every frame of the buffer, recovering from underruns and overruns on the way; both
// directions share it. A non-blocking device is waited for in short steps, and an interrupt
// (when given) ends the transfer between them.
template <class Sample, class Transfer>
bool transferAll(const AlsaPcm& pcm, Sample* samples, size_t count, Transfer transfer,
                 const std::atomic<bool>* interrupted = nullptr) {
    constexpr int kWaitStepMs = 20;
    // ALSA counts frames, so 1024 interleaved samples in stereo are 512 frames; samples advance by
    // frames times channels.
    snd_pcm_uframes_t frames = count / static_cast<size_t>(pcm.channels_);
    while (frames > 0) {
        if (interrupted && *interrupted) return false;
        const snd_pcm_sframes_t n = transfer(pcm.pcm_, samples, frames);
        // Only the non-blocking capture device returns -EAGAIN. Waiting at most 20 ms before the
        // next try keeps the interrupt flag checked that often.
        if (n == -EAGAIN) {
            snd_pcm_wait(pcm.pcm_, kWaitStepMs);
            continue;
        }
        if (n < 0) {
            // Recovery runs silently (the 1). Errors it cannot handle end the transfer with false.
            if (snd_pcm_recover(pcm.pcm_, static_cast<int>(n), 1) < 0) return false;
            continue;
        }
        frames -= static_cast<snd_pcm_uframes_t>(n);
        samples += n * pcm.channels_;
    }
    return true;
}

class AlsaSink final : public PcmSink {
public:
    explicit AlsaSink(QString device) : device_(std::move(device)) {}
    bool open(const StreamParams& p, QString* error) override {
        return pcm_.open(device_, SND_PCM_STREAM_PLAYBACK, p, error);
    }
    bool write(const int16_t* samples, size_t count) override {
        if (!pcm_.pcm_) return false;
        return transferAll(pcm_, samples, count, snd_pcm_writei);
    }
    void drain() override {
        // Preparing after the drain or drop leaves the device ready for the next write without
        // reopening it.
        if (pcm_.pcm_) {
            snd_pcm_drain(pcm_.pcm_);
            snd_pcm_prepare(pcm_.pcm_);
        }
    }
    void discard() override {
        if (pcm_.pcm_) {
            snd_pcm_drop(pcm_.pcm_);
            snd_pcm_prepare(pcm_.pcm_);
        }
    }
    void close() override { pcm_.close(); }

private:
    QString device_;
    AlsaPcm pcm_;
};

// Capture runs non-blocking and waits in short steps: a source can take seconds to deliver
// its first frames (a sound server waking a monitor), and closing must not wait for that.
class AlsaSource final : public PcmSource {
public:
    explicit AlsaSource(QString device) : device_(std::move(device)) {}
    bool open(const StreamParams& p, QString* error) override {
        // The flag is cleared on each open, so a source interrupted before may read again after it
        // is reopened.
        interrupted_ = false;
        return pcm_.open(device_, SND_PCM_STREAM_CAPTURE, p, error, SND_PCM_NONBLOCK);
    }
    bool read(int16_t* samples, size_t count) override {
        if (!pcm_.pcm_) return false;
        return transferAll(pcm_, samples, count, snd_pcm_readi, &interrupted_);
    }
    void interrupt() override { interrupted_ = true; }
    void close() override { pcm_.close(); }

private:
    QString device_;
    AlsaPcm pcm_;
    std::atomic<bool> interrupted_{false};
};

} // namespace

// Card -1 asks the hints of every card. Hints without IOID serve both directions. The "default"
// hint only lends its description. Only card PCM names are kept, with plug prefixed, so
// "hw:CARD=X,DEV=0" becomes "plughw:CARD=X,DEV=0". Default is always entry 0, even when the hint
// query fails.
QList<AlsaBackend::Device> AlsaBackend::devices(bool capture) {
    QList<Device> list;
    QString defaultDescription = QStringLiteral("Default");
    void** hints = nullptr;
    if (snd_device_name_hint(-1, "pcm", &hints) >= 0 && hints) {
        for (void** h = hints; *h; ++h) {
            const QString name = hint(*h, "NAME");
            const QString io = hint(*h, "IOID");
            QString desc = hint(*h, "DESC").replace(QLatin1Char('\n'), QStringLiteral(", "));
            if (name.isEmpty() || (!io.isEmpty() && io != (capture ? "Input" : "Output"))) continue;
            if (name == QLatin1String("default")) {
                if (!desc.isEmpty()) defaultDescription = desc;
                continue;
            }
            // A card's own PCM devices; plughw gives them any rate and channel count.
            if (name.startsWith(QLatin1String("hw:CARD=")))
                list.append({QStringLiteral("plug") + name, desc.isEmpty() ? name : desc});
        }
        snd_device_name_free_hint(hints);
    }
    list.prepend({QStringLiteral("default"), defaultDescription});
    return list;
}

QStringList AlsaBackend::outputDevices() {
    QStringList names;
    for (const Device& d : devices(false))
        names << d.description;
    return names;
}

QStringList AlsaBackend::inputDevices() {
    QStringList names;
    for (const Device& d : devices(true))
        names << d.description;
    return names;
}

// The list is read afresh on each call. Any index outside it, including -1, opens "default", as
// index 0 also does.
std::unique_ptr<PcmSink> AlsaBackend::makeSink(int device) {
    const QList<Device> list = devices(false);
    return std::make_unique<AlsaSink>(device >= 0 && device < list.size() ? list[device].pcm
                                                                          : QStringLiteral("default"));
}

std::unique_ptr<PcmSource> AlsaBackend::makeSource(int device) {
    const QList<Device> list = devices(true);
    return std::make_unique<AlsaSource>(device >= 0 && device < list.size() ? list[device].pcm
                                                                            : QStringLiteral("default"));
}

} // namespace korvel

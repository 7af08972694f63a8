/*
 * Lists PulseAudio sinks and sources by description and opens playback and record streams over the
 * simple blocking API. A device index refers to the order PulseContext returns at the time
 * makeSink or makeSource is called; a negative or out-of-range index gives an empty name, which
 * opens the server's default device. Sink writes, drains and flushes block on the stream; source
 * reads block until the requested samples arrive. Both open only signed 16-bit little-endian
 * samples at the stream's rate and channel count.
 */
#include "audio/PulseBackend.h"

#include "audio/PulseContext.h"

#include <pulse/error.h>
#include <pulse/simple.h>

namespace korvel {

namespace {

QString deviceName(const QList<PulseDevice>& list, int device) {
    // Out-of-range indexes give an empty name rather than failing.
    return device >= 0 && device < list.size() ? list[device].name : QString();
}

pa_sample_spec specFor(const StreamParams& p) {
    pa_sample_spec ss;
    ss.format = PA_SAMPLE_S16LE;
    ss.channels = static_cast<uint8_t>(p.channels);
    ss.rate = static_cast<uint32_t>(p.rate);
    return ss;
}

// Both stream directions refuse a format the server would not take, with the same text.
bool validSpecFor(const StreamParams& p, pa_sample_spec& ss, QString* error) {
    // pa_sample_spec_valid rejects, for example, a zero rate or zero channels before any
    // connection is made.
    ss = specFor(p);
    if (pa_sample_spec_valid(&ss)) return true;
    if (error) *error = QStringLiteral("invalid sample format");
    return false;
}

class PulseSink final : public PcmSink {
public:
    explicit PulseSink(QString device) : device_(std::move(device)) {}
    ~PulseSink() override { close(); }

    bool open(const StreamParams& p, QString* error) override {
        pa_sample_spec ss;
        if (!validSpecFor(p, ss, error)) return false;
        // Keep the server's queue short: a few of our buffers, never less than 60 ms, so the
        // pull from the loader stays close to what is heard.
        const uint32_t bytesPerMs = ss.rate * ss.channels * 2 / 1000;
        // Integer maths: 8000 Hz mono gives 16 bytes per ms, 44100 Hz stereo 176.
        pa_buffer_attr attr;
        attr.maxlength = static_cast<uint32_t>(-1);
        // Example at 16 bytes per ms with 640-byte buffers: unpaced, tlength is max(1920, 960) =
        // 1920 and prebuf 640; paced at 100 ms, tlength is max(1600, 640) = 1600 and prebuf 320.
        // prebuf never exceeds tlength and is at least 2 bytes.
        attr.tlength = p.latencyMs > 0
                           ? std::max<uint32_t>(static_cast<uint32_t>(p.latencyMs) * bytesPerMs,
                                                static_cast<uint32_t>(p.bufferBytes))
                           : std::max<uint32_t>(static_cast<uint32_t>(p.bufferBytes) * 3, 60 * bytesPerMs);
        // Play from the first buffer: the default waits for a full queue, which holds back the
        // start of every sound by the queue's length.
        attr.prebuf = std::min<uint32_t>(
            static_cast<uint32_t>(std::max(p.latencyMs > 0 ? p.bufferBytes / 2 : p.bufferBytes, 2)),
            attr.tlength);
        // A paced source writes a buffer at a time; the server should ask for no more.
        attr.minreq =
            p.latencyMs > 0 ? static_cast<uint32_t>(std::max(p.bufferBytes, 2)) : static_cast<uint32_t>(-1);
        // fragsize matters only for recording; the server chooses it here.
        attr.fragsize = static_cast<uint32_t>(-1);
        int err = 0;
        const QByteArray dev = device_.toUtf8();
        const QByteArray name = p.name.toUtf8();
        // An empty device name passes null, which selects the server's default sink.
        s_ = pa_simple_new(nullptr, "Korvel", PA_STREAM_PLAYBACK, dev.isEmpty() ? nullptr : dev.constData(),
                           name.constData(), &ss, nullptr, &attr, &err);
        if (!s_ && error) *error = QString::fromUtf8(pa_strerror(err));
        return s_ != nullptr;
    }
    bool write(const int16_t* samples, size_t count) override {
        int err = 0;
        // Blocks until the server has taken the samples; false when no stream is open or the write
        // fails.
        return s_ && pa_simple_write(s_, samples, count * sizeof(int16_t), &err) == 0;
    }
    void drain() override {
        int err = 0;
        // Blocks until everything written has been played, which is why the device thread calls it
        // and not the main thread.
        if (s_) pa_simple_drain(s_, &err);
    }
    void discard() override {
        int err = 0;
        // Drops what the server still holds for this stream without playing it.
        if (s_) pa_simple_flush(s_, &err);
    }
    void close() override {
        if (s_) pa_simple_free(s_);
        s_ = nullptr;
    }

private:
    QString device_;
    pa_simple* s_ = nullptr;
};

class PulseSource final : public PcmSource {
public:
    explicit PulseSource(QString device) : device_(std::move(device)) {}
    ~PulseSource() override { close(); }

    bool open(const StreamParams& p, QString* error) override {
        pa_sample_spec ss;
        if (!validSpecFor(p, ss, error)) return false;
        pa_buffer_attr attr;
        attr.maxlength = static_cast<uint32_t>(-1);
        // Playback-only fields are left to the server for a record stream.
        attr.tlength = attr.prebuf = attr.minreq = static_cast<uint32_t>(-1);
        // The server delivers captured data in fragments of about one buffer, at least 32 bytes.
        attr.fragsize = static_cast<uint32_t>(std::max(p.bufferBytes, 32));
        int err = 0;
        const QByteArray dev = device_.toUtf8();
        const QByteArray name = p.name.toUtf8();
        s_ = pa_simple_new(nullptr, "Korvel", PA_STREAM_RECORD, dev.isEmpty() ? nullptr : dev.constData(),
                           name.constData(), &ss, nullptr, &attr, &err);
        if (!s_ && error) *error = QString::fromUtf8(pa_strerror(err));
        return s_ != nullptr;
    }
    bool read(int16_t* samples, size_t count) override {
        int err = 0;
        // Blocks until exactly count samples have been read; false when no stream is open or the
        // read fails.
        return s_ && pa_simple_read(s_, samples, count * sizeof(int16_t), &err) == 0;
    }
    void close() override {
        if (s_) pa_simple_free(s_);
        s_ = nullptr;
    }

private:
    QString device_;
    pa_simple* s_ = nullptr;
};

} // namespace

QStringList PulseBackend::outputDevices() {
    QStringList names;
    // Each call opens its own server connection to take the current list.
    PulseContext c;
    for (const PulseDevice& d : c.sinks())
        names << d.description;
    return names;
}

QStringList PulseBackend::inputDevices() {
    QStringList names;
    PulseContext c;
    for (const PulseDevice& d : c.sources())
        names << d.description;
    return names;
}

std::unique_ptr<PcmSink> PulseBackend::makeSink(int device) {
    QString name;
    // A negative index skips the device list entirely and leaves the name empty, so the default
    // device is used.
    if (device >= 0) {
        PulseContext c;
        name = deviceName(c.sinks(), device);
    }
    return std::make_unique<PulseSink>(name);
}

std::unique_ptr<PcmSource> PulseBackend::makeSource(int device) {
    QString name;
    if (device >= 0) {
        PulseContext c;
        name = deviceName(c.sources(), device);
    }
    return std::make_unique<PulseSource>(name);
}

} // namespace korvel

/*
 * Runs one scripted client without a window. It connects the client role to the configured server
 * and reports each handled signal as one compact JSON line through writeLine_. It then acts on its
 * settings: joining a channel, talking a wave file, muting or kicking named users and sending
 * phrases. The bot itself also answers the role's status, server-entry, prompt and live-entry
 * calls, and stands in for the audio path when no voice is wanted. Start connects, and refusal, a
 * dropped link, a failed connect or leaving all end in finish, which runs once and emits finished
 * with an exit code.
 */
#include "Bot.h"

#include "audio/FileBackend.h"
#include "audio/PulseBackend.h"
#include "audio/WavIo.h"
#include "input/CommandTable.h"

#include <QDateTime>
#include <QJsonDocument>
#include <algorithm>

namespace korvel {

namespace {
// The entry the bot "selected": any id but 0 marks it as a server entry.
constexpr int32_t kEntryId = 1;
// Ask answers a prompt only when its hint is exactly this text and an admin password was given.
const QString kAdminHint = QStringLiteral("Specify the administrative password to access this feature.");
// The three playback slots' file names, used for the backends' output names and again when padding
// the timeline at the end.
const QStringList kSlotFiles = {QStringLiteral("slot1"), QStringLiteral("slot2"), QStringLiteral("slot3")};

// Both device kinds go to files: the talk file behind a gate the bot opens, the three playback
// slots under their slot names on one timeline. Nothing else is written.
std::unique_ptr<AudioSystem> makeAudio(const BotSettings& s, const std::shared_ptr<CaptureGate>& gate,
                                       FileBackend*& recorder) {
    // Without voice no audio system is built, and audioPath and soundPath fall back to the bot
    // itself.
    if (!s.hasVoice()) return nullptr;
    FileBackendConfig c;
    c.dir = s.recordDir;
    c.captureFile = s.talkFile;
    // A shared timeline exists only when a recording folder is set.
    c.timeline = !s.recordDir.isEmpty();
    c.gate = gate;
    // Both kinds of output of chain k map to the same slot name, so the slot is recorded whichever
    // kind plays it.
    for (int k = 1; k <= 3; ++k) {
        c.names.insert(QStringLiteral("WaveOut%1").arg(k), kSlotFiles[k - 1]);
        c.names.insert(QStringLiteral("DSWaveOut%1").arg(k), kSlotFiles[k - 1]);
    }
    // Event sounds (never played by a bot) would go nowhere rather than into the folder.
    auto wave = std::make_unique<FileBackend>(c);
    // Set through the reference; it points into the backend that the returned AudioSystem owns.
    recorder = wave.get();
    // The playback outputs are of the "DirectX" kind; capture stays on the file.
    std::unique_ptr<AudioBackend> directSound;
    // Without speakers the second backend shares the first one's timeline, so all slot files have
    // one origin.
    if (s.speakers)
        directSound = std::make_unique<PulseBackend>();
    else
        directSound = std::make_unique<FileBackend>(c, wave->timeline());
    return std::make_unique<AudioSystem>(std::move(wave), std::move(directSound));
}
} // namespace

// makeAudio uses gate_ and fills recorder_, and voice_ exists only when it returned an audio
// system. The role gets the bot itself for every interface besides the audio and sound paths.
Bot::Bot(const BotSettings& settings, std::function<void(const QByteArray&)> writeLine, QObject* parent)
    : QObject(parent), settings_(settings), writeLine_(std::move(writeLine)),
      gate_(std::make_shared<CaptureGate>()), audioSystem_(makeAudio(settings_, gate_, recorder_)),
      voice_(audioSystem_ ? std::make_unique<ClientVoice>(*audioSystem_, options_, settings_.ports,
                                                          static_cast<IMessages&>(*this), input_)
                          : nullptr),
      role_(options_, settings_.ports, *this, *this, *this, audioPath(), soundPath(), *this, this) {
    options_.EIdentity = settings_.name;
    options_.CSound = false;
    options_.CSpeakConnect = false;
    // The file talks through the bot's own key; the shift state stays clear.
    options_.gKey1 = kTalkKey;
    options_.RPTT = !settings_.vox;
    // Push to talk unless voice activation was asked for; both are set before ApplyTransmitMode
    // below reads them.
    options_.RVOX = settings_.vox;
    options_.CLowLatency = settings_.lowLatency;
    options_.CSuppressNoise = settings_.suppressNoise;
    if (voice_) {
        // As the desktop program starts: the recording tweak (on by default) and the device
        // threads' priority.
        voice_->chains().ApplyCaptureTweak();
        voice_->setClient(&role_);
        voice_->ApplyTransmitMode();
        connect(voice_.get(), &ClientVoice::captureBlock, this, &Bot::onCaptureBlock);
        // A slot that ran out is the moment its recording holds everything it got so far.
        if (!settings_.recordDir.isEmpty()) {
            AudioChains& chains = voice_->chains();
            for (int k = 1; k <= 3; ++k)
                for (AudioOutput* out : {chains.WaveOut(k), chains.DSWaveOut(k)})
                    connect(out, &AudioOutput::Stopped, this, [this, k] {
                        emitEvent(QStringLiteral("played"), {{"slot", k}});
                    });
        }
    }
    if (!settings_.speakDir.isEmpty()) {
        // Speech starts as the desktop program's does: created, then activated.
        speech_ = std::make_unique<Speech>(options_);
        connect(speech_.get(), &Speech::settled, this, [this] {
            emitEvent(QStringLiteral("speech"), {{"ready", speech_->gSpeechReady}});
        });
        speech_->CreateSpeech();
        speech_->ActivateSpeech();
        // Speech files are written only when an engine is available after activation.
        if (SpeechEngine* engine = speech_->gTextToSpeech()) {
            speechFiles_ = std::make_unique<SpeechFiles>(*engine, settings_.speakDir);
            connect(speechFiles_.get(), &SpeechFiles::written, this,
                    [this](const QString& path, qint64 samples) {
                        emitEvent(QStringLiteral("spoken"), {{"file", path}, {"samples", samples}});
                    });
        }
    }
    talkTimer_.setSingleShot(true);
    connect(&talkTimer_, &QTimer::timeout, this, &Bot::beginTalk);
    releaseTimer_.setSingleShot(true);
    // Precise timing keeps the key release close to the file's last sample.
    releaseTimer_.setTimerType(Qt::PreciseTimer);
    connect(&releaseTimer_, &QTimer::timeout, this, &Bot::releaseTalkKey);
    if (!settings_.bind.isEmpty()) role_.SetBindAddress(QHostAddress(settings_.bind));
    // An overridden version without a minor part uses minor 0.
    if (settings_.versionMajor)
        role_.SetProgramVersion(*settings_.versionMajor, settings_.versionMinor.value_or(0));

    stayTimer_.setSingleShot(true);
    connect(&stayTimer_, &QTimer::timeout, this, &Bot::Leave);
    // The server closes the link after a drop; should it not, we go anyway.
    leaveBound_.setSingleShot(true);
    leaveBound_.setInterval(ClientRole::kDisconnectWaitMs);
    // This fires only if the link has not dropped first; finish ignores a second call either way.
    connect(&leaveBound_, &QTimer::timeout, this, [this] { finish(kLeft); });

    connect(&role_, &ClientRole::connectFailed, this, [this](const QString& description, bool refused) {
        emitEvent(QStringLiteral("connect_failed"), {{"description", description}, {"refused", refused}});
        finish(kLinkLost);
    });
    connect(&role_, &ClientRole::loggedIn, this, [this](int32_t own, int32_t codec) {
        // Set first, because tryJoinChannel and trySay return early until welcomed_ is true.
        welcomed_ = true;
        emitEvent(
            QStringLiteral("welcome"),
            {{"own", own}, {"codec", codec}, {"admin_protected", !role_.state().AdminPassword.isEmpty()}});
        // tryJoinChannel finds the new channel only once its index is among the live channel
        // entries.
        if (settings_.create && !settings_.channel.isEmpty()) role_.AddChannelNamed(settings_.channel);
        tryJoinChannel();
        // Without a channel the talk is scheduled now; with one, it waits for the bot's own move
        // after joining.
        if (settings_.channel.isEmpty()) scheduleTalk();
        trySay();
    });
    connect(&role_, &ClientRole::userAdded, this, [this](int32_t u) {
        emitEvent(QStringLiteral("user_added"), userFields(u));
        actOnUser(u);
    });
    connect(&role_, &ClientRole::userRemoved, this,
            [this](int32_t u) { emitEvent(QStringLiteral("user_removed"), userFields(u)); });
    connect(&role_, &ClientRole::userMoved, this, [this](int32_t u, int32_t from, int32_t to) {
        QJsonObject f = userFields(u);
        f.insert("from", from);
        f.insert("to", to);
        emitEvent(QStringLiteral("moved"), f);
        // scheduleTalk acts at most once, so later moves schedule nothing more.
        if (u == role_.state().OwnIndex && joined_) scheduleTalk();
        // Phrases may wait until the bot is in its channel, so each own move retries them.
        if (u == role_.state().OwnIndex) trySay();
    });
    connect(&role_, &ClientRole::channelAdded, this, [this](int32_t c) {
        emitEvent(QStringLiteral("channel_added"),
                  {{"channel", c}, {"name", role_.state().TcChannel.at(c)->Name}});
        tryJoinChannel();
    });
    connect(&role_, &ClientRole::channelRemoved, this, [this](int32_t c) {
        emitEvent(QStringLiteral("channel_removed"),
                  {{"channel", c}, {"name", role_.state().TcChannel.at(c)->Name}});
    });
    connect(&role_, &ClientRole::talkingChanged, this, [this](int32_t u, bool on) {
        emitEvent(on ? QStringLiteral("talk_start") : QStringLiteral("talk_stop"), userFields(u));
    });
    connect(&role_, &ClientRole::muteChanged, this, [this](int32_t u, bool muted) {
        QJsonObject f = userFields(u);
        f.insert("muted", muted);
        emitEvent(QStringLiteral("mute"), f);
    });
    connect(&role_, &ClientRole::lossChanged, this, [this](int32_t u, int32_t lost) {
        QJsonObject f = userFields(u);
        f.insert("lost", lost);
        emitEvent(QStringLiteral("loss"), f);
    });
    connect(&role_, &ClientRole::said, this, [this](const QString& text) {
        emitEvent(QStringLiteral("say"), {{"text", text}});
    });
    connect(&role_, &ClientRole::passwordRequired, this, [this] {
        refused_ = true;
        emitEvent(QStringLiteral("refused"), {{"reason", "password"}});
        finish(kRefused);
    });
    connect(&role_, &ClientRole::versionTooOld, this, [this] {
        refused_ = true;
        emitEvent(QStringLiteral("refused"), {{"reason", "version"}});
        finish(kRefused);
    });
    connect(&role_, &ClientRole::linkDropped, this, [this] {
        // Leaving wins over refusal, and refusal over a lost link. After a refusal, finish has
        // already run, so this only reports.
        const QString reason = leaving_   ? QStringLiteral("left")
                               : refused_ ? QStringLiteral("refused")
                                          : QStringLiteral("link lost");
        emitEvent(QStringLiteral("disconnected"), {{"reason", reason}});
        finish(leaving_ ? kLeft : refused_ ? kRefused : kLinkLost);
    });
}

void Bot::Start() {
    // When recording, the shared timeline's origin is reported before connecting.
    if (recorder_ && recorder_->timeline())
        emitEvent(QStringLiteral("recording"),
                  {{"dir", settings_.recordDir}, {"origin_ms", recorder_->timeline()->originEpochMs}});
    // stayFor is in seconds: 2.5 starts a 2500 ms timer that calls Leave.
    if (settings_.stayFor) stayTimer_.start(static_cast<int>(*settings_.stayFor * 1000.0));
    role_.Connect();
}

void Bot::Leave() {
    // Repeated calls, or a call after finish, do nothing.
    if (leaving_ || finished_) return;
    leaving_ = true;
    // Only a welcomed, connected link gets a disconnect; leaveBound_ then ends the run if the link
    // does not drop within kDisconnectWaitMs.
    if (welcomed_ && role_.IsConnected()) {
        role_.Disconnect();
        leaveBound_.start();
    } else {
        finish(kLeft);
    }
}

void Bot::finish(int code) {
    // Runs once, and stopping every timer keeps none of them calling back into a finished bot.
    if (finished_) return;
    finished_ = true;
    stayTimer_.stop();
    leaveBound_.stop();
    talkTimer_.stop();
    releaseTimer_.stop();
    // Recording is closed before finished is emitted, so its events come first.
    finishRecording();
    emit finished(code);
}

IClientAudio& Bot::audioPath() {
    return voice_ ? static_cast<IClientAudio&>(*voice_) : *this;
}
IEventSounds& Bot::soundPath() {
    return voice_ ? static_cast<IEventSounds&>(*voice_) : *this;
}

void Bot::scheduleTalk() {
    // At most one talk per run, and only with voice and a talk file.
    if (!voice_ || settings_.talkFile.isEmpty() || talkScheduled_) return;
    talkScheduled_ = true;
    // talkAfter is in seconds: 0.5 gives 500 ms.
    talkTimer_.start(static_cast<int>(settings_.talkAfter * 1000.0));
}

void Bot::beginTalk() {
    // A talk whose timer fires with the audio stopped is dropped.
    if (finished_ || !voice_->audioRunning()) return;
    const auto file = WavIo::readPcmFile(settings_.talkFile);
    if (!file) {
        emitEvent(QStringLiteral("talk_failed"), {{"file", settings_.talkFile}});
        return;
    }
    const auto& [format, data] = *file;
    const int64_t frames = data.size() / 2 / std::max<int>(1, format.channels);
    // Counted in 8000 Hz frames. Example: 64000 bytes of 16000 Hz stereo are 16000 frames, which
    // are 8000 frames at 8000 Hz, one second. A zero channel count or rate divides by 1.
    talkFrames_ = frames * 8000 / std::max<int64_t>(1, format.samplesPerSec);
    talking_ = true;
    talkStartSeen_ = false;
    // The talk key is pressed only in push-to-talk mode; with voice activation the file's sound
    // alone must open the transmission.
    input_.setKey(kTalkKey, !settings_.vox);
    // Opening the gate lets the file flow into capture.
    gate_->open.store(true);
}

void Bot::onCaptureBlock() {
    const auto& transmitter = voice_->session().transmitter();
    if (transmitter.gTransmitting) {
        // Keeps the latest count while the transmission is open.
        sentSoFar_ = transmitter.gSentCount;
    } else if (sentSoFar_ > 0) {
        // The block just handled sent the end marker with this count.
        emitEvent(QStringLiteral("talk_closed"), {{"sent", sentSoFar_}});
        sentSoFar_ = 0;
    }
    // Only the first block after the file started does the rest.
    if (!talking_ || talkStartSeen_) return;
    // Blocks read before the gate opened hold silence; the file starts in the first buffer
    // read after it.
    const qint64 started = gate_->startedEpochMs.load();
    // 0 means the gate has not started the file yet.
    if (!started) return;
    talkStartSeen_ = true;
    emitEvent(QStringLiteral("talk_started"), {{"file", settings_.talkFile}, {"time_ms", started}});
    // The key goes up as the file's last sample is spoken, as a speaker lets go when done; the
    // next block the capture handler takes sees the release.
    const qint64 endMs = started + talkFrames_ * 1000 / 8000;
    // Example: 8000 frames end 1000 ms after started. The delay is clamped to 0..2^30 ms, so an
    // end already past fires at once.
    releaseTimer_.start(
        static_cast<int>(std::clamp<qint64>(endMs - QDateTime::currentMSecsSinceEpoch(), 0, 1 << 30)));
}

void Bot::releaseTalkKey() {
    // A release after the talk already ended does nothing.
    if (!talking_) return;
    talking_ = false;
    input_.setKey(kTalkKey, false);
    emitEvent(QStringLiteral("talk_finished"), {{"file", settings_.talkFile}});
}

void Bot::finishRecording() {
    if (!voice_) return;
    // Audio stops first so the jitter counts no longer change while they are reported.
    voice_->StopAudio();
    const JitterStats jitter = voice_->session().reception().jitterStats();
    emitEvent(QStringLiteral("playback"), {{"low_latency", settings_.lowLatency},
                                           {"played", qint64(jitter.played)},
                                           {"concealed", qint64(jitter.concealed)},
                                           {"underruns", qint64(jitter.underruns)},
                                           {"dropped", qint64(jitter.dropped)},
                                           {"longest_gap", qint64(jitter.longestGap)},
                                           {"starts", qint64(jitter.starts)},
                                           {"timeouts", qint64(jitter.timeouts)}});
    // Without a recording folder only the playback counts are reported.
    if (settings_.recordDir.isEmpty() || !recorder_) return;
    // Pads the three slot files on the shared timeline at the decoded rate before the folder is
    // reported.
    recorder_->padTimeline(kSlotFiles, AudioChains::DecodedRate);
    emitEvent(QStringLiteral("recorded"),
              {{"dir", settings_.recordDir}, {"origin_ms", recorder_->timeline()->originEpochMs}});
}

void Bot::Speak(const QString& text) {
    if (speech_) speech_->Speak(text);
}

void Bot::emitEvent(const QString& event, QJsonObject fields) {
    // Every line carries its kind under the key event, and the compact form has no line breaks.
    fields.insert("event", event);
    writeLine_(QJsonDocument(fields).toJson(QJsonDocument::Compact));
}

QJsonObject Bot::userFields(int32_t user) const {
    // Name, channel, muted flag and version appear only while the user's record exists; user and
    // self always do.
    QJsonObject f{{"user", user}};
    if (const auto* rec = role_.state().TcUser.at(user)) {
        f.insert("name", rec->Name);
        f.insert("channel", rec->Channel);
        f.insert("muted", rec->Muted);
        f.insert("version", QStringLiteral("%1.%2").arg(rec->VersionMajor).arg(rec->VersionMinor));
    }
    f.insert("self", user == role_.state().OwnIndex);
    return f;
}

void Bot::tryJoinChannel() {
    if (joined_ || !welcomed_ || settings_.channel.isEmpty()) return;
    // Names compare after upperAscii on both sides, and only live channel entries count; the
    // lowest matching index is joined, once per run.
    const QString wanted = upperAscii(settings_.channel);
    for (int32_t c = 1; c <= role_.state().TcChannel.count(); ++c) {
        const auto* rec = role_.state().TcChannel.at(c);
        if (channelEntries_.contains(c) && upperAscii(rec->Name) == wanted) {
            joined_ = true;
            joinedChannel_ = c;
            role_.JoinChannel(c);
            return;
        }
    }
}

void Bot::trySay() {
    if (!welcomed_ || leaving_ || finished_) return;
    // With --channel, "joined" is being in that channel.
    if (!settings_.channel.isEmpty() && (!joined_ || role_.state().CurrentChannel != joinedChannel_)) return;
    // Each pending phrase goes to the lowest live index whose NameKey matches its target. Sent
    // phrases leave the list, so each is sent once, and the rest wait for the next call.
    auto sendKnown = [this](QList<BotSettings::Say>& pending, const auto& table, const QSet<int32_t>& live,
                            auto send) {
        for (auto it = pending.begin(); it != pending.end();) {
            int32_t found = 0;
            for (int32_t i = 1; i <= table.count() && !found; ++i)
                if (live.contains(i) && NameKey(table.at(i)->Name) == NameKey(it->to)) found = i;
            if (!found) {
                ++it;
                continue;
            }
            send(found, it->phrase);
            emitEvent(QStringLiteral("say_sent"), {{"to", it->to}, {"index", found}, {"text", it->phrase}});
            it = pending.erase(it);
        }
    };
    sendKnown(settings_.sayToPlayers, role_.state().TcUser, userEntries_,
              [this](int32_t u, const QString& t) { role_.SendSay(u, t); });
    sendKnown(settings_.sayToChannels, role_.state().TcChannel, channelEntries_,
              [this](int32_t c, const QString& t) { role_.SendSayToChannel(c, t); });
}

void Bot::actOnUser(int32_t user) {
    const auto* rec = role_.state().TcUser.at(user);
    // Nothing happens before the welcome, for an unknown user, or for the bot itself.
    if (!welcomed_ || !rec || user == role_.state().OwnIndex) return;
    // Each name is acted on once, for the first user announced with it.
    if (settings_.muteNames.removeOne(rec->Name)) role_.Mute({user});
    if (settings_.kickNames.removeOne(rec->Name)) role_.Kick({user});
}

// A phrase waiting for this channel or user can go now that its entry is live.
void Bot::AddChannelEntry(int32_t channel) {
    // Only indexes with a record count as live.
    if (role_.state().TcChannel.at(channel)) channelEntries_.insert(channel);
    trySay();
}
void Bot::RemoveChannelEntry(int32_t channel) {
    channelEntries_.remove(channel);
}
void Bot::AddUserEntry(int32_t user) {
    if (role_.state().TcUser.at(user)) userEntries_.insert(user);
    trySay();
}
void Bot::RemoveUserEntry(int32_t user) {
    userEntries_.remove(user);
}
void Bot::ClearLiveEntries() {
    userEntries_.clear();
    channelEntries_.clear();
}

void Bot::ShowStatus(const QString& text) {
    emitEvent(QStringLiteral("status"), {{"text", text}});
}

std::optional<ServerEntry> Bot::FirstSelectedServerEntry() {
    // Always the one configured server, with the password stored last.
    return ServerEntry{kEntryId, settings_.server, settings_.password};
}

void Bot::SetSelectedServerPassword(const QString& password) {
    settings_.password = password;
}

std::optional<QString> Bot::Ask(const QString& caption, const QString&, const QString& hint, const QString&,
                                QChar) {
    // Example: the admin hint with an admin password given is answered with it; any other prompt
    // is reported as unanswered and gets nullopt.
    const bool answered = hint == kAdminHint && !settings_.adminPassword.isEmpty();
    emitEvent(QStringLiteral("prompt"), {{"caption", caption}, {"hint", hint}, {"answered", answered}});
    if (answered) return settings_.adminPassword;
    return std::nullopt;
}

void Bot::Inform(const QString& text) {
    emitEvent(QStringLiteral("message"), {{"text", text}});
}

} // namespace korvel

#pragma once
// The news check: once per run, and whenever the user asks for the news, find the first news
// mirror that answers the reachability probe, fetch its stamp file and, when the stamp is later
// than the last news shown, fetch and show its news file. Every failure on the way (no mirror,
// an HTTP error, a file too big, too slow or unsound) ends the check silently.
//
// Runs on the main thread; the probe and the transfers are asynchronous, so nothing waits.

#include "core/Options.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>

class QNetworkReply;

namespace korvel {

class HostProbe;

class NewsCheck : public QObject {
    Q_OBJECT
public:
    // Settings group "News": the three mirrors ("host[:port]") and the switch that turns the
    // check off.
    static constexpr const char* kGroup = "News";
    static constexpr const char* kEnabled = "Enabled";
    static constexpr const char* kMirrorNames[3] = {"Mirror1", "Mirror2", "Mirror3"};
    static constexpr const char* kDefaultMirrors[3] = {"news1.korvel-voice.org", "news2.korvel-voice.org",
                                                       "news.korvel-voice.net"};
    // "host[:port],..." in place of the stored mirrors, for tests and packagers; set but empty
    // leaves no mirror at all.
    static constexpr const char* kMirrorsVariable = "KORVEL_NEWS_MIRRORS";

    static constexpr const char* kStampPath = "/korvel/msgstamp.bin";
    static constexpr const char* kNewsPath = "/korvel/msg.bin";
    static constexpr const char* kUserAgent = "devSoft's HTTP Control";
    static constexpr qint64 kMaxFileSize = 1024 * 1024;
    static constexpr int kRequestTimeoutMs = 10000;

    using ShowNews = std::function<void(const QByteArray& text)>;
    using SaveOptions = std::function<void()>;
    // Asks whether a host is there; answers exactly once, later or at once.
    using Probe = std::function<void(const QString& host, std::function<void(bool reached)> answer)>;

    // Reads the mirrors and the switch from the settings store and the environment.
    NewsCheck(Options& options, SaveOptions save, ShowNews show, QObject* parent = nullptr);
    ~NewsCheck() override;

    // The mirror entries in force: the environment's, or else the store's with their defaults.
    static QStringList ConfiguredMirrors();
    // False when the program was built without the check or the store turns it off.
    static bool ConfiguredEnabled();
    // The stamp file's address of a "host[:port]" entry; invalid for anything else.
    static QUrl StampUrl(const QString& entry);

    void setMirrors(const QStringList& entries);
    QStringList mirrors() const { return mirrors_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }
    void setProbe(Probe probe) { probe_ = std::move(probe); }
    void setRequestTimeout(int ms) { timeoutMs_ = ms; }

    // Runs the check now. A check already under way goes on, and this one is not started.
    void StartNewsCheck();
    // Makes any news count as new: the last-news stamp goes back to day 0.
    void ResetLastNews();
    // "&News && Updates": the current news again, even when it was seen before.
    void ShowNewsAgain();

    bool running() const { return stage_ != Stage::Idle; }

signals:
    // The check came to its end, whatever the outcome.
    void finished();

private:
    enum class Stage { Idle, Probing, Requesting };

    void probeNext();
    void request(const QUrl& url);
    void readChunk();
    void dropTransfer();
    void transferEnded();
    void handleReply(const QByteArray& buffer);
    void end();

    Options& options_;
    SaveOptions save_;
    ShowNews show_;
    Probe probe_;
    std::unique_ptr<HostProbe> hostProbe_;
    QStringList mirrors_;
    bool enabled_ = true;
    int timeoutMs_ = kRequestTimeoutMs;

    Stage stage_ = Stage::Idle;
    int mirror_ = 0;
    // Tells answers of an earlier check's probe from the current one's.
    quint64 generation_ = 0;
    QNetworkAccessManager http_;
    QPointer<QNetworkReply> reply_;
    QUrl address_;
    QByteArray buffer_;
    QTimer deadline_;
};

} // namespace korvel

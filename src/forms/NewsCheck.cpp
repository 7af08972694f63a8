/*
 * Runs one news check at a time as a chain of asynchronous steps, with stage_ telling which is
 * under way. StartNewsCheck bumps the generation and probes the mirrors in order; the first one
 * reached gets a request for its stamp file. The reply is read in bounded slices under a deadline,
 * and transferEnded passes a complete, successful body to handleReply, which may request the news
 * file from the same host. Every path, whether success, failure, timeout or size overflow, reaches
 * end(), which returns to Idle and emits finished.
 */
#include "forms/NewsCheck.h"

#include "audio/Probe.h"
#include "core/NewsFiles.h"
#include "settings/FormSettings.h"

#include <QLoggingCategory>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace korvel {

// Only warnings and worse are on by default, so the qCDebug lines here stay silent unless the
// category is enabled.
Q_LOGGING_CATEGORY(lcNews, "korvel.news", QtWarningMsg)

namespace {
// The reply is read in slices of this size, so it never holds more than the bound in memory.
constexpr qint64 kReadBufferSize = 64 * 1024;
} // namespace

NewsCheck::NewsCheck(Options& options, SaveOptions save, ShowNews show, QObject* parent)
    : QObject(parent), options_(options), save_(std::move(save)), show_(std::move(show)),
      hostProbe_(std::make_unique<HostProbe>()), mirrors_(ConfiguredMirrors()),
      enabled_(ConfiguredEnabled()) {
    // The default probe adds one single-shot connection per call, so each answer reaches only the
    // callback given with it.
    probe_ = [this](const QString& host, std::function<void(bool)> answer) {
        connect(
            hostProbe_.get(), &HostProbe::finished, this, [answer = std::move(answer)](bool r) { answer(r); },
            Qt::SingleShotConnection);
        hostProbe_->start(host);
    };
    // Redirects are not followed: the program talks to its own mirrors and nobody else.
    http_.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    deadline_.setSingleShot(true);
    // A timeout ends the whole check; the remaining mirrors are not tried.
    connect(&deadline_, &QTimer::timeout, this, [this] {
        qCDebug(lcNews) << "too slow:" << address_;
        dropTransfer();
    });
}

NewsCheck::~NewsCheck() {
    if (reply_) {
        // Disconnected before the abort, so the finished signal it may raise never reaches a
        // half-destroyed object.
        reply_->disconnect(this);
        reply_->abort();
    }
}

QStringList NewsCheck::ConfiguredMirrors() {
    QStringList entries;
    // The variable wins even when empty, which leaves no mirror; at most its first three entries
    // are kept.
    if (qEnvironmentVariableIsSet(kMirrorsVariable)) {
        for (const QString& e : qEnvironmentVariable(kMirrorsVariable).split(QLatin1Char(',')))
            if (!e.trimmed().isEmpty()) entries << e.trimmed();
        return entries.mid(0, 3);
    }
    const FormSettings store{QLatin1String(kGroup)};
    for (int k = 0; k < 3; ++k) {
        // A missing setting falls back to its default; a blank one is dropped.
        const QString e =
            store.readString(QLatin1String(kMirrorNames[k])).value_or(QLatin1String(kDefaultMirrors[k]));
        if (!e.trimmed().isEmpty()) entries << e.trimmed();
    }
    return entries;
}

bool NewsCheck::ConfiguredEnabled() {
#ifdef KORVEL_NO_NEWS
    return false;
#else
    return FormSettings(QLatin1String(kGroup)).readBool(QLatin1String(kEnabled)).value_or(true);
#endif
}

QUrl NewsCheck::StampUrl(const QString& entry) {
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setAuthority(entry.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()) return {};
    url.setPath(QLatin1String(kStampPath));
    return url.isValid() ? url : QUrl();
}

void NewsCheck::setMirrors(const QStringList& entries) {
    mirrors_ = entries;
}

void NewsCheck::StartNewsCheck() {
    if (!enabled_ || running()) return;
    // Probe answers carry the generation they were asked under, so answers from an earlier check
    // are ignored.
    ++generation_;
    stage_ = Stage::Probing;
    mirror_ = 0;
    probeNext();
}

void NewsCheck::ResetLastNews() {
    options_.DLastMsg = NewsEpoch();
}

void NewsCheck::ShowNewsAgain() {
    if (!enabled_) return;
    ResetLastNews();
    // When a check is already running, the reset still applies but no new check starts.
    StartNewsCheck();
}

void NewsCheck::probeNext() {
    // Entries with no valid address are skipped; the loop returns after starting a single probe,
    // and its answer either requests or moves on.
    for (; mirror_ < mirrors_.size(); ++mirror_) {
        const QUrl url = StampUrl(mirrors_[mirror_]);
        if (!url.isValid()) continue;
        const quint64 generation = generation_;
        probe_(url.host(), [this, generation, url](bool reached) {
            if (generation != generation_ || stage_ != Stage::Probing) return;
            if (reached) {
                request(url);
            } else {
                ++mirror_;
                probeNext();
            }
        });
        return;
    }
    // Reached only when no mirror is left to try.
    end();
}

void NewsCheck::request(const QUrl& url) {
    stage_ = Stage::Requesting;
    address_ = url;
    buffer_.clear();
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QLatin1String(kUserAgent));
    // Bytes as they are stored: a compressed reply could unpack to far more than its bound.
    request.setRawHeader("Accept-Encoding", "identity");
    reply_ = http_.get(request);
    reply_->setReadBufferSize(kReadBufferSize);
    connect(reply_, &QNetworkReply::metaDataChanged, this, [this] {
        // A length announced beyond the bound is not worth waiting for.
        const QVariant length = reply_ ? reply_->header(QNetworkRequest::ContentLengthHeader) : QVariant();
        // Dropping here ends the check and does not fall back to another mirror.
        if (length.isValid() && length.toLongLong() > kMaxFileSize) dropTransfer();
    });
    connect(reply_, &QNetworkReply::readyRead, this, &NewsCheck::readChunk);
    connect(reply_, &QNetworkReply::finished, this, &NewsCheck::transferEnded);
    deadline_.start(timeoutMs_);
}

void NewsCheck::readChunk() {
    while (reply_ && reply_->bytesAvailable() > 0) {
        // Asks for at most one byte past the bound, so a file exactly at the bound is kept and one
        // byte more is caught: with 1048000 bytes held, at most 577 are read.
        buffer_ += reply_->read(kMaxFileSize + 1 - buffer_.size());
        if (buffer_.size() > kMaxFileSize) {
            qCDebug(lcNews) << "too big:" << address_;
            dropTransfer();
            return;
        }
    }
}

void NewsCheck::dropTransfer() {
    deadline_.stop();
    if (QNetworkReply* r = reply_) {
        // Cleared before the abort, so handlers entered again during it see no reply.
        reply_ = nullptr;
        r->disconnect(this);
        r->abort();
        r->deleteLater();
    }
    buffer_.clear();
    end();
}

void NewsCheck::transferEnded() {
    // Picks up the bytes still waiting, which may itself drop the transfer.
    readChunk();
    QNetworkReply* r = reply_;
    if (!r) return; // dropped while reading the last bytes
    deadline_.stop();
    reply_ = nullptr;
    r->disconnect(this);
    // deleteLater only defers the deletion, so r can still be read below.
    r->deleteLater();
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Any network error or a status outside 200 to 299 ends the check.
    if (r->error() != QNetworkReply::NoError || status < 200 || status > 299) {
        qCDebug(lcNews) << "failed:" << address_ << status << r->errorString();
        buffer_.clear();
        end();
        return;
    }
    handleReply(std::exchange(buffer_, {}));
}

void NewsCheck::handleReply(const QByteArray& buffer) {
    const NewsReply reply = ReadNewsReply(buffer);
    switch (reply.kind) {
    case NewsReply::Kind::Stamp:
        // Only the stamp file leads on to the news file: a stamp served in place of the news
        // would otherwise have the program ask for it again and again.
        if (NewsLaterThan(reply.stamp, options_.DLastMsg) && address_.path() == QLatin1String(kStampPath)) {
            QUrl news = address_;
            news.setPath(QLatin1String(kNewsPath));
            request(news);
            // The stamp is recorded and saved before the news arrives, so a news fetch that then
            // fails is not retried until a later stamp appears.
            options_.DLastMsg = reply.stamp;
            if (save_) save_();
            // Returns without end(), so the check stays in the Requesting stage for the news file.
            return;
        }
        break;
    case NewsReply::Kind::Message:
        if (show_) show_(reply.text);
        break;
    case NewsReply::Kind::Other:
        break;
    }
    end();
}

void NewsCheck::end() {
    stage_ = Stage::Idle;
    emit finished();
}

} // namespace korvel

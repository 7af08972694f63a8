#pragma once
// A key binding of the desktop reaches the running copy: `Korvel --ptt=down|up|toggle` hands
// one word to it through a socket in the user's runtime folder and ends. The running copy
// treats the words as the push-to-talk hotkey going down and up. Only the socket's owner can
// connect (mode 0600, and the peer's user is checked); anything but the three words, more bytes
// than the longest of them or a sender that takes too long is dropped without a word.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <optional>
#include <vector>

class QSocketNotifier;
class QTimer;

namespace korvel {

enum class PttCommand { Down, Up, Toggle };

// "down", "up" or "toggle", with or without one newline after it; anything else is none.
std::optional<PttCommand> ParsePttWord(const QByteArray& bytes);

class PttTriggerServer : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxConnections = 4;
    static constexpr int kMaxBytes = 8;
    static constexpr int kDeadlineMs = 1000;

    // In $XDG_RUNTIME_DIR; empty without one, since no other folder is the user's alone.
    static QString socketPath();

    explicit PttTriggerServer(QObject* parent = nullptr);
    ~PttTriggerServer() override;

    // Takes over `path` (a socket left there by a copy that ended badly is removed first). The
    // caller holds the single-instance lock, so no other copy listens there.
    bool listen(const QString& path);
    bool listening() const { return fd_ >= 0; }

signals:
    void command(korvel::PttCommand command);

private:
    struct Connection {
        int fd = -1;
        QByteArray bytes;
        QSocketNotifier* notifier = nullptr;
        QTimer* deadline = nullptr;
    };

    void acceptAll();
    void readFrom(Connection* c);
    void drop(Connection* c);

    int fd_ = -1;
    QByteArray path_;
    QSocketNotifier* listener_ = nullptr;
    std::vector<Connection*> connections_;
};

// The sending side. 0: handed to the running copy; 1: no copy took it (none runs, or the socket
// is not one the user's own copy made); 2: not one of the three words. `why` explains a failure.
int SendPttCommand(const QString& path, const QByteArray& word, QString* why = nullptr);

// The value of a "--ptt" argument (name compared without letter case, value trimmed), if given.
std::optional<QByteArray> PttArgument(int argc, const char* const* argv);

} // namespace korvel

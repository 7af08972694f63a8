#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <csignal>
#include <initializer_list>
#include <memory>
#include <vector>

namespace korvel {

// The signals that ask a program to end (a logout, `systemctl stop`, `kill`, Ctrl+C) arrive
// as `received` on the event-loop thread, so the program can run its own orderly shut-down
// instead of dying where it stands. The handler itself only writes one byte to a pipe.
// One object at a time per process; the previous handlers come back when it goes.
class StopSignals : public QObject {
    Q_OBJECT
public:
    explicit StopSignals(std::initializer_list<int> which = {SIGINT, SIGTERM, SIGHUP},
                         QObject* parent = nullptr);
    ~StopSignals() override;
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // False when the pipe could not be made; no handler is installed then.
    bool isValid() const { return notifier_ != nullptr; }

signals:
    void received(int signal);

private:
    void drain();

    std::unique_ptr<QSocketNotifier> notifier_;
    std::vector<std::pair<int, struct sigaction>> previous_;
};

} // namespace korvel

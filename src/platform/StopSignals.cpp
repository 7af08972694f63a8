/*
 * Turns stop signals into a Qt signal through a pipe kept at file scope: the handler writes the
 * signal number as one byte, and a notifier on the read end emits received for each byte on the
 * event loop. A second object made while the pipe is open installs nothing and stays invalid.
 */
#include "platform/StopSignals.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace korvel {

namespace {
int stopPipe[2] = {-1, -1};

// Only async-signal-safe work here: the event loop picks the byte up.
void onStopSignal(int signal) {
    // The write may change errno, which the interrupted code could be about to read.
    const int saved = errno;
    const char b = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(stopPipe[1], &b, 1);
    errno = saved;
}
} // namespace

StopSignals::StopSignals(std::initializer_list<int> which, QObject* parent) : QObject(parent) {
    if (stopPipe[0] >= 0 || ::pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(stopPipe[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &StopSignals::drain);
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    // System calls the signal interrupts resume instead of failing with EINTR.
    sa.sa_flags = SA_RESTART;
    for (int s : which) {
        struct sigaction old {};
        if (::sigaction(s, &sa, &old) == 0) previous_.emplace_back(s, old);
    }
}

StopSignals::~StopSignals() {
    if (!notifier_) return;
    for (const auto& [s, old] : previous_)
        ::sigaction(s, &old, nullptr);
    notifier_.reset();
    ::close(stopPipe[0]);
    ::close(stopPipe[1]);
    stopPipe[0] = stopPipe[1] = -1;
}

void StopSignals::drain() {
    char buf[16];
    ssize_t n;
    while ((n = ::read(stopPipe[0], buf, sizeof buf)) > 0)
        for (ssize_t i = 0; i < n; ++i)
            emit received(static_cast<unsigned char>(buf[i]));
}

} // namespace korvel

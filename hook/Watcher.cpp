/*
 * Shared stop path of every watcher: one byte on the non-blocking wake pipe ends the thread's
 * poll, the thread is joined, then both pipe ends close.
 */
#include "Watcher.h"

#include <fcntl.h>
#include <unistd.h>

namespace korvelc {

bool Watcher::openWakePipe() {
    return ::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) == 0;
}

void Watcher::closeWakePipe() {
    for (int& fd : wake_) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

void Watcher::stop() {
    if (wake_[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake_[1], &byte, 1);
    }
    if (thread_.joinable()) thread_.join();
    closeWakePipe();
}

} // namespace korvelc

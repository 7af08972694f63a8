#pragma once
// One way of seeing the push-to-talk key in the background. start() runs on the caller's thread
// and only succeeds when the watcher can work; the watching itself runs on a thread of the
// watcher's own until stop(), which wakes and joins it.

#include "HookBlock.h"

#include <string>
#include <thread>
#include <vector>

namespace korvelc {

class Watcher {
public:
    virtual ~Watcher() = default;
    // `keys`: the key symbol names that count as the hotkey; `block` gets byte 4 written.
    virtual bool start(const std::vector<std::string>& keys, HookBlock& block) = 0;
    void stop();

protected:
    // A pipe whose read end the thread polls beside its connection; stop() writes to it.
    bool openWakePipe();
    void closeWakePipe();
    int wakeReadFd() const { return wake_[0]; }

    std::thread thread_;

private:
    int wake_[2] = {-1, -1};
};

} // namespace korvelc

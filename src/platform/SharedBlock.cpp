#include "SharedBlock.h"

#include <atomic>
#include <cstdlib>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvel {

std::string SharedBlock::name() {
    const char* override = std::getenv("KORVEL_BLOCK_NAME");
    if (override && override[0] == '/') return override;
    return kDefaultName;
}

SharedBlock::~SharedBlock() {
    release();
}

bool SharedBlock::create(const std::string& name) {
    release();
    const int fd = ::shm_open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // A block left behind by a copy that crashed may have any size; it is made exactly 5 bytes.
    if (::ftruncate(fd, kSize) != 0) {
        ::close(fd);
        return false;
    }
    void* view = ::mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (view == MAP_FAILED) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    view_ = static_cast<uint8_t*>(view);
    name_ = name;
    // Whatever an earlier run left in byte 4 is not a key held now.
    std::atomic_ref<uint8_t>(view_[4]).store(0, std::memory_order_relaxed);
    return true;
}

void SharedBlock::release() {
    if (!view_) return;
    ::munmap(view_, kSize);
    ::close(fd_);
    ::shm_unlink(name_.c_str());
    view_ = nullptr;
    fd_ = -1;
    name_.clear();
}

void SharedBlock::writeKeyCode(int32_t code) {
    if (!view_) return;
    const auto u = static_cast<uint32_t>(code);
    for (int i = 0; i < 4; ++i)
        std::atomic_ref<uint8_t>(view_[i]).store(static_cast<uint8_t>(u >> (8 * i)),
                                                 std::memory_order_relaxed);
}

int32_t SharedBlock::keyCode() const {
    if (!view_) return 0;
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= uint32_t{std::atomic_ref<uint8_t>(view_[i]).load(std::memory_order_relaxed)} << (8 * i);
    return static_cast<int32_t>(u);
}

bool SharedBlock::keyHeld() const {
    // The library writes this byte from another process while the program reads it each block.
    return view_ && std::atomic_ref<uint8_t>(view_[4]).load(std::memory_order_relaxed) != 0;
}

} // namespace korvel

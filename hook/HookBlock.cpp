#include "HookBlock.h"

#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvelc {

namespace {
constexpr size_t kSize = 5;

// Same name rule as the program: KORVEL_BLOCK_NAME, when it is an absolute name, stands in for
// the usual one.
std::string blockName() {
    const char* override = std::getenv("KORVEL_BLOCK_NAME");
    if (override && override[0] == '/') return override;
    return "/KorvelMemoryMap";
}
} // namespace

bool HookBlock::open() {
    close();
    const int fd = ::shm_open(blockName().c_str(), O_RDWR | O_CLOEXEC, 0);
    if (fd < 0) return false;
    struct stat st {};
    // A block shorter than agreed would fault on access; it is not ours to use.
    if (::fstat(fd, &st) != 0 || st.st_size < static_cast<off_t>(kSize)) {
        ::close(fd);
        return false;
    }
    void* view = ::mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    if (view == MAP_FAILED) return false;
    view_ = static_cast<uint8_t*>(view);
    return true;
}

void HookBlock::close() {
    if (!view_) return;
    ::munmap(view_, kSize);
    view_ = nullptr;
}

uint32_t HookBlock::keyCode() const {
    if (!view_) return 0;
    uint32_t code = 0;
    for (int i = 0; i < 4; ++i)
        code |= uint32_t{std::atomic_ref<uint8_t>(view_[i]).load(std::memory_order_relaxed)} << (8 * i);
    return code;
}

} // namespace korvelc

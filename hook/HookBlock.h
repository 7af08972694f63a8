#pragma once
// The library's view of the program's 5-byte block: it reads the key code from bytes 0..3 and
// writes byte 4 while the key is held. The program makes the block; the library only opens it.

#include <atomic>
#include <cstdint>

namespace korvelc {

class HookBlock {
public:
    HookBlock() = default;
    ~HookBlock() { close(); }
    HookBlock(const HookBlock&) = delete;
    HookBlock& operator=(const HookBlock&) = delete;

    bool open();
    void close();
    bool isOpen() const { return view_ != nullptr; }
    uint32_t keyCode() const;
    void setHeld(bool held) {
        if (view_) std::atomic_ref<uint8_t>(view_[4]).store(held ? 1 : 0, std::memory_order_relaxed);
    }

private:
    uint8_t* view_ = nullptr;
};

} // namespace korvelc

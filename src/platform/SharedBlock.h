#pragma once

#include <cstdint>
#include <string>

namespace korvel {

// The 5-byte block the program shares with the keyboard hook library: bytes 0..3 hold the
// hotkey's virtual-key code (little-endian, written here), byte 4 is non-zero while the library
// sees the key held. POSIX shared memory, so the library opens it by the same name.
class SharedBlock {
public:
    static constexpr size_t kSize = 5;
    static constexpr const char* kDefaultName = "/KorvelMemoryMap";

    // KORVEL_BLOCK_NAME, when set, stands in for the default name; tests running side by side
    // each take their own block. The hook library reads the same variable.
    static std::string name();

    SharedBlock() = default;
    ~SharedBlock();
    SharedBlock(const SharedBlock&) = delete;
    SharedBlock& operator=(const SharedBlock&) = delete;

    // Makes (or opens) the named block and maps it read/write; false when that fails, in which
    // case nothing is held.
    bool create(const std::string& name);
    // Unmaps the view and removes the name, so no stale block outlives the program.
    void release();
    bool exists() const { return view_ != nullptr; }

    void writeKeyCode(int32_t code);
    int32_t keyCode() const;
    // Byte 4; a missing block reads as released.
    bool keyHeld() const;

private:
    uint8_t* view_ = nullptr;
    int fd_ = -1;
    std::string name_;
};

} // namespace korvel

#pragma once
// The binding to the keyboard hook library: without input devices of our own, the library
// watches the push-to-talk key in the background and reports it through the shared block.
// Every failure (no block, no library, no entry point, a hook refused) is swallowed: the key
// then simply reads as released. Main thread only.

#include "platform/DynamicLibrary.h"
#include "platform/SharedBlock.h"

#include <cstdint>
#include <functional>
#include <string>

namespace korvel {

class KeyboardHook {
public:
    static constexpr const char* kLibraryName = "libKorvelC.so";

    // `window` gives the main window's handle, handed to the library as it hooks.
    explicit KeyboardHook(std::function<unsigned long()> window, std::string libraryName = kLibraryName,
                          std::string blockName = SharedBlock::name());

    void HookKeyboard(int32_t virtualKey);
    void UnhookKeyboard();
    // Unmaps and removes the block if it was ever made; at the main window's end.
    void ReleaseBlock() { block_.release(); }

    // Byte 4 of the block, read once per capture block.
    bool pressed() const { return block_.keyHeld(); }
    bool hookInstalled() const { return hookInstalled_; }
    const SharedBlock& block() const { return block_; }

private:
    std::function<unsigned long()> window_;
    std::string libraryName_;
    std::string blockName_;
    SharedBlock block_;
    DynamicLibrary library_;
    bool blockTried_ = false;
    bool hookInstalled_ = false;
};

} // namespace korvel

#include "input/KeyboardHook.h"

namespace korvel {

namespace {
using HookupFn = int (*)(int, unsigned long);
using UnHookFn = int (*)();
} // namespace

KeyboardHook::KeyboardHook(std::function<unsigned long()> window, std::string libraryName,
                           std::string blockName)
    : window_(std::move(window)), libraryName_(std::move(libraryName)), blockName_(std::move(blockName)) {}

void KeyboardHook::HookKeyboard(int32_t virtualKey) {
    // The block is tried once; a failure is not retried on later calls.
    if (!blockTried_) {
        blockTried_ = true;
        block_.create(blockName_);
    }
    block_.writeKeyCode(virtualKey);
    if (hookInstalled_) UnhookKeyboard();
    hookInstalled_ = false;
    // Loaded on every call, so a library installed while the program runs is picked up.
    if (!library_.load(libraryName_)) return;
    auto hookup = library_.function<HookupFn>("Hookup");
    if (!hookup) return;
    const unsigned long window = window_ ? window_() : 0;
    if ((hookup(1, window) & 0xFF) != 0) hookInstalled_ = true;
}

void KeyboardHook::UnhookKeyboard() {
    if (!hookInstalled_) return;
    auto unhook = library_.function<UnHookFn>("UnHook");
    if (!unhook) return;
    if ((unhook() & 0xFF) != 0) hookInstalled_ = false;
}

} // namespace korvel

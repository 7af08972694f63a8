#pragma once
// Windows virtual-key codes, as the program stores its hotkey, to the key symbols of the X
// keyboard (and of the desktop's shortcut triggers). A code can stand for more than one key:
// plain Shift means either Shift key.

#include <string>
#include <vector>

namespace korvelc {

// The key symbol names for a virtual-key code, most common first; empty when the code names no
// key this library can watch (mouse buttons among them).
std::vector<std::string> KeySymbolNames(unsigned virtualKey);

} // namespace korvelc

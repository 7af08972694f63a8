#pragma once

#include <string>

namespace korvel {

// A shared library loaded by name at run time. It is never unloaded: a library that started
// threads of its own must not have its code pulled from under them.
class DynamicLibrary {
public:
    // Loads a bare `name` from beside the program, else from the program's library folder
    // (../lib/<multiarch>/korvel from its own), else through the loader's usual search; false
    // and nothing held when it cannot be loaded.
    bool load(const std::string& name);
    bool loaded() const { return handle_ != nullptr; }
    // The address of an exported symbol, or null.
    void* resolve(const char* symbol) const;

    template <typename Function> Function function(const char* symbol) const {
        return reinterpret_cast<Function>(resolve(symbol));
    }

private:
    void* handle_ = nullptr;
};

} // namespace korvel

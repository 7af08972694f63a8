#include "DynamicLibrary.h"

#include <climits>
#include <dlfcn.h>
#include <unistd.h>

namespace korvel {

namespace {

// The folder the running program was started from, with a trailing slash; empty if unknown.
std::string programFolder() {
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    std::string folder(path, static_cast<size_t>(n));
    const size_t slash = folder.rfind('/');
    return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

} // namespace

bool DynamicLibrary::load(const std::string& name) {
    // A bare name is looked for beside the program first, as the build and the installer lay
    // it out, then in the program's own library folder, as the packages do. The build's run
    // path says the same as the first, but a loader wrapped by a sanitizer does not apply it.
    // Each load takes one more reference on the same mapping; none is ever given back.
    handle_ = nullptr;
    if (name.find('/') == std::string::npos) {
        const std::string folder = programFolder();
        for (const std::string& path : {folder + name, folder + "../" KORVEL_PRIVATE_LIBDIR "/" + name}) {
            if (folder.empty() || ::access(path.c_str(), R_OK) != 0) continue;
            handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (handle_) break;
        }
    }
    if (!handle_) handle_ = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    return handle_ != nullptr;
}

void* DynamicLibrary::resolve(const char* symbol) const {
    if (!handle_) return nullptr;
    return ::dlsym(handle_, symbol);
}

} // namespace korvel

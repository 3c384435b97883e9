// Shared libraries loaded at run time (dlopen).
#pragma once

#include <string>

namespace tavro::platform {

class SharedLibrary {
public:
    // Loads `file` (a path, or a name the dynamic loader looks up) with lazy
    // binding and its symbols kept to itself.
    explicit SharedLibrary(const std::string &file);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary &) = delete;
    SharedLibrary &operator=(const SharedLibrary &) = delete;

    bool loaded() const { return handle_ != nullptr; }
    // Whether the library exports `name`.
    bool hasSymbol(const std::string &name) const;
    // The path the loader took it from; empty when unknown.
    std::string path() const;

private:
    void *handle_ = nullptr;
};

}  // namespace tavro::platform

/*
 * Loads a shared library by name. It reuses the library when the process already has it loaded,
 * and otherwise looks beside a given folder before leaving the search to dlopen. symbol and
 * missingText serve callers that resolve functions from the handle, and close drops it.
 */
#include "tavrolib/client.hpp"

#include <dlfcn.h>
#include <unistd.h>

namespace tavro::client {

bool Library::open(const std::string &folder, const char *file, std::string &error, bool global)
{
    file_ = file;
    const int scope = global ? RTLD_GLOBAL : RTLD_LOCAL;
    // RTLD_NOLOAD finds only a library that is already loaded; the search below runs only when
    // this fails.
    handle_ = dlopen(file, RTLD_NOW | RTLD_NOLOAD | scope);
    if (handle_)
        return true;
    std::string path = file;
    // The first of the folder itself and its private and public library folders that holds the
    // file wins; with none, the bare name goes to dlopen's own search.
    if (!folder.empty())
        for (const char *place : {"/", "/" TAVRO_PRIVATE_LIBDIR_FROM_BIN "/", "/" TAVRO_LIBDIR_FROM_BIN "/"})
            if (const std::string there = folder + place + file; access(there.c_str(), F_OK) == 0) {
                path = there;
                break;
            }
    handle_ = dlopen(path.c_str(), RTLD_NOW | scope);
    if (!handle_) {
        const char *why = dlerror();
        error = std::string(file) + ": " + (why ? why : "cannot be loaded");
    }
    return handle_ != nullptr;
}

void Library::close()
{
    if (handle_)
        dlclose(handle_);
    // The handle is reset even when it was null, so close can be called twice.
    handle_ = nullptr;
}

void *Library::symbol(const char *name) const
{
    return handle_ ? dlsym(handle_, name) : nullptr;
}

std::string Library::missingText(const std::string &name) const
{
    return std::string(file_) + ": no function " + name;
}

}  // namespace tavro::client

/*
 * Wraps a dlopen handle. An empty file name loads nothing, and the destructor closes only a handle
 * that loaded.
 */
#include "platform/shared_library.h"

#include "platform/file_status.h"
#include "platform/system_text.h"

#include <dlfcn.h>
#include <link.h>

namespace tavro::platform {

SharedLibrary::SharedLibrary(const std::string &file)
{
    if (!file.empty())
        handle_ = ::dlopen(onSystem(file), RTLD_LAZY | RTLD_LOCAL);
}

SharedLibrary::~SharedLibrary()
{
    if (handle_)
        ::dlclose(handle_);
}

bool SharedLibrary::hasSymbol(const std::string &name) const
{
    return handle_ && ::dlsym(handle_, name.c_str()) != nullptr;
}

std::string SharedLibrary::path() const
{
    link_map *map = nullptr;
    // A missing or empty link-map name counts as unknown. A name that realPath cannot resolve is
    // returned as the loader gave it.
    if (!handle_ || ::dlinfo(handle_, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name || !*map->l_name)
        return {};
    const std::string name = fromSystem(map->l_name);
    std::string resolved = realPath(name);
    return resolved.empty() ? name : resolved;
}

}  // namespace tavro::platform

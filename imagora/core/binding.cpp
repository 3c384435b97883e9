/*
 * Loads the two shared libraries from one folder with dlopen and fills each function pointer of
 * Api by name with dlsym, through the X-macro lists. A library that fails to load stops binding at
 * once. A missing function is noted, but the lookups go on and only the first problem is kept in
 * `missing`. Text conversion is switched to the library only after all functions were found.
 */
#include "binding.h"

#include "ansi.h"

#include <dlfcn.h>

namespace imagora {

namespace {

void *load(const std::string &folder, const char *file, std::string &missing)
{
    // RTLD_GLOBAL: the editor library finds lib_tavrolib.so's functions in
    // the copy the program loaded.
    void *handle = dlopen((folder + "/" + file).c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle) {
        const char *why = dlerror();
        missing = std::string(file) + ": " + (why ? why : "cannot be loaded");
    }
    return handle;
}

template <class F>
bool find(void *library, const char *file, const char *name, F &function, std::string &missing)
{
    function = reinterpret_cast<F>(dlsym(library, name));
    // Only the first problem is recorded, and later missing names leave the message as it is.
    if (!function && missing.empty())
        missing = std::string(file) + ": no function " + name;
    return function != nullptr;
}

}  // namespace

bool bindApi(const std::string &folder, Api &api, std::string &missing)
{
    missing.clear();
    // The libraries stay loaded for the life of the process.
    void *tavrolib = load(folder, kTavrolibFile, missing);
    if (!tavrolib)
        return false;
    void *scribo = load(folder, kScriboFile, missing);
    if (!scribo)
        return false;
// Each macro expands to one find call per listed name, so the stringised name must match both the
// exported symbol and the Api field.
#define IMAGORA_FIND_T(name) find(tavrolib, kTavrolibFile, #name, api.name, missing);
#define IMAGORA_FIND_S(name) find(scribo, kScriboFile, #name, api.name, missing);
    IMAGORA_TAVROLIB_FUNCTIONS(IMAGORA_FIND_T)
    IMAGORA_SCRIBO_FUNCTIONS(IMAGORA_FIND_S)
#undef IMAGORA_FIND_T
#undef IMAGORA_FIND_S
    if (!missing.empty())
        return false;
    useLibraryText(api);
    return true;
}

}  // namespace imagora

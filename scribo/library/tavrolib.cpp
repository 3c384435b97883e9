#include "library/tavrolib.h"

#include <cstdio>

namespace scribo {

namespace {

// Plain values only: nothing here has a destructor to run at unload.
tavro::client::Library loaded;
Library bound;
bool complete = false;

const tavro::client::TextFunctions *boundText()
{
    return library();
}

// The texts convert through the library from the first conversion on.
__attribute__((constructor)) void useLibraryForTexts()
{
    tavro::client::useLibraryText(&boundText);
}

__attribute__((destructor)) void releaseLibrary()
{
    loaded.close();
}

}  // namespace

const Library *library()
{
    if (complete)
        return &bound;
    std::string error;
    if (!loaded.isOpen() && !loaded.open({}, tavro::client::kTavrolibFile, error)) {
        std::fprintf(stderr, "scribo: %s\n", error.c_str());
        return nullptr;
    }
    std::vector<std::string> missing = loaded.bindAll(bound);
    for (const std::string &name : loaded.bindAll(static_cast<tavro::client::TextFunctions &>(bound)))
        missing.push_back(name);
    for (const std::string &name : loaded.bindAll(static_cast<tavro::client::IniFunctions &>(bound)))
        missing.push_back(name);
    for (const std::string &name : missing)
        std::fprintf(stderr, "scribo: %s\n", loaded.missingText(name).c_str());
    complete = missing.empty();
    return complete ? &bound : nullptr;
}

}  // namespace scribo

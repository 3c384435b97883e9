// Module C00: whether an optional library can be loaded.
#include "tavrolib/c00_system.h"

#include "core/text/ansi.h"
#include "core/files/path_text.h"
#include "core/frame/result_buffer.h"
#include "platform/shared_library.h"

using namespace tavro;

const char *C00_TestDllModulePresence(const char *file, const char *function)
{
    static ResultBuffer<4096> result;
    std::string_view name = text::view(file);
    if (name.empty())
        return result.set("0");
    // A bare name is left to the loader's search; a path is a path here.
    bool bare = name.find_first_of("/\\") == std::string_view::npos;
    platform::SharedLibrary library(bare ? std::string(name) : paths::localPath(name));
    std::string_view wanted = text::view(function);
    if (!library.loaded() || (!wanted.empty() && !library.hasSymbol(std::string(wanted))))
        return result.set("0");
    std::string path = library.path();
    return result.set(path.empty() ? "1" : path);
}

// Module C21: plug-ins with the entry points "PIint" and "PIstr".
#include "tavrolib/c21_plugins.h"

#include "extensions/libraries.h"

#include "platform/loadable_module.h"
#include "platform/local_path.h"
#include "tavrolib/c00_files.h"
#include "tavrolib/c04_paths.h"

#include <new>
#include <string>

using namespace tavro;

// One plug-in handle holds its loaded module and both entry points. It is owned by the caller from
// C21_PlugInOpen until C21_PlugInClose.
struct TavroPlugInLibrary {
    void *module = nullptr;
    TavroPlugInIntEntry intEntry = nullptr;
    TavroPlugInTextEntry textEntry = nullptr;
};

TavroPlugIn C21_PlugInOpen(const char *file)
{
    // The file must be found by C00_FindFileFolder before any load is attempted.
    if (!file || !*file || !C00_FindFileFolder(file, 0))
        return nullptr;
    // The file that was found, never a name for the loader to look up in
    // the system's library folders.
    std::string path = platform::localFilePath(C04_FileNameInAutoPath(file));
    void *module = extensions::loadLibraryFile(path);
    if (!module)
        return nullptr;
    auto intEntry = reinterpret_cast<TavroPlugInIntEntry>(platform::ownExport(module, "PIint"));
    auto textEntry = reinterpret_cast<TavroPlugInTextEntry>(platform::ownExport(module, "PIstr"));
    // Both entry points are required. With nothrow, a failed allocation also gives null, and the
    // module is then released.
    auto *plugIn = intEntry && textEntry ? new (std::nothrow) TavroPlugInLibrary{module, intEntry, textEntry} : nullptr;
    if (!plugIn)
        platform::releaseModule(module);
    return plugIn;
}

int32_t C21_FnInt(TavroPlugIn plugIn, int32_t function, TavroBool flag, const char *text, int32_t a, int32_t b,
                  int32_t c, int32_t d)
{
    // A null handle gives 0 here, and nullptr in C21_FnIntStr, without calling the plug-in.
    return plugIn ? plugIn->intEntry(function, flag, text, a, b, c, d) : 0;
}

const char *C21_FnIntStr(TavroPlugIn plugIn, int32_t function, TavroBool flag, const char *text, int32_t a,
                         int32_t b, int32_t c, int32_t d)
{
    return plugIn ? plugIn->textEntry(function, flag, text, a, b, c, d) : nullptr;
}

void C21_PlugInClose(TavroPlugIn plugIn)
{
    if (!plugIn)
        return;
    // The module is released before the handle is freed, so the handle must not be used after this
    // call.
    platform::releaseModule(plugIn->module);
    delete plugIn;
}

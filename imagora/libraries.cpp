#include "libraries.h"

namespace imagora {

bool bindApi(const std::string &folder, Api &api, std::string &missing)
{
    missing.clear();
    // The libraries stay loaded for the life of the process. Global: the
    // editor library finds lib_tavrolib.so's functions in the copy the
    // program loaded.
    tavro::client::Library tavrolib, scribo;
    if (!tavrolib.open(folder, tavro::client::kTavrolibFile, missing, true) ||
        !scribo.open(folder, kScriboFile, missing, true))
        return false;
    if (!tavrolib.bind(static_cast<TavrolibFunctions &>(api), missing) ||
        !tavrolib.bind(static_cast<IniFunctions &>(api), missing) ||
        !tavrolib.bind(static_cast<tavro::client::TextFunctions &>(api), missing) ||
        !scribo.bind(static_cast<ScriboFunctions &>(api), missing))
        return false;
    tavro::client::useLibraryText(&api);
    return true;
}

}  // namespace imagora

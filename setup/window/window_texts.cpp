/*
 * Finds setup's own table file, loads it as table kOwnTable and hands its texts on through
 * panels::fromLibrary.
 */
#include "window/window_texts.h"

#include "tool/files.h"
#include "tool/system.h"
#include "tool/text.h"

#include "tavrolib/c04_paths.h"
#include "tavrolib/c07_language.h"

namespace tavro::setup::window {

std::string OwnTextsFile()
{
    const std::string name = std::string(kOwnName) + ".mls";
    const std::string self = platform::executablePath();
    // The first folder with a regular file of that name wins. A program path without '/' gives an
    // empty selfFolder (rfind is npos, and npos + 1 is 0), which the loop skips.
    const std::string selfFolder = self.substr(0, self.rfind('/') + 1);
    for (const std::string &folder :
         {std::string(C04_GetApplicationPath()), selfFolder, platform::installedDataFolder("setup")})
        if (!folder.empty() && platform::fileStatus(folder + name).isFile())
            return folder + name;
    return {};
}

bool LoadOwnTexts()
{
    const std::string file = OwnTextsFile();
    return !file.empty() && C07_TxInit2(0, 0, file.c_str(), 0, kOwnTable);
}

QString OwnTextOf(int number) { return panels::fromLibrary(C07_Tx2(number, 1, kOwnTable)); }

}  // namespace tavro::setup::window

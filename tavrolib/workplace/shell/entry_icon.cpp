// The icon of a shortcut's desktop entry.
#include "workplace/shell/shortcut_texts.h"

#include "platform/file_status.h"
#include "platform/local_path.h"

#include <array>

namespace tavro::shell {

namespace {

// Shown when neither the caller nor the program names an icon: the suite's
// installer, which writes the suite's shortcuts.
constexpr const char *kSuiteIcon = "tavro-setup";

// Image files desktops show as icons, in the order a program's own icon
// beside it is looked for.
constexpr std::array<std::string_view, 4> kImageExtensions = {".svg", ".png", ".xpm", ".svgz"};

bool isImageName(std::string_view name)
{
    for (std::string_view extension : kImageExtensions)
        if (name.size() > extension.size() && name.ends_with(extension))
            return true;
    return false;
}

// `path` without the extension of its last component.
std::string withoutExtension(const std::string &path)
{
    std::size_t dot = path.rfind('.'), slash = path.rfind('/');
    return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? path : path.substr(0, dot);
}

}  // namespace

std::string entryIcon(const ShortcutTexts &texts)
{
    const std::string target = platform::localFilePath(texts.target);
    // The target's folder with its '/'; empty for a bare program name.
    const std::string folder = target.substr(0, target.rfind('/') + 1);
    std::string program = target;
    if (!texts.iconFile.empty()) {
        std::string icon = platform::localFilePath(texts.iconFile);
        const bool bareName = icon.find('/') == std::string::npos;
        if (bareName && !isImageName(icon) && (folder.empty() || !platform::fileStatus(folder + icon).exists()))
            return icon;
        if (icon.front() != '/')
            icon = folder + icon;
        if (isImageName(icon))
            return icon.front() == '/' ? icon : kSuiteIcon;
        program = icon;
    }
    if (program.starts_with('/'))
        for (std::string_view extension : kImageExtensions)
            if (std::string image = withoutExtension(program) + std::string(extension);
                platform::fileStatus(image).isFile())
                return image;
    return kSuiteIcon;
}

}  // namespace tavro::shell

// The texts of a shortcut, and the readers of the two shortcut formats.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavro::shell {

// Texts in the library's code page.
struct ShortcutTexts {
    std::string target;
    std::string workingFolder;
    std::string description;
    std::string iconFile;
    std::string arguments;
    int iconIndex = 0;
};

// A desktop entry (UTF-8) for `name` that starts the shortcut's target and
// shows `icon` (an absolute image path or an icon-theme name).
std::string writeDesktopEntry(std::string_view name, const ShortcutTexts &texts, std::string_view icon);

// The icon a desktop shows for the shortcut, as the Icon key takes it:
//  - the icon file given: an image file (.svg, .png, .xpm, .svgz) by its
//    absolute path, a relative one taken in the target's folder; a bare
//    name without such an extension that names no file there is an
//    icon-theme name; any other file (a program, a Windows icon file)
//    stands for the program whose icon is wanted;
//  - the program's own icon: an image beside it with its name (the
//    extension, if any, replaced by the image's);
//  - else the suite's icon, "tavro-setup".
std::string entryIcon(const ShortcutTexts &texts);

// The shortcut texts of a desktop entry: the [Desktop Entry] group's own
// keys this library writes, else its Exec line split into the program and
// the rest. Nothing when the group or its Exec line is missing.
std::optional<ShortcutTexts> readDesktopEntry(std::string_view bytes);

// True when `bytes` begin as a Windows shell link file.
bool looksLikeWindowsLink(std::string_view bytes);

// The texts of a Windows shell link file; nothing when it is truncated or
// its sizes and offsets do not fit in it.
std::optional<ShortcutTexts> readWindowsLink(std::string_view bytes);

}  // namespace tavro::shell

// Module C11: the component-system state, shortcuts written as desktop
// entries and read from desktop entries or Windows .lnk files.
#include "tavrolib/c11_shell.h"

#include "workplace/start_stop.h"
#include "core/frame/result_buffer.h"
#include "platform/file_status.h"
#include "platform/local_path.h"
#include "platform/read_file.h"
#include "platform/replacement_file.h"
#include "workplace/shell/shortcut_texts.h"

#include <atomic>

using namespace tavro;

namespace {

// The longest file path a created shortcut may have, and the capacity of the buffer
// C11_GetShortcutStrings returns its texts in.
constexpr std::size_t kMaxPath = 260;
// Larger files are no shortcuts; they are not read.
constexpr uint64_t kMaxShortcutFile = 1 << 20;

// C11_CoInitialize moves the state from kNotStarted to kStartedByLibrary, and C11_CoUninitialize
// puts kNotStarted back.
enum ComponentState { kNotStarted = 0, kStartedByLibrary = 1, kStartedElsewhere = 2 };

// Trivially destructible: it may be read by the stop step at any time.
std::atomic<int> componentState{kNotStarted};

// Maps a null C argument to an empty view, so each optional argument is tested for emptiness the
// same way.
std::string_view textOf(const char *text)
{
    return text ? std::string_view(text) : std::string_view();
}

// Both separators end a folder, so "/home/u/Links/" and "C:\Links\" get no extra '/' before the
// name.
bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

}  // namespace

TAVRO_API TavroBool C11_CoInitialize(void)
{
    // Nothing to start here: the first call takes the library's part.
    int expected = kNotStarted;
    // The exchange succeeds only from kNotStarted, so later calls leave the state alone; the
    // function returns 1 on every call.
    componentState.compare_exchange_strong(expected, kStartedByLibrary);
    return 1;
}

TAVRO_API void C11_CoUninitialize(void)
{
    // Resets the state however many times C11_CoInitialize was called before.
    componentState.store(kNotStarted);
}

namespace tavro::lifecycle {

void endComponentObjectUse()
{
    // The stop step does no more than the public uninitialize call.
    C11_CoUninitialize();
}

}  // namespace tavro::lifecycle

TAVRO_API int32_t C11_CreateShortcut2(const char *target, const char *folder, const char *name,
                                      const char *workingFolder, const char *description,
                                      const char *arguments, const char *iconFile,
                                      int32_t iconIndex)
{
    const std::string_view folderText = textOf(folder), nameText = textOf(name);
    // A null or empty target, folder or name returns 0, which is also the success value; only the
    // checks below return -1.
    if (textOf(target).empty() || folderText.empty() || nameText.empty())
        return 0;
    if (!C11_CoInitialize())
        return 0;
    // A name is one file name: it never leads into another folder.
    if (nameText.find_first_of("/\\") != std::string_view::npos || nameText == "." ||
        nameText == "..")
        return -1;
    // Example: folder "/home/u/Desktop" and name "Editor" give "/home/u/Desktop/Editor.desktop",
    // 30 characters, well under kMaxPath.
    std::string file(folderText);
    if (!isSeparator(file.back()))
        file += '/';
    file.append(nameText).append(".desktop");
    if (file.size() > kMaxPath)
        return -1;

    shell::ShortcutTexts texts;
    texts.target = target;
    texts.arguments = textOf(arguments);
    texts.workingFolder = textOf(workingFolder);
    texts.description = textOf(description);
    // The icon index is kept only with an icon file; otherwise it stays 0.
    if (iconFile) {
        texts.iconFile = iconFile;
        texts.iconIndex = iconIndex;
    }
    // entryIcon chooses the Icon value from the target and icon file before the entry text is
    // built.
    const std::string entry = shell::writeDesktopEntry(nameText, texts, shell::entryIcon(texts));
    // Desktops start only entries that may be executed.
    platform::ReplacementFile out(platform::localFilePath(file), 0755);
    // The file is committed only after the whole entry is written; a failure at any of the three
    // steps returns -1.
    if (!out.valid() || !out.write(entry.data(), entry.size()) || !out.commit())
        return -1;
    return 0;
}

TAVRO_API int32_t C11_CreateShortcut(const char *target, const char *folder, const char *name,
                                     const char *workingFolder, const char *description)
{
    // Without an icon file, entryIcon falls back to an image beside the target or the suite's
    // icon.
    return C11_CreateShortcut2(target, folder, name, workingFolder, description, nullptr, nullptr,
                               0);
}

TAVRO_API const char *C11_GetShortcutStrings(const char *linkFile, int32_t kind)
{
    // Every call returns a pointer into this one static buffer, so each call overwrites the text
    // of the previous one.
    static ResultBuffer<kMaxPath> result;
    // Cleared first so that each early return hands back an empty text.
    result.set("");
    // `kind` indexes the fields array below directly, in the order target, working folder,
    // description, icon file, arguments.
    if (textOf(linkFile).empty() || kind < C11_SHORTCUT_TARGET || kind > C11_SHORTCUT_ARGUMENTS)
        return result.get();
    std::string path = platform::localFilePath(linkFile);
    platform::FileStatus status = platform::fileStatus(path);
    // Example: a missing "Links/App.lnk" is read as "Links/App.desktop", the name
    // C11_CreateShortcut2 writes.
    if (!status.isFile() && path.ends_with(".lnk")) {
        path = platform::localFilePath(path.substr(0, path.size() - 4) + ".desktop");
        status = platform::fileStatus(path);
    }
    if (!status.isFile() || status.size > kMaxShortcutFile || !C11_CoInitialize())
        return result.get();

    const std::string bytes = platform::readWholeFile(path);
    // The format is chosen by the file's first bytes, not its extension, so an entry named ".lnk"
    // is still read as a desktop entry.
    std::optional<shell::ShortcutTexts> texts = shell::looksLikeWindowsLink(bytes)
                                                    ? shell::readWindowsLink(bytes)
                                                    : shell::readDesktopEntry(bytes);
    if (!texts)
        return result.get();
    const std::string *fields[] = {&texts->target, &texts->workingFolder, &texts->description,
                                   &texts->iconFile, &texts->arguments};
    return result.set(*fields[kind]);
}

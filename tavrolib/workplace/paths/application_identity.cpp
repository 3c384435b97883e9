// Module C04: the program's executable path, the names derived from it and
// the application title.
#include "tavrolib/c04_paths.h"

#include "core/text/ansi.h"
#include "core/text/codepage.h"
#include "workplace/start_stop.h"
#include "core/frame/result_buffer.h"
#include "core/version/lookup.h"
#include "workplace/paths/application_identity.h"
#include "workplace/services.h"
#include "workplace/paths/path_rules.h"
#include "workplace/paths/path_system.h"
#include "platform/lasting.h"

using tavro::text::view;

namespace {

// Capacity of the application title buffer.
constexpr std::size_t kMaxTitle = 68;
constexpr std::size_t kExtensionWindow = 6;
// Modifier and extension together must stay below this length.
constexpr std::size_t kMaxModifierAndExtension = 30;

struct Identity {
    std::string executable;
    std::string folder;     // with the trailing separator
    std::string basePath;   // the executable without its extension
    std::string extension;  // what was cut off, without the point
};

tavro::platform::Lasting<Identity> identity;
tavro::ResultBuffer<kMaxTitle> title;

std::size_t nameStart(std::string_view path)
{
    std::size_t separator = path.find_last_of("/\\");
    return separator == std::string_view::npos ? 0 : separator + 1;
}

// The extension is the text after a point in the last six characters that
// belongs to the file name.
Identity identityOf(std::string_view path)
{
    // The folder keeps its trailing separator; basePath starts as the whole path and loses the
    // extension below.
    Identity id{std::string(path), std::string(path.substr(0, nameStart(path))), std::string(path), {}};
    std::size_t point = path.rfind('.');
    // The point must lie in the file name and at most five characters may follow it; e.g.
    // "/a/prog.bin" gives base "/a/prog" and extension "bin", while "/a.b/prog" and "prog.config1"
    // keep no extension.
    if (point != std::string_view::npos && point >= nameStart(path) && path.size() - point <= kExtensionWindow) {
        id.basePath.resize(point);
        id.extension = path.substr(point + 1);
    }
    return id;
}

// base + modifier (+ "." + extension); only the file name without `withPath`.
const char *baseName(tavro::ResultBuffer<tavro::pathsys::kMaxStored> &out, std::string_view modifier,
                     std::string_view extension, bool withPath)
{
    // Null when no executable is recorded or when the modifier or extension contains a separator.
    if (identity->basePath.empty() || modifier.find_first_of("/\\") != std::string_view::npos ||
        extension.find_first_of("/\\") != std::string_view::npos)
        return nullptr;
    std::string name = identity->basePath + std::string(modifier);
    if (!extension.empty())
        name += "." + std::string(extension);
    // Without withPath the folder is cut off, leaving only the file name.
    if (!withPath)
        name.erase(0, nameStart(name));
    // A name that would not fit below kMaxStored gives null rather than a cut name.
    if (name.size() >= tavro::pathsys::kMaxStored)
        return nullptr;
    return out.set(name);
}

std::string productName()
{
    using namespace tavro::core;
    // The ProductName of the own executable's version information, empty when it has none.
    return fromUtf16(versionString(versionOfFile(nullptr), "ProductName").value_or(u""));
}

}  // namespace

namespace tavro::pathsys {

const std::string &applicationFolder()
{
    return identity->folder;
}

std::string executableName()
{
    std::string_view base = identity->basePath;
    return std::string(base.substr(nameStart(base)));
}

}  // namespace tavro::pathsys

namespace tavro::lifecycle {

void recordApplicationPath(std::string_view executablePath)
{
    C04_SetApplicationPathFile(std::string(executablePath).c_str());
}

void resetApplicationTitle()
{
    C04_SetApplicationTitle(nullptr);
}

}  // namespace tavro::lifecycle

void C04_SetApplicationPathFile(const char *exePath)
{
    std::string_view path = view(exePath);
    // A path of kMaxStored characters or more is ignored, and the earlier identity stays.
    if (path.size() < tavro::pathsys::kMaxStored)
        *identity = identityOf(path);
}

const char *C04_GetApplicationPath(void)
{
    return identity->folder.c_str();
}

const char *C04_GetApplicationPathFileExe(void)
{
    return identity->executable.c_str();
}

const char *C04_GetApplicationFileNameModif(const char *extension, TavroBool withPath, const char *modifier)
{
    static tavro::ResultBuffer<tavro::pathsys::kMaxStored> result;
    // A null extension takes the recorded one; an empty extension gives a name without point and
    // extension.
    std::string_view ext = extension ? std::string_view(extension) : std::string_view(identity->extension);
    if (view(modifier).size() + ext.size() >= kMaxModifierAndExtension)
        return nullptr;
    return baseName(result, view(modifier), ext, withPath & 1);
}

const char *C04_GetApplicationFileName(const char *extension, TavroBool withPath)
{
    return C04_GetApplicationFileNameModif(extension, withPath, nullptr);
}

const char *C04_GetApplicationFileNameJazyk(const char *extension, TavroBool withPath)
{
    static tavro::ResultBuffer<tavro::pathsys::kMaxStored> result;
    // The modifier is '_' and the language letter, so for letter 'E' the name is base + "_E".
    const char modifier[] = {'_', tavro::hooks::languageLetter(nullptr), '\0'};
    // Unlike C04_GetApplicationFileNameModif, the recorded extension is never filled in here.
    std::string_view ext = view(extension);
    if (ext.size() >= kMaxModifierAndExtension)
        return nullptr;
    return baseName(result, modifier, ext, withPath & 1);
}

const char *C04_SetApplicationTitle(const char *text)
{
    std::string chosen(view(text));
    // An empty text falls back to the product name and then to the program name.
    if (chosen.empty())
        chosen = productName();
    if (chosen.empty())
        chosen = tavro::pathsys::programName();
    return title.set(chosen);
}

const char *C04_GetApplicationTitle(void)
{
    return title.get();
}

// Module C12: exported functions by name, information texts of libraries,
// objects from library factories.
#include "tavrolib/c12_libraries.h"

#include "extensions/libraries.h"

#include "core/frame/result_buffer.h"
#include "core/text/ansi.h"
#include "platform/loadable_module.h"
#include "platform/local_path.h"
#include "tavrolib/c00_files.h"
#include "tavrolib/c04_paths.h"
#include "tavrolib/c07_language.h"

#include <cstring>
#include <string>

using namespace tavro;

namespace {

// Only the first 150 characters are searched case-tolerantly. At most 31 letters may vary, so each
// spelling's flip number fits well inside int64_t.
constexpr std::size_t kMaxSearchName = 150;
constexpr int kMaxSearchLetters = 31;
constexpr std::size_t kMaxFactoryName = 99;
constexpr std::size_t kMaxInfoFileName = 295;

using InfoFunction = const char *(*)(int32_t kind, int32_t language);
using FactoryFunction = int32_t (*)(intptr_t *param);
using DeleteFunction = void (*)(intptr_t *param);

// The factory prefixes, shared by every caller (plain arrays: nothing to
// construct or destroy).
char createPrefix[C12_MAX_PREFIX + 1] = "XCreate";
// C12_SetClassHyperNames changes these prefixes for every later C12_ClassCreate and
// C12_ClassDelete.
char deletePrefix[C12_MAX_PREFIX + 1] = "XDelete";

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The number whose bit j tells that letter j of `wanted` has the other case
// in `exported`; -1 when the two differ otherwise.
int64_t caseFlips(std::string_view wanted, std::string_view exported)
{
    if (wanted.size() != exported.size())
        return -1;
    int64_t flips = 0;
    int letter = 0;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        char a = wanted[i];
        char b = exported[i];
        if (isLetter(a)) {
            // XOR with 0x20 turns an ASCII letter into its other case. For example,
            // caseFlips("ab_C", "Ab_c") sets bit 0 for 'a' and bit 2 for 'C', giving 5. The '_'
            // must match exactly.
            if (a != b && (a ^ 0x20) != b)
                return -1;
            if (a != b)
                flips |= int64_t{1} << letter;
            ++letter;
        } else if (a != b) {
            return -1;
        }
    }
    return flips;
}

// The case-tolerant search. Trying every spelling in the order of the case
// flips counted as a number is the definition; comparing with the export
// list gives the same first match without 2^n look-ups.
void *searchAnyCase(void *module, std::string_view name)
{
    std::string wanted(name.substr(0, kMaxSearchName));
    int letters = 0;
    for (char c : wanted)
        letters += isLetter(c) ? 1 : 0;
    // A name without letters has no other spelling, and the exact look-up has already failed.
    if (letters < 1 || letters > kMaxSearchLetters)
        return nullptr;
    std::string best;
    int64_t bestFlips = -1;
    for (const std::string &exported : platform::exportedNames(module)) {
        int64_t flips = caseFlips(wanted, exported);
        // The smallest flip number wins, as it would in counting order. For a wanted "getx",
        // "GetX" flips bits 0 and 3 (9) while "gETx" flips bits 1 and 2 (6), so "gETx" is chosen.
        if (flips >= 0 && (bestFlips < 0 || flips < bestFlips)) {
            bestFlips = flips;
            best = exported;
        }
    }
    return bestFlips < 0 ? nullptr : platform::ownExport(module, best.c_str());
}

void *lookUp(void *module, const char *name, bool anyCase)
{
    if (!module || !name || !*name)
        return nullptr;
    // The exact name is always tried first. The case-tolerant search runs only after it fails and
    // only when asked for.
    if (void *found = platform::ownExport(module, name))
        return found;
    return anyCase ? searchAnyCase(module, name) : nullptr;
}

// The second name of the information function: "I" + the file name with
// every '.' replaced by '_'.
std::string fileInfoName(std::string_view file)
{
    // The leading '#' gives a bare name a position 0 to overwrite. So "#a.dll" becomes "Ia_dll",
    // and "C:\drv\my.lib" becomes "Imy_lib", because the last separator is replaced and cut from
    // there.
    std::string name = "#" + std::string(file.substr(0, kMaxInfoFileName));
    for (char &c : name)
        if (c == '.')
            c = '_';
    std::size_t separator = name.find_last_of("\\/");
    if (separator == std::string::npos)
        separator = 0;
    name[separator] = 'I';
    return name.substr(separator);
}

InfoFunction infoFunction(void *module, std::string_view file)
{
    // "I_dll" is preferred. The name derived from the file is the fallback, and both are found in
    // any case.
    void *found = lookUp(module, "I_dll", true);
    if (!found)
        found = lookUp(module, fileInfoName(file).c_str(), true);
    return reinterpret_cast<InfoFunction>(found);
}

// prefix + class name, or empty when it would not fit its 100-character buffer.
std::string factoryName(const char *prefix, const char *className)
{
    std::string name = std::string(prefix) + className;
    // An empty name finds nothing in lookUp, so an over-long class name has no factory.
    return name.size() > kMaxFactoryName ? std::string() : name;
}

}  // namespace

namespace tavro::extensions {

void *loadLibraryFile(const std::string &path)
{
    // Only files that C00_TestExecFileType classifies as C00_EXEC_LIBRARY are handed to the
    // loader.
    if (path.empty() || C00_TestExecFileType(path.c_str()) != C00_EXEC_LIBRARY)
        return nullptr;
    return platform::loadModule(path);
}

}  // namespace tavro::extensions

TavroProc C12_GetProcAddress(TavroModule module, const char *name, TavroBool anyCase)
{
    return reinterpret_cast<TavroProc>(lookUp(module, name, anyCase & 1));
}

const char *C12_GetDllInfoStr(const char *file, int32_t kind, int32_t language, TavroModule module)
{
    static ResultBuffer<C12_MAX_INFO_TEXT> info;
    // Clearing the buffer first makes every failing path return "".
    info.set("");
    if (!file)
        return info.get();
    void *loaded = nullptr;
    // A module given by the caller is used as it is. Only a library this call loads itself is
    // released here.
    void *library = module;
    if (!library) {
        loaded = extensions::loadLibraryFile(platform::localFilePath(file));
        if (!loaded)
            return info.get();
        library = loaded;
    }
    InfoFunction function = infoFunction(library, file);
    if (!function) {
        platform::releaseModule(loaded);
        return info.get();
    }
    if (language == 0)
        language = static_cast<unsigned char>(C07_GetJazyk(nullptr));
    const char *text = function(kind, language);
    // The caller's module stays loaded, so its pointer is returned as it is. Otherwise the text is
    // copied before the library is released, since its pointer could point into the released
    // library.
    if (module)
        return text;
    info.set(text::view(text));
    platform::releaseModule(loaded);
    return info.get();
}

void C12_SetClassHyperNames(const char *create, const char *remove)
{
    auto store = [](char *prefix, const char *text) {
        std::string_view value = text::cut(text::view(text), C12_MAX_PREFIX);
        value.copy(prefix, value.size());
        prefix[value.size()] = '\0';
    };
    store(createPrefix, create);
    store(deletePrefix, remove);
}

int32_t C12_ClassCreate(const char *className, intptr_t param, TavroModule module)
{
    if (!className || param == 0 || !module)
        return 0;
    std::string name = factoryName(createPrefix, className);
    auto create = reinterpret_cast<FactoryFunction>(lookUp(module, name.c_str(), false));
    // The factory gets the address of the local copy of param. When no factory is found, the
    // answer is 0.
    return create ? create(&param) : 0;
}

void C12_ClassDelete(const char *className, intptr_t param, TavroModule module)
{
    if (!className || param == 0 || !module)
        return;
    std::string name = factoryName(deletePrefix, className);
    if (auto remove = reinterpret_cast<DeleteFunction>(lookUp(module, name.c_str(), false)))
        remove(&param);
}

int32_t C12_DllClassCreate(const char *file, const char *className, intptr_t param, TavroModule *slot)
{
    // The slot must be empty, so each slot holds at most one loaded library. Names shorter than 3
    // characters are refused.
    if (!file || std::strlen(file) < 3 || !className || param == 0 || !slot || *slot)
        return 0;
    std::string path = platform::localFilePath(C04_FileNameInAutoPath(file));
    *slot = static_cast<TavroModule>(extensions::loadLibraryFile(path));
    // When the factory gives 0, the loaded module still stays in *slot, for C12_DllClassDelete to
    // release.
    return *slot ? C12_ClassCreate(className, param, *slot) : 0;
}

void C12_DllClassDelete(const char *className, intptr_t param, TavroModule *slot)
{
    if (!className || param == 0 || !slot || !*slot)
        return;
    C12_ClassDelete(className, param, *slot);
    // The class is deleted before its library is released. Clearing the slot lets
    // C12_DllClassCreate use it again.
    platform::releaseModule(*slot);
    *slot = nullptr;
}

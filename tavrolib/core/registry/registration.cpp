// Writing and removing the registration of a program of the suite.
#include "tavrolib/c17_registry.h"

#include "core/text/ansi.h"
#include "core/registry/registration.h"
#include "core/registry/access.h"
#include "core/registry/value.h"
#include "core/frame/hooks.h"

#include <vector>

using namespace tavro::registry;
using tavro::text::view;

namespace {

// The product key's value that names the program of its App Paths key, so
// that a removal without the program's path finds that key.
constexpr const char *kProgramFileValue = "exefile";

// The arguments of one registration call. A value of -1 in `noModify` or `noRepair` leaves that
// value unwritten.
struct Program {
    Registration names;
    std::string exePath, dbPath, sharedFolder, serviceFolder;
    std::string uninstallCommand, helpLink, publisher, displayIcon;
    int32_t noModify, noRepair;
};

// The folder part of a path, ending with its separator; empty without one.
std::string folderOf(std::string_view path)
{
    // For example, "C:\app\a.exe" gives "C:\app\". "/a.exe" and "a.exe" both give the empty text.
    std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos || slash == 0 ? std::string() : std::string(path.substr(0, slash + 1));
}

// The path as a folder: exactly one trailing separator (the path's first
// separator, '/' when it has none).
std::string asFolder(std::string_view path)
{
    // For example, "C:\app\\" gives "C:\app\", "app" gives "app/", and "/" gives the empty text.
    std::size_t first = path.find_first_of("/\\");
    char separator = first == std::string_view::npos ? '/' : path[first];
    while (!path.empty() && (path.back() == '/' || path.back() == '\\'))
        path.remove_suffix(1);
    return path.empty() ? std::string() : std::string(path) + separator;
}

// The writes of one registration, as key, value name and value.
struct Write {
    std::string key;
    std::string name;
    Value value;
};

// Only values are collected here; they are written later under one lock. Shared and service keys
// are written only when a shared folder is given, and service even with an empty folder. Uninstall
// entries are written only with an uninstall command.
std::vector<Write> registrationWrites(const Program &p)
{
    const Registration &r = p.names;
    std::vector<Write> writes;
    auto text = [&](const std::string &key, const std::string &name, const std::string &value) {
        writes.push_back({key, name, textValue(wide(value))});
    };
    if (!p.sharedFolder.empty()) {
        text(sharedKey(r), "", p.sharedFolder);
        text(sharedKey(r), programValueName(r), "true");
        text(serviceKey(r), "", p.serviceFolder);
        text(serviceKey(r), programValueName(r), "true");
    }
    writes.push_back({productKey(r), "installed", numberValue(2)});
    text(productKey(r), "exepath", folderOf(p.exePath));
    if (!p.dbPath.empty())
        text(productKey(r), "dbpath", p.dbPath);
    const std::string programFile = programFileOf(p.exePath);
    // The App Paths default is the full program path. "Path" is that path followed by the
    // non-empty shared and service folders, joined with ';'.
    if (std::string appPaths = appPathsKey(programFile); !appPaths.empty()) {
        std::string list = p.exePath;
        for (const std::string *part : {&p.sharedFolder, &p.serviceFolder})
            if (!part->empty())
                list += ";" + *part;
        text(productKey(r), kProgramFileValue, programFile);
        text(appPaths, "", p.exePath);
        text(appPaths, "Path", list);
    }
    if (p.uninstallCommand.empty())
        return writes;
    std::string uninstall = uninstallKey(r);
    // For example, company "Acme" with product "Tool" and no display name gives "Acme Tool".
    text(uninstall, "DisplayName", r.company + " " + (r.displayProduct.empty() ? r.product : r.displayProduct));
    const std::pair<const char *, const std::string *> texts[] = {
        {"UninstallString", &p.uninstallCommand}, {"HelpLink", &p.helpLink},       {"Publisher", &p.publisher},
        {"DisplayIcon", &p.displayIcon},          {"DisplayVersion", &r.version},
    };
    for (const auto &[name, value] : texts)
        if (!value->empty())
            text(uninstall, name, *value);
    for (const auto &[name, number] : {std::pair{"NoModify", p.noModify}, std::pair{"NoRepair", p.noRepair}})
        if (number != -1)
            writes.push_back({uninstall, name, numberValue(static_cast<uint32_t>(number))});
    return writes;
}

void writeRegistration(const Program &p)
{
    std::vector<Write> writes = registrationWrites(p);
    // Each key is passed to the warning hook before the store changes.
    for (const Write &write : writes)
        tavro::hooks::forbiddenWriteWarning(write.key, "AppReg", TAVRO_HKEY_LOCAL_MACHINE);
    // All writes go through one update. A key that cannot be created only skips its own value, and
    // the callback always reports a change.
    updateHive(Hive::Machine, [&](Key &hive) {
        for (const Write &write : writes)
            if (Key *key = createKey(hive, wide(write.key)))
                key->setValue(wide(write.name), write.value);
        return true;
    });
}

// Removes the key at `path` when it has no sub-keys.
bool removeLeaf(Key &hive, const std::string &path, const Key *key)
{
    // Values do not keep a key: only sub-keys prevent its removal.
    return key && key->children().empty() && removeKey(hive, wide(path));
}

// Removes the keys above `path` that are left without sub-keys and values,
// so that a removed registration leaves no empty key it made.
bool removeEmptyParents(Key &hive, std::string path)
{
    bool changed = false;
    // The path is walked upward one level at a time, stopping at the first key that is missing or
    // still used. For example, "A\B\C" checks "A\B" and then "A".
    for (std::size_t cut = path.rfind('\\'); cut != std::string::npos; cut = path.rfind('\\')) {
        path.resize(cut);
        const Key *key = findKey(hive, wide(path));
        if (!key || !key->children().empty() || !key->values().empty())
            break;
        changed |= removeKey(hive, wide(path));
    }
    return changed;
}

bool removeLeafAndEmptyParents(Key &hive, const std::string &path)
{
    // Parents are examined only when the key itself was removed.
    if (!removeLeaf(hive, path, findKey(hive, wide(path))))
        return false;
    removeEmptyParents(hive, path);
    return true;
}

std::string textOf(const Key *key, const char *name)
{
    const Value *value = key ? key->value(wide(name)) : nullptr;
    // Only text and expandable text count; any other type gives the empty text.
    return value && (value->type == kText || value->type == kExpandText) ? readableData(*value) : std::string();
}

// The App Paths key of the registration: the one of the program path when
// it is given; otherwise the one the product key names, as long as it
// still names this product's program (another product may have
// registered a program of the same name since).
std::string registeredAppPathsKey(const Key &hive, const Program &p)
{
    if (!p.exePath.empty())
        return appPathsKey(programFileOf(p.exePath));
    const Key *product = findKey(hive, wide(productKey(p.names)));
    const std::string file = textOf(product, kProgramFileValue), key = appPathsKey(file);
    // The stored App Paths default must equal the product's exepath joined with the file name,
    // matching what writeRegistration stores. Otherwise the key is left alone.
    if (key.empty() || textOf(findKey(hive, wide(key)), "") != textOf(product, "exepath") + file)
        return {};
    return key;
}

void removeRegistration(const Program &p)
{
    const Registration &r = p.names;
    // This first lookup reads the hive outside the update and only names the keys for the warning
    // hook.
    std::string appPaths = registeredAppPathsKey(readHive(Hive::Machine), p);
    for (const std::string &key : {sharedKey(r), serviceKey(r), productKey(r), companyKey(r), appPaths, uninstallKey(r)})
        if (!key.empty())
            tavro::hooks::forbiddenWriteWarning(key, "AppRegDel", TAVRO_HKEY_LOCAL_MACHINE);
    updateHive(Hive::Machine, [&](Key &hive) {
        bool changed = false;
        // Found again under the lock: another program may have changed it.
        appPaths = registeredAppPathsKey(hive, p);
        for (const std::string &path : {sharedKey(r), serviceKey(r)}) {
            Key *key = findKey(hive, wide(path));
            if (!key)
                continue;
            // Only this program's flag is removed. The key goes when at most one value remains,
            // such as its folder default, and it has no sub-keys.
            changed |= key->removeValue(wide(programValueName(r)));
            if (key->values().size() <= 1)
                changed |= removeLeaf(hive, path, key);
        }
        const Key *product = findKey(hive, wide(productKey(r)));
        // The product key is removed when it has no values, or when the registration's version is
        // empty, provided it has no sub-keys.
        if (product && (product->values().empty() || r.version.empty()))
            changed |= removeLeaf(hive, productKey(r), product);
        const Key *company = findKey(hive, wide(companyKey(r)));
        if (company && company->values().empty())
            changed |= removeLeafAndEmptyParents(hive, companyKey(r));
        if (!appPaths.empty())
            changed |= removeLeafAndEmptyParents(hive, appPaths);
        // The uninstall key is removed together with its values, because removeLeaf ignores
        // values.
        changed |= removeLeafAndEmptyParents(hive, uninstallKey(r));
        return changed;
    });
}

}  // namespace

TAVRO_API int32_t C17_RegisterApplication2(int32_t mode, const char *company, const char *displayProduct,
                                           const char *product, const char *version, const char *exePath,
                                           const char *dbPath, const char *sharedFolder,
                                           const char *serviceFolder, const char *uninstallCommand,
                                           const char *helpLink, const char *publisher,
                                           const char *displayIcon, int32_t noModify, int32_t noRepair)
{
    Program p{withDefaults(company, displayProduct, product, version),
              std::string(view(exePath)), std::string(view(dbPath)), std::string(view(sharedFolder)),
              std::string(view(serviceFolder)), std::string(view(uninstallCommand)), std::string(view(helpLink)),
              std::string(view(publisher)), std::string(view(displayIcon)), noModify, noRepair};
    // Company and product are required. The result is 0 in every case.
    if (p.names.company.empty() || p.names.product.empty())
        return 0;
    // The remove bit takes precedence. Without it, nothing is written unless a program path is
    // given.
    if (mode & TAVRO_REGISTER_REMOVE)
        removeRegistration(p);
    else if (!p.exePath.empty())
        writeRegistration(p);
    return 0;
}

TAVRO_API int32_t C17_RegisterApplication(int32_t mode, const char *company, const char *displayProduct,
                                          const char *product, const char *version, const char *exePath,
                                          const char *dbPath, const char *sharedFolder,
                                          const char *serviceFolder, const char *uninstallCommand,
                                          const char *helpLink, const char *publisher)
{
    // Here `exePath` is treated as a folder. For example, "C:\Prog\App" with product "Tool" gives
    // "C:\Prog\App\Tool.exe". NoModify and NoRepair are both passed as 1.
    std::string icon = asFolder(view(exePath)) + withDefaults(company, displayProduct, product, version).product + ".exe";
    return C17_RegisterApplication2(mode, company, displayProduct, product, version, exePath, dbPath, sharedFolder,
                                    serviceFolder, uninstallCommand, helpLink, publisher, icon.c_str(), 1, 1);
}

/*
 * Keeps the machine and user hives as export-format files and caches one parsed key tree per hive,
 * tagged with the file's path, existence and stamp. readHive only stats the file and parses it
 * again when one of those changed. updateHive takes the file's lock, reloads from the locked
 * snapshot so another writer's values are kept, and lets the caller edit the cached tree. It then
 * writes the whole tree back and records the new stamp. importRegFile parses an outside file and
 * feeds its blocks through updateHive for each hive it names, and the cache's writable flag stops
 * any file that is not in the export format from being overwritten.
 */
#include "core/registry/store.h"

#include "core/registry/format.h"
#include "platform/file_snapshot.h"
#include "platform/files.h"
#include "platform/locked_update.h"
#include "platform/places.h"
#include "platform/lasting.h"

namespace tavro::registry {

namespace {

struct HiveInfo {
    std::u16string_view rootName;
    int folder;  // special folder
    const char *file;
};

// Indexed by the numeric value of Hive, so the order must stay Machine, User.
constexpr HiveInfo kHives[] = {
    {u"HKEY_LOCAL_MACHINE", 4100, "tavro/registry/machine.reg"},
    {u"HKEY_CURRENT_USER", 100, "tavro/registry/user.reg"},
};

constexpr std::u16string_view kClassesRootName = u"HKEY_CLASSES_ROOT";
constexpr std::u16string_view kClassesKey = u"SOFTWARE\\Classes\\";

const HiveInfo &infoOf(Hive hive)
{
    return kHives[static_cast<int>(hive)];
}

// Comparing sizes first is exact because foldChar maps each code unit to exactly one unit.
bool equalNoCase(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size() && folded(a) == folded(b);
}

// The last read content of a hive's file.
struct Cache {
    std::string file;
    bool loaded = false;
    bool exists = false;
    platform::FileStamp stamp;
    // load sets this to true for a missing file, and otherwise to whether the content parsed as
    // the export format or is only whitespace.
    bool writable = true;  // the file is missing, empty or in the export format
    Key root;
};

Cache &cacheOf(Hive hive)
{
    // One cache per hive, indexed like kHives.
    static tavro::platform::Lasting<std::array<Cache, std::size(kHives)>> caches;
    return (*caches)[static_cast<int>(hive)];
}

// The stamp is only compared when the file exists, so a missing file stays current for as long as
// it stays missing at the same path.
bool isCurrent(const Cache &cache, const std::string &file, bool exists, const platform::FileStamp &stamp)
{
    return cache.loaded && cache.file == file && cache.exists == exists && (!exists || cache.stamp == stamp);
}

// Applies the blocks of `parsed` that belong to `hive` to `root`; blocks and
// values the store cannot hold are counted in `skipped`. True when anything
// was applied.
bool applyBlocks(const RegFile &parsed, Hive hive, Key &root, std::size_t &skipped)
{
    // A key that already existed also sets changed, even when none of its values differ, so the
    // caller writes the file again. A null value deletes that name. Keys that createKey rejects
    // and values that setValue rejects are counted in skipped.
    bool changed = false;
    for (const RegBlock &block : parsed.blocks) {
        std::optional<Place> place = placeOf(block.path);
        if (!place || place->hive != hive)
            continue;
        if (block.remove) {
            changed |= removeKey(root, place->path);
            continue;
        }
        Key *key = createKey(root, place->path);
        if (!key) {
            ++skipped;
            continue;
        }
        changed = true;
        for (const auto &[name, value] : block.values) {
            if (!value)
                key->removeValue(name);
            else if (!key->setValue(name, *value))
                ++skipped;
        }
    }
    return changed;
}

void load(Cache &cache, Hive hive, const std::string &file, const platform::FileSnapshot &snapshot)
{
    // It keeps the cache only when it is current and the snapshot was actually read. Otherwise the
    // whole cache is reset to an empty root before parsing.
    if (isCurrent(cache, file, snapshot.exists, snapshot.stamp) && snapshot.read)
        return;
    cache = Cache{file, true, snapshot.exists, snapshot.stamp, !snapshot.exists, Key()};
    // For a file that exists but could not be read, the tree stays empty and writable stays false,
    // so updateHive refuses to replace it.
    if (!snapshot.read)
        return;
    RegFile parsed = parseRegFile(snapshot.content);
    cache.writable = parsed.recognised || snapshot.content.find_first_not_of(" \t\r\n") == std::string::npos;
    std::size_t skipped = 0;
    // Lines that were not applied are counted into a local that is then dropped; loading ignores
    // them.
    applyBlocks(parsed, hive, cache.root, skipped);
}

// Everything before the last '/', used as the folder to create before locking.
std::string folderOf(const std::string &file)
{
    return file.substr(0, file.rfind('/'));
}

}  // namespace

std::optional<Place> placeOf(uintptr_t root, std::u16string_view path)
{
    // Only the low 32 bits of the root are compared. HKEY_CLASSES_ROOT maps into the machine hive:
    // kClassesRoot with ".txt" gives Machine, "SOFTWARE\\Classes\\.txt".
    switch (static_cast<uint32_t>(root)) {
    case kLocalMachine: return Place{Hive::Machine, std::u16string(path)};
    case kCurrentUser: return Place{Hive::User, std::u16string(path)};
    case kClassesRoot: return Place{Hive::Machine, std::u16string(kClassesKey) + std::u16string(path)};
    default: return std::nullopt;
    }
}

std::optional<Place> placeOf(std::u16string_view fullPath)
{
    // The text before the first backslash is the root name. A path with no backslash names the
    // root itself, with an empty path: "hkey_current_user\\Software\\X" gives User, "Software\\X".
    std::size_t separator = fullPath.find(u'\\');
    std::u16string_view rootName = fullPath.substr(0, separator);
    std::u16string_view path = separator == std::u16string_view::npos ? std::u16string_view() : fullPath.substr(separator + 1);
    if (equalNoCase(rootName, kClassesRootName))
        return placeOf(kClassesRoot, path);
    for (Hive hive : {Hive::Machine, Hive::User})
        if (equalNoCase(rootName, infoOf(hive).rootName))
            return Place{hive, std::u16string(path)};
    return std::nullopt;
}

std::string storeFile(Hive hive)
{
    std::string folder = platform::specialFolder(infoOf(hive).folder);
    return folder.empty() ? std::string() : folder + infoOf(hive).file;
}

// A cheap stat decides whether to read the file again; a missing file leaves an empty root.
const Key &readHive(Hive hive)
{
    Cache &cache = cacheOf(hive);
    std::string file = storeFile(hive);
    platform::FileStamp stamp;
    bool exists = !file.empty() && platform::statFile(file, &stamp);
    if (!isCurrent(cache, file, exists, stamp))
        load(cache, hive, file, platform::readSnapshot(file));
    return cache.root;
}

bool updateHive(Hive hive, const std::function<bool(Key &root)> &change)
{
    std::string file = storeFile(hive);
    // The folders must exist before the lock on the file inside them can be taken.
    if (file.empty() || !platform::makeFolders(folderOf(file)))
        return false;
    platform::LockedUpdate lock(file);
    if (!lock.locked())
        return false;
    Cache &cache = cacheOf(hive);
    // Reloading under the lock picks up whatever another writer stored since our last read, so its
    // values survive our write.
    load(cache, hive, file, lock.current());
    if (!cache.writable)
        return false;
    // The change reported nothing to write: success, with the file untouched.
    if (!change(cache.root))
        return true;
    if (!lock.replace(writeRegFile(infoOf(hive).rootName, cache.root))) {
        // The in-memory tree already holds the change but the disk does not, so marking the cache
        // unloaded forces a fresh read next time.
        cache.loaded = false;
        return false;
    }
    cache.exists = true;
    // Recording the stamp of our own write keeps the next readHive from parsing the file we just
    // wrote.
    cache.stamp = lock.current().stamp;
    return true;
}

// An unreadable file returns all zeros. An unrecognised one returns only badLines. The first pass
// counts blocks under roots the store does not keep and notes which hives are named, so only those
// files are locked and written. A file that names no kept hive still reports imported as true.
ImportResult importRegFile(const std::string &path)
{
    ImportResult result;
    platform::FileSnapshot snapshot = platform::readSnapshot(path);
    if (!snapshot.read)
        return result;
    RegFile parsed = parseRegFile(snapshot.content);
    result.badLines = parsed.badLines;
    if (!parsed.recognised)
        return result;
    bool named[std::size(kHives)] = {};
    for (const RegBlock &block : parsed.blocks) {
        if (std::optional<Place> place = placeOf(block.path))
            named[static_cast<int>(place->hive)] = true;
        else
            ++result.skipped;
    }
    result.imported = true;
    for (Hive hive : {Hive::Machine, Hive::User})
        if (named[static_cast<int>(hive)])
            result.imported &= updateHive(hive, [&](Key &root) { return applyBlocks(parsed, hive, root, result.skipped); });
    return result;
}

}  // namespace tavro::registry

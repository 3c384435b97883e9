// The registry store: the keys and values the suite keeps in the system
// registry on Windows, held in files in the registry export format.
//
// The machine keys (HKEY_LOCAL_MACHINE; HKEY_CLASSES_ROOT is its
// SOFTWARE\Classes key) live in "tavro/registry/machine.reg" in the common
// application data place (special folder 4100), the user's keys
// (HKEY_CURRENT_USER) in "tavro/registry/user.reg" in the user's
// configuration place (special folder 100); both lie under TAVRO_ROOT when
// it is set. Other roots are not kept.
//
// Readers see a whole version of a file. Writers take the file's lock, start
// from its current content and replace it whole, so two programs writing
// at the same time both keep their values and a writer that dies leaves the
// old or the new file.
#pragma once

#include "core/registry/tree.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::registry {

enum class Hive { Machine, User };

// The predefined roots of the registry functions.
constexpr uint32_t kClassesRoot = 0x80000000;
constexpr uint32_t kCurrentUser = 0x80000001;
constexpr uint32_t kLocalMachine = 0x80000002;

// Where a key lies in the store.
struct Place {
    Hive hive;
    std::u16string path;  // below the hive's root
};

// The key `path` below the predefined root `root` (its low 32 bits count);
// nullopt for a root the store does not keep.
std::optional<Place> placeOf(uintptr_t root, std::u16string_view path);

// The same for a path that begins with a root name ("HKEY_CURRENT_USER\...",
// letter case ignored).
std::optional<Place> placeOf(std::u16string_view fullPath);

// The file that holds `hive`; empty when its place is unknown.
std::string storeFile(Hive hive);

// The current keys of `hive`, read again only when its file changed. The
// reference is valid until the next call into the store.
const Key &readHive(Hive hive);

// Changes `hive` under its file's lock: `change` edits the current keys and
// tells whether it changed anything; only then is the file written. `change`
// must change nothing when it returns false. False when the store cannot
// be locked or written, or its file is not in the export format (such a
// file is never overwritten).
bool updateHive(Hive hive, const std::function<bool(Key &root)> &change);

struct ImportResult {
    bool imported = false;      // the file was read and every hive it names written
    std::size_t badLines = 0;   // unreadable lines of the file
    std::size_t skipped = 0;    // keys under other roots, names the store cannot hold
};

// Applies the export file `path` to the store: keys and values are created
// or replaced, "[-key]" and "name"=- delete.
ImportResult importRegFile(const std::string &path);

}  // namespace tavro::registry

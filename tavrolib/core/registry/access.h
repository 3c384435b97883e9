// Access to the registry store with the library's 8-bit names and paths
// (code page of the library), shared by the functions of module C17.
#pragma once

#include "core/registry/store.h"
#include "core/registry/tree.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tavro::registry {

// `text` (library code page) as UTF-16.
std::u16string wide(std::string_view text);

// The key `path` below `root` as the store holds it now, or null.
const Key *storedKey(uintptr_t root, std::string_view path);

// The value `name` (empty: the default value) of that key, or null.
const Value *storedValue(uintptr_t root, std::string_view path, std::string_view name);

// Writes the value `name` of the key `path`, creating the key when missing.
// False for a root the store does not keep, a name it cannot hold, or a
// store that cannot be written.
bool storeValue(uintptr_t root, std::string_view path, std::string_view name, const Value &value);

// Copies `data` into `out` of `size` bytes, the terminator included; what
// does not fit is cut. Nothing for a null `out` or a size of 0.
void copyOut(std::string_view data, char *out, std::size_t size);

}  // namespace tavro::registry

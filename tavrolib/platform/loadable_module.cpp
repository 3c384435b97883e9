/*
 * Wraps dlopen and dlclose and inspects a loaded module through the link map that dlinfo returns
 * for its handle. ownExport looks a name up with dlsym, then asks dladdr1 which loaded object
 * holds the address and keeps it only when that is the module itself. exportedNames walks the
 * module's dynamic section for its symbol table, its string table and a symbol count taken from
 * DT_HASH or else DT_GNU_HASH. It then keeps the defined global or weak symbols of default
 * visibility.
 */
#include "platform/loadable_module.h"

#include "platform/system_text.h"

#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <link.h>

namespace tavro::platform {

namespace {

// Null for a null handle or when dlinfo fails, so callers test only the result.
link_map *mapOf(void *module)
{
    link_map *map = nullptr;
    if (!module || ::dlinfo(module, RTLD_DI_LINKMAP, &map) != 0)
        return nullptr;
    return map;
}

// The loader relocates the address entries of the dynamic section in place
// on most machines; an entry below the load address is still unrelocated.
template <typename T>
const T *dynamicAddress(const link_map *map, ElfW(Addr) value)
{
    // Example: with l_addr 0x7f0000000000, an unrelocated 0x3000 becomes 0x7f0000003000, while an
    // entry already at or above l_addr is kept as it is.
    if (value < map->l_addr)
        value += map->l_addr;
    return reinterpret_cast<const T *>(value);
}

// The number of symbols in the table described by a GNU hash section.
std::size_t gnuHashSymbolCount(const uint32_t *table)
{
    // Layout: bucket count, symbol offset, bloom word count and bloom shift, then the bloom words
    // of address size, the buckets and the chains.
    uint32_t buckets = table[0];
    uint32_t offset = table[1];
    uint32_t bloomWords = table[2];
    const auto *bucket = reinterpret_cast<const uint32_t *>(
        reinterpret_cast<const unsigned char *>(table + 4) + bloomWords * sizeof(ElfW(Addr)));
    const uint32_t *chain = bucket + buckets;
    uint32_t last = 0;
    for (uint32_t i = 0; i < buckets; ++i)
        if (bucket[i] > last)
            last = bucket[i];
    // No bucket reaches past the unhashed symbols below the offset, so only those exist.
    if (last < offset)
        return offset;
    // Each bucket holds the lowest index of its chain, and a chain ends at a word with the low bit
    // set. Example: offset 5 and highest bucket 9 test chain[4], chain[5] and so on; if chain[6]
    // is odd the count is 12.
    while ((chain[last - offset] & 1u) == 0)
        ++last;
    return static_cast<std::size_t>(last) + 1;
}

}  // namespace

void *loadModule(const std::string &path)
{
    if (path.empty())
        return nullptr;
    std::string name = path.find('/') == std::string::npos ? "./" + path : path;
    return ::dlopen(onSystem(name), RTLD_NOW | RTLD_LOCAL);
}

void releaseModule(void *module)
{
    if (module)
        ::dlclose(module);
}

void *ownExport(void *module, const char *name)
{
    link_map *own = mapOf(module);
    if (!own || !name || !*name)
        return nullptr;
    ::dlerror();
    // dlsym on a handle also searches the module's dependencies, hence the holder test below.
    void *address = ::dlsym(module, name);
    if (!address)
        return nullptr;
    Dl_info info{};
    link_map *holder = nullptr;
    // RTLD_DL_LINKMAP makes dladdr1 store the link map of the object that contains the address.
    if (::dladdr1(address, &info, reinterpret_cast<void **>(&holder), RTLD_DL_LINKMAP) == 0 || holder != own)
        return nullptr;
    return address;
}

std::vector<std::string> exportedNames(void *module)
{
    std::vector<std::string> names;
    link_map *map = mapOf(module);
    if (!map || !map->l_ld)
        return names;
    const ElfW(Sym) *symbols = nullptr;
    const char *strings = nullptr;
    std::size_t stringsSize = 0;
    std::size_t count = 0;
    for (const ElfW(Dyn) *entry = map->l_ld; entry->d_tag != DT_NULL; ++entry) {
        switch (entry->d_tag) {
        case DT_SYMTAB: symbols = dynamicAddress<ElfW(Sym)>(map, entry->d_un.d_ptr); break;
        case DT_STRTAB: strings = dynamicAddress<char>(map, entry->d_un.d_ptr); break;
        case DT_STRSZ: stringsSize = entry->d_un.d_val; break;
        // Word 1 of a SysV hash table is its chain count, which equals the number of symbol table
        // entries.
        case DT_HASH: count = dynamicAddress<uint32_t>(map, entry->d_un.d_ptr)[1]; break;
        case DT_GNU_HASH:
            // DT_HASH wins whatever the entry order, because a later DT_HASH overwrites a count
            // taken from GNU hash.
            if (count == 0)
                count = gnuHashSymbolCount(dynamicAddress<uint32_t>(map, entry->d_un.d_ptr));
            break;
        default: break;
        }
    }
    if (!symbols || !strings)
        return names;
    // Entry 0 of an ELF symbol table is always the null symbol; with no hash table, count stays 0
    // and no names come back.
    for (std::size_t i = 1; i < count; ++i) {
        const ElfW(Sym) &symbol = symbols[i];
        unsigned binding = ELF64_ST_BIND(symbol.st_info);
        if (symbol.st_shndx == SHN_UNDEF || symbol.st_name >= stringsSize ||
            (binding != STB_GLOBAL && binding != STB_WEAK) ||
            ELF64_ST_VISIBILITY(symbol.st_other) != STV_DEFAULT)
            continue;
        const char *name = strings + symbol.st_name;
        // strnlen keeps an unterminated name within the string table.
        names.emplace_back(name, ::strnlen(name, stringsSize - symbol.st_name));
    }
    return names;
}

}  // namespace tavro::platform

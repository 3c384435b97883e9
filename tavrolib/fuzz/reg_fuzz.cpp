// Fuzzes the reader and writer of the registry export format: the keys an
// input yields, written again, read back without a bad line and write the
// same file once more.
#include "core/registry/format.h"
#include "core/registry/store.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using namespace tavro::registry;

// The keys of `file` under HKEY_CURRENT_USER, as the store applies them.
Key userKeys(const RegFile &file)
{
    Key root;
    for (const RegBlock &block : file.blocks) {
        std::optional<Place> place = placeOf(block.path);
        if (!place || place->hive != Hive::User)
            continue;
        if (block.remove) {
            removeKey(root, place->path);
            continue;
        }
        Key *key = createKey(root, place->path);
        for (const auto &[name, value] : block.values)
            if (key && value)
                key->setValue(name, *value);
            else if (key)
                key->removeValue(name);
    }
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RegFile file = parseRegFile(std::string_view(reinterpret_cast<const char *>(data), size));
    std::string written = writeRegFile(u"HKEY_CURRENT_USER", userKeys(file));
    RegFile again = parseRegFile(written);
    if (!again.recognised || again.badLines != 0 || writeRegFile(u"HKEY_CURRENT_USER", userKeys(again)) != written)
        std::abort();
    return 0;
}

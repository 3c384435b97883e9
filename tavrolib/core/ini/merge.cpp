// Merging one INI file into another.
#include "tavrolib/c15_ini.h"

#include "core/ini/file.h"
#include "core/frame/hooks.h"
#include "platform/file_snapshot.h"
#include "platform/local_path.h"
#include "platform/locked_update.h"

#include <optional>

namespace {

// Copies `content` to `target` when target does not exist; nullopt when it
// does (then the caller merges).
std::optional<bool> createFrom(const std::string &content, const std::string &target)
{
    tavro::platform::LockedUpdate lock(target);
    if (!lock.locked())
        return false;
    if (lock.current().exists)
        return std::nullopt;
    return lock.replace(content);
}

// Writes every value of `source` into `target`; without `overwrite` only
// the values target lacks. True when something changed.
bool mergeInto(tavro::ini::Document &target, const tavro::ini::Document &source, bool overwrite)
{
    bool changed = false;
    source.forEach([&](const std::string &section, const std::string &key, const std::string &value) {
        const std::string *old = target.find(section, key);
        if ((old && (!overwrite || *old == value)) || !tavro::ini::canStore(section, key, value))
            return;
        target.set(section, key, value);
        changed = true;
    });
    return changed;
}

}  // namespace

TAVRO_API TavroBool C15_IniFilesMerge(const char *source, const char *target, TavroBool overwrite)
{
    if (!source || !*source || !target || !*target)
        return 0;
    std::string targetPath = tavro::platform::localFilePath(target);
    tavro::platform::FileSnapshot from = tavro::platform::readSnapshot(tavro::platform::localFilePath(source));
    if (!from.exists)
        return 0;
    tavro::hooks::forbiddenWriteWarning(targetPath, "C15m", 0);
    if (std::optional<bool> created = createFrom(from.content, targetPath))
        return *created;
    tavro::ini::Document sourceDoc = tavro::ini::Document::parse(from.content);
    tavro::ini::File file(targetPath);
    return file.update([&](tavro::ini::Document &doc) { return mergeInto(doc, sourceDoc, overwrite != 0); });
}

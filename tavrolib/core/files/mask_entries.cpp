/*
 * Lists the entries of a folder that a mask names. `splitMask` divides the mask after its last
 * separator, and `entriesMatching` reads that folder and keeps each entry whose name `maskMatches`
 * accepts. Returned paths include the mask's folder only when the mask had one, so "*.txt" yields
 * bare names from ".".
 */
#include "core/files/mask_entries.h"

#include "core/files/mask.h"
#include "core/files/path_text.h"
#include "platform/folder_entries.h"

namespace tavro::files {

SplitMask splitMask(std::string_view mask)
{
    std::string_view name = paths::lastComponent(mask);
    std::string_view folder = mask.substr(0, mask.size() - name.size());
    return {folder.empty() ? std::string(".") : paths::localPath(folder), name.empty() ? "*.*" : std::string(name),
            !folder.empty()};
}

std::vector<MaskEntry> entriesMatching(std::string_view mask)
{
    std::vector<MaskEntry> matches;
    if (mask.empty() || mask.size() >= paths::kMaxPath)
        return matches;
    SplitMask split = splitMask(mask);
    auto entries = platform::folderEntries(split.folder);
    // A folder that cannot be listed gives an empty result, the same as no match.
    if (!entries)
        return matches;
    for (const platform::FolderEntry &entry : *entries)
        if (maskMatches(split.name, entry.name))
            matches.push_back({split.hasFolder ? paths::joinPath(split.folder, entry.name) : entry.name, entry.name,
                               entry.folder});
    return matches;
}

}  // namespace tavro::files

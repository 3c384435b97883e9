// Copying and moving one file with the version and date rules of
// C00_FileVersionCopyOrMove.
#pragma once

#include <cstdint>
#include <string_view>

namespace tavro::files {

struct CopyRequest {
    bool noOverwrite = false;
    bool move = false;
    bool leaveAttributes = false;
    bool archive = false;
    bool readOnly = false;
    bool hidden = false;
    int32_t mode = 0;
};

// The result of C00_FileVersionCopyOrMove for `src` and `dst` (texts as a
// caller gives them).
int32_t versionCopyOrMove(std::string_view src, std::string_view dst, const CopyRequest &request);

}  // namespace tavro::files

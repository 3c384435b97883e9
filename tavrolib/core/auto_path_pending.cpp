// Until the path system is part of the library, a relative name stands for
// itself (relative to the current folder).
#include "core/auto_path.h"

namespace tavro::hooks {

std::string fileNameInAutoPath(std::string_view name)
{
    return std::string(name);
}

}  // namespace tavro::hooks

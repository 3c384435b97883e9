// The library's entry to the name boundary for programs (tavro_text.h).
#include "tavrolib/tavro_text.h"

#include "platform/system_text.h"

#include <cstring>

namespace {

int32_t copyOut(const std::string &text, char *out, int32_t size)
{
    // A null buffer or a size of zero or less writes nothing and returns 0.
    if (!out || size <= 0)
        return 0;
    const std::size_t room = static_cast<std::size_t>(size) - 1;
    const std::size_t n = text.size() < room ? text.size() : room;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    // Returns the full converted length even when less was copied. A result of `size` or more
    // tells the caller the output was cut: "abcdef" with size 4 writes "abc" and returns 6.
    return static_cast<int32_t>(text.size());
}

}  // namespace

TAVRO_API int32_t Tavro_NameToSystem(const char *name, char *out, int32_t size)
{
    // A null name is converted as an empty one.
    return copyOut(tavro::platform::toSystem(name ? name : ""), out, size);
}

TAVRO_API int32_t Tavro_NameFromSystem(const char *name, char *out, int32_t size)
{
    return copyOut(tavro::platform::fromSystem(name ? name : ""), out, size);
}

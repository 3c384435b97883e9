// Module C00: the system's texts for error numbers.
#include "tavrolib/c00_system.h"

#include "core/frame/result_buffer.h"
#include "core/text/out.h"

#include <cstdio>
#include <cstring>
#include <string>

using namespace tavro;

namespace {

constexpr int32_t kHexPrefix = 16;
constexpr std::size_t kResultSize = 1024;

std::string messageOf(int32_t code)
{
    char buffer[512];
    // strerror_r's result is used as a text pointer, which may point into buffer or elsewhere, and
    // is copied at once.
    std::string text = ::strerror_r(code, buffer, sizeof buffer);
    std::string line;
    for (char c : text)
        if (c != '\r' && c != '\n')
            line += c;
    // Line breaks are dropped, then trailing spaces and dots are removed, so "No such file or
    // directory." loses its dot.
    while (!line.empty() && (line.back() == ' ' || line.back() == '.'))
        line.pop_back();
    return line;
}

}  // namespace

const char *C00_GetErrorNrString(int32_t code, char *out, int32_t max, int32_t prefix)
{
    static ResultBuffer<kResultSize> result;
    char head[32] = "";
    // Prefix 16 gives a hex head such as "E00000005h - " for code 5; any other nonzero prefix
    // gives "E5 - ".
    if (prefix == kHexPrefix)
        std::snprintf(head, sizeof head, "E%08Xh - ", static_cast<uint32_t>(code));
    else if (prefix != 0)
        std::snprintf(head, sizeof head, "E%d - ", code);
    return text::deliver(head + messageOf(code), out, max, result);
}

const char *C00_GetErrorString(int32_t code, char *out, int32_t max)
{
    return C00_GetErrorNrString(code, out, max, 0);
}

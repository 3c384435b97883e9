// Module C00: is the running program a given version of a given program?
#include "tavrolib/c00_frame.h"

#include "core/text/ansi.h"
#include "core/version/lookup.h"
#include "platform/self.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kMaxName = 260;

// The own executable's file name and version, read once.
struct OwnVersion {
    char name[kMaxName + 1] = {};
    std::array<int32_t, 4> version{};  // major, minor, release, build
};

const OwnVersion &ownVersion()
{
    static const OwnVersion own = [] {
        OwnVersion v;
        std::string path = tavro::platform::executablePath();
        std::string name = path.substr(path.rfind('/') + 1);
        name.copy(v.name, kMaxName);
        auto fixed = tavro::core::versionOfFile(path.c_str()).fixedInfo();
        uint32_t high = fixed ? (*fixed)[2] : 0, low = fixed ? (*fixed)[3] : 0;
        v.version = {static_cast<int32_t>(high >> 16), static_cast<int32_t>(high & 0xFFFF),
                     static_cast<int32_t>(low >> 16), static_cast<int32_t>(low & 0xFFFF)};
        return v;
    }();
    return own;
}

// The version as a text that compares like the version: four numbers of eight digits.
std::array<char, 48> comparable(const std::array<int32_t, 4> &v)
{
    std::array<char, 48> text{};
    std::snprintf(text.data(), text.size(), "%08d%08d%08d%08d", v[0], v[1], v[2], v[3]);
    return text;
}

}  // namespace

TavroBool C00_IsApplicationVersion(const char *name, int32_t a, int32_t b, int32_t c, int32_t d,
                                   int32_t e, int32_t f, int32_t g, int32_t h)
{
    const OwnVersion &own = ownVersion();
    if (!name || !*name)
        return 0;
    bool sameName = tavro::text::equalNoCase(tavro::text::cut(name, kMaxName), own.name);
    if (!sameName || a < 0)
        return sameName;
    std::array<int32_t, 4> low{a, b, c, d};
    if (own.version == low)
        return 1;
    if (e < 0)
        return 0;
    auto ownText = comparable(own.version);
    return std::strcmp(ownText.data(), comparable(low).data()) >= 0 &&
           std::strcmp(ownText.data(), comparable({e, f, g, h}).data()) <= 0;
}

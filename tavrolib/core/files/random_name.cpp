// Module C00: random file names.
#include "tavrolib/c00_files.h"

#include "core/text/ansi.h"
#include "core/frame/result_buffer.h"

#include <random>
#include <string>

namespace {

constexpr int32_t kDefaultLength = 8;
constexpr int32_t kMaxLength = 50;

// One generator for the process, seeded once from the system's entropy, so
// that two names asked for in the same instant differ.
std::mt19937 &generator()
{
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

char randomCharacter()
{
    std::uniform_int_distribution<int> coin(0, 1);
    std::uniform_int_distribution<int> letter(0, 'y' - 'a');
    std::uniform_int_distribution<int> digit(0, 8);
    if (coin(generator()))
        return static_cast<char>('a' + letter(generator()));
    return static_cast<char>('0' + digit(generator()));
}

}  // namespace

const char *C00_RandomFileName(int32_t length, const char *prefix, const char *extension)
{
    static tavro::ResultBuffer<kMaxLength * 2 + 2> result;
    std::size_t size = static_cast<std::size_t>(length >= 1 && length <= kMaxLength ? length : kDefaultLength);
    std::string name(tavro::text::cut(tavro::text::view(prefix), size));
    while (name.size() < size)
        name += randomCharacter();
    std::string_view ext = tavro::text::cut(tavro::text::view(extension), kMaxLength);
    if (!ext.empty())
        name += (ext.starts_with('.') ? "" : ".") + std::string(ext);
    return result.set(name);
}

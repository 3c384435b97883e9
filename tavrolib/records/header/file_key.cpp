/*
 * Provides the key that header files are scrambled with, the scrambling, and the check that turns
 * a header file's raw bytes into a usable length. The key comes from the TAVRO_HEADER_KEY
 * variable, or the built-in value when that variable is missing or not a clean decimal number.
 * Scrambling XORs each byte with a key-derived byte, so it both scrambles and unscrambles.
 */
#include "records/header/file_key.h"

#include "records/header/state.h"

#include <cerrno>
#include <cstdlib>

namespace tavro::header {

namespace {
constexpr int32_t kBuiltInKey = 20010901;
}

int32_t defaultFileKey()
{
    const char *text = std::getenv("TAVRO_HEADER_KEY");
    if (!text || !*text)
        return kBuiltInKey;
    char *end = nullptr;
    errno = 0;
    long value = std::strtol(text, &end, 10);
    // Text like "12x" or a value beyond 32 bits falls back to the built-in key instead of a
    // partial value.
    if (errno != 0 || *end != '\0' || value < INT32_MIN || value > INT32_MAX)
        return kBuiltInKey;
    return static_cast<int32_t>(value);
}

void scramble(unsigned char *bytes, int32_t count, int32_t key)
{
    // Unsigned arithmetic keeps the wrap defined; with key 1, byte 0 is XORed with 0x01 and byte 1
    // with 0x9E.
    auto k = static_cast<uint32_t>(key);
    for (int32_t i = 0; i < count; ++i)
        bytes[i] ^= static_cast<unsigned char>(k + static_cast<uint32_t>(i) * kScrambleStep);
}

int32_t parseHeaderFile(unsigned char *bytes, int32_t count, int32_t key)
{
    if (!bytes || count < kPatientSize)
        return 0;
    if (count > kSize)
        count = kSize;
    if (key != 0)
        scramble(bytes, count, key);
    auto stored = static_cast<int32_t>(load32(bytes + at::kLength));
    // Unscrambling with the wrong key leaves a garbage length that fails here; a 5000-byte file
    // claiming 8192 also fails.
    if ((stored != kPatientSize && stored != kSize) || stored > count)
        return 0;
    return stored;
}

}  // namespace tavro::header

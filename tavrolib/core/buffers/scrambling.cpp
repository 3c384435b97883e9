#include "core/buffers/scrambling.h"

#include <cstring>
#include <vector>

namespace tavro::buffers {

namespace {

// Fixed values of the keystreams. Changing any of them makes every file
// scrambled before unreadable.
constexpr uint32_t kChecksumStart = 0x2F6B13A5u;
constexpr uint32_t kChecksumDivisorText = 251;
constexpr uint32_t kChecksumDivisorWide = 241;
constexpr uint32_t kPositionFactor = 167;
constexpr uint8_t kExpandStart1 = 0x5D;
constexpr uint8_t kExpandStart2 = 0xA7;
constexpr uint32_t kExpandStart3 = 0x3C11u;
constexpr uint8_t kExpandStart4 = 0x69;

// Mixes the sum of the bytes, their exclusive-or, the product of the non-zero
// ones and the number of odd ones into 32 bits.
uint32_t checksum(const uint8_t *key, std::size_t length)
{
    uint32_t sum = 0;
    uint32_t exclusive = 0;
    uint32_t product = 1;
    uint32_t odd = 0;
    for (std::size_t i = 0; i < length; ++i) {
        sum += key[i];
        exclusive ^= key[i];
        if (key[i] != 0)
            product *= key[i];
        odd += key[i] & 1u;
    }
    uint32_t mixed = kChecksumStart;
    mixed ^= sum * 0x9E3779B1u;
    mixed += exclusive << 24 | exclusive << 8;
    mixed ^= product;
    mixed += odd * 0x85EBCA6Bu;
    return mixed ^ (mixed >> 15);
}

// A byte that depends on the position in the buffer.
uint8_t positionByte(std::size_t i)
{
    auto p = static_cast<uint32_t>(i);
    return static_cast<uint8_t>(p * kPositionFactor + (p >> 8) + (p >> 16) * 7);
}

void scrambleText(uint8_t *data, std::size_t n, const uint8_t *key, std::size_t length)
{
    auto check = static_cast<uint8_t>(checksum(key, length) / kChecksumDivisorText);
    std::size_t cursor = length * 2 / 3;
    for (std::size_t i = 0; i < n; ++i) {
        data[i] ^= static_cast<uint8_t>(key[cursor] ^ positionByte(i) ^ check);
        cursor = cursor + 1 == length ? 0 : cursor + 1;
    }
}

// Five bytes for every character of the key, from four running values,
// laid out in five planes of L bytes (plane k holds byte k of every
// character), so the first L bytes that the keystream runs over depend on
// every character of the key.
std::vector<uint8_t> expand(const uint8_t *key, std::size_t length)
{
    std::vector<uint8_t> out(length * 5);
    uint8_t sum = kExpandStart1;
    uint8_t exclusive = kExpandStart2;
    uint32_t mix = kExpandStart3;
    uint8_t turn = kExpandStart4;
    for (std::size_t j = 0; j < length; ++j) {
        uint8_t c = key[j];
        sum = static_cast<uint8_t>(sum + c);
        exclusive = static_cast<uint8_t>(exclusive ^ (c + j));
        mix = mix * 31u + c * static_cast<uint32_t>(j + 1);
        turn = static_cast<uint8_t>((turn << 1 | turn >> 7) ^ c);
        out[j] = static_cast<uint8_t>(c ^ sum ^ (mix >> 11));
        out[length + j] = static_cast<uint8_t>(c + exclusive);
        out[2 * length + j] = static_cast<uint8_t>(c ^ (mix >> 3));
        out[3 * length + j] = static_cast<uint8_t>(c * 7u ^ turn);
        out[4 * length + j] = static_cast<uint8_t>(c ^ sum ^ exclusive ^ mix ^ turn);
    }
    return out;
}

void scrambleWide(uint8_t *data, std::size_t n, const uint8_t *key, std::size_t length)
{
    std::vector<uint8_t> expanded = expand(key, length);
    auto check = static_cast<uint8_t>(checksum(expanded.data(), length) / kChecksumDivisorWide);
    std::size_t cursor = length * 3 / 7;
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t earlier = (cursor + length * 2 - 2) % length;
        data[i] ^= static_cast<uint8_t>(expanded[cursor] ^ positionByte(i) ^ check ^ expanded[earlier]);
        cursor = cursor + 1 == length ? 0 : cursor + 1;
    }
}

}  // namespace

void scramble(uint8_t *data, std::size_t n, int32_t kind, const char *key)
{
    if (!data || n == 0)
        return;
    if (kind == kScrambleByte) {
        uint8_t base = key ? static_cast<uint8_t>(key[0]) : data[0];
        auto k = static_cast<uint8_t>(base ^ kByteKeyMask);
        for (std::size_t i = 0; i < n; ++i)
            data[i] ^= k;
        return;
    }
    if (kind != kScrambleText && kind != kScrambleWide)
        return;
    std::size_t length = key ? std::strlen(key) : 0;
    if (length == 0)
        return;
    const auto *bytes = reinterpret_cast<const uint8_t *>(key);
    if (kind == kScrambleText)
        scrambleText(data, n, bytes, length);
    else
        scrambleWide(data, n, bytes, length);
}

}  // namespace tavro::buffers

// Scrambling of header files, and the default key, which is a setting: the
// value of TAVRO_HEADER_KEY (a decimal number) when it is set, else the
// library's built-in value.
#pragma once

#include <cstdint>

namespace tavro::header {

// The step by which the key advances from byte to byte.
inline constexpr uint32_t kScrambleStep = 0x9D;

// The key used with the default header file.
int32_t defaultFileKey();

// Combines `count` bytes with the key: byte i with the low byte of
// key + i * step. Applied twice it gives the bytes back.
void scramble(unsigned char *bytes, int32_t count, int32_t key);

// The header length of a header file's first `count` bytes (at most 8192),
// unscrambled in place with a non-zero key: the stored length when it is
// 2048 or 8192 and was read whole, else 0.
int32_t parseHeaderFile(unsigned char *bytes, int32_t count, int32_t key);

}  // namespace tavro::header

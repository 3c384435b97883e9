// The keyed scrambling of buffers that are saved to and loaded from files.
// Every kind is its own inverse: the same call scrambles and unscrambles.
// The constants live here alone; every program and tool that writes
// scrambled files (install scripts are kind 3) uses this code.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavro::buffers {

enum ScrambleKind : int32_t {
    kScrambleNone = 0,
    kScrambleByte = 1,  // one key byte: key[0], or the data's first byte, combined with kByteKeyMask
    kScrambleText = 2,  // a keystream from the key text
    kScrambleWide = 3,  // a keystream from the key text expanded to five bytes a character
};

// The mask of kind 1, the same value as the key mask of the language
// source files, so kind 1 without a key unkeys such a file.
constexpr uint8_t kByteKeyMask = '0';

// Scrambles the n bytes at `data` with `kind` and `key` (null: no key) in
// place. Kinds other than 1 to 3, and kinds 2 and 3 with an empty key,
// leave the bytes as they are.
void scramble(uint8_t *data, std::size_t n, int32_t kind, const char *key);

}  // namespace tavro::buffers

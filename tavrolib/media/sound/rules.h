// The rules of the sound module that need no device: the PCM format of a
// request, volume halves, MIDI message words and their bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace tavro::sound {

struct PcmFormat {
    int channels = 1;
    int rate = 0;
    int bitsPerSample = 8;
    int blockAlign = 1;            // channels x bytes per sample
    int64_t averageBytesPerSecond = 0;
};

// The format C08_OpenWavOut asks for; nothing for a rate outside 1000 to 768000.
std::optional<PcmFormat> pcmFormat(bool stereo, int32_t rate, int32_t bits);

constexpr uint32_t kVolumeFailed = 0x7FFFFFFF;

// The half of `volume` that `selector` reads; nothing for another selector.
std::optional<uint32_t> volumeHalf(uint32_t volume, int32_t selector);

// `volume` with `value`'s low 16 bits put where `selector` says (both
// halves, low, high); another selector leaves it as it is.
uint32_t withVolumeHalf(uint32_t volume, int32_t selector, uint32_t value);

// A short MIDI message as one word: status + (data1 & 0x7F) << 8 + (data2 & 0x7F) << 16.
uint32_t shortMessage(uint32_t status, int32_t data1, int32_t data2);
uint32_t programChange(int32_t channel, int32_t program);
uint32_t controlChange(int32_t channel, int32_t controller, int32_t value);
uint32_t noteOnOff(int32_t channel, int32_t note, int32_t velocity, bool on);

// The bytes a short message word sends: one status byte and the data bytes
// its kind has (two, or one for program change and channel pressure).
std::vector<uint8_t> shortMessageBytes(uint32_t word);

// The universal master-volume message for a 16-bit volume level.
std::vector<uint8_t> masterVolumeMessage(uint32_t level);

}  // namespace tavro::sound

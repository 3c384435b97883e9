/*
 * Computes sound values that need no device: a PCM format from a stereo flag, rate and bit depth,
 * the 16-bit halves of a packed left/right volume word, and MIDI short-message words with their
 * bytes. The channel message builders all go through shortMessage, and shortMessageBytes reads
 * back the same word layout.
 */
#include "media/sound/rules.h"

#include "tavrolib/c08_sound.h"

namespace tavro::sound {

std::optional<PcmFormat> pcmFormat(bool stereo, int32_t rate, int32_t bits)
{
    if (rate < 1000 || rate > 768000)
        return std::nullopt;
    PcmFormat format;
    format.channels = stereo ? 2 : 1;
    format.rate = rate;
    // Any depth above 8 becomes 16 and anything else becomes 8, so 24 gives 16 and 0 gives 8.
    format.bitsPerSample = bits > 8 ? 16 : 8;
    // For stereo 16-bit at 44100, blockAlign is 2 * 16 / 8 = 4 and the average is 44100 * 4 =
    // 176400 bytes a second.
    format.blockAlign = format.channels * format.bitsPerSample / 8;
    format.averageBytesPerSecond = int64_t(format.rate) * format.blockAlign;
    return format;
}

std::optional<uint32_t> volumeHalf(uint32_t volume, int32_t selector)
{
    switch (selector) {
    case C08_VOLUME_BOTH:
    // A read of both halves reports the low half, the same value as left.
    case C08_VOLUME_LEFT: return volume & 0xFFFF;
    case C08_VOLUME_RIGHT: return volume >> 16;
    default: return std::nullopt;
    }
}

uint32_t withVolumeHalf(uint32_t volume, int32_t selector, uint32_t value)
{
    value &= 0xFFFF;
    switch (selector) {
    // Both halves take the value and the old volume is dropped, so 0x1234 gives 0x12341234.
    case C08_VOLUME_BOTH: return value | value << 16;
    case C08_VOLUME_LEFT: return (volume & 0xFFFF0000u) | value;
    case C08_VOLUME_RIGHT: return (volume & 0xFFFF) | value << 16;
    default: return volume;
    }
}

uint32_t shortMessage(uint32_t status, int32_t data1, int32_t data2)
{
    // The status keeps 8 bits and each data byte keeps 7. Status 0x90, note 60 and velocity 100
    // give 0x643C90.
    return (status & 0xFF) | uint32_t(data1 & 0x7F) << 8 | uint32_t(data2 & 0x7F) << 16;
}

uint32_t programChange(int32_t channel, int32_t program)
{
    // Only the channel's low 4 bits reach the status, so channel 17 acts as channel 1. A program
    // change has no second data byte, so 0 is passed.
    return shortMessage(0xC0 + (channel & 0x0F), program, 0);
}

uint32_t controlChange(int32_t channel, int32_t controller, int32_t value)
{
    return shortMessage(0xB0 + (channel & 0x0F), controller, value);
}

uint32_t noteOnOff(int32_t channel, int32_t note, int32_t velocity, bool on)
{
    return shortMessage((on ? 0x90 : 0x80) + (channel & 0x0F), note, velocity);
}

std::vector<uint8_t> shortMessageBytes(uint32_t word)
{
    const uint8_t status = word & 0xFF;
    const uint8_t data1 = (word >> 8) & 0x7F, data2 = (word >> 16) & 0x7F;
    const uint8_t kind = status & 0xF0;
    // Program change and channel pressure carry one data byte, so data2 is not sent for them.
    if (kind == 0xC0 || kind == 0xD0)
        return {status, data1};
    return {status, data1, data2};
}

std::vector<uint8_t> masterVolumeMessage(uint32_t level)
{
    // The 16-bit level is cut to 14 bits and sent low 7 bits first: 0xFFFF gives 0x3FFF, which is
    // sent as bytes 0x7F and 0x7F.
    const uint32_t fourteen = (level & 0xFFFF) >> 2;
    return {0xF0, 0x7F, 0x7F, 0x04, 0x01, uint8_t(fourteen & 0x7F), uint8_t(fourteen >> 7), 0xF7};
}

}  // namespace tavro::sound

// Module C08: the PCM format, volume halves and MIDI messages; the wave
// output played for real through ALSA's file and null plug-ins, set up by a
// configuration file in the test's root; no device at all.
#include "media/sound/rules.h"
#include "support/temp_root.h"
#include "tavrolib/c08_sound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace tavro::sound;

// Any bit depth above 8 becomes 16, even 32, and a depth of 8 or less becomes 8. blockAlign is
// channels times bytes per sample, and the byte rate is rate times blockAlign: stereo 16-bit at
// 44100 gives 2*2 = 4 and 176400. Rates from 1000 to 768000 are accepted; 999 and 768001 are not.
TEST(SoundRules, ThePcmFormat)
{
    struct Case {
        bool stereo;
        int32_t rate, bits;
        int channels, bitsPerSample, blockAlign;
        int64_t bytesPerSecond;
    };
    const Case cases[] = {
        {false, 8000, 8, 1, 8, 1, 8000},     {false, 8000, 16, 1, 16, 2, 16000},
        {false, 8000, 12, 1, 16, 2, 16000},  {false, 8000, 9, 1, 16, 2, 16000},
        {true, 44100, 16, 2, 16, 4, 176400}, {true, 22050, 0, 2, 8, 2, 44100},
        {false, 11025, -5, 1, 8, 1, 11025},  {true, 768000, 32, 2, 16, 4, 3072000},
        {false, 1000, 8, 1, 8, 1, 1000},
    };
    for (const Case &c : cases) {
        std::optional<PcmFormat> format = pcmFormat(c.stereo, c.rate, c.bits);
        ASSERT_TRUE(format) << c.rate;
        EXPECT_EQ(format->channels, c.channels);
        EXPECT_EQ(format->rate, c.rate);
        EXPECT_EQ(format->bitsPerSample, c.bitsPerSample) << c.bits;
        EXPECT_EQ(format->blockAlign, c.blockAlign);
        EXPECT_EQ(format->averageBytesPerSecond, c.bytesPerSecond);
    }
    for (int32_t rate : {999, 768001, 0, -8000, INT32_MAX, INT32_MIN})
        EXPECT_FALSE(pcmFormat(true, rate, 16)) << rate;
}

TEST(SoundRules, VolumeHalves)
{
    // The low 16 bits are the left half, which C08_VOLUME_BOTH also reads, and the high 16 bits
    // are the right half.
    const uint32_t volume = 0xAAAA5555;
    EXPECT_EQ(volumeHalf(volume, C08_VOLUME_BOTH), 0x5555u);
    EXPECT_EQ(volumeHalf(volume, C08_VOLUME_LEFT), 0x5555u);
    EXPECT_EQ(volumeHalf(volume, C08_VOLUME_RIGHT), 0xAAAAu);
    EXPECT_FALSE(volumeHalf(volume, 999));
    EXPECT_EQ(withVolumeHalf(volume, C08_VOLUME_LEFT, 0x1234), 0xAAAA1234u);
    EXPECT_EQ(withVolumeHalf(volume, C08_VOLUME_RIGHT, 0x1234), 0x12345555u);
    // BOTH writes the new value's low 16 bits into both halves, so 0xFFFF1234 gives 0x12341234. An
    // unknown channel leaves the volume unchanged.
    EXPECT_EQ(withVolumeHalf(volume, C08_VOLUME_BOTH, 0xFFFF1234), 0x12341234u);
    EXPECT_EQ(withVolumeHalf(volume, 1003, 0x1234), volume);
}

TEST(SoundRules, MidiMessages)
{
    struct Case {
        uint32_t word;
        std::vector<uint8_t> bytes;
    };
    // The channel is masked to 4 bits, so 0x13 becomes 3 and 0x21 becomes 1. Data bytes are masked
    // to 7 bits, so 0xFF becomes 0x7F and 0x80 becomes 0. A program change yields two bytes and
    // the others yield three.
    const Case cases[] = {
        {noteOnOff(0x13, 60, 100, true), {0x93, 60, 100}},
        {noteOnOff(2, 60, 0, false), {0x82, 60, 0}},
        {noteOnOff(15, 0xFF, 0x80, true), {0x9F, 0x7F, 0x00}},
        {programChange(0x21, 5), {0xC1, 5}},
        {controlChange(9, 7, 127), {0xB9, 7, 127}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shortMessageBytes(c.word), c.bytes) << std::hex << c.word;
    // The word packs the status in the low byte, then the note and velocity: 0x93 + 60<<8 +
    // 100<<16.
    EXPECT_EQ(noteOnOff(0x13, 60, 100, true), 0x93u + 60 * 256 + 100 * 65536);
    EXPECT_EQ(masterVolumeMessage(0xFFFF),
              (std::vector<uint8_t>{0xF0, 0x7F, 0x7F, 0x04, 0x01, 0x7F, 0x7F, 0xF7}));
}

// An ALSA configuration in a root of the test's own.
class AlsaTest : public ::testing::Test {
protected:
    // This must run before C08_InitWavSystem, since the environment variable chooses the
    // configuration that ALSA reads.
    void configure(const std::string &text)
    {
        const std::string file = root.path() + "/asound.conf";
        std::ofstream(file) << text;
        setenv("ALSA_CONFIG_PATH", file.c_str(), 1);
    }
    // The output is closed before the variable is removed, so no playback outlives the test's
    // configuration or its temporary root.
    ~AlsaTest() override
    {
        C08_CloseWavOut();
        unsetenv("ALSA_CONFIG_PATH");
    }

    std::string played() const
    {
        std::ifstream in(output, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // Waits until the output file holds `size` bytes.
    bool playedSize(std::size_t size) const
    {
        for (auto end = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < end;
             std::this_thread::sleep_for(5ms))
            if (std::filesystem::exists(output) && std::filesystem::file_size(output) >= size)
                return std::filesystem::file_size(output) == size;
        return false;
    }

    tavro::test::TempRoot root;
    std::string output = root.path() + "/played.raw";
};

// The seed shifts the pattern, so buffers with different seeds differ and a mix-up shows in the
// comparisons.
std::string noise(std::size_t size, int seed)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = char((i * 37 + seed) & 0xFF);
    return bytes;
}

TEST_F(AlsaTest, TheBytesPlayedAreTheBuffersBytes)
{
    // The file plug-in writes the raw frames to `output`, and the null slave discards them. No
    // mixer exists, so volumes fail.
    configure("pcm.!default { type file slave.pcm { type null } file \"" + output +
              "\" format \"raw\" }\n");
    ASSERT_EQ(C08_InitWavSystem(), 1);
    EXPECT_EQ(C08_GetWavSystemEnabled(), 1);
    EXPECT_EQ(C08_GetSetMixVolume(1, C08_VOLUME_BOTH, 0, 0), C08_VOLUME_FAILED);

    const std::string first = noise(8000, 1), second = noise(3001, 2);
    // Mono at 12 bits is played as 16-bit frames of 2 bytes, so the 8000 bytes divide into whole
    // frames.
    ASSERT_EQ(C08_OpenWavOut(first.data(), int32_t(first.size()), 0, 8000, 12, 0), 1);
    ASSERT_EQ(C08_PlayWavOut(), 1);
    ASSERT_TRUE(playedSize(first.size()));
    EXPECT_EQ(played(), first);

    // Another buffer three times, cut to whole 16-bit frames.
    ASSERT_EQ(C08_PlayWavOut2(second.data(), int32_t(second.size()), 3), 1);
    // At 2 bytes per frame, 3001 bytes hold 1500 whole frames, or 3000 bytes; the odd last byte is
    // not played.
    const std::string cut = second.substr(0, 3000);
    ASSERT_TRUE(playedSize(first.size() + 3 * cut.size()));
    EXPECT_EQ(played(), first + cut + cut + cut);

    // Still no mixer: the volumes fail, also while open.
    EXPECT_EQ(C08_GetSetMixVolume(0, C08_VOLUME_LEFT, 1, 0x1234), C08_VOLUME_FAILED);
    EXPECT_EQ(C08_GetSetMixVolume(2, C08_VOLUME_LEFT, 0, 0), C08_VOLUME_FAILED);
    EXPECT_EQ(C08_StopWavOut(), 1);
    C08_CloseWavOut();
    // After closing, play and stop answer 0.
    EXPECT_EQ(C08_PlayWavOut(), 0);
    EXPECT_EQ(C08_PlayWavOut2(second.data(), 100, 1), 0);
    EXPECT_EQ(C08_StopWavOut(), 0);
}

TEST_F(AlsaTest, BadRequestsOpenNothingOrPlayNothing)
{
    configure("pcm.!default { type null }\n");
    ASSERT_EQ(C08_InitWavSystem(), 1);
    const std::string sound = noise(400, 3);
    // Each rate lies outside 1000 to 768000, so the open fails and nothing is open to play.
    for (int32_t rate : {0, -1, 10, 5000000, INT32_MAX}) {
        EXPECT_EQ(C08_OpenWavOut(sound.data(), 400, 1, rate, 16, 0), 0) << rate;
        EXPECT_EQ(C08_PlayWavOut(), 0) << rate;  // not open
    }
    // No buffer or a negative size: open, but nothing to play.
    EXPECT_EQ(C08_OpenWavOut(nullptr, 400, 1, 8000, 16, 0), 0);
    EXPECT_EQ(C08_PlayWavOut(), 1);
    EXPECT_EQ(C08_OpenWavOut(sound.data(), -400, 1, 8000, 16, 0), 0);
    // Three bytes are less than one 4-byte stereo 16-bit frame, yet the call still succeeds.
    EXPECT_EQ(C08_PlayWavOut2(sound.data(), 3, 1), 1);  // less than one frame
    EXPECT_EQ(C08_PlayWavOut2(nullptr, 400, 1), 1);
}

TEST_F(AlsaTest, StoppingEndsAnEndlessLoop)
{
    configure("pcm.!default { type null }\n");
    ASSERT_EQ(C08_InitWavSystem(), 1);
    // The buffer is static, so its bytes stay valid for as long as an endless loop might read
    // them.
    static const std::string sound = noise(4000, 4);
    ASSERT_EQ(C08_OpenWavOut(sound.data(), int32_t(sound.size()), 1, 44100, 16, 0), 1);
    // A repeat count of INT32_MAX keeps the loop going until it is stopped.
    ASSERT_EQ(C08_PlayWavOut2(sound.data(), int32_t(sound.size()), INT32_MAX), 1);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(C08_StopWavOut(), 1);
    C08_CloseWavOut();  // returns: the loop has ended

    // Left playing: a new play cuts it off, and so does the library's stop.
    ASSERT_EQ(C08_OpenWavOut(sound.data(), int32_t(sound.size()), 1, 44100, 16, 0), 1);
    ASSERT_EQ(C08_PlayWavOut2(sound.data(), int32_t(sound.size()), INT32_MAX), 1);
    // This second play replaces the endless first one. The one still running is ended by the
    // fixture's destructor through C08_CloseWavOut.
    ASSERT_EQ(C08_PlayWavOut2(sound.data(), int32_t(sound.size()), INT32_MAX), 1);
}

TEST_F(AlsaTest, WithoutADeviceEverythingFails)
{
    // A configuration that defines no PCM makes initialisation fail, and every later call answers
    // failure.
    configure("# no devices\n");
    EXPECT_EQ(C08_InitWavSystem(), 0);
    EXPECT_EQ(C08_GetWavSystemEnabled(), 0);
    const std::string sound = noise(400, 5);
    EXPECT_EQ(C08_OpenWavOut(sound.data(), 400, 0, 8000, 8, 0), 0);
    EXPECT_EQ(C08_PlayWavOut(), 0);
    EXPECT_EQ(C08_PlayWavOut2(sound.data(), 400, 1), 0);
    EXPECT_EQ(C08_StopWavOut(), 0);
    C08_CloseWavOut();
    EXPECT_EQ(C08_GetSetMixVolume(0, C08_VOLUME_BOTH, 0, 0), C08_VOLUME_FAILED);
    EXPECT_EQ(C08_GetSetMixVolume(1, C08_VOLUME_LEFT, 1, 0x1234), C08_VOLUME_FAILED);

    EXPECT_EQ(C08_MidiGetDeviceNumber(), 0);
    EXPECT_EQ(C08_MidiGetDeviceName(0), nullptr);
    EXPECT_EQ(C08_MidiGetDeviceName(-1), nullptr);
    EXPECT_EQ(C08_MidiOpen(-1), 0u);
    EXPECT_EQ(C08_MidiOpen(0), 0u);
    // Handles that C08_MidiOpen did not give are refused, not used.
    int notAHandle = 0;
    for (uintptr_t handle : {uintptr_t(0), uintptr_t(12345), reinterpret_cast<uintptr_t>(&notAHandle)}) {
        EXPECT_EQ(C08_MidiNoteOnOff(handle, 0x13, 60, 100, 1), 0);
        EXPECT_EQ(C08_MidiSetInstrument(handle, 0, 1), 0);
        EXPECT_EQ(C08_MidiCtrl(handle, 0, 7, 100), 0);
        EXPECT_EQ(C08_MidiSendSysEx(handle, "\xF0\x01\xF7", 3), 0);
        EXPECT_EQ(C08_MidiOutReset(handle), 0);
        EXPECT_EQ(C08_MidiGetSetVolume(handle, C08_VOLUME_BOTH, 1, 0x1234), 0);
        EXPECT_EQ(C08_MidiGetSetVolume(handle, C08_VOLUME_BOTH, 0, 0), 0);
        EXPECT_EQ(C08_MidiClose(handle), 0);
    }
    // Still 0 after these calls, so nothing was written through the address passed as a handle.
    EXPECT_EQ(notAHandle, 0);
    // A null buffer, a zero length or a length of 65536 is refused even before the handle would
    // matter.
    EXPECT_EQ(C08_MidiSendSysEx(0, nullptr, 3), 0);
    EXPECT_EQ(C08_MidiSendSysEx(0, "x", 0), 0);
    EXPECT_EQ(C08_MidiSendSysEx(0, "x", 65536), 0);
}

}  // namespace

// Module C08: the wave output on ALSA's "default" PCM.
//
// A play call hands the buffer to a player thread and returns, as the
// Windows wave output does. The thread writes the buffer the asked number
// of times, period by period, and drains the device at the end; a stop
// request ends it after the pass that plays, a close or a new play at the
// next period. Only the player touches the PCM while it runs; everything
// else waits for it to end first.
#include "tavrolib/c08_sound.h"

#include "media/start_stop.h"
#include "media/sound/alsa_quiet.h"
#include "media/sound/rules.h"
#include "platform/lasting.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <string_view>
#include <mutex>
#include <thread>

using namespace tavro;

namespace {

// The frames written at a time: a stop request waits at most this long.
constexpr snd_pcm_uframes_t kChunkFrames = 1024;
constexpr unsigned kLatencyMicroseconds = 100000;

struct Sound {
    const uint8_t *data = nullptr;
    std::size_t bytes = 0;
    int loops = 1;
};

struct WaveOutput {
    std::mutex lock;
    int deviceCount = -1;
    bool open = false;
    snd_pcm_t *pcm = nullptr;
    sound::PcmFormat format;
    Sound header;
    std::thread player;
    std::atomic<bool> cutOff{false};
    std::atomic<bool> breakLoop{false};
};

platform::Lasting<WaveOutput> wave;

// Wave output devices: the sound cards, or when there is none, 1 when the
// default PCM opens all the same (a plug-in: a sound server, a file).
int countDevices()
{
    sound::quietAlsa();
    int cards = 0;
    for (int card = -1; snd_card_next(&card) == 0 && card >= 0;)
        ++cards;
    if (cards > 0)
        return cards;
    snd_pcm_t *pcm = nullptr;
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return 0;
    snd_pcm_close(pcm);
    return 1;
}

int deviceCount(WaveOutput &w)
{
    if (w.deviceCount < 0)
        w.deviceCount = countDevices();
    return w.deviceCount;
}

void play(snd_pcm_t *pcm, Sound sound, int blockAlign, std::atomic<bool> &cutOff,
          std::atomic<bool> &breakLoop)
{
    const snd_pcm_uframes_t frames = sound.bytes / blockAlign;
    for (int loop = 0; loop < sound.loops && !cutOff && !breakLoop; ++loop) {
        for (snd_pcm_uframes_t done = 0; done < frames && !cutOff;) {
            const snd_pcm_uframes_t count = std::min(kChunkFrames, frames - done);
            snd_pcm_sframes_t written = snd_pcm_writei(pcm, sound.data + done * blockAlign, count);
            if (written < 0 && snd_pcm_recover(pcm, int(written), 1) < 0) {
                cutOff = true;
                break;
            }
            if (written > 0)
                done += snd_pcm_uframes_t(written);
        }
    }
    if (!cutOff)
        snd_pcm_drain(pcm);
    else
        snd_pcm_drop(pcm);
    snd_pcm_prepare(pcm);
}

// Cuts off what plays and waits for the player to end.
void stopPlayer(WaveOutput &w)
{
    if (!w.player.joinable())
        return;
    w.cutOff = true;
    w.player.join();
}

bool startPlaying(WaveOutput &w, Sound sound)
{
    stopPlayer(w);
    if (!w.open || !sound.data || sound.bytes < std::size_t(w.format.blockAlign))
        return w.open;
    w.cutOff = false;
    w.breakLoop = false;
    w.player = std::thread(play, w.pcm, sound, w.format.blockAlign, std::ref(w.cutOff),
                           std::ref(w.breakLoop));
    return true;
}

void close(WaveOutput &w)
{
    stopPlayer(w);
    if (w.pcm)
        snd_pcm_close(w.pcm);
    w.pcm = nullptr;
    w.open = false;
}

Sound soundOf(const void *buffer, int32_t bytes, int blockAlign, int loops)
{
    Sound sound;
    if (!buffer || bytes <= 0)
        return sound;
    sound.data = static_cast<const uint8_t *>(buffer);
    sound.bytes = std::size_t(bytes) / blockAlign * blockAlign;
    sound.loops = std::max(loops, 1);
    return sound;
}

}  // namespace

TAVRO_API int32_t C08_InitWavSystem(void)
{
    WaveOutput &w = wave.get();
    std::lock_guard guard(w.lock);
    close(w);
    w.deviceCount = countDevices();
    return w.deviceCount;
}

TAVRO_API TavroBool C08_GetWavSystemEnabled(void)
{
    WaveOutput &w = wave.get();
    std::lock_guard guard(w.lock);
    return deviceCount(w) > 0 ? 1 : 0;
}

TAVRO_API TavroBool C08_OpenWavOut(const void *buffer, int32_t bytes, TavroBool stereo,
                                   int32_t rate, int32_t bits, int32_t reserved)
{
    (void)reserved;
    WaveOutput &w = wave.get();
    std::lock_guard guard(w.lock);
    close(w);
    std::optional<sound::PcmFormat> format = sound::pcmFormat(stereo, rate, bits);
    if (!format || deviceCount(w) <= 0)
        return 0;
    snd_pcm_t *pcm = nullptr;
    // Opened without waiting (a busy device would hold the caller), then
    // switched to waiting writes for the player.
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return 0;
    if (snd_pcm_nonblock(pcm, 0) < 0 ||
        snd_pcm_set_params(pcm, format->bitsPerSample == 16 ? SND_PCM_FORMAT_S16_LE : SND_PCM_FORMAT_U8,
                           SND_PCM_ACCESS_RW_INTERLEAVED, unsigned(format->channels),
                           unsigned(format->rate), 1, kLatencyMicroseconds) < 0) {
        snd_pcm_close(pcm);
        return 0;
    }
    w.pcm = pcm;
    w.open = true;
    w.format = *format;
    w.header = soundOf(buffer, bytes, format->blockAlign, 1);
    return w.header.data && w.header.bytes > 0 ? 1 : 0;
}

TAVRO_API TavroBool C08_PlayWavOut(void)
{
    WaveOutput &w = wave.get();
    std::lock_guard guard(w.lock);
    return startPlaying(w, w.header) ? 1 : 0;
}

TAVRO_API TavroBool C08_PlayWavOut2(const void *buffer, int32_t bytes, int32_t loops)
{
    WaveOutput &w = wave.get();
    std::lock_guard guard(w.lock);
    if (!w.open)
        return 0;
    return startPlaying(w, soundOf(buffer, bytes, w.format.blockAlign, loops)) ? 1 : 0;
}

TAVRO_API int32_t C08_StopWavOut(void)
{
    WaveOutput &w = wave.get();
    std::lock_guard guard(w.lock);
    w.breakLoop = true;
    return w.open ? 1 : 0;
}

TAVRO_API void C08_CloseWavOut(void)
{
    WaveOutput &w = wave.get();
    std::lock_guard guard(w.lock);
    close(w);
}

// ---- Volumes ------------------------------------------------------------------

namespace {

// The playback volume element of the default card's mixer: "Master" for
// device 0, "PCM" for the wave output (device 1), else the first with a
// playback volume.
class Mixer {
public:
    explicit Mixer(int device)
    {
        sound::quietAlsa();
        if (snd_mixer_open(&mixer_, 0) < 0) {
            mixer_ = nullptr;
            return;
        }
        if (snd_mixer_attach(mixer_, "default") < 0 ||
            snd_mixer_selem_register(mixer_, nullptr, nullptr) < 0 || snd_mixer_load(mixer_) < 0)
            return;
        const char *wanted = device == 0 ? "Master" : "PCM";
        for (snd_mixer_elem_t *e = snd_mixer_first_elem(mixer_); e; e = snd_mixer_elem_next(e)) {
            if (!snd_mixer_selem_has_playback_volume(e))
                continue;
            if (!element_)
                element_ = e;
            if (std::string_view(snd_mixer_selem_get_name(e)) == wanted) {
                element_ = e;
                break;
            }
        }
        if (element_ && snd_mixer_selem_get_playback_volume_range(element_, &min_, &max_) < 0)
            element_ = nullptr;
        if (max_ <= min_)
            element_ = nullptr;
    }
    ~Mixer()
    {
        if (mixer_)
            snd_mixer_close(mixer_);
    }
    Mixer(const Mixer &) = delete;
    Mixer &operator=(const Mixer &) = delete;

    std::optional<uint32_t> read()
    {
        long left = 0, right = 0;
        if (!element_ || snd_mixer_selem_get_playback_volume(element_, SND_MIXER_SCHN_FRONT_LEFT, &left) < 0)
            return std::nullopt;
        if (snd_mixer_selem_is_playback_mono(element_) ||
            snd_mixer_selem_get_playback_volume(element_, SND_MIXER_SCHN_FRONT_RIGHT, &right) < 0)
            right = left;
        return toLevel(left) | toLevel(right) << 16;
    }

    bool write(uint32_t volume)
    {
        if (!element_)
            return false;
        if (snd_mixer_selem_is_playback_mono(element_))
            return snd_mixer_selem_set_playback_volume_all(element_, fromLevel(volume & 0xFFFF)) == 0;
        return snd_mixer_selem_set_playback_volume(element_, SND_MIXER_SCHN_FRONT_LEFT,
                                                   fromLevel(volume & 0xFFFF)) == 0 &&
               snd_mixer_selem_set_playback_volume(element_, SND_MIXER_SCHN_FRONT_RIGHT,
                                                   fromLevel(volume >> 16)) == 0;
    }

private:
    uint32_t toLevel(long value) const
    {
        return uint32_t((int64_t(std::clamp(value, min_, max_)) - min_) * 0xFFFF / (max_ - min_));
    }
    long fromLevel(uint32_t level) const { return min_ + long(int64_t(level) * (max_ - min_) / 0xFFFF); }

    snd_mixer_t *mixer_ = nullptr;
    snd_mixer_elem_t *element_ = nullptr;
    long min_ = 0, max_ = 0;
};

}  // namespace

TAVRO_API int32_t C08_GetSetMixVolume(int32_t device, int32_t selector, TavroBool set, int32_t value)
{
    constexpr int32_t kFailed = int32_t(sound::kVolumeFailed);
    {
        WaveOutput &w = wave.get();
        std::lock_guard guard(w.lock);
        if (!w.open)
            return kFailed;
    }
    if ((set && value == kFailed) || (device != 0 && device != 1))
        return kFailed;
    Mixer mixer(device);
    std::optional<uint32_t> current = mixer.read();
    if (!current)
        return kFailed;
    if (!set)
        return int32_t(sound::volumeHalf(*current, selector).value_or(sound::kVolumeFailed));
    if (!mixer.write(sound::withVolumeHalf(*current, selector, uint32_t(value))))
        return kFailed;
    return value & 0xFFFF;
}

namespace tavro::lifecycle {

void closeWaveOutput()
{
    C08_CloseWavOut();
}

}  // namespace tavro::lifecycle

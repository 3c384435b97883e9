/* Module C08, sound: one PCM sound buffer played through the wave output,
 * output volumes, MIDI output.
 *
 * Sound goes through ALSA: the wave output is the "default" PCM, volumes
 * are the playback volumes of the default card's mixer, MIDI output devices
 * are the sequencer's ports that take MIDI data. Without a sound device
 * every function gives its failure result.
 *
 * The conventions of c00_frame.h apply. */
#ifndef TAVROLIB_C08_SOUND_H
#define TAVROLIB_C08_SOUND_H

#include "tavrolib/export.h"

/* Closes the wave output when it is open, counts the wave output devices
 * again and returns the count. */
TAVRO_API int32_t C08_InitWavSystem(void);

/* 1 when there is a wave output device (counted at the first use). */
TAVRO_API TavroBool C08_GetWavSystemEnabled(void);

/* Closes an open output and opens the wave output for PCM sound: one
 * channel, or two with `stereo`; `rate` samples a second (1000 to 768000);
 * 8-bit unsigned samples, or 16-bit signed ones when `bits` is above 8.
 * `buffer` with its `bytes` (cut to whole sample frames) becomes the sound
 * that C08_PlayWavOut plays once; it stays the caller's and must live
 * while it plays. 1 when the output is open and holds the buffer; 0 without
 * a device, for a rate outside the range, or when the device refuses (the
 * output then is closed); 0 for a null or empty buffer, with the output
 * left open for C08_PlayWavOut2. */
TAVRO_API TavroBool C08_OpenWavOut(const void *buffer, int32_t bytes, TavroBool stereo,
                                   int32_t rate, int32_t bits, int32_t reserved);

/* Starts playing the buffer of C08_OpenWavOut and returns at once; a sound
 * still playing is cut off. Returns the open flag. */
TAVRO_API TavroBool C08_PlayWavOut(void);

/* Starts playing `buffer` (`bytes`, cut to whole frames) `loops` times (at
 * least once) and returns at once. Returns the open flag. */
TAVRO_API TavroBool C08_PlayWavOut2(const void *buffer, int32_t bytes, int32_t loops);

/* Ends the playing loop: the pass that plays is finished, no other
 * follows. 1 when the output is open, else 0. */
TAVRO_API int32_t C08_StopWavOut(void);

/* Cuts off what plays and closes the wave output. The library's stop step
 * calls it. */
TAVRO_API void C08_CloseWavOut(void);

/* Volume selectors. A volume holds the left channel in its low 16 bits and
 * the right channel in its high 16 bits. */
enum {
    C08_VOLUME_BOTH = 1000, /* reading gives the left value */
    C08_VOLUME_LEFT = 1001,
    C08_VOLUME_RIGHT = 1002
};

/* The failure result of C08_GetSetMixVolume. */
#define C08_VOLUME_FAILED 0x7FFFFFFF

/* Reads or (with `set`) sets an output volume: `device` 0 the card's master
 * volume, 1 the volume of the wave output; only while the wave output is
 * open. Reading gives the selected half. Setting puts `value`'s low 16 bits
 * into the selected half(s) (another selector writes the volume back
 * unchanged) and returns them. C08_VOLUME_FAILED for another device, a
 * closed output, a `value` of C08_VOLUME_FAILED, an unknown selector when
 * reading, or when the mixer cannot be read or written. */
TAVRO_API int32_t C08_GetSetMixVolume(int32_t device, int32_t selector, TavroBool set,
                                      int32_t value);

/* The number of MIDI output devices. */
TAVRO_API int32_t C08_MidiGetDeviceNumber(void);

/* The name of MIDI output device 0 to count - 1, or for -1 (the default
 * output, which is device 0) that of device 0; null for other numbers. The
 * text lives until the next call. */
TAVRO_API const char *C08_MidiGetDeviceName(int32_t device);

/* Opens MIDI output device `device` (-1: device 0); the handle, or 0. */
TAVRO_API uintptr_t C08_MidiOpen(int32_t device);

/* Program change: status 0xC0 + channel (its low 4 bits), data `program`.
 * Data bytes are sent with their low 7 bits. 1 when sent; 0 for a handle
 * that C08_MidiOpen did not give or a failed send (likewise below). */
TAVRO_API TavroBool C08_MidiSetInstrument(uintptr_t handle, int32_t channel, int32_t program);

/* Control change: status 0xB0 + channel, data `controller` and `value`. */
TAVRO_API TavroBool C08_MidiCtrl(uintptr_t handle, int32_t channel, int32_t controller,
                                 int32_t value);

/* Note on (status 0x90 + channel) with `on`, else note off (0x80 +
 * channel); data `note` and `velocity`. */
TAVRO_API TavroBool C08_MidiNoteOnOff(uintptr_t handle, int32_t channel, int32_t note,
                                      int32_t velocity, TavroBool on);

/* Sends 1 to 65535 bytes as one system-exclusive message; 0 for a null
 * handle or data or another length. */
TAVRO_API TavroBool C08_MidiSendSysEx(uintptr_t handle, const void *data, int32_t bytes);

/* Turns off all notes on all 16 channels. */
TAVRO_API TavroBool C08_MidiOutReset(uintptr_t handle);

/* The volume of the MIDI output `handle` (a handle of C08_MidiOpen; it stays
 * open). Setting composes the volume from `value`'s low 16 bits with
 * C08_VOLUME_BOTH, _LEFT or _RIGHT (the other half 0), sends it as the
 * master volume and returns 1; another selector returns 0. Reading gives
 * the half of the volume last set through this handle, or 0 when none was. */
TAVRO_API int32_t C08_MidiGetSetVolume(uintptr_t handle, int32_t selector, TavroBool set,
                                       int32_t value);

/* Closes the MIDI output; 1, or 0 for a handle C08_MidiOpen did not give. */
TAVRO_API int32_t C08_MidiClose(uintptr_t handle);

#endif

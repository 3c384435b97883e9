// Module C08: MIDI output through the ALSA sequencer.
//
// The output devices are the ports of other clients that take MIDI data
// (writable and open to subscription). An opened device is a sequencer
// client of our own with one port connected to the device's port; messages
// go to it directly, unqueued. Handles are checked against the open ones,
// so a wrong handle gives a failure instead of a fault.
#include "tavrolib/c08_sound.h"

#include "core/frame/result_buffer.h"
#include "media/sound/alsa_quiet.h"
#include "media/sound/rules.h"
#include "platform/lasting.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace tavro;

namespace {

constexpr int kMaxSysEx = 65535;

// An output device as found by enumeration: the ALSA client and port to connect to, and the port's
// name.
struct MidiPort {
    int client = 0;
    int port = 0;
    std::string name;
};

// One opened output: our sequencer client, its port, the byte-to-event encoder, and the last
// volume set, which stays empty until a set succeeds.
struct MidiOutput {
    snd_seq_t *seq = nullptr;
    int ownPort = -1;
    snd_midi_event_t *encoder = nullptr;
    std::optional<uint32_t> volume;
};

// All handles given out and not yet closed; every use and every close takes this one mutex.
struct OpenOutputs {
    std::mutex lock;
    std::set<MidiOutput *> handles;
};

platform::Lasting<OpenOutputs> openOutputs;

// Opens the default sequencer for output only, after silencing ALSA's messages; nullptr on
// failure.
snd_seq_t *openSequencer()
{
    sound::quietAlsa();
    snd_seq_t *seq = nullptr;
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0)
        return nullptr;
    return seq;
}

// Collects each port of each other client that takes subscribed writes and is a generic MIDI port.
// The system client and this client are skipped, and the order of the result is the device
// numbering for every device index.
std::vector<MidiPort> outputPorts(snd_seq_t *seq)
{
    std::vector<MidiPort> ports;
    snd_seq_client_info_t *client;
    snd_seq_port_info_t *port;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    const int self = snd_seq_client_id(seq);
    // Setting -1 makes query_next start at the first client; ports below are started the same way.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq, client) >= 0) {
        const int id = snd_seq_client_info_get_client(client);
        if (id == SND_SEQ_CLIENT_SYSTEM || id == self)
            continue;
        snd_seq_port_info_set_client(port, id);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq, port) >= 0) {
            const unsigned wanted = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
            if ((snd_seq_port_info_get_capability(port) & wanted) != wanted ||
                !(snd_seq_port_info_get_type(port) & SND_SEQ_PORT_TYPE_MIDI_GENERIC))
                continue;
            ports.push_back({id, snd_seq_port_info_get_port(port), snd_seq_port_info_get_name(port)});
        }
    }
    return ports;
}

// Ports are enumerated again on each call, so device numbers follow the ports present now. -1
// selects device 0, and any other out-of-range number gives nothing.
std::optional<MidiPort> outputPort(int32_t device)
{
    snd_seq_t *seq = openSequencer();
    if (!seq)
        return std::nullopt;
    std::vector<MidiPort> ports = outputPorts(seq);
    snd_seq_close(seq);
    if (device == -1)
        device = 0;
    if (device < 0 || std::size_t(device) >= ports.size())
        return std::nullopt;
    return ports[std::size_t(device)];
}

// Releases whichever of encoder and sequencer exist, then the struct; a failed open and a close
// both use it.
void free(MidiOutput *output)
{
    if (output->encoder)
        snd_midi_event_free(output->encoder);
    if (output->seq)
        snd_seq_close(output->seq);
    delete output;
}

// Runs `use` on the open output `handle` under the lock; false for another handle.
template <typename Use>
bool withOutput(uintptr_t handle, Use use)
{
    // The handle is only compared as a pointer until it is found. The lock stays held while use
    // runs, so a concurrent close can't free the output in the middle of a send.
    OpenOutputs &open = openOutputs.get();
    std::lock_guard guard(open.lock);
    auto found = open.handles.find(reinterpret_cast<MidiOutput *>(handle));
    return found != open.handles.end() && use(**found);
}

// Our port becomes the source, the event goes to all subscribers (the connected device) and is
// sent at once, not queued.
bool sendEvent(MidiOutput &output, snd_seq_event_t &event)
{
    snd_seq_ev_set_source(&event, output.ownPort);
    snd_seq_ev_set_subs(&event);
    snd_seq_ev_set_direct(&event);
    return snd_seq_event_output_direct(output.seq, &event) >= 0;
}

bool sendBytes(MidiOutput &output, const std::vector<uint8_t> &bytes)
{
    // The reset keeps partial state from earlier bytes out of this message. An event is sent each
    // time encode_byte returns 1; the result is true only if at least one event went out and none
    // failed.
    snd_midi_event_reset_encode(output.encoder);
    bool sent = false;
    for (uint8_t byte : bytes) {
        snd_seq_event_t event;
        snd_seq_ev_clear(&event);
        if (snd_midi_event_encode_byte(output.encoder, byte, &event) == 1) {
            if (!sendEvent(output, event))
                return false;
            sent = true;
        }
    }
    return sent;
}

bool sendShort(uintptr_t handle, uint32_t word)
{
    return withOutput(handle, [&](MidiOutput &output) {
        return sendBytes(output, sound::shortMessageBytes(word));
    });
}

bool sendSysEx(MidiOutput &output, const void *data, std::size_t bytes)
{
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    // The SysEx goes as one variable-length event that points at the caller's bytes, so it never
    // passes through the 16-byte encoder.
    snd_seq_ev_set_sysex(&event, unsigned(bytes), const_cast<void *>(data));
    return sendEvent(output, event);
}

}  // namespace

TAVRO_API int32_t C08_MidiGetDeviceNumber(void)
{
    snd_seq_t *seq = openSequencer();
    if (!seq)
        return 0;
    const std::size_t count = outputPorts(seq).size();
    snd_seq_close(seq);
    return int32_t(count);
}

TAVRO_API const char *C08_MidiGetDeviceName(int32_t device)
{
    // The name is copied into one static buffer, so each call replaces the text an earlier call
    // returned.
    static ResultBuffer<255> result;
    std::optional<MidiPort> port = outputPort(device);
    return port ? result.set(port->name) : nullptr;
}

TAVRO_API uintptr_t C08_MidiOpen(int32_t device)
{
    std::optional<MidiPort> port = outputPort(device);
    if (!port)
        return 0;
    auto *output = new MidiOutput;
    output->seq = openSequencer();
    if (output->seq) {
        snd_seq_set_client_name(output->seq, "TAVRO MIDI output");
        // Our port is readable and open to subscription; connecting it to the device port makes
        // the device its subscriber, which is where sendEvent's events go.
        output->ownPort = snd_seq_create_simple_port(output->seq, "out",
                                                     SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                                     SND_SEQ_PORT_TYPE_MIDI_GENERIC |
                                                         SND_SEQ_PORT_TYPE_APPLICATION);
    }
    // If any step fails, whatever was made is freed and 0 is returned.
    if (!output->seq || output->ownPort < 0 || snd_midi_event_new(16, &output->encoder) < 0 ||
        snd_seq_connect_to(output->seq, output->ownPort, port->client, port->port) < 0) {
        free(output);
        return 0;
    }
    // An output is registered only once everything has succeeded, so withOutput never sees a
    // half-built one.
    OpenOutputs &open = openOutputs.get();
    std::lock_guard guard(open.lock);
    open.handles.insert(output);
    return reinterpret_cast<uintptr_t>(output);
}

TAVRO_API TavroBool C08_MidiSetInstrument(uintptr_t handle, int32_t channel, int32_t program)
{
    return sendShort(handle, sound::programChange(channel, program)) ? 1 : 0;
}

TAVRO_API TavroBool C08_MidiCtrl(uintptr_t handle, int32_t channel, int32_t controller, int32_t value)
{
    return sendShort(handle, sound::controlChange(channel, controller, value)) ? 1 : 0;
}

TAVRO_API TavroBool C08_MidiNoteOnOff(uintptr_t handle, int32_t channel, int32_t note,
                                      int32_t velocity, TavroBool on)
{
    return sendShort(handle, sound::noteOnOff(channel, note, velocity, on)) ? 1 : 0;
}

TAVRO_API TavroBool C08_MidiSendSysEx(uintptr_t handle, const void *data, int32_t bytes)
{
    if (!data || bytes < 1 || bytes > kMaxSysEx)
        return 0;
    return withOutput(handle, [&](MidiOutput &output) { return sendSysEx(output, data, std::size_t(bytes)); })
               ? 1
               : 0;
}

TAVRO_API TavroBool C08_MidiOutReset(uintptr_t handle)
{
    return withOutput(handle, [](MidiOutput &output) {
               // Controller 123 (all notes off) goes to each of the 16 channels. Every channel is
               // tried even after a failure, and the result is true only if all succeeded.
               bool all = true;
               for (int channel = 0; channel < 16; ++channel)
                   all = sendBytes(output, sound::shortMessageBytes(sound::controlChange(channel, 123, 0))) &&
                         all;
               return all;
           })
               ? 1
               : 0;
}

TAVRO_API int32_t C08_MidiGetSetVolume(uintptr_t handle, int32_t selector, TavroBool set, int32_t value)
{
    int32_t result = 0;
    withOutput(handle, [&](MidiOutput &output) {
        // A read passes the stored volume and selector to sound::volumeHalf, or gives 0 if no
        // volume was ever set. The lambda always returns true, so only result carries the outcome.
        if (!set) {
            if (output.volume)
                result = int32_t(sound::volumeHalf(*output.volume, selector).value_or(0));
            return true;
        }
        // A selector that sound::volumeHalf rejects turns the set into a no-op that returns 0.
        if (!sound::volumeHalf(0, selector))
            return true;
        // The new volume is built on 0, not on the stored one.
        const uint32_t volume = sound::withVolumeHalf(0, selector, uint32_t(value));
        // The master volume is one level: the louder channel's.
        const std::vector<uint8_t> message =
            sound::masterVolumeMessage(std::max(volume & 0xFFFF, volume >> 16));
        // E.g. halves 0x4000 and 0x8000 send level 0x8000; the volume is stored only if the send
        // succeeds.
        if (sendSysEx(output, message.data(), message.size())) {
            output.volume = volume;
            result = 1;
        }
        return true;
    });
    return result;
}

// Freeing and removing happen under the lock, so no withOutput can be using this output; an
// unknown handle returns 0.
TAVRO_API int32_t C08_MidiClose(uintptr_t handle)
{
    OpenOutputs &open = openOutputs.get();
    std::lock_guard guard(open.lock);
    auto found = open.handles.find(reinterpret_cast<MidiOutput *>(handle));
    if (found == open.handles.end())
        return 0;
    free(*found);
    open.handles.erase(found);
    return 1;
}

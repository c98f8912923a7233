/*
 * Defines, with only the standard integer headers, the C structs, constants and function-pointer
 * tables that pass between the host and this library. The host calls through clap_plugin_entry_t
 * to reach the factory, which creates clap_plugin_t instances whose function pointers it then
 * calls. Events reach process through clap_input_events_t and leave through clap_output_events_t,
 * and state moves through the two stream tables. Every function pointer is declared with
 * CORVANE_CLAP_ABI so both sides agree on the calling convention, and the asserts at the end stop
 * the build if a layout drifts.
 */
#pragma once

// Our own declarations of the stable CLAP 1.x C ABI: the entry point, the plug-in factory,
// host and plug-in objects, events and the process call. Only what this wrapper and its host
// tests use is declared; layouts and calling conventions follow the published ABI, and the
// static_asserts pin the sizes and offsets that the ABI fixes on 64-bit targets.

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
 // On Windows every callback type names __cdecl explicitly rather than relying on the compiler
 // default, and the entry symbol must be exported from the DLL.
 #define CORVANE_CLAP_ABI __cdecl
 #define CORVANE_CLAP_EXPORT __declspec(dllexport)
#else
 #define CORVANE_CLAP_ABI
 // Default visibility keeps the symbol exported even when the build hides symbols by default.
 #define CORVANE_CLAP_EXPORT __attribute__((visibility("default")))
#endif

namespace corvane::clap
{
using clap_id = uint32_t;
// The sentinel for no id is UINT32_MAX (4294967295), so a real id must stay below it.
inline constexpr clap_id CLAP_INVALID_ID = UINT32_MAX;

// Byte capacities of fixed text fields; text copied into them must be cut to fit together with its
// terminating null.
inline constexpr uint32_t CLAP_NAME_SIZE = 256;
inline constexpr uint32_t CLAP_PATH_SIZE = 1024;

// Three 32-bit fields, 12 bytes with no padding, which the first assert checks.
struct clap_version_t
{
    uint32_t major;
    uint32_t minor;
    uint32_t revision;
};

// The ABI revision we were written against; hosts accept any 1.x.
inline constexpr clap_version_t CLAP_VERSION { 1, 2, 0 };

struct clap_host_t
{
    clap_version_t clap_version;
    // Opaque to the plug-in and only passed back as part of the host object.
    void* host_data;
    const char* name;
    const char* vendor;
    const char* url;
    const char* version;
    const void*(CORVANE_CLAP_ABI* get_extension)(const clap_host_t* host, const char* extension_id);
    void(CORVANE_CLAP_ABI* request_restart)(const clap_host_t* host);
    void(CORVANE_CLAP_ABI* request_process)(const clap_host_t* host);
    void(CORVANE_CLAP_ABI* request_callback)(const clap_host_t* host);
};

struct clap_plugin_descriptor_t
{
    clap_version_t clap_version;
    const char* id;
    const char* name;
    const char* vendor;
    const char* url;
    const char* manual_url;
    const char* support_url;
    const char* version;
    const char* description;
    const char* const* features; // null-terminated
};

// Events. Every event starts with this header; `size` covers the whole event.
struct clap_event_header_t
{
    uint32_t size;
    uint32_t time; // sample offset inside the block
    uint16_t space_id;
    uint16_t type;
    uint32_t flags;
};

inline constexpr uint16_t CLAP_CORE_EVENT_SPACE_ID = 0;

enum : uint32_t
{
    // Bit flags, combined with OR in the header's flags field.
    CLAP_EVENT_IS_LIVE = 1u << 0,
    CLAP_EVENT_DONT_RECORD = 1u << 1,
};

enum : uint16_t
{
    // Wire numbers of the core event types; they are fixed by the ABI, so they must not be
    // reordered. The type selects the struct that the header begins: note on and note off use
    // clap_event_note_t, param value uses clap_event_param_value_t, gesture begin and end use
    // clap_event_param_gesture_t, and MIDI uses clap_event_midi_t.
    CLAP_EVENT_NOTE_ON = 0,
    CLAP_EVENT_NOTE_OFF = 1,
    CLAP_EVENT_NOTE_CHOKE = 2,
    CLAP_EVENT_NOTE_END = 3,
    CLAP_EVENT_NOTE_EXPRESSION = 4,
    CLAP_EVENT_PARAM_VALUE = 5,
    CLAP_EVENT_PARAM_MOD = 6,
    CLAP_EVENT_PARAM_GESTURE_BEGIN = 7,
    CLAP_EVENT_PARAM_GESTURE_END = 8,
    CLAP_EVENT_TRANSPORT = 9,
    CLAP_EVENT_MIDI = 10,
    CLAP_EVENT_MIDI_SYSEX = 11,
    CLAP_EVENT_MIDI2 = 12,
};

// Port, channel, key and note id of -1 are wildcards.
struct clap_event_note_t
{
    clap_event_header_t header;
    int32_t note_id;
    int16_t port_index;
    int16_t channel; // 0..15
    int16_t key;     // 0..127
    double velocity; // 0..1
};

struct clap_event_param_value_t
{
    clap_event_header_t header;
    clap_id param_id;
    void* cookie;
    int32_t note_id;
    int16_t port_index;
    int16_t channel;
    int16_t key;
    double value; // plain value
};

struct clap_event_param_gesture_t
{
    clap_event_header_t header;
    clap_id param_id;
};

struct clap_event_midi_t
{
    clap_event_header_t header;
    uint16_t port_index;
    // A raw three-byte MIDI message: the status byte first, then up to two data bytes.
    uint8_t data[3];
};

// The list is read by index from 0 to size() - 1, and each call passes the list back so that ctx
// reaches the list's own data.
struct clap_input_events_t
{
    void* ctx;
    uint32_t(CORVANE_CLAP_ABI* size)(const clap_input_events_t* list);
    const clap_event_header_t*(CORVANE_CLAP_ABI* get)(const clap_input_events_t* list, uint32_t index);
};

struct clap_output_events_t
{
    void* ctx;
    // The return value reports whether the event was taken, so a caller can react to a refused
    // push.
    bool(CORVANE_CLAP_ABI* try_push)(const clap_output_events_t* list, const clap_event_header_t* event);
};

// One port's buffers: data32 or data64 holds channel_count channel pointers, and constant_mask
// carries one bit per channel.
struct clap_audio_buffer_t
{
    float** data32;
    double** data64;
    uint32_t channel_count;
    uint32_t latency;
    uint64_t constant_mask;
};

using clap_process_status = int32_t;

enum : clap_process_status
{
    // Returned from process; any value other than ERROR keeps the instance running, and the others
    // differ in how the host may treat a quiet output.
    CLAP_PROCESS_ERROR = 0,
    CLAP_PROCESS_CONTINUE = 1,
    CLAP_PROCESS_CONTINUE_IF_NOT_QUIET = 2,
    CLAP_PROCESS_TAIL = 3,
    CLAP_PROCESS_SLEEP = 4,
};

// Every buffer holds frames_count samples per channel; audio_inputs points to audio_inputs_count
// buffers, and audio_outputs likewise.
struct clap_process_t
{
    int64_t steady_time;
    uint32_t frames_count;
    const void* transport; // clap_event_transport_t, which we never read
    const clap_audio_buffer_t* audio_inputs;
    clap_audio_buffer_t* audio_outputs;
    uint32_t audio_inputs_count;
    uint32_t audio_outputs_count;
    const clap_input_events_t* in_events;
    const clap_output_events_t* out_events;
};

// Every pointer takes this same struct as its first argument, which is how each call finds its
// instance again.
struct clap_plugin_t
{
    const clap_plugin_descriptor_t* desc;
    void* plugin_data;
    bool(CORVANE_CLAP_ABI* init)(const clap_plugin_t* plugin);
    void(CORVANE_CLAP_ABI* destroy)(const clap_plugin_t* plugin);
    bool(CORVANE_CLAP_ABI* activate)(const clap_plugin_t* plugin, double sample_rate, uint32_t min_frames_count,
                                     uint32_t max_frames_count);
    void(CORVANE_CLAP_ABI* deactivate)(const clap_plugin_t* plugin);
    bool(CORVANE_CLAP_ABI* start_processing)(const clap_plugin_t* plugin);
    void(CORVANE_CLAP_ABI* stop_processing)(const clap_plugin_t* plugin);
    void(CORVANE_CLAP_ABI* reset)(const clap_plugin_t* plugin);
    clap_process_status(CORVANE_CLAP_ABI* process)(const clap_plugin_t* plugin, const clap_process_t* process);
    const void*(CORVANE_CLAP_ABI* get_extension)(const clap_plugin_t* plugin, const char* id);
    void(CORVANE_CLAP_ABI* on_main_thread)(const clap_plugin_t* plugin);
};

// Compared with get_factory's argument to hand out the plug-in factory.
inline constexpr char CLAP_PLUGIN_FACTORY_ID[] = "clap.plugin-factory";

struct clap_plugin_factory_t
{
    uint32_t(CORVANE_CLAP_ABI* get_plugin_count)(const clap_plugin_factory_t* factory);
    const clap_plugin_descriptor_t*(CORVANE_CLAP_ABI* get_plugin_descriptor)(const clap_plugin_factory_t* factory,
                                                                             uint32_t index);
    const clap_plugin_t*(CORVANE_CLAP_ABI* create_plugin)(const clap_plugin_factory_t* factory, const clap_host_t* host,
                                                          const char* plugin_id);
};

// The entry table the library exports; init receives the library's own path before get_factory is
// asked for anything.
struct clap_plugin_entry_t
{
    clap_version_t clap_version;
    bool(CORVANE_CLAP_ABI* init)(const char* plugin_path);
    void(CORVANE_CLAP_ABI* deinit)();
    const void*(CORVANE_CLAP_ABI* get_factory)(const char* factory_id);
};

// Streams move at most `size` bytes per call and report how many they moved: 0 is the end of
// a read stream, -1 an error.
struct clap_istream_t
{
    void* ctx;
    // A read may move fewer bytes than asked, so a caller loops until it has all the bytes it
    // needs or gets 0 or -1.
    int64_t(CORVANE_CLAP_ABI* read)(const clap_istream_t* stream, void* buffer, uint64_t size);
};

struct clap_ostream_t
{
    void* ctx;
    int64_t(CORVANE_CLAP_ABI* write)(const clap_ostream_t* stream, const void* buffer, uint64_t size);
};

#if UINTPTR_MAX == UINT64_MAX
// Checked only where pointers are 64 bits wide, since every offset after a pointer differs on
// 32-bit targets. The 12-byte version is padded to 16 so that host_data sits on an 8-byte
// boundary; nine 8-byte fields then give 16 + 72 = 88.
static_assert(sizeof(clap_version_t) == 12);
static_assert(sizeof(clap_host_t) == 88 && offsetof(clap_host_t, host_data) == 16
              && offsetof(clap_host_t, get_extension) == 56 && offsetof(clap_host_t, request_callback) == 80);
static_assert(sizeof(clap_plugin_descriptor_t) == 88 && offsetof(clap_plugin_descriptor_t, id) == 16
              && offsetof(clap_plugin_descriptor_t, features) == 80);
// The fields pack without gaps: 4 + 4 + 2 + 2 + 4 = 16.
static_assert(sizeof(clap_event_header_t) == 16 && offsetof(clap_event_header_t, space_id) == 8
              && offsetof(clap_event_header_t, type) == 10 && offsetof(clap_event_header_t, flags) == 12);
// key ends at byte 26, so 6 bytes of padding align velocity to 32, and the struct ends at 40.
static_assert(sizeof(clap_event_note_t) == 40 && offsetof(clap_event_note_t, note_id) == 16
              && offsetof(clap_event_note_t, port_index) == 20 && offsetof(clap_event_note_t, channel) == 22
              && offsetof(clap_event_note_t, key) == 24 && offsetof(clap_event_note_t, velocity) == 32);
// param_id ends at 20, and 4 bytes of padding align cookie to 24; key ends at 42, so value moves
// to 48, for 56 in all.
static_assert(sizeof(clap_event_param_value_t) == 56 && offsetof(clap_event_param_value_t, param_id) == 16
              && offsetof(clap_event_param_value_t, cookie) == 24 && offsetof(clap_event_param_value_t, note_id) == 32
              && offsetof(clap_event_param_value_t, key) == 40 && offsetof(clap_event_param_value_t, value) == 48);
// The header plus a 4-byte id makes 20; with only 4-byte alignment there is no tail padding.
static_assert(sizeof(clap_event_param_gesture_t) == 20 && offsetof(clap_event_param_gesture_t, param_id) == 16);
// data ends at byte 21, and the header's 4-byte alignment rounds the struct up to 24.
static_assert(sizeof(clap_event_midi_t) == 24 && offsetof(clap_event_midi_t, port_index) == 16
              && offsetof(clap_event_midi_t, data) == 18);
static_assert(sizeof(clap_input_events_t) == 24 && sizeof(clap_output_events_t) == 16);
static_assert(sizeof(clap_audio_buffer_t) == 32 && offsetof(clap_audio_buffer_t, channel_count) == 16
              && offsetof(clap_audio_buffer_t, constant_mask) == 24);
// frames_count ends at 12 and is padded to 16 for transport; the two 32-bit counts share bytes 40
// to 47.
static_assert(sizeof(clap_process_t) == 64 && offsetof(clap_process_t, frames_count) == 8
              && offsetof(clap_process_t, transport) == 16 && offsetof(clap_process_t, audio_outputs) == 32
              && offsetof(clap_process_t, audio_inputs_count) == 40 && offsetof(clap_process_t, in_events) == 48
              && offsetof(clap_process_t, out_events) == 56);
// Twelve 8-byte fields give 96 bytes, with process as the tenth field at 72.
static_assert(sizeof(clap_plugin_t) == 96 && offsetof(clap_plugin_t, init) == 16
              && offsetof(clap_plugin_t, process) == 72 && offsetof(clap_plugin_t, on_main_thread) == 88);
static_assert(sizeof(clap_plugin_factory_t) == 24);
// The version padded to 16 plus three 8-byte pointers gives 40.
static_assert(sizeof(clap_plugin_entry_t) == 40 && offsetof(clap_plugin_entry_t, init) == 16);
static_assert(sizeof(clap_istream_t) == 16 && sizeof(clap_ostream_t) == 16);
#endif
} // namespace corvane::clap

/*
 * Declares the extension ID strings, bit flags, info records and function-pointer tables that a
 * CLAP plug-in and its host exchange. Tables named clap_plugin_* are what the host calls into the
 * plug-in; clap_host_* tables are fetched from the host by their ID string through get_extension,
 * as ClapEditor does with CLAP_EXT_GUI, and each of their members may be null. Every function
 * takes the plug-in or host pointer first. Field order and sizes must match the host byte for
 * byte, so on 64-bit targets the static_asserts at the end pin sizes and offsets and stop a
 * reordered field from compiling.
 */
#pragma once

// Our own declarations of the stable CLAP 1.x extensions this wrapper offers or asks its host
// for: audio and note ports, parameters, state, latency, tail, render, GUI, timers, file
// descriptors and thread checks.

#include "plugin/clap/ClapAbi.h"

namespace corvane::clap
{
// ---- audio ports
inline constexpr char CLAP_EXT_AUDIO_PORTS[] = "clap.audio-ports";
inline constexpr char CLAP_PORT_STEREO[] = "stereo";

enum : uint32_t
{
    // Bits ORed together into clap_audio_port_info_t::flags.
    CLAP_AUDIO_PORT_IS_MAIN = 1u << 0,
    CLAP_AUDIO_PORT_SUPPORTS_64BITS = 1u << 1,
};

struct clap_audio_port_info_t
{
    clap_id id;
    // Filled in place, so a longer name has to be cut to fit, terminator included.
    char name[CLAP_NAME_SIZE];
    uint32_t flags;
    uint32_t channel_count;
    const char* port_type;
    clap_id in_place_pair;
};

struct clap_plugin_audio_ports_t
{
    // is_input picks the input or the output list; get takes indices from 0 to count minus 1
    // within that list.
    uint32_t(CORVANE_CLAP_ABI* count)(const clap_plugin_t* plugin, bool is_input);
    bool(CORVANE_CLAP_ABI* get)(const clap_plugin_t* plugin, uint32_t index, bool is_input,
                                clap_audio_port_info_t* info);
};

// ---- note ports
inline constexpr char CLAP_EXT_NOTE_PORTS[] = "clap.note-ports";

enum : uint32_t
{
    // supported_dialects is an OR of these bits, while preferred_dialect holds a single one of
    // them.
    CLAP_NOTE_DIALECT_CLAP = 1u << 0,
    CLAP_NOTE_DIALECT_MIDI = 1u << 1,
    CLAP_NOTE_DIALECT_MIDI_MPE = 1u << 2,
    CLAP_NOTE_DIALECT_MIDI2 = 1u << 3,
};

struct clap_note_port_info_t
{
    clap_id id;
    uint32_t supported_dialects;
    uint32_t preferred_dialect;
    char name[CLAP_NAME_SIZE];
};

struct clap_plugin_note_ports_t
{
    uint32_t(CORVANE_CLAP_ABI* count)(const clap_plugin_t* plugin, bool is_input);
    bool(CORVANE_CLAP_ABI* get)(const clap_plugin_t* plugin, uint32_t index, bool is_input,
                                clap_note_port_info_t* info);
};

// ---- parameters
inline constexpr char CLAP_EXT_PARAMS[] = "clap.params";

enum : uint32_t
{
    // The bit positions are not consecutive, so a new flag cannot be placed by counting on from
    // the last one.
    CLAP_PARAM_IS_STEPPED = 1u << 0,
    CLAP_PARAM_IS_PERIODIC = 1u << 1,
    CLAP_PARAM_IS_HIDDEN = 1u << 2,
    CLAP_PARAM_IS_READONLY = 1u << 3,
    CLAP_PARAM_IS_BYPASS = 1u << 4,
    CLAP_PARAM_IS_AUTOMATABLE = 1u << 5,
    CLAP_PARAM_IS_MODULATABLE = 1u << 10,
    CLAP_PARAM_REQUIRES_PROCESS = 1u << 15,
    CLAP_PARAM_IS_ENUM = 1u << 16,
};

enum : uint32_t
{
    // Passed to clap_host_params_t::rescan to say what the host must reload.
    CLAP_PARAM_RESCAN_VALUES = 1u << 0,
    CLAP_PARAM_RESCAN_TEXT = 1u << 1,
    CLAP_PARAM_RESCAN_INFO = 1u << 2,
    CLAP_PARAM_RESCAN_ALL = 1u << 3,
};

struct clap_param_info_t
{
    // get_info looks a parameter up by index, but every other call names it by this id, so the id
    // has to stay the same between sessions.
    clap_id id;
    uint32_t flags;
    void* cookie;
    char name[CLAP_NAME_SIZE];
    char module[CLAP_PATH_SIZE]; // '/'-separated group path
    double min_value;            // plain values
    double max_value;
    double default_value;
};

struct clap_plugin_params_t
{
    uint32_t(CORVANE_CLAP_ABI* count)(const clap_plugin_t* plugin);
    bool(CORVANE_CLAP_ABI* get_info)(const clap_plugin_t* plugin, uint32_t param_index, clap_param_info_t* info);
    bool(CORVANE_CLAP_ABI* get_value)(const clap_plugin_t* plugin, clap_id param_id, double* out_value);
    // out_buffer_capacity counts bytes, terminator included.
    bool(CORVANE_CLAP_ABI* value_to_text)(const clap_plugin_t* plugin, clap_id param_id, double value, char* out_buffer,
                                          uint32_t out_buffer_capacity);
    bool(CORVANE_CLAP_ABI* text_to_value)(const clap_plugin_t* plugin, clap_id param_id, const char* text,
                                          double* out_value);
    // Carries parameter events in and out while audio processing is not running.
    void(CORVANE_CLAP_ABI* flush)(const clap_plugin_t* plugin, const clap_input_events_t* in,
                                  const clap_output_events_t* out);
};

struct clap_host_params_t
{
    void(CORVANE_CLAP_ABI* rescan)(const clap_host_t* host, uint32_t flags);
    void(CORVANE_CLAP_ABI* clear)(const clap_host_t* host, clap_id param_id, uint32_t flags);
    void(CORVANE_CLAP_ABI* request_flush)(const clap_host_t* host);
};

// ---- state
inline constexpr char CLAP_EXT_STATE[] = "clap.state";

struct clap_plugin_state_t
{
    bool(CORVANE_CLAP_ABI* save)(const clap_plugin_t* plugin, const clap_ostream_t* stream);
    bool(CORVANE_CLAP_ABI* load)(const clap_plugin_t* plugin, const clap_istream_t* stream);
};

// ---- latency, tail, render
inline constexpr char CLAP_EXT_LATENCY[] = "clap.latency";
inline constexpr char CLAP_EXT_TAIL[] = "clap.tail";
inline constexpr char CLAP_EXT_RENDER[] = "clap.render";

struct clap_plugin_latency_t
{
    uint32_t(CORVANE_CLAP_ABI* get)(const clap_plugin_t* plugin);
};

struct clap_plugin_tail_t
{
    uint32_t(CORVANE_CLAP_ABI* get)(const clap_plugin_t* plugin); // INT32_MAX and above: endless
};

using clap_plugin_render_mode = int32_t;

// A signed 32-bit value, so only these two constants are valid modes.
enum : clap_plugin_render_mode
{
    CLAP_RENDER_REALTIME = 0,
    CLAP_RENDER_OFFLINE = 1,
};

struct clap_plugin_render_t
{
    bool(CORVANE_CLAP_ABI* has_hard_realtime_requirement)(const clap_plugin_t* plugin);
    bool(CORVANE_CLAP_ABI* set)(const clap_plugin_t* plugin, clap_plugin_render_mode mode);
};

// ---- GUI
inline constexpr char CLAP_EXT_GUI[] = "clap.gui";
inline constexpr char CLAP_WINDOW_API_X11[] = "x11";
inline constexpr char CLAP_WINDOW_API_WIN32[] = "win32";

// Only the member that matches api is read: ClapEditor reads x11 as an integer window ID and win32
// as a pointer, and refuses any other api.
struct clap_window_t
{
    const char* api;
    union
    {
        void* cocoa;
        unsigned long x11;
        void* win32;
        void* ptr;
    };
};

// getResizeHints zeroes the whole struct first; the aspect fields carry meaning only when
// preserve_aspect_ratio is set, and are then filled from ratioAsFraction.
struct clap_gui_resize_hints_t
{
    bool can_resize_horizontally;
    bool can_resize_vertically;
    bool preserve_aspect_ratio;
    uint32_t aspect_ratio_width;
    uint32_t aspect_ratio_height;
};

// The host calls through these slots by position, so reordering them would send its calls to the
// wrong functions.
struct clap_plugin_gui_t
{
    bool(CORVANE_CLAP_ABI* is_api_supported)(const clap_plugin_t* plugin, const char* api, bool is_floating);
    bool(CORVANE_CLAP_ABI* get_preferred_api)(const clap_plugin_t* plugin, const char** api, bool* is_floating);
    bool(CORVANE_CLAP_ABI* create)(const clap_plugin_t* plugin, const char* api, bool is_floating);
    void(CORVANE_CLAP_ABI* destroy)(const clap_plugin_t* plugin);
    bool(CORVANE_CLAP_ABI* set_scale)(const clap_plugin_t* plugin, double scale);
    bool(CORVANE_CLAP_ABI* get_size)(const clap_plugin_t* plugin, uint32_t* width, uint32_t* height);
    bool(CORVANE_CLAP_ABI* can_resize)(const clap_plugin_t* plugin);
    bool(CORVANE_CLAP_ABI* get_resize_hints)(const clap_plugin_t* plugin, clap_gui_resize_hints_t* hints);
    bool(CORVANE_CLAP_ABI* adjust_size)(const clap_plugin_t* plugin, uint32_t* width, uint32_t* height);
    bool(CORVANE_CLAP_ABI* set_size)(const clap_plugin_t* plugin, uint32_t width, uint32_t height);
    bool(CORVANE_CLAP_ABI* set_parent)(const clap_plugin_t* plugin, const clap_window_t* window);
    bool(CORVANE_CLAP_ABI* set_transient)(const clap_plugin_t* plugin, const clap_window_t* window);
    void(CORVANE_CLAP_ABI* suggest_title)(const clap_plugin_t* plugin, const char* title);
    bool(CORVANE_CLAP_ABI* show)(const clap_plugin_t* plugin);
    bool(CORVANE_CLAP_ABI* hide)(const clap_plugin_t* plugin);
};

struct clap_host_gui_t
{
    void(CORVANE_CLAP_ABI* resize_hints_changed)(const clap_host_t* host);
    // Holder::askHostForSize checks both the table and this member for null before calling it.
    bool(CORVANE_CLAP_ABI* request_resize)(const clap_host_t* host, uint32_t width, uint32_t height);
    bool(CORVANE_CLAP_ABI* request_show)(const clap_host_t* host);
    bool(CORVANE_CLAP_ABI* request_hide)(const clap_host_t* host);
    void(CORVANE_CLAP_ABI* closed)(const clap_host_t* host, bool was_destroyed);
};

// ---- timers and file descriptors on the host's main thread
inline constexpr char CLAP_EXT_TIMER_SUPPORT[] = "clap.timer-support";
inline constexpr char CLAP_EXT_POSIX_FD_SUPPORT[] = "clap.posix-fd-support";

struct clap_plugin_timer_support_t
{
    void(CORVANE_CLAP_ABI* on_timer)(const clap_plugin_t* plugin, clap_id timer_id);
};

struct clap_host_timer_support_t
{
    // Writes the new timer's ID through timer_id; the host later passes that ID to on_timer.
    bool(CORVANE_CLAP_ABI* register_timer)(const clap_host_t* host, uint32_t period_ms, clap_id* timer_id);
    bool(CORVANE_CLAP_ABI* unregister_timer)(const clap_host_t* host, clap_id timer_id);
};

enum : uint32_t
{
    // ORed together in register_fd and modify_fd, and reported back that way through on_fd.
    CLAP_POSIX_FD_READ = 1u << 0,
    CLAP_POSIX_FD_WRITE = 1u << 1,
    CLAP_POSIX_FD_ERROR = 1u << 2,
};

struct clap_plugin_posix_fd_support_t
{
    void(CORVANE_CLAP_ABI* on_fd)(const clap_plugin_t* plugin, int fd, uint32_t flags);
};

struct clap_host_posix_fd_support_t
{
    bool(CORVANE_CLAP_ABI* register_fd)(const clap_host_t* host, int fd, uint32_t flags);
    bool(CORVANE_CLAP_ABI* modify_fd)(const clap_host_t* host, int fd, uint32_t flags);
    bool(CORVANE_CLAP_ABI* unregister_fd)(const clap_host_t* host, int fd);
};

// ---- thread check
inline constexpr char CLAP_EXT_THREAD_CHECK[] = "clap.thread-check";

struct clap_host_thread_check_t
{
    bool(CORVANE_CLAP_ABI* is_main_thread)(const clap_host_t* host);
    bool(CORVANE_CLAP_ABI* is_audio_thread)(const clap_host_t* host);
};

#if UINTPTR_MAX == UINT64_MAX
// Worked example: a 4-byte id plus a 256-byte name puts flags at 260 and channel_count at 264;
// padding to 272 aligns the pointer, in_place_pair then sits at 280, and the total is padded to
// 288.
static_assert(sizeof(clap_audio_port_info_t) == 288 && offsetof(clap_audio_port_info_t, flags) == 260
              && offsetof(clap_audio_port_info_t, port_type) == 272
              && offsetof(clap_audio_port_info_t, in_place_pair) == 280);
// Every field here is 4-byte aligned, so there is no padding: three uint32 fields put the name at
// 12, and 12 + 256 = 268.
static_assert(sizeof(clap_note_port_info_t) == 268 && offsetof(clap_note_port_info_t, name) == 12);
// id and flags take 8 bytes, the cookie pointer then sits at 8, the name at 16, the module at 272,
// and 272 + 1024 = 1296 for min_value; the three doubles then end at 1320.
static_assert(sizeof(clap_param_info_t) == 1320 && offsetof(clap_param_info_t, cookie) == 8
              && offsetof(clap_param_info_t, name) == 16 && offsetof(clap_param_info_t, module) == 272
              && offsetof(clap_param_info_t, min_value) == 1296 && offsetof(clap_param_info_t, default_value) == 1312);
// Six and three function pointers of 8 bytes each.
static_assert(sizeof(clap_plugin_params_t) == 48 && sizeof(clap_host_params_t) == 24);
// An 8-byte api pointer followed by the 8-byte union.
static_assert(sizeof(clap_window_t) == 16 && offsetof(clap_window_t, x11) == 8);
// Three bools, one padding byte so the uint32 starts at 4, then two uint32 fields, 12 bytes in
// all.
static_assert(sizeof(clap_gui_resize_hints_t) == 12 && offsetof(clap_gui_resize_hints_t, aspect_ratio_width) == 4);
// Fifteen and five function pointers of 8 bytes each.
static_assert(sizeof(clap_plugin_gui_t) == 120 && sizeof(clap_host_gui_t) == 40);
static_assert(sizeof(clap_host_posix_fd_support_t) == 24 && sizeof(clap_host_timer_support_t) == 16);
#endif
} // namespace corvane::clap

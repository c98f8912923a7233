/*
 * Adapts the host's C calls to the C++ ClapPlugin. Each function below uses the host's calling
 * convention, recovers its instance through self(), checks the pointers it will dereference and
 * forwards the call. The extension functions are grouped into constant tables shared by every
 * instance, since each call carries its own plugin pointer. bindPluginCallbacks wires the core
 * table into an instance, and ClapPlugin::extension hands out the others by id. Some calls run
 * inside guarded(), which turns an exception into that call's failure value.
 */
#include "plugin/clap/ClapPlugin.h"

#include <cstring>

// The C entry points of one instance and of the extensions it offers. Each forwards to the
// ClapPlugin behind plugin_data; none lets a C++ exception cross into the host.
namespace corvane::clap
{
namespace
{
// The single place where a plugin pointer becomes its C++ object; every callback below goes
// through it.
ClapPlugin& self(const clap_plugin_t* plugin)
{
    return ClapPlugin::from(plugin);
}

// Runs call and returns its result, or failure if it throws anything. Since it is noexcept, an
// exception leaving it would end the process, and the catch-all turns that into a plain failure.
// Result fixes the return type, so guarded(false, ...) needs a call whose result converts to bool.
template <typename Result, typename Call>
Result guarded(Result failure, Call&& call) noexcept
{
    try
    {
        return call();
    }
    catch (...)
    {
        return failure;
    }
}

// ---- clap_plugin_t
bool CORVANE_CLAP_ABI pluginInit(const clap_plugin_t* p)
{
    return guarded(false, [&] { return self(p).init(); });
}

void CORVANE_CLAP_ABI pluginDestroy(const clap_plugin_t* p)
{
    // Frees the ClapPlugin behind p; any later call through p would reach a destroyed object, so
    // this must be the last call on the instance.
    delete &self(p);
}

bool CORVANE_CLAP_ABI pluginActivate(const clap_plugin_t* p, double rate, uint32_t minFrames, uint32_t maxFrames)
{
    return guarded(false, [&] { return self(p).activate(rate, minFrames, maxFrames); });
}

void CORVANE_CLAP_ABI pluginDeactivate(const clap_plugin_t* p)
{
    self(p).deactivate();
}

bool CORVANE_CLAP_ABI pluginStartProcessing(const clap_plugin_t* p)
{
    return self(p).startProcessing();
}

void CORVANE_CLAP_ABI pluginStopProcessing(const clap_plugin_t* p)
{
    self(p).stopProcessing();
}

void CORVANE_CLAP_ABI pluginReset(const clap_plugin_t* p)
{
    self(p).reset();
}

clap_process_status CORVANE_CLAP_ABI pluginProcess(const clap_plugin_t* p, const clap_process_t* process)
{
    // A null process block fails the call instead of being dereferenced.
    return process != nullptr ? self(p).process(*process) : CLAP_PROCESS_ERROR;
}

const void* CORVANE_CLAP_ABI pluginGetExtension(const clap_plugin_t* p, const char* id)
{
    // A null id gets no extension, before extension() can reach strcmp, which needs a real string.
    return id != nullptr ? self(p).extension(id) : nullptr;
}

void CORVANE_CLAP_ABI pluginOnMainThread(const clap_plugin_t* p)
{
    self(p).onMainThread();
}

// ---- clap.audio-ports
uint32_t CORVANE_CLAP_ABI audioPortsCount(const clap_plugin_t* p, bool isInput)
{
    return self(p).audioPortCount(isInput);
}

bool CORVANE_CLAP_ABI audioPortsGet(const clap_plugin_t* p, uint32_t index, bool isInput, clap_audio_port_info_t* info)
{
    // The && short-circuits, so audioPortInfo never sees a null info; the same pattern guards the
    // pointer arguments below.
    return info != nullptr && self(p).audioPortInfo(index, isInput, *info);
}

// The initialiser is positional, so its order must follow the table's fields: count, then get.
const clap_plugin_audio_ports_t audioPorts { audioPortsCount, audioPortsGet };

// ---- clap.note-ports
uint32_t CORVANE_CLAP_ABI notePortsCount(const clap_plugin_t* p, bool isInput)
{
    return self(p).notePortCount(isInput);
}

bool CORVANE_CLAP_ABI notePortsGet(const clap_plugin_t* p, uint32_t index, bool isInput, clap_note_port_info_t* info)
{
    return info != nullptr && self(p).notePortInfo(index, isInput, *info);
}

const clap_plugin_note_ports_t notePorts { notePortsCount, notePortsGet };

// ---- clap.params
uint32_t CORVANE_CLAP_ABI paramsCount(const clap_plugin_t* p)
{
    return self(p).parameters().count();
}

bool CORVANE_CLAP_ABI paramsGetInfo(const clap_plugin_t* p, uint32_t index, clap_param_info_t* info)
{
    return info != nullptr && guarded(false, [&] { return self(p).parameters().info(index, *info); });
}

bool CORVANE_CLAP_ABI paramsGetValue(const clap_plugin_t* p, clap_id id, double* value)
{
    // find gives null for an unknown id. The output is written only when both the parameter and
    // the pointer exist, and it holds what ClapParameters::plainValue returns.
    auto* parameter = self(p).parameters().find(id);
    if (parameter == nullptr || value == nullptr)
        return false;
    *value = ClapParameters::plainValue(*parameter);
    return true;
}

bool CORVANE_CLAP_ABI paramsValueToText(const clap_plugin_t* p, clap_id id, double value, char* buffer,
                                        uint32_t capacity)
{
    // A throw while converting reports false to the host.
    return guarded(false, [&] { return self(p).parameters().valueToText(id, value, buffer, capacity); });
}

bool CORVANE_CLAP_ABI paramsTextToValue(const clap_plugin_t* p, clap_id id, const char* text, double* value)
{
    return value != nullptr && guarded(false, [&] { return self(p).parameters().textToValue(id, text, *value); });
}

void CORVANE_CLAP_ABI paramsFlush(const clap_plugin_t* p, const clap_input_events_t* in,
                                  const clap_output_events_t* out)
{
    // Both lists are forwarded as given, including null ones.
    self(p).flush(in, out);
}

// Six entries in the order of the params table's fields; swapping two would call a function
// through the wrong signature.
const clap_plugin_params_t params { paramsCount,       paramsGetInfo,     paramsGetValue,
                                    paramsValueToText, paramsTextToValue, paramsFlush };

// ---- clap.state
bool CORVANE_CLAP_ABI stateSave(const clap_plugin_t* p, const clap_ostream_t* stream)
{
    // A null stream fails at once, and a throw partway through the save reports false.
    return stream != nullptr && guarded(false, [&] { return self(p).saveState(*stream); });
}

bool CORVANE_CLAP_ABI stateLoad(const clap_plugin_t* p, const clap_istream_t* stream)
{
    return stream != nullptr && guarded(false, [&] { return self(p).loadState(*stream); });
}

const clap_plugin_state_t state { stateSave, stateLoad };

// ---- clap.latency, clap.tail, clap.render
uint32_t CORVANE_CLAP_ABI latencyGet(const clap_plugin_t* p)
{
    return self(p).latency();
}

const clap_plugin_latency_t latency { latencyGet };

uint32_t CORVANE_CLAP_ABI tailGet(const clap_plugin_t* p)
{
    return self(p).tail();
}

const clap_plugin_tail_t tail { tailGet };

bool CORVANE_CLAP_ABI renderHasHardRealtimeRequirement(const clap_plugin_t*)
{
    // False tells the host this instance does not require real-time rendering; the mode the host
    // picks still reaches setRenderMode.
    return false;
}

bool CORVANE_CLAP_ABI renderSet(const clap_plugin_t* p, clap_plugin_render_mode mode)
{
    return self(p).setRenderMode(mode);
}

const clap_plugin_render_t render { renderHasHardRealtimeRequirement, renderSet };

// ---- clap.gui
ClapEditor* editorOf(const clap_plugin_t* p)
{
    // Null when the instance has no editor. Each GUI call below checks this and then asks again
    // instead of keeping the pointer.
    return self(p).editor();
}

// Hosts ask this once, often while scanning with a host object that offers nothing, and keep
// the answer: it depends on the window API alone, never on what the host offers right now.
bool CORVANE_CLAP_ABI guiIsApiSupported(const clap_plugin_t*, const char* api, bool isFloating)
{
    return ClapEditor::isApiSupported(api, isFloating);
}

bool CORVANE_CLAP_ABI guiGetPreferredApi(const clap_plugin_t*, const char** api, bool* isFloating)
{
    // Both outputs must be writable; the answer is always an embedded window, which matches
    // guiSetTransient's refusal.
    if (api == nullptr || isFloating == nullptr)
        return false;
    *api = ClapEditor::preferredApi();
    *isFloating = false;
    return true;
}

bool CORVANE_CLAP_ABI guiCreate(const clap_plugin_t* p, const char* api, bool isFloating)
{
    // Rechecks the API, so an unsupported one fails before the editor is touched; a throw from
    // create() reports false.
    return guiIsApiSupported(p, api, isFloating) && editorOf(p) != nullptr
        && guarded(false, [&] { return editorOf(p)->create(); });
}

void CORVANE_CLAP_ABI guiDestroy(const clap_plugin_t* p)
{
    // Without an editor the call does nothing.
    if (auto* editor = editorOf(p))
        editor->destroy();
}

bool CORVANE_CLAP_ABI guiSetScale(const clap_plugin_t* p, double scale)
{
    return editorOf(p) != nullptr && editorOf(p)->setScale(scale);
}

bool CORVANE_CLAP_ABI guiGetSize(const clap_plugin_t* p, uint32_t* width, uint32_t* height)
{
    return width != nullptr && height != nullptr && editorOf(p) != nullptr && editorOf(p)->getSize(*width, *height);
}

bool CORVANE_CLAP_ABI guiCanResize(const clap_plugin_t* p)
{
    return editorOf(p) != nullptr && editorOf(p)->canResize();
}

bool CORVANE_CLAP_ABI guiGetResizeHints(const clap_plugin_t* p, clap_gui_resize_hints_t* hints)
{
    return hints != nullptr && editorOf(p) != nullptr && editorOf(p)->getResizeHints(*hints);
}

bool CORVANE_CLAP_ABI guiAdjustSize(const clap_plugin_t* p, uint32_t* width, uint32_t* height)
{
    return width != nullptr && height != nullptr && editorOf(p) != nullptr && editorOf(p)->adjustSize(*width, *height);
}

bool CORVANE_CLAP_ABI guiSetSize(const clap_plugin_t* p, uint32_t width, uint32_t height)
{
    return editorOf(p) != nullptr && editorOf(p)->setSize(width, height);
}

bool CORVANE_CLAP_ABI guiSetParent(const clap_plugin_t* p, const clap_window_t* window)
{
    return window != nullptr && editorOf(p) != nullptr && editorOf(p)->setParent(*window);
}

bool CORVANE_CLAP_ABI guiSetTransient(const clap_plugin_t*, const clap_window_t*)
{
    return false; // embedded only
}

// Ignored, since an embedded-only editor has no window title of its own.
void CORVANE_CLAP_ABI guiSuggestTitle(const clap_plugin_t*, const char*) {}

bool CORVANE_CLAP_ABI guiShow(const clap_plugin_t* p)
{
    return editorOf(p) != nullptr && editorOf(p)->show();
}

bool CORVANE_CLAP_ABI guiHide(const clap_plugin_t* p)
{
    return editorOf(p) != nullptr && editorOf(p)->hide();
}

const clap_plugin_gui_t gui { guiIsApiSupported, guiGetPreferredApi, guiCreate,         guiDestroy,    guiSetScale,
                              guiGetSize,        guiCanResize,       guiGetResizeHints, guiAdjustSize, guiSetSize,
                              guiSetParent,      guiSetTransient,    guiSuggestTitle,   guiShow,       guiHide };

// ---- clap.timer-support, clap.posix-fd-support
void CORVANE_CLAP_ABI timerOnTimer(const clap_plugin_t* p, clap_id id)
{
    // loop() may be null, and then a timer or descriptor event is dropped.
    if (auto* loop = self(p).loop())
        loop->onTimer(id);
}

const clap_plugin_timer_support_t timerSupport { timerOnTimer };

void CORVANE_CLAP_ABI fdOnFd(const clap_plugin_t* p, int fd, uint32_t)
{
    if (auto* loop = self(p).loop())
        loop->onFd(fd);
}

const clap_plugin_posix_fd_support_t fdSupport { fdOnFd };

// Pairs an extension id string with the table handed out for it.
struct Extension
{
    const char* id;
    const void* table;
};

// Searched linearly by extension(), and the first matching id wins. Timer and descriptor support
// are listed only in Linux and BSD builds, so on other platforms those ids find nothing.
const Extension extensions[]
{
    { CLAP_EXT_AUDIO_PORTS, &audioPorts }, { CLAP_EXT_NOTE_PORTS, &notePorts }, { CLAP_EXT_PARAMS, &params },
        { CLAP_EXT_STATE, &state }, { CLAP_EXT_LATENCY, &latency }, { CLAP_EXT_TAIL, &tail },
        { CLAP_EXT_RENDER, &render }, { CLAP_EXT_GUI, &gui },
#if JUCE_LINUX || JUCE_BSD
        { CLAP_EXT_TIMER_SUPPORT, &timerSupport }, { CLAP_EXT_POSIX_FD_SUPPORT, &fdSupport },
#endif
};
} // namespace

// Sets only the ten core function pointers; desc and plugin_data are left to the caller.
void bindPluginCallbacks(clap_plugin_t& plugin)
{
    plugin.init = pluginInit;
    plugin.destroy = pluginDestroy;
    plugin.activate = pluginActivate;
    plugin.deactivate = pluginDeactivate;
    plugin.start_processing = pluginStartProcessing;
    plugin.stop_processing = pluginStopProcessing;
    plugin.reset = pluginReset;
    plugin.process = pluginProcess;
    plugin.get_extension = pluginGetExtension;
    plugin.on_main_thread = pluginOnMainThread;
}

const void* ClapPlugin::extension(const char* id) const
{
    if (audioProcessor == nullptr)
        return nullptr; // the extensions need an initialised instance
    // strcmp needs a non-null string ending in a null byte; pluginGetExtension filters out a null
    // id before this call.
    for (const auto& extension : extensions)
        if (std::strcmp(extension.id, id) == 0)
            return extension.table;
    return nullptr;
}
} // namespace corvane::clap

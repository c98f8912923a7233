#pragma once

#include "plugin/clap/ClapEditor.h"
#include "plugin/clap/ClapExtensionsAbi.h"
#include "plugin/clap/ClapMessageLoop.h"
#include "plugin/clap/ClapMessageThread.h"
#include "plugin/clap/ClapNoteInput.h"
#include "plugin/clap/ClapOutputQueue.h"
#include "plugin/clap/ClapParameters.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <vector>

namespace corvane::clap
{
// One CLAP plug-in instance: the adapter from a CLAP host to the one processor that
// createPluginFilter makes. It converts host calls into processor calls and reports the
// processor's own parameter changes back to the host.
class ClapPlugin final : private juce::AudioProcessorListener
{
public:
    ClapPlugin(const clap_plugin_descriptor_t* descriptor, const clap_host_t* host);
    ~ClapPlugin() override;

    ClapPlugin(const ClapPlugin&) = delete;
    ClapPlugin& operator=(const ClapPlugin&) = delete;

    const clap_plugin_t* clapPlugin() const noexcept { return &plugin; }
    static ClapPlugin& from(const clap_plugin_t* plugin) noexcept
    {
        return *static_cast<ClapPlugin*>(plugin->plugin_data);
    }

    // The processor, for hosts in the same process (tests) that inspect it; null before init.
    juce::AudioProcessor* processor() const noexcept { return audioProcessor.get(); }

    // clap_plugin_t
    bool init();
    bool activate(double sampleRate, uint32_t minFrames, uint32_t maxFrames);
    void deactivate();
    bool startProcessing();
    void stopProcessing();
    void reset();
    clap_process_status process(const clap_process_t& process);
    const void* extension(const char* id) const;
    void onMainThread();

    // clap.audio-ports, clap.note-ports
    uint32_t audioPortCount(bool isInput) const;
    bool audioPortInfo(uint32_t index, bool isInput, clap_audio_port_info_t& info) const;
    uint32_t notePortCount(bool isInput) const;
    bool notePortInfo(uint32_t index, bool isInput, clap_note_port_info_t& info) const;

    // clap.params
    ClapParameters& parameters() noexcept { return *clapParameters; }
    void flush(const clap_input_events_t* in, const clap_output_events_t* out);

    // clap.state
    bool saveState(const clap_ostream_t& stream);
    bool loadState(const clap_istream_t& stream);

    // clap.latency, clap.tail, clap.render
    uint32_t latency() const;
    uint32_t tail() const;
    bool setRenderMode(clap_plugin_render_mode mode);

    // clap.gui, clap.timer-support, clap.posix-fd-support
    ClapEditor* editor() noexcept { return clapEditor.get(); }
    ClapMessageLoop* loop() noexcept { return messageLoop.get(); }

private:
    void handleInputEvents(const clap_input_events_t* in, uint32_t frames, bool withNotes) noexcept;
    void answerValuesNotHeld(const clap_input_events_t& in, uint32_t count) noexcept;
    void queueChange(const ParameterChange& change);
    void pushChange(const ParameterChange& change) noexcept; // queues it, or asks for a rescan when full
    void requestFlushOnce();                                 // never on the audio thread

    // juce::AudioProcessorListener
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float newValue) override;
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override;

    clap_plugin_t plugin;
    const clap_host_t* host;
    const clap_host_params_t* hostParams = nullptr;

    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceLibrary;
    std::unique_ptr<ClapMessageLoop> messageLoop;
    std::unique_ptr<juce::AudioProcessor> audioProcessor;
    std::unique_ptr<ClapParameters> clapParameters;
    std::unique_ptr<ClapEditor> clapEditor;
    ClapOutputQueue outputQueue;
    ClapNoteInput noteInput;
    std::vector<uint32_t> lastSetAt; // by parameter index: the input event that last set it

    std::atomic<bool> active { false };
    std::atomic<bool> processing { false };
    std::atomic<bool> rescanValuesWanted { false };
    std::atomic<bool> flushRequested { false }; // one request covers every change until the next drain
};
} // namespace corvane::clap

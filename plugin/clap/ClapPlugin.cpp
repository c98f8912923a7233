#include "plugin/clap/ClapPlugin.h"

#include <algorithm>
#include <cmath>
#include <limits>

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace corvane::clap
{
namespace
{
// True on the thread that is inside process() or an active flush(): the host must not be
// asked for a flush from there.
thread_local bool insideAudioCallback = false;

struct AudioCallbackScope
{
    explicit AudioCallbackScope(bool onAudioThread) noexcept : previous(insideAudioCallback)
    {
        insideAudioCallback = onAudioThread;
    }
    ~AudioCallbackScope() { insideAudioCallback = previous; }
    bool previous;
};

// The event as a value for one of the parameters, or null.
const clap_event_param_value_t* parameterValue(const clap_event_header_t* event) noexcept
{
    return event != nullptr && event->space_id == CLAP_CORE_EVENT_SPACE_ID && event->type == CLAP_EVENT_PARAM_VALUE
                && event->size >= sizeof(clap_event_param_value_t)
             ? reinterpret_cast<const clap_event_param_value_t*>(event)
             : nullptr;
}

int clampedBlockSize(uint32_t frames)
{
    return static_cast<int>(std::min<uint32_t>(frames, static_cast<uint32_t>(std::numeric_limits<int>::max())));
}
} // namespace

void bindPluginCallbacks(clap_plugin_t& plugin); // ClapCallbacks.cpp

ClapPlugin::ClapPlugin(const clap_plugin_descriptor_t* descriptor, const clap_host_t* h) : host(h)
{
    plugin = {};
    plugin.desc = descriptor;
    plugin.plugin_data = this;
    bindPluginCallbacks(plugin);
}

// The editor goes first and outside JUCE's lock, since closing the last editor on our own
// message thread ends that thread. The rest goes in reverse order of making: the processor
// before the message loop, and JUCE itself last.
ClapPlugin::~ClapPlugin()
{
    clapEditor.reset();
    const JuceAccess access;
    if (audioProcessor != nullptr)
    {
        audioProcessor->removeListener(this);
        if (active.load())
            audioProcessor->releaseResources();
    }
    clapParameters.reset();
    audioProcessor.reset();
    messageLoop.reset();
}

bool ClapPlugin::init()
{
    if (audioProcessor != nullptr)
        return true;

    juceLibrary = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    const JuceAccess access;
    messageLoop = std::make_unique<ClapMessageLoop>(host);

    audioProcessor.reset(createPluginFilter());
    if (audioProcessor == nullptr)
        return false;

    if (host != nullptr && host->get_extension != nullptr)
        hostParams = static_cast<const clap_host_params_t*>(host->get_extension(host, CLAP_EXT_PARAMS));

    clapParameters = std::make_unique<ClapParameters>(*audioProcessor);
    lastSetAt.assign(clapParameters->count(), 0);
    clapEditor = std::make_unique<ClapEditor>(*audioProcessor, host, *messageLoop);
    audioProcessor->addListener(this);
    return true;
}

bool ClapPlugin::activate(double sampleRate, uint32_t, uint32_t maxFrames)
{
    if (audioProcessor == nullptr || !std::isfinite(sampleRate) || sampleRate <= 0.0 || maxFrames == 0)
        return false;
    const auto blockSize = clampedBlockSize(maxFrames);
    audioProcessor->setRateAndBufferSizeDetails(sampleRate, blockSize);
    audioProcessor->prepareToPlay(sampleRate, blockSize);
    noteInput.forgetHeldNotes();
    active.store(true);
    return true;
}

void ClapPlugin::deactivate()
{
    if (audioProcessor == nullptr || !active.exchange(false))
        return;
    audioProcessor->releaseResources();
}

bool ClapPlugin::startProcessing()
{
    processing.store(true);
    return true;
}

// A change pushed while the host was processing asked for no flush, counting on the next
// block; with processing stopped that block may never come. The flush request itself is
// forbidden here, on the audio thread, so it waits for the main thread.
void ClapPlugin::stopProcessing()
{
    processing.store(false);
    if (outputQueue.holdsChanges() && host != nullptr && host->request_callback != nullptr)
        host->request_callback(host);
}

void ClapPlugin::reset()
{
    if (audioProcessor != nullptr)
        audioProcessor->reset();
    noteInput.forgetHeldNotes(); // reset ends every voice
}

clap_process_status ClapPlugin::process(const clap_process_t& block)
{
    const AudioCallbackScope audioCallback(true);

    if (block.audio_outputs_count < 1 || block.audio_outputs == nullptr)
        return CLAP_PROCESS_ERROR;
    auto& output = block.audio_outputs[0];
    if (output.data32 == nullptr || output.channel_count < 2)
        return CLAP_PROCESS_ERROR;

    // Parameter values apply before the block and notes land at their offsets, as in JUCE's
    // VST3 client, so that both deliverables sound alike.
    noteInput.clear();
    handleInputEvents(block.in_events, block.frames_count, true);

    juce::AudioBuffer<float> buffer(output.data32, 2, clampedBlockSize(block.frames_count));
    audioProcessor->processBlock(buffer, noteInput.finish());
    for (uint32_t channel = 2; channel < output.channel_count; ++channel)
        if (output.data32[channel] != nullptr)
            std::fill_n(output.data32[channel], block.frames_count, 0.0f);
    output.constant_mask = 0;

    flushRequested.store(false);
    outputQueue.drainTo(block.out_events);
    return CLAP_PROCESS_CONTINUE;
}

void ClapPlugin::flush(const clap_input_events_t* in, const clap_output_events_t* out)
{
    if (audioProcessor == nullptr)
        return;
    // An active plug-in is flushed on the audio thread, an inactive one on the main thread.
    const AudioCallbackScope audioCallback(active.load());
    handleInputEvents(in, 0, false);
    flushRequested.store(false);
    outputQueue.drainTo(out);
}

void ClapPlugin::handleInputEvents(const clap_input_events_t* in, uint32_t frames, bool withNotes) noexcept
{
    if (in == nullptr || in->size == nullptr || in->get == nullptr)
        return;
    const auto count = in->size(in);
    bool anyNotHeld = false;
    for (uint32_t i = 0; i < count; ++i)
    {
        const auto* event = in->get(in, i);
        if (event == nullptr || event->space_id != CLAP_CORE_EVENT_SPACE_ID)
            continue;

        if (const auto* change = parameterValue(event))
        {
            const auto index = clapParameters->indexOf(change->param_id);
            if (auto* parameter = clapParameters->at(index))
            {
                ClapParameters::applyHostValue(*parameter, change->value);
                lastSetAt[index] = i;
                anyNotHeld = anyNotHeld || !ClapParameters::holdsAsSent(*parameter, change->value);
            }
        }
        else if (withNotes)
        {
            noteInput.add(*event, frames);
        }
    }
    if (anyNotHeld)
        answerValuesNotHeld(*in, count);
}

// The host's view of a parameter ends on the last value it sent in the list. Where the parameter
// could not hold that one, the value it kept goes out with this call's own output events, which
// are drained right after: for the host's view, without a gesture and not to be recorded.
void ClapPlugin::answerValuesNotHeld(const clap_input_events_t& in, uint32_t count) noexcept
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const auto* change = parameterValue(in.get(&in, i));
        if (change == nullptr)
            continue;
        const auto index = clapParameters->indexOf(change->param_id);
        auto* parameter = clapParameters->at(index);
        if (parameter != nullptr && lastSetAt[index] == i && !ClapParameters::holdsAsSent(*parameter, change->value))
            pushChange({ ParameterChange::Kind::heldValue, change->param_id, ClapParameters::plainValue(*parameter) });
    }
}

void ClapPlugin::onMainThread()
{
    if (messageLoop != nullptr)
        messageLoop->onMainThread();
    if (rescanValuesWanted.exchange(false) && hostParams != nullptr && hostParams->rescan != nullptr)
        hostParams->rescan(host, CLAP_PARAM_RESCAN_VALUES);
    if (!processing.load() && outputQueue.holdsChanges())
        requestFlushOnce();
}

// ---- changes the plug-in makes on its own, on their way to the host

void ClapPlugin::queueChange(const ParameterChange& change)
{
    if (change.id == CLAP_INVALID_ID)
        return;

    pushChange(change);

    // Pairs with stopProcessing: either this thread sees processing stopped, or that call
    // sees this change in the queue.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (!processing.load() && !insideAudioCallback)
        requestFlushOnce();
}

void ClapPlugin::pushChange(const ParameterChange& change) noexcept
{
    if (outputQueue.push(change))
        return;
    // The host missed some values; the cheapest way to make it right is a fresh read of all of
    // them, which may only be asked for on the main thread.
    rescanValuesWanted.store(true);
    if (host != nullptr && host->request_callback != nullptr)
        host->request_callback(host);
}

void ClapPlugin::requestFlushOnce()
{
    if (hostParams != nullptr && hostParams->request_flush != nullptr && !flushRequested.exchange(true))
        hostParams->request_flush(host);
}

void ClapPlugin::audioProcessorParameterChanged(juce::AudioProcessor*, int index, float newValue)
{
    if (ClapParameters::isApplyingHostChange())
        return;
    if (auto* parameter = clapParameters->at(static_cast<uint32_t>(index)))
        queueChange({ ParameterChange::Kind::value, clapParameters->idAt(index),
                      ClapParameters::toPlain(*parameter, newValue) });
}

void ClapPlugin::audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index)
{
    if (!ClapParameters::isApplyingHostChange())
        queueChange({ ParameterChange::Kind::gestureBegin, clapParameters->idAt(index), 0.0 });
}

void ClapPlugin::audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index)
{
    if (!ClapParameters::isApplyingHostChange())
        queueChange({ ParameterChange::Kind::gestureEnd, clapParameters->idAt(index), 0.0 });
}
} // namespace corvane::clap

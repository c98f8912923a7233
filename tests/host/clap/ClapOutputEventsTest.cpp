// The wrapper in this test's own process, beside the processor it wraps, so that the test can
// act as the editor does and watch what reaches the host.

#include "plugin/clap/ClapPlugin.h"
#include "processor/CorvaneTesselProcessor.h"
#include "tests/host/clap/ClapPluginInstance.h"

#include <gtest/gtest.h>

#include <thread>

using namespace corvane::clap;
using namespace corvane::clap::testing;

extern "C" {
// The wrapper is linked into this test, so its entry symbol is used directly instead of a module
// opened from disk.
extern const clap_plugin_entry_t clap_entry;
}

namespace
{
using Event = OutputEvents::Event;

class ClapOutputEvents : public ::testing::Test
{
protected:
    // JUCE's message loop is this test's own: the instance needs none from its host.
    PluginInstance instance { clap_entry, HostOffers::noLoop };
    // Reaches the JUCE processor through the wrapper behind the CLAP instance, so the test can
    // move parameters as the editor does.
    juce::AudioProcessor& processor = *ClapPlugin::from(instance.get()).processor();

    // Linear search by parameter id. An unknown id throws, with the id as the message.
    juce::RangedAudioParameter& parameter(const char* id)
    {
        for (auto* p : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(p); ranged != nullptr && ranged->paramID == id)
                return *ranged;
        throw std::runtime_error(id);
    }

    // What the editor does for one knob turn: a gesture around the new value.
    void turn(const char* id, float normalised)
    {
        auto& p = parameter(id);
        // Begin, set, end: the host later sees exactly these three events per turn.
        p.beginChangeGesture();
        p.setValueNotifyingHost(normalised);
        p.endChangeGesture();
    }

    std::vector<Event> flush()
    {
        OutputEvents out;
        // No input events, so the output list holds only the changes queued before this call.
        instance.params().flush(instance.get(), InputEvents().list(), out.list());
        return out.received();
    }

    static void expectGesture(const std::vector<Event>& events, size_t at, const char* id, double plain)
    {
        // On failure this returns only from the helper; callers wrap it or let the following
        // checks fail.
        ASSERT_GE(events.size(), at + 3);
        const auto expectedId = parameterHash(id);
        EXPECT_EQ(events[at].type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
        EXPECT_EQ(events[at].id, expectedId);
        EXPECT_EQ(events[at + 1].type, CLAP_EVENT_PARAM_VALUE);
        EXPECT_EQ(events[at + 1].id, expectedId);
        // The tolerance is relative, 0.1% of the value, but never tighter than 1e-3.
        EXPECT_NEAR(events[at + 1].value, plain, 1.0e-3 * std::max(1.0, std::abs(plain)));
        EXPECT_EQ(events[at + 2].type, CLAP_EVENT_PARAM_GESTURE_END);
        EXPECT_EQ(events[at + 2].id, expectedId);
    }
};
} // namespace

TEST_F(ClapOutputEvents, EditorGesturesReachAnIdleHostThroughARequestedFlush)
{
    // Normalised 1.0 of `o1_wave` arrives at the host as plain 3.0, and 0.5 of `master` as -12.0.
    turn("o1_wave", 1.0f);
    turn("master", 0.5f);
    // Two changes with no flush in between give one request, not one per change.
    EXPECT_EQ(instance.host().flushRequests, 1);

    const auto events = flush();
    ASSERT_EQ(events.size(), 6u);
    expectGesture(events, 0, "o1_wave", 3.0);
    expectGesture(events, 3, "master", -12.0);
    // Changes flushed outside processing carry time 0.
    for (const auto& event : events)
        EXPECT_EQ(event.time, 0u);

    // The first flush emptied the queue.
    EXPECT_TRUE(flush().empty()) << "each change reaches the host once";

    turn("master", 0.25f);
    // Once a flush has run, the next change asks again.
    EXPECT_EQ(instance.host().flushRequests, 2) << "a change after the flush asks again";
}

TEST_F(ClapOutputEvents, WhileProcessingChangesGoOutWithTheNextBlock)
{
    ASSERT_TRUE(instance.activate(48000.0, 64));
    // After one block the instance counts as processing, so changes should wait for the next
    // block.
    ASSERT_EQ(instance.process(64, InputEvents()), CLAP_PROCESS_CONTINUE);
    const auto requestsBefore = instance.host().flushRequests;

    // Normalised 0 of `cutoff` is plain 20.0.
    turn("cutoff", 0.0f);
    EXPECT_EQ(instance.host().flushRequests, requestsBefore) << "the host is processing anyway";

    OutputEvents out;
    // The queued gesture is emitted into this block's output events.
    ASSERT_EQ(instance.process(64, InputEvents(), &out), CLAP_PROCESS_CONTINUE);
    ASSERT_EQ(out.received().size(), 3u);
    expectGesture(out.received(), 0, "cutoff", 20.0);
}

TEST_F(ClapOutputEvents, HostsOwnChangesAreNotEchoed)
{
    InputEvents in;
    // The host sends a plain value; the check below converts the parameter back to plain to
    // compare.
    in.paramValue(0, parameterHash("res"), 0.9);
    OutputEvents out;
    instance.params().flush(instance.get(), in.list(), out.list());
    EXPECT_TRUE(out.received().empty());
    EXPECT_NEAR(parameter("res").convertFrom0to1(parameter("res").getValue()), 0.9, 1.0e-6);
}

TEST_F(ClapOutputEvents, StateLoadsAreNotEchoed)
{
    // Save, change and flush away the change, then load the saved state: the load must queue no
    // events and instead ask the host once to rescan values.
    const auto& state = *extension<clap_plugin_state_t>(instance.get(), CLAP_EXT_STATE);
    MemoryOutput saved;
    ASSERT_TRUE(state.save(instance.get(), saved.stream()));
    turn("res", 0.0f);
    flush();
    MemoryInput restore(saved.bytes);
    ASSERT_TRUE(state.load(instance.get(), restore.stream()));
    EXPECT_TRUE(flush().empty()) << "the host asks for the restored values itself";
    EXPECT_EQ(instance.host().rescanValuesRequests, 1);
}

TEST_F(ClapOutputEvents, ChangesFromAnotherThreadArriveWhole)
{
    // 100 turns from another thread must arrive as 300 events, three per gesture in turn order.
    // For `sub` the plain value equals the normalised one, i divided by 100.
    std::thread other([this] {
        for (int i = 0; i < 100; ++i)
            turn("sub", static_cast<float>(i) / 100.0f);
    });
    other.join();
    const auto events = flush();
    // No gesture is lost or split.
    ASSERT_EQ(events.size(), 300u);
    for (size_t i = 0; i < events.size(); i += 3)
        expectGesture(events, i, "sub", static_cast<double>(i / 3) / 100.0);
}

TEST_F(ClapOutputEvents, PresetApplicationReachesTheHostAsOneGesturePerParameter)
{
    // `cutoff` is set above its range and arrives as 20000. The unknown name is skipped, and every
    // parameter the preset leaves out arrives at its default value.
    corvane::Preset preset;
    preset.name = "Glass Bells";
    preset.params = { { "cutoff", 50000.0f }, { "o1_wave", 2.0f }, { "no_such_param", 1.0f } };
    dynamic_cast<corvane::CorvaneTesselProcessor&>(processor).applyPreset(preset);
    // Applying a preset touches every parameter, yet gives only one flush request.
    EXPECT_EQ(instance.host().flushRequests, 1) << "one request covers the whole preset";

    const auto events = flush();
    const auto& params = instance.params();
    // One gesture per parameter, in the order `get_info` lists them.
    ASSERT_EQ(events.size(), 3u * params.count(instance.get()));
    for (uint32_t i = 0; i < params.count(instance.get()); ++i)
    {
        clap_param_info_t info {};
        ASSERT_TRUE(params.get_info(instance.get(), i, &info));
        SCOPED_TRACE(info.name);
        // Picks the plain value expected for this parameter.
        const auto expectedValue = info.id == parameterHash("cutoff")  ? 20000.0
                                 : info.id == parameterHash("o1_wave") ? 2.0
                                                                       : info.default_value;
        ASSERT_EQ(events[3 * i].id, info.id);
        EXPECT_EQ(events[3 * i].type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
        EXPECT_EQ(events[3 * i + 1].type, CLAP_EVENT_PARAM_VALUE);
        EXPECT_NEAR(events[3 * i + 1].value, expectedValue, 1.0e-3 * std::max(1.0, std::abs(expectedValue)));
        EXPECT_EQ(events[3 * i + 2].type, CLAP_EVENT_PARAM_GESTURE_END);
    }
}

// A change made while the host processes waits for the next block; when the host stops
// instead, it must still arrive, through a flush asked for from the main thread.
class ClapStopWithChangesQueued : public ClapOutputEvents
{
protected:
    // The same host object the instance reports to; requests are counted on it.
    TestHost& host = instance.host();
    // Filled by `turnThenStop`, so each test can compare later request counts against it.
    int flushesBefore = 0;

    // The editor turns a knob while the host processes; the host stops before another block.
    void turnThenStop(const char* id, float normalised)
    {
        // One processed block, so the turn below is queued for the next block instead of asking
        // for a flush.
        ASSERT_TRUE(instance.activate(48000.0, 64));
        ASSERT_EQ(instance.process(64, InputEvents()), CLAP_PROCESS_CONTINUE);
        flushesBefore = host.flushRequests;
        turn(id, normalised);
        EXPECT_EQ(host.flushRequests, flushesBefore) << "the host is processing anyway";
        instance.stopProcessing();
    }
};

TEST_F(ClapStopWithChangesQueued, ReachTheHostThroughAFlushAskedForOnTheMainThread)
{
    ASSERT_NO_FATAL_FAILURE(turnThenStop("cutoff", 0.0f));
    // Stopping asks only for a main-thread callback; the flush request comes from that callback.
    EXPECT_EQ(host.callbackRequests, 1) << "the audio thread may not ask for the flush itself";
    EXPECT_EQ(host.flushRequests, flushesBefore);

    // Running the main-thread callback is what asks for the flush.
    host.pump(0);
    EXPECT_EQ(host.flushRequests, flushesBefore + 1);

    const auto events = flush();
    ASSERT_EQ(events.size(), 3u);
    expectGesture(events, 0, "cutoff", 20.0);

    // After the pump, a block with nothing queued followed by a stop must leave the callback count
    // at zero.
    ASSERT_EQ(instance.process(64, InputEvents()), CLAP_PROCESS_CONTINUE);
    instance.stopProcessing();
    EXPECT_EQ(host.callbackRequests, 0) << "nothing queued, nothing to ask for";
}

TEST_F(ClapStopWithChangesQueued, OneFlushRequestStillCoversEveryChange)
{
    ASSERT_NO_FATAL_FAILURE(turnThenStop("cutoff", 0.0f));
    turn("master", 0.5f); // the host is idle now: this change asks for the flush at once
    EXPECT_EQ(host.flushRequests, flushesBefore + 1);
    host.pump(0);
    // A flush request is already pending, so the callback adds none.
    EXPECT_EQ(host.flushRequests, flushesBefore + 1) << "the pending request covers both changes";

    const auto events = flush();
    ASSERT_EQ(events.size(), 6u);
    expectGesture(events, 0, "cutoff", 20.0);
    expectGesture(events, 3, "master", -12.0);
}

TEST_F(ClapStopWithChangesQueued, ProcessingResumedBeforeTheCallbackCarriesThemItself)
{
    ASSERT_NO_FATAL_FAILURE(turnThenStop("res", 0.0f));
    OutputEvents out;
    // Resuming before the callback runs emits the queued gesture in this block.
    ASSERT_EQ(instance.process(64, InputEvents(), &out), CLAP_PROCESS_CONTINUE);
    ASSERT_EQ(out.received().size(), 3u);
    expectGesture(out.received(), 0, "res", 0.0);
    host.pump(0);
    // The block carried the change, so the callback asks for no flush.
    EXPECT_EQ(host.flushRequests, flushesBefore);
}

#include "processor/engine/SynthEngine.h"
#include "tests/processor/ProcessorTestSupport.h"
#include "tests/support/SignalMeasures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace corvane
{
namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

// How the voice mode changes between blocks: the host automates the mode parameter, or the user
// picks a factory preset (a mono lead, or the poly home sound) in the browser.
enum class Route
{
    parameter,
    preset
};

enum class Act
{
    poly,
    mono,
    press,
    release
};

struct Step
{
    Act act;
    int note = 0;
};

// A processor played as a host plays it: MIDI at the start of a stretch of blocks, the voice mode
// changed between blocks.
class Session
{
public:
    explicit Session(Route route) : route(route)
    {
        if (route == Route::parameter)
        {
            harness.setPlainSine();
            harness.setPlain("aenv_r", 50.0f);
        }
        harness.processor->prepareToPlay(rate, blockSize);
        harness.processor->reset();
    }

    void setMono(bool mono)
    {
        if (route == Route::parameter)
        {
            harness.setPlain("mode", mono ? 1.0f : 0.0f);
            return;
        }
        const Preset* preset = harness.processor->presetLibrary.findByKey(mono ? "factory/Honey Lead"
                                                                               : "factory/Hive Classic");
        ASSERT_NE(preset, nullptr);
        harness.processor->applyPreset(*preset);
    }

    void send(const juce::MidiMessage& message) { pending.addEvent(message, 0); }

    void play(const Step& step)
    {
        switch (step.act)
        {
            case Act::poly: setMono(false); break;
            case Act::mono: setMono(true); break;
            case Act::press: send(juce::MidiMessage::noteOn(1, step.note, static_cast<juce::uint8>(100))); break;
            case Act::release: send(juce::MidiMessage::noteOff(1, step.note)); break;
        }
    }

    // Renders `seconds` with the messages sent since the last render at its start; returns the
    // peak of both channels over them.
    float render(double seconds)
    {
        std::vector<float> left, right;
        harness.render(static_cast<int>(seconds * rate), blockSize, pending, left, right);
        pending.clear();
        return std::max(testing::peak(left, 0), testing::peak(right, 0));
    }

    int gatedVoices() const
    {
        return static_cast<int>(std::count_if(std::begin(harness.processor->engine->voices),
                                              std::end(harness.processor->engine->voices),
                                              [](const SynthVoice& v) { return v.gate; }));
    }

    // The amplifier's release (300 ms at most in these patches), then every echo the effects return.
    double tailSeconds() const { return 0.5 + harness.processor->getTailLengthSeconds(); }

private:
    const Route route;
    testing::ProcessorHarness harness;
    juce::MidiBuffer pending;
};

TEST(VoiceModeSwitch, NothingSoundsOnceEveryKeyAndThePedalAreUp)
{
    // Poly voices still gated when the mode turns mono must end at their keys' release.
    const std::vector<Step> chordReleasedInMono {
        { Act::poly }, { Act::press, 60 },   { Act::press, 64 },   { Act::press, 67 },   { Act::press, 72 },
        { Act::mono }, { Act::release, 60 }, { Act::release, 64 }, { Act::release, 67 }, { Act::release, 72 },
    };
    // Keys pressed in mono and let go in poly must not come back as held notes in mono.
    const std::vector<Step> monoKeysReleasedInPoly {
        { Act::mono },        { Act::press, 60 }, { Act::press, 64 }, { Act::poly },        { Act::release, 60 },
        { Act::release, 64 }, { Act::mono },      { Act::press, 67 }, { Act::release, 67 },
    };
    struct Case
    {
        const char* what;
        const std::vector<Step>& steps;
    };
    const Case cases[] { { "a chord held in poly, released in mono", chordReleasedInMono },
                         { "mono keys released in poly, then a mono note", monoKeysReleasedInPoly } };
    for (const auto& c : cases)
        for (const Route route : { Route::parameter, Route::preset })
            for (const bool pedal : { false, true })
            {
                SCOPED_TRACE(::testing::Message()
                             << c.what << (route == Route::preset ? ", by presets" : ", by the mode")
                             << (pedal ? ", with the pedal" : ""));
                Session session(route);
                if (pedal)
                    session.send(juce::MidiMessage::controllerEvent(1, 64, 127));
                float held = 0.0f;
                for (const Step& step : c.steps)
                {
                    session.play(step);
                    held = std::max(held, session.render(0.1));
                }
                ASSERT_GT(held, 0.05f);
                if (pedal)
                {
                    EXPECT_GT(session.render(0.5), 0.1f * held) << "the pedal holds the released notes";
                    session.send(juce::MidiMessage::controllerEvent(1, 64, 0));
                }
                session.render(session.tailSeconds());
                EXPECT_LT(session.render(0.5), 0.001f * held);
                EXPECT_EQ(session.gatedVoices(), 0);
            }
}
} // namespace
} // namespace corvane

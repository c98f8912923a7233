#include "tests/host/clap/ClapModule.h"
#include "tests/host/clap/ClapPluginInstance.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

// Every operator new in this test program, the loaded module's included, is counted while
// counting is on.
using namespace corvane::clap;
using namespace corvane::clap::testing;

TEST(ClapRealtime, ProcessNeverAllocates)
{
    PluginInstance instance(loadedModule());
    ASSERT_TRUE(instance.activate(48000.0, 512));

    // Every kind of event a block can carry, including a wildcard note-off that ends every
    // sounding note and values a parameter cannot hold, which are answered.
    InputEvents busy;
    for (int16_t channel = 0; channel < 16; ++channel)
        busy.noteOn(0, static_cast<int16_t>(24 + 6 * channel), 0.8, channel);
    busy.noteOn(0, 60, 0.8)
        .midi(3, 0x91, 64, 90)
        .paramValue(10, parameterHash("cutoff"), 900.0)
        .paramValue(20, parameterHash("o1_wave"), 1.0)
        .paramValue(25, parameterHash("o1_oct"), 1.5)
        .midi(40, 0xB0, 1, 64)
        .midi(50, 0xE0, 0, 80)
        .noteOff(300, -1, -1)
        .noteOn(400, 72, 0.5);
    InputEvents otherValues;
    otherValues.paramValue(0, parameterHash("cutoff"), 4000.0)
        .paramValue(0, parameterHash("o1_wave"), 2.0)
        .paramValue(0, parameterHash("o1_oct"), 9.0);
    // More notes than the wrapper keeps room for, out of time order: the rest are dropped.
    for (uint32_t i = 0; i < 10000; ++i)
        otherValues.noteOn(511 - i % 512, static_cast<int16_t>(i % 128), 0.5, static_cast<int16_t>(i % 16))
            .noteOff(511 - i % 512, static_cast<int16_t>(i % 128), static_cast<int16_t>(i % 16));
    // Controller moves past the wrapper's room, then what ends every note, which still finds room.
    InputEvents crowded;
    for (uint32_t i = 0; i < 9000; ++i)
        crowded.midi(i * 96 / 9000, 0xB0, 1, static_cast<uint8_t>(i % 128));
    crowded.noteOff(96, 60).noteOff(96, -1, -1).midi(96, 0xB0, 123, 0);
    const InputEvents* blocks[] { &busy, &otherValues, &crowded };
    OutputEvents out;

    // The first blocks may settle what the first automation sets off.
    for (int i = 0; i < 4; ++i)
        instance.process(512, i % 2 == 0 ? busy : otherValues, &out);

    // Each block comes at both sizes.
    corvane::testing::startCountingAllocations();
    for (int i = 0; i < 40; ++i)
    {
        out.clear(); // the host's own list keeps its room
        instance.process(i % 2 == 0 ? 512 : 97, *blocks[i % 3], &out);
    }
    EXPECT_EQ(corvane::testing::stopCountingAllocations(), 0);
}

#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace corvane::testing
{
// What the render workloads play: one note, or a chord of `count` notes spread over four
// octaves, all struck on the first sample of a block; and the note-offs that end them. The
// render benchmark and the pinned-bits tests play the same, so their hashes agree.
struct WorkloadNotes
{
    juce::MidiBuffer notes;
    juce::MidiBuffer noteOffs;

    explicit WorkloadNotes(int count)
    {
        for (int k = 0; k < count; ++k)
        {
            const int note = count == 1 ? 60 : 36 + 3 * k;
            notes.addEvent(juce::MidiMessage::noteOn(1, note, 0.8f), 0);
            noteOffs.addEvent(juce::MidiMessage::noteOff(1, note), 0);
        }
    }
};
} // namespace corvane::testing

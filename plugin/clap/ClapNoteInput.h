#pragma once

#include "plugin/clap/ClapAbi.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace corvane::clap
{
// Turns the host's note and MIDI 1.0 events of one block into the processor's MIDI buffer at
// their sample offsets. Storage is reserved up front, so adding never allocates; events past
// that budget are dropped rather than allocating on the audio thread.
class ClapNoteInput
{
public:
    ClapNoteInput();

    // Empties the block's buffer; the notes held so far stay known.
    void clear() noexcept;

    // Forgets every held note, for a fresh start of the voices.
    void forgetHeldNotes() noexcept;

    // Converts one note-on, note-off or MIDI event; every other event is ignored.
    void add(const clap_event_header_t& event, uint32_t blockFrames) noexcept;

    juce::MidiBuffer& buffer() noexcept { return midi; }

    // Bytes one short MIDI message takes in a juce::MidiBuffer: time, size and up to 3 bytes.
    static constexpr size_t bytesPerEvent = sizeof(int32_t) + sizeof(uint16_t) + 3;
    // Room for a full wildcard note-off (16 channels x 128 keys) several times over.
    static constexpr size_t reservedEvents = 8192;

private:
    void addNote(const clap_event_note_t& note, bool on, int time) noexcept;
    void addMessage(const uint8_t* bytes, int size, int time) noexcept;

    juce::MidiBuffer midi;

    // The host's note id of the latest note-on per channel and key (-1: none), so that a
    // note-off that names only a note id ends that note and no other.
    int32_t heldNoteIds[16][128];
};
} // namespace corvane::clap

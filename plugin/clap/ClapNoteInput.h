#pragma once

#include "plugin/clap/ClapAbi.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>

namespace corvane::clap
{
// Turns the host's note and MIDI 1.0 events of one block into the processor's MIDI buffer at
// their sample offsets. Storage is reserved up front, so nothing here allocates; when a block
// holds more than that room, events that would start or change sound are dropped rather than
// allocating on the audio thread, while room stays kept for whatever ends what sounds, so no
// note is left that nothing can end. Each event costs the same whatever the block holds
// already, and a wildcard note-off costs what the notes it ends cost: it reaches only the keys
// passed on and not yet ended.
class ClapNoteInput
{
public:
    ClapNoteInput();

    // Starts a new block; the notes held so far stay known.
    void clear() noexcept;

    // Forgets every held note, for a fresh start of the voices.
    void forgetHeldNotes() noexcept;

    // Converts one note-on, note-off or MIDI event; every other event is ignored.
    void add(const clap_event_header_t& event, uint32_t blockFrames) noexcept;

    // The block's events in time order; events at one time keep the order the host gave them.
    juce::MidiBuffer& finish() noexcept;

    // Events one block can carry: a full wildcard note-off (16 channels x 128 keys) several
    // times over. The ends of what sounds always fit: at most one per key (the processor
    // treats every channel alike), the pedal's release and one all-notes-off.
    static constexpr size_t reservedEvents = 8192;

private:
    struct Event
    {
        int32_t time;
        uint16_t order;
        uint8_t size;
        uint8_t bytes[3];
    };

    void addNote(const clap_event_note_t& note, bool on, int time) noexcept;
    bool addMessage(const uint8_t* bytes, int size, int time) noexcept;
    void endNote(int channel, int key, uint8_t velocity, int time) noexcept;

    // How much room the ends of what sounds need, now and once the message is passed on; what
    // sounds is read as the processor will read the messages passed on so far.
    size_t roomForEnds() const noexcept;
    size_t roomForEndsAfter(const uint8_t* bytes, int size) const noexcept;
    void follow(const uint8_t* bytes, int size) noexcept;

    std::array<Event, reservedEvents> events;
    size_t count = 0;
    bool inTimeOrder = true; // CLAP hosts send events sorted by time; only a broken one costs a sort
    juce::MidiBuffer midi;

    // Bit k % 64 of word k / 64: key k sounds on that channel, passed on and not yet ended.
    // A note-off ends its key on every channel, as the processor hears it.
    std::array<std::array<uint64_t, 2>, 16> sounding {};
    // The same keys on any channel, and how many they are: counted as they change rather than
    // from the bits, since every event asks how much room the ends need.
    std::array<uint64_t, 2> soundingKeys {};
    size_t soundingKeyCount = 0;
    bool pedalDown = false;
    // A note started since the last all-notes-off, which may then be needed for voices the
    // keys above do not show, as a host that sends its events out of time order leaves them.
    bool startedSinceAllOff = false;

    // The host's note id of the latest note-on per channel and key (-1: none), so that a
    // note-off that names only a note id ends that note and no other.
    int32_t heldNoteIds[16][128];
};
} // namespace corvane::clap

#include "plugin/clap/ClapNoteInput.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace corvane::clap
{
namespace
{
// CLAP's velocity from 0 to 1 as MIDI's 0 to 127; a broken one reads as 0.
int velocityByte(double velocity) noexcept
{
    const auto unit = std::isfinite(velocity) ? std::clamp(velocity, 0.0, 1.0) : 0.0;
    return static_cast<int>(std::lround(unit * 127.0));
}
} // namespace

ClapNoteInput::ClapNoteInput()
{
    midi.ensureSize(reservedEvents * bytesPerEvent);
    forgetHeldNotes();
}

void ClapNoteInput::forgetHeldNotes() noexcept
{
    for (auto& channel : heldNoteIds)
        std::fill(std::begin(channel), std::end(channel), -1);
}

void ClapNoteInput::clear() noexcept
{
    midi.clear();
}

void ClapNoteInput::add(const clap_event_header_t& event, uint32_t blockFrames) noexcept
{
    if (event.space_id != CLAP_CORE_EVENT_SPACE_ID)
        return;

    const auto lastFrame = blockFrames > 0 ? blockFrames - 1 : 0;
    const auto time = static_cast<int>(std::min(event.time, lastFrame));

    switch (event.type)
    {
        case CLAP_EVENT_NOTE_ON:
        case CLAP_EVENT_NOTE_OFF:
            if (event.size >= sizeof(clap_event_note_t))
                addNote(reinterpret_cast<const clap_event_note_t&>(event), event.type == CLAP_EVENT_NOTE_ON, time);
            break;

        case CLAP_EVENT_MIDI:
            if (event.size >= sizeof(clap_event_midi_t))
            {
                const auto& message = reinterpret_cast<const clap_event_midi_t&>(event);
                const auto status = message.data[0];
                // System exclusive cannot fit in three bytes; running status has no status byte.
                if (message.port_index != 0 || status < 0x80 || status == 0xF0 || status == 0xF7)
                    break;
                addMessage(message.data, juce::MidiMessage::getMessageLengthFromFirstByte(status), time);
            }
            break;

        default: break;
    }
}

void ClapNoteInput::addNote(const clap_event_note_t& note, bool on, int time) noexcept
{
    if (note.port_index > 0 || note.key > 127 || note.channel > 15)
        return;

    if (on)
    {
        // A note-on must name its key and channel. Velocity 0 is a real (silent) note-on in
        // CLAP, while MIDI would read it as a note-off, so the softest MIDI velocity stands in.
        if (note.key < 0 || note.channel < 0)
            return;
        const auto byte = static_cast<uint8_t>(std::max(1, velocityByte(note.velocity)));
        const uint8_t bytes[] { static_cast<uint8_t>(0x90 | note.channel), static_cast<uint8_t>(note.key), byte };
        addMessage(bytes, 3, time);
        heldNoteIds[note.channel][note.key] = note.note_id;
        return;
    }

    // -1 is a wildcard for the key and the channel of a note-off. A wildcard note-off that
    // names a note id matches only the note that id started; one that names its key and
    // channel ends that key whatever id it carries, as hosts without note ids expect.
    const auto firstChannel = note.channel < 0 ? 0 : note.channel;
    const auto lastChannel = note.channel < 0 ? 15 : note.channel;
    const auto firstKey = note.key < 0 ? 0 : note.key;
    const auto lastKey = note.key < 0 ? 127 : note.key;
    const auto byte = static_cast<uint8_t>(velocityByte(note.velocity));

    const bool byNoteId = note.note_id >= 0 && (note.key < 0 || note.channel < 0);

    for (int channel = firstChannel; channel <= lastChannel; ++channel)
        for (int key = firstKey; key <= lastKey; ++key)
        {
            auto& heldId = heldNoteIds[channel][key];
            if (byNoteId && heldId != note.note_id)
                continue;
            const uint8_t bytes[] { static_cast<uint8_t>(0x80 | channel), static_cast<uint8_t>(key), byte };
            addMessage(bytes, 3, time);
            heldId = -1;
        }
}

void ClapNoteInput::addMessage(const uint8_t* bytes, int size, int time) noexcept
{
    const auto needed = sizeof(int32_t) + sizeof(uint16_t) + static_cast<size_t>(size);
    if (static_cast<size_t>(midi.data.size()) + needed > reservedEvents * bytesPerEvent)
        return;
    midi.addEvent(bytes, size, time);
}
} // namespace corvane::clap

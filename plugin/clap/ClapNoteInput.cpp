#include "plugin/clap/ClapNoteInput.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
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

// A MIDI buffer holds each event as its sample position, its size and its bytes, in time
// order. MidiBuffer::addEvent looks for an event's place from the first event on, so filling a
// buffer with n events in time order costs n squared; appending in that same layout costs n.
constexpr size_t recordHeaderBytes = sizeof(int32_t) + sizeof(uint16_t);
constexpr size_t largestRecordBytes = recordHeaderBytes + 3;

void appendInOrder(juce::MidiBuffer& midi, int32_t time, const uint8_t* bytes, uint8_t size) noexcept
{
    uint8_t record[largestRecordBytes];
    const auto size16 = static_cast<uint16_t>(size);
    std::memcpy(record, &time, sizeof(time));
    std::memcpy(record + sizeof(time), &size16, sizeof(size16));
    std::memcpy(record + recordHeaderBytes, bytes, size);
    midi.data.addArray(static_cast<const uint8_t*>(record), static_cast<int>(recordHeaderBytes + size));
}

bool isNoteOn(const uint8_t* bytes) noexcept
{
    return (bytes[0] & 0xF0) == 0x90 && bytes[2] != 0;
}

// A note-off, or a note-on without velocity, which the processor reads as one.
bool isNoteOff(const uint8_t* bytes) noexcept
{
    return (bytes[0] & 0xF0) == 0x80 || ((bytes[0] & 0xF0) == 0x90 && bytes[2] == 0);
}

bool isController(const uint8_t* bytes, int number) noexcept
{
    return (bytes[0] & 0xF0) == 0xB0 && bytes[1] == number;
}

bool isAllNotesOff(const uint8_t* bytes) noexcept
{
    return isController(bytes, 120) || isController(bytes, 123);
}

// A key's place in a pair of 64-bit words of key bits.
size_t wordOf(int key) noexcept
{
    return static_cast<size_t>(key / 64);
}

uint64_t bitOf(int key) noexcept
{
    return uint64_t { 1 } << (key % 64);
}

// The processor reads the pedal as down from half its travel.
bool pedalIsDown(const uint8_t* bytes) noexcept
{
    return bytes[2] >= 64;
}
} // namespace

ClapNoteInput::ClapNoteInput()
{
    midi.ensureSize(reservedEvents * largestRecordBytes);
    forgetHeldNotes();
}

void ClapNoteInput::forgetHeldNotes() noexcept
{
    for (auto& channel : heldNoteIds)
        std::fill(std::begin(channel), std::end(channel), -1);
    sounding = {};
    soundingKeys = {};
    soundingKeyCount = 0;
    pedalDown = false;
    startedSinceAllOff = false;
}

void ClapNoteInput::clear() noexcept
{
    count = 0;
    inTimeOrder = true;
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

juce::MidiBuffer& ClapNoteInput::finish() noexcept
{
    const auto end = events.begin() + static_cast<std::ptrdiff_t>(count);
    if (!inTimeOrder)
        std::sort(events.begin(), end, [](const Event& a, const Event& b) {
            return a.time != b.time ? a.time < b.time : a.order < b.order;
        });
    midi.clear();
    for (auto e = events.begin(); e != end; ++e)
        appendInOrder(midi, e->time, e->bytes, e->size);
    return midi;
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
        // A dropped note-on must not take the id of the note that still sounds on its key.
        if (addMessage(bytes, 3, time))
            heldNoteIds[note.channel][note.key] = note.note_id;
        return;
    }

    const auto byte = static_cast<uint8_t>(velocityByte(note.velocity));
    // A note-off that names its key and channel ends that key whatever id it carries, as hosts
    // without note ids expect.
    if (note.key >= 0 && note.channel >= 0)
    {
        endNote(note.channel, note.key, byte, time);
        return;
    }

    // -1 is a wildcard for the key and the channel. A wildcard note-off that names a note id
    // matches only the note that id started. Keys that do not sound have nothing to end.
    const bool byNoteId = note.note_id >= 0;
    const auto firstChannel = note.channel < 0 ? 0 : note.channel;
    const auto lastChannel = note.channel < 0 ? 15 : note.channel;
    for (int channel = firstChannel; channel <= lastChannel; ++channel)
        for (int word = 0; word < 2; ++word)
        {
            auto keys = sounding[static_cast<size_t>(channel)][static_cast<size_t>(word)];
            if (note.key >= 0)
                keys &= wordOf(note.key) == static_cast<size_t>(word) ? bitOf(note.key) : 0;
            for (; keys != 0; keys &= keys - 1)
            {
                const int key = 64 * word + std::countr_zero(keys);
                if (!byNoteId || heldNoteIds[channel][key] == note.note_id)
                    endNote(channel, key, byte, time);
            }
        }
}

void ClapNoteInput::endNote(int channel, int key, uint8_t velocity, int time) noexcept
{
    const uint8_t bytes[] { static_cast<uint8_t>(0x80 | channel), static_cast<uint8_t>(key), velocity };
    addMessage(bytes, 3, time);
    heldNoteIds[channel][key] = -1;
}

bool ClapNoteInput::addMessage(const uint8_t* bytes, int size, int time) noexcept
{
    // A byte of 0x80 or more is a status byte, never data: a parser drops such a message, and
    // read as a key it would start a note no note-off, not even a wildcard, could end.
    if (size < 1 || size > 3 || bytes[0] < 0x80
        || std::any_of(bytes + 1, bytes + size, [](uint8_t b) { return b >= 0x80; }))
        return false;
    // Room runs short only for what starts or changes sound: an end needs less room after it
    // than before, and that room was kept for it.
    if (count + 1 + roomForEndsAfter(bytes, size) > events.size())
        return false;

    inTimeOrder = inTimeOrder && (count == 0 || time >= events[count - 1].time);
    auto& e = events[count];
    e.time = time;
    e.order = static_cast<uint16_t>(count);
    e.size = static_cast<uint8_t>(size);
    std::memcpy(e.bytes, bytes, static_cast<size_t>(size));
    ++count;
    follow(bytes, size);
    return true;
}

size_t ClapNoteInput::roomForEnds() const noexcept
{
    return soundingKeyCount + (pedalDown ? 1 : 0) + (startedSinceAllOff ? 1 : 0);
}

size_t ClapNoteInput::roomForEndsAfter(const uint8_t* bytes, int size) const noexcept
{
    const auto now = roomForEnds();
    if (size != 3)
        return now;
    const auto keySounds = (soundingKeys[wordOf(bytes[1])] & bitOf(bytes[1])) != 0;
    if (isNoteOn(bytes))
        return now + (keySounds ? 0 : 1) + (startedSinceAllOff ? 0 : 1);
    if (isNoteOff(bytes))
        return now - (keySounds ? 1 : 0);
    if (isController(bytes, 64))
        return now - (pedalDown ? 1 : 0) + (pedalIsDown(bytes) ? 1 : 0);
    if (isAllNotesOff(bytes))
        return 0;
    return now;
}

void ClapNoteInput::follow(const uint8_t* bytes, int size) noexcept
{
    if (size != 3)
        return;
    const auto word = wordOf(bytes[1]);
    const auto bit = bitOf(bytes[1]);
    if (isNoteOn(bytes))
    {
        sounding[bytes[0] & 0x0F][word] |= bit;
        if ((soundingKeys[word] & bit) == 0)
            ++soundingKeyCount;
        soundingKeys[word] |= bit;
        startedSinceAllOff = true;
    }
    else if (isNoteOff(bytes) && (soundingKeys[word] & bit) != 0)
    {
        --soundingKeyCount;
        soundingKeys[word] &= ~bit;
        for (auto& channel : sounding)
            channel[word] &= ~bit;
    }
    else if (isController(bytes, 64))
    {
        pedalDown = pedalIsDown(bytes);
    }
    else if (isAllNotesOff(bytes))
    {
        sounding = {};
        soundingKeys = {};
        soundingKeyCount = 0;
        pedalDown = false;
        startedSinceAllOff = false;
    }
}
} // namespace corvane::clap

#pragma once

#include "processor/engine/SynthEngine.h"

namespace corvane
{
// Applies one MIDI message (all channels alike): notes with voice allocation, mod wheel,
// sustain pedal, all-notes-off (controllers 120 and 123) and pitch bend; anything else is ignored.
void handleMidiEvent(SynthEngine& engine, const uint8_t* data, int size);

// Note-handling steps, also used by the tests that set up voices directly.
void startVoice(SynthEngine& engine, SynthVoice& voice, int note, float velocity);
void releaseVoice(SynthVoice& voice);
} // namespace corvane

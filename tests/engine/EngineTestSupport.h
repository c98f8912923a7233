/*
 * Builds engines and feeds them raw three-byte MIDI messages through handleMidiEvent, as the
 * engine tests need. noteOn and noteOff use the channel-1 status bytes 0x90 and 0x80.
 */
#pragma once

#include "processor/engine/EngineLifecycle.h"
#include "processor/engine/MidiHandling.h"
#include "processor/engine/SynthEngine.h"
#include "tests/support/SignalMeasures.h"

#include <memory>

namespace corvane::testing
{
inline std::unique_ptr<SynthEngine> engineAt(double sampleRate = 48000.0)
{
    return createEngine(sampleRate);
}

inline void sendMidi(SynthEngine& engine, int status, int d1, int d2)
{
    // Each value is cast straight to a byte, so callers pass numbers in 0..255.
    const uint8_t bytes[3] { static_cast<uint8_t>(status), static_cast<uint8_t>(d1), static_cast<uint8_t>(d2) };
    handleMidiEvent(engine, bytes, 3);
}

inline void noteOn(SynthEngine& engine, int note, int velocity = 100)
{
    sendMidi(engine, 0x90, note, velocity);
}

inline void noteOff(SynthEngine& engine, int note)
{
    sendMidi(engine, 0x80, note, 0);
}
} // namespace corvane::testing

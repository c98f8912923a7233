#include "processor/engine/MidiHandling.h"

#include "processor/engine/Oscillators.h"
#include "processor/engine/Random.h"

#include <algorithm>

namespace corvane
{
namespace
{
// Up to a millisecond of glide is heard as none: pitch changes jump.
constexpr float glideThreshold = 0.001f;

bool glides(const SynthEngine& engine)
{
    return engine.params.glide > glideThreshold;
}

// Same note first, then a free voice, then the quietest releasing voice, then the oldest.
SynthVoice& chooseVoice(SynthEngine& engine, int note)
{
    for (SynthVoice& v : engine.voices)
        if (v.active && v.note == note)
            return v;
    for (SynthVoice& v : engine.voices)
        if (!v.active)
            return v;
    SynthVoice* quietest = nullptr;
    for (SynthVoice& v : engine.voices)
        if (v.ampEnv.stage == stageRelease && (quietest == nullptr || v.ampEnv.level < quietest->ampEnv.level))
            quietest = &v;
    if (quietest != nullptr)
        return *quietest;
    SynthVoice* oldest = &engine.voices[0];
    for (SynthVoice& v : engine.voices)
        if (v.age < oldest->age)
            oldest = &v;
    return *oldest;
}

void removeHeld(SynthEngine& engine, int note)
{
    int kept = 0;
    for (int i = 0; i < engine.heldCount; ++i)
        if (engine.heldNotes[i] != note)
            engine.heldNotes[kept++] = engine.heldNotes[i];
    engine.heldCount = kept;
}

// Moves a held mono voice to another note without restarting envelopes or LFO.
void moveMonoVoice(SynthEngine& engine, SynthVoice& voice, int note)
{
    voice.note = static_cast<uint8_t>(note);
    voice.targetPitch = static_cast<float>(note);
    if (!glides(engine))
        voice.currentPitch = voice.targetPitch;
    engine.lastNote = static_cast<float>(note);
}

void monoNoteOn(SynthEngine& engine, int note, float velocity)
{
    removeHeld(engine, note);
    if (engine.heldCount < maxHeldNotes)
        engine.heldNotes[engine.heldCount++] = static_cast<uint8_t>(note);
    for (int i = 1; i < numVoices; ++i)
        if (engine.voices[i].gate)
            releaseVoice(engine.voices[i]);
    SynthVoice& voice = engine.voices[0];
    if (voice.active && voice.gate)
    {
        moveMonoVoice(engine, voice, note);
        // A key holds the voice again; were it still marked as held by the pedal alone, lifting
        // the pedal would release the note under the held key.
        voice.sustained = false;
    }
    else
        startVoice(engine, voice, note, velocity);
}

void noteOn(SynthEngine& engine, int note, float velocity)
{
    ++engine.noteOnCounter;
    if (engine.params.voiceMode == 1)
        monoNoteOn(engine, note, velocity);
    else
        startVoice(engine, chooseVoice(engine, note), note, velocity);
}

// A key's release ends whatever it holds, whichever mode started it: poly leftovers gated on the
// key after a switch to mono, and its place in the stack after a switch to poly, so that no
// voice stays gated and no later mono note returns to a key that is up.
void noteOff(SynthEngine& engine, int note)
{
    removeHeld(engine, note);
    SynthVoice& mono = engine.voices[0];
    if (engine.params.voiceMode == 1 && engine.heldCount > 0 && mono.active && mono.gate && mono.note == note)
        moveMonoVoice(engine, mono, engine.heldNotes[engine.heldCount - 1]); // legato, so the loop passes it by
    for (SynthVoice& v : engine.voices)
    {
        if (!(v.active && v.gate && v.note == note))
            continue;
        if (engine.sustainPedal)
            v.sustained = true;
        else
            releaseVoice(v);
    }
}

void controller(SynthEngine& engine, int number, int value)
{
    const float fraction = static_cast<float>(value) / 127.0f;
    switch (number)
    {
        case 1: engine.controlSmoothers[smoothModWheel].target = std::min(1.0f, fraction); break;
        case 64:
            engine.sustainPedal = fraction >= 0.5f;
            if (!engine.sustainPedal)
                for (SynthVoice& v : engine.voices)
                    if (v.sustained)
                        releaseVoice(v);
            break;
        case 120: // all sound off is heard as all notes off: tails release rather than cut
        case 123:
            engine.heldCount = 0;
            engine.sustainPedal = false;
            for (SynthVoice& v : engine.voices)
                if (v.active)
                    releaseVoice(v);
            break;
        default: break;
    }
}

void pitchBend(SynthEngine& engine, int lsb, int msb)
{
    const float value = static_cast<float>((msb << 7) | lsb);
    engine.bendPosition = std::clamp(value / 16383.0f * 2.0f - 1.0f, -1.0f, 1.0f);
    engine.controlSmoothers[smoothBend].target = engine.bendPosition * engine.params.bendRange;
}
} // namespace

void startVoice(SynthEngine& engine, SynthVoice& voice, int note, float velocity)
{
    const float pitch = static_cast<float>(note);
    voice.currentPitch = glides(engine) && engine.lastNoteValid ? engine.lastNote : pitch;
    voice.note = static_cast<uint8_t>(note);
    voice.velocity = velocity;
    voice.age = engine.noteOnCounter;
    voice.gate = true;
    voice.sustained = false;
    voice.targetPitch = pitch;
    if (!voice.active)
    {
        // A stolen or repeated voice keeps phases and filter memory so the restart is click-free.
        initUnisonPhases(voice.osc1.phase, voice.randomState, engine.params.osc1.unison);
        initUnisonPhases(voice.osc2.phase, voice.randomState, engine.params.osc2.unison);
        voice.filterEnv.level = 0.0f;
        voice.subPhase = 0.0f;
        voice.filterLeft = FilterState {};
        voice.filterRight = FilterState {};
        voice.ampEnv.stage = stageIdle;
        voice.ampEnv.level = 0.0f;
    }
    if (engine.params.lfoRetrigger)
    {
        voice.lfoPhase = 0.0f;
        voice.lfoHeld = 2.0f * randomUnit(voice.randomState) - 1.0f;
    }
    voice.ampEnv.stage = stageAttack;
    voice.filterEnv.stage = stageAttack;
    voice.active = true;
    engine.lastNote = pitch;
    engine.lastNoteValid = true;
}

void releaseVoice(SynthVoice& voice)
{
    voice.gate = false;
    voice.sustained = false;
    if (voice.ampEnv.stage != stageIdle)
        voice.ampEnv.stage = stageRelease;
    if (voice.filterEnv.stage != stageIdle)
        voice.filterEnv.stage = stageRelease;
}

void handleMidiEvent(SynthEngine& engine, const uint8_t* data, int size)
{
    // Every message we act on has a status byte and two data bytes.
    if (size < 3)
        return;
    const int kind = data[0] & 0xF0;
    const int d1 = data[1];
    const int d2 = data[2];
    if (kind == 0x90 && d2 != 0)
        noteOn(engine, d1, static_cast<float>(d2) / 127.0f);
    else if (kind == 0x80 || kind == 0x90)
        noteOff(engine, d1);
    else if (kind == 0xB0)
        controller(engine, d1, d2);
    else if (kind == 0xE0)
        pitchBend(engine, d1, d2);
}
} // namespace corvane

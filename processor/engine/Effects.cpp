#include "processor/engine/Effects.h"

#include "processor/engine/MathLanes.h"
#include "processor/engine/SimdLanes.h"
#include "processor/engine/SynthEngine.h"
#include "processor/engine/VoiceFilter.h"

#include <algorithm>
#include <cmath>

// The host-rate effects chain: chorus, ping-pong delay, reverb, master gain and clipper.
namespace corvane
{
namespace
{
constexpr float allpassGain = 0.6f;
// A chorus whose mix is at or below this is bypassed outright: its lines keep their old content
// and its phase stands still.
constexpr float chorusBypassMix = 0.0001f;

// Feedback paths drop to zero below this, so long tails never reach denormal arithmetic even
// where the block's flush-to-zero mode is not in force.
inline float flushTiny(float x)
{
    return std::fabs(x) < 1e-15f ? 0.0f : x;
}

inline float allpass(AllpassLine& a, float x)
{
    DelayLine& line = a.line;
    const size_t size = line.samples.size();
    const size_t delay = static_cast<size_t>(a.delay);
    const size_t readIndex = line.writePosition >= delay ? line.writePosition - delay
                                                         : line.writePosition + size - delay;
    const float r = line.samples[readIndex];
    const float v = flushTiny(allpassGain * r + x);
    writeLine(line, v);
    return r - allpassGain * v;
}

void advanceChorus(Chorus& chorus, float step)
{
    chorus.phase += step;
    if (chorus.phase > 1.0f)
        chorus.phase -= 1.0f;
}

inline void chorusSample(Chorus& chorus, const SynthParams& params, float depthFactor, float cm, float& l, float& r)
{
    writeLine(chorus.left, l);
    writeLine(chorus.right, r);
    const float s = engineSinTurns(chorus.phase);
    const float msToSamples = chorus.sampleRate * 0.001f;
    const float delayLeft = ((s + 1.0f) * depthFactor + 7.0f) * msToSamples;
    const float delayRight = ((1.0f - s) * depthFactor + 7.0f) * msToSamples;
    const float cl = cubicRead(chorus.left, limitToLine(chorus.left, delayLeft));
    const float cr = cubicRead(chorus.right, limitToLine(chorus.right, delayRight));
    advanceChorus(chorus, params.chorusRate / chorus.sampleRate);
    const float norm = 1.0f + 0.5f * cm;
    l = (l + cm * cl) / norm;
    r = (r + cm * cr) / norm;
}

// Fractional reads t samples back (t already limited to the line) for each sample of a call.
// When the distance reaches further back than anything the call writes, every read is taken
// before the call writes, four samples at a time from a straight copy of the line, with the bits
// cubicRead gives; otherwise each read is taken when it is needed.
struct ReadsAhead
{
    size_t whole = 0;
    float fraction = 0.0f;
    bool ready = false;
    alignas(16) float at[maxSubBlock];

    ReadsAhead() = default;
    ReadsAhead(const DelayLine& line, float t, int n)
    {
        const float w = std::floor(t);
        whole = static_cast<size_t>(w);
        fraction = t - w;
        ready = whole > static_cast<size_t>(n);
        if (!ready)
            return;
        // window[m] is the sample whole + 2 - m behind the write position: x2, x1, x0 and xm1 of
        // the first read, then one later for each further sample.
        alignas(16) float window[maxSubBlock + 3 + 4] {};
        const size_t size = line.samples.size();
        size_t index = line.writePosition + size - whole - 2;
        for (int m = 0; m < n + 3; ++m)
        {
            index = index >= size ? index - size : index;
            window[m] = line.samples[index++];
        }
        for (int i = 0; i < n; i += 4)
            storeLanes(at + i, catmullRom(loadLanes(window + i + 3), loadLanes(window + i + 2),
                                          loadLanes(window + i + 1), loadLanes(window + i), fraction));
    }

    // The read of the call's sample i, taken once the samples before it are written.
    float read(const DelayLine& line, int i) const { return ready ? at[i] : cubicReadAt(line, whole, fraction); }
};

// Each line's low-passed output feeds the other line; the dry mono sum enters on the left only,
// so the repeats alternate left, right, left...
inline void delaySample(PingPongDelay& d, float fb, float dm, float xl, float xr, float& l, float& r)
{
    d.lowpassLeft = flushTiny(d.lowpassLeft + (xl - d.lowpassLeft) * d.lowpassCoefficient);
    d.lowpassRight = flushTiny(d.lowpassRight + (xr - d.lowpassRight) * d.lowpassCoefficient);
    writeLine(d.left, d.lowpassRight * fb + 0.5f * (l + r));
    writeLine(d.right, d.lowpassLeft * fb);
    l = l + dm * xl;
    r = r + dm * xr;
}

// The comb lengths hold still within a call, so each comb reads at one distance all through it.
struct CombReads
{
    ReadsAhead ahead[numCombs];

    CombReads(const Reverb& rv, int n)
    {
        for (int j = 0; j < numCombs; ++j)
        {
            const DelayLine& comb = rv.combs[static_cast<size_t>(j)];
            ahead[j] = ReadsAhead(comb, limitToLine(comb, rv.lengths[j]), n);
        }
    }
};

inline void reverbSample(Reverb& rv, const CombReads& reads, int i, float rm, float& l, float& r)
{
    const float al = 0.5f * allpass(rv.allpasses[1], allpass(rv.allpasses[0], l));
    const float ar = 0.5f * allpass(rv.allpasses[3], allpass(rv.allpasses[2], r));

    float d[numCombs];
    for (int j = 0; j < numCombs; ++j)
    {
        const float y = reads.ahead[j].read(rv.combs[static_cast<size_t>(j)], i);
        rv.dampingStates[j] = flushTiny(rv.dampingStates[j] + (y - rv.dampingStates[j]) * rv.dampingCoefficient);
        d[j] = rv.dampingStates[j];
    }
    // Householder feedback matrix I - (2/8) 1 1^T on the gained outputs: lossless, so the decay
    // time comes from the comb gains alone.
    float sum = 0.0f;
    for (int j = 0; j < numCombs; ++j)
        sum += rv.gains[j] * d[j];
    const float v = 0.25f * sum;
    for (int j = 0; j < numCombs; ++j)
        writeLine(rv.combs[static_cast<size_t>(j)], rv.gains[j] * d[j] - v + ((j & 1) == 0 ? al : ar));

    l = l + 0.5f * (d[0] - d[2] + d[4] - d[6]) * rm;
    r = r + 0.5f * (d[1] - d[3] + d[5] - d[7]) * rm;
}

// Every line of the effects, in a fixed order, with whether it is one of the chorus's: those take
// in only the samples the chorus runs for, every other line all of a pass's samples.
template <typename Engine, typename Visit>
void forEachLine(Engine& engine, Visit&& visit)
{
    visit(engine.chorus.left, true);
    visit(engine.chorus.right, true);
    visit(engine.delay.left, false);
    visit(engine.delay.right, false);
    for (auto& allpass : engine.reverb.allpasses)
        visit(allpass.line, false);
    for (auto& comb : engine.reverb.combs)
        visit(comb, false);
}

// After a pass of n samples whose chorus ran for `chorusWrites` of them.
void countZerosWritten(SynthEngine& engine, int n, int chorusWrites)
{
    forEachLine(engine, [&](DelayLine& line, bool chorusLine) {
        countZeroWrites(line, static_cast<size_t>(chorusLine ? chorusWrites : n));
    });
}

// n steps of a smoother; one whose step leaves it unchanged stays so.
void stepSmootherTimes(Smoother& s, int n)
{
    for (int i = 0; i < n; ++i)
    {
        const float before = s.current;
        if (stepSmoother(s) == before)
            return;
    }
}

void advanceLine(DelayLine& line, size_t n)
{
    line.writePosition += n;
    while (line.writePosition >= line.samples.size())
        line.writePosition -= line.samples.size();
}
} // namespace

float softClip(float x)
{
    const float a = std::fabs(x);
    if (a <= 0.85f)
        return x;
    constexpr float h = 1.0f - 0.85f;
    const float y = 0.85f + h * saturate((a - 0.85f) / h);
    return x < 0.0f ? -y : y;
}

double effectsTailSeconds(const SynthParams& params)
{
    const double delay = static_cast<double>(params.delayTime) * 0.001;
    const double decay = static_cast<double>(params.reverbDecay);
    const double eightRepeats = delay * 8.0 + decay;
    // Each repeat has passed the feedback gain once more than the one before. The lines' 5 kHz
    // low-pass takes next to nothing from a low note, so only the gain counts: the repeats fall
    // by 60 dB after ln(1000) / ln(1 / fb) passes, and the reverb rings on after the last.
    const double fb = delayFeedbackGain(params);
    const double passes = fb > 0.0 ? std::log(1000.0) / -std::log(fb) : 0.0;
    const double echoes = delay * (1.0 + passes) + decay;
    return std::min(longestTailSeconds, std::max(eightRepeats, echoes));
}

void applyEffects(SynthEngine& engine, float* left, float* right, int n)
{
    const SynthParams& params = engine.params;
    Smoother* fx = engine.effectSmoothers;
    tuneReverb(engine.reverb, fx[smoothReverbSize].current, params.reverbDecay, params.reverbDamping);
    const float fb = delayFeedbackGain(params);
    const float depthFactor = 5.0f * params.chorusDepth;
    const CombReads reads(engine.reverb, n);
    // A delay time that holds still reads at one distance all through the call.
    Smoother& time = fx[smoothDelayTime];
    const bool steadyTime = smootherSettled(time);
    const ReadsAhead delayLeft =
        steadyTime ? ReadsAhead(engine.delay.left, limitToLine(engine.delay.left, time.current), n) : ReadsAhead();
    const ReadsAhead delayRight =
        steadyTime ? ReadsAhead(engine.delay.right, limitToLine(engine.delay.right, time.current), n) : ReadsAhead();

    int chorusWrites = 0;
    for (int i = 0; i < n; ++i)
    {
        float l = left[i];
        float r = right[i];
        const float cm = stepSmoother(fx[smoothChorusMix]);
        const float dm = stepSmoother(fx[smoothDelayMix]);
        const float t = stepSmoother(time);
        const float rm = stepSmoother(fx[smoothReverbMix]);
        stepSmoother(fx[smoothReverbSize]);
        const float g = stepSmoother(fx[smoothMasterGain]);

        if (cm > chorusBypassMix)
        {
            chorusSample(engine.chorus, params, depthFactor, cm, l, r);
            ++chorusWrites;
        }
        PingPongDelay& delay = engine.delay;
        const float xl = delayLeft.ready ? delayLeft.at[i] : cubicRead(delay.left, limitToLine(delay.left, t));
        const float xr = delayRight.ready ? delayRight.at[i] : cubicRead(delay.right, limitToLine(delay.right, t));
        delaySample(delay, fb, dm, xl, xr, l, r);
        reverbSample(engine.reverb, reads, i, rm, l, r);

        left[i] = softClip(l * g);
        right[i] = softClip(r * g);
    }
    countZerosWritten(engine, n, chorusWrites);
}

bool effectsHoldOnlyZeros(const SynthEngine& engine)
{
    bool zeros = engine.delay.lowpassLeft == 0.0f && engine.delay.lowpassRight == 0.0f;
    for (const float state : engine.reverb.dampingStates)
        zeros = zeros && state == 0.0f;
    forEachLine(engine, [&](const DelayLine& line, bool) { zeros = zeros && holdsOnlyZeros(line); });
    return zeros;
}

void applyEffectsToSilence(SynthEngine& engine, float* left, float* right, int n)
{
    // Zeros in give zeros everywhere: the reads, the filter states, the writes and the output
    // (the dry signal is a +0, to which the wet paths add zeros). What moves is what moves
    // regardless of the signal, in the same steps as applyEffects takes.
    const SynthParams& params = engine.params;
    Smoother* fx = engine.effectSmoothers;
    tuneReverb(engine.reverb, fx[smoothReverbSize].current, params.reverbDecay, params.reverbDamping);
    Chorus& chorus = engine.chorus;
    const float chorusStep = params.chorusRate / chorus.sampleRate;
    int chorusSamples = 0;
    for (int i = 0; i < n; ++i)
    {
        const float before = fx[smoothChorusMix].current;
        const float cm = stepSmoother(fx[smoothChorusMix]);
        // A mix whose step leaves it unchanged stays there: this and every later sample alike.
        const int samples = cm == before ? n - i : 1;
        if (cm > chorusBypassMix)
            for (int k = 0; k < samples; ++k, ++chorusSamples)
                advanceChorus(chorus, chorusStep);
        if (samples > 1)
            break;
    }
    for (const int k : { smoothDelayMix, smoothDelayTime, smoothReverbMix, smoothReverbSize, smoothMasterGain })
        stepSmootherTimes(fx[k], n);
    forEachLine(engine, [&](DelayLine& line, bool chorusLine) {
        advanceLine(line, static_cast<size_t>(chorusLine ? chorusSamples : n));
    });
    std::fill_n(left, n, 0.0f);
    std::fill_n(right, n, 0.0f);
}
} // namespace corvane

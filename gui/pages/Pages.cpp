/*
 * Builders for the editor's pages, each filling a PageSlot through the PageSections helpers. Each
 * page gets a display at the top left, then titled knob sections in the right column. The sections
 * are stacked from y 0 by passing each makeSection's return value into the next call. The
 * oscillator, filter and LFO pages put a selector row under a display of height 338. The envelope
 * and effects pages have no selector row, so their displays fill the 372-pixel height. Parameter
 * ids come from the shared id tables or as literal strings, which must match ids in the
 * processor's parameter tree.
 */
#include "gui/pages/Pages.h"

#include "gui/displays/EnvDisplay.h"
#include "gui/displays/FilterDisplay.h"
#include "gui/displays/FxDisplay.h"
#include "gui/displays/LfoDisplay.h"
#include "gui/displays/OscDisplay.h"
#include "gui/pages/PageSections.h"
#include "gui/widgets/Segmented.h"
#include "gui/widgets/ToggleChip.h"
#include "processor/ParameterIds.h"

namespace corvane::gui
{
namespace
{
// The selector row under a display.
constexpr int selectorY = 346;
// The display above ends at 338, leaving an 8-pixel gap; the row then ends at 346 + 26 = 372, the
// page's full height.
constexpr int selectorHeight = 26;
} // namespace

void buildOscPage(const PageContext& context, PageSlot& slot, int oscIndex)
{
    // Index 0 picks oscillator 1's ids and any other index picks oscillator 2's; the section title
    // adds one, giving "OSC 1" or "OSC 2".
    const auto& ids = oscIndex == 0 ? osc1ParamIds : osc2ParamIds;
    placeDisplay(slot, std::make_unique<OscDisplay>(context.parameters, context.theme, ids, oscIndex),
                 displayHeightAboveSelectors);
    // The labels are given in the order the segments appear, one per choice of the wave parameter.
    addSelector(context, slot, ids.wave, Role::Osc, { "SAW", "PULSE", "TRI", "SINE" },
                { 0, selectorY, displayWidth, selectorHeight });

    // Two rows of four knobs; the returned y is where the MIX section starts.
    const float y = makeSection(
        context, slot, 0.0f, "OSC " + juce::String(oscIndex + 1), Role::Osc,
        { { { ids.octave, "OCTAVE" }, { ids.semitone, "SEMI" }, { ids.fine, "FINE" }, { ids.level, "LEVEL" } },
          { { ids.pulseWidth, "PW" }, { ids.unison, "UNISON" }, { ids.detune, "DETUNE" }, { ids.spread, "SPREAD" } } });
    // Both oscillator pages carry the sub and noise levels.
    makeSection(context, slot, y, "MIX", Role::Osc, { { { "sub", "SUB" }, { "noise", "NOISE" } } });
}

void buildFilterPage(const PageContext& context, PageSlot& slot)
{
    placeDisplay(slot, std::make_unique<FilterDisplay>(context.parameters, context.theme), displayHeightAboveSelectors);
    addSelector(context, slot, "f_type", Role::Filter, { "LP 24", "LP 12", "BP 12", "HP 12" },
                { 0, selectorY, displayWidth, selectorHeight });
    // Two rows of three knobs; as the page's only section, its returned y is not needed.
    makeSection(context, slot, 0.0f, "FILTER", Role::Filter,
                { { { "cutoff", "CUTOFF" }, { "res", "RES" }, { "drive", "DRIVE" } },
                  { { "f_env", "ENV AMT" }, { "keytrk", "KEY TRACK" }, { "vel_cut", "VELOCITY" } } });
}

void buildEnvelopePage(const PageContext& context, PageSlot& slot)
{
    // With no selector row, the display takes the whole page height.
    placeDisplay(slot, std::make_unique<EnvDisplay>(context.parameters, context.theme), pageHeight);
    float y = makeSection(context, slot, 0.0f, "AMP ENVELOPE", Role::Env,
                          { { { ampEnvParamIds.attack, "ATTACK" },
                              { ampEnvParamIds.decay, "DECAY" },
                              { ampEnvParamIds.sustain, "SUSTAIN" },
                              { ampEnvParamIds.release, "RELEASE" } } });
    y = makeSection(context, slot, y, "FILTER ENVELOPE", Role::Env,
                    { { { filterEnvParamIds.attack, "ATTACK" },
                        { filterEnvParamIds.decay, "DECAY" },
                        { filterEnvParamIds.sustain, "SUSTAIN" },
                        { filterEnvParamIds.release, "RELEASE" } } });
    // "vel_cut" is also bound on the filter page, so two knobs drive the same parameter.
    makeSection(context, slot, y, "VELOCITY", Role::Env, { { { "vel_amp", "TO AMP" }, { "vel_cut", "TO CUTOFF" } } });
}

void buildLfoPage(const PageContext& context, PageSlot& slot)
{
    placeDisplay(slot, std::make_unique<LfoDisplay>(context.parameters, context.theme), displayHeightAboveSelectors);
    // The selector is narrowed to 328 to leave room for the retrigger chip in the same row.
    addSelector(context, slot, "lfo_wave", Role::Lfo, { "SINE", "TRI", "SAW", "SQR", "S&H" },
                { 0, selectorY, 328, selectorHeight });

    auto* retrigger = dynamic_cast<juce::AudioParameterBool*>(context.parameters.getParameter("lfo_retrig"));
    jassert(retrigger != nullptr);
    auto chip = std::make_unique<ToggleChip>(*retrigger, context.theme, Role::Lfo, "RETRIG");
    // The chip starts 8 pixels after the selector and ends at 336 + 76 = 412, the display column's
    // right edge.
    chip->setBounds(336, selectorY, 76, selectorHeight);
    slot.page.addAndMakeVisible(*chip);
    slot.children.push_back(std::move(chip));

    const float y = makeSection(
        context, slot, 0.0f, "LFO", Role::Lfo,
        { { { "lfo_rate", "RATE" }, { "lfo_pitch", "TO PITCH" }, { "lfo_cut", "TO CUTOFF" }, { "lfo_pw", "TO PW" } } });

    // The voice mode sits in the VOICE section, above its knobs.
    auto* mode = dynamic_cast<juce::AudioParameterChoice*>(context.parameters.getParameter("mode"));
    jassert(mode != nullptr);
    auto modeSelector = std::make_unique<Segmented>(*mode, context.theme, Role::Lfo,
                                                    juce::StringArray { "POLY", "MONO LEGATO" });
    // The raw pointer is kept before ownership moves into slot.children. makeSection then makes
    // the selector a child of the VOICE frame, places it at (12, 26) and moves the knob rows down
    // to 60.
    auto* extra = modeSelector.get();
    slot.children.push_back(std::move(modeSelector));
    makeSection(context, slot, y, "VOICE", Role::Lfo, { { { "glide", "GLIDE" }, { "bend", "BEND" } } }, extra);
}

void buildEffectsPage(const PageContext& context, PageSlot& slot)
{
    // Like the envelope page, the display spans the full page height because there is no selector
    // row.
    placeDisplay(slot, std::make_unique<FxDisplay>(context.parameters, context.theme), pageHeight);
    float y = makeSection(context, slot, 0.0f, "CHORUS", Role::Fx,
                          { { { "ch_mix", "MIX" }, { "ch_rate", "RATE" }, { "ch_depth", "DEPTH" } } });
    y = makeSection(context, slot, y, "DELAY", Role::Fx,
                    { { { "dl_mix", "MIX" }, { "dl_time", "TIME" }, { "dl_fb", "FEEDBACK" } } });
    makeSection(context, slot, y, "REVERB", Role::Fx,
                { { { "rv_mix", "MIX" }, { "rv_size", "SIZE" }, { "rv_decay", "DECAY" }, { "rv_damp", "DAMPING" } } });
}
} // namespace corvane::gui

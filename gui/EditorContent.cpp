/*
 * Builds the fixed 900 x 560 content that the editor scales. It holds six navigation tiles, each
 * showing one page, plus the perform strip, the preset bar, three pills and a preset browser that
 * takes the place of the tiles and pages while it is shown. The chosen page is written to
 * processor.focus and read back on construction. Parameter changes from any thread only schedule
 * an async update, and that update refreshes the tile subtitles and the mode pill. Preset-state
 * callbacks are likewise pushed onto the message thread before the preset views are touched. The
 * destructor detaches the callback, the pending update and the listeners.
 */
#include "gui/EditorContent.h"

#include "gui/TileSummaries.h"
#include "gui/look/ThemePainting.h"
#include "gui/look/Typefaces.h"
#include "gui/pages/Pages.h"
#include "gui/pages/PerformStrip.h"
#include "presets/PresetFilter.h"
#include "presets/PresetStepping.h"
#include "processor/CorvaneTesselProcessor.h"

#include <algorithm>

namespace corvane
{
namespace
{
// Indexed by page slot, in the order of the build calls below, so pages must not outnumber these
// six entries.
constexpr const char* tileTitles[] { "OSC 1", "OSC 2", "FILTER", "ENVELOPES", "LFO", "EFFECTS" };
constexpr gui::Role tileRoles[] { gui::Role::Osc, gui::Role::Osc, gui::Role::Filter,
                                  gui::Role::Env, gui::Role::Lfo, gui::Role::Fx };
// The parameters the tile subtitles and the voice-mode pill show.
constexpr const char* summaryIds[] { "o1_wave", "o1_uni",   "o2_wave",  "o2_uni", "f_type",
                                     "cutoff",  "lfo_wave", "lfo_rate", "mode" };

// The colour of a pill whose text colour never changes. The presets pill instead switches to the
// first accent while the browser is open.
gui::Rgb plainText(const gui::Palette& p)
{
    return p.text;
}
} // namespace

EditorContent::EditorContent(CorvaneTesselProcessor& p, gui::ThemeSource& themeSource)
    : processor(p),
      theme(themeSource),
      performStrip(themeSource),
      voiceModePill("POLY" + gui::arrowMark, themeSource, plainText, [this] { toggleVoiceMode(); }),
      presetBar(
          p, themeSource, [this] { setBrowserVisible(true); }, [this](int step) { stepPreset(step); }),
      presetsPill(
          "PRESETS", themeSource,
          [this](const gui::Palette& palette) { return browserVisible ? palette.accents[0] : palette.text; },
          [this] { toggleBrowser(); }),
      initPill("INIT", themeSource, plainText, [this] { loadInitPreset(); }),
      browser(p, themeSource, [this] { setBrowserVisible(false); })
{
    performStrip.setHeading("PERFORM", gui::Role::Perform);
    performStrip.dark = true;

    for (size_t i = 0; i < pages.size(); ++i)
    {
        auto& slot = pages[i];
        slot.tile = std::make_unique<gui::NavTile>(tileTitles[i], juce::String(), theme, tileRoles[i],
                                                   [this, i] { selectPage(static_cast<int>(i)); });
        addAndMakeVisible(*slot.tile);
        // The page itself lets clicks fall through, while its child controls still receive them.
        slot.page.setInterceptsMouseClicks(false, true);
        addChildComponent(slot.page);
    }

    const gui::PageContext context { processor.parameters, theme };
    gui::buildOscPage(context, pages[0], 0);
    gui::buildOscPage(context, pages[1], 1);
    gui::buildFilterPage(context, pages[2]);
    gui::buildEnvelopePage(context, pages[3]);
    gui::buildLfoPage(context, pages[4]);
    gui::buildEffectsPage(context, pages[5]);

    addAndMakeVisible(performStrip);
    performKnobs = gui::createPerformKnobs(processor.parameters, theme, performStrip);

    addAndMakeVisible(voiceModePill);
    addAndMakeVisible(presetBar);
    addAndMakeVisible(presetsPill);
    addAndMakeVisible(initPill);
    addChildComponent(browser);

    processor.presetStateCallback = [this] { refreshPresetViews(); };
    for (const auto* id : summaryIds)
        processor.parameters.addParameterListener(id, this);

    refreshTileSummaries();
    // A stored focus outside the six pages is clamped, so 9 opens page 5.
    selectPage(std::clamp(processor.focus.load(), 0, 5));
    setSize(900, 560);
}

// The callback is cleared and the pending update cancelled first, so that neither can reach this
// object once it is gone.
EditorContent::~EditorContent()
{
    processor.presetStateCallback = nullptr;
    cancelPendingUpdate();
    for (const auto* id : summaryIds)
        processor.parameters.removeParameterListener(id, this);
}

// The backdrop never changes, while its diagonal gradient costs more than all the widgets on it:
// it is drawn once per pixel size and copied from then on.
void EditorContent::paint(juce::Graphics& g)
{
    gui::drawCachedImage(g, backdrop, getLocalBounds().toFloat(), false, juce::Image::RGB,
                         [this](juce::Graphics& bg) { paintBackdrop(bg); });
}

// The second half of the wordmark starts where the first half's measured width ends. The version
// is right-aligned under the combined width of both halves.
void EditorContent::paintBackdrop(juce::Graphics& g) const
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    g.setGradientFill(
        juce::ColourGradient(toColour(gui::palette.bgTop), 0.0f, 0.0f, toColour(gui::palette.bgBottom), w, h, false));
    g.fillRect(getLocalBounds());

    const auto light = gui::font(26.0f, gui::Face::Light);
    const auto bold = gui::font(26.0f, gui::Face::Bold);
    const juce::String first("corvane ");
    const juce::String second("tessel");
    const float w1 = gui::textWidth(light, first);
    const float w2 = gui::textWidth(bold, second);

    g.setColour(toColour(gui::palette.text));
    g.setFont(light);
    g.drawText(first, juce::Rectangle<float>(20.0f, 12.0f, 400.0f, 34.0f), juce::Justification::centredLeft, false);
    g.setColour(toColour(gui::palette.accents[0]));
    g.setFont(bold);
    g.drawText(second, juce::Rectangle<float>(20.0f + w1, 12.0f, std::max(0.0f, 400.0f - w1), 34.0f),
               juce::Justification::centredLeft, false);
    g.setColour(toColour(gui::palette.textDim));
    g.setFont(gui::font(9.0f, gui::Face::Regular));
    g.drawText(juce::String("v") + JucePlugin_VersionString, juce::Rectangle<float>(20.0f, 43.0f, w1 + w2, 12.0f),
               juce::Justification::centredRight, false);
}

// These are canvas coordinates, and the editor's transform does the scaling. Tile i sits at
// round(64 + 63.2 i), so tile 5 spans 380 to 436 and ends level with the pages' bottom edge at 64
// + 372.
void EditorContent::resized()
{
    for (size_t i = 0; i < pages.size(); ++i)
    {
        pages[i].tile->setBounds(16, juce::roundToInt(64.0f + 63.2f * static_cast<float>(i)), 120, 56);
        pages[i].page.setBounds(148, 64, 736, 372);
    }
    browser.setBounds(16, 64, 868, 372);
    performStrip.setBounds(16, 448, 868, 96);
    if (!performKnobs.empty())
        gui::layoutPerformKnobs(performKnobs, performStrip.getWidth());
    presetBar.setBounds(232, 16, 330, 28);
    presetsPill.setBounds(574, 18, juce::roundToInt(presetsPill.getPreferredWidth()), 24);
    initPill.setBounds(presetsPill.getRight() + 6, 18, juce::roundToInt(initPill.getPreferredWidth()), 24);
    const int modeWidth = juce::roundToInt(voiceModePill.getPreferredWidth());
    // Right-aligned to 884, which is the right edge of the browser and the strip (16 + 868).
    voiceModePill.setBounds(884 - modeWidth, 18, modeWidth, 24);
}

// This can be called off the message thread. It only schedules an update, and changes that arrive
// before the update runs collapse into one refresh.
void EditorContent::parameterChanged(const juce::String&, float)
{
    triggerAsyncUpdate();
}

void EditorContent::handleAsyncUpdate()
{
    refreshTileSummaries();
    // exchange clears the flag as it reads it, so each deferred request refreshes the preset views
    // once.
    if (presetViewsPending.exchange(false))
        refreshPresetViews();
}

// The focus is stored in the processor so that a reopened window returns to this page. While the
// browser is open the page stays hidden.
void EditorContent::selectPage(int index)
{
    currentPage = index;
    processor.focus = index;
    for (size_t t = 0; t < pages.size(); ++t)
    {
        const bool shown = static_cast<int>(t) == index;
        pages[t].tile->setSelected(shown);
        pages[t].page.setVisible(shown && !browserVisible);
    }
}

void EditorContent::setBrowserVisible(bool visible)
{
    browserVisible = visible;
    for (size_t t = 0; t < pages.size(); ++t)
    {
        pages[t].tile->setVisible(!visible);
        pages[t].page.setVisible(!visible && static_cast<int>(t) == currentPage);
    }
    // Shown, the browser rescans the user folder and focuses its search box.
    browser.setVisible(visible);
    // The presets pill's colour depends on browserVisible, so the pill must repaint.
    presetsPill.repaint();
}

void EditorContent::toggleBrowser()
{
    setBrowserVisible(!browserVisible);
}

// The id must name a parameter in the tree, and the value is read atomically.
float EditorContent::rawValue(const char* id) const
{
    const auto* value = processor.parameters.getRawParameterValue(id);
    jassert(value != nullptr);
    return value->load();
}

juce::String EditorContent::oscSummaryText(const char* waveId, const char* unisonId) const
{
    return gui::oscSummary(rawValue(waveId), rawValue(unisonId));
}

void EditorContent::refreshTileSummaries()
{
    pages[0].tile->setSummary(oscSummaryText("o1_wave", "o1_uni"));
    pages[1].tile->setSummary(oscSummaryText("o2_wave", "o2_uni"));
    pages[2].tile->setSummary(gui::filterSummary(rawValue("f_type"), rawValue("cutoff")));
    pages[3].tile->setSummary(gui::envelopeSummary());
    pages[4].tile->setSummary(gui::lfoSummary(rawValue("lfo_wave"), rawValue("lfo_rate")));
    pages[5].tile->setSummary(gui::effectsSummary());
    // An unchanged mode costs no repaint of the pill.
    if (const auto mode = gui::voiceModeText(rawValue("mode")); mode != voiceModePill.getText())
        voiceModePill.setText(mode);
    // The pills are laid out by their preferred widths, so a new mode text needs a new layout to
    // keep its pill right-aligned.
    resized();
}

void EditorContent::refreshPresetViews()
{
    // A host may restore the state on a thread of its own; components are touched only here.
    if (!juce::MessageManager::existsAndIsCurrentThread())
    {
        presetViewsPending = true;
        triggerAsyncUpdate();
        return;
    }
    presetBar.refresh();
    if (browserVisible)
        browser.refresh(false);
}

std::vector<const Preset*> EditorContent::browserResults() const
{
    return browser.results;
}

// Steps through the browser's current results when there are any, and otherwise through every
// preset under an empty filter. No preset from steppedPreset means nothing is applied.
void EditorContent::stepPreset(int step)
{
    auto list = browserResults();
    if (list.empty())
        list = presets::gatherPresets(processor.presetLibrary, presets::PresetFilter {}, {});
    if (const auto* preset = presets::steppedPreset(list, processor.currentPresetKey.load(), step))
        processor.applyPreset(*preset);
}

void EditorContent::loadInitPreset()
{
    if (const auto* preset = processor.presetLibrary.findByKey("factory/Hive Classic"))
        processor.applyPreset(*preset);
}

// A normalised value below 0.5 becomes 1 and anything else becomes 0. The gesture lets the host
// record this as one change. The summaries refresh at once rather than waiting for the listener's
// async update.
void EditorContent::toggleVoiceMode()
{
    auto* mode = processor.parameters.getParameter("mode");
    jassert(mode != nullptr);
    mode->beginChangeGesture();
    mode->setValueNotifyingHost(mode->getValue() < 0.5f ? 1.0f : 0.0f);
    mode->endChangeGesture();
    refreshTileSummaries();
}
} // namespace corvane

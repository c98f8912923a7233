#pragma once

#include "gui/PresetBar.h"
#include "gui/browser/Browser.h"
#include "gui/look/Theme.h"
#include "gui/pages/PageSlot.h"
#include "gui/widgets/Knob.h"
#include "gui/widgets/PillButton.h"
#include "gui/widgets/SectionFrame.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace corvane
{
class CorvaneTesselProcessor;
struct Preset;

// The whole user interface on its fixed 900 x 560 canvas: header row, page tiles, pages, PERFORM
// strip and preset browser. The window scales it as a whole; it never lays itself out for another
// size. Message thread only, except parameterChanged.
class EditorContent : public juce::Component,
                      public juce::AudioProcessorValueTreeState::Listener,
                      public juce::AsyncUpdater
{
public:
    EditorContent(CorvaneTesselProcessor& processor, gui::ThemeSource& theme);
    ~EditorContent() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void parameterChanged(const juce::String& parameterID, float newValue) override;
    void handleAsyncUpdate() override;

    // Shows page 0..5 and remembers it in the processor.
    void selectPage(int index);
    // Swaps the tiles and pages for the browser and back.
    void setBrowserVisible(bool visible);
    void toggleBrowser();
    void refreshTileSummaries();
    juce::String oscSummaryText(const char* waveId, const char* unisonId) const;
    // The processor's preset-state callback while this content exists.
    void refreshPresetViews();
    // Applies the previous (-1) or next (+1) preset of the browser's list, or of all presets.
    void stepPreset(int step);
    void loadInitPreset();
    void toggleVoiceMode();

    int getCurrentPage() const { return currentPage; }
    bool isBrowserVisible() const { return browserVisible; }
    const gui::PageSlot& pageSlot(int index) const { return pages[static_cast<size_t>(index)]; }
    const std::vector<std::unique_ptr<gui::Knob>>& getPerformKnobs() const { return performKnobs; }
    const gui::SectionFrame& getPerformStrip() const { return performStrip; }
    const gui::PillButton& getVoiceModePill() const { return voiceModePill; }
    const gui::PresetBar& getPresetBar() const { return presetBar; }
    const gui::PillButton& getPresetsPill() const { return presetsPill; }
    const gui::PillButton& getInitPill() const { return initPill; }
    gui::Browser& getBrowser() { return browser; }

private:
    // The presets the browser lists for its filter and search, copied before anything is applied.
    std::vector<const Preset*> browserResults() const;
    float rawValue(const char* id) const;
    // The gradient, the title and the version.
    void paintBackdrop(juce::Graphics& g) const;

    CorvaneTesselProcessor& processor;
    gui::ThemeSource& theme;
    int currentPage = 2;
    std::array<gui::PageSlot, 6> pages;
    gui::SectionFrame performStrip;
    std::vector<std::unique_ptr<gui::Knob>> performKnobs;
    gui::PillButton voiceModePill;
    gui::PresetBar presetBar;
    gui::PillButton presetsPill;
    gui::PillButton initPill;
    gui::Browser browser;
    bool browserVisible = false;
    // A preset-state notification that arrived off the message thread, handed to the next update.
    std::atomic<bool> presetViewsPending { false };
    // The backdrop as last drawn, at the device's pixel size.
    juce::Image backdrop;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EditorContent)
};
} // namespace corvane

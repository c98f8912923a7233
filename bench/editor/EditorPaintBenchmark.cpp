// Paints the whole editor window, as the window system would have it painted, into an image at
// each scale and prints the CPU time of this thread per full paint, for each page. One solid fill
// of the same image, the least any paint costs, is the floor beside it. Options: --quick (a few paints each, for CI),
// --only <state> (one state, e.g. under callgrind), --paints <n> (paints per figure).
#include "bench/ThreadCpuTime.h"
#include "gui/CorvaneTesselEditor.h"
#include "processor/CorvaneTesselProcessor.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using corvane::CorvaneTesselEditor;
using corvane::EditorContent;

using corvane::bench::threadCpuSeconds;

// What the editor shows while it is painted.
struct State
{
    const char* name;
    std::function<void(EditorContent&, corvane::CorvaneTesselProcessor&)> show;
};

void setPlain(corvane::CorvaneTesselProcessor& p, const char* id, float value)
{
    auto* parameter = p.parameters.getParameter(id);
    parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
}

// The pages at their defaults, then the displays at their most expensive: every unison voice
// drawn, every echo bar and the fastest, deepest chorus.
const std::vector<State> states {
    { "osc1", [](EditorContent& c, auto&) { c.selectPage(0); } },
    { "osc2", [](EditorContent& c, auto&) { c.selectPage(1); } },
    { "filter", [](EditorContent& c, auto&) { c.selectPage(2); } },
    { "envelopes", [](EditorContent& c, auto&) { c.selectPage(3); } },
    { "lfo", [](EditorContent& c, auto&) { c.selectPage(4); } },
    { "effects", [](EditorContent& c, auto&) { c.selectPage(5); } },
    { "osc1-8-voices",
      [](EditorContent& c, auto& p) {
          setPlain(p, "o1_uni", 8.0f);
          setPlain(p, "o1_detune", 100.0f);
          c.selectPage(0);
      } },
    { "effects-full",
      [](EditorContent& c, auto& p) {
          for (const char* mix : { "ch_mix", "dl_mix", "rv_mix", "ch_depth" })
              setPlain(p, mix, 1.0f);
          setPlain(p, "ch_rate", 5.0f);
          setPlain(p, "dl_time", 10.0f);
          setPlain(p, "dl_fb", 0.95f);
          c.selectPage(5);
      } },
    // The browser over the pages: its list of all presets, then the save-as form with its pills.
    { "browser", [](EditorContent& c, auto&) { c.setBrowserVisible(true); } },
    { "browser-form",
      [](EditorContent& c, auto&) {
          c.setBrowserVisible(true); // also when measured alone (--only)
          c.getBrowser().card.setMode(corvane::gui::PresetCard::saveAs);
      } },
};

constexpr float scales[] { 1.0f, 2.0f };

// CPU milliseconds per paint of `paint` into a fresh image of the window's size, after one paint
// that fills the caches (the knob bodies, the glyphs).
double msPerPaint(int width, int height, int paints, const std::function<void(juce::Graphics&)>& paint)
{
    juce::Image image(juce::Image::ARGB, width, height, true);
    {
        juce::Graphics g(image);
        paint(g);
    }
    const double start = threadCpuSeconds();
    for (int i = 0; i < paints; ++i)
    {
        juce::Graphics g(image);
        paint(g);
    }
    return (threadCpuSeconds() - start) * 1000.0 / paints;
}
} // namespace

int main(int argc, char** argv)
{
    int paints = 40;
    std::string only;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--quick") == 0)
            paints = 2;
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            only = argv[++i];
        else if (std::strcmp(argv[i], "--paints") == 0 && i + 1 < argc)
            paints = std::max(1, std::atoi(argv[++i]));
        else
        {
            std::fprintf(stderr, "usage: %s [--quick] [--only <state>] [--paints <n>]\n", argv[0]);
            return 2;
        }
    }

    juce::ScopedJuceInitialiser_GUI gui;
    const auto folder = juce::File::createTempFile("corvane-editor-bench");
    {
        corvane::CorvaneTesselProcessor processor(folder);
        CorvaneTesselEditor editor(processor);

        std::printf("%-14s %8s %12s %12s\n", "state", "scale", "ms/paint", "solid fill");
        for (const auto& state : states)
        {
            if (!only.empty() && only != state.name)
                continue;
            state.show(editor.getContent(), processor);
            for (const float scale : scales)
            {
                editor.setSize(juce::roundToInt(900.0f * scale), juce::roundToInt(560.0f * scale));
                const int w = editor.getWidth();
                const int h = editor.getHeight();
                const double ms = msPerPaint(w, h, paints,
                                             [&](juce::Graphics& g) { editor.paintEntireComponent(g, true); });
                const double floor = msPerPaint(w, h, paints,
                                                [](juce::Graphics& g) { g.fillAll(juce::Colours::darkgrey); });
                std::printf("%-14s %8.1f %12.2f %12.2f\n", state.name, static_cast<double>(scale), ms, floor);
            }
        }
    }
    folder.deleteRecursively();
    return 0;
}

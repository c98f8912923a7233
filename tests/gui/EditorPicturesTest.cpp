#include "gui/CorvaneTesselEditor.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::gui::testing;

// Writes the whole editor on each of its six pages at scale 1, and one page at scale 1.5, under
// <build>/editor-pictures, for a reviewer to open.
namespace
{
const char* const pageNames[] { "osc1", "osc2", "filter", "envelopes", "lfo", "effects" };
} // namespace

TEST(EditorPictures, EveryPageAtScaleOneAndTheFirstPageInAWindowOneAndAHalfTimesAsWide)
{
    ProcessorFixture fixture;
    CorvaneTesselEditor editor(*fixture.processor);
    auto& content = editor.getContent();
    for (int page = 0; page < 6; ++page)
    {
        content.selectPage(page);
        savePicture(paintComponent(editor), juce::String("page-") + juce::String(page) + "-" + pageNames[page],
                    "editor-pictures");
    }
    content.selectPage(0);
    editor.setSize(1350, 840);
    savePicture(paintComponent(editor), "page-0-osc1-window-1350", "editor-pictures");
}

// The pages whose displays a user shapes, in the states that show their curves at full stretch.
TEST(EditorPictures, DisplayPagesAtTheirExtremes)
{
    ProcessorFixture fixture;
    CorvaneTesselEditor editor(*fixture.processor);
    auto& content = editor.getContent();
    const auto save = [&](int page, const juce::String& state) {
        content.selectPage(page);
        corvane::testing::pumpMessages(); // the tile subtitles follow the values asynchronously
        savePicture(paintComponent(editor),
                    juce::String("page-") + juce::String(page) + "-" + pageNames[page] + "-" + state,
                    "editor-pictures");
    };

    const char* const types[] { "ladder", "lp12", "bp12", "hp12" };
    fixture.setPlain("res", 0.95f);
    for (int type = 0; type < 4; ++type)
    {
        fixture.setPlain("f_type", static_cast<float>(type));
        save(2, juce::String(types[type]) + "-resonance-95");
    }

    fixture.setPlain("aenv_a", 5000.0f);
    fixture.setPlain("aenv_r", 10.0f);
    fixture.setPlain("fenv_a", 2000.0f);
    fixture.setPlain("fenv_r", 5.0f);
    save(3, "long-attack-short-release");
    editor.setSize(1350, 840);
    save(3, "long-attack-short-release-window-1350");
    editor.setSize(900, 560);

    for (const char* mix : { "ch_mix", "dl_mix", "rv_mix" })
        fixture.setPlain(mix, 1.0f);
    save(5, "every-effect-at-full-mix");
}

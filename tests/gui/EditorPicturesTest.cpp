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

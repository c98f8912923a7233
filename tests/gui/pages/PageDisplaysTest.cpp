/*
 * Tests the displays as they sit inside a full editor. A drag on a display must move the knobs of
 * the same parameter, both on its page and in the PERFORM strip. A knob turn must reach the page's
 * display as one later repaint. Closing the editor mid-drag must end every gesture. The fixture
 * builds a whole editor on the shared processor, and its helpers fetch a page's display by type
 * and collect knobs by parameter id.
 */
#include "gui/CorvaneTesselEditor.h"
#include "gui/displays/EnvDisplay.h"
#include "gui/displays/FilterDisplay.h"
#include "gui/widgets/Knob.h"
#include "tests/gui/displays/DisplayTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace corvane;
using namespace corvane::gui;
using namespace corvane::gui::testing;
using corvane::testing::pumpMessages;

// The displays in their places on the pages: they and every knob of the same parameter agree.
namespace
{
struct PageDisplaysTest : DisplayTest
{
    // Resetting this pointer is how the close-mid-drag test closes the editor.
    std::unique_ptr<CorvaneTesselEditor> editor = std::make_unique<CorvaneTesselEditor>(*fixture.processor);

    EditorContent& content() { return editor->getContent(); }

    template <typename Display>
    Display& displayOn(int page)
    {
        // Selects the page first, then throws if its display is not of the requested type, rather
        // than returning a reference through a null pointer.
        content().selectPage(page);
        auto* display = dynamic_cast<Display*>(content().pageSlot(page).display.get());
        if (display == nullptr)
            throw std::runtime_error("no such display on page " + std::to_string(page));
        return *display;
    }

    // Every knob in the editor bound to the parameter: on its page and in the PERFORM strip.
    std::vector<Knob*> knobsOf(const char* id)
    {
        std::vector<Knob*> found;
        // Walks the whole component tree depth first from the content, so knobs inside section
        // frames and the strip are found. The std::function lets the lambda call itself.
        std::function<void(juce::Component&)> visit = [&](juce::Component& c) {
            if (auto* knob = dynamic_cast<Knob*>(&c); knob != nullptr && knob->getParameter().paramID == id)
                found.push_back(knob);
            for (auto* child : c.getChildren())
                visit(*child);
        };
        visit(content());
        return found;
    }
};
} // namespace

TEST_F(PageDisplaysTest, DraggingTheFilterHandleMovesTheCutoffAndResonanceKnobsOnThePageAndTheStrip)
{
    auto& filter = displayOn<FilterDisplay>(2);
    // Pumps pending messages before counting, so repaints queued while the editor was built are
    // not counted.
    pumpMessages();
    std::vector<RepaintCounter*> counters;
    for (const char* id : { "cutoff", "res" })
    {
        const auto knobs = knobsOf(id);
        // Two knobs each for cutoff and res give four counters.
        ASSERT_EQ(knobs.size(), 2u) << id << ": one on the FILTER page, one in the PERFORM strip";
        for (auto* knob : knobs)
            counters.push_back(&countRepaints(*knob));
    }
    press(filter, { 300.0f, 100.0f });
    dragTo(filter, { 320.0f, 90.0f });
    release(filter, { 320.0f, 90.0f });
    for (auto* counter : counters)
        EXPECT_GE(counter->count, 1);
    // The handle ends at x 320, and the expected cutoff is 20 × 1000^(306/384). That is 306/384 of
    // the way along a log scale from 20 to 20000, within 1 Hz.
    EXPECT_NEAR(fixture.plain("cutoff"), 20.0f * std::pow(1000.0f, 306.0f / 384.0f), 1.0f);
    EXPECT_TRUE(gesturesClosed());
}

TEST_F(PageDisplaysTest, TurningAKnobRepaintsItsPagesDisplayOnceLater)
{
    const struct
    {
        int page;
        const char* id;
    } cases[] { { 2, "res" }, { 3, "fenv_s" }, { 5, "rv_mix" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        content().selectPage(c.page);
        auto& display = *content().pageSlot(c.page).display;
        pumpMessages();
        auto& repaints = countRepaints(display);
        auto* knob = knobsOf(c.id).front();
        knob->mouseDown(mouseEvent(*knob, { 31.0f, 40.0f }, leftButton()));
        // Nineteen drag events, from y 38 down to 2 in steps of 2, must still produce no repaint
        // until the queue is pumped and exactly one after.
        for (float y = 38.0f; y > 0.0f; y -= 2.0f)
            knob->mouseDrag(mouseEvent(*knob, { 31.0f, y }, leftButton()));
        knob->mouseUp(mouseEvent(*knob, { 31.0f, 0.0f }, juce::ModifierKeys()));
        EXPECT_EQ(repaints.count, 0);
        pumpMessages();
        EXPECT_EQ(repaints.count, 1);
    }
}

TEST_F(PageDisplaysTest, ClosingTheEditorMidDragLeavesNoGestureOpen)
{
    const struct
    {
        const char* name;
        std::function<void(PageDisplaysTest&)> startDrag;
        int begun;
    } cases[] {
        { "filter handle",
          [](PageDisplaysTest& t) {
              auto& filter = t.displayOn<FilterDisplay>(2);
              press(filter, { 200.0f, 150.0f });
              dragTo(filter, { 260.0f, 120.0f });
          },
          2 },
        { "envelope decay dot",
          [](PageDisplaysTest& t) {
              auto& env = t.displayOn<EnvDisplay>(3);
              const auto dot = env.dotPosition({ 0, 1 });
              press(env, dot);
              dragTo(env, dot.translated(10.0f, 30.0f));
          },
          2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh editor. Assigning it destroys the previous editor before the log
        // is cleared, so only this case's begins are counted.
        editor = std::make_unique<CorvaneTesselEditor>(*fixture.processor);
        log.clear();
        c.startDrag(*this);
        // Both drags must have opened two gestures, so the check after the reset is not met
        // trivially.
        EXPECT_EQ(log.count('b'), c.begun);
        editor.reset();
        EXPECT_TRUE(gesturesClosed());
    }
}

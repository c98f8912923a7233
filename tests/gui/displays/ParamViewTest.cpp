/*
 * Tests ParamView, which listens to a set of parameters, repaints asynchronously on the message
 * thread and sends parameter changes and host gestures. The fixture's view watches cutoff, res and
 * o1_oct. The gesture log kept by DisplayTest records events as letters, b to begin, s to set and
 * e to end, and the tests compare those letters as strings.
 */
#include "gui/displays/ParamView.h"
#include "tests/gui/displays/DisplayTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace corvane::gui;
using namespace corvane::gui::testing;
using corvane::testing::pumpMessages;

namespace
{
struct ParamViewTest : DisplayTest
{
    // The view is held in a unique_ptr so the destruction test can delete it while a gesture is
    // open.
    std::unique_ptr<ParamView> view =
        std::make_unique<ParamView>(tree(), theme, std::vector<juce::String> { "cutoff", "res", "o1_oct" });
};
} // namespace

TEST_F(ParamViewTest, ChangesFromAnyThreadRepaintOnceOnTheMessageThread)
{
    // Drains messages queued during construction, so only the changes below can count as repaints.
    pumpMessages();
    auto& repaints = countRepaints(*view);
    // A hundred writes from a second thread, then one from this thread, must fold into a single
    // repaint, and none may happen before the queue is pumped.
    std::thread audio([this] {
        for (int i = 0; i < 100; ++i)
            fixture.setPlain("cutoff", 100.0f + static_cast<float>(i));
    });
    audio.join();
    fixture.setPlain("res", 0.9f);
    EXPECT_EQ(repaints.count, 0) << "nothing is painted before the message loop runs";
    pumpMessages();
    EXPECT_EQ(repaints.count, 1);

    // drive is not among the watched ids, so changing it queues nothing.
    fixture.setPlain("drive", 12.0f);
    pumpMessages();
    EXPECT_EQ(repaints.count, 1) << "a parameter the view does not draw";
}

TEST_F(ParamViewTest, SetParameterSnapsAndClampsInsideTheCallersGesture)
{
    // cutoff clamps to 20 through 20000 and res to its top of 1. o1_oct snaps 1.4 to 1 and clamps
    // -99 to -3.
    const struct
    {
        const char* id;
        float requested, expected;
    } cases[] {
        { "cutoff", 1.0e9f, 20000.0f }, { "cutoff", -5.0f, 20.0f }, { "res", 0.5f, 0.5f },
        { "res", 7.0f, 1.0f },          { "o1_oct", 1.4f, 1.0f },   { "o1_oct", -99.0f, -3.0f },
    };
    auto& repaints = countRepaints(*view);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.requested));
        // Each case starts from an empty log and zero repaints, so its single s and single repaint
        // are its own.
        log.clear();
        repaints.count = 0;
        view->setParameter(c.id, c.requested);
        EXPECT_FLOAT_EQ(fixture.plain(c.id), c.expected);
        // setParameter sends only the set; beginning and ending the gesture is left to the caller.
        EXPECT_EQ(log.kinds(), "s") << "the caller owns the gesture";
        EXPECT_EQ(repaints.count, 1) << "the view repaints at once";
    }
}

TEST_F(ParamViewTest, GesturesNeverNest)
{
    view->beginGestures({ "cutoff", "res" });
    // A second begin first ends every open gesture. So cutoff gets b then e, and res gets b, e and
    // its new b. Once endGestures closes res there are three e in all.
    view->beginGestures({ "res" });
    EXPECT_EQ(kindsFor("cutoff"), "be");
    EXPECT_EQ(kindsFor("res"), "beb");
    EXPECT_TRUE(view->hasOpenGestures());
    view->endGestures();
    EXPECT_FALSE(view->hasOpenGestures());
    EXPECT_TRUE(gesturesClosed());
    view->endGestures();
    EXPECT_EQ(log.count('e'), 3) << "ending twice sends nothing more";
}

TEST_F(ParamViewTest, ResetJoinsAnOpenGestureOrMakesItsOwn)
{
    fixture.setPlain("cutoff", 300.0f);
    fixture.setPlain("res", 0.9f);
    log.clear();
    view->beginGestures({ "cutoff" });
    // Cutoff already has an open gesture, so the reset only adds a set to it. Res has none and
    // gets a complete begin, set and end of its own. The defaults expected are about 1800 for
    // cutoff and 0.25 for res.
    view->resetToDefaults({ "cutoff", "res" });
    EXPECT_EQ(kindsFor("cutoff"), "bs");
    EXPECT_EQ(kindsFor("res"), "bse");
    view->endGestures();
    EXPECT_TRUE(gesturesClosed());
    EXPECT_NEAR(fixture.plain("cutoff"), 1800.0f, 0.5f);
    EXPECT_FLOAT_EQ(fixture.plain("res"), 0.25f);
}

TEST_F(ParamViewTest, DestroyingTheViewMidGestureEndsItAndStopsListening)
{
    view->beginGestures({ "cutoff", "res" });
    view->setParameter("cutoff", 500.0f);
    // Destroying the view must end its open gestures. The later change must then find no listener
    // of the view left to call.
    view.reset();
    EXPECT_TRUE(gesturesClosed());
    fixture.setPlain("cutoff", 700.0f); // would reach a destroyed listener
    pumpMessages();
}

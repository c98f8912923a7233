/*
 * Tests the plugin editor window through a ProcessorFixture: each test opens a CorvaneTesselEditor
 * from the processor and checks it. The cases show a canvas whose bounds stay 900 by 560, scaled
 * by the window width over 900, with widths held between 675 and 1800, so scales run from 0.75 to
 * 2. They also cover the scale written back to the processor's uiScale, the aspect ratio kept by
 * the constrainer, and how long the shared typefaces live.
 */
#include "gui/CorvaneTesselEditor.h"

#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::gui::testing;

namespace
{
struct WindowTest : ::testing::Test
{
    ProcessorFixture fixture;

    // The editor is checked to be the designed class, then released from the generic pointer
    // before the typed pointer takes it, so exactly one pointer owns it; a failed cast returns
    // null.
    std::unique_ptr<CorvaneTesselEditor> open()
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor(fixture->createEditor());
        auto* ours = dynamic_cast<CorvaneTesselEditor*>(editor.get());
        EXPECT_NE(ours, nullptr) << "the processor opens the designed window";
        editor.release();
        return std::unique_ptr<CorvaneTesselEditor>(ours);
    }
};
} // namespace

TEST_F(WindowTest, OpensAtTheStoredScaleHeldToItsLimits)
{
    // Each row gives the stored scale, the expected window size and the scale written back. For
    // example, 0.5 rises to 0.75 (675 by 420), and 1.2505 gives width 1125, so 1125 / 900 writes
    // 1.25.
    const struct
    {
        float stored;
        int width, height;
        float written;
    } cases[] {
        { 1.0f, 900, 560, 1.0f },      { 1.3f, 1170, 728, 1.3f },  { 0.5f, 675, 420, 0.75f },
        { 3.0f, 1800, 1120, 2.0f },    { 0.75f, 675, 420, 0.75f }, { 2.0f, 1800, 1120, 2.0f },
        { 1.2505f, 1125, 700, 1.25f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored);
        fixture->uiScale = c.stored;
        const auto editor = open();
        EXPECT_EQ(editor->getWidth(), c.width);
        EXPECT_EQ(editor->getHeight(), c.height);
        EXPECT_FLOAT_EQ(fixture->uiScale.load(), c.written) << "the scale of the width it opened at";
        EXPECT_EQ(editor->getContent().getBounds(), juce::Rectangle<int>(0, 0, 900, 560));
        // The content's scale is the window width over 900, so 1170 gives 1.3.
        EXPECT_EQ(editor->getContent().getTransform(),
                  juce::AffineTransform::scale(static_cast<float>(c.width) / 900.0f));
    }
}

TEST_F(WindowTest, AResizeScalesTheCanvasByTheWidthAndStoresTheScale)
{
    const auto editor = open();
    // 1350 by 840 is exactly 1.5 times 900 by 560.
    editor->setSize(1350, 840);
    EXPECT_EQ(editor->getContent().getTransform(), juce::AffineTransform::scale(1.5f, 1.5f));
    EXPECT_FLOAT_EQ(fixture->uiScale.load(), 1.5f);
    EXPECT_EQ(editor->getContent().getBoundsInParent(), juce::Rectangle<int>(0, 0, 1350, 840));
}

TEST_F(WindowTest, ResizesKeepTheLimitsAndTheAspectRatio)
{
    const auto editor = open();
    const struct
    {
        int width, height;
        int expectedWidth, expectedHeight;
    } cases[] {
        { 1350, 840, 1350, 840 }, { 500, 300, 675, 420 }, { 3000, 2000, 1800, 1120 },
        { 1170, 728, 1170, 728 }, { 675, 420, 675, 420 }, { 1800, 1120, 1800, 1120 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.width);
        editor->setBoundsConstrained({ 0, 0, c.width, c.height });
        EXPECT_EQ(editor->getWidth(), c.expectedWidth);
        EXPECT_EQ(editor->getHeight(), c.expectedHeight);
    }
    // A square request cannot be met, so the result is only required to keep the canvas ratio
    // within 0.003.
    editor->setBoundsConstrained({ 0, 0, 1000, 1000 });
    EXPECT_NEAR(static_cast<double>(editor->getWidth()) / editor->getHeight(), 900.0 / 560.0, 0.003);
    EXPECT_TRUE(editor->isResizable());
}

TEST_F(WindowTest, EveryHeightAndWidthWithinTheLimitsGetsTheOtherSideOfTheCanvasRatio)
{
    const auto editor = open();
    auto* constrainer = editor->getConstrainer();
    ASSERT_NE(constrainer, nullptr);
    const juce::Rectangle<int> screen { 0, 0, 4000, 4000 };
    // The nearest whole number to a side times 900 / 560 or 560 / 900: the product is exact and
    // the one division correctly rounded, and the framework rounds halves to even as roundToInt does.
    for (int height = 420; height <= 1120; ++height)
    {
        juce::Rectangle<int> bounds { 0, 0, 900, height };
        // Stretching only the bottom edge lets the height lead, so the width is derived from it:
        // height 700 gives 700 times 900 / 560 = 1125. The second loop stretches the right edge so
        // the width leads instead.
        constrainer->checkBounds(bounds, editor->getBounds(), screen, false, false, true, false);
        ASSERT_EQ(bounds.getWidth(), juce::roundToInt(height * 900.0 / 560.0)) << "height " << height;
    }
    for (int width = 675; width <= 1800; ++width)
    {
        juce::Rectangle<int> bounds { 0, 0, width, 560 };
        constrainer->checkBounds(bounds, editor->getBounds(), screen, false, false, false, true);
        ASSERT_EQ(bounds.getHeight(), juce::roundToInt(width * 560.0 / 900.0)) << "width " << width;
    }
}

TEST_F(WindowTest, HoldsTheSharedTypefacesWhileOpen)
{
    // The weak pointer watches the typefaces without keeping them alive, so its expiry after the
    // editor closes shows the window held them.
    std::weak_ptr<gui::Faces> watch;
    {
        const auto editor = open();
        watch = gui::getFaces();
        EXPECT_FALSE(watch.expired());
        EXPECT_EQ(editor->getNumChildComponents(), 2) << "the content and the corner resizer";
        EXPECT_EQ(editor->getChildComponent(0), &editor->getContent());
    }
    EXPECT_TRUE(watch.expired()) << "the last window to close frees them";
}

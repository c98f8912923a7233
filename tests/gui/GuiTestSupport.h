#pragma once

#include "gui/look/Theme.h"
#include "tests/support/TestProcessor.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvane::gui::testing
{
// The shared test processor, with typed access to its parameters.
struct ProcessorFixture : corvane::testing::TestProcessor
{
    template <typename Type>
    Type& typed(const char* id)
    {
        if (auto* p = dynamic_cast<Type*>(&parameter(id)))
            return *p;
        throw std::runtime_error(std::string("parameter of another type: ") + id);
    }
};

// What the host sees of gestures: every begin, value and end, in order.
struct GestureLog : juce::AudioProcessorListener
{
    struct Entry
    {
        char kind; // 'b' begin, 's' set, 'e' end
        int index;
        float value;
    };
    std::vector<Entry> entries;

    explicit GestureLog(juce::AudioProcessor& p);
    ~GestureLog() override;

    int count(char kind) const;
    std::string kinds() const; // e.g. "bse"
    float lastValue() const;
    void clear() { entries.clear(); }

    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override;
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override;

private:
    juce::AudioProcessor& processor;
};

// A software renderer that also writes down what was filled, where, and with which fill.
class RecordingRenderer : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    enum class Kind
    {
        Rect,
        Path,
        Glyph
    };
    struct Op
    {
        Kind kind;
        juce::Rectangle<float> bounds; // glyphs: the baseline origin, zero size
        juce::FillType fill;
    };
    std::vector<Op> ops;

    explicit RecordingRenderer(const juce::Image& image) : juce::LowLevelGraphicsSoftwareRenderer(image) {}

    void fillRect(const juce::Rectangle<int>& r, bool replace) override;
    void fillRect(const juce::Rectangle<float>& r) override;
    void fillPath(const juce::Path& path, const juce::AffineTransform& t) override;
    void drawGlyph(int glyphNumber, const juce::AffineTransform& t) override;

    // The operations whose fill is this solid colour.
    std::vector<Op> withColour(juce::Colour c, Kind kind) const;

private:
    void record(Kind kind, juce::Rectangle<float> bounds);
};

// Widgets bound to a processor's parameters, with what the host sees of them logged.
struct WidgetTest : ::testing::Test
{
    ProcessorFixture fixture;
    ThemeSource theme;
    GestureLog log { *fixture.processor };
};

// Counts the repaints a component asks for: JUCE tells a component's cached image about every one.
struct RepaintCounter : juce::CachedComponentImage
{
    int count = 0;
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override { return ++count, true; }
    bool invalidate(const juce::Rectangle<int>&) override { return ++count, true; }
    void releaseResources() override {}
};

// Makes the component visible and counts its repaints from now on; the component owns the counter.
RepaintCounter& countRepaints(juce::Component& c);

// Mouse events as JUCE delivers them to a component.
juce::MouseEvent mouseEvent(juce::Component& c, juce::Point<float> position, juce::ModifierKeys mods, int clicks = 1);
juce::ModifierKeys leftButton(bool shift = false);
juce::ModifierKeys rightButton();
// A press and release at x, 13 pixels down: across the middle of a selector or a chip.
void click(juce::Component& c, float x, juce::ModifierKeys mods = leftButton(), int clicks = 1);

// Paints a component (and its children) over an opaque background at a display scale.
juce::Image paintComponent(juce::Component& c, float scale = 1.0f, juce::Colour background = juce::Colour(0xff000000));

// Paints the component at its own size through a recording renderer, its children too when asked,
// and hands back what was filled (the renderer keeps the image alive).
std::unique_ptr<RecordingRenderer> paintRecorded(juce::Component& c, bool withChildren = false);

// Pixels are compared per channel within a tolerance for anti-aliasing and gradient dithering.
::testing::AssertionResult coloursNear(juce::Colour actual, juce::Colour expected, int tolerance = 3);

// The smallest per-channel distance of any pixel in the area to a colour: finds text strokes.
int closestDistance(const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour);

// A colour of the vertical gradient top..bottom sampled at the centre of pixel row y of a span.
juce::Colour gradientAt(juce::Colour top, juce::Colour bottom, float spanTop, float spanBottom, int y);

// Writes the image as <build folder>/<folder>/<name>.png for a reviewer to open.
void savePicture(const juce::Image& image, const juce::String& name, const char* folder = "widget-pictures");
} // namespace corvane::gui::testing

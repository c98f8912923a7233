/*
 * Test helpers for the GUI tests. GestureLog listens to a processor and logs each parameter set
 * and gesture begin or end as one letter. RecordingRenderer wraps the software renderer to log
 * each rect, path and glyph it draws, with bounds and fill. The rest make synthetic mouse events,
 * paint components into images, compare colours, count repaints, and write PNGs into a folder
 * under CORVANE_BUILD_DIR, or the working directory if that variable is unset.
 */
#include "GuiTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace corvane::gui::testing
{
// The log registers itself in the constructor and deregisters in the destructor, so it must not
// outlive the processor it listens to.
GestureLog::GestureLog(juce::AudioProcessor& p) : processor(p)
{
    processor.addListener(this);
}

GestureLog::~GestureLog()
{
    processor.removeListener(this);
}

int GestureLog::count(char kind) const
{
    return static_cast<int>(
        std::count_if(entries.begin(), entries.end(), [kind](const Entry& e) { return e.kind == kind; }));
}

// Letters are in call order: one gesture that sets a single value reads "bse".
std::string GestureLog::kinds() const
{
    std::string s;
    for (const auto& e : entries)
        s += e.kind;
    return s;
}

// Returns the value of the most recent set, or -1 if no set has been logged.
float GestureLog::lastValue() const
{
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->kind == 's')
            return it->value;
    return -1.0f;
}

// The value is the normalised one the processor passes to its listeners.
void GestureLog::audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value)
{
    entries.push_back({ 's', index, value });
}

void GestureLog::audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index)
{
    entries.push_back({ 'b', index, 0.0f });
}

void GestureLog::audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index)
{
    entries.push_back({ 'e', index, 0.0f });
}

// The fill is read from the renderer's current saved state, so each op records the colour or
// gradient active when it was drawn.
void RecordingRenderer::record(Kind kind, juce::Rectangle<float> bounds)
{
    ops.push_back({ kind, bounds, stack->fillType });
}

void RecordingRenderer::fillRect(const juce::Rectangle<int>& r, bool replace)
{
    record(Kind::Rect, r.toFloat());
    // After recording, the call is passed on so the image is still drawn.
    juce::LowLevelGraphicsSoftwareRenderer::fillRect(r, replace);
}

void RecordingRenderer::fillRect(const juce::Rectangle<float>& r)
{
    record(Kind::Rect, r);
    juce::LowLevelGraphicsSoftwareRenderer::fillRect(r);
}

void RecordingRenderer::fillPath(const juce::Path& path, const juce::AffineTransform& t)
{
    record(Kind::Path, path.getBoundsTransformed(t));
    juce::LowLevelGraphicsSoftwareRenderer::fillPath(path, t);
}

void RecordingRenderer::drawGlyph(int glyphNumber, const juce::AffineTransform& t)
{
    // A glyph is logged as a zero-sized rectangle at its transform's translation, which places it
    // without measuring it.
    record(Kind::Glyph, { t.getTranslationX(), t.getTranslationY(), 0.0f, 0.0f });
    juce::LowLevelGraphicsSoftwareRenderer::drawGlyph(glyphNumber, t);
}

std::vector<RecordingRenderer::Op> RecordingRenderer::withColour(juce::Colour c, Kind kind) const
{
    std::vector<Op> found;
    for (const auto& op : ops)
        if (op.kind == kind && op.fill.isColour() && op.fill.colour == c)
            found.push_back(op);
    return found;
}

RepaintCounter& countRepaints(juce::Component& c)
{
    auto counter = std::make_unique<RepaintCounter>();
    auto& ref = *counter;
    // A hidden component drops repaint requests, so it is made visible before counting starts.
    c.setVisible(true);
    // The component takes ownership of the counter; the returned reference stays valid while that
    // cached image stays installed.
    c.setCachedComponentImage(counter.release());
    ref.count = 0; // installing the counter asked for a repaint of its own
    return ref;
}

juce::MouseEvent mouseEvent(juce::Component& c, juce::Point<float> position, juce::ModifierKeys mods, int clicks)
{
    const auto now = juce::Time::getCurrentTime();
    // The event's position and mouse-down position are the same, as are its time and mouse-down
    // time, and c is both originator and event component.
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                            juce::MouseInputSource::defaultTiltY, &c, &c, now, position, now, clicks, false);
}

juce::ModifierKeys leftButton(bool shift)
{
    return juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier | (shift ? juce::ModifierKeys::shiftModifier : 0));
}

juce::ModifierKeys rightButton()
{
    return juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier);
}

void click(juce::Component& c, float x, juce::ModifierKeys mods, int clicks)
{
    // Clicks at a fixed y of 13 in the component's own coordinates.
    c.mouseDown(mouseEvent(c, { x, 13.0f }, mods, clicks));
    c.mouseUp(mouseEvent(c, { x, 13.0f }, juce::ModifierKeys(), clicks));
}

std::unique_ptr<RecordingRenderer> paintRecorded(juce::Component& c, bool withChildren)
{
    // The image is at least 1 by 1, so a component of zero size still gets a valid image.
    juce::Image image(juce::Image::ARGB, std::max(1, c.getWidth()), std::max(1, c.getHeight()), true);
    auto renderer = std::make_unique<RecordingRenderer>(image);
    juce::Graphics g(*renderer);
    if (withChildren)
        c.paintEntireComponent(g, false);
    else
        c.paint(g);
    return renderer;
}

juce::Image paintComponent(juce::Component& c, float scale, juce::Colour background)
{
    // The image size is rounded up after scaling: a 900 by 560 component at scale 1.5 gives 1350
    // by 840.
    juce::Image image(juce::Image::ARGB,
                      std::max(1, static_cast<int>(std::ceil(static_cast<float>(c.getWidth()) * scale))),
                      std::max(1, static_cast<int>(std::ceil(static_cast<float>(c.getHeight()) * scale))), true);
    juce::Graphics g(image);
    // The background is filled before the scale transform is added, so it covers every pixel of
    // the image.
    g.fillAll(background);
    g.addTransform(juce::AffineTransform::scale(scale));
    c.paintEntireComponent(g, true);
    return image;
}

::testing::AssertionResult coloursNear(juce::Colour actual, juce::Colour expected, int tolerance)
{
    // Takes the largest difference over the four channels, alpha included: a colour off by 3 in
    // red and 0 elsewhere passes a tolerance of 3.
    const int d = std::max(
        { std::abs(actual.getRed() - expected.getRed()), std::abs(actual.getGreen() - expected.getGreen()),
          std::abs(actual.getBlue() - expected.getBlue()), std::abs(actual.getAlpha() - expected.getAlpha()) });
    if (d <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour " << actual.toDisplayString(true) << " is not within " << tolerance
                                         << " of " << expected.toDisplayString(true);
}

// Returns, over the area, the smallest of each pixel's largest RGB difference from the colour,
// alpha ignored. An empty area gives 1000, and the area must lie inside the image.
int closestDistance(const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    int best = 1000;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = image.getPixelAt(x, y);
            best = std::min(best, std::max({ std::abs(p.getRed() - colour.getRed()),
                                             std::abs(p.getGreen() - colour.getGreen()),
                                             std::abs(p.getBlue() - colour.getBlue()) }));
        }
    return best;
}

juce::Colour gradientAt(juce::Colour top, juce::Colour bottom, float spanTop, float spanBottom, int y)
{
    // Samples at the pixel's centre: y = 10 over a span from 0 to 20 gives t = 10.5 / 20 = 0.525,
    // and rows outside the span clamp to the end colours.
    const float t = (static_cast<float>(y) + 0.5f - spanTop) / (spanBottom - spanTop);
    return top.interpolatedWith(bottom, std::clamp(t, 0.0f, 1.0f));
}

namespace
{
juce::File pictureFolder(const char* name)
{
    const char* buildDir = std::getenv("CORVANE_BUILD_DIR");
    const auto base = buildDir != nullptr ? juce::File(juce::String::fromUTF8(buildDir))
                                          : juce::File::getCurrentWorkingDirectory();
    auto folder = base.getChildFile(name);
    // The result of createDirectory is not checked; a folder that can't be made shows up as
    // savePicture failing to open its file.
    folder.createDirectory();
    return folder;
}
} // namespace

void savePicture(const juce::Image& image, const juce::String& name, const char* folder)
{
    const auto file = pictureFolder(folder).getChildFile(name + ".png");
    // FileOutputStream appends to an existing file, so the old picture is deleted first to avoid
    // writing after its bytes.
    file.deleteFile();
    juce::FileOutputStream out(file);
    // A failing ASSERT here returns from savePicture only, without writing the image.
    ASSERT_TRUE(out.openedOk()) << file.getFullPathName();
    juce::PNGImageFormat png;
    ASSERT_TRUE(png.writeImageToStream(image, out));
}
} // namespace corvane::gui::testing

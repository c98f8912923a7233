/*
 * Shows the current preset in the header and turns clicks into browse or step requests. refresh
 * copies the name, category tag, tag colour and edited flag out of the processor and its library,
 * and paint draws only those copies. mouseDown splits the row into two square arrow cells at the
 * right end, which call onStep with -1 or +1, and everything else, which calls onOpen. The arrow
 * cells in paint and mouseDown use the same geometry, so changing one means changing the other.
 */
#include "gui/PresetBar.h"

#include "gui/browser/CategoryName.h"
#include "gui/look/ThemePainting.h"
#include "gui/look/Typefaces.h"
#include "presets/Utf8Text.h"
#include "processor/CorvaneTesselProcessor.h"

#include <algorithm>

namespace corvane::gui
{
PresetBar::PresetBar(CorvaneTesselProcessor& p, const ThemeSource& themeSource, std::function<void()> open,
                     std::function<void(int)> step)
    : onOpen(std::move(open)), onStep(std::move(step)), processor(p), theme(themeSource)
{
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
    setTitle("Preset");
    // Fills the shown fields at once, so the first paint already has a name to draw.
    refresh();
}

void PresetBar::refresh()
{
    const auto key = processor.currentPresetKey.load();
    if (const auto* preset = processor.presetLibrary.findByKey(key))
    {
        // Casting to unsigned turns any negative category into a large number, so the one bounds
        // check below rejects both ends and leaves the tag empty.
        const auto category = static_cast<unsigned>(preset->category);
        name = fromUtf8(preset->name);
        categoryText = category < presets::categoryNames.size() ? categoryName(preset->category) : juce::String();
        categoryColour = gui::categoryColour(static_cast<int>(category));
    }
    else
    {
        // A user preset whose file has gone still shows its bare name.
        const auto slash = key.find('/');
        // For example, "user/Warm Pad" shows as "Warm Pad", a key without a slash shows whole, and
        // an empty key shows "Init".
        name = key.empty() ? juce::String("Init") : fromUtf8(slash == std::string::npos ? key : key.substr(slash + 1));
        categoryText = {};
        // The dim colour marks a name the library could not find.
        categoryColour = palette.textDim;
    }
    dirty = processor.presetDirty.load();
    repaint();
}

void PresetBar::mouseDown(const juce::MouseEvent& e)
{
    // Only left clicks act; other buttons do nothing.
    if (!e.mods.isLeftButtonDown())
        return;
    const float x = e.position.x;
    const float y = e.position.y;
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const bool inRow = y >= 0.0f && y < h;
    // Left arrow cell spans [w - 2h - 2, w - h - 2): with w = 300 and h = 24 that is x 250 to 274,
    // and the right cell is 276 to 300; the 2 px gap between them opens the browser.
    if (inRow && x >= w - 2.0f * h - 2.0f && x < w - h - 2.0f)
    {
        // Missing callbacks are checked, so a bar without handlers ignores the click.
        if (onStep)
            onStep(-1);
    }
    else if (inRow && x >= w - h && x < w)
    {
        if (onStep)
            onStep(+1);
    }
    else if (onOpen)
    {
        onOpen();
    }
}

void PresetBar::paint(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());

    g.setGradientFill(verticalGradient(juce::Colour(0xff101418), juce::Colour(0xff1c232a), 0.0f, h));
    g.fillRoundedRectangle(0.0f, 0.0f, w, h, 3.0f);
    g.setColour(blackAt(0xcc));
    g.drawRoundedRectangle(frameInset({ 0.0f, 0.0f, w, h }, 0.5f), 3.0f, 1.0f);
    g.setColour(whiteAt(0x12));
    // The bottom highlight width is held at zero for bars narrower than 6 px.
    g.fillRect(juce::Rectangle<float>(3.0f, h - 1.0f, std::max(w - 6.0f, 0.0f), 1.0f));

    float nameX = 14.0f;
    if (categoryText.isNotEmpty())
    {
        const auto tagFont = font(9.0f, Face::Bold);
        const float tagWidth = textWidth(tagFont, categoryText);
        g.setColour(toColour(categoryColour));
        g.setFont(tagFont);
        g.drawText(categoryText, juce::Rectangle<float>(14.0f, 0.0f, tagWidth + 2.0f, h),
                   juce::Justification::centredLeft, false);
        // With a 40 px tag the name starts at x 64.
        nameX = 14.0f + tagWidth + 10.0f;
    }

    const auto nameFont = font(12.0f, Face::Bold);
    // The name box stops 6 px short of the left arrow and gives up 14 px more for the edited dot.
    const float nameWidth = (w - 2.0f * h - 8.0f) - nameX - (dirty ? 14.0f : 0.0f);
    g.setColour(toColour(palette.accents[0]));
    g.setFont(nameFont);
    g.drawText(name, juce::Rectangle<float>(nameX, 0.0f, nameWidth, h), juce::Justification::centredLeft, false);

    if (dirty)
    {
        // The dot sits 8 px after the name but never right of w - 2h - 14; with w = 300 and h = 24
        // that cap is 238, so the circle spans 235 to 241, clear of the arrow at 250.
        const float cx = std::min(w - 2.0f * h - 14.0f, nameX + textWidth(nameFont, name) + 8.0f);
        g.setColour(toColour(categoryColour));
        g.fillEllipse(cx - 3.0f, h / 2.0f - 3.0f, 6.0f, 6.0f);
    }

    // These are the same two cells mouseDown tests; the pill is inset 1.5 px and the glyph raised
    // 1 px.
    const juce::Rectangle<float> arrows[] { { w - 2.0f * h - 2.0f, 0.0f, h, h }, { w - h, 0.0f, h, h } };
    const juce::String marks[] { juce::String::charToString(0x2039), juce::String::charToString(0x203a) };
    for (size_t i = 0; i < 2; ++i)
    {
        drawPillBackground(g, frameInset(arrows[i], 1.5f), false, palette.accents[0], false);
        drawShadowedText(g, marks[i], arrows[i].translated(0.0f, -1.0f), 15.0f, Face::Bold, palette.text);
    }
}
} // namespace corvane::gui

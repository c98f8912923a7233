/*
 * paint draws the card's gradient body and frame, then branches on the mode. Save-as and rename
 * paint only captions, because the editor and pills draw themselves as child components. With no
 * preset a hint is shown. Otherwise paintPreset draws the tag, the name, the description and the
 * tags, then both previews, and in delete mode the question. The previews read values through
 * presetValue, so a parameter that the preset lacks shows its default. Two local helpers set the
 * colour and font before each text call.
 */
#include "gui/browser/CategoryName.h"
#include "gui/browser/PresetCard.h"
#include "gui/displays/EnvelopeShape.h"
#include "gui/displays/FilterMagnitude.h"
#include "gui/look/ThemePainting.h"
#include "gui/look/Typefaces.h"
#include "presets/Utf8Text.h"

#include <algorithm>
#include <cmath>

// How the card paints itself: the form texts, or the shown preset with its two previews.
namespace corvane::gui
{
namespace
{
// Shared caption colour for both previews: the dim text colour at alpha 0xcc.
const juce::Colour dimLabel = toColour(palette.textDim, 0xcc);

// Single-line text; with ellipses off, anything wider than the area is simply cut off.
void drawText(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, float size, int face,
              juce::Colour colour, juce::Justification justification = juce::Justification::centredLeft)
{
    g.setColour(colour);
    g.setFont(font(size, face));
    g.drawText(text, area, justification, false);
}

// Fits text over up to maximumLines lines; a minimum horizontal scale of 1.0 keeps the font from
// being squeezed.
void drawWrapped(juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, float size, int face,
                 juce::Colour colour, int maximumLines, juce::Justification justification)
{
    g.setColour(colour);
    g.setFont(font(size, face));
    g.drawFittedText(text, area, justification, maximumLines, 1.0f);
}
} // namespace

void PresetCard::paint(juce::Graphics& g)
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());

    // The gradient runs from the top colour at y 0 to the bottom colour at the card's full height.
    g.setGradientFill(verticalGradient(juce::Colour(0xff2c3339), juce::Colour(0xff1b2024), 0.0f, h));
    g.fillRoundedRectangle(juce::Rectangle<float>(0.0f, 0.0f, w, h), 5.0f);
    // A one-pixel highlight along the top edge, 5 px in from each side to stay clear of the
    // rounded corners; std::max keeps the width from going negative on a card under 10 px wide.
    g.setColour(whiteAt(0x14));
    g.fillRect(juce::Rectangle<float>(5.0f, 0.0f, std::max(w - 10.0f, 0.0f), 1.0f));
    g.setColour(blackAt(0x99));
    // The outline uses a rectangle inset by 0.5 px, half the 1 px stroke width.
    g.drawRoundedRectangle(frameInset(juce::Rectangle<float>(0.0f, 0.0f, w, h), 0.5f), 5.0f, 1.0f);

    // The form modes take precedence over the preset; confirmDelete still paints the preset and
    // adds the question at its end.
    if (mode == saveAs || mode == rename)
        paintForm(g, w);
    else if (preset == nullptr)
        drawText(g, "Pick a preset on the left.", { 0.0f, 0.0f, w, h }, 12.0f, Face::Regular, toColour(palette.textDim),
                 juce::Justification::centred);
    else
        paintPreset(g, w);
}

// The editor and pills are placed by resized at y 150 and from y 210, under these captions.
void PresetCard::paintForm(juce::Graphics& g, float w) const
{
    const bool saving = mode == saveAs;
    drawText(g, saving ? "SAVE AS USER PRESET" : "RENAME PRESET", { 14.0f, 14.0f, w - 28.0f, 20.0f }, 11.0f, Face::Bold,
             toColour(palette.accents[0]));
    // The save-as explanation is wider than the card: it wraps inside its box rather than being cut.
    drawWrapped(g,
                saving ? "Saves the current sound. An existing user preset with the same name is replaced."
                       : "Give this preset a new name.",
                { 14, 40, juce::roundToInt(w - 28.0f), 80 }, 11.0f, Face::Regular, toColour(palette.textDim), 4,
                juce::Justification::topLeft);
    drawText(g, "NAME", { 14.0f, 130.0f, w - 28.0f, 16.0f }, 9.0f, Face::Bold, toColour(palette.textDim));
    // The CATEGORY caption appears in save-as only, since rename shows no pills.
    if (saving)
        drawText(g, "CATEGORY", { 14.0f, 190.0f, w - 28.0f, 16.0f }, 9.0f, Face::Bold, toColour(palette.textDim));
}

void PresetCard::paintPreset(juce::Graphics& g, float w) const
{
    // The category's int value picks the tag colour; the unsigned cast makes a negative value fail
    // the range test too, so an out-of-range category gets an empty tag text.
    const auto categoryIndex = static_cast<int>(preset->category);
    const Rgb k = categoryColour(categoryIndex);

    juce::String tag = static_cast<unsigned>(categoryIndex) < static_cast<unsigned>(presets::numCategories)
                         ? categoryName(preset->category)
                         : juce::String();
    // A user preset's tag reads the category name, the separator, then USER.
    if (preset->isUser)
        tag += dotSeparator + "USER";
    const auto tagFont = font(9.0f, Face::Bold);
    // The tag box is as wide as its text plus 10 px on each side.
    const juce::Rectangle<float> tagBox(14.0f, 14.0f, textWidth(tagFont, tag) + 20.0f, 20.0f);
    g.setColour(toColour(k));
    g.fillRoundedRectangle(tagBox, 2.5f);
    drawText(g, tag, tagBox, 9.0f, Face::Bold, juce::Colour(0xff262d34), juce::Justification::centred);

    // The name is drawn on one line and cut off if too wide.
    drawText(g, fromUtf8(preset->name), { 14.0f, 40.0f, w - 28.0f, 26.0f }, 18.0f, Face::Bold, toColour(palette.text));

    // The description gets at most three lines in a 46 px box.
    drawWrapped(g, fromUtf8(preset->description), { 14, 70, juce::roundToInt(w - 28.0f), 46 }, 11.0f, Face::Regular,
                toColour(palette.textDim), 3, juce::Justification::topLeft);

    if (!preset->tags.empty())
    {
        juce::String tags;
        // Tags are joined as "#a   #b": the first has no leading spaces, each later one three.
        for (const auto& t : preset->tags)
            tags += (tags.isEmpty() ? "#" : "   #") + fromUtf8(t);
        // The tag line is drawn in the category colour at alpha 0xd9.
        drawText(g, tags, { 14.0f, 118.0f, w - 28.0f, 16.0f }, 10.0f, Face::SemiBold, toColour(k, 0xd9));
    }

    paintFilterPreview(g, w);
    paintAmpPreview(g, w);

    // A long name moves the end of the question onto a second line instead of cutting it off.
    if (mode == confirmDelete)
        drawWrapped(g, "Delete \"" + fromUtf8(preset->name) + "\"? This can't be undone.",
                    { 14, 282, juce::roundToInt(w - 28.0f), 34 }, 11.0f, Face::SemiBold, toColour(palette.accents[2]),
                    2, juce::Justification::centredLeft);
}

// Plots the preset's filter response, from its f_type, cutoff and res, as a polyline of 81
// log-spaced points.
void PresetCard::paintFilterPreview(juce::Graphics& g, float w) const
{
    drawPanel(g, { 14.0f, 142.0f, w - 28.0f, 70.0f });
    // The curve runs from x 22 to 22 + width, 8 px inside the panel; the clamp keeps a narrow card
    // from giving a negative width.
    const float width = std::max(w - 44.0f, 0.0f);
    // The stored type value is rounded to the nearest integer before it goes to filterMagnitude.
    const int type = static_cast<int>(std::lround(presetValue("f_type")));
    const float cutoff = presetValue("cutoff");
    const float resonance = presetValue("res");

    // +24 dB at the top line (y 150), -48 dB at the floor (y 204), 20 Hz to 20 kHz across.
    juce::Path curve;
    for (int i = 0; i <= 80; ++i)
    {
        const float t = static_cast<float>(i) / 80.0f;
        // Log spacing: t 0 gives 20 Hz, t 0.5 about 632 Hz and t 1 gives 20 kHz.
        const float frequency = 20.0f * std::pow(1000.0f, t);
        // The floor of 1e-6 (-120 dB) keeps a zero response from reaching log10(0).
        const float level = 20.0f * std::log10(std::max(1e-6f, filterMagnitude(type, frequency, cutoff, resonance)));
        // 0.75 px per dB: 0 dB lands at 150 + 54 × (-24) / -72 = 168; levels above +24 are pinned
        // to the top line and those below -48 to the floor.
        const float y = level > 24.0f ? 150.0f : 150.0f + 54.0f * (std::max(level, -48.0f) - 24.0f) / -72.0f;
        const float x = 22.0f + t * width;
        if (i == 0)
            curve.startNewSubPath(x, y);
        else
            curve.lineTo(x, y);
    }
    g.setColour(toColour(palette.accents[1]));
    // Mitered joins and butt ends keep the corners of a steep response sharp.
    g.strokePath(curve, juce::PathStrokeType(1.6f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    drawText(g, "FILTER", { 22.0f, 146.0f, width, 62.0f }, 8.5f, Face::Bold, dimLabel, juce::Justification::topRight);
}

// Draws the amp envelope as a five-point polyline from the preset's aenv_a, aenv_d, aenv_s and
// aenv_r, using envShape's x fractions of the width and its sustain level.
void PresetCard::paintAmpPreview(juce::Graphics& g, float w) const
{
    drawPanel(g, { 14.0f, 220.0f, w - 28.0f, 56.0f });
    const float width = std::max(w - 44.0f, 0.0f);
    const auto shape = envShape(presetValue("aenv_a"), presetValue("aenv_d"), presetValue("aenv_s"),
                                presetValue("aenv_r"));
    // The sustain level scales between the baseline at y 268 and the peak at y 228; 0.5 gives 248.
    const float sustainY = 268.0f - 40.0f * shape.sustain;

    juce::Path envelope;
    // Baseline, then peak at attackX, down to the sustain level at decayX, held to sustainX, back
    // to the baseline at releaseX.
    envelope.startNewSubPath(22.0f, 268.0f);
    envelope.lineTo(22.0f + shape.attackX * width, 228.0f);
    envelope.lineTo(22.0f + shape.decayX * width, sustainY);
    envelope.lineTo(22.0f + shape.sustainX * width, sustainY);
    envelope.lineTo(22.0f + shape.releaseX * width, 268.0f);
    g.setColour(toColour(palette.accents[2]));
    g.strokePath(envelope, juce::PathStrokeType(1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    drawText(g, "AMP", { 22.0f, 224.0f, width, 48.0f }, 8.5f, Face::Bold, dimLabel, juce::Justification::topRight);
}
} // namespace corvane::gui

/*
 * Builds the browser's filter sidebar and lays it out. Each SidebarItem is a Pressable that paints
 * its own swatch, label and count; the browser writes count and selected into it and repaints it.
 * The sidebar adds ALL, favourites and USER, then one entry per category, taking filters from
 * presets::sidebarFilters by index, so that table needs at least 3 + numCategories entries. A
 * separator line is drawn between the third and fourth entries.
 */
#include "gui/browser/BrowserSidebar.h"

#include "gui/browser/CategoryName.h"
#include "gui/look/ThemePainting.h"
#include "gui/look/Typefaces.h"
#include "presets/BrowserListing.h"

namespace corvane::gui
{
SidebarItem::SidebarItem(presets::PresetFilter itemFilter, juce::String itemLabel, Rgb itemColour,
                         const ThemeSource& themeSource, std::function<void()> clicked)
    : Pressable(itemLabel, std::move(clicked)),
      filter(itemFilter),
      label(std::move(itemLabel)),
      colour(itemColour),
      theme(themeSource)
{
}

void SidebarItem::paint(juce::Graphics& g)
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const juce::Rectangle<float> area(0.0f, 0.0f, w, h);

    // A selected entry gets a pill in its own colour; otherwise hovering gives a faint fill.
    if (selected)
        drawPillBackground(g, area, true, colour, false);
    else if (isMouseOver())
    {
        g.setColour(whiteAt(0x0d));
        g.fillRoundedRectangle(area, 2.5f);
    }

    g.setColour(toColour(colour));
    // A 6 px square swatch at x 9, centred vertically.
    g.fillRect(juce::Rectangle<float>(9.0f, h / 2.0f - 3.0f, 6.0f, 6.0f));

    // The label switches to the plain text colour on the selected pill; it ends at w - 36, while
    // the count is right-aligned 8 px from the edge.
    g.setColour(toColour(selected ? palette.text : colour));
    g.setFont(font(10.5f, Face::Bold));
    g.drawText(label, juce::Rectangle<float>(24.0f, 0.0f, w - 60.0f, h), juce::Justification::centredLeft, false);

    g.setColour(toColour(palette.textDim));
    g.setFont(font(10.0f, Face::Regular));
    g.drawText(juce::String(count), juce::Rectangle<float>(w - 40.0f, 0.0f, 32.0f, h),
               juce::Justification::centredRight, false);
}

BrowserSidebar::BrowserSidebar(const ThemeSource& themeSource, std::function<void(presets::PresetFilter)> selected)
    : theme(themeSource), onSelect(std::move(selected))
{
    const auto& filters = presets::sidebarFilters;
    addItem(filters[0], "ALL", palette.text);
    addItem(filters[1], starFilled + " FAVOURITES", palette.accents[0]);
    addItem(filters[2], "USER", palette.textDim);
    for (int c = 0; c < presets::numCategories; ++c)
        addItem(filters[static_cast<size_t>(3 + c)], categoryName(static_cast<presets::Category>(c)),
                categoryColour(c));
}

BrowserSidebar::~BrowserSidebar() = default;

void BrowserSidebar::addItem(presets::PresetFilter filter, juce::String label, Rgb colour)
{
    // Each entry keeps its own copy of the callback, so it never reaches back into the sidebar.
    auto select = onSelect;
    // Both the callback copy and the filter are captured by value.
    auto item = std::make_unique<SidebarItem>(filter, std::move(label), colour, theme,
                                              [select, filter] { select(filter); });
    addAndMakeVisible(*item);
    items.push_back(std::move(item));
}

void BrowserSidebar::paint(juce::Graphics& g)
{
    const auto w = static_cast<float>(getWidth());
    drawPanel(g, getLocalBounds().toFloat());
    // The separator needs a fourth entry and sits 4 px above it.
    if (items.size() >= 4)
    {
        const auto t = static_cast<float>(items[3]->getY());
        g.setColour(whiteAt(0x1f));
        g.drawLine(12.0f, t - 4.0f, w - 12.0f, t - 4.0f, 1.0f);
    }
}

void BrowserSidebar::resized()
{
    // Leaves a 6 px margin on each side.
    const int width = juce::roundToInt(static_cast<float>(getWidth()) - 12.0f);
    for (size_t k = 0; k < items.size(); ++k)
    {
        // The three entries above the separator stand apart from the categories below it.
        const int row = static_cast<int>(k);
        // Rows 0 to 2 start at 6, 26 and 46 and are 19 px tall, so they end at 65; row 3 starts at
        // 73 and row 4 at 93, and the separator falls at 69 in the gap.
        const int top = row < 3 ? 6 + 20 * row : 73 + 20 * (row - 3);
        items[k]->setBounds(6, top, width, 19);
    }
}
} // namespace corvane::gui

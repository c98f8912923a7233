/*
 * Shows the browser's preset rows in a clipped, scrolling list and maps mouse positions back to
 * rows. The rows are non-owning pointers that setItems replaces together with the selection. The
 * pixel offset scrollOffset is clamped to 0..maxScroll by limitScroll in setItems, resized and on
 * the wheel. rowAt turns a point into a row index from the fixed rowPitch and inset. mouseMove
 * uses it for hovering, and mouseDown for selecting a row or, on its star, toggling a favourite
 * through the callbacks.
 */
#include "gui/browser/PresetList.h"

#include "gui/browser/CategoryName.h"
#include "gui/look/ThemePainting.h"
#include "gui/look/Typefaces.h"
#include "presets/Utf8Text.h"

#include <algorithm>
#include <cmath>

namespace corvane::gui
{
// A factory preset with tags a, b and c gives "a", the separator, then "b"; the separator goes in
// only once the text is non-empty.
juce::String rowTagsText(const Preset& preset)
{
    juce::String text = preset.isUser ? "user" : "";
    for (size_t t = 0; t < std::min<size_t>(preset.tags.size(), 2); ++t)
    {
        if (text.isNotEmpty())
            text += dotSeparator;
        text += fromUtf8(preset.tags[t]);
    }
    return text;
}

PresetList::PresetList(const ThemeSource& themeSource, const PresetLibrary& presetLibrary)
    : theme(themeSource), library(presetLibrary)
{
}

PresetList::~PresetList() = default;

// Total row height less the inner visible height, never negative: 10 rows in a 200 px list give
// 260 - 188 = 72.
float PresetList::maxScroll() const
{
    const auto n = static_cast<float>(items.size());
    return std::max(rowPitch * n - (static_cast<float>(getHeight()) - 2.0f * inset), 0.0f);
}

float PresetList::limitScroll(float offset) const
{
    return std::clamp(offset, 0.0f, maxScroll());
}

void PresetList::setItems(std::vector<const Preset*> rows, int selected)
{
    items = std::move(rows);
    selectedRow = selected;
    // The offset is limited again because the new rows may be fewer than before.
    scrollOffset = limitScroll(scrollOffset);

    const auto view = static_cast<float>(getHeight()) - 2.0f * inset;
    // Below 13 px the inner view (height less 12) has no room, so the selection is not scrolled
    // to.
    if (selected >= 0 && getHeight() >= 13)
    {
        // Just into view: to the top when the row lay above, to the bottom when it lay below.
        const float top = rowPitch * static_cast<float>(selected);
        // A fully visible row leaves the offset alone; with a 188 px view and offset 0, row 10
        // (top 260) gives 260 + 26 - 188 = 98.
        float target = scrollOffset;
        if (scrollOffset > top)
            target = top;
        else if (top + rowPitch > scrollOffset + view)
            target = top + rowPitch - view;
        scrollOffset = limitScroll(target);
    }
    repaint();
}

void PresetList::resized()
{
    // A new size forgets the scroll position: the selection is shown, or the list starts at the top.
    float target = 0.0f;
    const auto view = static_cast<float>(getHeight()) - 2.0f * inset;
    // The selected row's bottom is brought to the view's bottom when it lies below it: row 10 in a
    // 188 px view gives 286 - 188 = 98.
    if (selectedRow >= 0 && getHeight() >= 13)
    {
        const float bottom = rowPitch * static_cast<float>(selectedRow) + rowPitch;
        target = bottom > view ? bottom - view : 0.0f;
        repaint();
    }
    scrollOffset = limitScroll(target);
}

int PresetList::rowAt(juce::Point<float> position) const
{
    const float y = position.y;
    // The scroll offset is added back: y 30 at offset 0 gives floor(24 / 26) = row 0, and the 2 px
    // gap under each row counts as that row.
    const int row = static_cast<int>(std::floor((y - inset + scrollOffset) / rowPitch));
    // Points in the top or bottom inset, or past the last row, give -1.
    const bool inside = row >= 0 && y >= inset && row < static_cast<int>(items.size())
                     && y < static_cast<float>(getHeight()) - inset;
    return inside ? row : -1;
}

void PresetList::mouseMove(const juce::MouseEvent& e)
{
    const int row = rowAt(e.position);
    // Repaints only when the hovered row actually changes.
    if (row != hoverRow)
    {
        hoverRow = row;
        repaint();
    }
}

void PresetList::mouseExit(const juce::MouseEvent&)
{
    hoverRow = -1;
    repaint();
}

void PresetList::mouseDown(const juce::MouseEvent& e)
{
    // Only a left-button press selects or toggles.
    if (!e.mods.isLeftButtonDown())
        return;
    const int row = rowAt(e.position);
    if (row < 0)
        return;

    const float w = static_cast<float>(getWidth());
    const float rowTop = rowPitch * static_cast<float>(row) + inset - scrollOffset;
    // The star's hit area is the 24 px column from w - 32 to w - 8, where paintRow draws it, and
    // covers only the row's 24 px, not the gap below.
    const bool onStar = e.position.x >= w - 32.0f && e.position.x < w - 8.0f && e.position.y >= rowTop
                     && e.position.y < rowTop + rowHeight;
    // Either callback receives the index into the current rows.
    const auto& callback = onStar ? onToggleFavourite : onSelect;
    if (callback)
        callback(row);
}

void PresetList::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Positive deltaY scrolls towards the top; smooth deltas are scaled by 300, stepped ones by
    // 78, three row pitches.
    scrollOffset = limitScroll(scrollOffset - wheel.deltaY * (wheel.isSmooth ? 300.0f : 78.0f));
    repaint();
}

void PresetList::paint(juce::Graphics& g)
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    drawPanel(g, juce::Rectangle<float>(0.0f, 0.0f, w, h));

    // Restores the clip when painting ends, the early return included.
    const juce::Graphics::ScopedSaveState saved(g);
    g.reduceClipRegion(
        juce::Rectangle<float>(2.0f, 4.0f, std::max(w - 4.0f, 0.0f), std::max(h - 8.0f, 0.0f)).toNearestInt());

    if (items.empty())
    {
        g.setColour(toColour(palette.textDim));
        g.setFont(font(12.0f, Face::Regular));
        g.drawText("No presets match.", juce::Rectangle<float>(0.0f, 0.0f, w, h), juce::Justification::centred, false);
        return;
    }

    // Paints from the first row reaching the top, for one window of rows plus two to cover rows
    // partly shown at either end, and never fewer than one.
    const int first = std::max(static_cast<int>(scrollOffset / rowPitch), 0);
    int visible = static_cast<int>((h - 2.0f * inset) / rowPitch);
    if (visible < 2)
        visible = 1;
    const int n = static_cast<int>(items.size());
    for (int i = first; i < n && i < first + visible + 2; ++i)
        paintRow(g, i, w);
}

void PresetList::paintRow(juce::Graphics& g, int i, float w) const
{
    const Preset& p = *items[static_cast<size_t>(i)];
    const float y = rowPitch * static_cast<float>(i) + inset - scrollOffset;
    const Rgb rowColour = categoryColour(static_cast<int>(p.category));
    const juce::Rectangle<float> rowBox(inset, y, w - 2.0f * inset, rowHeight);

    // The selected row gets a pill background in its category colour.
    if (i == selectedRow)
        drawPillBackground(g, rowBox, true, rowColour, false);
    else if (i % 2 == 0 || i == hoverRow)
    {
        // Even rows carry a faint stripe; the row under the mouse a brighter one.
        g.setColour(whiteAt(i == hoverRow ? 0x0f : 0x06));
        g.fillRect(rowBox);
    }

    g.setColour(toColour(rowColour));
    g.fillRect(juce::Rectangle<float>(15.0f, y + 9.0f, 6.0f, 6.0f));

    // The name takes 42% of the inner width, the category starts 6 px after it, and the tags start
    // 80 px after that, ending 36 px from the right, before the star.
    const float nameWidth = 0.42f * (w - 2.0f * inset);
    g.setColour(toColour(palette.text));
    g.setFont(font(12.0f, Face::SemiBold));
    g.drawText(fromUtf8(p.name), juce::Rectangle<float>(30.0f, y, nameWidth, rowHeight),
               juce::Justification::centredLeft, false);

    const float catX = nameWidth + 36.0f;
    g.setColour(toColour(rowColour));
    g.setFont(font(8.5f, Face::Bold));
    const auto category = static_cast<unsigned>(p.category);
    // A category outside 0..numCategories-1 leaves the category column blank.
    if (category < static_cast<unsigned>(presets::numCategories))
        g.drawText(categoryName(p.category), juce::Rectangle<float>(catX, y, 76.0f, rowHeight),
                   juce::Justification::centredLeft, false);

    const float tagsX = catX + 80.0f;
    g.setColour(toColour(palette.textDim));
    g.setFont(font(9.5f, Face::Regular));
    g.drawText(rowTagsText(p), juce::Rectangle<float>(tagsX, y, w - 36.0f - tagsX, rowHeight),
               juce::Justification::centredLeft, false);

    const bool favourite = library.isFavourite(presetKey(p));
    // A favourite's star is filled in the first accent colour; any other shows the empty star,
    // dimmed at alpha 153.
    g.setColour(favourite ? toColour(palette.accents[0]) : toColour(palette.textDim, 153));
    g.setFont(font(13.0f, Face::Regular));
    g.drawText(favourite ? starFilled : starEmpty, juce::Rectangle<float>(w - 32.0f, y, 24.0f, rowHeight),
               juce::Justification::centred, false);
}
} // namespace corvane::gui

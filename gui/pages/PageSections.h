#pragma once

#include "gui/pages/PageSlot.h"

#include <initializer_list>

namespace corvane::gui
{
struct KnobSpec
{
    const char* id;
    const char* label;
};

using KnobRows = std::initializer_list<std::initializer_list<KnobSpec>>;

// Every page splits its 736 x 372 container into a display column and a column of knob sections.
inline constexpr int displayWidth = 412;
inline constexpr int sectionX = 424;
inline constexpr int sectionWidth = 312;
// The display above a selector row, or the display over the column's whole height.
inline constexpr int displayHeightAboveSelectors = 338;
inline constexpr int pageHeight = 372;

// A titled frame of knob rows at height y of the section column, each row centred, with an extra
// control above the rows when given. Returns the y for the next section.
float makeSection(const PageContext& context, PageSlot& slot, float y, const juce::String& title, Role role,
                  KnobRows rows, juce::Component* extra = nullptr);

// The page's display panel, top left in the display column.
void placeDisplay(PageSlot& slot, std::unique_ptr<ParamView> display, int height);

// A selector for a choice parameter, on the page at the given bounds.
void addSelector(const PageContext& context, PageSlot& slot, const char* id, Role role,
                 std::initializer_list<const char*> labels, juce::Rectangle<int> bounds);
} // namespace corvane::gui

#pragma once

#include "gui/displays/ParamView.h"
#include "gui/widgets/NavTile.h"

#include <memory>
#include <vector>

namespace corvane::gui
{
// One page of the editor: its tile, its container and everything the page builder puts in it.
// Destruction runs up this list: the controls first, then the display, the container, the tile.
struct PageSlot
{
    std::unique_ptr<NavTile> tile;
    // Takes no clicks itself, so that only the controls on it do.
    juce::Component page;
    std::unique_ptr<ParamView> display;
    // Selectors, chip, section frames and their knobs, in creation order; knobs are children of
    // their frame but owned here.
    std::vector<std::unique_ptr<juce::Component>> children;
};

// What the page builders bind their controls to.
struct PageContext
{
    juce::AudioProcessorValueTreeState& parameters;
    const ThemeSource& theme;
};
} // namespace corvane::gui

/*
 * Turns a category's UTF-8 display name into an upper-cased JUCE string.
 */
#include "gui/browser/CategoryName.h"

#include "presets/Utf8Text.h"

namespace corvane::gui
{
juce::String categoryName(presets::Category category)
{
    return fromUtf8(presets::categoryDisplayName(category)).toUpperCase();
}
} // namespace corvane::gui

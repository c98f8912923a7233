#pragma once

#include "gui/pages/PageSlot.h"

namespace corvane::gui
{
// The six pages: each a display over a selector row (or over the whole column) beside its knob
// sections. The oscillator page serves oscillator 0 and 1.
void buildOscPage(const PageContext& context, PageSlot& slot, int oscIndex);
void buildFilterPage(const PageContext& context, PageSlot& slot);
void buildEnvelopePage(const PageContext& context, PageSlot& slot);
void buildLfoPage(const PageContext& context, PageSlot& slot);
void buildEffectsPage(const PageContext& context, PageSlot& slot);
} // namespace corvane::gui

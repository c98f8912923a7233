#pragma once

namespace corvane::gui
{
// The linear magnitude, at most 20, of an analog prototype of filter type 0..3 (ladder low-pass 24,
// low-pass 12, band-pass 12, high-pass 12) at a frequency, for a cutoff in Hz and a resonance 0..1.
// A picture of the filter, not the voice's digital filter: the filter display and the preset card
// draw it.
float filterMagnitude(int type, float frequency, float cutoff, float resonance);
} // namespace corvane::gui

#include "gui/displays/FilterMagnitude.h"

#include <algorithm>
#include <complex>

namespace corvane::gui
{
float filterMagnitude(int type, float frequency, float cutoff, float resonance)
{
    using Complex = std::complex<float>;
    // Far above or below the cutoff every type has long settled; the bound keeps w² finite.
    const float w = std::clamp(frequency / std::max(1.0f, cutoff), -1.0e6f, 1.0e6f);
    const float r = std::clamp(resonance, 0.0f, 1.0f);
    const Complex jw(0.0f, w);

    Complex h;
    if (type == 0)
    {
        // Four one-pole stages in a loop with gain 4r; the loop's pole at the cutoff is kept finite.
        const float k = 4.0f * r;
        const Complex e = 1.0f / (1.0f + jw);
        const Complex e4 = (e * e) * (e * e);
        Complex d = 1.0f + k * e4;
        if (std::abs(d) < 0.05f)
            d = 0.05f;
        h = (1.0f + k / 2.0f) * e4 / d;
    }
    else
    {
        // A two-pole section whose damping falls from 2 to 0.04 as the resonance rises.
        const float c = 2.0f - 1.96f * r;
        const Complex den((1.0f - w * w), c * w);
        if (type == 1)
            h = 1.0f / den;
        else if (type == 2)
            h = Complex(0.0f, c * w) / den;
        else
            h = -(w * w) / den;
    }
    return std::min(20.0f, std::abs(h));
}
} // namespace corvane::gui

#include "processor/ParameterText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace corvane
{
namespace
{
// Reads the leading number of a text the way strtof does; nothing when no number leads.
// A "nan" text counts as unreadable: the framework's range limit lets a NaN through, and the
// parameter would then carry it to the host and into the audio.
std::optional<float> readNumber(const std::string& text)
{
    const char* start = text.c_str();
    char* end = nullptr;
    const float value = std::strtof(start, &end);
    if (end == start || std::isnan(value))
        return std::nullopt;
    return value;
}
} // namespace

std::string formatWithDecimals(float value, int decimals, const char* suffix)
{
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(scale * static_cast<double>(value)) / scale;
    // Printing the rounded-to-zero case as +0.0 keeps "-0.0" off the screen.
    const double printed = rounded == 0.0 ? 0.0 : static_cast<double>(value);
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%.*f", decimals, printed);
    return std::string(buffer) + suffix;
}

std::string percentToText(float value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%.0f%%", static_cast<double>(value) * 100.0);
    return buffer;
}

float percentFromText(const std::string& text, float fallback)
{
    if (const auto number = readNumber(text))
        return *number / 100.0f;
    return fallback * 100.0f / 100.0f;
}

std::string frequencyToText(float hz)
{
    char buffer[64];
    if (hz < 1000.0f)
        std::snprintf(buffer, sizeof(buffer), "%.1f Hz", static_cast<double>(hz));
    else
        std::snprintf(buffer, sizeof(buffer), "%.1f kHz", static_cast<double>(hz) / 1000.0);
    return buffer;
}

float frequencyFromText(const std::string& text, float fallback)
{
    const auto number = readNumber(text);
    if (!number)
        return fallback;
    const bool kilo = text.find_first_of("kK") != std::string::npos;
    return kilo ? *number * 1000.0f : *number;
}

float plainFromText(const std::string& text, float fallback)
{
    return readNumber(text).value_or(fallback);
}

std::string integerToText(int value, const char* suffix)
{
    return std::to_string(value) + suffix;
}

int integerFromText(const std::string& text)
{
    const float number = readNumber(text).value_or(0.0f);
    // Outside int32 lroundf has no defined result; such entries count as unreadable.
    if (!std::isfinite(number) || number < -2147483648.0f || number >= 2147483648.0f)
        return 0;
    return static_cast<int>(std::lroundf(number));
}
} // namespace corvane

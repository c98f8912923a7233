#pragma once

#include <string>

// How parameter values become texts and typed texts become values. Number reading and
// printing follow the process's locale, which the plug-in never sets.
namespace corvane
{
std::string formatWithDecimals(float value, int decimals, const char* suffix);
std::string percentToText(float value);
float percentFromText(const std::string& text, float fallback);
std::string frequencyToText(float hz);
float frequencyFromText(const std::string& text, float fallback);
float plainFromText(const std::string& text, float fallback);
std::string integerToText(int value, const char* suffix);
int integerFromText(const std::string& text);
} // namespace corvane

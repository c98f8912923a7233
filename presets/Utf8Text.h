#pragma once

#include <string>
#include <string_view>

namespace corvane
{
// Returns the bytes with every ill-formed UTF-8 sequence (each maximal invalid subpart) replaced by
// U+FFFD, so text built from hand-made bytes is always valid UTF-8.
std::string repairUtf8(std::string_view bytes);
} // namespace corvane

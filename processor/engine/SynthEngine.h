#pragma once

namespace corvane
{
// Placeholder until the sound engine lands.
struct SynthEngine
{
};
} // namespace corvane

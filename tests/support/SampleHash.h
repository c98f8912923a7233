#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace corvane::testing
{
// FNV-1a over the bit patterns of float samples: any change in any bit of any sample shows. The
// render benchmark prints it and the tests pin it, so both hash alike.
struct SampleHash
{
    uint64_t hash = 14695981039346656037ull;

    void add(const float* samples, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            uint32_t bits = 0;
            std::memcpy(&bits, &samples[i], sizeof bits);
            for (int b = 0; b < 4; ++b)
            {
                hash ^= (bits >> (8 * b)) & 0xFFu;
                hash *= 1099511628211ull;
            }
        }
    }

    std::string hex() const
    {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
        return text;
    }
};
} // namespace corvane::testing

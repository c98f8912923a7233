#pragma once

#include <juce_core/juce_core.h>

#include <string>

#if !JUCE_WINDOWS
 #include <sys/stat.h>
#endif

namespace corvane::testing
{
// What a damaged disk, a prank or a careless script may leave in the user folder, planted alike by
// the start-up tests and the user folder benchmark. Each planter says whether it could plant.

// A preset file's text whose "params" object holds this many properties, about 17 bytes each.
inline std::string widePresetText(int properties)
{
    std::string text = R"({"name": "Wide", "category": "Pad", "params": {)";
    for (int i = 0; i < properties; ++i)
        text.append(i == 0 ? "\n" : ",\n").append("    \"p").append(std::to_string(i)).append("\": 0.5");
    return text.append("\n  }\n}");
}

// A file of this size that takes next to no room on disk: zeros, then a closing brace.
inline bool writeSparseFile(const juce::File& file, juce::int64 size)
{
    juce::FileOutputStream out(file);
    return out.setPosition(size - 1) && out.writeByte('}');
}

#if !JUCE_WINDOWS // Windows keeps pipes and devices out of its folders
inline bool makePipe(const juce::File& file)
{
    return ::mkfifo(file.getFullPathName().toRawUTF8(), 0600) == 0;
}

inline bool linkTo(const juce::File& file, const char* target)
{
    return juce::File(target).createSymbolicLink(file, false);
}
#endif
} // namespace corvane::testing

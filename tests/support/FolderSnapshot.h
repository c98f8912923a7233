#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <string>

namespace corvane::testing
{
// Every file below a folder with its bytes, by path relative to the folder with forward slashes:
// what a test compares before and after an action that must leave the folder as it was.
inline std::map<std::string, std::string> filesBelow(const juce::File& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& file : folder.findChildFiles(juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no))
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData(bytes);
        files[file.getRelativePathFrom(folder).replaceCharacter('\\', '/').toStdString()] =
            bytes.toString().toStdString();
    }
    return files;
}
} // namespace corvane::testing

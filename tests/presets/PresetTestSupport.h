#pragma once

#include "presets/PresetLibrary.h"

#include <juce_core/juce_core.h>

#include <string>

namespace corvane::testing
{
// A library on a fresh temporary data folder, removed afterwards.
struct TemporaryLibrary
{
    juce::TemporaryFile folder;
    PresetLibrary library { folder.getFile() };

    ~TemporaryLibrary() { folder.getFile().deleteRecursively(); }

    juce::File presets() const { return folder.getFile().getChildFile("Presets"); }

    // Writes raw bytes to a file below the data folder, creating its folders.
    juce::File write(const juce::String& relativePath, const std::string& bytes) const
    {
        auto file = folder.getFile().getChildFile(relativePath);
        file.getParentDirectory().createDirectory();
        if (bytes.empty())
            file.create(); // replaceWithData would delete the file instead
        else
            file.replaceWithData(bytes.data(), bytes.size());
        return file;
    }

    std::string read(const juce::String& relativePath) const
    {
        juce::MemoryBlock block;
        folder.getFile().getChildFile(relativePath).loadFileAsData(block);
        return block.toString().toStdString();
    }
};

inline juce::var json(const char* text)
{
    return juce::JSON::parse(juce::String::fromUTF8(text));
}
} // namespace corvane::testing

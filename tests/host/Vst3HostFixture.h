/*
 * Loads the built VST3 bundle through JUCE's own VST3 hosting. The format manager and the bundle's
 * one description are static and shared, so the suite setup runs the scan before any test. Each
 * test then calls instantiate for a fresh instance at the rate and block size it needs.
 */
#pragma once

#include "tests/support/ParameterTable.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace corvane::testing
{
// Loads the built bundle through JUCE's own VST3 hosting, as a VST3 host does.
class Vst3HostFixture : public ::testing::Test
{
protected:
    static inline juce::AudioPluginFormatManager formats;
    static inline juce::PluginDescription description;

    static void SetUpTestSuite()
    {
        // The statics are shared by every suite derived from this fixture, so a later suite's
        // setup must not register the VST3 format a second time.
        if (formats.getNumFormats() == 0)
            formats.addFormat(new juce::VST3PluginFormat());
        juce::OwnedArray<juce::PluginDescription> found;
        formats.getFormat(0)->findAllTypesForFile(found, CORVANE_VST3_BUNDLE);
        // The bundle has to describe exactly one plug-in, because every test uses that single
        // description.
        ASSERT_EQ(found.size(), 1) << "bundle: " << CORVANE_VST3_BUNDLE;
        description = *found[0];
    }

    std::unique_ptr<juce::AudioPluginInstance> instantiate(double rate = 48000.0, int block = 512)
    {
        juce::String error;
        auto instance = formats.createPluginInstance(description, rate, block, error);
        // This is EXPECT rather than ASSERT because the function returns a value. It reports the
        // loader's error and returns null, which callers check with ASSERT_NE.
        EXPECT_NE(instance, nullptr) << error;
        return instance;
    }
};
} // namespace corvane::testing

#pragma once

#include "gui/browser/Browser.h"
#include "processor/CorvaneTesselProcessor.h"
#include "tests/support/FolderSnapshot.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace corvane::gui::testing
{
// A home folder of its own for the test. On Linux the plug-in finds its per-user data folder there
// exactly as it would in the user's home (the environment names the home), so the user's own
// folder is never touched. Windows finds the application-data folder through the shell, which no
// environment variable moves: there the instance is given the same folder inside the home.
class TemporaryHome
{
public:
    TemporaryHome()
    {
        home.getFile().createDirectory();
        active() = home.getFile();
#if !JUCE_WINDOWS
        for (const char* name : { "HOME", "XDG_CONFIG_HOME" })
            if (const char* value = std::getenv(name))
                saved[name] = value;
        ::setenv("HOME", home.getFile().getFullPathName().toRawUTF8(), 1);
        ::setenv("XDG_CONFIG_HOME", home.getFile().getChildFile(".config").getFullPathName().toRawUTF8(), 1);
#endif
        if (!dataFolder().isAChildOf(home.getFile()))
            throw std::runtime_error("the data folder is not inside the temporary home");
    }

    ~TemporaryHome()
    {
#if !JUCE_WINDOWS
        for (const char* name : { "HOME", "XDG_CONFIG_HOME" })
            if (const auto found = saved.find(name); found != saved.end())
                ::setenv(name, found->second.c_str(), 1);
            else
                ::unsetenv(name);
#endif
        active() = juce::File();
        home.getFile().deleteRecursively();
    }

    juce::File folder() const
    {
        return home.getFile();
    }

    // Where the plug-in keeps presets and favourites.
    static juce::File dataFolder()
    {
#if JUCE_WINDOWS
        return active().getChildFile(".config/Corvane Audio/Corvane Tessel");
#else
        return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory)
            .getChildFile("Corvane Audio/Corvane Tessel");
#endif
    }
    static juce::File presetsFolder()
    {
        return dataFolder().getChildFile("Presets");
    }

    // A plug-in instance made the way both wrappers make theirs.
    static std::unique_ptr<CorvaneTesselProcessor> newInstance()
    {
#if JUCE_WINDOWS
        return std::make_unique<CorvaneTesselProcessor>(dataFolder());
#else
        return std::unique_ptr<CorvaneTesselProcessor>(dynamic_cast<CorvaneTesselProcessor*>(createPluginFilter()));
#endif
    }

    // Every file below the home with its bytes, by relative path with forward slashes.
    std::map<std::string, std::string> snapshot() const
    {
        return corvane::testing::filesBelow(home.getFile());
    }

private:
    static juce::File& active()
    {
        static juce::File folder;
        return folder;
    }

    juce::TemporaryFile home;
    std::map<std::string, std::string> saved;
};
// One plug-in instance with its browser, laid out as the editor lays it out. The preset-state
// callback refreshes the browser as the editor does while the browser is shown.
struct BrowserInstance
{
    ThemeSource theme;
    std::unique_ptr<CorvaneTesselProcessor> processor = TemporaryHome::newInstance();
    int closes = 0;
    int stateCallbacks = 0;
    Browser browser { *processor, theme, [this] { ++closes; } };

    BrowserInstance()
    {
        browser.setBounds(16, 64, 868, 372);
        processor->presetStateCallback = [this] {
            ++stateCallbacks;
            if (browser.isVisible())
                browser.refresh(false);
        };
    }

    ~BrowserInstance() { processor->presetStateCallback = nullptr; }

    void open() { browser.setVisible(true); }
    void close() { browser.setVisible(false); }
};

// Writes a user preset file: its name, its category, then any further members of the document
// (`more`, such as "\"params\": {\"cutoff\": 640}").
inline void writeUserPresetFile(const juce::String& fileName, const juce::String& name, const char* category,
                                const juce::String& more = {})
{
    TemporaryHome::presetsFolder().createDirectory();
    TemporaryHome::presetsFolder().getChildFile(fileName).replaceWithText(
        "{\"name\": " + juce::JSON::toString(name) + ", \"category\": \"" + category + "\""
        + (more.isEmpty() ? juce::String() : ", " + more) + "}");
}

// One instance's browser, shown, over a home of its own: a fixture's constructor writes what
// the home should hold before the instance starts.
struct OpenBrowser : ::testing::Test
{
    TemporaryHome home;
    std::optional<BrowserInstance> instance;

    void SetUp() override
    {
        instance.emplace();
        instance->open();
    }

    Browser& browser() { return instance->browser; }
    CorvaneTesselProcessor& processor() { return *instance->processor; }
    std::string current() { return processor().currentPresetKey.load(); }
};
} // namespace corvane::gui::testing

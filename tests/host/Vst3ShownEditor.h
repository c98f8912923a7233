#pragma once

#include "tests/host/ScreenWatch.h"
#include "tests/host/Vst3HostFixture.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

// A VST3 plug-in's editor as JUCE's own hosting shows it, and the plug-in's own state as a host
// saves it: what the tests of the designed editor and of the host's view of the parameters share.
namespace corvane::testing
{
inline void pump(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

// Runs the message loop until what was posted to it before the call has been delivered, then
// again for what the window events it took in meanwhile posted (for at most five seconds each).
inline void deliverPostedMessages()
{
    for (int round = 0; round < 2; ++round)
    {
        const auto delivered = std::make_shared<std::atomic<bool>>(false);
        juce::MessageManager::callAsync([delivered] { *delivered = true; });
        for (int waited = 0; !*delivered && waited < 5000; ++waited)
            pump(1);
    }
}

// The plug-in's editor in a host window on the desktop, as a host shows it.
class ShownEditor
{
public:
    explicit ShownEditor(juce::AudioPluginInstance& plugin) : editor(plugin.createEditorIfNeeded())
    {
        if (editor == nullptr)
            return;
        openedSize = { editor->getWidth(), editor->getHeight() };
        editor->setTopLeftPosition(0, 0);
        editor->addToDesktop(0);
        editor->setVisible(true);
    }

    ~ShownEditor()
    {
        if (editor != nullptr)
        {
            // JUCE's embedding answers each resize of the plug-in's window with a call to itself
            // that it posts and that must not outlive it: under load a host's last resize may
            // still have one on the way.
            deliverPostedMessages();
            editor->removeFromDesktop();
        }
        editor.reset();
        pump(50);
    }

    ShownEditor(const ShownEditor&) = delete;
    ShownEditor& operator=(const ShownEditor&) = delete;

    ScreenWatch::WindowId window() const
    {
        auto* peer = editor->getPeer();
        return peer == nullptr ? 0 : reinterpret_cast<ScreenWatch::WindowId>(peer->getNativeHandle());
    }

    bool painted(ScreenWatch& screen)
    {
        return screen.waitUntilPainted(window(), editor->getWidth(), editor->getHeight(), pump);
    }
    void settle(ScreenWatch& screen) { screen.settle(window(), pump); }

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    juce::Rectangle<int> openedSize;
};

// A VST3 host that shows the editor on the test's X display and watches it there.
class Vst3EditorFixture : public Vst3HostFixture
{
protected:
    ScreenWatch screen;

    void SetUp() override { ASSERT_TRUE(screen.connected()) << "needs an X display with the damage extension"; }
};

// The plug-in's own state block, unwrapped from the state a VST3 host saves; null if unreadable.
inline std::unique_ptr<juce::XmlElement> pluginsOwnState(juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock hostState;
    plugin.getStateInformation(hostState);
    const auto host = juce::AudioProcessor::getXmlFromBinary(hostState.getData(),
                                                             static_cast<int>(hostState.getSize()));
    if (host == nullptr || host->getChildByName("IComponent") == nullptr)
        return nullptr;
    juce::MemoryBlock component;
    component.fromBase64Encoding(host->getChildByName("IComponent")->getAllSubText());
    return juce::AudioProcessor::getXmlFromBinary(component.getData(), static_cast<int>(component.getSize()));
}
} // namespace corvane::testing

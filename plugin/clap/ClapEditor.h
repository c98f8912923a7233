#pragma once

#include "plugin/clap/ClapExtensionsAbi.h"
#include "plugin/clap/ClapMessageLoop.h"
#include "plugin/clap/ClapMessageThread.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

namespace corvane::clap
{
// The processor's editor embedded in a host window. A holder component sits between the
// host's window and the editor, so the editor can be scaled as a whole and the host sees the
// scaled size in physical pixels. Every call comes on the host's main thread; when the host
// drives no loop of ours, the editor lives on our own message thread and each call reaches it
// under JUCE's message-manager lock.
class ClapEditor
{
public:
    ClapEditor(juce::AudioProcessor& processor, const clap_host_t* host, const ClapMessageLoop& hostLoop);
    ~ClapEditor();

    static bool isApiSupported(const char* api, bool isFloating) noexcept;
    static const char* preferredApi() noexcept;

    bool create();
    void destroy();

    bool setScale(double scale);
    bool getSize(uint32_t& width, uint32_t& height) const;
    bool canResize() const;
    bool getResizeHints(clap_gui_resize_hints_t& hints) const;
    bool adjustSize(uint32_t& width, uint32_t& height) const;
    bool setSize(uint32_t width, uint32_t height);
    bool setParent(const clap_window_t& window);
    bool show();
    bool hide();

private:
    class Holder;

    bool setShown(bool shown);
    juce::Point<int> editorSizeFor(uint32_t width, uint32_t height) const;

    juce::AudioProcessor& processor;
    const clap_host_t* host;
    const ClapMessageLoop& hostLoop;
    const clap_host_gui_t* hostGui = nullptr;
#if JUCE_LINUX || JUCE_BSD
    std::optional<juce::SharedResourcePointer<ClapMessageThread>> ownMessageThread;
#endif
    std::unique_ptr<Holder> holder;
    float scale = 1.0f;
};
} // namespace corvane::clap

#pragma once

#include "gui/EditorContent.h"
#include "gui/look/Typefaces.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace corvane
{
class CorvaneTesselProcessor;

// The plug-in window: the 900 x 560 content scaled as a whole to the window's width, between
// 0.75 and 2 times, with a fixed aspect ratio. It opens at the scale the processor keeps and
// stores the scale on every resize.
class CorvaneTesselEditor : public juce::AudioProcessorEditor
{
public:
    explicit CorvaneTesselEditor(CorvaneTesselProcessor& processor);
    ~CorvaneTesselEditor() override;

    void resized() override;

    EditorContent& getContent() { return content; }

private:
    struct FacesRelease
    {
        void operator()(std::shared_ptr<gui::Faces>* holder) const { gui::releaseFaces(holder); }
    };

    void releaseHeldButtons();

    CorvaneTesselProcessor& processor;
    // Keeps the shared typefaces alive while the window is open; released after the content.
    std::unique_ptr<std::shared_ptr<gui::Faces>, FacesRelease> faces;
    gui::ThemeSource theme;
    EditorContent content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CorvaneTesselEditor)
};
} // namespace corvane

#include "gui/CorvaneTesselEditor.h"
#include "processor/CorvaneTesselProcessor.h"

// The processor's window, defined beside the plug-in's other factories: the processor itself
// knows nothing of the editor's code.
juce::AudioProcessorEditor* corvane::CorvaneTesselProcessor::createEditor()
{
    return new CorvaneTesselEditor(*this);
}

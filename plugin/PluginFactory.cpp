#include "processor/CorvaneTesselProcessor.h"

// Both wrappers make their instances here; every instance shares the per-user data folder.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    const auto dataFolder = juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory)
                                .getChildFile("Corvane Audio/Corvane Tessel");
    return new corvane::CorvaneTesselProcessor(dataFolder);
}

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// One JUCE message thread for the whole run: the test thread is the message thread, so
// asynchronous updates run when a test pumps the dispatch loop.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}

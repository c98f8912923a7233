#pragma once

// The two JUCE 7 internals that drive JUCE's Linux event loop from outside, as JUCE's own
// plug-in clients use them: its descriptor registry and one step of its loop. JUCE's header has
// no include guard, so it is included here once.

#include <juce_events/juce_events.h>

#if JUCE_LINUX || JUCE_BSD
 #include <juce_events/native/juce_linux_EventLoopInternal.h>

namespace juce
{
// Runs every callback whose descriptor is ready; false when none was. Defined in JUCE's
// juce_linux_Messaging.cpp. Never call it on two threads at once.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce
#endif

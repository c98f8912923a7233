#pragma once

#include "tests/gui/GuiTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace corvane::gui::testing
{
// A display bound to a fresh processor, with what the host sees logged.
struct DisplayTest : WidgetTest
{
    juce::AudioProcessorValueTreeState& tree() { return fixture->parameters; }

    int indexOf(const char* id) { return fixture.parameter(id).getParameterIndex(); }

    // The host's view of one parameter: its begins, sets and ends in order, e.g. "bsse".
    std::string kindsFor(const char* id)
    {
        std::string s;
        for (const auto& e : log.entries)
            if (e.index == indexOf(id))
                s += e.kind;
        return s;
    }

    // Every parameter that saw a begin also saw its end afterwards, and nothing is set outside one.
    ::testing::AssertionResult gesturesClosed()
    {
        std::vector<int> open;
        for (const auto& e : log.entries)
        {
            const auto it = std::find(open.begin(), open.end(), e.index);
            if (e.kind == 'b')
                open.push_back(e.index);
            else if (e.kind == 'e' && it != open.end())
                open.erase(it);
            else if (e.kind == 'e' || it == open.end())
                return ::testing::AssertionFailure() << "'" << e.kind << "' outside a gesture on parameter " << e.index;
        }
        if (!open.empty())
            return ::testing::AssertionFailure() << open.size() << " gesture(s) left open";
        return ::testing::AssertionSuccess();
    }
};

// Lets pending asynchronous updates run.
inline void pump()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(30);
}
} // namespace corvane::gui::testing

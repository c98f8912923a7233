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

// The mouse as JUCE drives an interactive display.
inline void press(juce::Component& c, juce::Point<float> p, juce::ModifierKeys mods = leftButton(), int clicks = 1)
{
    c.mouseDown(mouseEvent(c, p, mods, clicks));
}
inline void dragTo(juce::Component& c, juce::Point<float> p)
{
    c.mouseDrag(mouseEvent(c, p, leftButton()));
}
inline void release(juce::Component& c, juce::Point<float> p, int clicks = 1)
{
    c.mouseUp(mouseEvent(c, p, juce::ModifierKeys(), clicks));
}
// As JUCE delivers a double-click: two clicks, the second press counting two, then the
// double-click itself after the second release. The hand may drift before that release.
inline void doubleClick(juce::Component& c, juce::Point<float> p, juce::Point<float> drift = {})
{
    press(c, p);
    release(c, p);
    press(c, p, leftButton(), 2);
    if (drift != juce::Point<float>())
        dragTo(c, p + drift);
    release(c, p + drift, 2);
    c.mouseDoubleClick(mouseEvent(c, p + drift, juce::ModifierKeys(), 2));
}
} // namespace corvane::gui::testing

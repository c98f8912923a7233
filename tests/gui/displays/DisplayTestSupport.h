#pragma once

#include "tests/gui/GuiTestSupport.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace corvane::gui::testing
{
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

    // One thing the host is told: a gesture's begin or end, or a value in the parameter's own units.
    struct HostEvent
    {
        char kind; // 'b' begin, 's' set, 'e' end
        const char* id;
        float plain = 0.0f;
    };

    // The host was told exactly these things, in this order, across all parameters.
    ::testing::AssertionResult hostSaw(const std::vector<HostEvent>& expected)
    {
        bool same = expected.size() == log.entries.size();
        for (size_t i = 0; same && i < expected.size(); ++i)
        {
            const auto& want = expected[i];
            const auto& got = log.entries[i];
            same = got.kind == want.kind && got.index == indexOf(want.id)
                && (want.kind != 's'
                    || std::abs(got.value - fixture.parameter(want.id).convertTo0to1(want.plain)) < 1e-5f);
        }
        if (same)
            return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure() << "expected:";
        for (const auto& e : expected)
        {
            failure << "\n  " << e.kind << ' ' << e.id;
            if (e.kind == 's')
                failure << ' ' << e.plain;
        }
        failure << "\nthe host saw:";
        for (const auto& e : log.entries)
        {
            const auto& p = dynamic_cast<juce::RangedAudioParameter&>(*fixture->getParameters()[e.index]);
            failure << "\n  " << e.kind << ' ' << p.paramID.toStdString();
            if (e.kind == 's')
                failure << ' ' << p.convertFrom0to1(e.value);
        }
        return failure;
    }

    // A double-click whose second click may drift before its release.
    struct DoubleClickCase
    {
        const char* name;
        juce::Point<float> drift;
        std::vector<HostEvent> secondClick; // what the host sees of the second click
    };

    // For each case, from the starting values: the host sees the first click, the second click and
    // then the reset, and no gesture is left open. Where to click is asked once the values are set.
    template <typename Display, typename Where>
    void expectDoubleClicksSeen(Display& display, const Where& where,
                                const std::vector<std::pair<const char*, float>>& start,
                                const std::vector<HostEvent>& firstClick, const std::vector<DoubleClickCase>& cases,
                                const std::vector<HostEvent>& reset)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            for (const auto& [id, plain] : start)
                fixture.setPlain(id, plain);
            log.clear();
            doubleClick(display, where(), c.drift);
            auto expected = firstClick;
            expected.insert(expected.end(), c.secondClick.begin(), c.secondClick.end());
            expected.insert(expected.end(), reset.begin(), reset.end());
            EXPECT_TRUE(hostSaw(expected));
            EXPECT_FALSE(display.hasOpenGestures());
        }
    }
};

} // namespace corvane::gui::testing

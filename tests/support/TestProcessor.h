#pragma once

#include "processor/CorvaneTesselProcessor.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace corvane::testing
{
// Lets the message thread deliver what was posted to it, such as the processor's notifications.
inline void pumpMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
}

// A processor whose per-user data folder is a fresh temporary folder, removed afterwards.
struct TestProcessor
{
    juce::TemporaryFile folder;
    std::unique_ptr<CorvaneTesselProcessor> processor;

    TestProcessor() : processor(std::make_unique<CorvaneTesselProcessor>(folder.getFile())) {}
    ~TestProcessor()
    {
        processor.reset();
        folder.getFile().deleteRecursively();
    }

    CorvaneTesselProcessor& operator*() { return *processor; }
    CorvaneTesselProcessor* operator->() { return processor.get(); }

    juce::RangedAudioParameter& parameter(const char* id)
    {
        auto* p = processor->parameters.getParameter(id);
        if (p == nullptr)
            throw std::runtime_error(std::string("no parameter ") + id);
        return *p;
    }

    // A parameter's value in its own units, read and written as a host would.
    float plain(const char* id)
    {
        auto& p = parameter(id);
        return p.convertFrom0to1(p.getValue());
    }

    void setPlain(const char* id, float value)
    {
        auto& p = parameter(id);
        p.setValueNotifyingHost(p.convertTo0to1(value));
    }
};

// A processor whose preset-state notifications are counted once the start-up ones have passed;
// each must arrive on the message thread.
class NotifyingProcessor : public ::testing::Test
{
protected:
    TestProcessor processor;
    int callbacks = 0;

    void SetUp() override
    {
        pumpMessages();
        processor->presetStateCallback = [this] {
            EXPECT_TRUE(juce::MessageManager::getInstance()->isThisTheMessageThread());
            ++callbacks;
        };
    }
};
} // namespace corvane::testing

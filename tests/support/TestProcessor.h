#pragma once

#include "processor/CorvaneTesselProcessor.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace corvane::testing
{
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
};
} // namespace corvane::testing

// Times a host's state restore: the plug-in's own block, the longest text a block may hold, filled
// with parameter elements, and a block of 40 MB with 1.12 million of them. Beside each it prints
// the framework's own reading of the same block (the XML parsed, turned into a value tree and
// installed in the parameter tree) as the baseline. Options: --quick (a few rounds, and no
// baseline for the 40 MB block, which takes seconds), --rounds <n> (repetitions; the median of
// the thread's CPU time is printed).
#include "bench/ThreadCpuTime.h"
#include "processor/CorvaneTesselProcessor.h"
#include "processor/StateText.h"
#include "tests/support/StateBlock.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
double cpuMilliseconds(const std::function<void()>& work)
{
    const auto start = corvane::bench::threadCpuSeconds();
    work();
    return 1000.0 * (corvane::bench::threadCpuSeconds() - start);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A block around a text of about `bytes` bytes: the root sets a page and holds copies of one
// parameter element.
juce::MemoryBlock blockOfElements(size_t bytes)
{
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <CorvaneTessel focus=\"1\">";
    const std::string tail = "</CorvaneTessel>";
    const std::string element = "<PARAM id=\"cutoff\" value=\"500.0\"/>";
    std::string text = head;
    text.reserve(bytes);
    while (text.size() + element.size() + tail.size() <= bytes)
        text += element;
    text += tail;
    return corvane::testing::stateBlockOf(text);
}

struct Options
{
    int rounds = 11;
    bool quick = false;
};

Options parse(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--quick") == 0)
        {
            o.quick = true;
            o.rounds = 1;
        }
        else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            o.rounds = std::max(1, std::atoi(argv[++i]));
        else
        {
            std::fprintf(stderr, "usage: %s [--quick] [--rounds n]\n", argv[0]);
            std::exit(2);
        }
    }
    return o;
}
} // namespace

int main(int argc, char** argv)
{
    const Options options = parse(argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    juce::TemporaryFile dataFolder;
    {
        corvane::CorvaneTesselProcessor processor(dataFolder.getFile());
        juce::MemoryBlock own;
        processor.getStateInformation(own);

        struct Case
        {
            const char* what;
            juce::MemoryBlock block;
            bool baseline;
        };
        const Case cases[] {
            { "own block", own, true },
            { "longest text a block may hold", blockOfElements(corvane::longestStateText), true },
            { "40 MB, 1.12 million elements", blockOfElements(40u << 20), !options.quick },
        };
        std::printf("%-32s %10s %14s %14s   (median of %d rounds, thread CPU time)\n", "block", "bytes", "ours",
                    "framework's", options.rounds);
        for (const auto& c : cases)
        {
            const auto size = static_cast<int>(c.block.getSize());
            std::vector<double> ours, framework;
            for (int r = 0; r < options.rounds; ++r)
            {
                ours.push_back(cpuMilliseconds([&] { processor.setStateInformation(c.block.getData(), size); }));
                if (c.baseline)
                    framework.push_back(cpuMilliseconds([&] {
                        if (const auto xml = juce::AudioProcessor::getXmlFromBinary(c.block.getData(), size))
                            processor.parameters.replaceState(juce::ValueTree::fromXml(*xml));
                    }));
            }
            if (c.baseline)
                std::printf("%-32s %10d %11.2f ms %11.2f ms\n", c.what, size, median(ours), median(framework));
            else
                std::printf("%-32s %10d %11.2f ms %14s\n", c.what, size, median(ours), "-");
        }
    }
    dataFolder.getFile().deleteRecursively();
    return 0;
}

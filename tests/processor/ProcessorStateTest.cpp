#include "processor/StateText.h"
#include "tests/support/StateBlock.h"
#include "tests/support/TestProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <thread>

namespace corvane
{
namespace
{
using testing::pumpMessages;

std::string textOf(const juce::MemoryBlock& block)
{
    return std::string(static_cast<const char*>(block.getData()) + 8, block.getSize() - 9);
}

std::string stateXml(const std::string& attributes, const std::string& children = {},
                     const std::string& tag = "CorvaneTessel")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <" + tag + " " + attributes + ">" + children + "</" + tag + ">";
}

// A state text of exactly `bytes` bytes whose root sets focus 1 and holds copies of one element.
std::string stateTextOfSize(size_t bytes)
{
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <CorvaneTessel focus=\"1\">";
    const std::string tail = "</CorvaneTessel>";
    const std::string element = "<PARAM id=\"cutoff\" value=\"500.0\"/>";
    std::string text = head;
    while (text.size() + element.size() + tail.size() <= bytes)
        text += element;
    text.append(bytes - text.size() - tail.size(), ' ');
    return text + tail;
}

// Every parameter's plain value, or its default with defaults set.
std::vector<float> plainValues(CorvaneTesselProcessor& processor, bool defaults = false)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter))
            values.push_back(ranged->convertFrom0to1(defaults ? ranged->getDefaultValue() : ranged->getValue()));
    return values;
}

class ProcessorState : public testing::NotifyingProcessor
{
protected:
    void restore(const juce::MemoryBlock& block)
    {
        processor->setStateInformation(block.getData(), static_cast<int>(block.getSize()));
    }
};

TEST_F(ProcessorState, NewInstanceStartsOnHiveClassicAndWritesTheExactBlock)
{
    int constructionCallbacks = 0;
    testing::TestProcessor fresh;
    fresh->presetStateCallback = [&] { ++constructionCallbacks; };
    EXPECT_EQ(fresh->currentPresetKey.load(), "factory/Hive Classic");
    EXPECT_FALSE(fresh->presetDirty.load());
    EXPECT_EQ(plainValues(*fresh), plainValues(*fresh, true));
    pumpMessages();
    EXPECT_EQ(constructionCallbacks, 0);

    juce::MemoryBlock block;
    block.append("old contents", 12);
    fresh->getStateInformation(block);
    ASSERT_GT(block.getSize(), 9u);
    const auto* bytes = static_cast<const uint8_t*>(block.getData());
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), (std::vector<uint8_t> { 0x56, 0x43, 0x32, 0x21 }));
    EXPECT_EQ(juce::ByteOrder::littleEndianInt(bytes + 4), block.getSize() - 9);
    EXPECT_EQ(bytes[block.getSize() - 1], 0);
    const auto text = textOf(block);
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <CorvaneTessel focus=\"2\" uiScale=\"1.0\" "
                         "preset=\"factory/Hive Classic\" presetDirty=\"0\">",
                         0),
              0u)
        << text.substr(0, 200);
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(text.find('\0'), std::string::npos);
}

TEST_F(ProcessorState, SaveAndRestoreGivesBackEverythingAndNotifiesOnce)
{
    processor.setPlain("cutoff", 432.0f);
    processor.setPlain("o1_wave", 3.0f);
    processor.setPlain("lfo_retrig", 0.0f);
    processor.setPlain("master", -7.5f);
    processor->focus = 4;
    processor->uiScale = 1.5f;
    processor->currentPresetKey.store("user/Caf\xC3\xA9 & <Co>");
    processor->presetDirty = true;
    juce::MemoryBlock saved;
    processor->getStateInformation(saved);

    testing::TestProcessor other;
    int otherCallbacks = 0;
    other->presetStateCallback = [&] { ++otherCallbacks; };
    other->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    EXPECT_EQ(plainValues(*other), plainValues(*processor));
    EXPECT_EQ(other->focus.load(), 4);
    EXPECT_EQ(other->uiScale.load(), 1.5f);
    EXPECT_EQ(other->currentPresetKey.load(), "user/Caf\xC3\xA9 & <Co>");
    EXPECT_TRUE(other->presetDirty.load());
    pumpMessages();
    EXPECT_EQ(otherCallbacks, 1);

    juce::MemoryBlock resaved;
    other->getStateInformation(resaved);
    EXPECT_EQ(resaved, saved);
}

TEST_F(ProcessorState, RefusedBlocksChangeNothingAndNotifyNobody)
{
    const auto good = stateXml("focus=\"0\" uiScale=\"2.0\" preset=\"user/x\" presetDirty=\"1\"",
                               "<PARAM id=\"cutoff\" value=\"100.0\"/>");
    juce::MemoryBlock tooShort = testing::stateBlockOf(good);
    tooShort.setSize(8);
    std::string deep, closers;
    for (int i = 0; i < 300000; ++i)
    {
        deep += "<a>";
        closers += "</a>";
    }
    struct Case
    {
        const char* what;
        juce::MemoryBlock block;
    };
    const Case cases[] {
        { "eight bytes", tooShort },
        { "wrong magic", testing::stateBlockOf(good, std::nullopt, 0x21324357) },
        { "zero length", testing::stateBlockOf(good, 0) },
        { "negative length", testing::stateBlockOf(good, -5) },
        { "empty text", testing::stateBlockOf("") },
        { "not XML", testing::stateBlockOf("this is not xml at all") },
        { "another root tag", testing::stateBlockOf(stateXml("focus=\"0\"", {}, "OtherSynth")) },
        { "nested far too deep", testing::stateBlockOf("<CorvaneTessel>" + deep) },
        { "deep after closers in an attribute", testing::stateBlockOf(stateXml("x=\"" + closers + "\"", deep)) },
        { "deep after closers in a comment", testing::stateBlockOf(stateXml("", "<!--" + closers + "-->" + deep)) },
        { "text after an instruction", testing::stateBlockOf(stateXml("focus=\"0\"", "<?pi?>text")) },
        { "one byte longer than any state of ours", testing::stateBlockOf(stateTextOfSize(longestStateText + 1)) },
        { "forty megabytes of elements", testing::stateBlockOf(stateTextOfSize(40u << 20)) },
        { "entity that names itself",
          testing::stateBlockOf(
              "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"x&a;\">]><CorvaneTessel focus=\"&a;\"/>") },
        { "random bytes",
          [] {
              juce::MemoryBlock noise(1 << 20);
              juce::Random random(42);
              random.fillBitsRandomly(noise.getData(), noise.getSize());
              return noise;
          }() },
    };
    processor.setPlain("cutoff", 3000.0f);
    processor->presetDirty = false;
    pumpMessages();
    callbacks = 0;
    const auto before = plainValues(*processor);
    for (const auto& c : cases)
    {
        restore(c.block);
        pumpMessages();
        EXPECT_EQ(plainValues(*processor), before) << c.what;
        EXPECT_EQ(processor->focus.load(), 2) << c.what;
        EXPECT_EQ(processor->uiScale.load(), 1.0f) << c.what;
        EXPECT_EQ(processor->currentPresetKey.load(), "factory/Hive Classic") << c.what;
        EXPECT_FALSE(processor->presetDirty.load()) << c.what;
        EXPECT_EQ(callbacks, 0) << c.what;
    }
    processor->setStateInformation(nullptr, 100);
    processor->setStateInformation(good.data(), -1);
    EXPECT_EQ(processor->currentPresetKey.load(), "factory/Hive Classic");
}

TEST_F(ProcessorState, ShallowBlocksAreReadWhateverTheirSizeOrTrailingBytes)
{
    std::string manyParams;
    for (int i = 0; i < 200; ++i)
        manyParams += "<PARAM id=\"unknown" + std::to_string(i) + "\" value=\"1.0\"/>";
    auto withTrailingBytes = testing::stateBlockOf(stateXml("focus=\"3\""));
    // More than a state text may hold, but past the length field, so never read.
    for (int i = 0; i < 100000; ++i)
        withTrailingBytes.append("<a>", 3);
    struct Case
    {
        const char* what;
        juce::MemoryBlock block;
        int focus;
        std::string key;
    };
    const Case cases[] {
        { "many elements", testing::stateBlockOf(stateXml("focus=\"1\"", manyParams)), 1, "" },
        { "bytes past the length field", withTrailingBytes, 3, "" },
        { "as long as a state text may be", testing::stateBlockOf(stateTextOfSize(longestStateText)), 1, "" },
        { "comment, CDATA and references",
          testing::stateBlockOf(
              stateXml("focus=\"4\" preset='a&#x26;b &amp; &#60;c&gt;'", "<!-- note --><![CDATA[<x>]]>")),
          4, "a&b & <c>" },
    };
    for (const auto& c : cases)
    {
        processor->focus = 2;
        restore(c.block);
        EXPECT_EQ(processor->focus.load(), c.focus) << c.what;
        EXPECT_EQ(processor->currentPresetKey.load(), c.key) << c.what;
    }
}

TEST_F(ProcessorState, RootTagIgnoresCaseAndKeepsItsSpelling)
{
    restore(testing::stateBlockOf(stateXml("focus=\"1\"", "<PARAM id=\"res\" value=\"0.6\"/>", "corvanetessel")));
    EXPECT_EQ(processor->focus.load(), 1);
    EXPECT_NEAR(processor.plain("res"), 0.6f, 1e-6f);
    juce::MemoryBlock resaved;
    processor->getStateInformation(resaved);
    EXPECT_EQ(textOf(resaved).rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <corvanetessel focus=\"1\"", 0), 0u);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(ProcessorState, AttributesConvertAndStayInRange)
{
    struct Case
    {
        std::string attributes;
        int focus;
        float uiScale;
        bool dirty;
        std::string key;
    };
    // Each case starts from focus 3 and uiScale 1.25.
    const Case cases[] {
        { "", 2, 1.0f, false, "" },
        { "focus=\"7\" uiScale=\"3\" presetDirty=\"true\"", 3, 2.0f, true, "" },
        { "focus=\"-1\" uiScale=\"0.5\" presetDirty=\"YES\"", 3, 0.75f, true, "" },
        { "focus=\"abc\" uiScale=\"1.5\" presetDirty=\"1\"", 0, 1.5f, true, "" },
        { "focus=\"5\" uiScale=\"nan\" presetDirty=\"0\"", 5, 1.0f, false, "" },
        { "focus=\"0\" uiScale=\"inf\" presetDirty=\"false\" preset=\"factory/Grand Piano\"", 0, 2.0f, false,
          "factory/Grand Piano" },
        { "uiScale=\"-inf\" presetDirty=\" yes \"", 2, 0.75f, true, "" },
    };
    for (const auto& c : cases)
    {
        processor->focus = 3;
        processor->uiScale = 1.25f;
        restore(testing::stateBlockOf(stateXml(c.attributes)));
        EXPECT_EQ(processor->focus.load(), c.focus) << c.attributes;
        EXPECT_EQ(processor->uiScale.load(), c.uiScale) << c.attributes;
        EXPECT_EQ(processor->presetDirty.load(), c.dirty) << c.attributes;
        EXPECT_EQ(processor->currentPresetKey.load(), c.key) << c.attributes;
    }
}

TEST_F(ProcessorState, ParameterValuesAreCutToTheirRangeAndUnreadableOnesGetTheDefault)
{
    restore(testing::stateBlockOf(stateXml("", "<PARAM id=\"cutoff\" value=\"nan\"/><PARAM id=\"res\" value=\"5\"/>"
                                               "<PARAM id=\"drive\" value=\"-inf\"/><PARAM id=\"sub\"/>")));
    EXPECT_NEAR(processor.plain("cutoff"), 1800.0f, 0.01f);
    EXPECT_EQ(processor.plain("res"), 1.0f);
    EXPECT_EQ(processor.plain("drive"), 0.0f);
    EXPECT_NEAR(processor.plain("sub"), 0.2f, 1e-6f);
    for (float value : plainValues(*processor))
        EXPECT_FALSE(std::isnan(value));
}

// After a hand-made block, the next save says what the processor holds: its own four attributes
// once each, with its own values, and one "PARAM" per parameter with the value it holds; nothing
// of the block that the processor did not take in.
TEST_F(ProcessorState, NextSaveHoldsWhatTheProcessorHoldsAfterAHandMadeBlock)
{
    struct Case
    {
        const char* what;
        std::string attributes, children;
        const char* rootTag; // how the saved root element starts
        std::vector<std::pair<const char*, float>> values;
    };
    const Case cases[] {
        { "duplicate and unreadable attributes",
          "presetDirty=\"0\" presetDirty=\"1\" focus=\"7\" uiScale=\"nan\"",
          "",
          "<CorvaneTessel presetDirty=\"0\" focus=\"2\" uiScale=\"1.0\" preset=\"\">",
          {} },
        { "values that are no numbers",
          "preset=\"user/x\"",
          "<PARAM id=\"drive\" value=\"-inf\"/><PARAM id=\"res\" value=\"abc\"/>"
          "<PARAM id=\"cutoff\" value=\"nan\"/><PARAM id=\"master\" value=\"1e999\"/><PARAM id=\"sub\"/>",
          "<CorvaneTessel preset=\"user/x\" focus=\"2\" uiScale=\"1.0\" presetDirty=\"0\">",
          { { "drive", 0.0f }, { "res", 0.0f }, { "master", 12.0f }, { "sub", 0.2f } } },
        { "elements and attributes of no parameter",
          "colour=\"red\" focus=\"4\" colour=\"blue\"",
          "<PARAM id=\"cutoff\" value=\"500\" colour=\"red\"><PARAM id=\"res\" value=\"0.9\"/></PARAM>"
          "<PARAM id=\"cutoff\" value=\"900\"/><PARAM id=\"bogus\" value=\"1\"/><Other id=\"drive\" value=\"9\"/>"
          "<PARAM value=\"0.5\"/>text",
          "<CorvaneTessel focus=\"4\" uiScale=\"1.0\" preset=\"\" presetDirty=\"0\">",
          { { "cutoff", 500.0f }, { "res", 0.25f }, { "drive", 3.0f } } },
    };
    std::set<juce::String> ids;
    for (auto* parameter : processor->getParameters())
        ids.insert(dynamic_cast<juce::RangedAudioParameter&>(*parameter).getParameterID());
    ASSERT_EQ(ids.size(), 56u);

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        processor->focus = 2;
        processor->uiScale = 1.0f;
        restore(testing::stateBlockOf(stateXml(c.attributes, c.children)));
        for (const auto& [id, value] : c.values)
            EXPECT_NEAR(processor.plain(id), value, 1e-4f) << id;

        juce::MemoryBlock saved;
        processor->getStateInformation(saved);
        const auto text = textOf(saved);
        EXPECT_NE(text.find(c.rootTag), std::string::npos) << text.substr(0, 200);
        const auto xml = juce::parseXML(juce::String::fromUTF8(text.data(), static_cast<int>(text.size())));
        ASSERT_NE(xml, nullptr);
        EXPECT_EQ(xml->getNumAttributes(), 4);
        EXPECT_EQ(xml->getIntAttribute("focus"), processor->focus.load());
        EXPECT_EQ(static_cast<float>(xml->getDoubleAttribute("uiScale")), processor->uiScale.load());
        EXPECT_EQ(xml->getStringAttribute("preset").toStdString(), processor->currentPresetKey.load());
        EXPECT_EQ(xml->getBoolAttribute("presetDirty"), processor->presetDirty.load());

        std::set<juce::String> saw;
        for (const auto* element : xml->getChildIterator())
        {
            const auto id = element->getStringAttribute("id");
            EXPECT_TRUE(element->hasTagName("PARAM")) << element->getTagName();
            EXPECT_EQ(element->getNumAttributes(), 2) << id;
            EXPECT_EQ(element->getNumChildElements(), 0) << id;
            EXPECT_TRUE(saw.insert(id).second) << id << " twice";
            ASSERT_TRUE(ids.count(id) == 1) << id;
            const auto held = processor->parameters.getRawParameterValue(id)->load();
            EXPECT_EQ(static_cast<float>(element->getDoubleAttribute("value", std::nan(""))), held) << id;
        }
        EXPECT_EQ(saw, ids);

        // What was written is what the next instance reads and writes again, byte for byte.
        testing::TestProcessor next;
        next->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
        juce::MemoryBlock again;
        next->getStateInformation(again);
        EXPECT_EQ(again, saved);
    }
}

TEST_F(ProcessorState, LengthBeyondTheBlockIsCutToTheBytesPresent)
{
    const auto text = stateXml("focus=\"4\"");
    auto block = testing::stateBlockOf(text, static_cast<int32_t>(text.size()) + 1000);
    restore(block);
    EXPECT_EQ(processor->focus.load(), 4);
}

TEST_F(ProcessorState, RestoreOnAnotherThreadNotifiesOnTheMessageThread)
{
    juce::MemoryBlock saved;
    processor->presetDirty = true;
    processor->getStateInformation(saved);
    processor->presetDirty = false;

    std::thread host([&] { restore(saved); });
    host.join();
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(processor->presetDirty.load());
    pumpMessages();
    EXPECT_EQ(callbacks, 1);
}

TEST_F(ProcessorState, KeyCanBeSavedOnAHostThreadWhileTheEditorWritesIt)
{
    // One of the two keys is in place before the host thread's first save.
    processor->currentPresetKey.store("user/short");
    std::atomic<bool> done { false };
    std::thread host([&] {
        juce::MemoryBlock block;
        while (!done)
        {
            processor->getStateInformation(block);
            const auto text = textOf(block);
            const bool whole = text.find("preset=\"user/short\"") != std::string::npos
                            || text.find("preset=\"user/a much longer preset name\"") != std::string::npos;
            EXPECT_TRUE(whole);
            if (!whole)
                break;
        }
    });
    for (int i = 0; i < 2000; ++i)
        processor->currentPresetKey.store(i % 2 == 0 ? "user/short" : "user/a much longer preset name");
    done = true;
    host.join();
}

class GestureCounter : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override { ++begins[index]; }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override { ++ends[index]; }
    std::map<int, int> begins, ends;
};

TEST_F(ProcessorState, ApplyPresetClampsIgnoresUnknownIdsAndDefaultsTheRest)
{
    processor.setPlain("res", 0.9f);
    pumpMessages();
    callbacks = 0;
    GestureCounter gestures;
    processor->addListener(&gestures);

    Preset preset;
    preset.name = "Mine";
    preset.isUser = true;
    // A preset file's value beyond the float range reads as the largest float of its sign.
    preset.params = {
        { "cutoff", 50000.0f },
        { "master", -100.0f },
        { "o1_uni", 3.0f },
        { "nope", 1.0f },
        { "drive", std::nanf("") },
        { "glide", std::numeric_limits<float>::max() },
        { "lfo_rate", -std::numeric_limits<float>::max() },
    };
    processor->applyPreset(preset);
    processor->removeListener(&gestures);

    EXPECT_EQ(processor.plain("cutoff"), 20000.0f);
    EXPECT_EQ(processor.plain("master"), -36.0f);
    EXPECT_EQ(processor.plain("o1_uni"), 3.0f);
    EXPECT_NEAR(processor.plain("res"), 0.25f, 1e-6f);
    EXPECT_NEAR(processor.plain("drive"), 3.0f, 1e-5f);
    EXPECT_FLOAT_EQ(processor.plain("glide"), 2000.0f);
    EXPECT_FLOAT_EQ(processor.plain("lfo_rate"), 0.02f);
    EXPECT_EQ(processor->currentPresetKey.load(), "user/Mine");
    EXPECT_FALSE(processor->presetDirty.load());
    EXPECT_EQ(callbacks, 1);
    pumpMessages();
    EXPECT_EQ(callbacks, 1);

    ASSERT_EQ(gestures.begins.size(), 56u);
    for (const auto& [index, count] : gestures.begins)
    {
        EXPECT_EQ(count, 1) << index;
        EXPECT_EQ(gestures.ends[index], 1) << index;
    }

    Preset empty;
    empty.name = "Hive Classic";
    processor->applyPreset(empty);
    EXPECT_EQ(plainValues(*processor), plainValues(*processor, true));
    EXPECT_EQ(processor.parameter("cutoff").getCurrentValueAsText(), "1.8 kHz");
    EXPECT_EQ(processor->currentPresetKey.load(), "factory/Hive Classic");
    EXPECT_EQ(callbacks, 2);
}
} // namespace
} // namespace corvane

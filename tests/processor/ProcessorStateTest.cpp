/*
 * Tests how the processor saves and restores its state. As these tests read it, a saved block is
 * four fixed header bytes, a little-endian length of the text, the XML text itself and one closing
 * zero byte; stateText takes out and repairs that text, and setStateInformation or restoreState
 * applies it. The ProcessorState fixture edits a sound and lets its notices settle, then checks
 * that refused blocks change nothing and notify nobody, that accepted ones clamp and default their
 * values, and that each save reads back byte for byte. Preset application, limits on the key's
 * length and saving or restoring from another thread come last.
 */
#include "processor/StateText.h"
#include "tests/support/StateBlock.h"
#include "tests/support/TestProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <set>
#include <thread>

namespace corvane
{
namespace
{
using testing::pumpMessages;

// Takes the text out of a saved block by dropping the 8 header bytes and the closing zero, so it
// needs a block of at least 9 bytes.
std::string textOf(const juce::MemoryBlock& block)
{
    return std::string(static_cast<const char*>(block.getData()) + 8, block.getSize() - 9);
}

std::string stateXml(const std::string& attributes, const std::string& children = {},
                     const std::string& tag = "CorvaneTessel")
{
    // Attributes go in as given, unescaped, so a case can write duplicate, unreadable or
    // hand-escaped attributes.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <" + tag + " " + attributes + ">" + children + "</" + tag + ">";
}

// A state text of exactly `bytes` bytes whose root sets focus 1 and holds copies of one element.
std::string stateTextOfSize(size_t bytes)
{
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <CorvaneTessel focus=\"1\">";
    const std::string tail = "</CorvaneTessel>";
    const std::string element = "<PARAM id=\"cutoff\" value=\"500.0\"/>";
    std::string text = head;
    // Whole elements are added while one more still leaves room for the closing tag, then spaces
    // fill the gap so the total is exactly bytes.
    while (text.size() + element.size() + tail.size() <= bytes)
        text += element;
    text.append(bytes - text.size() - tail.size(), ' ');
    return text + tail;
}

juce::MemoryBlock blockOfBytes(std::initializer_list<uint8_t> bytes)
{
    return juce::MemoryBlock(std::data(bytes), bytes.size());
}

// Whether the text the guards and the parser get from the block, if it passes the header checks,
// is UTF-8 that the framework's pointer can walk to its end.
bool textIsWalkable(const juce::MemoryBlock& block)
{
    // stateText gives no value for a block it refuses; an empty string stands in then and is
    // trivially valid, so only texts that pass the header checks are really walked.
    const auto text = stateText(block.getData(), static_cast<int>(block.getSize()));
    const auto* raw = text ? text->toRawUTF8() : "";
    return juce::CharPointer_UTF8::isValidString(raw, static_cast<int>(std::strlen(raw)));
}

// Every parameter's plain value, or its default with defaults set.
std::vector<float> plainValues(CorvaneTesselProcessor& processor, bool defaults = false)
{
    std::vector<float> values;
    // Parameters that are not ranged are skipped; values follow getParameters order, so two
    // vectors compare parameter by parameter.
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter))
            values.push_back(ranged->convertFrom0to1(defaults ? ranged->getDefaultValue() : ranged->getValue()));
    return values;
}

// Runs each test on the processor its base provides; callbacks, also from the base, is the count
// of preset-state notices the tests compare against.
class ProcessorState : public testing::NotifyingProcessor
{
protected:
    void restore(const juce::MemoryBlock& block)
    {
        // Goes through the host's entry point, which returns nothing, so outcomes are judged from
        // the processor's fields.
        processor->setStateInformation(block.getData(), static_cast<int>(block.getSize()));
    }

    // An edited sound whose notices have all been delivered: what a refused block must leave.
    std::vector<float> settleEditedSound()
    {
        processor.setPlain("cutoff", 3000.0f);
        // Clearing the dirty flag and pumping delivers every notice the edit caused; zeroing the
        // count after that leaves any later count to the restore under test.
        processor->presetDirty = false;
        pumpMessages();
        callbacks = 0;
        return plainValues(*processor);
    }

    // Every value, the editor's page and scale, the preset and its clean state as they were, and
    // nobody notified.
    void expectNothingChanged(const std::vector<float>& before)
    {
        // focus 2, uiScale 1.0 and the Hive Classic key are what a fresh instance holds, and a
        // refused block may touch none of them.
        EXPECT_EQ(plainValues(*processor), before);
        EXPECT_EQ(processor->focus.load(), 2);
        EXPECT_EQ(processor->uiScale.load(), 1.0f);
        EXPECT_EQ(processor->currentPresetKey.load(), "factory/Hive Classic");
        EXPECT_FALSE(processor->presetDirty.load());
        EXPECT_EQ(callbacks, 0);
    }
};

TEST_F(ProcessorState, NewInstanceStartsOnHiveClassicAndWritesTheExactBlock)
{
    int constructionCallbacks = 0;
    testing::TestProcessor fresh;
    // The callback is set after construction, so the pump below shows that no notice from
    // construction was still queued.
    fresh->presetStateCallback = [&] { ++constructionCallbacks; };
    EXPECT_EQ(fresh->currentPresetKey.load(), "factory/Hive Classic");
    EXPECT_FALSE(fresh->presetDirty.load());
    EXPECT_EQ(plainValues(*fresh), plainValues(*fresh, true));
    pumpMessages();
    EXPECT_EQ(constructionCallbacks, 0);

    juce::MemoryBlock block;
    // The block already holds bytes, so the exact size checks below show the save replaces them
    // instead of appending.
    block.append("old contents", 12);
    fresh->getStateInformation(block);
    ASSERT_GT(block.getSize(), 9u);
    const auto* bytes = static_cast<const uint8_t*>(block.getData());
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), (std::vector<uint8_t> { 0x56, 0x43, 0x32, 0x21 }));
    // The length field counts only the text: the block size less the 8 header bytes and the 1
    // closing zero.
    EXPECT_EQ(juce::ByteOrder::littleEndianInt(bytes + 4), block.getSize() - 9);
    EXPECT_EQ(bytes[block.getSize() - 1], 0);
    const auto text = textOf(block);
    // The root carries its four attributes in this order with a fresh instance's values.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <CorvaneTessel focus=\"2\" uiScale=\"1.0\" "
                         "preset=\"factory/Hive Classic\" presetDirty=\"0\">",
                         0),
              0u)
        << text.substr(0, 200);
    // The text is a single line and holds no zero of its own, so the closing zero is the only one.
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
    // A key with a two-byte UTF-8 character and the XML specials &, < and > must survive the
    // writer's escaping.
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
    // The restore notifies exactly once, and only after the pump delivers it.
    EXPECT_EQ(otherCallbacks, 1);

    juce::MemoryBlock resaved;
    other->getStateInformation(resaved);
    // The restored instance writes the very bytes it read.
    EXPECT_EQ(resaved, saved);
}

TEST_F(ProcessorState, RefusedBlocksChangeNothingAndNotifyNobody)
{
    const auto good = stateXml("focus=\"0\" uiScale=\"2.0\" preset=\"user/x\" presetDirty=\"1\"",
                               "<PARAM id=\"cutoff\" value=\"100.0\"/>");
    juce::MemoryBlock tooShort = testing::stateBlockOf(good);
    // Cut to the 8 header bytes, the block keeps no text at all.
    tooShort.setSize(8);
    std::string deep, closers;
    // 300,000 opening tags, with as many closers to hide inside an attribute or a comment, where
    // they must not count against the nesting depth.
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
              // Seeded, so the same megabyte of noise is tried on every run.
              juce::MemoryBlock noise(1 << 20);
              juce::Random random(42);
              random.fillBitsRandomly(noise.getData(), noise.getSize());
              return noise;
          }() },
    };
    // Taken once, so every case must leave the same values; a case that changed them would also
    // fail all those after it.
    const auto before = settleEditedSound();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        restore(c.block);
        // The pump delivers any notice a refused block queued, so the zero count in
        // expectNothingChanged covers deferred notices too.
        pumpMessages();
        expectNothingChanged(before);
    }
    // A null pointer with a positive size and a valid text with a negative size must both be
    // refused without touching the key.
    processor->setStateInformation(nullptr, 100);
    processor->setStateInformation(good.data(), -1);
    EXPECT_EQ(processor->currentPresetKey.load(), "factory/Hive Classic");
}

TEST_F(ProcessorState, ShallowBlocksAreReadWhateverTheirSizeOrTrailingBytes)
{
    std::string manyParams;
    for (int i = 0; i < 200; ++i)
        manyParams += "<PARAM id=\"unknown" + std::to_string(i) + "\" value=\"1.0\"/>";
    // The focus 3 in this block's own text must be read, while the appended bytes, beyond the
    // length field, are not.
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
        // Set to 2 before each case, so the expected focus can only come from the block; a block
        // with no preset attribute leaves the key empty.
        processor->focus = 2;
        restore(c.block);
        EXPECT_EQ(processor->focus.load(), c.focus) << c.what;
        EXPECT_EQ(processor->currentPresetKey.load(), c.key) << c.what;
    }
}

// The framework's UTF-8 pointer steps over the bytes a lead byte announces without looking at
// them, so each of these, met by a reader of the raw text, would carry it past the text's end.
TEST_F(ProcessorState, IllFormedUtf8IsRepairedBeforeAnyReaderWalksIt)
{
    // Blocks that once carried the guards or the parser past the end of their text: 0xFF as the
    // block's last byte, 0xFF inside a closing tag, continuation bytes before a character
    // reference that the text's end cuts off.
    const juce::MemoryBlock refused[] {
        blockOfBytes({ 0x56, 0x43, 0x32, 0x21, 0xb4, 0x00, 0x61, 0x73, 0xff }),
        blockOfBytes({ 0x56, 0x43, 0x32, 0x21, 0x7a, 0x08, 0x00, 0x20, '<', 'r',
                       '>',  '<',  'u',  '>',  '<',  '/',  0xff, 'n',  'e', '>' }),
        blockOfBytes(
            { 0x56, 0x43, 0x32, 0x21, 0x00, 0x3f, 0x3e, 0x20, 0x3c, 0x65, 0x3e, 0xbf, 0xbf, 0x26, 0x23, 0x78 }),
    };
    const auto before = settleEditedSound();
    for (const auto& block : refused)
    {
        SCOPED_TRACE(block.getSize());
        // Even for blocks the restore refuses, the text stateText yields must be valid UTF-8 to
        // its end; restoreState reports the refusal by returning false.
        EXPECT_TRUE(textIsWalkable(block));
        EXPECT_FALSE(processor->restoreState(block.getData(), static_cast<int>(block.getSize())));
        pumpMessages();
        expectNothingChanged(before);
    }

    struct Case
    {
        const char* what;
        std::string bytes;
        int replacements;
    };
    // replacements counts the replacement characters each sequence becomes: an overlong form, a
    // surrogate or a code point beyond the range becomes one per byte, while a truncated sequence
    // becomes a single one.
    const Case cases[] {
        { "stray continuation byte", "\x80", 1 },
        { "lone lead byte", "\xE2", 1 },
        { "truncated sequence", "\xF0\x9F\x98", 1 },
        { "overlong form", "\xC0\xAF", 2 },
        { "overlong three-byte form", "\xE0\x80\xAF", 3 },
        { "byte 0xFE", "\xFE", 1 },
        { "byte 0xFF", "\xFF", 1 },
        { "encoded surrogate", "\xED\xA0\x80", 3 },
        { "beyond U+10FFFF", "\xF4\x90\x80\x80", 4 },
    };
    const auto withKey = [](const std::string& key) {
        return stateXml("focus=\"1\" uiScale=\"1.5\" presetDirty=\"1\" preset=\"" + key + "\"",
                        "<PARAM id=\"cutoff\" value=\"500.0\"/>");
    };
    for (const auto& c : cases)
    {
        std::string replaced;
        // The three bytes are the UTF-8 form of U+FFFD, the replacement character.
        for (int i = 0; i < c.replacements; ++i)
            replaced += "\xEF\xBF\xBD";
        struct Placed
        {
            const char* where;
            std::string text, repaired, key;
        };
        // In the middle of the preset key, and as the last bytes of the text, where a lead byte
        // stands right before the block's closing zero.
        const Placed placements[] {
            { "in the key", withKey("user/A" + c.bytes + "B"), withKey("user/A" + replaced + "B"),
              "user/A" + replaced + "B" },
            { "at the end", withKey("user/AB") + c.bytes, withKey("user/AB") + replaced, "user/AB" },
        };
        for (const auto& placed : placements)
        {
            SCOPED_TRACE(std::string(c.what) + " " + placed.where);
            const auto block = testing::stateBlockOf(placed.text);
            const auto text = stateText(block.getData(), static_cast<int>(block.getSize()));
            ASSERT_TRUE(text.has_value());
            // The repaired text is the original with each ill-formed sequence swapped for its
            // replacements and nothing else altered.
            EXPECT_EQ(text->toStdString(), placed.repaired);
            EXPECT_TRUE(textIsWalkable(block));

            // Each field starts away from the block's values, so the checks below show the
            // repaired text was applied in full; placed after the root's closing tag, the bad
            // bytes leave the key as user/AB.
            processor->focus = 2;
            processor->uiScale = 1.0f;
            processor->presetDirty = false;
            processor.setPlain("cutoff", 3000.0f);
            restore(block);
            EXPECT_EQ(processor->currentPresetKey.load(), placed.key);
            EXPECT_EQ(processor->focus.load(), 1);
            EXPECT_EQ(processor->uiScale.load(), 1.5f);
            EXPECT_TRUE(processor->presetDirty.load());
            EXPECT_NEAR(processor.plain("cutoff"), 500.0f, 0.01f);
        }
    }
}

TEST_F(ProcessorState, RootTagIgnoresCaseAndKeepsItsSpelling)
{
    // The root tag is all lower case, yet the block is read like the usual spelling.
    restore(testing::stateBlockOf(stateXml("focus=\"1\"", "<PARAM id=\"res\" value=\"0.6\"/>", "corvanetessel")));
    EXPECT_EQ(processor->focus.load(), 1);
    EXPECT_NEAR(processor.plain("res"), 0.6f, 1e-6f);
    juce::MemoryBlock resaved;
    processor->getStateInformation(resaved);
    // The save writes the root with the spelling the restored block used.
    EXPECT_EQ(textOf(resaved).rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <corvanetessel focus=\"1\"", 0), 0u);
    // Without a pump, the count already holds the restore's single notice on this thread; the
    // other-thread case below differs.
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
    // Absent attributes take the defaults: focus 2, uiScale 1.0, clean, empty key. A focus of 7 or
    // -1 keeps the earlier 3, while "abc" reads as 0; uiScale is held within 0.75 to 2.0, so 3 and
    // inf become 2.0, 0.5 and -inf become 0.75, and nan becomes 1.0; presetDirty reads "true",
    // "YES" and " yes " all as true, whatever their case or surrounding spaces.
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
    // A nan value falls back to the default, 1800 Hz for cutoff; 5 for res is cut to its top of
    // 1.0, -inf for drive to its bottom of 0, and a PARAM without a value gives sub its default of
    // 0.2.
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
    // 56 distinct ids, and every save must hold exactly one PARAM for each of them.
    ASSERT_EQ(ids.size(), 56u);

    // In the first case the first of two presetDirty attributes wins, the saved root keeps the
    // block's order and appends the missing preset, and focus 7 is refused, leaving 2. In the
    // second, "abc" reads as 0 while nan gives the default and 1e999 is cut to master's top of 12.
    // In the third only the first PARAM per id counts and its nested child is skipped, so res
    // falls back to its default 0.25 after the second case set it to 0; unknown ids, other tags,
    // id-less elements and text are dropped.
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
        // Exactly the four attributes, whatever the block carried, each holding the processor's
        // value.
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
            // A PARAM without a readable value compares as nan and so cannot equal the held value.
            EXPECT_EQ(static_cast<float>(element->getDoubleAttribute("value", std::nan(""))), held) << id;
        }
        // Every parameter appears, including those the block left out.
        EXPECT_EQ(saw, ids);

        // What was written is what the next instance reads and writes again, byte for byte.
        testing::TestProcessor next;
        next->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
        juce::MemoryBlock again;
        next->getStateInformation(again);
        EXPECT_EQ(again, saved);
    }
}

// The writer escapes the key; what it makes of each character decides how long a key a saved
// state has room for. A decimal reference grows with its code point, so the costliest character
// of each UTF-8 length is its highest.
TEST_F(ProcessorState, KeyCharactersCostTheWriterAtMostTheRoomLeftForThem)
{
    std::vector<std::string> characters;
    // Every ASCII character except zero, then the lowest and the highest character of each longer
    // UTF-8 length.
    for (int c = 1; c < 0x80; ++c)
        characters.emplace_back(1, static_cast<char>(c));
    for (const char* c :
         { "\xC2\x80", "\xDF\xBF", "\xE0\xA0\x80", "\xEF\xBF\xBF", "\xF0\x90\x80\x80", "\xF4\x8F\xBF\xBF" })
        characters.emplace_back(c);

    // The save with an empty key is the baseline; its growth once a key is set is what that key
    // costs.
    processor->currentPresetKey.store("");
    juce::MemoryBlock withoutKey;
    processor->getStateInformation(withoutKey);
    testing::TestProcessor other;
    for (const auto& c : characters)
    {
        std::string key;
        for (int i = 0; i < 64; ++i)
            key += c;
        processor->currentPresetKey.store(key);
        juce::MemoryBlock saved;
        processor->getStateInformation(saved);
        // With 64 copies, the extra bytes divided by the key's byte count give the cost per key
        // byte; a one-byte character written as six bytes would cost 6.0.
        const auto bytesPerKeyByte = static_cast<double>(saved.getSize() - withoutKey.getSize()) / key.size();
        // The hex in the message shows only the character's first byte.
        EXPECT_LE(bytesPerKeyByte, worstEscapedBytesPerKeyByte) << juce::String::toHexString(c.data(), 1);
        other->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
        // Another instance reads each key back unchanged.
        EXPECT_EQ(other->currentPresetKey.load(), key) << juce::String::toHexString(c.data(), 1);
    }
}

TEST_F(ProcessorState, LongestKeyAtItsCostliestRestoresIntoAFreshInstance)
{
    // Values off any round number, so each is written with as many digits as it takes.
    int index = 0;
    for (auto* parameter : processor->getParameters())
        parameter->setValueNotifyingHost(0.1234567f + 0.0137f * static_cast<float>(index++));
    processor->focus = 5;
    processor->uiScale = 1.2345678f;
    processor->presetDirty = true;
    // A key of the longest length a state keeps, made only of double quotes, which cannot stand
    // raw inside the double-quoted attribute.
    const std::string key(longestPresetKey, '"');
    processor->currentPresetKey.store(key);
    ASSERT_TRUE(processor->currentPresetKey.load() == key);
    juce::MemoryBlock saved;
    processor->getStateInformation(saved);
    // At most the 8 header bytes, the closing zero and longestStateText bytes of text.
    EXPECT_LE(saved.getSize(), 9u + longestStateText);

    testing::TestProcessor fresh;
    fresh->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    EXPECT_EQ(plainValues(*fresh), plainValues(*processor));
    EXPECT_TRUE(fresh->currentPresetKey.load() == key);
    EXPECT_TRUE(fresh->presetDirty.load());
    EXPECT_EQ(fresh->focus.load(), 5);
    EXPECT_EQ(fresh->uiScale.load(), 1.2345678f);
    juce::MemoryBlock resaved;
    fresh->getStateInformation(resaved);
    // The fresh instance writes the very bytes it read.
    EXPECT_EQ(resaved, saved);
}

// Such a key comes from a hand-made block or preset file; the settings that come with it are
// kept, and so is everything in the next saved state.
TEST_F(ProcessorState, KeyLongerThanAStateHasRoomForIsNotKept)
{
    const auto restoring = [](const std::string& key) {
        return [key](CorvaneTesselProcessor& p) {
            // The block also sets focus 4, the dirty flag and cutoff; only the too-long key is
            // dropped, and restoreState still reports success.
            const auto block = testing::stateBlockOf(stateXml("focus=\"4\" presetDirty=\"1\" preset=\"" + key + "\"",
                                                              "<PARAM id=\"cutoff\" value=\"500.0\"/>"));
            ASSERT_TRUE(p.restoreState(block.getData(), static_cast<int>(block.getSize())));
        };
    };
    const auto applying = [](const std::string& name) {
        return [name](CorvaneTesselProcessor& p) {
            Preset preset;
            preset.name = name;
            // A user preset's key is "user/" and its name, 5 bytes more, so a name one byte past
            // the bound less 5 gives a key exactly one byte past the bound.
            preset.isUser = true;
            preset.params = { { "cutoff", 500.0f } };
            p.applyPreset(preset);
        };
    };
    struct Case
    {
        const char* what;
        std::function<void(CorvaneTesselProcessor&)> bring;
        int focus;
        bool dirty;
    };
    const Case cases[] {
        { "restored, one byte past the bound", restoring(std::string(longestPresetKey + 1, 'a')), 4, true },
        { "restored, 100,000 '>'", restoring(std::string(100000, '>')), 4, true },
        { "applied, one byte past the bound", applying(std::string(longestPresetKey + 1 - 5, '"')), 2, false },
        { "applied, named with 60,000 '&'", applying(std::string(60000, '&')), 2, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        testing::TestProcessor instance;
        c.bring(*instance);
        // A key that is too long is emptied, not cut short.
        EXPECT_TRUE(instance->currentPresetKey.load().empty()) << instance->currentPresetKey.load().size() << " bytes";
        EXPECT_EQ(instance->focus.load(), c.focus);
        // Applied presets leave focus at its default of 2 and the sound clean; restored blocks
        // bring focus 4 and the dirty flag.
        EXPECT_EQ(instance->presetDirty.load(), c.dirty);
        EXPECT_EQ(instance.plain("cutoff"), 500.0f);

        juce::MemoryBlock saved;
        instance->getStateInformation(saved);
        testing::TestProcessor fresh;
        // The next save, without the key, is one a fresh instance accepts, with the same values,
        // focus and dirty flag.
        ASSERT_TRUE(fresh->restoreState(saved.getData(), static_cast<int>(saved.getSize())));
        EXPECT_EQ(plainValues(*fresh), plainValues(*instance));
        EXPECT_EQ(fresh->focus.load(), c.focus);
        EXPECT_EQ(fresh->presetDirty.load(), c.dirty);
    }
}

TEST_F(ProcessorState, LengthBeyondTheBlockIsCutToTheBytesPresent)
{
    const auto text = stateXml("focus=\"4\"");
    // The length field claims 1000 bytes more than the block holds; the restore reads the bytes
    // that are there and still applies focus 4.
    auto block = testing::stateBlockOf(text, static_cast<int32_t>(text.size()) + 1000);
    restore(block);
    EXPECT_EQ(processor->focus.load(), 4);
}

TEST_F(ProcessorState, RestoreOnAnotherThreadNotifiesOnTheMessageThread)
{
    juce::MemoryBlock saved;
    processor->presetDirty = true;
    // Saved dirty and then cleared, so the restore is seen to set the flag again.
    processor->getStateInformation(saved);
    processor->presetDirty = false;

    std::thread host([&] { restore(saved); });
    host.join();
    // Off the message thread the flag changes at once, but the notice waits until the message loop
    // runs.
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
            // Each save must hold one of the two keys whole, never a torn mix of both.
            const bool whole = text.find("preset=\"user/short\"") != std::string::npos
                            || text.find("preset=\"user/a much longer preset name\"") != std::string::npos;
            EXPECT_TRUE(whole);
            // Stops at the first bad save so that one failure does not flood the output.
            if (!whole)
                break;
        }
    });
    // 2000 alternating stores race against the host thread's saves.
    for (int i = 0; i < 2000; ++i)
        processor->currentPresetKey.store(i % 2 == 0 ? "user/short" : "user/a much longer preset name");
    done = true;
    host.join();
}

// Counts gesture begins and ends per parameter index and ignores the other notices.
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
    // res is edited first, so the check below shows applyPreset returns parameters the preset
    // leaves out to their defaults.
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

    // 50000 Hz is cut to cutoff's top of 20000 and -100 to master's bottom of -36; nope is
    // ignored; a nan drive takes its default of 3; the largest floats are cut to glide's 2000 and
    // lfo_rate's 0.02; res returns to 0.25.
    EXPECT_EQ(processor.plain("cutoff"), 20000.0f);
    EXPECT_EQ(processor.plain("master"), -36.0f);
    EXPECT_EQ(processor.plain("o1_uni"), 3.0f);
    EXPECT_NEAR(processor.plain("res"), 0.25f, 1e-6f);
    EXPECT_NEAR(processor.plain("drive"), 3.0f, 1e-5f);
    EXPECT_FLOAT_EQ(processor.plain("glide"), 2000.0f);
    EXPECT_FLOAT_EQ(processor.plain("lfo_rate"), 0.02f);
    EXPECT_EQ(processor->currentPresetKey.load(), "user/Mine");
    EXPECT_FALSE(processor->presetDirty.load());
    // The single notice arrives without a pump, and the pump adds none.
    EXPECT_EQ(callbacks, 1);
    pumpMessages();
    EXPECT_EQ(callbacks, 1);

    // Each of the 56 parameters, named in the preset or not, gets exactly one begin and one end.
    ASSERT_EQ(gestures.begins.size(), 56u);
    for (const auto& [index, count] : gestures.begins)
    {
        EXPECT_EQ(count, 1) << index;
        EXPECT_EQ(gestures.ends[index], 1) << index;
    }

    // An empty preset returns every parameter to its default; with isUser left unset, its key
    // takes the factory/ prefix.
    Preset empty;
    empty.name = "Hive Classic";
    processor->applyPreset(empty);
    EXPECT_EQ(plainValues(*processor), plainValues(*processor, true));
    // 1.8 kHz is how cutoff's default of 1800 Hz is shown.
    EXPECT_EQ(processor.parameter("cutoff").getCurrentValueAsText(), "1.8 kHz");
    EXPECT_EQ(processor->currentPresetKey.load(), "factory/Hive Classic");
    // A second apply brings a second notice.
    EXPECT_EQ(callbacks, 2);
}
} // namespace
} // namespace corvane

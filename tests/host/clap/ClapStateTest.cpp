/*
 * Checks that the plug-in's state extension saves and restores parameter values, through streams
 * that move whole buffers or only a few bytes per call. It also checks that the extension refuses
 * empty, foreign, hostile and endless input without changing any value. A fixture instance sets
 * values through parameter flushes, saves into a MemoryOutput, loads from a MemoryInput and
 * compares every parameter's value before and after. The host's count of rescan requests shows
 * whether a load told the host that values changed.
 */
#include "tests/host/clap/ClapModule.h"
#include "tests/host/clap/ClapPluginInstance.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace corvane::clap;
using namespace corvane::clap::testing;

namespace
{
class ClapState : public ::testing::Test
{
protected:
    PluginInstance instance { loadedModule() };
    // Dereferenced at construction, so every test here needs the plug-in to offer the state
    // extension.
    const clap_plugin_state_t& state = *extension<clap_plugin_state_t>(instance.get(), CLAP_EXT_STATE);

    // With the default chunk of SIZE_MAX, each write is taken whole; a smaller chunk makes the
    // plug-in loop over partial writes.
    std::vector<unsigned char> save(size_t chunk = SIZE_MAX)
    {
        MemoryOutput out(chunk);
        EXPECT_TRUE(state.save(instance.get(), out.stream()));
        return out.bytes;
    }

    bool load(std::vector<unsigned char> bytes, size_t chunk = SIZE_MAX)
    {
        MemoryInput in(std::move(bytes), chunk);
        return state.load(instance.get(), in.stream());
    }

    // Sends one parameter value through a params flush, outside any process call, so the instance
    // need not be activated.
    void set(const char* id, double value)
    {
        InputEvents in;
        in.paramValue(0, parameterHash(id), value);
        instance.params().flush(instance.get(), in.list(), OutputEvents().list());
    }

    // A state block as the processor writes one: magic, text length, the text and its nul.
    static std::vector<unsigned char> stateBlockOf(const std::string& text)
    {
        std::vector<unsigned char> block;
        const auto putLittleEndian = [&block](uint32_t word) {
            for (int shift = 0; shift < 32; shift += 8)
                block.push_back(static_cast<unsigned char>(word >> shift));
        };
        // The text length counts the nul that follows the text, so "ab" gives a length of 3 and a
        // 4 + 4 + 3 = 11 byte block.
        putLittleEndian(0x21324356);
        putLittleEndian(static_cast<uint32_t>(text.size() + 1));
        block.insert(block.end(), text.begin(), text.end());
        block.push_back(0);
        return block;
    }

    // Values are read in parameter-index order, so two results compare equal only if every
    // parameter matches.
    std::vector<double> values()
    {
        std::vector<double> result;
        const auto& params = instance.params();
        for (uint32_t i = 0; i < params.count(instance.get()); ++i)
        {
            clap_param_info_t info {};
            params.get_info(instance.get(), i, &info);
            result.push_back(instance.value(info.id));
        }
        return result;
    }
};
} // namespace

TEST_F(ClapState, SavedStateRestoresChangedValuesAndAsksForARescan)
{
    set("cutoff", 700.0);
    set("o1_wave", 3.0);
    const auto saved = save();
    // A block with an empty text is 4 + 4 + 1 = 9 bytes, so anything longer carries some text.
    ASSERT_GT(saved.size(), 9u);
    const auto wanted = values();

    set("cutoff", 12000.0);
    set("o1_wave", 1.0);
    set("master", -20.0);
    // Makes sure the later comparison after loading is not passing only because nothing moved.
    ASSERT_NE(values(), wanted);

    ASSERT_TRUE(load(saved));
    EXPECT_EQ(values(), wanted);
    // Exactly one rescan request: the load changed values and reported it once.
    EXPECT_EQ(instance.host().rescanValuesRequests, 1);
    EXPECT_EQ(save(), saved) << "a restored state saves byte for byte the same";
}

TEST_F(ClapState, LoadThatChangesNothingAsksForNoRescan)
{
    const auto saved = save();
    ASSERT_TRUE(load(saved));
    EXPECT_EQ(instance.host().rescanValuesRequests, 0);
}

TEST_F(ClapState, StreamsMovingAFewBytesPerCallCarryTheWholeState)
{
    set("drive", 17.5);
    const auto whole = save();
    // Both chunk sizes are smaller than the state, so saving and loading each take several stream
    // calls.
    for (size_t chunk : { 17u, 23u })
    {
        SCOPED_TRACE(chunk);
        EXPECT_EQ(save(chunk), whole);
        set("drive", 1.0);
        ASSERT_TRUE(load(whole, chunk));
        EXPECT_NEAR(instance.value(parameterHash("drive")), 17.5, 1.0e-4);
    }
}

TEST_F(ClapState, StateOfOneInstanceLoadsIntoAnother)
{
    set("rv_decay", 9.0);
    const auto saved = save();
    PluginInstance other(loadedModule());
    // The other instance reads the saved bytes 23 at a time.
    MemoryInput in(saved, 23);
    ASSERT_TRUE(extension<clap_plugin_state_t>(other.get(), CLAP_EXT_STATE)->load(other.get(), in.stream()));
    EXPECT_NEAR(other.value(parameterHash("rv_decay")), 9.0, 1.0e-3);
}

TEST_F(ClapState, EmptyOrForeignStreamsAreRefusedAndChangeNothing)
{
    set("cutoff", 333.0);
    const auto before = values();
    const auto ours = save();

    std::mt19937 random(1234);
    std::vector<unsigned char> noise(1 << 20);
    for (auto& byte : noise)
        byte = static_cast<unsigned char>(random());

    std::vector<unsigned char> foreignRoot(ours);
    // The string holds the header bytes too; find still locates the root tag in the text that
    // follows.
    const std::string xml(foreignRoot.begin(), foreignRoot.end());
    const auto tag = xml.find("<CorvaneTessel");
    ASSERT_NE(tag, std::string::npos);
    // tag + 1 is the first letter after '<'.
    foreignRoot[tag + 1] = 'X'; // "<XorvaneTessel": someone else's state

    // Texts that would overflow the XML parser's stack or loop in it: the instance must
    // survive them, not merely refuse them afterwards.
    std::string deep = "<CorvaneTessel>";
    for (int i = 0; i < 300000; ++i)
        deep += "<a>";
    const std::string selfEntity =
        "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"x&a;\">]><CorvaneTessel focus=\"&a;\"/>";

    const std::vector<std::vector<unsigned char>> refused {
        {},
        noise,
        std::vector<unsigned char>(ours.begin(), ours.begin() + 8),
        foreignRoot,
        stateBlockOf(deep),
        stateBlockOf(selfEntity),
        // Texts with a stray lead byte or continuation bytes, which a reader of the raw bytes
        // follows past the end of the text.
        { 0x56, 0x43, 0x32, 0x21, 0xb4, 0x00, 0x61, 0x73, 0xff },
        { 0x56, 0x43, 0x32, 0x21, 0x7a, 0x08, 0x00, 0x20, '<', 'r', '>', '<', 'u', '>', '<', '/', 0xff, 'n', 'e', '>' },
        { 0x56, 0x43, 0x32, 0x21, 0x00, 0x3f, 0x3e, 0x20, 0x3c, 0x65, 0x3e, 0xbf, 0xbf, 0x26, 0x23, 0x78 },
    };
    for (size_t i = 0; i < refused.size(); ++i)
    {
        EXPECT_FALSE(load(refused[i], 23)) << "case " << i;
        // After a refused load, every value must still be what it was before.
        EXPECT_EQ(values(), before) << "case " << i;
    }
    EXPECT_EQ(instance.host().rescanValuesRequests, 0);
}

// A stream that never ends: after its prefix it hands out filler for as long as it is read.
struct EndlessInput
{
    std::vector<unsigned char> prefix;
    unsigned char filler;
    uint64_t served = 0;

    clap_istream_t stream()
    {
        // Every read returns the full size asked for and never 0, so the stream never reports its
        // end and the plug-in must stop reading on its own.
        return { this, [](const clap_istream_t* s, void* buffer, uint64_t size) -> int64_t {
                    auto& self = *static_cast<EndlessInput*>(s->ctx);
                    auto* out = static_cast<unsigned char*>(buffer);
                    for (uint64_t i = 0; i < size; ++i, ++self.served)
                        out[i] = self.served < self.prefix.size() ? self.prefix[self.served] : self.filler;
                    return static_cast<int64_t>(size);
                } };
    }
};

TEST_F(ClapState, EndlessStreamsAreReadOnlyAsFarAsAStateCanReach)
{
    set("cutoff", 444.0);
    const auto ours = save();
    set("cutoff", 5000.0);

    struct Case
    {
        const char* name;
        std::vector<unsigned char> prefix;
        unsigned char filler;
        bool accepted;
    };
    const Case cases[] {
        { "our block, then endless zeros", ours, 0, true },
        { "endless noise", {}, 0xA5, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EndlessInput in { c.prefix, c.filler };
        const auto stream = in.stream();
        EXPECT_EQ(state.load(instance.get(), &stream), c.accepted);
        // 1 << 20 is 1048576 bytes.
        EXPECT_LT(in.served, 1u << 20) << "a stream is read no further than the longest state";
    }
    // The accepted case restored 444, and the refused case left it in place.
    EXPECT_NEAR(instance.value(parameterHash("cutoff")), 444.0, 0.01);
}

TEST_F(ClapState, BrokenStreamsFailCleanly)
{
    // A null ctx is enough because these callbacks ignore the stream object.
    clap_istream_t failing { nullptr, [](const clap_istream_t*, void*, uint64_t) -> int64_t { return -1; } };
    EXPECT_FALSE(state.load(instance.get(), &failing));

    clap_ostream_t full { nullptr, [](const clap_ostream_t*, const void*, uint64_t) -> int64_t { return -1; } };
    EXPECT_FALSE(state.save(instance.get(), &full));
}

#include "presets/PresetStepping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace corvane;
using corvane::presets::steppedPreset;

namespace
{
// Five presets, the third a user preset that shares its name with a factory one.
struct SteppingTest : ::testing::Test
{
    std::vector<Preset> store;
    std::vector<const Preset*> list;

    SteppingTest()
    {
        for (const char* name : { "Alpha", "Beta", "Beta", "Delta", "Echo" })
        {
            store.emplace_back();
            store.back().name = name;
        }
        store[2].isUser = true;
        for (const auto& p : store)
            list.push_back(&p);
    }

    int indexOf(const Preset* p) const { return p == nullptr ? -1 : static_cast<int>(p - store.data()); }
};
} // namespace

TEST_F(SteppingTest, StepsToTheNeighbourAndWrapsAtBothEnds)
{
    const struct
    {
        const char* key;
        int step, expected;
    } cases[] {
        { "user/Beta", +1, 3 },      // third gives the fourth
        { "user/Beta", -1, 1 },      // the factory preset of the same name is another entry
        { "factory/Beta", +1, 2 },   //
        { "factory/Echo", +1, 0 },   // from the last, next wraps to the first
        { "factory/Alpha", -1, 4 },  // from the first, previous wraps to the last
        { "factory/Zulu", +1, 0 },   // not in the list: next gives the first
        { "factory/Zulu", -1, 4 },   // and previous the last
        { "", +1, 0 },               //
        { "factory/alpha", -1, 4 },  // keys compare byte for byte, letter case too
        { "factory/Alpha ", +1, 0 }, //
    };
    for (const auto& c : cases)
        EXPECT_EQ(indexOf(steppedPreset(list, c.key, c.step)), c.expected) << c.key << " " << c.step;
}

TEST_F(SteppingTest, TheLastOfTwoEqualKeysIsTheCurrentPosition)
{
    list = { &store[0], &store[1], &store[3], &store[1], &store[4] };
    EXPECT_EQ(indexOf(steppedPreset(list, "factory/Beta", +1)), 4);
    EXPECT_EQ(indexOf(steppedPreset(list, "factory/Beta", -1)), 3);
}

TEST_F(SteppingTest, AListOfOneStaysAndAnEmptyListGivesNothing)
{
    const std::vector<const Preset*> one { &store[3] };
    EXPECT_EQ(indexOf(steppedPreset(one, "factory/Delta", +1)), 3);
    EXPECT_EQ(indexOf(steppedPreset(one, "factory/Delta", -1)), 3);
    EXPECT_EQ(steppedPreset({}, "factory/Delta", +1), nullptr);
}

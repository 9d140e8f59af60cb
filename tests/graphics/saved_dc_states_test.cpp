// The metafile writers' saved states: which level restoreDc goes back to,
// what it takes off, and which objects the kept states still hold.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/saved_dc_states.h"

namespace {

struct Selection {
    int pen, brush, font;
};
struct State {
    Selection selection;
    int tag;
};

// Three states kept, the first holding slots 1-3, the second 4-6, the
// third 7-9.
SavedDcStates<State> ThreeKept()
{
    SavedDcStates<State> states;
    for (int i = 0; i < 3; ++i)
        states.Push(State{{3 * i + 1, 3 * i + 2, 3 * i + 3}, i + 1});
    return states;
}

}  // namespace

TEST(SavedDcStates, KeptStatesHoldTheirPenBrushAndFont)
{
    const SavedDcStates<State> states = ThreeKept();
    for (int slot = 1; slot <= 9; ++slot)
        EXPECT_TRUE(states.Holds(slot)) << slot;
    EXPECT_FALSE(states.Holds(0));
    EXPECT_FALSE(states.Holds(10));
}

TEST(SavedDcStates, ALevelCountsFromTheOldestAndANegativeOneFromTheNewest)
{
    struct Case {
        int32_t level;
        int tag;  // the state gone back to; 0: none
        int32_t popped;
    };
    for (const Case c : {Case{1, 1, 3}, Case{2, 2, 2}, Case{3, 3, 1}, Case{-1, 3, 1}, Case{-3, 1, 3}, Case{0, 0, 0},
                         Case{4, 0, 0}, Case{-4, 0, 0}}) {
        SavedDcStates<State> states = ThreeKept();
        std::vector<int> dropped{100};
        int32_t popped = 0;
        const std::optional<State> back = states.Pop(c.level, &popped, &dropped);
        ASSERT_EQ(back.has_value(), c.tag != 0) << c.level;
        if (!back) {
            EXPECT_EQ(dropped, std::vector<int>{100});
            EXPECT_TRUE(states.Holds(9));
            continue;
        }
        EXPECT_EQ(back->tag, c.tag);
        EXPECT_EQ(popped, c.popped);
        // The slots of every state taken off, after what was there.
        std::vector<int> expected{100};
        for (int slot = 3 * (c.tag - 1) + 1; slot <= 9; ++slot)
            expected.push_back(slot);
        EXPECT_EQ(dropped, expected) << c.level;
        EXPECT_EQ(states.Holds(3 * (c.tag - 1) + 1), false) << c.level;
        EXPECT_EQ(states.Holds(1), c.tag > 1) << c.level;
    }
}

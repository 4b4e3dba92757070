/*
 * Tests a list read as a ring, whose stored position may lie outside it. Setting a position checks
 * nothing; moving or reading brings it into range, negative ones to the last item. Next and
 * Previous only look at the neighbours.
 */
#include "game/util/CircularList.h"

#include <gtest/gtest.h>
#include <string>

using Verelta::CircularList;

TEST(CircularList, WrapsAroundAtBothEndsAndBringsAStoredPositionBackWhenRead) {
    struct Case {
        int stored;
        int current;
        std::string next;
        std::string previous;
    };
    // A position past the end reads as 0, not as the position modulo the count.
    const Case cases[] = {
        {0, 0, "b", "c"}, {2, 2, "a", "b"}, {3, 0, "a", "c"}, {7, 0, "a", "a"}, {-5, 2, "c", "c"},
    };
    for (const auto& [stored, current, next, previous] : cases) {
        SCOPED_TRACE(stored);
        CircularList<std::string> list{"a", "b", "c"};
        // Set anew before each call, since a move changes the position. From 3, MoveNext reaches
        // 4, past the end, and gives "a", while MovePrevious lands on 2, "c".
        list.SetCurrentIndex(stored);
        EXPECT_EQ(list.MoveNext(), next);
        list.SetCurrentIndex(stored);
        EXPECT_EQ(list.MovePrevious(), previous);
        list.SetCurrentIndex(stored);
        EXPECT_EQ(list.Current(), list[current]);
        EXPECT_EQ(list.CurrentIndex(), current);
    }
}

TEST(CircularList, TheNeighboursOfAPositionLeaveItWhereItIs) {
    CircularList<int> list{10, 20, 30};
    struct Case {
        int position;
        int nextIndex;
        int previousIndex;
    };
    for (auto [position, nextIndex, previousIndex] : {Case{0, 1, 2}, Case{1, 2, 0}, Case{2, 0, 1}}) {
        list.SetCurrentIndex(position);
        EXPECT_EQ(list.NextIndex(), nextIndex);
        EXPECT_EQ(list.PreviousIndex(), previousIndex);
        EXPECT_EQ(list.Next(), list[nextIndex]);
        EXPECT_EQ(list.Previous(), list[previousIndex]);
        EXPECT_EQ(list.CurrentIndex(), position);
    }
    // Looking ahead from this far out throws, though MoveNext from such a position wraps.
    list.SetCurrentIndex(5);
    EXPECT_THROW(list.Next(), Engine::PreconditionError);
    // A plain increment would overflow here, yet the move has to give the first item.
    list.SetCurrentIndex(std::numeric_limits<int>::max());
    EXPECT_EQ(list.MoveNext(), 10);
}

TEST(CircularList, ChangesOfTheListLeaveThePositionUntilItIsRead) {
    CircularList<int> list{1, 2, 3};
    list.SetCurrentIndex(2);
    list.RemoveAt(2);
    // Position 2 is now past the end of {1, 2}, and this read stores 0 in its place: had 2 stayed,
    // the read after Remove would give 4 from {1, 2, 4}.
    EXPECT_EQ(list.Current(), 1);
    list.Insert(0, 0);
    list.Add(4);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.IndexOf(4), 3);
    EXPECT_TRUE(list.Remove(0));
    EXPECT_FALSE(list.Contains(0));
    EXPECT_EQ(list.Current(), 1);

    list.Clear();
    EXPECT_EQ(list.CurrentIndex(), 0);
    EXPECT_THROW(list.Current(), Engine::PreconditionError);
    EXPECT_THROW(list.MoveNext(), Engine::PreconditionError);
    EXPECT_THROW(list[0], Engine::PreconditionError);
    // The last index of an empty list is 0 - 1, so a negative position reads as -1.
    list.SetCurrentIndex(-1);
    EXPECT_EQ(list.CurrentIndex(), -1);
}

#pragma once
#include <vector>

// Picks random values from a range of candidates while avoiding the most
// recent picks. Uses the engine's random integer range.
class StackRandomizer {
public:
    // Candidates 0..count-1.
    StackRandomizer(int count, int stackSize);
    // Candidates startValue..startValue+count-1. count below 1 throws
    // std::invalid_argument. At most count-1 recent picks are excluded, so
    // one candidate is always free.
    StackRandomizer(int startValue, int count, int stackSize);

    // A uniform pick among the candidates not among the recent picks.
    int GetRandomIndex();

    int StackSize() const { return stackSize; }

private:
    std::vector<int> objects;
    std::vector<int> stack;  // most recent picks, oldest first
    std::vector<int> copyArray;
    int stackSize = 0;
};

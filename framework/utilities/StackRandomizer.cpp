/*
 * Draws random values from a fixed candidate list while a short queue of recent picks holds
 * repeats back; each draw filters by that queue, then updates it.
 */
#include "framework/utilities/StackRandomizer.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Random.h"

StackRandomizer::StackRandomizer(int count, int stackSize) : StackRandomizer(0, count, stackSize) {}

StackRandomizer::StackRandomizer(int startValue, int count, int stackSize) {
    if (count < 1) throw std::invalid_argument("StackRandomizer needs at least one candidate");
    objects.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) objects.push_back(startValue + i);
    // Count 3 with stackSize 5 gives 2, so filtering leaves at least one candidate to index.
    this->stackSize = stackSize < count ? stackSize : count - 1;
}

int StackRandomizer::GetRandomIndex() {
    copyArray.clear();
    for (int candidate : objects) {
        if (std::find(stack.begin(), stack.end(), candidate) == stack.end()) copyArray.push_back(candidate);
    }
    const int pick = copyArray[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(copyArray.size())))];
    stack.push_back(pick);
    // Trimming after the push lets a stackSize of 0 forget the pick at once.
    if (static_cast<int>(stack.size()) > stackSize) stack.erase(stack.begin());
    return pick;
}

/*
 * Picks which variant of a sound plays next. Initialize prepares the variants and turns their
 * probabilities into running sums, which ChooseRandomSubitem compares with a random number.
 * ChooseSubItems stores its pick in lastChosen, from which both the sequence and the no-repeat
 * draw continue.
 */
#include "audio/SoundItem.h"

#include "platform/core/Random.h"

void SoundItem::ComputeNormalizedProbability() {
    float sum = 0.0f;
    for (const SoundSubItem& s : subItems) sum += s.Probability;
    float running = 0.0f;
    for (SoundSubItem& s : subItems) {
        // Weights 1, 1 and 2 give running sums of 0.25, 0.5 and 1.
        running += s.Probability / sum;
        s.SetSummedProbability(running);
    }
}

void SoundItem::Initialize(SoundsCategory* owner) {
    category = owner;
    for (SoundSubItem& s : subItems) s.Initialize(this);
    ComputeNormalizedProbability();
}

SoundSubItem* SoundItem::ChooseSubItems(SoundPickSubItemMode pickMode) {
    const int n = static_cast<int>(subItems.size());
    if (n == 0) return nullptr;
    int index = 0;
    if (n == 1 || static_cast<int>(pickMode) > 4) {
        index = 0;
    } else {
        switch (pickMode) {
            case SoundPickSubItemMode::Disabled:
                return nullptr;
            case SoundPickSubItemMode::Random:
                index = ChooseRandomSubitem(true);
                break;
            case SoundPickSubItemMode::RandomNotSameTwice:
                index = ChooseRandomSubitem(false);
                break;
            default:
                // Three variants are picked in the order 0, 1, 2, 0 when lastChosen starts at -1.
                index = lastChosen + 1 >= n ? 0 : lastChosen + 1;
                break;
        }
    }
    lastChosen = index;
    return &subItems[static_cast<std::size_t>(index)];
}

int SoundItem::ChooseRandomSubitem(bool allowSameElementTwiceInRow) const {
    const int n = static_cast<int>(subItems.size());
    auto summed = [this](int i) { return i < 0 ? 0.0f : subItems[static_cast<std::size_t>(i)].SummedProbability(); };
    float p = 0.0f;
    float top = 1.0f;
    const bool excludeLast = !allowSameElementTwiceInRow && lastChosen >= 0 && lastChosen < n;
    if (excludeLast) {
        // Takes the last variant's share out of the range. With sums 0.25, 0.5 and 1 and variant 0
        // last, p is 0.25 and top is 0.75: r below 0.25 picks 1, a larger r picks 2.
        p = summed(lastChosen) - summed(lastChosen - 1);
        top = 1.0f - p;
    }
    const float r = engine::Random::Range(0.0f, top);
    if (n - 1 < 1) return 0;
    for (int i = 0; i < n - 1; ++i) {
        if (!excludeLast) {
            if (r < summed(i)) return i;
            continue;
        }
        // A last variant whose sum is exactly 1 is still tested: with weights 1 and 0, top becomes
        // 0 and variant 0 repeats.
        if (i == lastChosen && summed(i) != 1.0f) continue;
        const float threshold = i > lastChosen ? summed(i) - p : summed(i);
        if (r < threshold) return i;
    }
    return n - 1;
}

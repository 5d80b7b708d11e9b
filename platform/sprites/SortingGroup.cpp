/*
 * Builds and compares the keys that put renderers back to front while keeping each sorting group's
 * subtree together. RenderSortKey::For walks from the drawn object up to the root, collects the
 * enabled groups and writes them outermost first, followed by the drawn thing itself. The
 * comparison passes over the leading levels two keys share and decides at the first that differs.
 * Enabled groups are counted so that the walk can be skipped when there are none.
 */
#include "platform/sprites/SortingGroup.h"

#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Transform.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/sprites/SortingLayer.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SortingGroup);

namespace {

int g_active = 0;
StaticReset reset_{"engine::SortingGroup", [] { g_active = 0; }};

bool Before(const RenderSortKey::Level& a, const RenderSortKey::Level& b) {
    if (a.layerValue != b.layerValue) return a.layerValue < b.layerValue;
    if (a.order != b.order) return a.order < b.order;
    if (a.queue != b.queue) return a.queue < b.queue;
    // A larger depth is farther along the view axis and must be drawn earlier, hence the reversed
    // test.
    if (a.depth != b.depth) return a.depth > b.depth;
    // Kind is compared before tie because ties come from different sources: instance ids for
    // groups, the caller's value for drawn things.
    if (a.kind != b.kind) return a.kind < b.kind;
    return a.tie < b.tie;
}

// Compares identity, not sort values: two groups with equal layer and order are still different,
// and their contents must not mix.
bool Same(const RenderSortKey::Level& a, const RenderSortKey::Level& b) { return a.kind == b.kind && a.tie == b.tie; }

}  // namespace

std::string SortingGroup::sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID_); }
void SortingGroup::SetSortingLayerName(std::string_view name) { sortingLayerID_ = SortingLayer::NameToID(name); }
int SortingGroup::activeCount() { return g_active; }
void SortingGroup::OnEnable() { ++g_active; }
void SortingGroup::OnDisable() { --g_active; }

RenderSortKey RenderSortKey::For(const Component& drawn, int sortingLayerID, int order, int queue, std::int64_t tie,
                                 Vector3 eye, Vector3 forward) {
    RenderSortKey key;
    auto depthOf = [&](const Transform* t) { return Vector3::Dot(t->position() - eye, forward); };
    if (g_active > 0) {
        // Groups from the drawn thing up; kept outermost-first below.
        std::array<const SortingGroup*, kMaxLevels - 1> chain{};
        int n = 0;
        for (const Transform* t = drawn.transform(); t; t = t->parent()) {
            const auto* g = t->gameObject()->GetComponent<SortingGroup>();
            if (!g || !g->isActiveAndEnabled()) continue;
            // The chain has three slots. With groups A, B, C, D from the inside out, A, B, C fill
            // it, then D shifts it to B, C, D and A loses its level.
            if (n < kMaxLevels - 1) {
                chain[static_cast<std::size_t>(n++)] = g;
            } else {
                // Too deep: keep the outer ones.
                for (int i = 0; i + 1 < n; ++i)
                    chain[static_cast<std::size_t>(i)] = chain[static_cast<std::size_t>(i + 1)];
                chain[static_cast<std::size_t>(n - 1)] = g;
            }
        }
        for (int i = n - 1; i >= 0; --i) {
            const SortingGroup* g = chain[static_cast<std::size_t>(i)];
            // A group has queue 0, so at equal layer and order it goes behind an ungrouped
            // renderer with a higher queue.
            key.levels[static_cast<std::size_t>(key.count++)] = {SortingLayer::GetLayerValueFromID(g->sortingLayerID()),
                                                                 g->sortingOrder(),
                                                                 0,
                                                                 depthOf(g->transform()),
                                                                 1,
                                                                 g->GetInstanceID()};
        }
    }
    key.levels[static_cast<std::size_t>(key.count++)] = {
        SortingLayer::GetLayerValueFromID(sortingLayerID), order, queue, depthOf(drawn.transform()), 0, tie};
    return key;
}

bool operator<(const RenderSortKey& a, const RenderSortKey& b) {
    const int n = a.count < b.count ? a.count : b.count;
    for (int i = 0; i < n; ++i) {
        const auto& la = a.levels[static_cast<std::size_t>(i)];
        const auto& lb = b.levels[static_cast<std::size_t>(i)];
        if (!Same(la, lb)) return Before(la, lb);
    }
    // Reached when all compared levels are shared; equal counts give false, so a key is never less
    // than itself, as std::sort requires.
    return a.count < b.count;
}

}  // namespace engine

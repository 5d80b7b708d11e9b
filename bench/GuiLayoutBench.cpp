// One layout pass of a layouter over 200 cells (fixed, relative and
// flexible mixed), each handing its slice to a collider handler.
#include <benchmark/benchmark.h>

#include "guikit/layout/ColliderResizer.h"
#include "guikit/layout/GUILayouter.h"
#include "platform/Engine.h"
#include "platform/input/BoxCollider.h"

namespace {

// Builds the cells under an inactive layouter, switches it on once they are complete and gives it
// 4000 by 100 pixels to share out. Only the repeated UpdateLayout call is timed, on a tree that no
// longer changes.
void BM_LayoutPass200Cells(benchmark::State& state) {
    engine::StaticState::ResetAll();
    engine::Engine e;
    engine::GameObject* go = engine::GameObject::Create("Layouter");
    go->SetActive(false);
    auto* layouter = go->AddComponent<GUILayouter>();
    layouter->isRootLayouter = false;
    for (int i = 0; i < 200; ++i) {
        engine::GameObject* child = engine::GameObject::Create("Cell");
        child->transform()->SetParent(go->transform());
        auto* cell = child->AddComponent<GUILayoutCell>();
        // The remainder picks both type and size: cell 4 gets type 1 and size 10, cell 5 gets type
        // 2 and 0.001. The cast relies on 0 to 2 being valid types.
        cell->type = static_cast<GUILayoutCellType>(i % 3);
        cell->SetFixedSizeValue(i % 3 == 2 ? 0.001f : 10.0f);
        child->AddComponent<engine::BoxCollider>();
        child->AddComponent<ColliderResizer>();
        cell->layoutHandlerObjects = {child};
    }
    go->SetActive(true);
    layouter->SetOccupiedPixels({0, 0, 4000, 100});
    for (auto _ : state) {
        layouter->UpdateLayout();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LayoutPass200Cells);

}  // namespace

BENCHMARK_MAIN();

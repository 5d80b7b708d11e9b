/*
 * Checks the layout, selection, timed scrolling and page snapping of ScrollView on a small
 * horizontal view built in code. The fixture's Make wires the view while its object is inactive
 * and then activates it, and the tests read the resulting layout from the cells it collected.
 * Index events land in a shared list, so a test can tell a silent change from an announced one.
 * Content offsets run negative as the view moves onward, while cell and snap positions are
 * positive: showing position 200 means a content offset of -200.
 */
#include <gtest/gtest.h>

#include <vector>

#include "guikit/layout/GUILayoutCell.h"
#include "platform/core/GameObject.h"
#include "platform/sprites/SpriteKit.h"
#include "screens/ScrollView.h"
#include "support/EngineTest.h"

namespace {

// Exposes where the last drag began, as a touch would set it.
class DraggedScrollView : public ScrollView {
public:
    // Takes a content offset, so the value is negative for any page after the first.
    // GetChildForSnap is then asked for a page relative to this start.
    void BeginDragAt(float offset) { downOffsetValue = offset; }
};

class ScrollViewTest : public testsupport::EngineTest {
protected:
    // A horizontal view, interval 100 and offset 20, over `count` children.
    void SetUp() override {
        EngineTest::SetUp();
        engine::SpriteKit::SetRetina(false);  // the sizes as written
    }

    // T lets a test build a subclass such as DraggedScrollView with the same wiring.
    template <class T = ScrollView>
    T* Make(int count, ScrollDirection direction = ScrollDirection::Horizontal) {
        engine::GameObject* go = engine::GameObject::Create("Scroll");
        // The object stays inactive until the fields, children and listener are in place. The
        // first test reads a finished layout straight after Make, so activation must find
        // everything set.
        go->SetActive(false);
        auto* view = go->AddComponent<T>();
        view->scrollDirection = direction;
        view->cellsInterval = 100.0f;
        view->cellOffset = 20.0f;
        view->activeCellScale = 1.5f;
        view->inactiveCellScale = 0.5f;
        view->contentContainer = Child(go, "Content")->transform();
        view->snapTransform = Child(go, "Snap")->transform();
        view->centerTransform = Child(go, "Center")->transform();
        engine::GameObject* content = view->contentContainer->gameObject();
        for (int i = 0; i < count; ++i) cells.push_back(Child(content, "Cell")->template AddComponent<GUILayoutCell>());
        // Subscribed before activation, so an index event raised by the initial reset would be
        // recorded too.
        view->OnContentIndexChange += {this, &ScrollViewTest::OnIndex};
        go->SetActive(true);
        return view;
    }
    static engine::GameObject* Child(engine::GameObject* parent, const char* name) {
        engine::GameObject* child = engine::GameObject::Create(name);
        child->transform()->SetParent(parent->transform(), false);
        return child;
    }
    void OnIndex(int index) { indices.push_back(index); }

    // In child order, so cells[i] is the child at index i. GoogleTest builds a new fixture for
    // each test, which is why neither list is cleared.
    std::vector<GUILayoutCell*> cells;
    std::vector<int> indices;
};

TEST_F(ScrollViewTest, ResetContainerLaysChildrenAtTheIntervalWithTheOffsetAfterTheFirst) {
    ScrollView* view = Make(3);
    const float x[] = {0.0f, 120.0f, 220.0f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(cells[i]->transform()->localPosition().x, x[i]) << i;
        EXPECT_FLOAT_EQ(cells[i]->transform()->localScale().x, i == 0 ? 1.5f : 0.5f) << i;
    }
    EXPECT_EQ(view->SelectedIndex(), 0);
    EXPECT_EQ(view->CountCells(), 2);
    EXPECT_FLOAT_EQ(view->contentLength, 200.0f);
    EXPECT_FLOAT_EQ(view->MinDestination(), 0.0f);
    EXPECT_FLOAT_EQ(view->MaxDestination(), 200.0f);
    EXPECT_TRUE(indices.empty());  // no event from the reset

    // Any content move drops the selection, with one event.
    view->SetContentOffsetValue(-30.0f);
    // The first move already changed the index from 0 to -1, so this one has nothing new to report
    // and the list keeps a single entry.
    view->SetContentOffsetValue(-40.0f);
    EXPECT_EQ(indices, std::vector<int>{-1});
}

TEST_F(ScrollViewTest, ATimedScrollTakesVelocityZeroAsATenthAndEndsOnTheCellOnce) {
    ScrollView* view = Make(3);
    int finishes = 0, callbacks = 0;
    view->OnScrollFinish += [&] { ++finishes; };
    cells[2]->SetFixedSizeValue(40.0f);
    view->ScrollTo(cells[2], 0.0f, 0.0f, nullptr, [&] { ++callbacks; });
    // The last cell sits at 220 and half of its fixed size 40 is added: -20 - 220 = -240. At the
    // substituted velocity 0.1 the timer must therefore run 240 / 0.1 = 2400.
    const float finish = -0.5f * 40.0f - 220.0f;
    EXPECT_FLOAT_EQ(view->ScrollTimer()->MaxTime(), -finish / 0.1f);

    view->ScrollTo(cells[2], 0.0f, 1e6f, nullptr, [&] { ++callbacks; });  // a running scroll is not restarted
    // The step cap ends the loop even if the timer never stops; a time of 2400 in steps of 1 stays
    // far below it.
    for (int i = 0; i < 30000 && view->ScrollTimer()->IsStarted(); ++i) view->UpdateScroll(1.0f);
    EXPECT_FLOAT_EQ(view->ContentOffsetValue(), finish);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(ScrollViewTest, APageSwipeMovesOnePageFromThePageShown) {
    struct Case {
        const char* name;
        float destination;
        float target;
    };
    // From page position 200, a destination of 260 goes on to 300 and 150 goes back to 100. From
    // 0, a destination of -50 stays at 0 because there is no earlier page.
    const Case cases[] = {{"onward", 260.0f, 300.0f}, {"back", 150.0f, 100.0f}, {"back from the first", -50.0f, 0.0f}};
    auto* view = Make<DraggedScrollView>(5);
    view->isPageScroll = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float shown = c.destination < 0.0f ? 0.0f : 200.0f;
        view->SetContentOffsetValue(-shown);  // the content moved there: no selection
        ASSERT_EQ(view->SelectedIndex(), -1);
        view->BeginDragAt(-shown);
        engine::Transform* snap = view->GetChildForSnap(c.destination);
        ASSERT_EQ(snap, view->snapTransform.get());
        EXPECT_FLOAT_EQ(snap->localPosition().x, c.target);
    }
}

TEST_F(ScrollViewTest, SelectIndexStopsAtTheLastChild) {
    ScrollView* view = Make(3);
    struct Case {
        int asked, selected;
        float content;
        float x[3];
    };
    // The selected cell has the extra 20 on both sides, except before the first child. Selecting 1
    // gives 0, 100 + 20 = 120 and 200 + 40 = 240; selecting 2 leaves cell 1 at 100. The content
    // moves by the selected cell's position, negated, and index 7 is held to 2.
    const Case cases[] = {{1, 1, -120.0f, {0.0f, 120.0f, 240.0f}}, {7, 2, -220.0f, {0.0f, 100.0f, 220.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        view->SelectIndex(c.asked);
        EXPECT_EQ(view->SelectedIndex(), c.selected);
        EXPECT_FLOAT_EQ(view->contentContainer->localPosition().x, c.content);
        for (int k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(cells[k]->transform()->localPosition().x, c.x[k]) << k;
            EXPECT_FLOAT_EQ(cells[k]->transform()->localScale().x, k == c.selected ? 1.5f : 0.5f) << k;
        }
    }
}

}  // namespace

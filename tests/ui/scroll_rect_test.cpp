// ScrollRect and RectMask2D: a 400 × 300 view in the middle of the screen
// (x 160..560, y 490..790 in pixels) over a 1000 tall list anchored at its
// top. The list follows a drag, glides on after a fast release, turns with
// the wheel over the view only, never leaves the view, and draws and takes
// the pointer only inside it.
#include <string>
#include <vector>

#include "engine/ui/event_system.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "tests/ui/ui_fixture.h"

namespace uitest {

class ScrollRectTest : public UiTest {
protected:
    Canvas* canvas = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;

    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        UiImage* view = MakeBox("View", canvas->transform(), {0, 0}, {400, 300});
        view->color = Color(0, 0, 0, 0);
        view->gameObject->AddComponent<RectMask2D>();
        content = MakeRect("Content", view->transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000});
        scroll = view->gameObject->AddComponent<ScrollRect>();
        scroll->content = content;
        Frame();
    }
    float Y() const { return content->anchoredPosition().y; }
    void Wheel(float x, float y, float steps) {
        Input::BeginFrame();
        Input::InjectScroll(x, y, steps);
        Frame();
    }
    void Idle(int frames) {
        for (int i = 0; i < frames; ++i) {
            Input::BeginFrame();
            Frame();
        }
    }
};

TEST_F(ScrollRectTest, DragMovesTheListWithinItsEnds) {
    Down(360, 600);
    Move(360, 700);  // the finger goes up 100 pixels: so does the list
    EXPECT_NEAR(Y(), 100, 1e-3);
    Move(360, 1400);  // past the end: the last row stays at the bottom of the view
    EXPECT_NEAR(Y(), 700, 1e-3);
    Move(360, 100);  // back past the start: the first row stays at the top
    EXPECT_NEAR(Y(), 0, 1e-3);
    Move(360, 100);
    Up(360, 100);
    Idle(30);  // released still: nothing glides
    EXPECT_NEAR(Y(), 0, 1e-3);
}

TEST_F(ScrollRectTest, AFastReleaseGlidesOnAndStops) {
    Down(360, 520);
    Move(360, 540);
    Move(360, 560);
    Up(360, 580);  // 20 pixels a frame
    const float atRelease = Y();
    EXPECT_NEAR(atRelease, 60, 1e-3);
    Idle(10);
    const float later = Y();
    EXPECT_GT(later, atRelease);
    Idle(600);
    EXPECT_GT(Y(), later);
    EXPECT_LE(Y(), 700);
    EXPECT_EQ(scroll->velocity, Vector2(0));
}

TEST_F(ScrollRectTest, WheelTurnsTheListUnderThePointerOnly) {
    Wheel(360, 640, -2);  // towards the player: further down the list
    EXPECT_NEAR(Y(), 2 * scroll->scrollSensitivity, 1e-3);
    Wheel(100, 640, -2);  // beside the view: not this list
    EXPECT_NEAR(Y(), 2 * scroll->scrollSensitivity, 1e-3);
    Wheel(360, 640, 10);  // away from the player, past the start
    EXPECT_NEAR(Y(), 0, 1e-3);
}

TEST_F(ScrollRectTest, AShortListSitsAtTheTop) {
    content->SetSizeDelta({0, 200});
    content->SetAnchoredPosition({0, 50});
    Idle(1);
    EXPECT_NEAR(Y(), 0, 1e-3);
    content->SetAnchoredPosition({0, -80});
    Idle(1);
    EXPECT_NEAR(Y(), 0, 1e-3);
}

TEST_F(ScrollRectTest, RowsOutsideTheViewNeitherDrawNorTakeThePointer) {
    // Rows of 100 down the list: row 0 at the top of the view, row 5 below it.
    std::vector<UiImage*> rows;
    for (int i = 0; i < 6; ++i) {
        RectTransform* r = MakeRect("Row" + std::to_string(i), content, {0, 1}, {1, 1}, {0.5f, 1},
                                    {0, -100.0f * static_cast<float>(i)}, {0, 90});
        rows.push_back(r->gameObject->AddComponent<UiImage>());
    }
    Idle(1);
    EventSystem* events = EventSystem::current();
    EXPECT_EQ(events->RaycastAll({360, 750}), rows[0]);
    EXPECT_EQ(events->RaycastAll({360, 300}), nullptr);  // row 4 lies there, below the view

    // Rows 0 to 2 reach into the view and draw cut to it; rows 3 to 5 are left out.
    std::vector<UiDrawItem> items;
    canvas->BuildDrawList(items);
    std::string drawn;
    for (const UiDrawItem& item : items) {
        if (item.graphic->gameObject->name.rfind("Row", 0) != 0) continue;
        drawn += item.graphic->gameObject->name + " ";
        EXPECT_TRUE(item.clipped);
        EXPECT_EQ(item.clipRect, Vector4(160, 490, 560, 790));
    }
    EXPECT_EQ(drawn, "Row0 Row1 Row2 ");

    // Scrolled by 400 units, row 4 is the one at the top of the view.
    content->SetAnchoredPosition({0, 400});
    Idle(1);
    EXPECT_EQ(events->RaycastAll({360, 750}), rows[4]);
}

}  // namespace uitest

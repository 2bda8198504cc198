// HorizontalLayoutGroup: a row of four 120-wide buttons, 150 apart, in the
// middle of a 720-wide canvas. Whichever buttons show, the row is centred:
// the gaps to the canvas edges are equal, and a button shown again takes
// its place back.
#include <vector>

#include "engine/ui/horizontal_layout_group.h"
#include "tests/ui/ui_fixture.h"

namespace uitest {
namespace {

class HorizontalLayoutGroupTest : public UiTest {
protected:
    std::vector<UiImage*> buttons;
    void SetUp() override {
        UiTest::SetUp();
        Canvas* canvas = MakeCanvas();
        RectTransform* row = MakeRect("Row", canvas->transform(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 100}, {0, 150});
        row->gameObject->AddComponent<HorizontalLayoutGroup>()->spacing = 150;
        for (int i = 0; i < 4; ++i) buttons.push_back(MakeBox("Btn" + std::to_string(i), row, {0, 0}, {120, 120}));
    }
    // Centres of the shown buttons, in canvas units from the row's middle.
    std::vector<float> Centres() const {
        std::vector<float> xs;
        for (UiImage* b : buttons)
            if (b->gameObject->activeSelf()) xs.push_back(b->rectTransform()->anchoredPosition().x);
        return xs;
    }
};

TEST_F(HorizontalLayoutGroupTest, ShownButtonsStayCentredWhicheverAreHidden) {
    struct Case {
        std::vector<bool> shown;
        std::vector<float> centres;
    };
    const std::vector<Case> cases = {
        {{true, true, true, true}, {-225, -75, 75, 225}},
        {{true, true, true, false}, {-150, 0, 150}},  // the last one hidden: the three close up
        {{false, true, true, true}, {-150, 0, 150}},
        {{true, false, false, true}, {-75, 75}},
        {{false, false, true, false}, {0}},
        {{true, true, true, true}, {-225, -75, 75, 225}},  // all back: each takes its place again
    };
    for (const Case& c : cases) {
        for (size_t i = 0; i < buttons.size(); ++i) buttons[i]->gameObject->SetActive(c.shown[i]);
        Frame();
        EXPECT_EQ(Centres(), c.centres);
    }
}

}  // namespace
}  // namespace uitest

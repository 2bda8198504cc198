// UI cost per frame of a menu-sized canvas (120 buttons with labels, 120
// images, nested four deep) laid out for 1080 × 1920: building the draw list
// (meshes of every graphic, text included) and routing a pointer press.
// Target: the draw list of such a canvas in ≤ 1 ms, a press in ≤ 0.2 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/core_types.h"
#include "engine/core/engine_context.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_types.h"

namespace {

using namespace engine;

// Creates an object under the given parent and returns its transform with position and size set.
// The cast to RectTransform holds because Create is handed a RectTransform for the object; callers
// reach the object again through the result's gameObject to add components.
RectTransform* Rect(const std::string& name, Transform* parent, Vector2 pos, Vector2 size) {
    GameObject* go = GameObject::Create(name, parent, nullptr, std::make_unique<RectTransform>());
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

// Starts from a reset engine context, so each benchmark run builds the same tree whatever ran
// before it. Every screen holds one panel image and ten buttons of three graphics each
// (background, label, icon), so the canvas carries 12 × (1 + 10 × 3) = 372 graphics; the Group
// level adds depth but draws nothing itself.
Canvas* BuildMenu() {
    EngineContext::Reset();
    RegisterCoreTypes();
    RegisterUiTypes();
    Canvas::SetDefaultScreenSize(1080, 1920);
    SceneManager::SetActiveScene(std::make_unique<Scene>("bench"));
    GameObject* root = GameObject::Create("Canvas", nullptr, nullptr, std::make_unique<RectTransform>());
    Canvas* canvas = root->AddComponent<Canvas>();
    for (int screen = 0; screen < 12; ++screen) {
        // All twelve panels share one position and size, so they lie on top of each other.
        RectTransform* panel =
            Rect("Screen" + std::to_string(screen), root->transform(), {0, 0}, {700, 1200});
        panel->gameObject->AddComponent<UiImage>()->color = Color(0.1f, 0.1f, 0.2f, 0.9f);
        RectTransform* group = Rect("Group", panel, {0, 0}, {600, 1000});
        for (int i = 0; i < 10; ++i) {
            // Rows step down by 100 from 450 to -450; at a height of 80 that leaves 20 between
            // neighbouring buttons.
            RectTransform* b = Rect("Btn" + std::to_string(i), group, {0, 450.0f - i * 100}, {400, 80});
            b->gameObject->AddComponent<UiImage>();
            b->gameObject->AddComponent<Button>();
            RectTransform* label = Rect("Text", b, {0, 0}, {380, 70});
            auto* t = label->gameObject->AddComponent<Text>();
            // Numbers run from 0 to 119, so no two labels have the same text.
            t->text = "Menu entry " + std::to_string(screen * 10 + i);
            t->fontSize = 36;
            t->alignment = TextAnchor::MiddleCenter;
            Rect("Icon", b, {-170, 0}, {50, 50})->gameObject->AddComponent<UiImage>();
        }
    }
    return canvas;
}

void BM_CanvasDrawList(benchmark::State& state) {
    Canvas* canvas = BuildMenu();
    // Laid out once before the loop, which keeps this call out of the measured time.
    canvas->UpdateLayout(1080, 1920);
    std::vector<UiDrawItem> items;
    canvas->BuildDrawList(items);  // glyphs rasterised once, outside the timing
    for (auto _ : state) {
        canvas->BuildDrawList(items);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["graphics"] = static_cast<double>(items.size());
    SceneManager::Unload();
}
BENCHMARK(BM_CanvasDrawList)->Unit(benchmark::kMicrosecond);

void BM_PointerPress(benchmark::State& state) {
    BuildMenu();
    EventSystem* es = EventSystem::current();
    for (auto _ : state) {
        Input::BeginFrame();
        // The middle of the 1080 × 1920 screen. One iteration covers a press and its release, each
        // in an input frame of its own, so the reported time is for two PointerEvents calls.
        Input::InjectPointerDown(540, 960);
        es->PointerEvents();
        Input::BeginFrame();
        Input::InjectPointerUp(540, 960);
        es->PointerEvents();
    }
    SceneManager::Unload();
}
BENCHMARK(BM_PointerPress)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

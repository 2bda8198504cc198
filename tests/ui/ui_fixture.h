// Shared fixture of the UI tests: a fresh scene with a 720 × 1280 screen (one
// canvas unit per pixel unless a test changes the size), clean clocks and
// input, and helpers to build rectangles and to drive the pointer.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/core_types.h"
#include "engine/core/engine_context.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_types.h"

namespace uitest {

using namespace engine;

inline ::testing::AssertionResult Near2(Vector2 got, Vector2 want, float tol = 1e-3f) {
    if (std::abs(got.x - want.x) <= tol && std::abs(got.y - want.y) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.x << ", " << got.y << "), want (" << want.x << ", " << want.y << ")";
}

class UiTest : public ::testing::Test {
protected:
    Scene* scene = nullptr;

    void SetUp() override {
        EngineContext::Reset();
        RegisterCoreTypes();
        RegisterUiTypes();
        Canvas::SetDefaultScreenSize(720, 1280);
        SceneManager::SetActiveScene(std::make_unique<Scene>("ui-test"));
        scene = SceneManager::ActiveScene();
    }
    void TearDown() override { EngineContext::Reset(); }

    /// A root canvas (laid out for the default screen size).
    Canvas* MakeCanvas(const std::string& name = "Canvas") {
        GameObject* go = GameObject::Create(name, nullptr, scene, std::make_unique<RectTransform>());
        return go->AddComponent<Canvas>();
    }
    /// A rectangle under `parent` with the given layout.
    static RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 anchorMin,
                                   Vector2 anchorMax, Vector2 pivot, Vector2 pos, Vector2 size) {
        GameObject* go = GameObject::Create(name, parent, nullptr, std::make_unique<RectTransform>());
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetAnchorMin(anchorMin);
        rt->SetAnchorMax(anchorMax);
        rt->SetPivot(pivot);
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        return rt;
    }
    /// A centred point-anchored box of `size` at `pos` with a white image.
    static UiImage* MakeBox(const std::string& name, Transform* parent, Vector2 pos, Vector2 size) {
        RectTransform* rt = MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
        return rt->gameObject->AddComponent<UiImage>();
    }

    void Frame() { scene->Frame(1.0 / 60); }
    /// Pointer down at (x, y) in screen pixels, one frame.
    void Down(float x, float y) {
        Input::BeginFrame();
        Input::InjectPointerDown(x, y);
        Frame();
    }
    void Move(float x, float y) {
        Input::BeginFrame();
        Input::InjectPointerMove(x, y);
        Frame();
    }
    void Up(float x, float y) {
        Input::BeginFrame();
        Input::InjectPointerUp(x, y);
        Frame();
    }
    /// Down on one frame, up at the same point on the next.
    void Tap(float x, float y) {
        Down(x, y);
        Up(x, y);
    }
    /// Screen pixels of a canvas point when the canvas is 720 × 1280 at scale 1.
    static Vector2 Screen(Vector2 canvasPoint) { return canvasPoint + Vector2(360, 640); }
};

}  // namespace uitest

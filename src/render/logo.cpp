// Logo: the loading scene's timeline.
#include "src/render/logo.h"

#include "engine/app/scene_loading.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/math/smooth_damp.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_image.h"
#include "src/game/scene_lookup.h"

namespace game {

namespace {
// Plays a loading timeline in which Update eases two values every frame while scheduled calls
// change what those values aim for. Start finds the UI parts and schedules StartLoading, which
// opens the load through LoadLevelActivate. LoadLevelInvoke then polls the smoothed progress until
// the bar counts as full, turns the logo towards 0 and schedules ActivateLoadedScene. The flags
// loading and logoAnimScale tell Update which parts of the picture are still live.
constexpr const char* kMainScene = "main";
/// The bar is full at 0.998 of its length; the progress is scaled by 1.11 so
/// that a load held at 0.9 fills it.
constexpr float kBarScale = 1.11f;
constexpr float kBarFull = 0.998f;

void SetScaleXY(engine::RectTransform* rect, float s) {
    rect->localScale = engine::Vector3(s, s, rect->localScale.z);
}
}  // namespace

void Logo::Start() {
    // The fades below advance by deltaTime, so a time scale of 0 left by an earlier scene would
    // freeze them.
    engine::Time::timeScale = 1;
    engine::Time::targetFrameRate = 60;
    engine::Screen::fullScreen = false;

    loadingProgressImageComponenet = ComponentAt<engine::UiImage>("Canvas/Parent/LoadingGroup/LoadingBack/LoadingProgress");
    logoRectTransform = RectAt("Canvas/Parent/Logo");
    logoCanvasGroup = ComponentAt<engine::CanvasGroup>("Canvas/Parent/Logo");
    blackFadeCanvasGroupComp = ComponentAt<engine::CanvasGroup>("Canvas/Parent/BlackFade");
    blackFadeCanvasGroupComp->SetAlpha(1);

    Invoke("StartLoading", 2.5f);
}

void Logo::Update() {
    const float v = logoAnimValue;
    const float dt = engine::Time::deltaTime;
    if (logoAnimScale) {
        SetScaleXY(logoRectTransform, 0.75f + 0.25f * v);
        blackFadeCanvasGroupComp->SetAlpha(1 - v);
    }
    if (v > 0.97f) {
        // Fully shown, the logo grows by 0.02 of its size per second.
        logoScaleExtraVal += dt * 0.02f;
        // Replaces the scale set above: after 2 s at v = 1 it is 0.04 + 0.75 + 0.25 = 1.04.
        SetScaleXY(logoRectTransform, logoScaleExtraVal + 0.75f + 0.25f * v);
    }
    logoCanvasGroup->SetAlpha(v);
    logoAnimValue = engine::SmoothDamp(v, logoAnimTarget, logoAnimVel, logoAnimTime, engine::kUnlimitedSpeed, dt);

    if (loading) {
        loadingSmoothValue = engine::SmoothDamp(loadingSmoothValue, asyncLoading->progress(), loadingSmoothVel, 0.6f,
                                                engine::kUnlimitedSpeed, dt);
        loadingProgressImageComponenet->SetFillAmount(loadingSmoothValue * kBarScale);
    }
}

void Logo::StartLoading() {
    // Update reads asyncLoading as soon as this is set, so the load must be created within this
    // same call.
    loading = true;
    LoadLevelActivate();
}

void Logo::LoadLevelActivate() {
    asyncLoading = engine::SceneLoading::LoadAsync(kMainScene);
    // Holds the loaded scene back until the bar and the logo have finished.
    asyncLoading->allowSceneActivation = false;
    InvokeRepeating("LoadLevelInvoke", 0.1f, 0.05f);
}

void Logo::LoadLevelInvoke() {
    // Tests the smoothed value, not the real progress, so the player sees the bar fill. Held at
    // 0.9 it gives 0.9 * 1.11 = 0.999, which passes.
    if (loadingSmoothValue * kBarScale < kBarFull) return;
    logoAnimTarget = 0;
    logoAnimTime = 0.2f;
    logoAnimScale = false;  // the black cover stays where it is, transparent
    loading = false;
    ObjectAt("Canvas/Parent/LoadingGroup")->SetActive(false);
    // Without this the poll would keep passing and schedule the activation again every 0.05 s.
    CancelInvoke("LoadLevelInvoke");
    Invoke("ActivateLoadedScene", 0.7f);
}

void Logo::ActivateLoadedScene() { asyncLoading->allowSceneActivation = true; }

// The method names registered here are the strings handed to Invoke and InvokeRepeating; rename
// them together.
void Logo::Reflect() {
    engine::RegisterType<Logo>()
        .Field("loading", &Logo::loading)
        .Field("loadingProgressImageComponenet", &Logo::loadingProgressImageComponenet)
        .Field("loadingSmoothValue", &Logo::loadingSmoothValue)
        .Field("loadingSmoothVel", &Logo::loadingSmoothVel)
        .Field("logoRectTransform", &Logo::logoRectTransform)
        .Field("logoCanvasGroup", &Logo::logoCanvasGroup)
        .Field("blackFadeCanvasGroupComp", &Logo::blackFadeCanvasGroupComp)
        .Field("logoAnimValue", &Logo::logoAnimValue)
        .Field("logoAnimVel", &Logo::logoAnimVel)
        .Field("logoAnimTarget", &Logo::logoAnimTarget)
        .Field("logoAnimTime", &Logo::logoAnimTime)
        .Field("logoAnimScale", &Logo::logoAnimScale)
        .Field("logoScaleExtraVal", &Logo::logoScaleExtraVal)
        .Method("StartLoading", &Logo::StartLoading)
        .Method("LoadLevelInvoke", &Logo::LoadLevelInvoke)
        .Method("ActivateLoadedScene", &Logo::ActivateLoadedScene);
}

}  // namespace game

// Logo: the loading scene. The logo fades in from black and grows slowly;
// 2.5 s in, the main scene starts loading with its activation held back; a
// bar shows the smoothed progress; when the bar is full it goes, the logo
// fades out and 0.7 s later the main scene takes over.
// Depends on: engine/core (Behaviour, scheduling, Time), engine/ui (image,
// rectangle, canvas group), engine/app (SceneLoading).
#pragma once

#include <memory>

#include "engine/core/behaviour.h"

namespace engine {
class AsyncSceneLoad;
class CanvasGroup;
class RectTransform;
class UiImage;
}  // namespace engine

namespace game {

class Logo : public engine::Behaviour {
    ENGINE_COMPONENT(Logo, engine::Behaviour)
public:
    Logo() = default;
    Logo(const Logo&) = default;

    /// The main scene is loading and the bar is live.
    bool loading = false;
    /// The bar; its fill amount is the bar's length.
    engine::UiImage* loadingProgressImageComponenet = nullptr;
    /// Progress and the activation switch of the load of "main".
    std::shared_ptr<engine::AsyncSceneLoad> asyncLoading;
    /// The smoothed load progress and its smoothing velocity.
    float loadingSmoothValue = 0;
    float loadingSmoothVel = 0;
    engine::RectTransform* logoRectTransform = nullptr;
    engine::CanvasGroup* logoCanvasGroup = nullptr;
    /// The black full-screen cover.
    engine::CanvasGroup* blackFadeCanvasGroupComp = nullptr;
    /// Logo phase: 0 invisible, 1 fully shown; its velocity, target and smoothing time (s).
    float logoAnimValue = 0;
    float logoAnimVel = 0;
    float logoAnimTarget = 1;
    float logoAnimTime = 0.6f;
    /// The logo's base scale and the black cover follow the logo phase.
    bool logoAnimScale = true;
    /// Extra scale gathered while the logo is fully shown.
    float logoScaleExtraVal = 0;

    void Start() override;
    void Update() override;
    void StartLoading();
    void LoadLevelActivate();
    void LoadLevelInvoke();
    void ActivateLoadedScene();

    static void Reflect();
};

}  // namespace game

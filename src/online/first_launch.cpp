// First launch: the loading overlay with the game's name fading in, the
// consent-region check, and the consent screen when the service asks for one.
#include "src/online/first_launch.h"

#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/net/web_request.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "src/game/scene_lookup.h"
#include "src/online/online_settings.h"
#include "src/online/rating.h"

#include <algorithm>

namespace game {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Require;

namespace {
constexpr const char* kOverlay = "FirstLoadingParent";
constexpr const char* kLoadingGroup = "FirstLoadingParent/CanvasFirstLoading/LoadingGroup";
constexpr const char* kConsentGroup = "FirstLoadingParent/CanvasFirstLoading/ConsentGroup";
constexpr const char* kName = "FirstLoadingParent/CanvasFirstLoading/Name";
constexpr const char* kStartBtn = "FirstLoadingParent/CanvasFirstLoading/ConsentGroup/StartBtn";
constexpr const char* kPrivacyBtn = "FirstLoadingParent/CanvasFirstLoading/ConsentGroup/PrivacyPolicyBtn";

engine::Button* ButtonAt(const char* path) {
    return ComponentAt<engine::Button>(path);
}
}  // namespace

void FirstLaunch::FirstLaunchCreationStep() {
    // off records that the step did not succeed; LevelLoadingFinishedContinue then skips the
    // consent screen and lets the game start.
    off = !RunStartStep("FirstLaunch", [&] {
        firstLoadingParentObj = ObjectAt(kOverlay);
        firstLoadingLoadingGroup = ObjectAt(kLoadingGroup);
        firstLoadingConsentGroup = ObjectAt(kConsentGroup);
        if (PlayerPrefs::HasKey("gdprConsentDone")) {
            DebugLog("Consent already saved", "normal");
        } else {
            // The request runs beside the loading overlay, and its answer counts for this launch
            // only if it arrives before the timed call below.
            ctx->host->StartCoroutine(GetGDPRApplicable());
            ButtonAt(kStartBtn)->onClick.AddListener(ctx->host.get(), [this] { OnClickGDPRStartBtn(); });
            ButtonAt(kPrivacyBtn)->onClick.AddListener([] { Rating::OpenLink("URL_PRIVACY_POLICY"); });
        }
        // The consent buttons stay hidden until LevelLoadingFinishedContinue finds that they are
        // needed.
        firstLoadingConsentGroup->SetActive(false);
        ctx->host->StartCoroutine(FadeInFirstLoadingName());
    });
    // Even without its overlay the game starts when the overlay would have gone.
    ctx->CancelInvoke("LevelLoadingFinishedContinue");
    ctx->Invoke("LevelLoadingFinishedContinue", 4.0f);
}

engine::Coroutine FirstLaunch::GetGDPRApplicable() {
    // The text "null" stands for no answer yet; once there is one, the service is not asked again.
    if (isGDPRApplicable != "null") co_return;
    auto request =
        engine::WebRequest::Get(OnlineSettings::Current().consentBaseUrl + "/getconfig/pubvendors");
    co_await request->Send();
    // A failed request leaves the state at "null" and saves nothing: this launch goes on without
    // the consent screen and the next one asks again.
    if (request->isNetworkError || request->isHttpError) {
        DebugLog("No connection, going with null. Error: " + request->error, "normal");
        co_return;
    }
    const std::string reply = request->text();
    DebugLog(reply, "normal");
    // The reply is not parsed; the word "true" anywhere in it is enough. The counter limits this:
    // at 3 such a reply leads to the consent screen, at 4 it is treated as "false".
    if (reply.find("true") != std::string::npos && GameContext::startupCounter < 4) {
        isGDPRApplicable = "true";
    } else {
        isGDPRApplicable = "false";
        // Saving the key here makes later launches skip both the request and the screen.
        PlayerPrefs::SetInt("gdprConsentDone", 1);
    }
}

engine::Coroutine FirstLaunch::FadeInFirstLoadingName() {
    auto* group = ComponentAt<engine::CanvasGroup>(kName);
    constexpr float duration = 0.8f;
    float timer = 0;
    // The loop runs for a full second while the fade takes 0.8: alpha is 0.5 at 0.4 seconds,
    // reaches 1 at 0.8 and is held there by the min for the rest.
    while (timer < 1.0f) {
        timer += engine::Time::deltaTime;
        group->SetAlpha(std::min(1.0f, timer / duration));
        co_await engine::NextFrame{};
    }
    group->SetAlpha(1);
}

void FirstLaunch::LevelLoadingFinishedContinue() {
    // Only a definite "true" opens the consent screen; a reply still pending after the four
    // seconds counts as not needed.
    if (off || PlayerPrefs::HasKey("gdprConsentDone") || isGDPRApplicable != "true") {
        HideFirstLoadingParent();
        return;
    }
    // From here levelLoadingDone stays unset until the start button calls HideFirstLoadingParent.
    firstLoadingLoadingGroup->SetActive(false);
    firstLoadingConsentGroup->SetActive(true);
}

void FirstLaunch::HideFirstLoadingParent() {
    // The overlay may be missing when the creation step failed, yet levelLoadingDone must still be
    // set for the game to go on.
    if (firstLoadingParentObj) firstLoadingParentObj->SetActive(false);
    ctx->levelLoadingDone = true;
}

// The consent is stored before the overlay closes, so the next launch finds the key and goes
// straight through.
void FirstLaunch::OnClickGDPRStartBtn() {
    PlayerPrefs::SetInt("gdprConsentDone", 1);
    HideFirstLoadingParent();
}

}  // namespace game

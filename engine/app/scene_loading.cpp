// SceneLoading: worker-thread parsing, sliced building and activation.
// The worker touches only its own ParseResult; everything else, the handles
// included, lives on the main thread.
#include "engine/app/scene_loading.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <exception>
#include <thread>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/threads.h"
#include "engine/input/input.h"
#include "engine/render/shader_warm_up.h"

namespace engine {

/// The loader's write access to a handle.
struct AsyncSceneLoadWriter {
    static void Progress(AsyncSceneLoad& h, float value) { h.progressValue = value; }
    static void Done(AsyncSceneLoad& h) { h.done = true; }
    static void Error(AsyncSceneLoad& h, const std::string& text) { h.errorText = text; }
};

namespace {

using Writer = AsyncSceneLoadWriter;

constexpr float kParsedProgress = 0.1f;
constexpr float kBuiltProgress = 0.9f;
/// Milliseconds of program compiling a frame while a built scene waits (at least one program).
constexpr double kWarmUpMsPerFrame = 6;

/// What the worker hands back: written before `ready` is set, read after.
struct ParseResult {
    std::atomic<bool> ready{false};
    Json document;
    std::string error;
};

struct Job {
    std::shared_ptr<AsyncSceneLoad> handle;
    std::string path;
    std::shared_ptr<ParseResult> parsed = std::make_shared<ParseResult>();
    std::thread worker;
    std::unique_ptr<SceneLoader::SceneBuild> build;
    std::unique_ptr<Scene> scene;  ///< built, waiting for activation
    std::unique_ptr<ShaderWarmUp> warmUp;  ///< its programs, compiled while it waits

    ~Job() {
        if (worker.joinable()) worker.join();
    }
};

struct LoadingState {
    std::deque<std::unique_ptr<Job>> jobs;
    int objectsPerUpdate = 8;
    bool waitForParsing = false;
    std::function<bool(bool)> buildGate;
};

// Never destroyed: a worker still parsing at exit writes only into its own
// ParseResult, and no scene is torn down after the rest of the engine.
LoadingState& State() {
    static LoadingState* state = new LoadingState();
    return *state;
}

void Fail(Job& job, const std::string& message) {
    Log::Error("scene load failed: " + message);
    Writer::Error(*job.handle, message);
}

// Advances the front job by one frame's work; true when it is finished
// (activated or failed) and can be dropped.
bool Advance(Job& job) {
    AsyncSceneLoad& h = *job.handle;
    if (!job.build && !job.scene) {
        if (!State().waitForParsing && !job.parsed->ready.load(std::memory_order_acquire)) return false;
        if (job.worker.joinable()) job.worker.join();
        if (!job.parsed->error.empty()) {
            Fail(job, job.parsed->error);
            return true;
        }
        if (State().buildGate && !State().buildGate(State().waitForParsing)) return false;
        job.build = SceneLoader::SceneBuild::Begin(std::move(job.parsed->document), job.path);
        Writer::Progress(h, kParsedProgress);
    }
    if (job.build) {
        const bool built = job.build->Step(State().objectsPerUpdate);
        if (!built) {
            const float share = kParsedProgress + (kBuiltProgress - kParsedProgress) * job.build->Fraction();
            Writer::Progress(h, std::min(share, kBuiltProgress - 0.001f));
            return false;
        }
        job.scene = job.build->Finish();
        job.build.reset();
        Writer::Progress(h, kBuiltProgress);
    }
    if (!h.allowSceneActivation) {
        // While it waits, the programs its cameras will draw it with are
        // compiled a few a frame, so its first frames need not stop to.
        if (!job.warmUp) job.warmUp = std::make_unique<ShaderWarmUp>(*job.scene);
        job.warmUp->Step(kWarmUpMsPerFrame);
        return false;
    }
    Scene* next = job.scene.get();
    SceneManager::SetActiveScene(std::move(job.scene));
    // A touch or key held across the switch must not end in a scene that never
    // saw it begin, and a keyboard opened by a field of the old scene goes with it.
    Input::Reset();
    if (SystemKeyboard* kb = SystemKeyboard::Current()) kb->Close();
    next->ActivateLoaded();
    Writer::Progress(h, 1.0f);
    Writer::Done(h);
    return true;
}

}  // namespace

std::shared_ptr<AsyncSceneLoad> SceneLoading::LoadAsync(const std::string& name) {
    auto job = std::make_unique<Job>();
    job->handle = std::make_shared<AsyncSceneLoad>();
    job->handle->name = name;
    job->path = SceneLoader::ScenePath(name);
    auto parse = [parsed = job->parsed, path = job->path] {
        try {
            parsed->document = SceneLoader::ParseFile(path);
            // Not a scene at all: fail here rather than replace the running scene with an empty one.
            if (!parsed->document.is_object())
                parsed->error = path + ": a scene file holds one object with \"objects\"";
        } catch (const std::exception& e) {
            parsed->error = e.what();
            if (parsed->error.empty()) parsed->error = path + ": cannot be loaded";
        }
        parsed->ready.store(true, std::memory_order_release);
    };
    // Parsed on a worker; where there are no threads, here and now.
    if (kThreadsAvailable) {
        job->worker = std::thread(parse);
    } else {
        parse();
    }
    auto handle = job->handle;
    State().jobs.push_back(std::move(job));
    return handle;
}

void SceneLoading::Update() {
    auto& jobs = State().jobs;
    if (jobs.empty()) return;
    if (SceneManager::ActiveScene()->CurrentStep() != 0) {
        Log::Error("SceneLoading::Update was called inside a frame; loads advance between frames only");
        return;
    }
    // Failed loads cost no frame: the next one in line goes on at once.
    while (!jobs.empty()) {
        Job& front = *jobs.front();
        if (State().waitForParsing && front.worker.joinable()) front.worker.join();
        const bool failed = !front.build && !front.scene &&
                            front.parsed->ready.load(std::memory_order_acquire) &&
                            !front.parsed->error.empty();
        if (!Advance(front)) return;
        jobs.pop_front();
        if (!failed) return;  // one activation per Update: the new scene gets its frame first
    }
}

bool SceneLoading::Busy() {
    return !State().jobs.empty();
}

void SceneLoading::SetObjectsPerUpdate(int count) {
    State().objectsPerUpdate = std::max(1, count);
}

void SceneLoading::SetWaitForParsing(bool wait) { State().waitForParsing = wait; }

void SceneLoading::SetBuildGate(std::function<bool(bool wait)> ready) { State().buildGate = std::move(ready); }

void SceneLoading::CancelAll() {
    auto& jobs = State().jobs;
    for (auto& job : jobs) {
        if (job->worker.joinable()) job->worker.join();
        Writer::Error(*job->handle, "cancelled");
        Writer::Progress(*job->handle, 0);
    }
    if (!jobs.empty())
        Log::Info("scene loading: " + std::to_string(jobs.size()) + " unfinished load(s) cancelled");
    jobs.clear();
}

}  // namespace engine

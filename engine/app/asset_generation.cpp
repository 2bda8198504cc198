// AssetGeneration: a queue of recipes, worker threads, and main-thread
// registration. Workers touch only the job list under its lock and their
// own job's result; textures become GL textures on the main thread only.
#include "engine/app/asset_generation.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/assets/sound_builder.h"
#include "engine/assets/texture_builder.h"
#include "engine/audio/clip_resampler.h"
#include "engine/core/asset.h"
#include "engine/core/log.h"
#include "engine/core/threads.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

/// Textures uploaded per Update: a frame of the loading scene stays short.
constexpr int kUploadsPerUpdate = 4;
/// Without worker threads, the main thread's share of a frame for making assets.
constexpr std::chrono::milliseconds kMainThreadSlice{12};

enum class JobState { Waiting, Running, Finished, Registered };

struct Job {
    TextureRecipe texture;     ///< a texture job when texture.name is set
    SoundRecipeEntry sound;    ///< else a sound job
    JobState state = JobState::Waiting;
    bool first = false;  ///< named by the first scene: made before the rest
    Image image;
    std::shared_ptr<AudioClip> clip;
    const std::string& Name() const { return texture.name.empty() ? sound.name : texture.name; }
};

struct Generation {
    std::mutex mutex;
    std::condition_variable finished;  ///< a job finished
    std::condition_variable work;      ///< the rest was let go, or the end came
    bool holdRest = false;             ///< only the first scene's jobs may start
    std::vector<Job> jobs;
    std::vector<std::thread> workers;
    size_t registered = 0;
    size_t textures = 0, sounds = 0;  ///< made and registered
    bool stopping = false;
    bool done = true;  ///< nothing started: nothing to wait for
    std::string materialsFile;
    int soundRate = 0;  ///< sounds are converted for this output rate too (0: not)
    std::thread::id mainThread;
    std::chrono::steady_clock::time_point started;
};

Generation& G() {
    static Generation* g = new Generation();  // workers may outlive static destruction at exit
    return *g;
}

void Make(Job& job) {
    if (!job.texture.name.empty()) {
        job.image = BuildTextureOrLog(job.texture);
    } else {
        job.clip = BuildSoundOrLog(job.sound);
        // The game keeps the sound at the mixer's rate only, packed to 16 bits,
        // converted here rather than on its first play (a long track takes a
        // tenth of a second or more).
        const int rate = G().soundRate;
        if (job.clip && rate > 0) {
            if (auto converted = ResampleClip(*job.clip, rate, false)) job.clip = std::move(converted);
        }
    }
}

void WorkerLoop() {
    Generation& g = G();
    std::unique_lock lock(g.mutex);
    for (;;) {
        auto waiting = [](const Job& j) { return j.state == JobState::Waiting; };
        auto next = g.jobs.end();
        g.work.wait(lock, [&] {
            next = std::find_if(g.jobs.begin(), g.jobs.end(),
                                [&](const Job& j) { return waiting(j) && (j.first || !g.holdRest); });
            return g.stopping || next != g.jobs.end() || std::none_of(g.jobs.begin(), g.jobs.end(), waiting);
        });
        if (g.stopping || next == g.jobs.end()) return;
        next->state = JobState::Running;
        Job& job = *next;  // the list never changes size while workers run
        lock.unlock();
        Make(job);
        lock.lock();
        job.state = JobState::Finished;
        g.finished.notify_all();
    }
}

// Main thread, lock held: turns a finished job into a registered asset.
void Register(Job& job) {
    if (!job.texture.name.empty()) {
        if (!job.image.Empty()) {
            AssetRegistry::Add(Texture::FromImage(job.image, job.texture.name));
            ++G().textures;
        }
        job.image = Image();
    } else if (job.clip) {
        AssetRegistry::Add(std::move(job.clip));
        ++G().sounds;
    }
    job.state = JobState::Registered;
    ++G().registered;
}

// Main thread, lock held: after the last job, the named materials (they refer to the textures).
void FinishIfComplete(std::unique_lock<std::mutex>& lock) {
    Generation& g = G();
    if (g.done || g.registered < g.jobs.size()) return;
    g.done = true;
    std::vector<std::thread> workers = std::move(g.workers);
    g.workers.clear();
    const size_t textures = g.textures, sounds = g.sounds;
    g.jobs.clear();
    lock.unlock();
    for (auto& w : workers) w.join();  // each has nothing left to take and ends
    if (!g.materialsFile.empty() && std::filesystem::exists(g.materialsFile)) LoadMaterialLibrary(g.materialsFile);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g.started).count();
    Log::Detail("generated " + std::to_string(textures) + " textures and " + std::to_string(sounds) + " sounds in " +
                std::to_string(static_cast<int>(ms)) + " ms");
    lock.lock();
}

// Main thread: the asset `name` now, if a recipe makes it; anything else that
// is missing (a material, say) waits for everything.
void OnMiss(const std::string& name) {
    Generation& g = G();
    if (std::this_thread::get_id() != g.mainThread) return;
    std::unique_lock lock(g.mutex);
    if (g.done) return;
    auto it = std::find_if(g.jobs.begin(), g.jobs.end(), [&](const Job& j) { return j.Name() == name; });
    if (it == g.jobs.end()) {
        lock.unlock();
        AssetGeneration::Finish();
        return;
    }
    Job& job = *it;
    if (job.state == JobState::Waiting) {
        job.state = JobState::Running;
        lock.unlock();
        Make(job);
        lock.lock();
        job.state = JobState::Finished;
    }
    g.finished.wait(lock, [&] { return job.state != JobState::Running; });
    if (job.state == JobState::Finished) Register(job);
    FinishIfComplete(lock);
}

}  // namespace

void AssetGeneration::Start(const std::string& assetsFolder, int workers, const std::vector<std::string>& firstNames,
                            int soundRate) {
    Generation& g = G();
    g.soundRate = soundRate;
    g.started = std::chrono::steady_clock::now();
    g.mainThread = std::this_thread::get_id();
    g.materialsFile = assetsFolder + "/materials.json";
    RegisterBuiltinMeshes();
    for (auto& t : ReadTextureRecipes(assetsFolder + "/recipes/textures")) g.jobs.emplace_back().texture = std::move(t);
    for (auto& s : ReadSoundRecipes(assetsFolder + "/recipes/sounds")) g.jobs.emplace_back().sound = std::move(s);
    for (Job& job : g.jobs) job.first = std::find(firstNames.begin(), firstNames.end(), job.Name()) != firstNames.end();
    std::stable_partition(g.jobs.begin(), g.jobs.end(), [](const Job& j) { return j.first; });
    g.holdRest = !firstNames.empty();
    g.done = false;
    g.registered = g.textures = g.sounds = 0;
    for (int i = 0; i < workers; ++i) g.workers.emplace_back(WorkerLoop);
    AssetRegistry::SetMissHandler(OnMiss);
    std::unique_lock lock(g.mutex);
    FinishIfComplete(lock);  // no recipes at all
}

bool AssetGeneration::Update() {
    Generation& g = G();
    std::unique_lock lock(g.mutex);
    if (g.done) return true;
    if (g.workers.empty()) {
        // No worker threads: the main thread makes the next jobs itself, a
        // slice of each frame, behind the scene that shows meanwhile.
        const auto until = std::chrono::steady_clock::now() + kMainThreadSlice;
        for (Job& job : g.jobs) {
            if (std::chrono::steady_clock::now() >= until) break;
            if (job.state != JobState::Waiting || (!job.first && g.holdRest)) continue;
            job.state = JobState::Running;
            lock.unlock();
            Make(job);
            lock.lock();
            job.state = JobState::Finished;
        }
    }
    int uploads = 0;
    for (Job& job : g.jobs) {
        if (job.state != JobState::Finished) continue;
        if (!job.texture.name.empty() && uploads++ >= kUploadsPerUpdate) continue;
        Register(job);
    }
    FinishIfComplete(lock);
    return g.done;
}

void AssetGeneration::ReleaseRest() {
    Generation& g = G();
    std::lock_guard lock(g.mutex);
    g.holdRest = false;
    g.work.notify_all();
}

void AssetGeneration::Finish() {
    ReleaseRest();
    Generation& g = G();
    std::unique_lock lock(g.mutex);
    while (!g.done) {
        for (Job& job : g.jobs) {
            if (job.state == JobState::Finished) Register(job);
        }
        FinishIfComplete(lock);
        if (g.done) break;
        if (g.workers.empty()) {
            // No worker threads: make what is left here.
            for (Job& job : g.jobs) {
                if (job.state != JobState::Waiting) continue;
                job.state = JobState::Running;
                lock.unlock();
                Make(job);
                lock.lock();
                job.state = JobState::Finished;
            }
            continue;
        }
        g.finished.wait(lock, [&] {
            return std::any_of(g.jobs.begin(), g.jobs.end(), [](const Job& j) { return j.state == JobState::Finished; });
        });
    }
}

bool AssetGeneration::Done() {
    std::lock_guard lock(G().mutex);
    return G().done;
}

void AssetGeneration::Stop() {
    Generation& g = G();
    {
        std::lock_guard lock(g.mutex);
        g.stopping = true;
        g.work.notify_all();
    }
    for (auto& w : g.workers) {
        if (w.joinable()) w.join();
    }
    g.workers.clear();
}

int AssetGeneration::DefaultWorkers() {
    if (!kThreadsAvailable) return 0;
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, 4);
}

}  // namespace engine

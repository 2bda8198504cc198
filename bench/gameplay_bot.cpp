// The gameplay bot: throws balls in the real arena, headless, and prints how
// the court plays — dunk and perfect-dunk rates per kind of release, misses,
// ring and board touches, and how long each ball takes to come back to the
// tray — then times the game's own work: a whole 30-second time trial and the
// median frame during play (Google Benchmark).
//
// The arena part loads the arena prefabs with the main scene's physics
// settings and throws through the game's own throw rules (PlayRules), with
// release points taken from the in-game camera exactly as the touch handling
// takes them (20 units in front of the camera, plus 1.7 up). Probes on the
// basket's volumes, the ring, the board and the floor volume replay the
// scoring rules: UPPER then LOWER is a dunk, with no ring contact since the
// last floor entry a perfect dunk. The time-trial part runs the whole main
// scene with the controller and flicks balls the way the "throw" scenario
// command does.
//
// Usage: bench_gameplay_bot [--throws N] [--seed N] [--arena-only | --trial-only] [benchmark flags]
// (BOT_DEBUG=1 prints ring and board contacts, BOT_TRACE=1 the path of every late ball.)
// CPU time on a busy machine varies by half between runs; to compare two
// builds, count the instructions of the game's frames instead, which repeat
// to 0.01 %: valgrind --tool=callgrind --toggle-collect='engine::Scene::Frame(double)'
// bench_gameplay_bot --trial-only --benchmark_filter=NONE (a few minutes).
// Depends on: engine (core, physics, render, ui, audio, assets, app settings),
// game (MainScript, PlayRules, the gameplay behaviours), Google Benchmark.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "engine/app/engine_setup.h"
#include "engine/app/engine_types.h"
#include "engine/app/settings.h"
#include "engine/assets/sound_builder.h"
#include "engine/assets/texture_builder.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "engine/core/collision.h"
#include "engine/core/engine_context.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/texture.h"
#include "engine/storage/data_folder.h"
#include "src/art/art_types.h"
#include "src/controller/game_hooks.h"
#include "src/controller/game_types.h"
#include "src/controller/main_script.h"
#include "src/game/play_rules.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kDragDepth = 20.0f;
const engine::Vector3 kLift{0, 1.7f, 0};
/// A ball is back in the tray when it lies in front of the player (where a
/// touch can grab it), low and nearly still.
constexpr float kTrayMaxZ = -15.0f;
constexpr float kTrayMaxY = -1.0f;
constexpr float kTrayMaxSpeed = 1.0f;
/// The figure to reach: every ball back within this long of leaving the hand.
constexpr double kReturnLimit = 6.0;
/// A ball not back after this long counts as stuck.
constexpr double kStuckAfter = 15.0;

// ---------------------------------------------------------------------------
// Start-up shared by both parts: the engine's and the game's types, the
// generated assets, settings and a scratch data folder.

std::string AssetsRoot() { return SWISHLINE_SOURCE_DIR "/assets"; }

/// The seed of the whole program's random numbers (--seed).
unsigned gSeed = 1;

void StartEngineOnce() {
    static bool started = false;
    if (started) return;
    started = true;
    engine::RunOptions options;
    options.assetsFolder = AssetsRoot();
    // The bot plays offline: the outside services point at a closed local port.
    options.configFile = SWISHLINE_SOURCE_DIR "/tests/scenarios/offline.json";
    // A folder of this run's own: two runs at once must not share a save record.
    static const testsupport::ScratchDir data("swishline_bot_data");
    options.dataFolder = data.Path();
    options.seed = gSeed;
    options.headless = true;
    std::string error;
    if (!engine::SetUpRun(options, error)) std::fprintf(stderr, "bot: settings: %s\n", error.c_str());
    engine::BuildAllAssets(AssetsRoot(), game::GameHooks());
}

/// A new game's clocks; the random numbers carry on from the last game, so
/// that one seed gives one sequence of throws over the whole program.
void RestartClocks() { engine::EngineContext::Current().clocks = engine::Clocks{}; }

/// CPU seconds this thread has used.
double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

/// CPU seconds spent in the game's own frames (logic, physics, UI; no
/// drawing, no audio mixing) since the start.
double gGameCpu = 0;

/// One headless frame, as the app's loop runs it; only the scene's frame is
/// counted as the game's work (the mixer stands in for the audio device).
void RunFrame(engine::Scene* scene) {
    engine::AudioMixer::Main().Advance(kFrame);
    const double t0 = ThreadCpuSeconds();
    scene->Frame(kFrame);
    gGameCpu += ThreadCpuSeconds() - t0;
    engine::Input::BeginFrame();
}

// ---------------------------------------------------------------------------
// Probes: what happened to each ball, recorded from the physics callbacks.

enum class ProbeKind { Upper, Lower, Ground, Ring, Board };

struct BallRecord {
    bool upper = false;     // entered UPPER since the last floor entry
    bool ring = false;      // touched the ring since the last floor entry
    bool board = false;     // touched the board since the release
    int dunks = 0;          // UPPER then LOWER since the release
    int perfectDunks = 0;   // ... without a ring touch
    bool landed = false;    // entered the floor volume since the release
};

std::array<BallRecord, 5> gRecords;

class BotProbe : public engine::Behaviour {
    ENGINE_COMPONENT(BotProbe, engine::Behaviour)
public:
    BotProbe() = default;
    BotProbe(const BotProbe&) = default;
    ProbeKind kind = ProbeKind::Ground;

    void OnTriggerEnter(engine::Collider* other) override {
        const int b = Ball(other ? other->gameObject : nullptr);
        if (b < 0) return;
        BallRecord& r = gRecords[static_cast<size_t>(b)];
        if (kind == ProbeKind::Upper) r.upper = true;
        if (kind == ProbeKind::Lower && r.upper) {
            r.dunks += 1;
            if (!r.ring) r.perfectDunks += 1;
        }
        if (kind == ProbeKind::Ground) r.upper = r.ring = false, r.landed = true;
    }
    void OnCollisionEnter(const engine::Collision& c) override {
        const int b = Ball(c.gameObject);
        if (b < 0) return;
        if (kind == ProbeKind::Ring) gRecords[static_cast<size_t>(b)].ring = true;
        if (std::getenv("BOT_DEBUG") && (kind == ProbeKind::Ring || kind == ProbeKind::Board)) {
            const engine::Vector3 r = c.point - transform()->position();
            const engine::Vector3 v = -c.relativeVelocity;
            std::printf("  %s contact: ball %d at (%+.2f, %+.2f, %+.2f) from it, ball velocity (%.1f, %.1f, %.1f)\n",
                        kind == ProbeKind::Ring ? "ring" : "board", b, r.x, r.y, r.z, v.x, v.y, v.z);
        }
        if (kind == ProbeKind::Board) gRecords[static_cast<size_t>(b)].board = true;
    }

private:
    static int Ball(engine::GameObject* go) {
        if (!go || !go->CompareTag("ballTag")) return -1;
        return game::PlayRules::BallIndexFromName(go->name);
    }
};

void AddProbe(const std::string& path, ProbeKind kind) {
    engine::GameObject* go = engine::GameObject::Find(path);
    if (!go) {
        std::fprintf(stderr, "bot: no \"%s\" in the scene\n", path.c_str());
        std::exit(1);
    }
    go->AddComponent<BotProbe>()->kind = kind;
}

// ---------------------------------------------------------------------------
// The arena alone, thrown at through the throw rules.

class Arena {
public:
    Arena() {
        StartEngineOnce();
        engine::Json doc;
        doc["settings"] = engine::SceneLoader::ParseFile(AssetsRoot() + "/scenes/main.json")["settings"];
        doc["objects"] = engine::Json::array();
        for (const char* p : {"arena/Court", "arena/BasketRingJoint", "arena/BallsParent", "arena/cameraParentInGame",
                              "arena/Camera"}) {
            engine::Json ref;
            ref["prefab"] = p;
            doc["objects"].push_back(ref);
        }
        RestartClocks();
        std::vector<std::string> errors;
        auto built = engine::SceneLoader::Build(doc, "gameplay_bot arena", &errors);
        for (const auto& e : errors) std::fprintf(stderr, "bot: %s\n", e.c_str());
        if (!built) std::exit(1);
        scene = built.get();
        engine::SceneManager::SetActiveScene(std::move(built));
        {
            // The ball, ring and volume behaviours look for the controller,
            // which this scene leaves out; their complaints are expected.
            const bool wasQuiet = engine::Log::SetQuiet(true);
            scene->ActivateLoaded();
            RunFrame(scene);
            engine::Log::SetQuiet(wasQuiet);
        }
        camera = engine::GameObject::Find("Camera")->GetComponent<engine::Camera>();
        engine::Transform* mount = engine::GameObject::Find("cameraParentInGame")->transform();
        camera->transform()->SetParent(mount, false);
        camera->transform()->localPosition = engine::Vector3(0);
        camera->transform()->localRotation = engine::IdentityRotation();
        if (const char* tall = std::getenv("BOT_LONG_SCREEN"); tall && *tall == '1') {
            // An 18:9 screen with the in-game field of view that keeps the horizontal view.
            camera->SetAspect(0.5f);
            camera->fieldOfView = 49.97f;
        }
        basket = engine::GameObject::Find("BasketRingJoint")->transform();
        for (int i = 0; i < 5; ++i) {
            engine::GameObject* ball = engine::GameObject::Find("BallsParent/" + std::to_string(i));
            bodies[static_cast<size_t>(i)] = ball->GetComponent<engine::Rigidbody>();
        }
        AddProbe("BasketRingJoint/UpperTrigger", ProbeKind::Upper);
        AddProbe("BasketRingJoint/LowerTrigger", ProbeKind::Lower);
        AddProbe("Court/GroundTrigger", ProbeKind::Ground);
        AddProbe("BasketRingJoint/basketRing", ProbeKind::Ring);
        AddProbe("BasketRingJoint/colGroup2", ProbeKind::Board);
        // Let the balls settle in the tray.
        for (int i = 0; i < 120; ++i) RunFrame(scene);
    }

    /// The world point under a screen point (fractions of the screen) where a held ball rides.
    engine::Vector3 DragPoint(float fx, float fy) const {
        return camera->ScreenToWorldPoint({fx * static_cast<float>(camera->pixelWidth()),
                                           fy * static_cast<float>(camera->pixelHeight()), kDragDepth}) +
               kLift;
    }
    static engine::Vector3 Clamp(engine::Vector3 p) {
        using M = game::GameConstants;
        p.x = std::clamp(p.x, M::BALL_GRABBED_LIMIT_LEFT, M::BALL_GRABBED_LIMIT_RIGHT);
        p.y = std::clamp(p.y, M::BALL_GRABBED_LIMIT_BOTTOM, M::BALL_GRABBED_LIMIT_TOP);
        return p;
    }

    bool InTray(int i) const {
        const engine::Rigidbody* b = bodies[static_cast<size_t>(i)];
        const engine::Vector3 p = b->position();
        return p.z < kTrayMaxZ && p.y < kTrayMaxY && glm::length(b->velocity()) < kTrayMaxSpeed;
    }
    /// The ball a player would take next: waiting in the tray, nearest the middle.
    int WaitingBall() const {
        int best = -1;
        for (int i = 0; i < 5; ++i) {
            if (held[static_cast<size_t>(i)] < 0 && InTray(i) &&
                (best < 0 || std::abs(bodies[static_cast<size_t>(i)]->position().x) <
                                 std::abs(bodies[static_cast<size_t>(best)]->position().x)))
                best = i;
        }
        return best;
    }

    /// One flick of ball `i`: held at screen point `from`, then `to` one frame
    /// later, let go there. The drag to `from` takes `dragFrames` frames from
    /// where the ball lies, as a finger would.
    void Throw(int i, engine::Vector2 from, engine::Vector2 to, int dragFrames = 6) {
        engine::Rigidbody* b = bodies[static_cast<size_t>(i)];
        b->useGravity = false;
        const engine::Vector3 start = b->position();
        const engine::Vector3 target = Clamp(DragPoint(from.x, from.y));
        for (int f = 1; f <= dragFrames; ++f) {
            const float t = static_cast<float>(f) / static_cast<float>(dragFrames);
            b->SetPosition(Clamp(start + (target - start) * t));
            b->SetVelocity(engine::Vector3(0));
            Step();
        }
        // The release frame: the last drag step, then the throw.
        const engine::Vector3 prev = b->position();
        const engine::Vector3 end = DragPoint(to.x, to.y);
        b->SetPosition(Clamp(end));
        b->SetVelocity(engine::Vector3(0));
        b->useGravity = true;
        const game::PlayRules::Throw t = game::PlayRules::ComputeThrow(prev, end, b->position(), basket->position().x,
                                                                     false, static_cast<float>(kFrame));
        b->SetVelocity(t.velocity);
        gRecords[static_cast<size_t>(i)] = BallRecord{};
        held[static_cast<size_t>(i)] = 0;
        arrived[static_cast<size_t>(i)] = -1;
        trace[static_cast<size_t>(i)].clear();
        crossZ[static_cast<size_t>(i)] = crossX[static_cast<size_t>(i)] = 1e9f;
        releaseY[static_cast<size_t>(i)] = b->position().y;
        releaseX[static_cast<size_t>(i)] = b->position().x;
        Step();
    }

    void Step() {
        std::array<engine::Vector3, 5> before{};
        for (int i = 0; i < 5; ++i) before[static_cast<size_t>(i)] = bodies[static_cast<size_t>(i)]->position();
        RunFrame(scene);
        const float ringY = basket->position().y;
        for (int i = 0; i < 5; ++i) {
            const auto s = static_cast<size_t>(i);
            int& frames = held[s];
            if (frames < 0) continue;
            frames += 1;
            const double age = frames * kFrame;
            const engine::Vector3 p = bodies[s]->position();
            if (std::getenv("BOT_DEBUG") && glm::length(p - basket->position()) < 2.2f)
                std::printf("  ball %d at (%+.3f, %+.3f, %+.3f) from the ring\n", i, p.x - basket->position().x,
                            p.y - ringY, p.z - basket->position().z);
            // Where the ball's centre comes down through the ring's height.
            if (before[s].y >= ringY && p.y < ringY && crossZ[s] > 1e8f) {
                const float t = (before[s].y - ringY) / (before[s].y - p.y);
                crossZ[s] = before[s].z + (p.z - before[s].z) * t - basket->position().z;
                crossX[s] = before[s].x + (p.x - before[s].x) * t - basket->position().x;
            }
            if (arrived[s] < 0 && age > 0.3 && p.z < kTrayMaxZ && p.y < kTrayMaxY) arrived[s] = age;
            if (std::getenv("BOT_TRACE") && frames % 15 == 0) trace[s] += " " + std::to_string(static_cast<int>(p.x * 10)) + "," +
                std::to_string(static_cast<int>(p.y * 10)) + "," + std::to_string(static_cast<int>(p.z * 10));
            if (std::getenv("BOT_TRACE") && frames == static_cast<int>(kReturnLimit / kFrame) && arrived[s] < 0)
                std::printf("  trace (x10, every 0.25 s):%s\n", trace[s].c_str());
            if (frames == static_cast<int>(kReturnLimit / kFrame) && arrived[s] < 0)
                std::printf("  late: ball %d (%s, released at x %.2f y %.2f) at (%.2f, %.2f, %.2f) after %.0f s, speed %.2f\n",
                            i, pendingClass[s].c_str(), releaseX[s], releaseY[s], p.x, p.y, p.z, kReturnLimit,
                            glm::length(bodies[s]->velocity()));
            if (age > 0.3 && InTray(i)) Finish(i, age, false);
            else if (age > kStuckAfter) Finish(i, age, true);
        }
    }
    bool AnyInFlight() const {
        return std::any_of(held.begin(), held.end(), [](int f) { return f >= 0; });
    }

    struct Outcome {
        std::string cls;
        double returnSeconds;   // first in the tray's reach (in front of the player, on the floor)
        double settledSeconds;  // nearly still there
        bool stuck;
        BallRecord record;
        float releaseX, releaseY;
        float crossZ, crossX;   // where the centre came down through the ring's height, from the ring's centre
    };
    std::vector<Outcome> outcomes;
    std::array<std::string, 5> pendingClass;

private:
    void Finish(int i, double age, bool stuck) {
        const auto s = static_cast<size_t>(i);
        outcomes.push_back({pendingClass[s], arrived[s] < 0 ? age : arrived[s], age, stuck, gRecords[s], releaseX[s],
                            releaseY[s], crossZ[s], crossX[s]});
        held[s] = -1;
        if (stuck) {
            const engine::Vector3 p = bodies[s]->position();
            std::printf("  stuck: ball %d (%s) at (%.2f, %.2f, %.2f) speed %.2f\n", i, pendingClass[s].c_str(), p.x, p.y,
                        p.z, glm::length(bodies[s]->velocity()));
            // Put it back so the run goes on.
            bodies[s]->SetPosition({0, -1.5f, -18});
            bodies[s]->SetVelocity(engine::Vector3(0));
        }
    }

public:
    engine::Scene* scene = nullptr;
    engine::Camera* camera = nullptr;
    engine::Transform* basket = nullptr;
    std::array<engine::Rigidbody*, 5> bodies{};
    std::array<int, 5> held{-1, -1, -1, -1, -1};  // frames since release, -1 when waiting
    std::array<float, 5> releaseX{}, releaseY{};
    std::array<double, 5> arrived{};
    std::array<std::string, 5> trace;
    std::array<float, 5> crossZ{}, crossX{};
};

struct Tally {
    int n = 0, dunk = 0, perfect = 0, ring = 0, board = 0, miss = 0, late = 0, stuck = 0;
    std::vector<double> returns, settled, cross;
};

void PrintTable(const std::vector<Arena::Outcome>& outcomes, const std::vector<std::string>& order) {
    std::map<std::string, Tally> byClass;
    for (const auto& o : outcomes) {
        Tally& t = byClass[o.cls];
        t.n += 1;
        t.dunk += o.record.dunks > 0;
        t.perfect += o.record.perfectDunks > 0;
        t.ring += o.record.ring || (o.record.dunks > o.record.perfectDunks);
        t.board += o.record.board;
        t.miss += o.record.dunks == 0;
        t.late += o.returnSeconds > kReturnLimit;
        t.stuck += o.stuck;
        t.returns.push_back(o.returnSeconds);
        t.settled.push_back(o.settledSeconds);
        if (o.crossZ < 1e8f) t.cross.push_back(o.crossZ);
    }
    std::printf("\n%-26s %6s %6s %8s %6s %7s %6s %9s %9s %5s %6s %9s %7s\n", "release", "throws", "dunk%", "perfect%",
                "ring%", "board%", "miss%", "return50", "returnMax", ">6s", "stuck", "settled50", "ringDz");
    for (const std::string& cls : order) {
        auto it = byClass.find(cls);
        if (it == byClass.end()) continue;
        Tally& t = it->second;
        std::sort(t.returns.begin(), t.returns.end());
        std::sort(t.settled.begin(), t.settled.end());
        std::sort(t.cross.begin(), t.cross.end());
        const auto pct = [&](int v) { return 100.0 * v / std::max(1, t.n); };
        const double dz = t.cross.empty() ? 0.0 : t.cross[t.cross.size() / 2];
        std::printf("%-26s %6d %6.1f %8.1f %6.1f %7.1f %6.1f %8.2fs %8.2fs %5d %6d %8.2fs %+7.2f\n", cls.c_str(), t.n,
                    pct(t.dunk), pct(t.perfect), pct(t.ring), pct(t.board), pct(t.miss), t.returns[t.returns.size() / 2],
                    t.returns.back(), t.late, t.stuck, t.settled[t.settled.size() / 2], dz);
    }
}

/// Release rows of the table: a screen height for the flick's end, and how
/// the flick moves. Heights are screen fractions from the bottom.
struct ReleaseCase {
    const char* name;
    float fromX, fromY, toX, toY;
};

void RunArena(int randomThrows, unsigned seed) {
    Arena arena;
    // Where the throw command lets go, and where that lands in the world.
    const engine::Vector3 rel = arena.DragPoint(0.5f, 0.32f);
    std::printf("arena: the \"throw\" release lies at (%.2f, %.2f, %.2f); the basket at z %.2f\n", rel.x, rel.y, rel.z,
                arena.basket->position().z);

    // Fixed cases, 40 throws each; the thrower waits for a ball in the tray
    // and throws every 0.5 s, as a quick player does.
    const float W = 1.0f;
    const std::vector<ReleaseCase> cases = {
        {"throw (full, mid, centre)", 0.5f, 0.2f, 0.5f, 0.32f},
        {"full, low", 0.5f, 0.05f, 0.5f, 0.16f},
        {"full, high", 0.5f, 0.44f, 0.5f, 0.56f},
        {"full, mid, off-centre", 0.5f + 0.12f * W, 0.2f, 0.5f + 0.12f * W, 0.32f},
        {"full, mid, off, aimed", 0.5f + 0.12f * W, 0.2f, 0.5f + 0.1f * W, 0.32f},
        {"full, mid, far off-centre", 0.5f + 0.3f * W, 0.2f, 0.5f + 0.3f * W, 0.32f},
        {"slow, mid, centre", 0.5f, 0.3f, 0.5f, 0.304f},
    };
    std::vector<std::string> order;
    for (const ReleaseCase& c : cases) {
        order.push_back(c.name);
        for (int k = 0; k < 40; ++k) {
            int ball;
            while ((ball = arena.WaitingBall()) < 0) arena.Step();
            arena.pendingClass[static_cast<size_t>(ball)] = c.name;
            arena.Throw(ball, {c.fromX, c.fromY}, {c.toX, c.toY});
            for (int f = 0; f < 24; ++f) arena.Step();
        }
    }
    // The "throw" figure: 100 throws spread over the five balls, one a second.
    for (int k = 0; k < 100; ++k) {
        int ball;
        while ((ball = arena.WaitingBall()) < 0) arena.Step();
        arena.pendingClass[static_cast<size_t>(ball)] = "throw x100, 1 per second";
        arena.Throw(ball, {0.5f, 0.2f}, {0.5f, 0.32f});
        for (int f = 0; f < 53; ++f) arena.Step();
    }
    order.push_back("throw x100, 1 per second");

    // Random throws: anywhere on the screen, any direction and speed.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u01(0, 1);
    for (int k = 0; k < randomThrows; ++k) {
        int ball;
        while ((ball = arena.WaitingBall()) < 0) arena.Step();
        const float fx = 0.15f + 0.7f * u01(rng), fy = 0.05f + 0.6f * u01(rng);
        const float len = 0.003f + 0.2f * u01(rng) * u01(rng);
        const float ang = (u01(rng) - 0.5f) * 3.6f;  // up to about 100 degrees either side of straight up
        const engine::Vector2 to{fx + len * std::sin(ang) * 0.56f, fy + len * std::cos(ang)};
        const engine::Vector3 release = Arena::Clamp(arena.DragPoint(to.x, to.y));
        std::string cls = "random, ";
        cls += release.y < 1 ? "low" : release.y > 4 ? "high" : "mid";
        cls += std::abs(release.x) < 0.5f ? ", centre" : ", off-centre";
        arena.pendingClass[static_cast<size_t>(ball)] = cls;
        arena.Throw(ball, {fx, fy}, to, 4);
        for (int f = 0; f < 10 + static_cast<int>(u01(rng) * 40); ++f) arena.Step();
        if (k == randomThrows - 1) break;
    }
    while (arena.AnyInFlight()) arena.Step();
    for (const char* h : {"low", "mid", "high"})
        for (const char* x : {"centre", "off-centre"}) order.push_back(std::string("random, ") + h + ", " + x);
    PrintTable(arena.outcomes, order);

    int stuck = 0, late = 0, n = 0;
    double worst = 0;
    for (const auto& o : arena.outcomes) {
        if (o.cls.rfind("random", 0) != 0) continue;
        n += 1;
        stuck += o.stuck;
        late += o.returnSeconds > kReturnLimit;
        worst = std::max(worst, o.returnSeconds);
    }
    std::printf("\nrandom throws: %d, back in the tray within %.0f s: %d, later: %d, stuck: %d, slowest %.2f s\n", n,
                kReturnLimit, n - late - stuck, late, stuck, worst);
    engine::SceneManager::Unload();
}

// ---------------------------------------------------------------------------
// The whole main scene with the controller: a 30-second time trial.

/// The time-trial player: a flick like the "throw" command's, released up to
/// kReleaseSpread pixels either side of the middle, about one a second.
constexpr int kThrowFrames = 8;
constexpr int kThrowCooldown = 50;
constexpr float kReleaseSpread = 90;
constexpr int kTimeTrialFrameCap = 60 * 180;

class FullGame {
public:
    FullGame() {
        StartEngineOnce();
        RestartClocks();
        std::vector<std::string> errors;
        auto built = engine::SceneLoader::Load("main", &errors);
        for (const auto& e : errors) std::fprintf(stderr, "bot: %s\n", e.c_str());
        if (!built) std::exit(1);
        scene = built.get();
        engine::SceneManager::SetActiveScene(std::move(built));
        scene->ActivateLoaded();
        main = engine::GameObject::Find("MainScriptObj")->GetComponent<game::MainScript>();
        // Past the first-launch overlay and the balls' 2 s.
        for (int i = 0; i < 60 * 6 && !main->ctx.levelLoadingDone; ++i) RunFrame(scene);
        for (int i = 0; i < 60; ++i) RunFrame(scene);
    }
    ~FullGame() { engine::SceneManager::Unload(); }

    void StartTimeTrial() {
        main->flow.SetGameMode(game::GAME_MODE::TIME_TRIAL);
        main->flow.StartNewGame();
        for (int i = 0; i < 90; ++i) RunFrame(scene);  // the camera glides to the in-game mount
    }

    /// One frame of play: flicks the nearest waiting ball the way "throw" does.
    void PlayFrame() {
        const float w = static_cast<float>(main->camera.GameCamera()->pixelWidth());
        const float h = static_cast<float>(main->camera.GameCamera()->pixelHeight());
        if (phase == 0) {
            int best = -1;
            for (int i = 0; i < 5; ++i) {
                const engine::Vector3 p = main->court.Balls()[static_cast<size_t>(i)]->position();
                if (p.z < kTrayMaxZ && p.y < kTrayMaxY) best = i;
            }
            if (best >= 0 && cooldown-- <= 0) {
                const engine::Vector3 s =
                    main->camera.GameCamera()->WorldToScreenPoint(main->court.Balls()[static_cast<size_t>(best)]->position());
                grab = {s.x, s.y};
                engine::Input::InjectPointerDown(grab.x, grab.y);
                phase = 1;
            }
        } else if (phase <= 6) {
            const float t = static_cast<float>(phase) / 6.0f;
            engine::Input::InjectPointerMove(grab.x + (w * 0.5f - grab.x) * t, grab.y + (h * 0.2f - grab.y) * t);
            phase += 1;
        } else {
            const float dx = (uniform(rng) * 2 - 1) * kReleaseSpread;
            engine::Input::InjectPointerMove(w * 0.5f + dx, h * 0.32f);
            engine::Input::InjectPointerUp(w * 0.5f + dx, h * 0.32f);
            phase = 0;
            cooldown = kThrowCooldown;
        }
        RunFrame(scene);
    }

    engine::Scene* scene = nullptr;
    game::MainScript* main = nullptr;

private:
    int phase = 0, cooldown = 0;
    engine::Vector2 grab{0};
    std::mt19937 rng{7};
    std::uniform_real_distribution<float> uniform{0, 1};
};

void RunTimeTrialReport() {
    engine::LogCapture quiet;
    FullGame g;
    g.StartTimeTrial();
    const int before = g.main->scoring.PlayerScores()[0];
    std::vector<double> frameMs;
    const double cpu0 = gGameCpu;
    int frames = 0;
    while (!g.main->ctx.bGameComplete && frames < kTimeTrialFrameCap) {
        const double cpuBefore = gGameCpu;
        g.PlayFrame();
        frameMs.push_back((gGameCpu - cpuBefore) * 1000);
        frames += 1;
    }
    const double cpu = gGameCpu - cpu0;
    std::sort(frameMs.begin(), frameMs.end());
    std::printf("\ntime trial (a throw every %.2f s, released up to %.0f px off the middle): %d frames (%.1f s of game), "
                "complete %d, score %d, throws %d, perfect dunks %d\n",
                (kThrowFrames + kThrowCooldown) * kFrame, kReleaseSpread, frames,
                frames * kFrame, g.main->ctx.bGameComplete ? 1 : 0, g.main->scoring.PlayerScores()[0] - before,
                g.main->ctx.throwCount, g.main->ctx.saveData.perfectDunks);
    if (!frameMs.empty())
        std::printf("time trial: the game's own CPU %.1f ms (%.1f ms per 30 s); per frame median %.3f ms, 90%% %.3f ms, max %.3f ms\n",
                    cpu * 1000, cpu * 1000 * 1800 / std::max(1, frames),
                    frameMs[frameMs.size() / 2], frameMs[frameMs.size() * 9 / 10], frameMs.back());
}

// Google Benchmark figures.

/// A whole time trial as played by the bot; the time counted is the game's
/// own frame work (CPU), and the counter scales it to 30 s of play over all
/// the trials played (they differ in length: later games start with the
/// first launch behind them).
void BM_TimeTrial30s(benchmark::State& state) {
    engine::LogCapture quiet;
    int frames = 0;
    double cpu = 0;
    for (auto _ : state) {
        auto g = std::make_unique<FullGame>();
        g->StartTimeTrial();
        const double cpu0 = gGameCpu;
        int trialFrames = 0;
        while (!g->main->ctx.bGameComplete && trialFrames < kTimeTrialFrameCap) {
            g->PlayFrame();
            trialFrames += 1;
        }
        state.SetIterationTime(gGameCpu - cpu0);
        cpu += gGameCpu - cpu0;
        frames += trialFrames;
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["ms_per_30s"] = cpu * 1000 * 1800 / std::max(1, frames);
}
BENCHMARK(BM_TimeTrial30s)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

/// One frame of play (the game's own CPU work in that frame).
void BM_PlayFrame(benchmark::State& state) {
    engine::LogCapture quiet;
    FullGame g;
    g.StartTimeTrial();
    for (auto _ : state) {
        const double cpu0 = gGameCpu;
        g.PlayFrame();
        state.SetIterationTime(gGameCpu - cpu0);
        if (g.main->ctx.bGameComplete) g.StartTimeTrial();
    }
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    int throws = 2000;
    unsigned seed = 1;
    bool arenaOnly = false, trialOnly = false;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--throws" && i + 1 < argc) throws = std::atoi(argv[++i]);
        else if (a == "--seed" && i + 1 < argc) seed = static_cast<unsigned>(std::atoi(argv[++i]));
        else if (a == "--arena-only") arenaOnly = true;
        else if (a == "--trial-only") trialOnly = true;
        else rest.push_back(argv[i]);
    }
    gSeed = seed;
    if (!trialOnly) RunArena(throws, seed);
    if (arenaOnly) return 0;
    RunTimeTrialReport();
    int n = static_cast<int>(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

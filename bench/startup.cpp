// Start-up time: from exec of the game to its first presented frame, at
// 720×1280 offscreen (llvmpipe, LP_NUM_THREADS=2), on the default start
// scene. Each launch is timed by this process — the clock starts just before
// fork/exec and stops when the game's "start-up: first frame presented" line
// arrives on its stderr — and the game is then killed. Reports the median,
// fastest and slowest of the launches, and the game's own marks of the median
// launch (assets, display, scene, first frame), in ms. BM_HandOver runs on
// to the loading scene's hand-over and times the new scene's first five
// frames (its hooks' first run and any program compiled for its first
// draws), median of the launches; MESA_SHADER_CACHE_DISABLE=true in the
// environment makes every launch a first one for the driver.
//   bench_startup [--exe PATH] [--scene NAME] [--launches N] [google benchmark flags]
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

std::string exePath;
std::string sceneName;
int launches = 10;

struct Launch {
    double firstFrameMs = -1;              ///< as this process saw it
    std::map<std::string, double> marks;  ///< the game's own "start-up: PHASE at N ms" lines
};

/// The game binary beside the bench folder: build/bench/bench_startup → build/swishline.
std::string DefaultExe() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? "swishline" : (self.parent_path().parent_path() / "swishline").string();
}

/// One launch, timed until the game's mark `until` (a phase of its "start-up:" lines).
Launch LaunchOnce(const std::string& dataDir, const char* until = "first frame presented") {
    Launch result;
    int out[2];
    if (pipe(out) != 0) return result;
    std::vector<std::string> args = {exePath,   "--headless",  "--render", "offscreen",         "--size", "720x1280",
                                     "--seed",  "1",           "--data-dir", dataDir,           "--config",
                                     std::string(SWISHLINE_SOURCE_DIR) + "/tests/scenarios/offline.json",
                                     "--quit-after", "30"};
    if (!sceneName.empty()) {
        args.push_back("--scene");
        args.push_back(sceneName);
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const auto started = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDERR_FILENO);
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) dup2(devNull, STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        setenv("SWISHLINE_VERBOSE", "1", 1);
        setenv("LP_NUM_THREADS", "2", 0);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    FILE* in = fdopen(out[0], "r");
    char line[4096];
    while (in && std::fgets(line, sizeof line, in)) {
        const char* mark = std::strstr(line, "start-up: ");
        if (!mark) continue;
        std::string text(mark + std::strlen("start-up: "));
        const size_t at = text.rfind(" at ");
        if (at != std::string::npos) result.marks[text.substr(0, at)] = std::atof(text.c_str() + at + 4);
        if (text.rfind(until, 0) == 0) {
            result.firstFrameMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            break;
        }
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    if (in) std::fclose(in);
    return result;
}

void BM_ExecToFirstFrame(benchmark::State& state) {
    const std::string dataDir = (std::filesystem::temp_directory_path() / "swishline-bench-startup").string();
    std::filesystem::create_directories(dataDir);
    for (auto _ : state) {
        std::vector<Launch> runs;
        LaunchOnce(dataDir);  // warm the file cache and the shader cache of the driver
        for (int i = 0; i < launches; ++i) runs.push_back(LaunchOnce(dataDir));
        std::sort(runs.begin(), runs.end(), [](const Launch& a, const Launch& b) { return a.firstFrameMs < b.firstFrameMs; });
        if (runs.empty() || runs.front().firstFrameMs < 0) {
            state.SkipWithError("the game showed no first frame (is it built? see --exe)");
            break;
        }
        const Launch& median = runs[runs.size() / 2];
        state.counters["first_frame_ms"] = median.firstFrameMs;
        state.counters["fastest_ms"] = runs.front().firstFrameMs;
        state.counters["slowest_ms"] = runs.back().firstFrameMs;
        for (const auto& [phase, ms] : median.marks) {
            std::string key = phase;
            std::replace(key.begin(), key.end(), ' ', '_');
            state.counters["game:" + key] = ms;
        }
    }
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_ExecToFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HandOver(benchmark::State& state) {
    const std::string dataDir = (std::filesystem::temp_directory_path() / "swishline-bench-handover").string();
    std::filesystem::create_directories(dataDir);
    const char* done = "5 frames after the hand-over";
    for (auto _ : state) {
        std::vector<double> frames, handOvers;
        LaunchOnce(dataDir, done);  // warm the file cache
        for (int i = 0; i < launches; ++i) {
            Launch l = LaunchOnce(dataDir, done);
            if (l.firstFrameMs < 0 || !l.marks.count("hand-over")) continue;
            frames.push_back(l.marks[done] - l.marks["hand-over"]);
            handOvers.push_back(l.marks["hand-over"]);
        }
        if (frames.empty()) {
            state.SkipWithError("the game never handed over to the main scene (is it built? see --exe)");
            break;
        }
        std::sort(frames.begin(), frames.end());
        std::sort(handOvers.begin(), handOvers.end());
        state.counters["five_frames_after_hand_over_ms"] = frames[frames.size() / 2];
        state.counters["fastest_ms"] = frames.front();
        state.counters["slowest_ms"] = frames.back();
        state.counters["hand_over_at_ms"] = handOvers[handOvers.size() / 2];
    }
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_HandOver)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    exePath = DefaultExe();
    std::vector<char*> rest = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--exe") == 0 && i + 1 < argc) {
            exePath = argv[++i];
        } else if (std::strcmp(argv[i], "--scene") == 0 && i + 1 < argc) {
            sceneName = argv[++i];
        } else if (std::strcmp(argv[i], "--launches") == 0 && i + 1 < argc) {
            launches = std::max(1, std::atoi(argv[++i]));
        } else {
            rest.push_back(argv[i]);
        }
    }
    int n = static_cast<int>(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

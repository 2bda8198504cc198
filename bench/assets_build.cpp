// Benchmark: building every generated asset the game uses — all textures and
// all sounds and music — on one core, as the app does at start-up. Budget:
// ≤ 300 ms and ≤ 64 MB peak, so the loading scene never waits on it.
// Reports the CPU time per build, the bytes produced, and how much building
// raised the process's peak resident memory (VmHWM), measured on the first
// build in a fresh process.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "engine/assets/sound_builder.h"
#include "engine/assets/texture_builder.h"
#include "engine/audio/audio_clip.h"
#include "src/art/art_types.h"

namespace {

const std::string kRecipes = std::string(SWISHLINE_SOURCE_DIR) + "/assets/recipes";

double PeakResidentBytes() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024.0;
    }
    return 0;
}

const double kPeakBefore = PeakResidentBytes();

void BM_BuildAllGeneratedAssets(benchmark::State& state) {
    game::RegisterArt();
    size_t bytes = 0, textures = 0, sounds = 0;
    for (auto _ : state) {
        auto images = engine::BuildAllTextures(kRecipes + "/textures");
        auto clips = engine::BuildAllSounds(kRecipes + "/sounds");
        bytes = 0;
        for (const auto& g : images) bytes += g.image.pixels.size();
        for (const auto& c : clips) bytes += c->data.size() * sizeof(float);
        textures = images.size();
        sounds = clips.size();
        benchmark::DoNotOptimize(images.data());
        benchmark::DoNotOptimize(clips.data());
    }
    state.counters["textures"] = static_cast<double>(textures);
    state.counters["sounds"] = static_cast<double>(sounds);
    state.counters["assetMB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["peakGrowthMB"] = (PeakResidentBytes() - kPeakBefore) / (1024.0 * 1024.0);
}
// CPU time, so other processes on the machine do not count.
BENCHMARK(BM_BuildAllGeneratedAssets)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

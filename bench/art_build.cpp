// Benchmark: building every generated texture from its recipes, on one core.
// Budget for textures: ≤ 150 ms and ≤ 32 MB (all generated assets together,
// sounds included: ≤ 300 ms, ≤ 64 MB). Reports the images' bytes, the
// process's peak resident memory (VmHWM) and how much building raised it.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "engine/assets/texture_builder.h"
#include "src/art/art_types.h"

namespace {

const std::string kRecipes = std::string(SWISHLINE_SOURCE_DIR) + "/assets/recipes/textures";

/// Peak resident set size of this process in bytes, from /proc/self/status.
double PeakResidentBytes() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024.0;
    return 0;
}

/// The peak before any texture is built (static initialisation runs first), so
/// the growth below is what building the textures costs.
const double kPeakBeforeBuilding = PeakResidentBytes();

void BM_BuildAllTextures(benchmark::State& state) {
    game::RegisterArt();
    size_t bytes = 0, count = 0;
    for (auto _ : state) {
        std::vector<engine::GeneratedImage> all = engine::BuildAllTextures(kRecipes);
        bytes = 0;
        for (const auto& g : all) bytes += g.image.pixels.size();
        count = all.size();
        benchmark::DoNotOptimize(all.data());
    }
    state.counters["textures"] = static_cast<double>(count);
    state.counters["imageMB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["peakRssMB"] = PeakResidentBytes() / (1024.0 * 1024.0);
    state.counters["peakRssGrowthMB"] = (PeakResidentBytes() - kPeakBeforeBuilding) / (1024.0 * 1024.0);
}
BENCHMARK(BM_BuildAllTextures)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

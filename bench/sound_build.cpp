// Benchmark of BuildAllSounds (every generated sound effect and music track) on
// one core, with the process's peak resident memory as a counter.
//   bench_sound_build [--export DIR] [benchmark flags]
// --export DIR writes every clip as DIR/NAME.wav first, for listening.
// BM_BuildSound/NAME times each recipe on its own; BM_ConvertAllSounds/RATE
// the one conversion of every clip to a device's rate (done while generating);
// BM_MixGameSounds/packed:0|1 the mixer's own cost with the game's sounds.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/sound_builder.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/clip_resampler.h"
#include "engine/audio/wav_file.h"
#include "src/art/art_types.h"

namespace {

const std::string RecipesDir = std::string(SWISHLINE_SOURCE_DIR) + "/assets/recipes/sounds";

/// A field of /proc/self/status in kB ("VmHWM", "VmRSS"), or -1.
long StatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(in, line)) {
        if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':') return std::stol(line.substr(n + 1));
    }
    return -1;
}

void BM_BuildAllSounds(benchmark::State& state) {
    const long before = StatusKb("VmRSS");
    size_t samples = 0, clips = 0;
    for (auto _ : state) {
        auto all = engine::BuildAllSounds(RecipesDir);
        clips = all.size();
        samples = 0;
        for (const auto& c : all) samples += c->SampleBytes();
        benchmark::DoNotOptimize(all.data());
    }
    state.counters["clips"] = static_cast<double>(clips);
    state.counters["sample_MB"] = static_cast<double>(samples) / (1024.0 * 1024.0);
    state.counters["peak_MB"] = static_cast<double>(StatusKb("VmHWM")) / 1024.0;
    state.counters["peak_over_start_MB"] = static_cast<double>(StatusKb("VmHWM") - before) / 1024.0;
}
BENCHMARK(BM_BuildAllSounds)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ConvertAllSounds(benchmark::State& state) {
    const int rate = static_cast<int>(state.range(0));
    const auto all = engine::BuildAllSounds(RecipesDir);
    size_t samples = 0;
    for (auto _ : state) {
        samples = 0;
        for (const auto& c : all) {
            auto converted = engine::ResampleClip(*c, rate, false);
            samples += converted ? converted->SampleBytes() : 0;
            benchmark::DoNotOptimize(converted);
        }
    }
    state.counters["converted_MB"] = static_cast<double>(samples) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ConvertAllSounds)->Arg(48000)->Arg(44100)->Unit(benchmark::kMillisecond)->Iterations(3);

/// One second of 48 kHz output with a music track and eight effects sounding at
/// once (all looped, so none runs out), from the clips as the game keeps them
/// (packed:1) or from float copies of the same (packed:0).
void BM_MixGameSounds(benchmark::State& state) {
    constexpr int kRate = 48000;
    const bool packed = state.range(0) != 0;
    std::vector<std::shared_ptr<engine::AudioClip>> music, effects;
    for (const auto& made : engine::BuildAllSounds(RecipesDir)) {
        auto clip = engine::ResampleClip(*made, kRate, true);
        if (!clip) continue;
        if (!packed) {
            std::vector<float> floats(clip->SampleCount());
            for (size_t i = 0; i < floats.size(); ++i) floats[i] = clip->Sample(i);
            clip = std::make_shared<engine::AudioClip>(clip->name, std::move(floats), clip->channels, kRate);
        }
        (clip->length() > 10.0f ? music : effects).push_back(clip);
    }
    if (music.empty() || effects.empty()) {
        state.SkipWithError("no music or no effects built");
        return;
    }
    engine::AudioMixer mixer(kRate);
    mixer.Play(music.front(), 0.8f, true);
    for (int i = 0; i < 8; ++i) mixer.Play(effects[static_cast<size_t>(i) % effects.size()], 0.5f, true);
    std::vector<float> out(static_cast<size_t>(engine::MixerCore::BlockFrames) * 2);
    for (auto _ : state) {
        for (int done = 0; done < kRate; done += engine::MixerCore::BlockFrames) mixer.Render(out.data(), engine::MixerCore::BlockFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = static_cast<double>(mixer.PlayingCount());
    state.SetLabel("time per second of sound");
}
BENCHMARK(BM_MixGameSounds)->ArgName("packed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

/// One benchmark per recipe (BM_BuildSound/NAME), to see where the time goes.
void RegisterPerRecipe() {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(RecipesDir)) {
        if (e.path().extension() == ".json") files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false, true);
        if (doc.is_discarded()) continue;
        const nlohmann::json list = doc.contains("sounds") ? doc["sounds"] : nlohmann::json::array({doc});
        for (const auto& recipe : list) {
            const std::string name = recipe.value("name", std::string("?"));
            benchmark::RegisterBenchmark(("BM_BuildSound/" + name).c_str(), [recipe](benchmark::State& state) {
                for (auto _ : state) benchmark::DoNotOptimize(engine::BuildSound(recipe));
            })->Unit(benchmark::kMillisecond);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    game::RegisterArt();
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--export") == 0) {
            const std::string dir = argv[i + 1];
            for (const auto& clip : engine::BuildAllSounds(RecipesDir)) {
                const std::string path = dir + "/" + clip->name + ".wav";
                if (engine::WriteWav(path, *clip)) std::printf("%s  %.2f s  %d Hz\n", path.c_str(), clip->length(), clip->sampleRate);
            }
            for (int k = i; k + 2 < argc; ++k) argv[k] = argv[k + 2];
            argc -= 2;
            break;
        }
    }
    RegisterPerRecipe();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

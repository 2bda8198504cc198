// CommandLine: the options of the swishline executable.
// Depends on: render (DisplayMode).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/render/display.h"
#include "engine/render/quality_settings.h"

namespace engine {

struct CommandLine {
    bool headless = false;
    std::optional<DisplayMode> render;  ///< unset: window, or none with --headless
    int width = 540, height = 960;
    int msaa = QualitySettings::kAuto;         ///< --msaa SAMPLES
    int pixelLights = QualitySettings::kAuto;  ///< --pixel-lights N
    std::string scene;                 ///< empty: the default start scene
    std::string dataDir;
    std::string configFile;
    std::optional<unsigned long long> seed;
    double frameRate = 60;
    std::string script;
    std::optional<double> quitAfter;
    std::string screenshot;
    std::string assetsSheet;           ///< --assets-sheet FILE.png
    std::string exportAudio;           ///< --export-audio DIR
    std::string writeIcon;             ///< --write-icon FILE.png
    bool help = false, version = false;

    DisplayMode EffectiveRender() const { return render ? *render : (headless ? DisplayMode::None : DisplayMode::Window); }

    /// Parses argv; on a wrong option or value returns nullopt with a one-line `error`.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    /// The --help text, listing every option.
    static std::string HelpText();
};

}  // namespace engine

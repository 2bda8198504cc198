// CommandLine: the options of the swishline executable.
// Depends on: nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class RenderMode { Window, Offscreen, None };

struct CommandLine {
    bool headless = false;
    std::optional<RenderMode> render;  ///< unset: window, or none with --headless
    int width = 540, height = 960;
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
    bool help = false, version = false;

    RenderMode EffectiveRender() const { return render ? *render : (headless ? RenderMode::None : RenderMode::Window); }

    /// Parses argv; on a wrong option or value returns nullopt with a one-line `error`.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    /// The --help text, listing every option.
    static std::string HelpText();
};

}  // namespace engine

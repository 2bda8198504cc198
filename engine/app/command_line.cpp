// CommandLine: parsing and help.
#include "engine/app/command_line.h"

#include <charconv>
#include <cmath>
#include <set>

namespace engine {
namespace {

// Turns the program's arguments into a CommandLine, or into a one-line error. Parse walks the list
// once, left to right: it cuts off an "=value" part, refuses a repeated name, then runs down a
// chain of branches that fetch their value through a shared lambda, which may step the loop index
// forward. The first failure sets the error and drops all that was gathered so far. ParseDouble
// serves the options that accept fractions, while whole numbers go through std::from_chars. The
// help text is kept by hand, so a new option needs both a branch and a line there.
bool ParseDouble(const std::string& s, double& out) {
    try {
        // std::stod stops at the first character that doesn't fit and reports how far it got:
        // "60fps" yields 60 with 2 of 5 characters used, so it is refused. It also reads "inf" and
        // "nan", which the isfinite test turns away.
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (const std::exception&) {
        // Text without a number and values beyond a double's range, such as "1e999", make
        // std::stod throw; `out` then keeps its earlier value.
        return false;
    }
}

}  // namespace

// The defaults quoted here (540x960, 60) repeat the initial values in CommandLine, so change both
// together.
std::string CommandLine::HelpText() {
    return "usage: swishline [options]\n"
           "  --headless            no window, no audio device; frames run as fast as possible at a fixed frame time\n"
           "  --render MODE         window | offscreen | none (default: window; with --headless: none)\n"
           "  --size WxH            window or offscreen size in pixels (default 540x960)\n"
           "  --msaa SAMPLES        multisampling of the 3D picture: 0, 2, 4 or 8 (default 4; 0 on a software rasteriser)\n"
           "  --pixel-lights N      point lights shading per pixel, 0 to 4 (default 1; 0 on a software rasteriser)\n"
           "  --scene NAME          scene to start in: loading | main | a file under assets/scenes/\n"
           "  --data-dir DIR        data folder (save file and preferences)\n"
           "  --config FILE         settings file overriding assets/settings.json\n"
           "  --seed N              seed of the random numbers (default: from the clock)\n"
           "  --frame-rate HZ       fixed frame rate of headless runs (default 60)\n"
           "  --script FILE         run a scenario script, then exit with its result\n"
           "  --quit-after SECONDS  exit after this much game time\n"
           "  --screenshot FILE     write a PNG of the last frame at exit (rendered runs)\n"
           "  --assets-sheet FILE   write every generated texture on one PNG contact sheet, then exit\n"
           "  --export-audio DIR    write every generated sound as a WAV file into DIR, then exit\n"
           "  --write-icon FILE     write the game's icon as a PNG, then exit\n"
           "  --help, --version\n"
           "A value may also follow an equals sign (--size=540x960); each option may be given once.\n"
           "Developer scenes (a source tree, or an install with SWISHLINE_INSTALL_DEV_SCENES): --scene showcase,\n"
           "--scene trajectory.\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine c;
    // Holds names without their values, so "--size=540x960 --size 720x1280" still counts as a
    // repeat.
    std::set<std::string> seen;
    for (size_t i = 0; i < args.size(); ++i) {
        // "--size=540x960" is the same as "--size 540x960"; a value given after "=" may be anything.
        std::string a = args[i];
        std::optional<std::string> inlineValue;
        // Only the first "=" splits, so "--data-dir=a=b" gives the value "a=b". The value is
        // copied before the name is shortened, as both live in the same string.
        if (const size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = a.substr(eq + 1);
            a.resize(eq);
        }
        // Both spellings of help are stored under one name, so "-h --help" is a repeat too.
        if (!seen.insert(a == "-h" ? "--help" : a).second) {
            error = a + " is given twice";
            return std::nullopt;
        }
        bool valueTaken = false;
        auto value = [&](std::string& out) {
            valueTaken = true;
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            // A following argument that starts with "--" is taken as the next option: "--scene
            // --headless" reports a missing value. Such a value has to be written after "=". A
            // single dash passes, so "-1" gets as far as the option's own range check.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = a + " needs a value";
                return false;
            }
            // Advances the loop's own index, so the value isn't read as an option on the next
            // turn.
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            c.headless = true;
        } else if (a == "--help" || a == "-h") {
            // Only a flag: parsing goes on, and a mistake later in the list still fails the whole
            // call.
            c.help = true;
        } else if (a == "--version") {
            c.version = true;
        } else if (a == "--render") {
            if (!value(v)) return std::nullopt;
            if (v == "window") {
                c.render = DisplayMode::Window;
            } else if (v == "offscreen") {
                c.render = DisplayMode::Offscreen;
            } else if (v == "none") {
                c.render = DisplayMode::None;
            } else {
                error = "--render takes window, offscreen or none, not \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            const size_t x = v.find('x');
            int w = 0, h = 0;
            bool ok = x != std::string::npos;
            if (ok) {
                // Each number must fill its side of the "x" completely. "540x960px" fails because
                // the second read stops at the "p", and "x960" fails because the first side is
                // empty.
                auto r1 = std::from_chars(v.data(), v.data() + x, w);
                auto r2 = std::from_chars(v.data() + x + 1, v.data() + v.size(), h);
                ok = r1.ec == std::errc() && r1.ptr == v.data() + x && r2.ec == std::errc() &&
                     r2.ptr == v.data() + v.size() && w >= 16 && h >= 16 && w <= 8192 && h <= 8192;
            }
            if (!ok) {
                error = "--size takes WIDTHxHEIGHT in pixels (16 to 8192), not \"" + v + "\"";
                return std::nullopt;
            }
            c.width = w;
            c.height = h;
        } else if (a == "--msaa" || a == "--pixel-lights") {
            if (!value(v)) return std::nullopt;
            const bool msaa = a == "--msaa";
            // The two options share the reading of the number; `msaa` picks the permitted values,
            // the message and the field to fill. A negative number is refused for both.
            int n = -1;
            auto r = std::from_chars(v.data(), v.data() + v.size(), n);
            const bool ok = r.ec == std::errc() && r.ptr == v.data() + v.size() &&
                            (msaa ? (n == 0 || n == 1 || n == 2 || n == 4 || n == 8) : (n >= 0 && n <= 4));
            if (!ok) {
                error = msaa ? "--msaa takes 0, 2, 4 or 8 samples, not \"" + v + "\""
                             : "--pixel-lights takes 0 to 4 lights, not \"" + v + "\"";
                return std::nullopt;
            }
            (msaa ? c.msaa : c.pixelLights) = n;
        } else if (a == "--scene") {
            if (!value(c.scene)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(c.dataDir)) return std::nullopt;
        } else if (a == "--config") {
            if (!value(c.configFile)) return std::nullopt;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            unsigned long long s = 0;
            // An unsigned read refuses a minus sign, and a number too large for the type is an
            // error instead of wrapping round.
            auto r = std::from_chars(v.data(), v.data() + v.size(), s);
            if (r.ec != std::errc() || r.ptr != v.data() + v.size()) {
                error = "--seed takes a whole number, not \"" + v + "\"";
                return std::nullopt;
            }
            c.seed = s;
        } else if (a == "--frame-rate") {
            if (!value(v)) return std::nullopt;
            // The number goes straight into the field even if the range test then refuses it; that
            // does no harm, as `c` is discarded on return.
            if (!ParseDouble(v, c.frameRate) || c.frameRate < 1 || c.frameRate > 1000) {
                error = "--frame-rate takes a rate in frames per second (1 to 1000), not \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--script") {
            if (!value(c.script)) return std::nullopt;
        } else if (a == "--quit-after") {
            if (!value(v)) return std::nullopt;
            // Read into a local first, because the field is optional: 0 is a valid time and
            // differs from the option being absent.
            double q = 0;
            if (!ParseDouble(v, q) || q < 0) {
                error = "--quit-after takes seconds (0 or more), not \"" + v + "\"";
                return std::nullopt;
            }
            c.quitAfter = q;
        } else if (a == "--screenshot") {
            if (!value(c.screenshot)) return std::nullopt;
        } else if (a == "--assets-sheet") {
            if (!value(c.assetsSheet)) return std::nullopt;
        } else if (a == "--export-audio") {
            if (!value(c.exportAudio)) return std::nullopt;
        } else if (a == "--write-icon") {
            if (!value(c.writeIcon)) return std::nullopt;
        } else {
            // Bare words end up here as well, since no argument is positional.
            error = "unknown option \"" + a + "\" (see --help)";
            return std::nullopt;
        }
        // Checked after the chain because only the branch that ran knows whether it wanted a
        // value; "--headless=1" is refused here.
        if (inlineValue && !valueTaken) {
            error = a + " takes no value";
            return std::nullopt;
        }
    }
    return c;
}

}  // namespace engine

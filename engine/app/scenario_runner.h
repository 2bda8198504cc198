// ScenarioRunner: drives the real game through its input from a script, one
// command a line ("#" starts a comment). Time passes only in the commands
// that run frames (wait, frames, tap, down/move/up, swipe, wheel X Y STEPS,
// key, type and the game's own, such as throw). print and expect run between frames.
// Output: "GETTER = VALUE" per print, "FAIL line N: GETTER is VALUE, expected
// OP VALUE" per failed check, and last "N passed, M failed".
// Depends on: core, input.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class ScenarioRunner {
public:
    /// A game command: parses its arguments (false with `error` when they are
    /// wrong) and queues the frames it needs through the runner.
    using Command = std::function<bool(const std::vector<std::string>& args, ScenarioRunner& runner, std::string& error)>;
    /// Adds a command (the gameplay adds "throw N [DX]").
    static void RegisterCommand(const std::string& name, Command command);

    ScenarioRunner() = default;
    ~ScenarioRunner();
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;

    /// Reads and checks the script; false with `error` when it cannot be read
    /// or a line is not a command.
    bool Load(const std::string& path, std::string& error);
    /// The same for a script already in memory; `name` stands for its file in messages.
    bool Parse(const std::string& text, const std::string& name, std::string& error);
    /// Call before each frame: runs the commands due and injects this frame's
    /// input. Returns false when the script has ended (no frame to run).
    bool BeforeFrame();
    /// Prints the totals line and returns the exit code (0 all passed, 1 otherwise).
    int Finish();

    /// Queues one frame whose input is injected by `inject` just before it runs.
    void QueueFrame(std::function<void()> inject = {});
    /// Queues `count` frames without input; they are counted down, not stored.
    void QueueIdleFrames(long long count);
    /// Frames that make up `seconds` at the run's frame rate (0 for a negative
    /// time, at most the frames of kLongestWaitSeconds).
    int FramesFor(double seconds) const;
    /// The longest one command may run frames for, in game seconds.
    static constexpr double kLongestWaitSeconds = 3600;
    double frameRate = 60;
    /// Writes a PNG of the last frame (set by the app for rendered runs).
    std::function<bool(const std::string& file, std::string& error)> screenshot;
    /// Screen pixels of the centre of the UI element at `path`; false when there is none.
    std::function<bool(GameObject* object, float& x, float& y)> uiCentre;

    /// The value a getter reads ("PATH:active", "PATH:text", "PATH:value", "PATH:Type.field[i].x").
    std::string Evaluate(const std::string& getter, bool& ok) const;
    /// Compares `actual` with `expected` by OP; numbers as numbers, else as text.
    static bool Compare(const std::string& actual, const std::string& op, const std::string& expected);

    int passed = 0, failed = 0;
    /// Value names of the enum field the last Evaluate read (empty otherwise).
    mutable std::vector<std::string> lastEnumNames;

private:
    struct Line {
        int number;
        std::string command;
        std::vector<std::string> args;  ///< split at blanks; `rest` keeps the raw remainder
        std::string rest;
    };
    std::vector<Line> lines;
    size_t next = 0;
    struct Frame {
        std::function<void()> inject;
        long long repeat = 1;  ///< idle frames run this many times
    };
    std::deque<Frame> frames;
    std::vector<std::string> logLines;
    /// The error lines among them, and the texts of the script's `expect log` lines.
    std::vector<std::string> errorLines, expectedLogs;
    int logSink = -1;

    bool Execute(const Line& line);
    /// The built-in commands, each a member below; the one list Parse and Execute read.
    static const std::vector<std::pair<std::string, bool (ScenarioRunner::*)(const Line&)>>& Builtins();
    bool Wait(const Line& line);
    bool Frames(const Line& line);
    bool Pointer(const Line& line);  ///< down, move, up
    bool Swipe(const Line& line);
    bool Wheel(const Line& line);
    bool Tap(const Line& line);
    bool AppState(const Line& line);  ///< background, foreground
    bool Keys(const Line& line);      ///< key, keydown, keyup
    bool Type(const Line& line);
    bool Print(const Line& line);
    bool Expect(const Line& line);
    bool Screenshot(const Line& line);
    static bool Number(const std::vector<std::string>& args, size_t i, double& out);
    static bool Pixel(const std::vector<std::string>& args, size_t i, float& out);
    /// Fails the line with its usage; answers false.
    bool Bad(const Line& line, const std::string& usage);
    void Fail(const Line& line, const std::string& message);
    /// The TEXT of an `expect log TEXT` line.
    static std::string ExpectedLogText(const Line& line);
    static std::map<std::string, Command>& Commands();
};

}  // namespace engine

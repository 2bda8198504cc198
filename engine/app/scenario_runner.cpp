// ScenarioRunner: parsing, the built-in commands, getters and checks.
#include "engine/app/scenario_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/checked_number.h"
#include "engine/core/content_error.h"
#include "engine/core/float_text.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"

namespace engine {
namespace {

// Runs of blanks count as one separator, so no word is ever empty; a string of blanks alone gives
// an empty list.
std::vector<std::string> SplitBlanks(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// A finite number; "nan" and "inf" are not values a script compares or waits for.
bool ParseNumber(const std::string& s, double& out) { return CheckedFromWord(s, out); }

// A quoted VALUE with \n and \" escapes, or the text as it stands.
std::string Unquote(const std::string& v) {
    // Both ends must be quotes and the text at least two characters long, so a lone quote or a
    // value quoted on one side only comes back unchanged.
    if (v.size() < 2 || v.front() != '"' || v.back() != '"') return v;
    std::string out;
    for (size_t i = 1; i + 1 < v.size(); ++i) {
        // The closing quote is never taken as the escaped character: in "a\" the backslash sits
        // right before it, i + 2 equals the size, and the backslash is kept as it stands.
        if (v[i] == '\\' && i + 2 < v.size()) {
            const char n = v[++i];
            out += n == 'n' ? '\n' : n == 't' ? '\t' : n;
        } else {
            out += v[i];
        }
    }
    return out;
}

// Whole numbers below 1e15 in size are written without a decimal point, so 3.0 reads "3". Infinity
// and NaN fail the size test and go on to the lines below.
std::string FormatNumber(double d) {
    char buf[64];
    if (std::floor(d) == d && std::fabs(d) < 1e15) {
        std::snprintf(buf, sizeof buf, "%.0f", d);
        return buf;
    }
    float f = 0;
    // A double that is exactly some float is written as that float. A float field holding 0.1
    // arrives here as 0.10000000149011612, and the float's shorter text is what a script would
    // compare with.
    if (CheckedFromDouble(d, f) && static_cast<double>(f) == d) return ShortestText(f);
    return ShortestText(d);
}

// Turns a field's JSON value into the text that print shows and expect compares. Booleans become 1
// or 0 and strings lose their quotes. Arrays are joined with commas by recursion, so nesting is
// flattened: [1,[2,3]] reads "1,2,3". What is left, such as an object, is dumped as JSON.
std::string Format(const Json& j) {
    if (j.is_boolean()) return j.get<bool>() ? "1" : "0";
    if (j.is_number()) return FormatNumber(j.get<double>());
    if (j.is_string()) return j.get<std::string>();
    if (j.is_null()) return "null";
    if (j.is_array()) {
        std::string out;
        for (size_t i = 0; i < j.size(); ++i) out += (i ? "," : "") + Format(j[i]);
        return out;
    }
    return j.dump();
}

// Relies on the Key values for A to Z and for Num0 to Num9 being consecutive: 'c' is Key::A + 2.
// Both cases of a letter give the same key, with no shift. On false, k is left unset and must not
// be read.
bool KeyForChar(char c, Key& k) {
    if (c >= 'a' && c <= 'z') {
        k = static_cast<Key>(static_cast<int>(Key::A) + (c - 'a'));
    } else if (c >= 'A' && c <= 'Z') {
        k = static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
    } else if (c >= '0' && c <= '9') {
        k = static_cast<Key>(static_cast<int>(Key::Num0) + (c - '0'));
    } else if (c == ' ') {
        k = Key::Space;
    } else {
        return false;
    }
    return true;
}

// A swipe queues one frame of input per frame, so it is kept shorter.
constexpr double kLongestSwipeSeconds = 60;
constexpr float kFarthestPixel = 1e6f;

}  // namespace

// Built on first use, so a command can be registered from another file's static initialiser,
// whatever order those run in.
std::map<std::string, ScenarioRunner::Command>& ScenarioRunner::Commands() {
    static std::map<std::string, Command> commands;
    return commands;
}

// Registering a name again replaces the earlier command. A name that is also a built-in is never
// reached, because Execute looks through Builtins() first. Register before Parse, which rejects
// names it does not know.
void ScenarioRunner::RegisterCommand(const std::string& name, Command command) { Commands()[name] = std::move(command); }

// The log sink captures this runner by pointer, so it has to go before the runner does. A negative
// logSink means that Parse never got as far as adding one.
ScenarioRunner::~ScenarioRunner() {
    if (logSink >= 0) Log::RemoveSink(logSink);
}

bool ScenarioRunner::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read script " + path;
        return false;
    }
    std::stringstream all;
    all << in.rdbuf();
    return Parse(all.str(), path, error);
}

// Only command names are checked here; arguments are checked when their line runs, and a wrong one
// is then a failed check rather than a load error. On an unknown command the function returns
// before the log sink is added. Use one runner per script, as logSink holds a single sink.
bool ScenarioRunner::Parse(const std::string& script, const std::string& path, std::string& error) {
    std::istringstream in(script);
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        // The file is read in binary, so a script with Windows line ends still has its carriage
        // return here; left in, it would become part of the last word.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        size_t start = text.find_first_not_of(" \t");
        // Skipped lines have already been counted, so the numbers in messages match the script
        // file.
        if (start == std::string::npos || text[start] == '#') continue;
        Line line;
        line.number = number;
        size_t end = text.find_first_of(" \t", start);
        line.command = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end != std::string::npos) {
            size_t restStart = text.find_first_not_of(" \t", end);
            if (restStart != std::string::npos) line.rest = text.substr(restStart);
        }
        // A "#" after blanks ends the line, except inside the text of "type" and quoted values.
        if (line.command != "type") {
            // Tracks whether the scan is inside quotes; a quote after a backslash does not switch
            // the state. In expect A:text == "x # y" # note, the first # is kept and the second
            // cuts the line. A # glued to a word, as in Item#2, is kept too, since no blank comes
            // before it.
            bool quoted = false;
            for (size_t i = 0; i < line.rest.size(); ++i) {
                if (line.rest[i] == '"' && (i == 0 || line.rest[i - 1] != '\\')) quoted = !quoted;
                if (!quoted && line.rest[i] == '#' && (i == 0 || line.rest[i - 1] == ' ' || line.rest[i - 1] == '\t')) {
                    line.rest.resize(i);
                    break;
                }
            }
            while (!line.rest.empty() && (line.rest.back() == ' ' || line.rest.back() == '\t')) line.rest.pop_back();
        }
        // Split after the comment is cut off. Quotes mean nothing to this split, so a command
        // whose value may hold blanks has to go back to line.rest.
        line.args = SplitBlanks(line.rest);
        const bool known = std::any_of(Builtins().begin(), Builtins().end(),
                                       [&](const auto& b) { return b.first == line.command; }) ||
                           Commands().count(line.command);
        if (!known) {
            error = path + ":" + std::to_string(number) + ": unknown command \"" + line.command + "\"";
            return false;
        }
        // Collected while parsing, so Finish can excuse an error line even when the expect that
        // names it ran before the error was logged.
        if (line.command == "expect" && !line.args.empty() && line.args[0] == "log")
            expectedLogs.push_back(ExpectedLogText(line));
        lines.push_back(std::move(line));
    }
    // A scenario run fails on what it did not expect: a programmer fault ends
    // it, and an error line no `expect log` names fails it at the end.
    SetProgrammerFaults(ProgrammerFaults::Abort);
    // Added only once the whole script has been accepted, so lines logged earlier are not seen. An
    // error goes into both lists: `expect log` searches logLines, and Finish goes through
    // errorLines.
    logSink = Log::AddSink([this](LogLevel level, const std::string& l) {
        logLines.push_back(l);
        if (level == LogLevel::Error) errorLines.push_back(l);
    });
    return true;
}

std::string ScenarioRunner::ExpectedLogText(const Line& line) {
    const size_t at = line.rest.find("log");
    // Skips "log" and the one blank after it: for log "disk full" the text starts at index 4 and
    // is then unquoted. When nothing follows the word, the extra 1 is left out so that substr
    // stays in range.
    return Unquote(line.rest.substr(at + 3 + (line.rest.size() > at + 3 ? 1 : 0)));
}

// A frame rate that is not finite and positive counts as 60. With the rate capped at 1e5 and the
// time at 3600 s, the result is at most 360,000,000 and fits an int. It rounds to the nearest
// frame: at 60 a second, 0.25 s is 15 frames and 0.01 s (0.6) is 1.
int ScenarioRunner::FramesFor(double seconds) const {
    const double rate = std::isfinite(frameRate) && frameRate > 0 ? std::min(frameRate, 1e5) : 60.0;
    const double s = std::isfinite(seconds) ? std::clamp(seconds, 0.0, kLongestWaitSeconds) : 0.0;
    return static_cast<int>(std::llround(s * rate));
}

void ScenarioRunner::QueueFrame(std::function<void()> inject) { frames.push_back({std::move(inject), 1}); }

// One entry stands for the whole stretch: an hour at 60 frames a second is a single Frame with
// repeat 216000. Zero or less queues nothing, so the next command runs before the same frame.
void ScenarioRunner::QueueIdleFrames(long long count) {
    if (count > 0) frames.push_back({{}, count});
}

bool ScenarioRunner::BeforeFrame() {
    // Commands run only while no frame is queued, so each one sees the game after all frames of
    // the command before it. Those that queue nothing, such as print and expect, run one after
    // another in the same call.
    while (frames.empty() && next < lines.size()) {
        const Line& line = lines[next++];
        if (!Execute(line)) {
            // A command that cannot run counts as a failed check and the script goes on.
        }
    }
    if (frames.empty()) return false;
    Frame& front = frames.front();
    // A stretch of 3 idle frames returns true here at 3 and at 2, then falls through at 1 and is
    // removed: three frames in all. Frames with input are queued with repeat 1, so they always
    // reach the inject below.
    if (front.repeat > 1) {
        --front.repeat;
        return true;
    }
    // Moved out before pop_front, which destroys the frame; the function then runs with the queue
    // already up to date.
    auto inject = std::move(front.inject);
    frames.pop_front();
    if (inject) inject();
    return true;
}

void ScenarioRunner::Fail(const Line& line, const std::string& message) {
    ++failed;
    std::printf("FAIL line %d: %s\n", line.number, message.c_str());
    // Flushed at once, so the line is not lost in the buffer if a programmer fault aborts the run.
    std::fflush(stdout);
}

// Several names can share one member, which tells them apart by line.command. A new built-in needs
// only a row here and its member function.
const std::vector<std::pair<std::string, bool (ScenarioRunner::*)(const ScenarioRunner::Line&)>>&
ScenarioRunner::Builtins() {
    static const std::vector<std::pair<std::string, bool (ScenarioRunner::*)(const Line&)>> table = {
        {"wait", &ScenarioRunner::Wait},
        {"frames", &ScenarioRunner::Frames},
        {"down", &ScenarioRunner::Pointer},
        {"move", &ScenarioRunner::Pointer},
        {"up", &ScenarioRunner::Pointer},
        {"swipe", &ScenarioRunner::Swipe},
        {"wheel", &ScenarioRunner::Wheel},
        {"tap", &ScenarioRunner::Tap},
        {"background", &ScenarioRunner::AppState},
        {"foreground", &ScenarioRunner::AppState},
        {"key", &ScenarioRunner::Keys},
        {"keydown", &ScenarioRunner::Keys},
        {"keyup", &ScenarioRunner::Keys},
        {"type", &ScenarioRunner::Type},
        {"print", &ScenarioRunner::Print},
        {"expect", &ScenarioRunner::Expect},
        {"screenshot", &ScenarioRunner::Screenshot},
    };
    return table;
}

bool ScenarioRunner::Number(const std::vector<std::string>& a, size_t i, double& out) {
    return i < a.size() && ParseNumber(a[i], out);
}

bool ScenarioRunner::Pixel(const std::vector<std::string>& a, size_t i, float& out) {
    // Screen coordinates, kept within a million pixels of the origin so the
    // input code's own arithmetic on them stays finite.
    return i < a.size() && CheckedFromWord(a[i], out) && std::fabs(out) <= kFarthestPixel;
}

// Returns false so that a command can report wrong arguments and leave in one statement.
bool ScenarioRunner::Bad(const Line& line, const std::string& usage) {
    Fail(line, "cannot run \"" + line.command + " " + line.rest + "\": usage: " + usage);
    return false;
}

bool ScenarioRunner::Execute(const Line& line) {
    for (const auto& [name, run] : Builtins()) {
        if (line.command == name) return (this->*run)(line);
    }
    std::string error;
    // The lookup finds an entry because Parse let through only built-in or registered names;
    // operator[] would otherwise insert an empty function, and calling that throws.
    if (!Commands()[line.command](line.args, *this, error)) {
        Fail(line, line.command + ": " + error);
        return false;
    }
    return true;
}

bool ScenarioRunner::Wait(const Line& line) {
    const auto& a = line.args;
    // Times and counts a script can ask for: up to an hour of game time per command.
    const std::string longest = std::to_string(static_cast<int>(kLongestWaitSeconds));
    double s = 0;
    if (!Number(a, 0, s) || s < 0 || s > kLongestWaitSeconds)
        return Bad(line, "wait SECONDS (0 to " + longest + ")");
    QueueIdleFrames(FramesFor(s));
    return true;
}

bool ScenarioRunner::Frames(const Line& line) {
    const auto& a = line.args;
    long long n = 0;
    // The limit follows the frame rate: 216000 at 60 frames a second, 108000 at 30.
    const long long most = FramesFor(kLongestWaitSeconds);
    if (a.empty() || !CheckedFromWord(a[0], n) || n < 0 || n > most) {
        return Bad(line, "frames N (a whole number, 0 to " + std::to_string(most) + ")");
    }
    QueueIdleFrames(n);
    return true;
}

bool ScenarioRunner::Pointer(const Line& line) {
    const auto& a = line.args;
    const std::string& c = line.command;
    float fx = 0, fy = 0;
    if (!Pixel(a, 0, fx) || !Pixel(a, 1, fy)) return Bad(line, c + " X Y");
    // The lambdas copy the coordinates, because they run in a later BeforeFrame, after this
    // function has returned.
    if (c == "down") QueueFrame([fx, fy] { Input::InjectPointerDown(fx, fy); });
    if (c == "move") QueueFrame([fx, fy] { Input::InjectPointerMove(fx, fy); });
    if (c == "up") QueueFrame([fx, fy] { Input::InjectPointerUp(fx, fy); });
    return true;
}

bool ScenarioRunner::Swipe(const Line& line) {
    const auto& a = line.args;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double s = 0;
    if (!Pixel(a, 0, x1) || !Pixel(a, 1, y1) || !Pixel(a, 2, x2) || !Pixel(a, 3, y2) || !Number(a, 4, s) ||
        s < 0 || s > kLongestSwipeSeconds) {
        return Bad(line, "swipe X1 Y1 X2 Y2 SECONDS (0 to " +
                             std::to_string(static_cast<int>(kLongestSwipeSeconds)) + ")");
    }
    // The pointer goes down in one frame, moves in n - 1 frames and arrives and lifts in a last
    // one. At 60 frames a second, 0.1 s gives n = 6: down, five moves at 1/6 to 5/6 of the way,
    // then the end, 7 frames in all. The minimum of 1 keeps a swipe of 0 seconds valid, as two
    // frames.
    const int n = std::max(1, FramesFor(s));
    QueueFrame([=] { Input::InjectPointerDown(float(x1), float(y1)); });
    for (int i = 1; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        QueueFrame([=] { Input::InjectPointerMove(float(x1 + (x2 - x1) * t), float(y1 + (y2 - y1) * t)); });
    }
    QueueFrame([=] {
        // Moves to the exact end before lifting, since the last step of the loop stops short of
        // it.
        Input::InjectPointerMove(float(x2), float(y2));
        Input::InjectPointerUp(float(x2), float(y2));
    });
    return true;
}

bool ScenarioRunner::Wheel(const Line& line) {
    const auto& a = line.args;
    double x = 0, y = 0, steps = 0;
    if (!Number(a, 0, x) || !Number(a, 1, y) || !Number(a, 2, steps)) return Bad(line, "wheel X Y STEPS");
    QueueFrame([=] { Input::InjectScroll(float(x), float(y), float(steps)); });
    return true;
}

bool ScenarioRunner::Tap(const Line& line) {
    const auto& a = line.args;
    if (a.size() != 1) return Bad(line, "tap PATH");
    // Looked up when the line runs, not when the script is parsed, so a tap can reach objects that
    // earlier commands brought into being.
    GameObject* go = SceneManager::ActiveScene()->FindByPath(a[0]);
    float x = 0, y = 0;
    if (!go) {
        Fail(line, "tap: no object at " + a[0]);
        return false;
    }
    // An unset uiCentre is tested first, because calling an empty std::function throws.
    if (!uiCentre || !uiCentre(go, x, y)) {
        Fail(line, "tap: " + a[0] + " is not a UI element on screen");
        return false;
    }
    // Press and release go into separate frames, so the game runs a frame with the pointer down.
    // Both use the position found now, even if the element moves in between.
    QueueFrame([x, y] { Input::InjectPointerDown(x, y); });
    QueueFrame([x, y] { Input::InjectPointerUp(x, y); });
    return true;
}

bool ScenarioRunner::AppState(const Line& line) {
    const auto& a = line.args;
    const std::string& c = line.command;
    if (!a.empty()) return Bad(line, c + " takes nothing");
    const bool background = c == "background";
    QueueFrame([background] { Input::InjectBackground(background); });
    return true;
}

bool ScenarioRunner::Keys(const Line& line) {
    const auto& a = line.args;
    const std::string& c = line.command;
    if (a.size() != 1 || KeyFromName(a[0]) == Key::None)
        return Bad(line, c + " NAME (escape, space, backspace, return, enter, a..z, 0..9)");
    const Key k = KeyFromName(a[0]);
    // "key" passes both tests and takes two frames, a press and then a release. "keydown" queues
    // only the press, so the key stays down until a "keyup" names it.
    if (c != "keyup") QueueFrame([k] { Input::InjectKeyDown(k); });
    if (c != "keydown") QueueFrame([k] { Input::InjectKeyUp(k); });
    return true;
}

bool ScenarioRunner::Type(const Line& line) {
    // Uses the raw rest of the line, so inner and trailing blanks, quotes and # are typed as they
    // stand.
    const std::string text = line.rest;
    std::vector<Key> keys;
    for (char ch : text) {
        Key k;
        // Characters without a key here, such as punctuation or the bytes of accented letters,
        // still arrive through InjectText; they just press nothing.
        if (KeyForChar(ch, k)) keys.push_back(k);
    }
    QueueFrame([text, keys] {
        Input::InjectText(text);
        for (Key k : keys) Input::InjectKeyDown(k);
    });
    QueueFrame([keys] {
        for (Key k : keys) Input::InjectKeyUp(k);
    });
    return true;
}

bool ScenarioRunner::Print(const Line& line) {
    const auto& a = line.args;
    if (a.size() != 1) return Bad(line, "print GETTER");
    bool ok = false;
    // ok is not looked at: a getter that finds nothing prints its reason in angle brackets, and
    // the run does not count it as a failure.
    const std::string v = Evaluate(a[0], ok);
    std::printf("%s = %s\n", a[0].c_str(), v.c_str());
    std::fflush(stdout);
    return true;
}

bool ScenarioRunner::Expect(const Line& line) {
    const auto& a = line.args;
    if (!a.empty() && a[0] == "log") {
        // Searches every line logged since the script was parsed and does not wait for one to
        // come, so the frames that cause the line must already have run.
        const std::string text = ExpectedLogText(line);
        bool found = false;
        for (const auto& l : logLines) {
            if (l.find(text) != std::string::npos) {
                found = true;
                break;
            }
        }
        if (found) {
            ++passed;
        } else {
            Fail(line, "log has no line containing \"" + text + "\"");
        }
        return found;
    }
    if (a.size() < 3) return Bad(line, "expect GETTER OP VALUE | expect log TEXT");
    const std::string& getter = a[0];
    const std::string& op = a[1];
    static const std::vector<std::string> ops = {"==", "!=", "<", "<=", ">", ">=", "contains"};
    if (std::find(ops.begin(), ops.end(), op) == ops.end())
        return Bad(line, "OP is one of == != < <= > >= contains");
    // VALUE is everything after OP (it may hold blanks, or be quoted).
    size_t pos = line.rest.find(getter) + getter.size();
    pos = line.rest.find(op, pos) + op.size();
    std::string expected = line.rest.substr(std::min(pos, line.rest.size()));
    expected.erase(0, expected.find_first_not_of(" \t") == std::string::npos
                          ? expected.size()
                          : expected.find_first_not_of(" \t"));
    expected = Unquote(expected);
    bool ok = false;
    const std::string actual = Evaluate(getter, ok);
    size_t index = 0;
    // Must come after Evaluate, which fills lastEnumNames. With the names Idle and Run, an
    // expected 1 becomes "Run" and matches the field's text; a number past the last name is left
    // as it is.
    if (!lastEnumNames.empty() && CheckedFromWord(expected, index) && index < lastEnumNames.size()) {
        expected = lastEnumNames[index];  // enums compare by name or number
    }
    // Without ok the check fails whatever OP is; otherwise "!=" would pass on a missing object,
    // whose reason text differs from any normal value.
    if (ok && Compare(actual, op, expected)) {
        ++passed;
        return true;
    }
    Fail(line, getter + " is " + actual + ", expected " + op + " " + expected);
    return false;
}

bool ScenarioRunner::Screenshot(const Line& line) {
    const auto& a = line.args;
    if (a.size() != 1) return Bad(line, "screenshot FILE");
    // This message stands when no screenshot function is set; a function that is set gets the
    // string to put its own reason in.
    std::string error = "this run draws nothing (use --render offscreen)";
    if (!screenshot || !screenshot(a[0], error)) {
        Fail(line, "screenshot " + a[0] + ": " + error);
        return false;
    }
    return true;
}

std::string ScenarioRunner::Evaluate(const std::string& getter, bool& ok) const {
    ok = false;
    // Cleared before any early return, so the names from an earlier getter cannot affect the next
    // expect.
    lastEnumNames.clear();
    // Splits at the last colon, so an object path may itself contain colons.
    const size_t colon = getter.rfind(':');
    if (colon == std::string::npos) return "<not a getter: " + getter + ">";
    const std::string path = getter.substr(0, colon);
    const std::string what = getter.substr(colon + 1);
    GameObject* go = SceneManager::ActiveScene()->FindByPath(path);
    if (!go) return "<no object " + path + ">";
    // Finds the first component, in the object's order, that has a field of this name; components
    // without type info are passed over. A null component means none has it.
    auto fieldOf = [&](const char* field) -> std::pair<Component*, const FieldInfo*> {
        for (auto& c : go->GetAllComponents()) {
            if (const TypeInfo* t = c->GetTypeInfo()) {
                if (const FieldInfo* f = t->FindField(field)) return {c.get(), f};
            }
        }
        return {nullptr, nullptr};
    };
    if (what == "active") {
        ok = true;
        return go->activeInHierarchy() ? "1" : "0";
    }
    if (what == "text" || what == "value") {
        const char* candidates[] = {"text", nullptr, nullptr};
        if (what == "value") {
            candidates[0] = "isOn";
            candidates[1] = "value";
            candidates[2] = "fillAmount";
        }
        // The order of names decides, before the order of components: for "value", an isOn on any
        // component wins over a value field, and that over a fillAmount.
        for (const char* f : candidates) {
            if (!f) continue;
            auto [comp, field] = fieldOf(f);
            if (comp) {
                ok = true;
                return Format(field->get(comp));
            }
        }
        return "<" + path + " has no " + what + ">";
    }
    // Type.field then .field / [i] steps.
    const size_t dot = what.find('.');
    if (dot == std::string::npos) return "<getter needs Type.field: " + what + ">";
    const std::string typeName = what.substr(0, dot);
    Component* comp = go->GetComponentByTypeName(typeName);
    if (!comp) return "<" + path + " has no " + typeName + ">";
    size_t i = dot + 1;
    // Reads from i up to the next '.' or '[' and leaves i on it. For Mover.path[2].x it first
    // yields "path"; the loop below then takes [2], steps over the dot and calls it again for "x".
    auto readName = [&]() {
        size_t j = i;
        while (j < what.size() && what[j] != '.' && what[j] != '[') ++j;
        std::string n = what.substr(i, j - i);
        i = j;
        return n;
    };
    const std::string fieldName = readName();
    const FieldInfo* field = comp->GetTypeInfo()->FindField(fieldName);
    if (!field) return "<" + typeName + " has no field " + fieldName + ">";
    Json v = field->get(comp);
    while (i < what.size()) {
        if (what[i] == '.') {
            ++i;
            const std::string member = readName();
            if (!v.is_object() || !v.contains(member)) return "<no member " + member + ">";
            // The explicit Json makes a copy first, as the member lives inside the v that is being
            // replaced.
            v = Json(v[member]);
        } else if (what[i] == '[') {
            const size_t close = what.find(']', i);
            size_t index = 0;
            if (close == std::string::npos || !CheckedFromWord(what.substr(i + 1, close - i - 1), index)) {
                return "<bad index in " + what + ">";
            }
            i = close + 1;
            if (!v.is_array() || index >= v.size()) return "<index out of range>";
            v = Json(v[index]);
        } else {
            return "<bad getter " + what + ">";
        }
    }
    ok = true;
    // True only when no step followed the field name, so i still stands at its end. After .x or
    // [2] the value is a part of the field, and the enum's names are not handed on.
    if (!field->enumNames.empty() && i == dot + 1 + fieldName.size()) lastEnumNames = field->enumNames;
    return Format(v);
}

bool ScenarioRunner::Compare(const std::string& actual, const std::string& op, const std::string& expected) {
    if (op == "contains") return actual.find(expected) != std::string::npos;
    double x = 0, y = 0;
    int cmp;
    // Both sides must be numbers to compare as such: 10 > 9 holds, and "1.0" equals "1". If either
    // is not, the order is that of the characters, where "10" comes before "9a". Equality is
    // exact, with no tolerance.
    if (ParseNumber(actual, x) && ParseNumber(expected, y)) {
        cmp = x < y ? -1 : x > y ? 1 : 0;
    } else {
        cmp = actual.compare(expected);
        cmp = cmp < 0 ? -1 : cmp > 0 ? 1 : 0;
    }
    if (op == "==") return cmp == 0;
    if (op == "!=") return cmp != 0;
    if (op == "<") return cmp < 0;
    if (op == "<=") return cmp <= 0;
    if (op == ">") return cmp > 0;
    if (op == ">=") return cmp >= 0;
    return false;
}

int ScenarioRunner::Finish() {
    // Each unexpected error line adds one failure, so a script whose checks all passed can still
    // return 1. One `expect log` text excuses every error line that contains it.
    for (const std::string& l : errorLines) {
        const bool expected =
            std::any_of(expectedLogs.begin(), expectedLogs.end(),
                        [&](const std::string& text) { return l.find(text) != std::string::npos; });
        if (expected) continue;
        ++failed;
        std::printf("FAIL: unexpected error line (an `expect log` names the ones a script provokes): %s\n",
                    l.c_str());
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    std::fflush(stdout);
    return failed == 0 ? 0 : 1;
}

}  // namespace engine

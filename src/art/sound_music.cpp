// Music: recipe parsing into per-bar event lists, then one render per distinct
// (instrument, events) pair, added at every bar that uses it.
//
// Time is counted in steps: sixteen sixteenth notes to a 4/4 bar. A bar is a
// whole number of samples, so bar b starts at exactly b × barLength and a track
// of N bars loops after exactly N × barLength samples.
#include "src/art/sound_music.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "engine/assets/synth_dsp.h"

namespace game {

using namespace engine;

namespace {

using namespace synth;

// Composes a mono music clip from a recipe. BuildMusic runs a Composer, which reads globals, then
// parts, then sections, and finally renders, in that order because each step uses what the earlier
// ones stored. Chords, patterns and melodies become Events measured in steps, with Harmony turning
// scale degrees into MIDI pitches. Render groups the events of a bar into jobs, synthesises equal
// jobs once through RenderLayer into a scratch buffer, and adds the result to the track at the
// bars that share it. Kit holds the finished drum hits and voice settings, and the note cache lets
// repeated notes share samples.
constexpr int StepsPerBar = 16;

// The values index LayerNames, the gains and the play flags, so new entries must be added to the
// tables too. Kick to OpenHat must stay the first five, matching the beat and fill arrays, and
// Crash the sixth, matching the drum samples.
enum Layer : uint8_t { Kick, Snare, Clap, Hat, OpenHat, Crash, Bass, Pad, Arp, Lead, Riser, LayerCount };
const char* const LayerNames[LayerCount] = {"kick", "snare", "clap", "hat", "open", "crash",
                                            "bass", "pad",   "arp",  "lead", "riser"};

/// One note or hit, positioned in steps from the start of its bar.
struct Event {
    // Render compares events by their raw bytes. Four floats leave no padding between them; a
    // member of another size could add padding bytes with stray values and make equal bars look
    // different.
    float step = 0.0f;
    float length = 1.0f;  ///< steps
    float pitch = 0.0f;   ///< MIDI note (unused by drums)
    // Multiplied with the layer's gain when samples are copied, so a soft and a loud note can
    // share one rendering.
    float velocity = 1.0f;
};

struct Chord {
    int degree = 1;  ///< 1..7 in the track's mode
    bool seventh = false;
};

struct Part {
    std::vector<std::vector<Chord>> chords;  ///< per bar: one chord, or several splitting the bar evenly
    std::array<std::string, 5> beat;         ///< kick snare clap hat open, 16 steps each ("" = silent)
    std::array<std::string, 5> fill;         ///< the same for the last bar of a section ("" = use beat)
    // Render looks at the fill patterns only when this is set, and then only in the last bar of a
    // section.
    bool hasFill = false;
    std::string bassline;
    std::string arpeggio;
    std::vector<std::vector<std::string>> melody;  ///< per bar: 8 or 16 tokens
    // Shifts the melody alone, added to the section's octave and the lead voice's own; bass, pad
    // and arpeggio ignore it.
    int octave = 0;
};

struct Section {
    std::string part;
    int bars = 0;
    // Indexed by Layer. The crash entry stays false, because ReadSections refuses that name in the
    // list and uses the separate flag below.
    std::array<bool, LayerCount> play{};
    bool crash = true;
    int octave = 0;
};

enum class Wave : uint8_t { Saw, Pulse, Triangle };

struct Voice {
    // Parsed from the wave name once in ReadVoice, so that rendering compares a small enum and not
    // strings.
    Wave shape = Wave::Saw;
    float gain = 0.3f;
    int octave = 4;
    float cutoff = 2000.0f;
    float width = 0.5f;
    float echo = 0.0f;
    std::string wave = "saw";
    std::string direction = "up";
};

// Semitones above the key note for degrees 1 to 7. Chord quality follows from these numbers, so a
// new mode needs just one more row here and a mention in the error text of ReadGlobals.
const std::map<std::string, std::array<int, 7>>& Modes() {
    static const std::map<std::string, std::array<int, 7>> modes = {
        {"major", {0, 2, 4, 5, 7, 9, 11}},      {"minor", {0, 2, 3, 5, 7, 8, 10}},
        {"dorian", {0, 2, 3, 5, 7, 9, 10}},     {"mixolydian", {0, 2, 4, 5, 7, 9, 10}},
        {"harmonic", {0, 2, 3, 5, 7, 8, 11}},  // harmonic minor: a major V leads home
    };
    return modes;
}

// The index found is the number of semitones above C, and both spellings of a black key give the
// same one: C# and Db are 1. The match is exact, so lower-case names and spellings such as E# are
// refused.
int PitchClass(const std::string& key) {
    static const char* names[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    static const char* flats[] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
    for (int i = 0; i < 12; ++i) {
        if (key == names[i] || key == flats[i]) return i;
    }
    throw SoundRecipeError("'key' " + key + " is not a note name (C, C#, Db, ... B)");
}

/// The track's harmony: scale degrees to MIDI notes.
struct Harmony {
    int root = 0;
    std::array<int, 7> scale{};
    /// Degree d (1-based, any integer: 8 is the octave) above the root of MIDI octave `octave`.
    int Degree(int d, int octave) const {
        const int z = d - 1;
        // Division rounded down, so that degrees below 1 work too. For d = 0, z is -1 and o is -1,
        // which picks scale entry 6, the seventh degree one octave lower; plain integer division
        // would give 0 and a negative index.
        const int o = z >= 0 ? z / 7 : -((-z + 6) / 7);
        // The + 1 follows the MIDI numbering in which C of octave 4 is 60. In A minor, degree 3 at
        // octave 4 is 60 + 9 + 3 = 72.
        return 12 * (octave + 1) + root + scale[static_cast<size_t>(z - o * 7)] + 12 * o;
    }
    /// Chord tones (3 or 4) of `c` with the root in MIDI octave `octave`.
    std::vector<int> Tones(const Chord& c, int octave) const {
        // Takes alternate scale degrees, so the mode decides between major, minor and diminished.
        // In C major at octave 4, degree 2 gives 62, 65, 69, which is D minor; with the seventh,
        // 72 joins them.
        std::vector<int> t = {Degree(c.degree, octave), Degree(c.degree + 2, octave), Degree(c.degree + 4, octave)};
        if (c.seventh) t.push_back(Degree(c.degree + 6, octave));
        return t;
    }
};

// Reads a digit with an optional ':7' after it. Spaces are skipped but not needed, so "45" and "4
// 5" both mean two chords.
std::vector<Chord> ParseChordBar(const std::string& text, const std::string& where) {
    std::vector<Chord> bar;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        if (text[i] < '1' || text[i] > '7') throw SoundRecipeError("'" + where + "': chord '" + text + "' is not a degree 1..7");
        Chord c;
        c.degree = text[i] - '0';
        ++i;
        if (i < text.size() && text[i] == ':') {
            // The length is tested before the character after the colon is read, so text that ends
            // in ':' is reported and not overrun.
            if (i + 1 >= text.size() || text[i + 1] != '7') throw SoundRecipeError("'" + where + "': only ':7' may follow a degree");
            c.seventh = true;
            i += 2;
        }
        bar.push_back(c);
    }
    // The count must divide 16 so that a chord lasts a whole number of steps; three chords are
    // refused. Testing for an empty bar first also avoids a remainder by zero.
    if (bar.empty() || 16 % bar.size() != 0) throw SoundRecipeError("'" + where + "': a bar holds 1, 2 or 4 chords");
    return bar;
}

// Spaces and bar strokes are for the reader's eye and are dropped before counting, so "x... x...
// x... x..." is 16 steps. Later code indexes the result from 0 to 15 without checking, relying on
// the length test here.
std::string Pattern(const nlohmann::json& j, const std::string& where, const char* allowed) {
    if (!j.is_string()) throw SoundRecipeError("'" + where + "' must be a string of 16 steps");
    std::string s;
    for (char c : j.get<std::string>()) {
        if (c == ' ' || c == '|') continue;
        if (!std::strchr(allowed, c)) {
            throw SoundRecipeError("'" + where + "': step '" + std::string(1, c) + "' is not one of \"" + allowed + "\"");
        }
        s += c;
    }
    if (s.size() != StepsPerBar) throw SoundRecipeError("'" + where + "' has " + std::to_string(s.size()) + " steps, not 16");
    return s;
}

/// "5 . 3 5 | 6 ..." into bars of tokens; each bar holds 8 (eighths) or 16 (sixteenths).
std::vector<std::vector<std::string>> ParseMelody(const std::string& text, const std::string& where) {
    // Starts with one bar so the text before the first '|' has a place to go. A '|' at the very
    // end opens another bar with no tokens, which the size check below refuses.
    std::vector<std::vector<std::string>> bars(1);
    std::string token;
    auto flush = [&] {
        if (!token.empty()) bars.back().push_back(token);
        token.clear();
    };
    for (char c : text) {
        if (c == '|') {
            flush();
            bars.emplace_back();
        } else if (c == ' ') {
            flush();
        } else {
            token += c;
        }
    }
    // The last token has no separator behind it and would be lost without this call.
    flush();
    for (size_t b = 0; b < bars.size(); ++b) {
        if (bars[b].size() != 8 && bars[b].size() != 16) {
            throw SoundRecipeError("'" + where + "' bar " + std::to_string(b + 1) + " has " + std::to_string(bars[b].size()) +
                                   " notes, not 8 or 16");
        }
        for (const std::string& t : bars[b]) {
            if (t == "." || t == "_") continue;
            size_t i = 0;
            if (t[i] == 'b' || t[i] == '#') ++i;
            // A lone 'b' or '#' moves i to the end of the token, and the size test then fails
            // before t[i] is read.
            bool ok = i < t.size() && t[i] >= '1' && t[i] <= '7';
            for (size_t k = i + 1; ok && k < t.size(); ++k) ok = t[k] == '\'' || t[k] == ',';
            if (!ok) throw SoundRecipeError("'" + where + "': '" + t + "' is not a note (like 5, b3, 1', 6,) nor . or _");
        }
    }
    return bars;
}

/// MIDI pitch of a melody token in `octave`.
int TokenPitch(const std::string& t, const Harmony& h, int octave) {
    // Relies on ParseMelody having checked the token, and takes notes alone; MelodyEvents handles
    // '.' and '_' itself. In C major at octave 4, "b3'" is 64 - 1 + 12 = 75.
    size_t i = 0;
    int shift = 0;
    if (t[0] == 'b') shift = -1, i = 1;
    if (t[0] == '#') shift = 1, i = 1;
    int p = h.Degree(t[i] - '0', octave) + shift;
    for (size_t k = i + 1; k < t.size(); ++k) p += t[k] == '\'' ? 12 : -12;
    return p;
}

/// All the sounds of one track, rendered once: drum one-shots and instrument settings.
struct Kit {
    float rate = 22050.0f;
    std::array<std::vector<float>, 6> drums;  ///< Kick .. Crash
    std::array<float, LayerCount> gain{};
    Voice bass, pad, arp, lead;
};

std::vector<float> MakeDrum(Layer which, float rate, Prng& rng, float tune) {
    // Seconds, indexed by Layer from Kick to Crash, so the order must match the enum.
    const float lengths[] = {0.42f, 0.3f, 0.35f, 0.07f, 0.35f, 1.3f};
    std::vector<float> s(static_cast<size_t>(lengths[which] * rate), 0.0f);
    const int n = static_cast<int>(s.size());
    Svf f;
    Oscillator o;
    switch (which) {
    case Kick: {
        // A sine dropping from ~160 Hz to the kit's pitch, a touch of drive and a soft click.
        Decay env(1.0f, 0.11f, rate), sweep(2.4f, 0.03f, rate), beater(0.5f, 0.0012f, rate);
        OnePole click;
        click.Set(3000.0f, rate);
        const int clickEnd = static_cast<int>(0.01f * rate);  // the beater's tick has died away by then
        const float attack = 1.0f / (0.001f * rate);
        for (int i = 0; i < n; ++i) {
            const float hz = tune * (1.0f + sweep.Next());
            // The ramp starts at 0 and reaches 1 after a millisecond, so the hit does not begin
            // with a jump that would be heard as a click.
            const float a = std::min(1.0f, static_cast<float>(i) * attack);
            const float c = i < clickEnd ? click.Process(rng.Bipolar()) * beater.Next() * std::min(1.0f, 4.0f * a) : 0.0f;
            s[i] = Saturate(1.6f * env.Next() * a * o.Sine(hz / rate)) * 0.9f + c;
        }
        break;
    }
    case Snare: {
        f.Set(3200.0f, 0.6f, rate);
        Decay body(0.65f, 0.05f, rate), bend(0.4f, 0.01f, rate), rattle(0.9f, 0.075f, rate), crack(0.25f, 0.02f, rate);
        const float attack = 1.0f / (0.0007f * rate);
        for (int i = 0; i < n; ++i) {
            f.Process(rng.Bipolar());
            // The snare's tone is tied to the kick's pitch: with the default 50 Hz it settles
            // towards 180 Hz, so changing kickPitch retunes both drums.
            const float tone = body.Next() * o.Sine(tune * 3.6f * (1.0f + bend.Next()) / rate);
            s[i] = (tone + rattle.Next() * f.band + crack.Next() * f.high) * std::min(1.0f, static_cast<float>(i) * attack);
        }
        break;
    }
    case Clap: {
        // Three quick claps 11 ms apart, then the room.
        f.Set(1300.0f, 1.4f, rate);
        // At 22050 Hz this is 242 samples, so the bursts restart at samples 0, 242 and 484, and
        // the room decay joins in at 484 with the third.
        const int gap = static_cast<int>(0.011f * rate);
        const int roomStart = 2 * gap;
        const float burstK = std::exp(-1.0f / (0.003f * rate));
        Decay room(0.8f, 0.07f, rate);
        float burst = 0.0f;
        const float attack = 1.0f / (0.0007f * rate);
        for (int i = 0; i < n; ++i) {
            f.Process(rng.Bipolar());
            if (i < 3 * gap && i % gap == 0) burst = 1.0f;
            const float r = i >= roomStart ? room.Next() : 0.0f;
            s[i] = (burst + r) * f.band * 1.4f * std::min(1.0f, static_cast<float>(i) * attack);
            burst = i < 3 * gap ? burst * burstK : 0.0f;
        }
        break;
    }
    case Hat:
    case OpenHat:
    case Crash: {
        // Six detuned square partials (a metallic cluster) plus noise, high-passed.
        const float ratios[] = {2.0f, 3.0f, 4.16f, 5.43f, 6.79f, 8.21f};
        std::array<Oscillator, 6> m{};
        // Random starting phases keep the six squares from switching in step at the first sample.
        // These draws also advance the generator shared with the other drums.
        for (auto& x : m) x.phase = rng.Unit();
        f.Set(which == Crash ? 4200.0f : 6500.0f, 0.7f, rate);
        // Hat, open hat and crash share this synthesis and differ in decay time, filter frequency
        // and the crash's extra splash.
        Decay env(1.0f, which == Hat ? 0.018f : which == OpenHat ? 0.11f : 0.4f, rate);
        Decay splash(which == Crash ? 0.4f : 0.0f, 0.05f, rate);  // the crash's bright first hit
        const float attack = 1.0f / (0.0005f * rate);
        for (int i = 0; i < n; ++i) {
            float metal = 0.0f;
            for (int k = 0; k < 6; ++k) {
                // Plain squares: their aliasing only adds to the noise a cymbal is made of.
                Oscillator& x = m[static_cast<size_t>(k)];
                metal += x.phase < 0.5f ? 1.0f : -1.0f;
                x.Step(std::min(0.45f, 320.0f * ratios[k] / rate));
            }
            f.Process(0.25f * metal + 1.2f * rng.Bipolar());
            const float e = which == Crash ? (splash.Next() + 0.6f) * env.Next() : env.Next();
            s[i] = e * f.high * std::min(1.0f, static_cast<float>(i) * attack);
        }
        break;
    }
    default:
        break;
    }
    // Every one-shot ends in silence.
    const int fade = std::min(n / 4, static_cast<int>(0.02f * rate));
    for (int i = 0; i < fade; ++i) s[static_cast<size_t>(n - 1 - i)] *= static_cast<float>(i) / fade;
    return s;
}

class Composer {
public:
    // Keeps a reference to the recipe, which must outlive the Composer; the name is copied.
    Composer(SoundRecipe& recipe, const std::string& trackName) : r(recipe), name(trackName) {}

    std::shared_ptr<AudioClip> Build() {
        // Rate, bar length and harmony come first. Sections are checked against the parts already
        // read, and the check for unread keys must wait until the three readers have finished.
        ReadGlobals();
        ReadParts();
        ReadSections();
        r.CheckAllRead();
        Render();
        // Moves the samples out, and the readers append to their containers, so a Composer is good
        // for one Build.
        return std::make_shared<AudioClip>(name, std::move(track), 1, static_cast<int>(kit.rate));
    }

private:
    SoundRecipe& r;
    std::string name;
    Harmony harmony;
    Kit kit;
    float bpm = 120.0f;
    float swing = 0.0f;
    bool loop = true;
    float peak = 0.89f;
    // Drives the drum noise and, through a second generator, the riser; ReadGlobals replaces this
    // starting value.
    uint64_t seed = 1;
    int barLength = 0;
    std::map<std::string, Part> parts;
    std::vector<Section> sections;
    std::vector<float> track;
    /// Rendered notes by (instrument, pitch in cents, held samples); lives for one track.
    mutable std::map<std::tuple<int, int, int>, std::vector<float>> noteCache;

    // The caller supplies gain, octave and cutoff defaults that suit the instrument; the remaining
    // knobs have the same defaults for the four voices.
    void ReadVoice(const char* key, Voice& v, float gain, int octave, float cutoff) {
        SoundRecipe c = r.Child(key);
        v.gain = c.Number("gain", gain, 0.0f, 2.0f);
        v.octave = c.Integer("octave", octave, 0, 8);
        v.cutoff = c.Number("cutoff", cutoff, 100.0f, 10000.0f);
        v.width = c.Number("width", 0.5f, 0.05f, 0.95f);
        v.echo = c.Number("echo", 0.0f, 0.0f, 0.8f);
        v.wave = c.Text("wave", "saw");
        if (v.wave == "saw") v.shape = Wave::Saw;
        else if (v.wave == "pulse") v.shape = Wave::Pulse;
        else if (v.wave == "triangle") v.shape = Wave::Triangle;
        else throw SoundRecipeError("'" + c.Where("wave") + "' must be saw, pulse or triangle");
        v.direction = c.Text("direction", "up");
        if (v.direction != "up" && v.direction != "updown" && v.direction != "down") {
            throw SoundRecipeError("'" + c.Where("direction") + "' must be up, down or updown");
        }
        c.CheckAllRead();
    }

    void ReadGlobals() {
        bpm = r.Number("bpm", 120.0f, 60.0f, 200.0f);
        swing = r.Number("swing", 0.0f, 0.0f, 0.5f);
        peak = r.Number("peak", 0.89f, 0.1f, 1.0f);
        kit.rate = static_cast<float>(r.Integer("rate", 22050, 8000, 48000));
        // A value that is not a boolean gives false here without calling get, and the next line
        // then refuses it.
        loop = r.Has("loop") ? r.Value("loop").is_boolean() && r.Value("loop").get<bool>() : true;
        if (r.Has("loop") && !r.Value("loop").is_boolean()) throw SoundRecipeError("'loop' must be true or false");
        // Without a seed in the recipe, the track's name supplies one, so the same name gives the
        // same noise. The mask keeps the hash within 31 bits, the non-negative range of the int
        // being read.
        seed = static_cast<uint64_t>(r.Integer("seed", static_cast<int>(HashText(name.c_str()) & 0x7fffffff), 0, 0x7fffffff));
        harmony.root = PitchClass(r.RequiredText("key"));
        const std::string mode = r.Text("mode", "major");
        auto m = Modes().find(mode);
        if (m == Modes().end()) throw SoundRecipeError("'mode' " + mode + " is not major, minor, dorian, mixolydian or harmonic");
        harmony.scale = m->second;
        // Four beats last 240 / bpm seconds: 44100 samples at 120 bpm and 22050 Hz. Rounding to a
        // whole number once, here, keeps later bars from drifting, since their positions are
        // multiples of it.
        barLength = static_cast<int>(std::lround(kit.rate * 240.0f / bpm));

        SoundRecipe drums = r.Child("drums");
        const float tune = drums.Number("kickPitch", 50.0f, 30.0f, 120.0f);
        const float defaults[] = {0.75f, 0.9f, 0.7f, 0.3f, 0.25f, 0.15f};
        for (int d = Kick; d <= Crash; ++d) kit.gain[static_cast<size_t>(d)] = drums.Number(LayerNames[d], defaults[d], 0.0f, 2.0f);
        drums.CheckAllRead();
        // One generator runs through the six drums in order. Changing how many numbers one of them
        // draws, or its length, therefore changes the noise of those after it.
        Prng rng(seed);
        for (int d = Kick; d <= Crash; ++d) kit.drums[static_cast<size_t>(d)] = MakeDrum(static_cast<Layer>(d), kit.rate, rng, tune);

        ReadVoice("bass", kit.bass, 0.5f, 2, 900.0f);
        ReadVoice("pad", kit.pad, 0.16f, 4, 1400.0f);
        ReadVoice("arp", kit.arp, 0.14f, 5, 2600.0f);
        ReadVoice("lead", kit.lead, 0.3f, 4, 3200.0f);
        kit.gain[Bass] = kit.bass.gain;
        kit.gain[Pad] = kit.pad.gain;
        kit.gain[Arp] = kit.arp.gain;
        kit.gain[Lead] = kit.lead.gain;
        kit.gain[Riser] = r.Number("riser", 0.12f, 0.0f, 1.0f);
    }

    void ReadBeat(SoundRecipe& p, const char* key, std::array<std::string, 5>& beat) {
        SoundRecipe b = p.Child(key);
        for (int d = Kick; d <= OpenHat; ++d) {
            // A drum that is not mentioned keeps its empty pattern. In a beat that means silence;
            // in a fill, Render falls back to the beat's pattern for that drum.
            if (b.Has(LayerNames[d])) beat[static_cast<size_t>(d)] = Pattern(b.Value(LayerNames[d]), b.Where(LayerNames[d]), "xXg.");
        }
        b.CheckAllRead();
    }

    void ReadParts() {
        const nlohmann::json& j = r.Value("parts");
        if (!j.is_object() || j.empty()) throw SoundRecipeError("'parts' must be an object of named parts");
        for (auto it = j.begin(); it != j.end(); ++it) {
            // The path goes into error messages, so a bad field is reported with the name of its
            // part.
            SoundRecipe p(it.value(), "parts." + it.key());
            Part part;
            const nlohmann::json& chords = p.Value("chords");
            if (!chords.is_array() || chords.empty()) throw SoundRecipeError("'" + p.Where("chords") + "' must be a non-empty array");
            for (const auto& c : chords) {
                if (!c.is_string()) throw SoundRecipeError("'" + p.Where("chords") + "' holds strings like \"1\", \"4 5\", \"2:7\"");
                part.chords.push_back(ParseChordBar(c.get<std::string>(), p.Where("chords")));
            }
            ReadBeat(p, "beat", part.beat);
            part.hasFill = p.Has("fill");
            ReadBeat(p, "fill", part.fill);
            // Letters choose the chord tone: r root, o octave, f fifth, t third, l the fifth
            // below; the capitals R and O are accented. A '.' holds the previous note and '_' is a
            // rest, unlike drum patterns, where '.' is silence.
            if (p.Has("bassline")) part.bassline = Pattern(p.Value("bassline"), p.Where("bassline"), "rRoOftl._");
            if (p.Has("arpeggio")) part.arpeggio = Pattern(p.Value("arpeggio"), p.Where("arpeggio"), "xX._");
            // The key is tested first because ParseMelody refuses a text without notes. A part
            // without a melody keeps an empty list, which MelodyEvents takes as silence.
            if (p.Has("melody")) part.melody = ParseMelody(p.Text("melody", ""), p.Where("melody"));
            part.octave = p.Integer("octave", 0, -3, 3);
            p.CheckAllRead();
            parts[it.key()] = std::move(part);
        }
    }

    void ReadSections() {
        const nlohmann::json& j = r.Value("sections");
        if (!j.is_array() || j.empty()) throw SoundRecipeError("'sections' must be a non-empty array");
        for (size_t i = 0; i < j.size(); ++i) {
            SoundRecipe s(j[i], "sections[" + std::to_string(i) + "]");
            Section sec;
            sec.part = s.RequiredText("part");
            // Render fetches the part with at() and counts on this check, so a wrong name is
            // reported here with its place in the recipe.
            if (!parts.count(sec.part)) throw SoundRecipeError("'" + s.Where("part") + "' names no part: " + sec.part);
            sec.bars = s.Integer("bars", 8, 1, 64);
            sec.crash = !s.Has("crash") || (s.Value("crash").is_boolean() && s.Value("crash").get<bool>());
            sec.octave = s.Integer("octave", 0, -3, 3);
            const nlohmann::json& play = s.Value("play");
            if (!play.is_array()) throw SoundRecipeError("'" + s.Where("play") + "' must be an array of instrument names");
            for (const auto& p : play) {
                const std::string n = p.is_string() ? p.get<std::string>() : "";
                const auto* found = std::find_if(std::begin(LayerNames), std::end(LayerNames), [&](const char* l) { return n == l; });
                // The crash is a valid layer name but is rejected here, because it sounds once at
                // the start of a section under its own key and not as a pattern.
                if (found == std::end(LayerNames) || n == "crash") {
                    throw SoundRecipeError("'" + s.Where("play") + "': '" + n +
                                           "' is not kick, snare, clap, hat, open, bass, pad, arp, lead or riser");
                }
                sec.play[static_cast<size_t>(found - std::begin(LayerNames))] = true;
            }
            s.CheckAllRead();
            sections.push_back(sec);
        }
    }

    // --- events ---------------------------------------------------------------

    static const Chord& ChordAt(const std::vector<Chord>& bar, float step) {
        // With four chords in the bar, step 6 gives 6 × 4 / 16 = 1.5 and so chord 1. The minimum
        // keeps a step at or past the bar's end on the last chord.
        const size_t i = std::min(bar.size() - 1, static_cast<size_t>(step * static_cast<float>(bar.size()) / StepsPerBar));
        return bar[i];
    }

    /// Runs of a 16-step pattern: each non-hold, non-rest step starts a note lasting until the next event or rest.
    template <typename Fn>
    static void ForEachNote(const std::string& pattern, Fn&& fn) {
        for (int s = 0; s < StepsPerBar; ++s) {
            const char c = pattern[static_cast<size_t>(s)];
            // The loop still walks over the dots a note has consumed and skips them here. In
            // "r..._.o." the r starts at 0 for 4 steps and the o at 6 for 2. A dot at the start of
            // a bar holds nothing, so notes do not run on from the bar before.
            if (c == '.' || c == '_') continue;
            int len = 1;
            while (s + len < StepsPerBar && pattern[static_cast<size_t>(s + len)] == '.') ++len;
            fn(s, len, c);
        }
    }

    std::vector<Event> DrumEvents(const std::string& pattern) const {
        std::vector<Event> ev;
        // The test for an empty pattern comes with the loop condition, since a drum without a
        // pattern has no characters to index.
        for (int s = 0; s < StepsPerBar && !pattern.empty(); ++s) {
            const char c = pattern[static_cast<size_t>(s)];
            if (c == 'x') ev.push_back({static_cast<float>(s), 1, 0, 0.8f});
            if (c == 'X') ev.push_back({static_cast<float>(s), 1, 0, 1.0f});
            if (c == 'g') ev.push_back({static_cast<float>(s), 1, 0, 0.35f});
        }
        return ev;
    }

    std::vector<Event> BassEvents(const Part& p, const std::vector<Chord>& chords) const {
        std::vector<Event> ev;
        if (p.bassline.empty()) return ev;
        ForEachNote(p.bassline, [&](int s, int len, char c) {
            const Chord& ch = ChordAt(chords, static_cast<float>(s));
            // The loop below only folds downwards, because degrees from 1 up cannot fall under the
            // octave's C. In A major at octave 2, degree 3 gives 49, which reaches the limit 48
            // and becomes 37.
            int root = harmony.Degree(ch.degree, kit.bass.octave);
            while (root >= 12 * (kit.bass.octave + 1) + 12) root -= 12;  // keep the root in the bass octave
            int pitch = root;
            // Lower-casing lets an accented letter share its case; the accent returns as velocity
            // further down. The letter r takes the default and stays on the root.
            switch (std::tolower(c)) {
            case 'o': pitch = root + 12; break;
            // Measures the fifth inside the scale, so it fits the mode: on degree 7 of a major key
            // it is 6 semitones and not 7. The octave 4 cancels out in the subtraction.
            case 'f': pitch = root + (harmony.Degree(ch.degree + 4, 4) - harmony.Degree(ch.degree, 4)); break;
            case 't': pitch = root + (harmony.Degree(ch.degree + 2, 4) - harmony.Degree(ch.degree, 4)); break;
            case 'l': pitch = root + (harmony.Degree(ch.degree + 4, 4) - harmony.Degree(ch.degree, 4)) - 12; break;
            default: break;
            }
            ev.push_back({static_cast<float>(s), static_cast<float>(len), static_cast<float>(pitch), std::isupper(c) ? 1.0f : 0.8f});
        });
        return ev;
    }

    std::vector<Event> PadEvents(const std::vector<Chord>& chords) const {
        std::vector<Event> ev;
        const float span = static_cast<float>(StepsPerBar) / static_cast<float>(chords.size());
        // For octave 4 this is 57, so chord tones are folded into 57 to 68. In C major, degree 4
        // has tones 65, 69, 72 and sounds as 65, 57, 60, which keeps neighbouring chords close
        // together instead of leaping with their roots.
        const int low = 12 * (kit.pad.octave + 1) - 3;  // voice every chord within one octave from here
        for (size_t i = 0; i < chords.size(); ++i) {
            for (int t : harmony.Tones(chords[i], kit.pad.octave)) {
                int p = low + ((t - low) % 12 + 12) % 12;
                ev.push_back({span * static_cast<float>(i), span, static_cast<float>(p), 1.0f});
            }
        }
        return ev;
    }

    std::vector<Event> ArpEvents(const Part& p, const std::vector<Chord>& chords) const {
        std::vector<Event> ev;
        if (p.arpeggio.empty()) return ev;
        // Counts notes, not steps, and starts again in each bar. Bars with the same pattern and
        // chords therefore get identical events and can share a rendering.
        int index = 0;
        ForEachNote(p.arpeggio, [&](int s, int len, char c) {
            std::vector<int> tones = harmony.Tones(ChordAt(chords, static_cast<float>(s)), kit.arp.octave);
            const int n = static_cast<int>(tones.size());
            // The run covers the chord tones over two octaves. Going up and down, the top and
            // bottom are played once per cycle: with 3 tones the cycle is 10, and positions run 0
            // to 5, then 4, 3, 2, 1.
            const int cycle = kit.arp.direction == "updown" ? 4 * n - 2 : 2 * n;
            int k = index % cycle;
            if (kit.arp.direction == "updown" && k >= 2 * n) k = cycle - k;
            if (kit.arp.direction == "down") k = 2 * n - 1 - k;
            // The remainder picks the chord tone and the quotient the octave: with 3 tones,
            // position 4 is the second tone, 12 semitones up.
            const int pitch = tones[static_cast<size_t>(k % n)] + 12 * (k / n);
            ev.push_back({static_cast<float>(s), static_cast<float>(len), static_cast<float>(pitch), c == 'X' ? 1.0f : 0.75f});
            ++index;
        });
        return ev;
    }

    /// The melody of one section, as notes assigned to the bar they start in (a held note may run on into later bars).
    std::vector<std::vector<Event>> MelodyEvents(const Part& p, const Section& sec) const {
        std::vector<std::vector<Event>> bars(static_cast<size_t>(sec.bars));
        if (p.melody.empty()) return bars;
        const int octave = kit.lead.octave + p.octave + sec.octave;
        // Points at the sounding note inside its bar's list. It is cleared before anything is
        // pushed to a list, and the outer vector keeps its size, so the pointer is not left
        // dangling by a reallocation.
        Event* open = nullptr;
        for (int b = 0; b < sec.bars; ++b) {
            // A melody shorter than the section repeats, and it starts from its first bar again in
            // each section.
            const auto& tokens = p.melody[static_cast<size_t>(b) % p.melody.size()];
            const float per = static_cast<float>(StepsPerBar) / static_cast<float>(tokens.size());
            for (size_t i = 0; i < tokens.size(); ++i) {
                const std::string& t = tokens[i];
                if (t == ".") {
                    // Lengthens the open note, also across a bar line, where it stays in the list
                    // of the bar it began in. With no open note, as after '_', the dot is silent.
                    if (open) open->length += per;
                    continue;
                }
                open = nullptr;
                if (t == "_") continue;
                bars[static_cast<size_t>(b)].push_back({per * static_cast<float>(i), per, static_cast<float>(TokenPitch(t, harmony, octave)), 0.85f});
                open = &bars[static_cast<size_t>(b)].back();
            }
        }
        return bars;
    }

    // --- rendering ------------------------------------------------------------

    /// Sample offset of a step position (may exceed one bar), with swing on the off-beat eighths.
    float StepSample(float step) const {
        // Swing stretches the first half of a beat and squeezes the second. At 0.5, step 2 moves
        // to 3 while steps 0 and 4 stay put, so beats and bar lines remain on the grid.
        const float beat = std::floor(step / 4.0f);
        const float p = step - beat * 4.0f;
        const float warped = p <= 2.0f ? p * (1.0f + swing) : 2.0f * (1.0f + swing) + (p - 2.0f) * (1.0f - swing);
        return (beat * 4.0f + warped) * static_cast<float>(barLength) / StepsPerBar;
    }

    /// Adds one instrument's events, scaled by its gain, into `buf` (long enough); returns the samples used.
    /// `dry` is scratch for the lead's echoes.
    size_t RenderLayer(Layer layer, const std::vector<Event>& events, std::vector<float>& buf, std::vector<float>& dry) const {
        const float gain = kit.gain[layer];
        size_t used = 0;
        const float rate = kit.rate;
        // A note's samples depend only on its instrument, pitch and held length, so each
        // distinct note is synthesised once per track and then copied (scaled by velocity).
        auto note = [&](const Event& e, float attack, float release, auto&& sample) {
            const int start = static_cast<int>(StepSample(e.step));
            // Held length rounded to 16 samples (0.7 ms at 22 kHz): equal notes at different
            // places in the bar share one rendering despite the bar's fractional step length.
            const int held = (static_cast<int>(StepSample(e.step + e.length) - StepSample(e.step)) + 8) / 16 * 16;
            const int rel = static_cast<int>(release * rate);
            // Velocity and gain are left out because they are applied while copying. Anything else
            // that a sample function takes from its event must appear in this key, or different
            // notes would share one sound.
            const auto key = std::make_tuple(static_cast<int>(layer), static_cast<int>(std::lround(e.pitch * 100.0f)), held);
            auto it = noteCache.find(key);
            if (it == noteCache.end()) {
                std::vector<float> s(static_cast<size_t>(held + rel));
                const float hz = NoteHz(e.pitch);
                // Linear attack ramp, then full level while held, then a linear release.
                const int att = std::max(1, std::min(held, static_cast<int>(attack * rate)));
                const float up = 1.0f / static_cast<float>(att), down = 1.0f / static_cast<float>(std::max(rel, 1));
                int n = 0;
                // The sample function advances oscillators and filters as it goes, so these three
                // loops must call it once per n, in rising order and without gaps.
                for (; n < att; ++n) s[static_cast<size_t>(n)] = static_cast<float>(n) * up * sample(n, hz);
                for (; n < held; ++n) s[static_cast<size_t>(n)] = sample(n, hz);
                const float level = held > att ? 1.0f : static_cast<float>(att) * up;
                for (; n < held + rel; ++n) s[static_cast<size_t>(n)] = level * (1.0f - static_cast<float>(n - held) * down) * sample(n, hz);
                it = noteCache.emplace(key, std::move(s)).first;
            }
            const std::vector<float>& s = it->second;
            // Cuts a note that would run past the scratch buffer, such as one held over many bars.
            const size_t n = std::min(s.size(), buf.size() - static_cast<size_t>(start));
            AddScaled(buf.data() + start, s.data(), n, e.velocity * gain);
            // The furthest sample written so far. Render relies on it both for how much to mix and
            // for how much to clear, so each branch that writes to the buffer must raise it.
            used = std::max(used, static_cast<size_t>(start) + n);
        };
        switch (layer) {
        case Kick:
        case Snare:
        case Clap:
        case Hat:
        case OpenHat:
        case Crash: {
            const std::vector<float>& s = kit.drums[layer];
            for (const Event& e : events) {
                const size_t start = static_cast<size_t>(StepSample(e.step));
                const size_t n = std::min(s.size(), buf.size() - start);
                AddScaled(buf.data() + start, s.data(), n, e.velocity * gain);
                used = std::max(used, start + n);
            }
            break;
        }
        case Bass:
            for (const Event& e : events) {
                Oscillator saw, sub;
                Svf f;
                note(e, 0.004f, 0.04f, [&](int n, float hz) SYNTH_INLINE {
                    // The filter is retuned in blocks to save work. The block test passes at n =
                    // 0, so the filter is set before its first sample.
                    if (n % 32 == 0) {
                        const float t = static_cast<float>(n) / rate;
                        // The cutoff falls from 1.85 to 0.45 times the setting: about 1665 Hz down
                        // to 405 Hz for the default 900.
                        f.Set(kit.bass.cutoff * (0.45f + 1.4f * std::exp(-t / 0.07f)), 1.3f, rate);
                    }
                    f.Process(saw.Saw(hz / rate));
                    // The sine runs at the note's own pitch and bypasses the filter, so the
                    // fundamental stays firm while the saw closes down.
                    return 0.75f * f.low + 0.5f * sub.Sine(hz / rate);
                });
            }
            break;
        case Pad:
            for (const Event& e : events) {
                Oscillator a, b;
                b.phase = 0.5f;
                OnePole lp1, lp2;
                lp1.Set(kit.pad.cutoff, rate);
                lp2.Set(kit.pad.cutoff, rate);
                float wobble = 1.0f;
                note(e, 0.12f, 0.35f, [&](int n, float hz) SYNTH_INLINE {
                    // The note's pitch shifts the phase of the drift, so chord tones do not waver
                    // together. That is compatible with the cache because pitch is part of its
                    // key.
                    if (n % 32 == 0) wobble = 1.0f + 0.0025f * SineCycle(0.7f * static_cast<float>(n) / rate + e.pitch * 0.1f);
                    const float x = a.Saw(hz * 1.004f * wobble / rate) + b.Saw(hz * 0.996f / rate);
                    return 0.5f * lp2.Process(lp1.Process(x));
                });
            }
            break;
        case Arp:
            for (const Event& e : events) {
                Oscillator o;
                Svf f;
                const float k = std::exp(-1.0f / (0.16f * rate));
                float decay = 1.0f;
                const bool pulse = kit.arp.shape == Wave::Pulse;
                note(e, 0.002f, 0.06f, [&](int n, float hz) SYNTH_INLINE {
                    if (n % 32 == 0) {
                        const float t = static_cast<float>(n) / rate;
                        f.Set(kit.arp.cutoff * (0.3f + 1.2f * std::exp(-t / 0.05f)), 1.0f, rate);
                    }
                    f.Process(pulse ? o.Pulse(hz / rate, kit.arp.width) : o.Saw(hz / rate));
                    // The level falls from the first sample on, even while the note is held, which
                    // gives a plucked sound.
                    decay *= k;
                    return f.low * decay;
                });
            }
            break;
        case Lead: {
            for (const Event& e : events) {
                Oscillator a, b;
                Svf f;
                f.Set(kit.lead.cutoff, 0.8f, rate);
                const Wave shape = kit.lead.shape;
                const float width = kit.lead.width;
                const float k = std::exp(-1.0f / (0.12f * rate));
                float accent = 0.2f;  // a little extra on the attack, fading
                float dt = 0.0f;
                note(e, 0.006f, 0.07f, [&](int n, float hz) SYNTH_INLINE {
                    if (n % 16 == 0) {
                        // Delayed vibrato, updated every 16 samples (0.7 ms): smooth enough, far cheaper.
                        const float t = static_cast<float>(n) / rate;
                        // Vibrato waits 0.18 s and grows to its full 0.5 % by 0.43 s, so short
                        // notes stay straight.
                        const float vib = 1.0f + (t > 0.18f ? 0.005f * std::min(1.0f, (t - 0.18f) * 4.0f) * SineCycle(5.2f * t) : 0.0f);
                        dt = hz * vib / rate;
                    }
                    float x;
                    if (shape == Wave::Pulse) x = a.Pulse(dt, width) + 0.35f * b.Saw(dt * 1.005f);
                    else if (shape == Wave::Triangle) x = 1.4f * a.Triangle(dt) + 0.2f * b.Pulse(dt * 2.0f, 0.5f);
                    else x = a.Saw(dt) + 0.5f * b.Saw(dt * 1.006f);
                    f.Process(x);
                    accent *= k;
                    return f.low * (0.8f + accent);
                });
            }
            if (kit.lead.echo > 0.0f && used > 0) {
                // Dotted-eighth echoes (three steps apart), two taps, both fed from the dry notes.
                // The lead renders alone in its buffer, so everything in it up to `used` is dry.
                const size_t d = static_cast<size_t>(StepSample(3.0f));
                const size_t end = std::min(buf.size(), used + 2 * d);
                // The echoes are added to the buffer they come from. Reading from this copy stops
                // the first echo from being picked up by the second.
                std::copy(buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(used), dry.begin());
                AddScaled(buf.data() + d, dry.data(), std::min(used, buf.size() - d), kit.lead.echo);
                // The second echo is weaker by the echo amount again and a further fifth: an echo
                // of 0.5 gives taps of 0.5 and 0.2.
                AddScaled(buf.data() + 2 * d, dry.data(), std::min(used, buf.size() - 2 * d), kit.lead.echo * kit.lead.echo * 0.8f);
                used = end;
            }
            break;
        }
        case Riser: {
            Svf f;
            // A generator of its own, started afresh on each call, makes the riser come out the
            // same whatever was rendered before it.
            Prng rng(seed ^ 0x5157u);
            // Lasts one bar whatever its event says. The event serves to keep the riser in the
            // job's list and key.
            const size_t n = std::min(buf.size(), static_cast<size_t>(barLength));
            for (size_t i = 0; i < n; ++i) {
                const float u = static_cast<float>(i) / static_cast<float>(n);
                if (i % 16 == 0) f.Set(300.0f + 5000.0f * u * u, 1.5f, rate);
                f.Process(rng.Bipolar());
                const float fade = std::min(1.0f, static_cast<float>(n - i) / (0.01f * rate));
                // The cube keeps the noise faint for most of the bar, at an eighth of its level
                // halfway, and the short fade stops it from ending in a click.
                buf[i] += gain * f.band * u * u * u * fade;
            }
            used = std::max(used, n);
            break;
        }
        default:
            break;
        }
        return used;
    }

    void Render() {
        // A job is what one bar needs from one group of instruments: the drums (with
        // the crash and the riser), the harmony (bass, pad, arpeggio) or the lead (alone,
        // for its echoes). Its key is the exact bytes of its events, so equal bars render
        // once and are copied.
        struct Job {
            std::vector<std::pair<Layer, std::vector<Event>>> parts;
            std::vector<int> bars;
        };
        std::map<std::string, Job> jobs;
        using Group = std::vector<std::pair<Layer, std::vector<Event>>>;
        auto add = [&](Group group, int bar) {
            // Silent layers are dropped before the key is made, so a bar with an instrument
            // resting matches one where it is not playing. A bar left with nothing makes no job.
            std::erase_if(group, [](const auto& p) { return p.second.empty(); });
            if (group.empty()) return;
            std::string key;
            for (const auto& [layer, events] : group) {
                // The layer and the event count go in front of the events, so a kick pattern and
                // an equal clap pattern do not share a key.
                key += static_cast<char>(layer);
                key += std::to_string(events.size());
                key.append(reinterpret_cast<const char*>(events.data()), events.size() * sizeof(Event));
            }
            Job& job = jobs[key];
            // An empty bar list marks a new job. The events are moved in only then, after the key
            // has been built from them.
            if (job.bars.empty()) job.parts = std::move(group);
            job.bars.push_back(bar);
        };

        // Counts through the whole track, while i restarts in each section; i selects chords and
        // fills, and bar places the sound.
        int bar = 0;
        for (const Section& sec : sections) {
            const Part& p = parts.at(sec.part);
            // Built for the whole section at once, since a held note can run over a bar line.
            // Notes do not carry on into the next section.
            const auto melody = MelodyEvents(p, sec);
            for (int i = 0; i < sec.bars; ++i, ++bar) {
                const auto& chords = p.chords[static_cast<size_t>(i) % p.chords.size()];
                const bool fillBar = p.hasFill && i == sec.bars - 1;
                Group drums, harmony;
                for (int d = Kick; d <= OpenHat; ++d) {
                    if (!sec.play[static_cast<size_t>(d)]) continue;
                    // The fallback works drum by drum, so a fill that gives just a snare pattern
                    // leaves the kick and hats on their usual beat.
                    const std::string& pat = fillBar && !p.fill[static_cast<size_t>(d)].empty() ? p.fill[static_cast<size_t>(d)] : p.beat[static_cast<size_t>(d)];
                    drums.emplace_back(static_cast<Layer>(d), DrumEvents(pat));
                }
                if (i == 0 && sec.crash) drums.emplace_back(Crash, std::vector<Event>{Event{0, 1, 0, 1.0f}});
                // Placed in the last bar of its section, so that it builds up to the start of the
                // next.
                if (sec.play[Riser] && i == sec.bars - 1) drums.emplace_back(Riser, std::vector<Event>{Event{0, 16, 0, 1.0f}});
                if (sec.play[Bass]) harmony.emplace_back(Bass, BassEvents(p, chords));
                if (sec.play[Pad]) harmony.emplace_back(Pad, PadEvents(chords));
                if (sec.play[Arp]) harmony.emplace_back(Arp, ArpEvents(p, chords));
                add(std::move(drums), bar);
                add(std::move(harmony), bar);
                if (sec.play[Lead]) add(Group{{Lead, melody[static_cast<size_t>(i)]}}, bar);
            }
        }
        const size_t bars = static_cast<size_t>(bar);
        const size_t length = bars * static_cast<size_t>(barLength);
        const size_t tail = static_cast<size_t>(2.0f * kit.rate);  // longest ring-out: crash, pad release, echoes
        // A looping track is exactly its bars long, so that it repeats in time; sounds that run
        // past the end are wrapped round. A one-shot gets extra room and is trimmed further down.
        track.assign(loop ? length : length + tail, 0.0f);
        std::vector<float> buf(static_cast<size_t>(barLength) * 3 + tail, 0.0f), dry(buf.size());
        size_t dirty = 0;  // the scratch is zero past what the last render used
        for (auto& [key, job] : jobs) {
            std::fill(buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(dirty), 0.0f);
            size_t used = 0;
            // The layers of a job add into one buffer, and the longest decides how much is used.
            // The lead must stay alone in its job, because its echo step copies the whole used
            // range.
            for (const auto& [layer, events] : job.parts) used = std::max(used, RenderLayer(layer, events, buf, dry));
            dirty = used;
            const float g = 1.0f;
            for (int b : job.bars) {
                const size_t at = static_cast<size_t>(b) * static_cast<size_t>(barLength);
                if (loop) {
                    // What runs past the end of the track lands at its start.
                    size_t i = 0, pos = at % length;
                    while (i < used) {
                        // Copies up to the end of the track, then goes on from its start. With a
                        // track of 44100 samples and 60000 used at bar 0, it copies 44100 and then
                        // 15900; a very long sound can go round more than once.
                        const size_t n = std::min(used - i, length - pos);
                        AddScaled(track.data() + pos, buf.data() + i, n, g);
                        i += n;
                        pos = 0;
                    }
                } else {
                    const size_t n = std::min(used, track.size() - at);
                    AddScaled(track.data() + at, buf.data(), n, g);
                }
            }
        }
        // The mix's offset goes first, so that what fades out below ends at true silence
        // (a mean taken off after the fade would leave the end standing at that offset).
        double sum = 0.0;
        // Summed in double because a track has a great many samples, and a float total would lose
        // small values.
        for (float x : track) sum += x;
        const float mean = track.empty() ? 0.0f : static_cast<float>(sum / static_cast<double>(track.size()));
        for (float& x : track) x -= mean;
        if (!loop) {
            // A one-shot tune ends where its ring-out falls below -60 dB of its peak.
            float top = 0.0f;
            for (float x : track) top = std::max(top, std::fabs(x));
            // Trimming stops at the last bar's end, so a quiet final bar keeps its full length.
            size_t end = track.size();
            while (end > length && std::fabs(track[end - 1]) < top * 0.001f) --end;
            track.resize(std::min(track.size(), end + static_cast<size_t>(0.02f * kit.rate)));
            // The end dies away to silence rather than stopping: the last second (or
            // the whole ring-out after the last bar, when longer) fades out.
            const size_t fade = std::min(track.size(), std::max(track.size() - std::min(length, track.size()),
                                                                static_cast<size_t>(kit.rate)));
            // Counts backwards from the last sample, which becomes 0. With 88200 samples of bars,
            // 100000 in total and a rate of 22050, the ring-out of 11800 is under a second, so the
            // fade takes 22050 samples and reaches into the last bar.
            for (size_t i = 0; i < fade; ++i) {
                const float u = static_cast<float>(i) / static_cast<float>(fade);  // 0 at the very end
                track[track.size() - 1 - i] *= u * u;
            }
        }
        // Comes last because the offset removal and the fade above both change the peak.
        NormalizePeak(track, peak);
    }
};

}  // namespace

// The Composer is a temporary, so the note cache and scratch data are gone once the clip is
// returned.
std::shared_ptr<AudioClip> BuildMusic(SoundRecipe& recipe, const std::string& name) { return Composer(recipe, name).Build(); }

}  // namespace game

// Sound effects: each generator writes mono float samples at the recipe's rate
// (44.1 kHz by default) and the result is peak-normalised, so every clip stays
// inside [-1, 1] whatever the knobs say.
#include "src/art/sound_effects.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/assets/synth_dsp.h"

namespace game {

using namespace engine;

namespace {

using namespace synth;

struct Context {
    float rate;
    Prng rng;
    std::vector<float> out;
    Context(float sampleRate, uint64_t seed, float seconds)
        : rate(sampleRate), rng(seed), out(static_cast<size_t>(seconds * sampleRate), 0.0f) {}
    int Frames() const { return static_cast<int>(out.size()); }
    float Time(int i) const { return static_cast<float>(i) / rate; }
};

/// A decaying sine partial with an optional glide: amp·e^(−t/decay), from `hz`·(1+glide) towards `hz`.
void AddPartial(Context& c, float start, float hz, float amp, float decay, float glide = 0.0f, float glideTime = 0.02f) {
    if (glide == 0.0f) {
        // Fixed pitch: a decaying complex rotor, two multiplies a sample instead of a table lookup.
        const int first = static_cast<int>(start * c.rate);
        const float w = TwoPi * hz / c.rate;
        const float damp = std::exp(-1.0f / (decay * c.rate));
        const float cr = damp * std::cos(w), ci = damp * std::sin(w);
        float re = amp, im = 0.0f;
        const int attack = static_cast<int>(0.0008f * c.rate) + 1;
        for (int i = first, n = 0; i < c.Frames() && re * re + im * im > 1e-10f; ++i, ++n) {
            const float a = n < attack ? static_cast<float>(n) / attack : 1.0f;
            c.out[i] += a * im;
            const float nr = re * cr - im * ci;
            im = re * ci + im * cr;
            re = nr;
        }
        return;
    }
    Oscillator osc;
    const int first = static_cast<int>(start * c.rate);
    const float k = std::exp(-1.0f / (decay * c.rate));
    const float g = std::exp(-1.0f / (glideTime * c.rate));
    float env = amp, bend = glide;
    const int attack = static_cast<int>(0.0008f * c.rate) + 1;  // under a millisecond: no click, still a hit
    for (int i = first, n = 0; i < c.Frames() && env > 1e-5f; ++i, ++n) {
        const float a = n < attack ? static_cast<float>(n) / attack : 1.0f;
        c.out[i] += env * a * osc.Sine(hz * (1.0f + bend) / c.rate);
        env *= k;
        bend *= g;
    }
}

/// Filtered noise burst: band-pass at `hz`, amplitude decaying with `decay`.
void AddNoise(Context& c, float start, float hz, float q, float amp, float decay, bool highPass = false) {
    Svf f;
    f.Set(hz, q, c.rate);
    const int first = static_cast<int>(start * c.rate);
    const float k = std::exp(-1.0f / (decay * c.rate));
    float env = amp;
    for (int i = first; i < c.Frames() && env > 1e-5f; ++i) {
        f.Process(c.rng.Bipolar());
        c.out[i] += env * (highPass ? f.high : f.band);
        env *= k;
    }
}

/// Ball on a wooden court: a low thump that drops in pitch, the ball's hollow
/// air-cavity ring (~950 Hz and its upper modes), a rubbery wobble and the
/// short knock of the planks.
void Bounce(Context& c, SoundRecipe& r) {
    const float pitch = r.Number("pitch", 1.0f, 0.5f, 2.0f);
    const float body = r.Number("body", 1.0f, 0.3f, 3.0f);
    const float ring = r.Number("ring", 1.0f, 0.0f, 3.0f);
    AddPartial(c, 0.0f, 68.0f * pitch, 1.0f, 0.06f * body, 1.3f, 0.012f);         // thump
    // Harmonics of the thump carry it on small phone speakers, which lose the fundamental.
    AddPartial(c, 0.0f, 136.0f * pitch, 0.45f, 0.03f * body, 0.8f, 0.01f);
    AddPartial(c, 0.0f, 205.0f * pitch, 0.18f, 0.02f * body, 0.6f, 0.01f);
    const float cavity = 950.0f * pitch * c.rng.Range(0.97f, 1.03f);
    AddPartial(c, 0.002f, cavity, 0.16f * ring, 0.075f, -0.015f, 0.05f);            // hollow ring, settling up
    AddPartial(c, 0.002f, cavity * 1.62f, 0.07f * ring, 0.05f, -0.01f, 0.05f);
    AddPartial(c, 0.002f, cavity * 2.27f, 0.035f * ring, 0.045f);
    AddPartial(c, 0.0f, 410.0f * pitch, 0.3f, 0.018f);                             // plank body
    AddNoise(c, 0.0f, 2400.0f, 1.1f, 0.55f, 0.0035f);                              // contact knock
    AddNoise(c, 0.0f, 700.0f, 0.8f, 0.35f, 0.012f);
    for (float& s : c.out) s = Saturate(s * 1.3f);  // a little rubber squash on the peak
}

/// Steel rim: inharmonic ring modes (in-plane bending ratios of a hoop), each
/// doubled with a slightly detuned twin so it shimmers, a bright strike and a
/// low clunk from the mount.
void Ring(Context& c, SoundRecipe& r) {
    const float pitch = r.Number("pitch", 1.0f, 0.5f, 2.0f);
    const float decay = r.Number("decay", 1.0f, 0.2f, 4.0f);
    const float bright = r.Number("brightness", 1.0f, 0.2f, 2.0f);
    const float ratios[] = {1.0f, 2.83f, 5.42f, 8.88f, 12.9f};
    const float amps[] = {1.0f, 0.75f, 0.5f, 0.32f, 0.18f};
    const float decays[] = {0.22f, 0.17f, 0.11f, 0.07f, 0.045f};
    const float base = 610.0f * pitch;
    for (int k = 0; k < 5; ++k) {
        const float hz = base * ratios[k] * c.rng.Range(0.985f, 1.015f);
        if (hz > c.rate * 0.45f) continue;
        const float a = amps[k] * (k == 0 ? 1.0f : std::pow(bright, static_cast<float>(k) * 0.5f)) * 0.5f;
        AddPartial(c, 0.0f, hz, a, decays[k] * decay);
        AddPartial(c, 0.0f, hz * (1.0f + 0.0035f * (k + 1)), a * 0.6f, decays[k] * decay * 0.8f);
    }
    AddNoise(c, 0.0f, 5000.0f, 0.7f, 0.5f * bright, 0.004f, true);  // strike
    AddPartial(c, 0.0f, 165.0f * pitch, 0.35f, 0.045f, 0.4f, 0.01f);   // clunk
}

/// Net swish: band-passed noise sweeping up as the ball passes, grainy where
/// the cords brush the ball, with a fast attack and a short tail.
void Swish(Context& c, SoundRecipe& r) {
    const float center = r.Number("center", 3200.0f, 500.0f, 9000.0f);
    const float sweep = r.Number("sweep", 1.6f, 0.5f, 4.0f);
    const float attack = r.Number("attack", 0.025f, 0.002f, 0.2f);
    const float grain = r.Number("grain", 0.5f, 0.0f, 1.0f);
    Svf bright, bright2, air;
    OnePole texture;
    texture.Set(45.0f, c.rate);
    const int n = c.Frames();
    const float total = static_cast<float>(n) / c.rate;
    const float tailTime = (total - attack) * 0.32f;
    for (int i = 0; i < n; ++i) {
        const float t = c.Time(i);
        const float u = t / total;
        if (i % 32 == 0) {
            const float hz = center * (0.65f + (sweep - 0.65f) * u * (2.0f - u) * 0.5f);
            bright.Set(hz, 0.9f, c.rate);
            bright2.Set(hz * 1.15f, 0.9f, c.rate);
            air.Set(center * 0.28f * (0.8f + 0.4f * u), 0.7f, c.rate);
        }
        const float noise = c.rng.Bipolar();
        bright.Process(noise);
        bright2.Process(bright.band);  // two band-passes in series: soft skirts, no hiss above the band
        air.Process(noise);
        const float rough = texture.Process(c.rng.Bipolar()) * 9.0f;  // slow random wobble of the cords
        const float g = std::max(0.0f, 1.0f - grain + grain * (0.55f + rough));
        float env;
        if (t < attack) {
            const float a = t / attack;
            env = a * a * (3.0f - 2.0f * a);
        } else {
            env = std::exp(-(t - attack) / tailTime);
        }
        const float fade = std::min(1.0f, (total - t) / 0.02f);  // reach silence exactly at the end
        c.out[i] = env * fade * g * (1.6f * bright2.band + 0.45f * air.band);
    }
    // A noise burst's peaks stand far above its body, and the body is what the
    // ear hears: a soft saturation brings the body up, so the scoring swish
    // leads the bounces instead of trailing them by 7 dB.
    const float drive = r.Number("drive", 2.5f, 1.0f, 10.0f);
    float top = 0.0f;
    for (float s : c.out) top = std::max(top, std::fabs(s));
    if (top > 0.0f) {
        for (float& s : c.out) s = std::tanh(drive * s / top);
    }
}

/// Perfect dunk: a rising arpeggio of bright bell tones (phase modulation with a
/// decaying index), then a spray of high sparkles on the chord's notes.
void Chime(Context& c, SoundRecipe& r) {
    std::vector<float> notes = {72, 76, 79, 84, 88};
    if (r.Has("notes")) {
        const nlohmann::json& j = r.Value("notes");
        if (!j.is_array() || j.empty()) throw SoundRecipeError("'" + r.Where("notes") + "' must be a non-empty array");
        notes.clear();
        for (const auto& v : j) {
            if (!v.is_number() || v.get<double>() < 24 || v.get<double>() > 120) {
                throw SoundRecipeError("'" + r.Where("notes") + "' holds MIDI note numbers in [24, 120]");
            }
            notes.push_back(v.get<float>());
        }
    }
    const float spacing = r.Number("spacing", 0.07f, 0.01f, 0.5f);
    const float sparkle = r.Number("sparkle", 1.0f, 0.0f, 3.0f);
    for (size_t k = 0; k < notes.size(); ++k) {
        const float start = spacing * static_cast<float>(k);
        const bool last = k + 1 == notes.size();
        const float hz = NoteHz(notes[k]);
        const float decay = last ? 0.32f : 0.2f;
        Oscillator car, mod;
        const int first = static_cast<int>(start * c.rate);
        const float kAmp = std::exp(-1.0f / (decay * c.rate));
        const float kIdx = std::exp(-1.0f / (0.08f * c.rate));
        float env = last ? 0.9f : 0.7f, index = 1.2f;
        for (int i = first, n = 0; i < c.Frames() && env > 1e-5f; ++i, ++n) {
            const float a = n < 88 ? static_cast<float>(n) / 88.0f : 1.0f;
            mod.Step(2.0f * hz / c.rate);
            const float pm = index * SineCycle(mod.phase) * (1.0f / TwoPi);
            car.Step(hz / c.rate);
            c.out[i] += env * a * (SineCycle(car.phase + pm) + 0.25f * SineCycle(car.phase * 2.0f));
            env *= kAmp;
            index *= kIdx;
        }
    }
    const int sparks = static_cast<int>(16 * sparkle);
    const float total = static_cast<float>(c.Frames()) / c.rate;
    for (int s = 0; s < sparks; ++s) {
        const float start = c.rng.Range(spacing * 1.5f, total * 0.8f);
        const float note = notes[static_cast<size_t>(c.rng.Below(static_cast<int>(notes.size())))] + 24.0f;
        const float hz = std::min(NoteHz(note), c.rate * 0.4f);
        AddPartial(c, start, hz, c.rng.Range(0.05f, 0.12f) * (1.0f - start / total), c.rng.Range(0.03f, 0.07f));
    }
    // Fade the last 30 ms so the clip ends in silence.
    const int fade = static_cast<int>(0.03f * c.rate);
    for (int i = 0; i < fade && i < c.Frames(); ++i) c.out[c.Frames() - 1 - i] *= static_cast<float>(i) / fade;
}

/// One brass note: two detuned saws through a low-pass whose envelope opens on the attack.
void Brass(Context& c, float start, float length, float midi, float amp) {
    const float hz = NoteHz(midi);
    Oscillator a, b;
    b.phase = 0.37f;
    Svf f;
    const int first = static_cast<int>(start * c.rate);
    const int held = static_cast<int>(length * c.rate);
    const int release = static_cast<int>(0.18f * c.rate);
    float dt = 0.0f, bloom = 0.25f;
    const float k = std::exp(-1.0f / (0.1f * c.rate));
    for (int n = 0; n < held + release && first + n < c.Frames(); ++n) {
        const float t = static_cast<float>(n) / c.rate;
        if (n % 16 == 0) {
            const float vib = t > 0.25f ? 1.0f + 0.004f * SineCycle(5.5f * t) * std::min(1.0f, (t - 0.25f) * 3.0f) : 1.0f;
            f.Set(700.0f + 2600.0f * std::exp(-t / 0.09f) + 900.0f * std::min(1.0f, t * 8.0f), 0.9f, c.rate);
            dt = hz * vib / c.rate;
        }
        f.Process(a.Saw(dt * 1.003f) + b.Saw(dt * 0.997f));
        bloom *= k;
        float env = std::min(1.0f, t / 0.018f) * (0.75f + bloom);
        if (n >= held) env *= 1.0f - static_cast<float>(n - held) / release;
        c.out[first + n] += amp * env * f.low;
    }
}

/// Level fanfare: a brass triplet pickup into a held major chord, timpani and a cymbal.
void Fanfare(Context& c, SoundRecipe& r) {
    const float root = r.Number("root", 60.0f, 36.0f, 84.0f);
    const float beat = r.Number("pickup", 0.13f, 0.05f, 0.4f);
    for (int k = 0; k < 3; ++k) {
        Brass(c, beat * k, beat * 0.75f, root + 7.0f, 0.5f);
        Brass(c, beat * k, beat * 0.75f, root + 4.0f, 0.3f);
    }
    const float hit = beat * 3.0f;
    const float total = static_cast<float>(c.Frames()) / c.rate;
    const float hold = std::max(0.2f, total - hit - 0.3f);
    for (float n : {0.0f, 4.0f, 7.0f, 12.0f}) Brass(c, hit, hold, root + n, n == 12.0f ? 0.55f : 0.35f);
    Brass(c, hit, hold, root - 12.0f, 0.4f);
    // The top voice steps up to the ninth and resolves: a short flourish over the chord.
    Brass(c, hit + 0.35f, 0.14f, root + 14.0f, 0.3f);
    Brass(c, hit + 0.5f, hold - 0.5f, root + 16.0f, 0.35f);
    AddPartial(c, hit, NoteHz(root - 24.0f), 0.9f, 0.35f, 0.5f, 0.03f);  // timpani
    AddNoise(c, hit, 6000.0f, 0.6f, 0.14f, 0.3f, true);                  // cymbal
    const int fade = static_cast<int>(0.05f * c.rate);
    for (int i = 0; i < fade && i < c.Frames(); ++i) c.out[c.Frames() - 1 - i] *= static_cast<float>(i) / fade;
}

/// Soft UI click: a short woody tick, two damped sines and a breath of noise.
void Click(Context& c, SoundRecipe& r) {
    const float pitch = r.Number("pitch", 1.0f, 0.3f, 3.0f);
    AddPartial(c, 0.0f, 1250.0f * pitch, 0.7f, 0.006f);
    AddPartial(c, 0.0f, 2900.0f * pitch, 0.25f, 0.0025f);
    AddNoise(c, 0.0f, 4000.0f, 0.7f, 0.25f, 0.0015f);
}

}  // namespace

const std::vector<std::string>& EffectTypes() {
    static const std::vector<std::string> types{"bounce", "ring", "swish", "chime", "fanfare", "click"};
    return types;
}

std::shared_ptr<AudioClip> BuildEffect(SoundRecipe& r, const std::string& name, const std::string& type) {
    struct Defaults {
        const char* type;
        float length, peak;
    };
    static const Defaults defaults[] = {{"bounce", 0.35f, 0.55f}, {"ring", 0.75f, 0.85f}, {"swish", 0.45f, 0.95f},
                                        {"chime", 0.85f, 0.85f}, {"fanfare", 1.5f, 0.9f}, {"click", 0.05f, 0.6f}};
    Defaults d{"", 0.5f, 0.9f};
    for (const auto& e : defaults) {
        if (type == e.type) d = e;
    }
    const int rate = r.Integer("rate", 44100, 8000, 96000);
    const float length = r.Number("length", d.length, 0.01f, 10.0f);
    const float peak = r.Number("peak", d.peak, 0.05f, 1.0f);
    const auto seed = static_cast<uint64_t>(r.Integer("seed", static_cast<int>(HashText(name.c_str()) & 0x7fffffff), 0, 0x7fffffff));
    Context c(static_cast<float>(rate), seed, length);
    if (type == "bounce") Bounce(c, r);
    else if (type == "ring") Ring(c, r);
    else if (type == "swish") Swish(c, r);
    else if (type == "chime") Chime(c, r);
    else if (type == "fanfare") Fanfare(c, r);
    else if (type == "click") Click(c, r);
    else throw SoundRecipeError("unknown effect type '" + type + "'");
    r.CheckAllRead();
    // Every effect ends in silence, whatever its partials still ring.
    const int fade = std::min(c.Frames() / 8, static_cast<int>(0.05f * c.rate));
    for (int i = 0; i < fade; ++i) c.out[static_cast<size_t>(c.Frames() - 1 - i)] *= static_cast<float>(i) / fade;
    NormalizePeak(c.out, peak);
    return std::make_shared<AudioClip>(name, std::move(c.out), 1, rate);
}

}  // namespace game

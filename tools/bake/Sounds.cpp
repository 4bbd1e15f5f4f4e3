// The baked sounds: a looping water spray, the jet's hiss on clean and on dirty surfaces, a chime for
// an object snapping clean, interface blips, a fanfare and a short music loop, all synthesised at
// 44.1 kHz into 16-bit mono PCM.
#include <algorithm>
#include <cmath>
#include <functional>

#include "Bake.hpp"
#include "Random.hpp"

namespace jw::bake {
namespace {

constexpr int kRate = 44100;
constexpr float kTau = 6.28318530717958647692f;

float Seconds(size_t sample) {
    return static_cast<float>(sample) / kRate;
}
size_t Samples(float seconds) {
    return static_cast<size_t>(std::lround(seconds * kRate));
}

// Frequency of a note counted in semitones from A4 (440 Hz).
float Note(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

// Attack then exponential decay, reaching exactly zero at `length` so a note never clicks off.
float Envelope(float t, float length, float attack, float decay) {
    if (t < 0 || t >= length) return 0;
    const float rise = std::min(1.0f, t / attack);
    const float fall = std::exp(-t * decay);
    const float end = std::min(1.0f, (length - t) / 0.01f);
    return rise * fall * end;
}

// A bright tone: a few odd and even harmonics on top of the fundamental.
float Tone(float phase, int harmonics) {
    float sum = 0;
    for (int h = 1; h <= harmonics; ++h)
        sum += std::sin(phase * static_cast<float>(h)) / static_cast<float>(h);
    return sum;
}

// Adds a note into a buffer; the tail wraps around to the start when `wrap` is set, for loops.
void AddNote(std::vector<float>& out, float start, float length, float frequency, float volume, int harmonics,
             float decay, bool wrap) {
    const size_t first = Samples(start), count = Samples(length);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = first + i;
        if (!wrap && at >= out.size()) break;
        const float t = Seconds(i);
        out[at % out.size()] +=
            volume * Envelope(t, length, 0.005f, decay) * Tone(kTau * frequency * t, harmonics);
    }
}

// The signal scaled so that its loudest sample reaches `peak` of full scale.
std::vector<int16_t> Normalised(const std::vector<float>& signal, float peak) {
    float loudest = 1e-6f;
    for (float s : signal) loudest = std::max(loudest, std::abs(s));
    std::vector<int16_t> samples;
    samples.reserve(signal.size());
    for (float s : signal)
        samples.push_back(static_cast<int16_t>(std::lround(s / loudest * peak * 32767.0f)));
    return samples;
}

Asset Wav(const std::string& name, std::vector<float> signal, float peak) {
    const std::vector<int16_t> samples = Normalised(signal, peak);
    Asset asset{"sounds/" + name + ".wav", "sound", EncodeWav(samples, kRate, 1), {}};
    asset.facts["seconds"] = {Seconds(samples.size())};
    return asset;
}

// The music is the one long sound, most of the sounds' download as PCM; Vorbis at this quality keeps
// it indistinguishable at a ninth of the size. The short effects and the noise loops stay PCM: they
// are small, and a loop heard over and over is where a lossy seam would show.
Asset Ogg(const std::string& name, std::vector<float> signal, float peak) {
    const std::vector<int16_t> samples = Normalised(signal, peak);
    Asset asset{"sounds/" + name + ".ogg", "sound", EncodeOgg(samples, kRate, 1, 0.6f), {}};
    asset.facts["seconds"] = {Seconds(samples.size())};
    return asset;
}

// Band-limited noise with a slow surge. The filters run twice round the loop and only the second lap is
// kept: their state then carries across the loop point, so the end flows into the start with no click.
std::vector<float> WaterSpray() {
    const size_t n = Samples(2.0f);
    std::vector<float> white(n);
    Rng rng(201);
    for (float& s : white) s = rng.Range(-1, 1);
    std::vector<float> out(n);
    float low = 0, lower = 0, hiss = 0;
    for (size_t i = 0; i < 2 * n; ++i) {
        const float x = white[i % n];
        low += 0.35f * (x - low);
        lower += 0.04f * (low - lower);
        hiss += 0.9f * (x - hiss);
        // 3 Hz and 7 Hz whole cycles fit the 2 s loop exactly.
        const float t = Seconds(i % n);
        const float surge = 0.8f + 0.12f * std::sin(kTau * 3 * t) + 0.08f * std::sin(kTau * 7 * t);
        if (i >= n) out[i - n] = surge * ((low - lower) + 0.25f * (x - hiss));
    }
    return out;
}

// The jet where it lands, as a seamless 2 s loop (the filters run two laps, as for the spray). On a
// clean surface or in the air: a bright hiss. On dirt: the hiss drops and a low rumble with a quick
// grainy flutter joins it, the sound of grit being scoured off.
std::vector<float> JetLoop(bool scouring) {
    const size_t n = Samples(2.0f);
    std::vector<float> white(n);
    Rng rng(scouring ? 307 : 305);
    for (float& s : white) s = rng.Range(-1, 1);
    std::vector<float> out(n);
    float smooth = 0, low = 0, lower = 0;
    for (size_t i = 0; i < 2 * n; ++i) {
        const float x = white[i % n];
        smooth += 0.55f * (x - smooth);
        low += 0.08f * (x - low);
        lower += 0.015f * (low - lower);
        const float t = Seconds(i % n);
        const float hiss = x - smooth;  // the top of the band
        float s = 0.6f * hiss + 0.35f * smooth;
        if (scouring) {
            // 23 Hz flutter and 5 Hz surge: whole cycles in 2 s, so the loop point is seamless.
            const float flutter = 0.65f + 0.35f * std::sin(kTau * 23 * t);
            const float surge = 0.85f + 0.15f * std::sin(kTau * 5 * t);
            s = surge * (0.3f * hiss + flutter * (0.9f * (low - lower) + 0.4f * smooth));
        }
        if (i >= n) out[i - n] = s;
    }
    return out;
}

// A bright two-note bell: the object has snapped clean.
std::vector<float> CleanChime() {
    std::vector<float> out(Samples(1.1f), 0.0f);
    AddNote(out, 0.0f, 1.0f, Note(15), 0.5f, 3, 4.5f, false);   // C6
    AddNote(out, 0.09f, 1.0f, Note(22), 0.45f, 3, 4.0f, false);  // G6
    AddNote(out, 0.09f, 1.0f, Note(34), 0.12f, 1, 6.0f, false);  // a high shimmer over it
    return out;
}

// C major arpeggio rising to a held top C.
std::vector<float> Fanfare() {
    std::vector<float> out(Samples(1.4f), 0.0f);
    const int notes[] = {3, 7, 10, 15};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        const float start = 0.12f * static_cast<float>(i);
        const float length = i == 3 ? 1.4f - start : 0.3f;
        AddNote(out, start, length, Note(notes[i]), 0.5f, 5, i == 3 ? 2.5f : 6.0f, false);
        AddNote(out, start, length, Note(notes[i] - 12), 0.25f, 3, i == 3 ? 2.5f : 6.0f, false);
    }
    return out;
}

std::vector<float> Click() {
    std::vector<float> out(Samples(0.03f));
    Rng rng(202);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        out[i] = Envelope(t, 0.03f, 0.0005f, 180) * (std::sin(kTau * 1800 * t) + 0.3f * rng.Range(-1, 1));
    }
    return out;
}

// Two quick rising notes, B5 then E6.
std::vector<float> Coin() {
    std::vector<float> out(Samples(0.4f), 0.0f);
    AddNote(out, 0.0f, 0.08f, Note(14), 0.5f, 7, 4, false);
    AddNote(out, 0.07f, 0.33f, Note(19), 0.5f, 7, 9, false);
    return out;
}

// Four bars at 120 beats a minute over C, Am, F and G: a bass note on every beat and an arpeggio on
// the eighths. Tails wrap round the 8 s buffer, so the loop point is seamless.
std::vector<float> MusicLoop() {
    std::vector<float> out(Samples(8.0f), 0.0f);
    const int roots[4] = {-9, -12, -16, -14};  // C4 A3 F3 G3
    const int chords[4][3] = {{0, 4, 7}, {0, 3, 7}, {0, 4, 7}, {0, 4, 7}};
    for (int bar = 0; bar < 4; ++bar) {
        for (int beat = 0; beat < 4; ++beat) {
            const float start = 2.0f * static_cast<float>(bar) + 0.5f * static_cast<float>(beat);
            AddNote(out, start, 0.45f, Note(roots[bar] - 12), 0.5f, 3, 3, true);
            for (int half = 0; half < 2; ++half) {
                const int step = (beat * 2 + half) % 4;
                const int interval = step == 3 ? 12 : chords[bar][step];
                AddNote(out, start + 0.25f * static_cast<float>(half), 0.4f, Note(roots[bar] + 12 + interval),
                        0.22f, 4, 6, true);
            }
        }
    }
    return out;
}

}  // namespace

std::vector<Job> SoundJobs() {
    return {
        [] { return Wav("water_spray_loop", WaterSpray(), 0.6f); },
        [] { return Wav("jet_hiss_loop", JetLoop(false), 0.5f); },
        [] { return Wav("jet_scour_loop", JetLoop(true), 0.6f); },
        [] { return Wav("clean_chime", CleanChime(), 0.75f); },
        [] { return Wav("fanfare", Fanfare(), 0.8f); },
        [] { return Wav("click", Click(), 0.7f); },
        [] { return Wav("coin", Coin(), 0.7f); },
        [] { return Ogg("music_loop", MusicLoop(), 0.7f); },
    };
}

}  // namespace jw::bake

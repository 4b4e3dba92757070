#include "synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace verelta::tunes {

namespace {

constexpr double fs = sample_rate;
constexpr double pi = std::numbers::pi;
constexpr double middle_c = 261.6256;
// Where a ringing sound counts as over: -80 dB below where it started.
constexpr double silence = 1e-4;
const double silence_time_constants = std::log(1 / silence);

struct Mix {
    std::vector<double> left;
    std::vector<double> right;

    void reach(std::size_t frames) {
        if (left.size() < frames) {
            left.resize(frames);
            right.resize(frames);
        }
    }
};

struct PanGains {
    double left;
    double right;
};

// Constant power: a sound keeps its loudness as it moves across.
PanGains pan_gains(double pan) {
    double theta = (std::clamp(pan, -1.0, 1.0) + 1) * pi / 4;
    return {std::cos(theta), std::sin(theta)};
}

std::size_t samples_of(double seconds) {
    return static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * fs));
}

// A smooth attack over `attack` samples, full level while the key is held, then an exponential
// release with the time constant `release` (in samples).
std::vector<double> key_envelope(std::size_t length, std::size_t attack, std::size_t gate, double release) {
    std::vector<double> env(length);
    double fall = std::exp(-1 / std::max(release, 1.0));
    double level = 1;
    for (std::size_t t = 0; t < length; ++t) {
        double rise =
            t < attack ? 0.5 - 0.5 * std::cos(pi * static_cast<double>(t) / static_cast<double>(attack)) : 1;
        if (t >= gate) level *= fall;
        env[t] = rise * level;
    }
    return env;
}

// Deterministic noise, so that a tune renders the same every time.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

    double next() { // uniform in [-1, 1)
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) / static_cast<double>(1ull << 52) - 1;
    }

private:
    std::uint64_t state_;
};

struct NoteJob {
    const Voice& voice;
    double frequency;
    double velocity;
    std::size_t start; // sample
    std::size_t gate;  // samples the key is held
    std::uint64_t seed;
};

// Additive voices: a handful of sine partials, each with its own level, decay and place in the stereo
// field, under one key envelope.
struct Partial {
    double ratio;
    double amp;
    double decay; // seconds at middle C to fall by 1/e; 0 holds while the key is down
    double pan;   // added to the voice's pan
};

struct Additive {
    std::vector<Partial> partials;
    double attack;    // seconds
    double release;   // time constant in seconds after the key is let go
    double key_track; // higher notes ring shorter by (middle C / f) ^ key_track
};

Additive pad_partials() {
    Additive pad{{}, 0.9, 1.0, 0};
    // two slightly detuned sets of soft harmonics, one to each side, so the pad breathes
    for (int n = 1; n <= 8; ++n) {
        double amp = 0.5 / std::pow(n, 1.6);
        pad.partials.push_back({n * 0.9972, amp, 0, -0.6});
        pad.partials.push_back({n * 1.0028, amp, 0, 0.6});
    }
    return pad;
}

const Additive& additive(Instrument instrument) {
    static const Additive epiano{{{1.0, 0.60, 2.8, -0.15},
                                  {1.0035, 0.25, 2.4, 0.35},
                                  {2.0, 0.22, 1.3, 0},
                                  {3.0, 0.08, 0.7, 0.1},
                                  {4.0, 0.04, 0.45, -0.1},
                                  {7.1, 0.05, 0.06, 0}},
                                 0.004,
                                 0.25,
                                 0.5};
    // A cast bell: the hum an octave down, the minor-third tierce that makes a bell sound like one,
    // and a few inharmonic upper partials that die away first.
    static const Additive bell{{{0.5, 0.30, 7.0, -0.2},
                                {0.5017, 0.18, 7.0, 0.2},
                                {1.0, 0.30, 5.0, 0.1},
                                {1.183, 0.26, 3.5, -0.1},
                                {1.506, 0.12, 2.5, 0.2},
                                {2.0, 0.24, 3.0, -0.25},
                                {2.0031, 0.10, 2.6, 0.25},
                                {2.514, 0.08, 1.6, 0.3},
                                {2.662, 0.07, 1.4, -0.3},
                                {3.011, 0.09, 1.2, 0.1},
                                {4.166, 0.05, 0.8, 0},
                                {5.433, 0.04, 0.5, 0},
                                {6.796, 0.03, 0.35, 0},
                                {8.1, 0.03, 0.05, 0}},
                               0.002,
                               6.0,
                               0.35};
    // A struck metal bar: the modes of a free bar, plus a soft octave for sweetness.
    static const Additive chime{{{1.0, 0.60, 1.8, 0},
                                 {2.0, 0.10, 1.0, 0.15},
                                 {2.756, 0.20, 0.5, 0.2},
                                 {5.404, 0.12, 0.18, -0.2},
                                 {8.933, 0.06, 0.08, 0}},
                                0.0015,
                                1.0,
                                0.4};
    static const Additive pad = pad_partials();
    static const Additive bass{
        {{1.0, 0.80, 4.0, 0}, {2.0, 0.20, 1.5, 0}, {3.0, 0.06, 0.6, 0}}, 0.012, 0.2, 0.3};
    static const Additive tick{
        {{1.0, 0.70, 0.012, 0}, {2.03, 0.25, 0.007, 0}, {3.7, 0.12, 0.004, 0}}, 0.0008, 0.02, 0};
    switch (instrument) {
    case Instrument::EPiano:
        return epiano;
    case Instrument::Bell:
        return bell;
    case Instrument::Chime:
        return chime;
    case Instrument::Pad:
        return pad;
    case Instrument::Bass:
        return bass;
    case Instrument::Tick:
        return tick;
    case Instrument::Pluck:
    case Instrument::Breath:
        break;
    }
    throw std::logic_error("not an additive instrument");
}

// The partials of one note, side by side, so that the processor advances them together.
struct Oscillators {
    std::vector<double> re, im, step_cos, step_sin, amp, fall, left, right;
    std::vector<std::size_t> end;
};

void render_additive(const Additive& instrument, const NoteJob& job, Mix& mix) {
    double loudness = job.velocity * job.voice.volume;
    if (loudness <= 0) return;
    double track = std::pow(middle_c / job.frequency, instrument.key_track) * job.voice.decay;

    struct Sounding {
        const Partial* partial;
        double amp;
        std::size_t end;
    };
    std::vector<Sounding> sounding;
    std::size_t attack = std::max<std::size_t>(1, samples_of(instrument.attack));
    for (const Partial& p : instrument.partials) {
        if (job.frequency * p.ratio > 0.45 * fs) continue;
        // softer notes are darker
        double amp = p.amp * loudness * (p.ratio > 1.5 ? std::sqrt(job.velocity) : 1);
        // a quiet partial falls below hearing sooner than the note as a whole
        double headroom = std::log(std::max(amp / (silence * loudness), 1.0));
        std::size_t end = job.gate + samples_of(instrument.release * headroom);
        if (p.decay > 0) end = std::min(end, samples_of(p.decay * track * headroom));
        sounding.push_back({&p, amp, std::max(end, attack + 1)});
    }
    if (sounding.empty()) return;
    // longest first, so that those still sounding are always the first few
    std::sort(sounding.begin(), sounding.end(),
              [](const Sounding& a, const Sounding& b) { return a.end > b.end; });

    Oscillators bank;
    for (const Sounding& s : sounding) {
        const Partial& p = *s.partial;
        double step = 2 * pi * job.frequency * p.ratio / fs;
        PanGains gains = pan_gains(job.voice.pan + p.pan);
        bank.re.push_back(1);
        bank.im.push_back(0);
        bank.step_cos.push_back(std::cos(step));
        bank.step_sin.push_back(std::sin(step));
        bank.amp.push_back(s.amp);
        bank.fall.push_back(p.decay > 0 ? std::exp(-1 / (p.decay * track * fs)) : 1);
        bank.left.push_back(gains.left);
        bank.right.push_back(gains.right);
        bank.end.push_back(s.end);
    }

    std::size_t length = bank.end.front();
    std::vector<double> env = key_envelope(length, attack, job.gate, instrument.release * fs);
    mix.reach(job.start + length);
    double* left = mix.left.data() + job.start;
    double* right = mix.right.data() + job.start;
    std::size_t active = bank.end.size();
    for (std::size_t t = 0; t < length; ++t) {
        while (bank.end[active - 1] <= t)
            --active;
        double sum_left = 0;
        double sum_right = 0;
        for (std::size_t k = 0; k < active; ++k) {
            double value = bank.amp[k] * bank.im[k];
            sum_left += value * bank.left[k];
            sum_right += value * bank.right[k];
            bank.amp[k] *= bank.fall[k];
            double re = bank.re[k] * bank.step_cos[k] - bank.im[k] * bank.step_sin[k];
            bank.im[k] = bank.re[k] * bank.step_sin[k] + bank.im[k] * bank.step_cos[k];
            bank.re[k] = re;
        }
        left[t] += sum_left * env[t];
        right[t] += sum_right * env[t];
        if ((t & 4095) == 4095) { // keep the rotating phasors on the unit circle
            for (std::size_t k = 0; k < active; ++k) {
                double norm = std::hypot(bank.re[k], bank.im[k]);
                bank.re[k] /= norm;
                bank.im[k] /= norm;
            }
        }
    }
}

// A plucked string: a burst of noise circulating in a delay line one period long, losing its highs
// on every pass. A first-order allpass tunes the fractional part of the period.
void render_pluck(const NoteJob& job, Mix& mix) {
    double period = fs / job.frequency;
    if (period < 4) return;
    auto whole = static_cast<std::size_t>(std::floor(period - 0.6));
    double fraction = period - 0.5 - static_cast<double>(whole);
    double tune = (1 - fraction) / (1 + fraction);
    double ring = 1.4 * std::sqrt(middle_c / job.frequency) * job.voice.decay; // seconds to 1/e
    double loss = std::exp(-1 / (job.frequency * ring));

    std::vector<double> line(whole);
    Noise noise(job.seed);
    // the burst is smoothed twice: a finger, not a plectrum; harder plucks are brighter
    double brightness = 0.2 + 0.5 * job.velocity;
    double first = 0;
    double second = 0;
    for (double& x : line) {
        first += brightness * (noise.next() - first);
        x = second += brightness * (first - second);
    }
    double mean = 0;
    for (double x : line)
        mean += x;
    mean /= static_cast<double>(whole);
    double peak = 0;
    for (double& x : line)
        peak = std::max(peak, std::abs(x -= mean));
    if (peak == 0) return;

    constexpr double release = 0.15;
    std::size_t attack = samples_of(0.0015);
    std::size_t length = std::min(job.gate + samples_of(release * silence_time_constants),
                                  samples_of(ring * silence_time_constants));
    length = std::max(length, attack + 1);
    std::vector<double> env = key_envelope(length, attack, job.gate, release * fs);
    mix.reach(job.start + length);
    PanGains gains = pan_gains(job.voice.pan);
    double amp = job.velocity * job.voice.volume / peak;

    std::size_t at = 0;
    double previous = 0;
    double allpass_in = 0;
    double allpass_out = 0;
    for (std::size_t t = 0; t < length; ++t) {
        double x = line[at];
        double averaged = 0.5 * (x + previous);
        previous = x;
        allpass_out = tune * averaged + allpass_in - tune * allpass_out;
        allpass_in = averaged;
        line[at] = loss * allpass_out;
        at = at + 1 == whole ? 0 : at + 1;
        double value = x * env[t] * amp;
        mix.left[job.start + t] += value * gains.left;
        mix.right[job.start + t] += value * gains.right;
    }
}

// A state-variable band-pass filter, its peak gain one at the centre.
class BandPass {
public:
    double process(double in, double centre, double damping) {
        double g = std::tan(pi * centre / fs);
        double a1 = 1 / (1 + g * (g + damping));
        double a2 = g * a1;
        double a3 = g * a2;
        double v3 = in - low_;
        double band = a1 * band_ + a2 * v3;
        double low = low_ + a2 * band_ + a3 * v3;
        band_ = 2 * band - band_;
        low_ = 2 * low - low_;
        return damping * band;
    }

private:
    double band_ = 0;
    double low_ = 0;
};

// Breath: noise through two band-pass filters that sweep up two octaves around the note while the
// sound swells and fades, a soft whoosh.
void render_breath(const NoteJob& job, Mix& mix) {
    std::size_t length = job.gate + samples_of(0.08);
    auto rise = static_cast<double>(job.gate) * 0.4;
    mix.reach(job.start + length);
    PanGains gains = pan_gains(job.voice.pan);
    Noise noise(job.seed);
    BandPass first;
    BandPass second;
    constexpr double damping = 0.7; // 1 / Q
    double amp = 5 * job.velocity * job.voice.volume;
    for (std::size_t t = 0; t < length; ++t) {
        auto now = static_cast<double>(t);
        double through = std::min(1.0, now / static_cast<double>(job.gate));
        double centre = std::min(job.frequency * std::exp2(2 * through - 1), 0.45 * fs);
        double band = second.process(first.process(noise.next(), centre, damping), centre, damping);
        double env = now < rise
                         ? 0.5 - 0.5 * std::cos(pi * now / rise)
                         : 0.5 + 0.5 * std::cos(pi * (now - rise) / (static_cast<double>(length) - rise));
        double value = band * env * amp;
        mix.left[job.start + t] += value * gains.left;
        mix.right[job.start + t] += value * gains.right;
    }
}

void render_note(const NoteJob& job, Mix& mix) {
    switch (job.voice.instrument) {
    case Instrument::Pluck:
        render_pluck(job, mix);
        return;
    case Instrument::Breath:
        render_breath(job, mix);
        return;
    case Instrument::EPiano:
    case Instrument::Bell:
    case Instrument::Chime:
    case Instrument::Pad:
    case Instrument::Bass:
    case Instrument::Tick:
        render_additive(additive(job.voice.instrument), job, mix);
        return;
    }
}

// A room: parallel damped feedback combs into a chain of allpasses, with different delays on each
// side so the two channels decorrelate.
class Room {
public:
    Room(double size, std::size_t spread) : feedback_(0.70 + 0.27 * size) {
        static constexpr std::size_t comb_delays[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        static constexpr std::size_t allpass_delays[] = {556, 441, 341, 225};
        for (std::size_t d : comb_delays)
            combs_.push_back({std::vector<double>(d + spread), 0, 0});
        for (std::size_t d : allpass_delays)
            allpasses_.push_back({std::vector<double>(d + spread), 0, 0});
    }

    // Samples until the room has fallen silent after its input stops.
    std::size_t ring() const {
        double db_per_pass = -20 * std::log10(feedback_);
        return static_cast<std::size_t>(80 / db_per_pass * 1700);
    }

    double process(double in) {
        double out = 0;
        for (Line& comb : combs_) {
            double delayed = comb.buffer[comb.at];
            comb.state = delayed * (1 - damping) + comb.state * damping;
            comb.buffer[comb.at] = in + comb.state * feedback_;
            comb.at = comb.at + 1 == comb.buffer.size() ? 0 : comb.at + 1;
            out += delayed;
        }
        for (Line& allpass : allpasses_) {
            double delayed = allpass.buffer[allpass.at];
            allpass.buffer[allpass.at] = out + delayed * 0.5;
            allpass.at = allpass.at + 1 == allpass.buffer.size() ? 0 : allpass.at + 1;
            out = delayed - out;
        }
        return out;
    }

private:
    static constexpr double damping = 0.25;
    struct Line {
        std::vector<double> buffer;
        std::size_t at;
        double state;
    };
    double feedback_;
    std::vector<Line> combs_;
    std::vector<Line> allpasses_;
};

void add_room(Mix& mix, double wet, double size) {
    if (wet <= 0) return;
    Room left_room(size, 0);
    Room right_room(size, 23);
    mix.reach(mix.left.size() + left_room.ring());
    constexpr double input_gain = 0.015;
    double wet_gain = 3 * wet;
    for (std::size_t t = 0; t < mix.left.size(); ++t) {
        double in = (mix.left[t] + mix.right[t]) * 0.5 * input_gain;
        mix.left[t] += wet_gain * left_room.process(in);
        mix.right[t] += wet_gain * right_room.process(in);
    }
}

double peak_of(const Mix& mix) {
    double peak = 0;
    for (std::size_t t = 0; t < mix.left.size(); ++t)
        peak = std::max({peak, std::abs(mix.left[t]), std::abs(mix.right[t])});
    return peak;
}

// Everything that rings past the end of a loop lands at its start, as it would on the next pass.
void fold(Mix& mix, std::size_t frames) {
    Mix folded;
    folded.reach(frames);
    for (std::size_t t = 0; t < mix.left.size(); ++t) {
        folded.left[t % frames] += mix.left[t];
        folded.right[t % frames] += mix.right[t];
    }
    mix = std::move(folded);
}

// A one-shot keeps `tail` seconds after its last beat, or rings until it is silent, then fades to zero
// over its last `fade` seconds.
void trim(Mix& mix, const Tune& tune, std::size_t last_beat) {
    std::size_t frames = 0;
    if (tune.tail) {
        frames = last_beat + samples_of(*tune.tail);
    } else {
        double peak = peak_of(mix);
        for (std::size_t t = 0; t < mix.left.size(); ++t)
            if (std::abs(mix.left[t]) > peak * silence || std::abs(mix.right[t]) > peak * silence)
                frames = t + 1;
    }
    frames = std::max<std::size_t>(frames, 1);
    mix.reach(frames);
    mix.left.resize(frames);
    mix.right.resize(frames);
    std::size_t fade = std::clamp<std::size_t>(samples_of(tune.fade), 1, frames);
    for (std::size_t k = 0; k < fade; ++k) {
        double gain = 0.5 + 0.5 * std::cos(pi * static_cast<double>(k + 1) / static_cast<double>(fade));
        mix.left[frames - fade + k] *= gain;
        mix.right[frames - fade + k] *= gain;
    }
}

Rendered quantise(const Mix& mix, const Tune& tune) {
    double peak = peak_of(mix);
    if (!(peak > 0) || !std::isfinite(peak)) throw TuneError(0, "the tune makes no sound");

    Rendered out;
    out.loop = tune.loop;
    out.limit = static_cast<std::int16_t>(std::floor(std::pow(10.0, tune.peak_dbfs / 20) * 32767));
    double gain = out.limit / peak;
    out.samples.resize(mix.left.size() * 2);
    for (std::size_t t = 0; t < mix.left.size(); ++t) {
        out.samples[2 * t] = static_cast<std::int16_t>(std::lround(mix.left[t] * gain));
        out.samples[2 * t + 1] = static_cast<std::int16_t>(std::lround(mix.right[t] * gain));
    }
    for (std::int16_t s : out.samples)
        if (std::abs(s) > out.limit) throw std::logic_error("the mix went past its peak after scaling");
    return out;
}

} // namespace

Rendered render(const Tune& tune) {
    double per_beat = fs * 60 / tune.tempo;
    auto sample_at = [&](double beats) { return static_cast<std::size_t>(std::llround(beats * per_beat)); };

    Mix mix;
    for (std::size_t v = 0; v < tune.voices.size(); ++v) {
        const Voice& voice = tune.voices[v];
        for (std::size_t n = 0; n < voice.notes.size(); ++n) {
            const Note& note = voice.notes[n];
            std::size_t on = sample_at(note.start.value());
            std::size_t off = sample_at(note.start.value() + note.length.value());
            std::size_t strum = samples_of(voice.strum * note.chord_index);
            NoteJob job{voice,
                        note.frequency,
                        note.velocity,
                        on + strum,
                        std::max<std::size_t>(off - on, 1),
                        (static_cast<std::uint64_t>(v) << 32) | n};
            render_note(job, mix);
        }
    }
    add_room(mix, tune.reverb_mix, tune.reverb_size);

    std::size_t last_beat = std::max<std::size_t>(sample_at(tune.length().value()), 1);
    if (tune.loop)
        fold(mix, last_beat);
    else
        trim(mix, tune, last_beat);
    return quantise(mix, tune);
}

} // namespace verelta::tunes

// The parsed form of a tune file. The text format itself is described at the top of main.cpp.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace verelta::tunes {

// A position or length in beats, kept as an exact fraction so that triplets and bar lines add up.
struct Beats {
    std::int64_t num = 0;
    std::int64_t den = 1;

    static Beats of(std::int64_t num, std::int64_t den = 1);
    double value() const { return static_cast<double>(num) / static_cast<double>(den); }
    static std::optional<Beats> sum(Beats a, Beats b); // nullopt when the fraction would overflow
    friend bool operator==(Beats a, Beats b) = default;
};

enum class Instrument { EPiano, Bell, Chime, Pad, Pluck, Bass, Tick, Breath };

struct Note {
    double frequency = 0; // Hz
    Beats start;          // from the start of the tune
    Beats length;         // how long the key is held
    double velocity = 0.8;
    int chord_index = 0; // 0 for the lowest written note of a chord, then 1, 2, ...
};

struct Voice {
    Instrument instrument = Instrument::EPiano;
    double volume = 0.7;
    double pan = 0;   // -1 left .. 1 right
    double decay = 1; // scales how long the instrument rings
    double strum = 0; // seconds between the notes of a chord
    Beats length;     // where the voice's last note or rest ends
    std::vector<Note> notes;
    int line = 0;
};

struct Tune {
    double tempo = 0; // beats per minute
    int beats_per_bar = 4;
    bool loop = false;
    std::optional<double> tail; // seconds kept after the last beat of a one-shot; unset: until silent
    double fade = 0.02;         // seconds over which a one-shot fades to silence at its very end
    double peak_dbfs = -1;
    double reverb_mix = 0;
    double reverb_size = 0.5;
    std::vector<Voice> voices;

    Beats length() const; // the longest voice
};

// A fault in a tune file: `line` is 1-based, 0 when it concerns the whole file.
class TuneError : public std::runtime_error {
public:
    TuneError(int line, const std::string& message);
    int line() const { return line_; }

private:
    int line_;
};

Tune parse_tune(std::string_view text);

} // namespace verelta::tunes

// verelta-tunes: turns a tune file into a 44.1 kHz 16-bit stereo WAV file.
//
//     verelta-tunes [--stats] IN.tune OUT.wav
//
// The file is written whole or not at all. --stats prints its length, peak and loudness and, for a
// loop, the step between its last and first samples.
//
// THE TUNE FORMAT
// Plain text, one statement a line. A word that begins with # starts a comment to the end of the
// line (so C#4 is a note, and "C4 # melody" a note with a comment).
//
// The header, before the first voice:
//     tempo 84           beats a minute (required), 20 to 400
//     beats 3            beats in a bar (default 4); bar lines in the notes are checked against it
//     loop               a music loop: it lasts exactly its longest voice, which must be whole bars,
//                        and whatever still rings at the end is folded into the start, so the file
//                        plays seamlessly over and over
//     tail 1.5           a one-shot keeps this many seconds after its last beat (default: it rings
//                        until it falls silent)
//     fade 0.3           a one-shot fades to silence over its last seconds (default 0.02)
//     peak -3            the peak in dBFS the finished mix is scaled to, -30 to -1 (default -1)
//     reverb 0.3 0.6     a room around the whole mix: how much of it (0 to 1), and its size (0 to 1,
//                        default 0.5)
//
// Voices, each followed by its notes on as many lines as it likes, up to the next voice:
//     voice INSTRUMENT [vol 0.7] [pan -0.3] [decay 1] [strum 0.02]
// vol scales its level (0 to 2), pan places it from -1 (left) to 1 (right), decay scales how long
// its notes ring, and strum spreads the notes of a chord by that many seconds, lowest written first.
// All voices start together at the top of the tune.
//
// Instruments, all synthesised:
//     epiano   a soft electric piano, sines with a short metallic tine at the attack
//     bell     a cast bell with its hum an octave down and its minor-third tierce; rings long
//     chime    a struck metal bar, bright and short: celesta, glockenspiel, sparkle
//     pad      soft detuned harmonics, slow to swell and to fade, spread wide
//     pluck    a plucked string
//     bass     a round low sine bass
//     tick     a very short soft knock, for interface clicks
//     breath   filtered noise that swells and sweeps up around its note: a whoosh
//
// Notes:
//     C4 F#3 Bb5     a note: name A to G, an optional # or b, and an octave 0 to 8 (A4 = 440 Hz,
//                    C4 is middle C)
//     C4:2           with a length in beats: whole (2), decimal (1.5) or fraction (1/3); a length
//                    stays in force for the following notes and rests until another is given
//     C4+E4+G4:3     a chord
//     r  r:2         a rest
//     |              a bar line: it is an error if it does not fall on a bar boundary
//     v0.6           the velocity, 0 to 1, of the following notes (default 0.8); softer is darker
//     [ ... ]x4      play what is between the brackets four times (brackets are words of their own;
//                    repeats nest up to 8 deep, each up to 64 times)
// A note holds its key for its length, then rings on as its instrument does; a loop's tail and a
// one-shot's tail both come from that ringing and from the room. tail and fade apply to one-shots
// only. A tune may last at most 600 seconds.
//
// Example:
//     tempo 96
//     beats 3
//     loop
//     reverb 0.3
//     voice epiano vol 0.6 pan -0.2
//     | E5:2 G5:1 | A5:3 | [ r:1 C5 D5 ]x2 |
//     voice bass vol 0.5
//     | A2:3 | F2:3 | C3:3 | G2:3 |

#include "synth.h"
#include "tune.h"
#include "wav.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace verelta::tunes;

double dbfs(double level) { return 20 * std::log10(std::max(level, 1e-9) / 32768.0); }

void print_stats(const std::string& name, const Rendered& rendered) {
    double peak = 0;
    double energy = 0;
    for (std::int16_t s : rendered.samples) {
        peak = std::max(peak, std::abs(static_cast<double>(s)));
        energy += static_cast<double>(s) * s;
    }
    double rms = std::sqrt(energy / static_cast<double>(std::max<std::size_t>(rendered.samples.size(), 1)));
    std::printf("%s: %.3f s (%zu frames), %s, peak %.2f dBFS, rms %.1f dBFS", name.c_str(),
                static_cast<double>(rendered.frames()) / sample_rate, rendered.frames(),
                rendered.loop ? "loop" : "one-shot", dbfs(peak), dbfs(rms));
    if (rendered.loop) {
        std::size_t last = rendered.samples.size() - 2;
        int left = std::abs(rendered.samples[0] - rendered.samples[last]);
        int right = std::abs(rendered.samples[1] - rendered.samples[last + 1]);
        std::printf(", loop joint step %d / %d", left, right);
    }
    std::printf("\n");
}

int run(const std::vector<std::string>& args) {
    bool stats = false;
    std::vector<std::string> paths;
    for (const std::string& arg : args) {
        if (arg == "--stats")
            stats = true;
        else
            paths.push_back(arg);
    }
    if (paths.size() != 2) {
        std::cerr << "usage: verelta-tunes [--stats] IN.tune OUT.wav\n";
        return 2;
    }
    const std::string& in_path = paths[0];
    const std::filesystem::path out_path = paths[1];

    std::ifstream in(in_path, std::ios::binary);
    if (!in) {
        std::cerr << in_path << ": cannot be read\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();

    Rendered rendered;
    try {
        rendered = render(parse_tune(text.str()));
    } catch (const TuneError& error) {
        std::cerr << in_path;
        if (error.line() > 0) std::cerr << ':' << error.line();
        std::cerr << ": " << error.what() << '\n';
        return 1;
    }

    std::filesystem::path partial = out_path;
    partial += ".part";
    try {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error(partial.string() + ": cannot be written");
        write_wav(out, rendered);
        out.close();
        if (!out) throw std::runtime_error(partial.string() + ": cannot be written");
        std::filesystem::rename(partial, out_path);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        throw;
    }
    if (stats) print_stats(in_path, rendered);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& error) {
        std::cerr << "verelta-tunes: " << error.what() << '\n';
        return 1;
    }
}

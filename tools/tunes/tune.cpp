/*
 * Turns the text of a tune into a Tune, or throws a TuneError that carries the line at fault. It
 * works in two passes. The first goes line by line, storing header values and voice options at
 * once and only collecting the note words of each voice. The second gives each voice its own
 * VoiceReader, which unfolds repeats and appends notes at the voice's growing length. Header lines
 * must come before the first voice, so tempo and bar size are settled before a note is timed.
 * Positions stay exact fractions until they are compared with a limit or with each other.
 */
#include "tune.h"

#include <array>
#include <charconv>
#include <cmath>
#include <numeric>
#include <utility>

namespace verelta::tunes {

namespace {

// Bounds that keep a mistyped or hostile file from asking for hours of audio or millions of notes.
constexpr double max_seconds = 600;
// Applies to a single voice while it is read and again to the running total over the voices in
// parse_tune.
constexpr std::size_t max_notes = 200'000;
constexpr std::int64_t max_repeat = 64;
// Checked before the fraction is reduced. It equals the scale of the longest decimal part
// parse_length takes, six digits.
constexpr std::int64_t max_denominator = 1'000'000;
// Counts every word played, including bar lines and velocities, which add neither notes nor time
// and so would not meet the other limits.
constexpr std::size_t max_steps = 2'000'000;

// Position 0 counts as whole, so a voice may open with a bar line. With 3 beats to the bar, 6/1
// passes, 5/1 leaves 2 and fails, and 16/3 fails on the first test. The bar size must not be zero;
// parse_tune keeps it from 1 to 16.
bool whole_bars(Beats position, int beats_per_bar) {
    return position.num % position.den == 0 && (position.num / position.den) % beats_per_bar == 0;
}

// The text is a view into the string given to parse_tune, so a Word must not outlive that call's
// argument. The line travels with each word because a voice's notes can span many lines.
struct Word {
    std::string_view text;
    int line;
};

std::vector<std::string_view> split_words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        // Counting \r as a blank lets files with CRLF line ends parse like the others.
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        if (i == line.size()) break;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r')
            ++j;
        std::string_view word = line.substr(i, j - i);
        // Only a leading # is tested, so the sharp in C#4 survives.
        if (word.front() == '#') break; // a word that begins with # starts a comment
        words.push_back(word);
        i = j;
    }
    return words;
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

double parse_number(std::string_view text, int line, std::string_view what) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Requiring the parse to stop at the end of the text rejects trailing characters such as
    // "60x". The finite test matters because from_chars reads "nan" and "inf", and a NaN would
    // slip through both comparisons in parse_in_range.
    if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        throw TuneError(line, std::string(what) + " must be a number, not " + quoted(text));
    return value;
}

// Both bounds are allowed values.
double parse_in_range(std::string_view text, int line, std::string_view what, double low, double high) {
    double value = parse_number(text, line, what);
    if (value < low || value > high)
        throw TuneError(line, std::string(what) + " must be between " + std::to_string(low) + " and " +
                                  std::to_string(high) + ", not " + quoted(text));
    return value;
}

std::optional<std::int64_t> parse_digits(std::string_view text) {
    // Nine digits at most keeps later arithmetic far from overflow: in parse_length a whole part
    // under 10^9 times a scale of 10^6 stays under 10^15.
    if (text.empty() || text.size() > 9) return std::nullopt;
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A length in beats: "2", "1.5", "3/2".
Beats parse_length(std::string_view text, int line) {
    // Always throws; the return type is there so that callers can write return fail() in a
    // function that returns Beats.
    auto fail = [&]() -> Beats {
        throw TuneError(line,
                        "a length is a positive number of beats such as 2, 1.5 or 1/3, not " + quoted(text));
    };
    std::optional<std::int64_t> num;
    std::optional<std::int64_t> den;
    if (auto slash = text.find('/'); slash != std::string_view::npos) {
        num = parse_digits(text.substr(0, slash));
        den = parse_digits(text.substr(slash + 1));
    } else if (auto dot = text.find('.'); dot != std::string_view::npos) {
        std::string_view whole = text.substr(0, dot);
        std::string_view part = text.substr(dot + 1);
        if (part.empty() || part.size() > 6) return fail();
        // An empty whole part counts as zero, so ".5" is 5/10 and reduces to 1/2. An empty decimal
        // part was refused just above, so "1." is a fault.
        std::optional<std::int64_t> w = whole.empty() ? std::optional<std::int64_t>(0) : parse_digits(whole);
        std::optional<std::int64_t> p = parse_digits(part);
        if (!w || !p) return fail();
        std::int64_t scale = 1;
        for (std::size_t k = 0; k < part.size(); ++k)
            scale *= 10;
        // For "1.5" the scale is 10, giving 1 * 10 + 5 = 15 over 10, which Beats::of reduces to
        // 3/2. No floating point is involved, so bar checks stay exact.
        num = *w * scale + *p;
        den = scale;
    } else {
        num = parse_digits(text);
        den = 1;
    }
    // Zero is refused, so every note and rest moves its voice forward.
    if (!num || !den || *num <= 0 || *den <= 0 || *den > max_denominator) return fail();
    return Beats::of(*num, *den);
}

// "A4" is 440 Hz; names A to G with an optional # or b, octaves 0 to 8, C4 being middle C.
std::optional<double> parse_pitch(std::string_view text) {
    // Semitones above the C of the same octave. Octaves turn over at C, which is why A and B carry
    // the largest numbers although they come first.
    static constexpr std::array<int, 7> semitone_of = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (text.size() < 2 || text.size() > 3 || text[0] < 'A' || text[0] > 'G') return std::nullopt;
    int semitone = semitone_of[static_cast<std::size_t>(text[0] - 'A')];
    std::size_t at = 1;
    if (text[at] == '#' || text[at] == 'b') {
        // May leave the range 0 to 11 on purpose: B#3 gives 12 and lands on C4, Cb5 gives -1 and
        // lands on B4.
        semitone += text[at] == '#' ? 1 : -1;
        ++at;
    }
    // The octave digit has to be the last character. This also refuses "C#", where nothing follows
    // the accidental.
    if (at + 1 != text.size() || text[at] < '0' || text[at] > '8') return std::nullopt;
    int octave = text[at] - '0';
    // Equal temperament counted from A4, number 69. A#3 gives 12 * 4 + 10 = 58, eleven semitones
    // below, so 440 * 2^(-11/12) is about 233.08 Hz.
    int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::optional<Instrument> instrument_named(std::string_view name) {
    // Names match exactly, in lower case. A new instrument needs the array size changed here and
    // its name added to the message in read_voice_options.
    static constexpr std::array<std::pair<std::string_view, Instrument>, 8> names = {{
        {"epiano", Instrument::EPiano},
        {"bell", Instrument::Bell},
        {"chime", Instrument::Chime},
        {"pad", Instrument::Pad},
        {"pluck", Instrument::Pluck},
        {"bass", Instrument::Bass},
        {"tick", Instrument::Tick},
        {"breath", Instrument::Breath},
    }};
    for (const auto& [key, instrument] : names)
        if (key == name) return instrument;
    return std::nullopt;
}

// Plays the words of one voice into its notes: sticky lengths, velocity, bar checks and repeats.
class VoiceReader {
public:
    // Keeps references to both, so the tune's list of voices must not grow while a reader is in
    // use. parse_tune creates readers only after the last voice has been added.
    VoiceReader(Voice& voice, const Tune& tune) : voice_(voice), tune_(tune) {}

    // Plays words[begin, end). A repeat plays its inner range once per pass through a recursive
    // call, and nothing is reset between passes: in "[ C4 D4:2 ]x2" the first C4 lasts 1 beat, the
    // second lasts 2, because the length set by D4 is still in force.
    void play(const std::vector<Word>& words, std::size_t begin, std::size_t end, int depth) {
        for (std::size_t i = begin; i < end; ++i) {
            const Word& word = words[i];
            if (word.text == "[") {
                std::size_t close = matching_close(words, i, end);
                std::int64_t times = repeat_count(words[close]);
                if (depth >= 8) throw TuneError(word.line, "repeats are nested too deeply");
                for (std::int64_t n = 0; n < times; ++n)
                    play(words, i + 1, close, depth + 1);
                // Lands on the closing word, and the loop's own increment then steps past it.
                // Without this the body would play once more and the ] would be reported as
                // unopened.
                i = close;
            } else if (word.text.front() == ']') {
                throw TuneError(word.line,
                                quoted(word.text) + " closes a repeat that was never opened with [");
            } else {
                step(word);
            }
        }
    }

private:
    // Finds the ] that balances the [ at open, counting nested pairs. Any word that starts with ]
    // closes a level here; whether its xN is well formed is left to repeat_count.
    static std::size_t matching_close(const std::vector<Word>& words, std::size_t open, std::size_t end) {
        int depth = 0;
        for (std::size_t i = open; i < end; ++i) {
            if (words[i].text == "[") ++depth;
            if (words[i].text.front() == ']' && --depth == 0) return i;
        }
        throw TuneError(words[open].line, "this [ has no closing ]x2 (or ]x3, ...)");
    }

    static std::int64_t repeat_count(const Word& word) {
        std::optional<std::int64_t> times;
        // A bare ] or ]x is too short to hold a count, so times stays unset and the fault below is
        // thrown.
        if (word.text.size() > 2 && word.text[1] == 'x') times = parse_digits(word.text.substr(2));
        if (!times || *times < 1 || *times > max_repeat)
            throw TuneError(word.line, "a repeat closes with ]xN, N from 1 to " + std::to_string(max_repeat) +
                                           ", not " + quoted(word.text));
        return *times;
    }

    // Handles one word that is not a bracket. Bar lines and velocities return early and leave the
    // position alone; notes and rests advance it by the current length.
    void step(const Word& word) {
        if (++steps_ > max_steps) throw TuneError(word.line, "the repeats unfold into too many steps");
        std::string_view text = word.text;
        if (text == "|") {
            if (!whole_bars(voice_.length, tune_.beats_per_bar))
                throw TuneError(word.line, "bar line at beat " + describe(voice_.length) +
                                               " of the voice, which is not a multiple of " +
                                               std::to_string(tune_.beats_per_bar) + " beats");
            return;
        }
        // No clash with notes, whose names start with a capital. A lone "v" falls through and is
        // reported as an unknown word.
        if (text.front() == 'v' && text.size() > 1) {
            velocity_ = parse_in_range(text.substr(1), word.line, "a velocity", 0, 1);
            return;
        }
        std::string_view name = text;
        if (auto colon = text.find(':'); colon != std::string_view::npos) {
            name = text.substr(0, colon);
            // Set before the chord is added, so the length applies to this word as well as to
            // later ones. A rest sets it too: after "r:1/3" a plain E4 lasts 1/3 of a beat.
            length_ = parse_length(text.substr(colon + 1), word.line);
        }
        if (name != "r") add_chord(name, word);
        std::optional<Beats> end = Beats::sum(voice_.length, length_);
        // At tempo 60 a beat is one second, so 75 rests of r:8 reach exactly 600 s and are
        // accepted, and the 76th is refused.
        if (!end || end->value() * 60 / tune_.tempo > max_seconds)
            throw TuneError(word.line, "the voice lasts longer than " +
                                           std::to_string(static_cast<int>(max_seconds)) + " s");
        voice_.length = *end;
    }

    // Splits the name at each + and adds one note per part, all starting at the voice's present
    // end. The caller advances that end afterwards, once for the whole chord. A trailing +, as in
    // "C4+", leaves an empty last part, which is not a pitch and so is a fault.
    void add_chord(std::string_view name, const Word& word) {
        int index = 0;
        while (true) {
            std::size_t plus = name.find('+');
            std::string_view one = name.substr(0, plus);
            std::optional<double> frequency = parse_pitch(one);
            if (!frequency)
                throw TuneError(word.line,
                                "unknown word " + quoted(word.text) +
                                    ": expected a note such as C4, F#3:1/2 or C4+E4+G4:3, a rest r:2, "
                                    "a bar line |, a velocity v0.7, or a repeat [ ... ]x2");
            if (voice_.notes.size() >= max_notes) throw TuneError(word.line, "too many notes");
            // The index follows the order in which the chord is written, not the pitch.
            voice_.notes.push_back(Note{*frequency, voice_.length, length_, velocity_, index++});
            if (plus == std::string_view::npos) break;
            name = name.substr(plus + 1);
        }
    }

    static std::string describe(Beats b) {
        if (b.den == 1) return std::to_string(b.num);
        return std::to_string(b.num) + "/" + std::to_string(b.den);
    }

    Voice& voice_;
    const Tune& tune_;
    // Lengths, velocity and this count belong to the reader, so each voice begins afresh with 1
    // beat and 0.8.
    std::size_t steps_ = 0;
    Beats length_ = Beats::of(1);
    double velocity_ = 0.8;
};

void read_voice_options(Voice& voice, const std::vector<std::string_view>& words, int line) {
    if (words.size() < 2) throw TuneError(line, "voice needs an instrument: voice pad vol 0.5 pan -0.3");
    std::optional<Instrument> instrument = instrument_named(words[1]);
    if (!instrument)
        throw TuneError(line, "unknown instrument " + quoted(words[1]) +
                                  ": one of epiano, bell, chime, pad, pluck, bass, tick, breath");
    voice.instrument = *instrument;
    voice.line = line;
    // Options come as key and value pairs after the instrument, in any order. If a key is
    // repeated, the last value wins.
    for (std::size_t i = 2; i < words.size(); i += 2) {
        if (i + 1 == words.size())
            throw TuneError(line, "voice option " + quoted(words[i]) + " has no value");
        std::string_view key = words[i];
        std::string_view value = words[i + 1];
        if (key == "vol")
            voice.volume = parse_in_range(value, line, "vol", 0, 2);
        else if (key == "pan")
            voice.pan = parse_in_range(value, line, "pan", -1, 1);
        else if (key == "decay")
            voice.decay = parse_in_range(value, line, "decay", 0.05, 8);
        else if (key == "strum")
            voice.strum = parse_in_range(value, line, "strum", 0, 0.5);
        else
            throw TuneError(line, "unknown voice option " + quoted(key) + ": vol, pan, decay or strum");
    }
}

} // namespace

// Reduces to lowest terms, which the memberwise == depends on: 2/4 and 1/2 must be stored alike.
// Zero over any positive denominator becomes 0/1. The sign is not moved, so den should be
// positive.
Beats Beats::of(std::int64_t num, std::int64_t den) {
    std::int64_t g = std::gcd(num, den);
    if (g == 0) return Beats{0, 1};
    return Beats{num / g, den / g};
}

std::optional<Beats> Beats::sum(Beats a, Beats b) {
    // Dividing by the common factor first keeps the products small. For 1/2 + 1/3 the denominator
    // is 6, left is 3, right is 2, and the sum is 5/6.
    std::int64_t g = std::gcd(a.den, b.den);
    std::int64_t den = 0;
    std::int64_t left = 0;
    std::int64_t right = 0;
    std::int64_t num = 0;
    if (__builtin_mul_overflow(a.den / g, b.den, &den) || __builtin_mul_overflow(a.num, b.den / g, &left) ||
        __builtin_mul_overflow(b.num, a.den / g, &right) || __builtin_add_overflow(left, right, &num))
        return std::nullopt;
    return Beats::of(num, den);
}

// Gives 0/1 when there are no voices or none has moved past its start, which parse_tune treats as
// an empty tune.
Beats Tune::length() const {
    Beats longest;
    for (const Voice& voice : voices)
        if (voice.length.value() > longest.value()) longest = voice.length;
    return longest;
}

TuneError::TuneError(int line, const std::string& message) : std::runtime_error(message), line_(line) {}

Tune parse_tune(std::string_view text) {
    Tune tune;
    // Runs parallel to tune.voices: entry v holds the words of voice v, so both must grow
    // together.
    std::vector<std::vector<Word>> voice_words;
    bool seen_tempo = false;
    int line_number = 0;

    std::size_t pos = 0;
    // The <= gives the text after the last newline its turn, even when it is empty. On that last
    // line end is text.size(), so pos becomes one more than the size and the loop stops.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++line_number;

        std::vector<std::string_view> words = split_words(line);
        if (words.empty()) continue;
        std::string_view key = words[0];
        auto value = [&](std::size_t count) {
            if (words.size() != count + 1)
                throw TuneError(line_number, quoted(key) + " takes " + std::to_string(count) + " value" +
                                                 (count == 1 ? "" : "s"));
        };
        bool header = key == "tempo" || key == "beats" || key == "loop" || key == "tail" || key == "fade" ||
                      key == "peak" || key == "reverb";
        // A later change of tempo or bar size would silently apply to the whole tune, since notes
        // are read only after all lines.
        if (header && !tune.voices.empty())
            throw TuneError(line_number, quoted(key) + " belongs before the first voice");

        if (key == "tempo") {
            value(1);
            tune.tempo = parse_in_range(words[1], line_number, "tempo", 20, 400);
            seen_tempo = true;
        } else if (key == "beats") {
            value(1);
            tune.beats_per_bar = static_cast<int>(parse_in_range(words[1], line_number, "beats", 1, 16));
            // The cast truncates, so 3.5 would become 3; comparing with the number as written
            // catches that.
            if (tune.beats_per_bar != parse_number(words[1], line_number, "beats"))
                throw TuneError(line_number, "beats must be a whole number");
        } else if (key == "loop") {
            value(0);
            tune.loop = true;
        } else if (key == "tail") {
            value(1);
            tune.tail = parse_in_range(words[1], line_number, "tail", 0, 30);
        } else if (key == "fade") {
            value(1);
            tune.fade = parse_in_range(words[1], line_number, "fade", 0.001, 10);
        } else if (key == "peak") {
            value(1);
            tune.peak_dbfs = parse_in_range(words[1], line_number, "peak", -30, -1);
        } else if (key == "reverb") {
            if (words.size() != 2 && words.size() != 3)
                throw TuneError(line_number, "reverb takes a mix and an optional room size: reverb 0.3 0.6");
            tune.reverb_mix = parse_in_range(words[1], line_number, "reverb mix", 0, 1);
            if (words.size() == 3)
                tune.reverb_size = parse_in_range(words[2], line_number, "room size", 0, 1);
        } else if (key == "voice") {
            // Headers are refused once a voice exists, so a tempo missing here could not be
            // supplied later.
            if (!seen_tempo) throw TuneError(line_number, "tempo must be set before the first voice");
            Voice& voice = tune.voices.emplace_back();
            read_voice_options(voice, words, line_number);
            voice_words.emplace_back();
        } else {
            if (tune.voices.empty())
                throw TuneError(line_number,
                                "notes before the first voice (or an unknown statement " + quoted(key) + ")");
            // Kept for later rather than played now, because a repeat may open on one line and
            // close on another.
            for (std::string_view word : words)
                voice_words.back().push_back(Word{word, line_number});
        }
    }

    if (!seen_tempo) throw TuneError(0, "the tune has no tempo");
    if (tune.voices.empty()) throw TuneError(0, "the tune has no voice");

    std::size_t notes = 0;
    for (std::size_t v = 0; v < tune.voices.size(); ++v) {
        VoiceReader reader(tune.voices[v], tune);
        reader.play(voice_words[v], 0, voice_words[v].size(), 0);
        // VoiceReader limits only its own voice, so the total over voices is checked here.
        notes += tune.voices[v].notes.size();
        if (notes > max_notes) throw TuneError(tune.voices[v].line, "too many notes");
    }

    Beats length = tune.length();
    // Reached when the voices hold nothing but bar lines, velocities or no words at all.
    if (length.num == 0) throw TuneError(0, "the tune has no notes or rests");
    if (tune.loop && !whole_bars(length, tune.beats_per_bar))
        throw TuneError(0, "a loop must last whole bars of " + std::to_string(tune.beats_per_bar) +
                               " beats; its longest voice lasts " + std::to_string(length.value()) +
                               " beats");
    return tune;
}

} // namespace verelta::tunes

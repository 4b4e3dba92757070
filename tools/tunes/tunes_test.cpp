/*
 * Checks the path from tune text to samples to WAV bytes. The parser tests compare pitches, exact
 * beat positions and the line and wording of faults. The synth tests render short tunes and
 * measure the samples: peak level, duration, the joint of a loop and the silence at both ends of a
 * one-shot. The WAV test reads the written bytes back field by field. The tunes are written
 * inline, so no test needs a file on disk.
 */
#include "synth.h"
#include "tune.h"
#include "wav.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>

namespace verelta::tunes {

// GoogleTest finds this through the namespace of Beats, so it has to stay outside the unnamed
// namespace below. With it a failed comparison prints "10/3 beats".
void PrintTo(Beats beats, std::ostream* out) { *out << beats.num << "/" << beats.den << " beats"; }

namespace {

TEST(TuneParser, PitchesByNameAndOctave) {
    struct Case {
        const char* name;
        double hz;
    };
    // A#3 and Bb3 must be the same key. B#3 and Cb5 cross an octave boundary: they have to equal
    // C4 and B4, not a note an octave away.
    const Case cases[] = {{"A4", 440.0},   {"C4", 261.6256},  {"A#3", 233.0819}, {"Bb3", 233.0819},
                          {"C0", 16.3516}, {"B#3", 261.6256}, {"Cb5", 493.8833}, {"G8", 6271.927}};
    for (const Case& c : cases) {
        Tune tune = parse_tune(std::string("tempo 60\nvoice epiano\n") + c.name + "\n");
        ASSERT_EQ(tune.voices[0].notes.size(), 1u) << c.name;
        // The expected values are rounded to a few decimals, hence the tolerance.
        EXPECT_NEAR(tune.voices[0].notes[0].frequency, c.hz, 0.001) << c.name;
    }
}

// One tune covers the features together. The bar lines fall at beats 0, 3, 6, 9 and 15, so any
// length that was misread or rounded would also make the parser throw. The thirds in the second
// bar add up only with exact fractions.
TEST(TuneParser, LengthsChordsRestsAndRepeatsAddUpExactly) {
    Tune tune = parse_tune("tempo 120   # a comment after a statement\n"
                           "beats 3\n"
                           "voice pluck vol 0.5 pan -0.25 decay 2 strum 0.01\n"
                           "| C4 D4:2 | r:1/3 E4 F4 r:2 | G4+B4:1.5 v0.4 A4:1.5 |\n"
                           "# a line of comment\n"
                           "[ C5:1 [ D5 ]x2 ]x2 | C#4 # the rest of the line is ignored: D4 E4\n");
    const Voice& voice = tune.voices[0];
    EXPECT_EQ(voice.instrument, Instrument::Pluck);
    EXPECT_DOUBLE_EQ(voice.volume, 0.5);
    EXPECT_DOUBLE_EQ(voice.pan, -0.25);
    EXPECT_DOUBLE_EQ(voice.decay, 2);
    EXPECT_DOUBLE_EQ(voice.strum, 0.01);

    struct Expected {
        Beats start;
        Beats length;
        double velocity;
        int chord_index;
    };
    // The rest r:1/3 takes beat 3 to 10/3 and passes its length on to E4 and F4. The chord G4+B4
    // gives two entries at beat 6, with indexes 0 and 1. The nested repeat unfolds to C5 D5 D5 C5
    // D5 D5 from beat 9 to 15, and the velocity 0.4 set before A4 holds to the end.
    const Expected expected[] = {
        {Beats::of(0), Beats::of(1), 0.8, 0},        {Beats::of(1), Beats::of(2), 0.8, 0},
        {Beats::of(10, 3), Beats::of(1, 3), 0.8, 0}, {Beats::of(11, 3), Beats::of(1, 3), 0.8, 0},
        {Beats::of(6), Beats::of(3, 2), 0.8, 0},     {Beats::of(6), Beats::of(3, 2), 0.8, 1},
        {Beats::of(15, 2), Beats::of(3, 2), 0.4, 0}, {Beats::of(9), Beats::of(1), 0.4, 0},
        {Beats::of(10), Beats::of(1), 0.4, 0},       {Beats::of(11), Beats::of(1), 0.4, 0},
        {Beats::of(12), Beats::of(1), 0.4, 0},       {Beats::of(13), Beats::of(1), 0.4, 0},
        {Beats::of(14), Beats::of(1), 0.4, 0},       {Beats::of(15), Beats::of(1), 0.4, 0},
    };
    // Must be fatal: the loop below indexes expected by the number of notes found.
    ASSERT_EQ(voice.notes.size(), std::size(expected));
    for (std::size_t i = 0; i < voice.notes.size(); ++i) {
        EXPECT_EQ(voice.notes[i].start, expected[i].start) << "note " << i;
        EXPECT_EQ(voice.notes[i].length, expected[i].length) << "note " << i;
        EXPECT_DOUBLE_EQ(voice.notes[i].velocity, expected[i].velocity) << "note " << i;
        EXPECT_EQ(voice.notes[i].chord_index, expected[i].chord_index) << "note " << i;
    }
    // The last note is C#4, which shows that a # inside a word does not start a comment.
    EXPECT_NEAR(voice.notes[13].frequency, 277.1826, 0.001);
    // Beat 16 is not a whole number of 3-beat bars. That is allowed here because the tune is not a
    // loop.
    EXPECT_EQ(voice.length, Beats::of(16));
}

TEST(TuneParser, HeaderAndTheLongestVoice) {
    Tune tune = parse_tune("tempo 84.5\nbeats 3\nloop\nreverb 0.3 0.7\npeak -4\ntail 2\nfade 0.5\n"
                           "voice pad\nC3:6\nvoice bass\nC2:3 r:9\nvoice bell\nC5\n");
    EXPECT_DOUBLE_EQ(tune.tempo, 84.5);
    EXPECT_EQ(tune.beats_per_bar, 3);
    EXPECT_TRUE(tune.loop);
    EXPECT_DOUBLE_EQ(tune.reverb_mix, 0.3);
    EXPECT_DOUBLE_EQ(tune.reverb_size, 0.7);
    EXPECT_DOUBLE_EQ(tune.peak_dbfs, -4);
    // Compares the optional itself, so an unset tail fails the check too.
    EXPECT_EQ(tune.tail, 2.0);
    EXPECT_DOUBLE_EQ(tune.fade, 0.5);
    ASSERT_EQ(tune.voices.size(), 3u);
    // The voices last 6, 3 + 9 = 12 and 1 beats. The longest ends in a rest, so rests must count,
    // and 12 is four whole bars of 3, as loop requires.
    EXPECT_EQ(tune.length(), Beats::of(12));
}

TEST(TuneParser, FaultsNameTheirLine) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    };
    // In the bar line case 3 + 2 = 5 beats, which is not a multiple of 3. The nested r:8 rests
    // last 8 s each and pass 600 s at the 76th, long before the repeats are through. The nested
    // v0.5 takes no time, so only the step count can end it. The last bracket case opens nine
    // repeats where eight are allowed.
    const Case cases[] = {
        {"voice pad\nC4\n", 1, "tempo must be set"},
        {"beats 3\n", 0, "no tempo"},
        {"tempo 60\n", 0, "no voice"},
        {"tempo 1000\nvoice pad\nC4\n", 1, "between"},
        {"tempo fast\n", 1, "must be a number"},
        {"tempo 60\nC4\n", 2, "before the first voice"},
        {"tempo 60\nvoice kazoo\nC4\n", 2, "unknown instrument"},
        {"tempo 60\nvoice pad loud 1\nC4\n", 2, "unknown voice option"},
        {"tempo 60\nvoice pad vol\nC4\n", 2, "has no value"},
        {"tempo 60\nvoice pad\nC4\ntempo 80\n", 4, "before the first voice"},
        {"tempo 60\nvoice pad\nC4 H4\n", 3, "unknown word 'H4'"},
        {"tempo 60\nvoice pad\nC9\n", 3, "unknown word"},
        {"tempo 60\nvoice pad\nC4+\n", 3, "unknown word"},
        {"tempo 60\nvoice pad\nC4:0\n", 3, "a length is"},
        {"tempo 60\nvoice pad\nC4:-1\n", 3, "a length is"},
        {"tempo 60\nvoice pad\nC4:1/0\n", 3, "a length is"},
        {"tempo 60\nvoice pad\nC4:1.\n", 3, "a length is"},
        {"tempo 60\nvoice pad\nv1.5 C4\n", 3, "velocity"},
        {"tempo 60\nbeats 3\nvoice pad\nC4:3 |\nC4:2 |\n", 5, "bar line at beat 5"},
        {"tempo 60\nvoice pad\n[ C4\nD4\n", 3, "no closing"},
        {"tempo 60\nvoice pad\nC4 ]x2\n", 3, "never opened"},
        {"tempo 60\nvoice pad\n[ C4 ]x0\n", 3, "]xN"},
        {"tempo 60\nvoice pad\n[ C4 ]x65\n", 3, "]xN"},
        {"tempo 60\nvoice pad\n[ C4 ]\n", 3, "]xN"},
        {"tempo 60\nloop\nvoice pad\nC4:3\n", 0, "whole bars"},
        {"tempo 60\nvoice pad\n", 0, "no notes or rests"},
        // bounds that keep a runaway file from asking for hours of audio or running for ever
        {"tempo 60\nvoice pad\n[ [ [ [ r:8 ]x64 ]x64 ]x64 ]x64\n", 3, "longer than"},
        {"tempo 60\nvoice pad\n[ [ [ [ [ v0.5 ]x64 ]x64 ]x64 ]x64 ]x64\n", 3, "too many steps"},
        {"tempo 60\nvoice pad\n[ [ [ [ [ [ [ [ [ C4 ]x2 ]x2 ]x2 ]x2 ]x2 ]x2 ]x2 ]x2 ]x2\n", 3, "nested"},
    };
    for (const Case& c : cases) {
        try {
            parse_tune(c.text);
            // Not fatal, so the remaining cases still run after a text is wrongly accepted.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const TuneError& error) {
            EXPECT_EQ(error.line(), c.line) << c.text << " -> " << error.what();
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos)
                << c.text << " -> " << error.what();
        }
    }
}

// Loud, dense and long-ringing: several voices at full volume piling up chords, a bell that rings
// on past the end, a pad held across it, and a room.
const char* const dense_loop = "tempo 97\nbeats 3\nloop\nreverb 0.6 0.8\n"
                               "voice pad vol 2\n| A3+C4+E4+A4:6 | F3+A3+C4+F4:6 |\n"
                               "voice epiano vol 2 strum 0.01\n[ | A4+C5+E5:1 r:2 ]x4\n"
                               "voice bass vol 2\n| A2:3 E2:3 | F2:3 C2:2 F2:1 |\n"
                               "voice bell vol 2 decay 0.5\n| r:9 C4+G4:3 |\n";

// The text is a header line put in front of a tune; an empty one leaves the default peak of -1.
struct Level {
    const char* text;
    double peak_dbfs;
};

TEST(Synth, MixIsScaledToItsPeakAndNoSampleGoesPast) {
    const std::string loop = dense_loop;
    const std::string shot = "tempo 200\nreverb 0.5\nvoice chime vol 2\nC6+E6+G6+C7 E6+G6+C7+E7:1/2\n"
                             "voice pluck vol 2\nC3+G3+C4+E4:2\n";
    const Level cases[] = {{"", -1}, {"peak -6\n", -6}, {"peak -18\n", -18}};
    for (const std::string& body : {shot, loop}) {
        for (const Level& c : cases) {
            if (body == loop && c.peak_dbfs != -1) continue; // the loop is slow to render; once will do
            // The peak line goes first because the parser takes headers only before the first
            // voice.
            Tune tune = parse_tune(c.text + body);
            Rendered out = render(tune);
            // Rounded down so that the limit never exceeds the asked level: for -1 the product is
            // about 29203.6 and the limit 29203.
            auto limit = static_cast<int>(std::floor(std::pow(10.0, c.peak_dbfs / 20) * 32767));
            int peak = 0;
            for (std::int16_t s : out.samples)
                peak = std::max(peak, std::abs(static_cast<int>(s)));
            EXPECT_EQ(out.limit, limit);
            // Equality checks both directions: a mix that is too loud fails, and so does one that
            // stays below its level.
            EXPECT_EQ(peak, limit) << "peak " << c.peak_dbfs << (tune.loop ? " loop" : " one-shot");
        }
    }
}

TEST(Synth, LoopLastsExactlyItsBarsAndJoinsWithoutAStep) {
    Tune tune = parse_tune(dense_loop);
    Rendered out = render(tune);
    // 12 beats at 97 a minute
    EXPECT_EQ(out.frames(), static_cast<std::size_t>(std::llround(12 * 60.0 / 97 * sample_rate)));
    ASSERT_TRUE(out.loop);

    // The step from the last sample to the first must be no larger than the steps the music takes
    // anyway between neighbouring samples around the joint (a tenth of a second on either side).
    const std::size_t frames = out.frames();
    // 4410 frames, a tenth of a second.
    const std::size_t around = sample_rate / 10;
    for (std::size_t channel = 0; channel < 2; ++channel) {
        // Wraps the frame number, so frames + 5 reads frame 5 of the next pass, as a player
        // repeating the loop would.
        auto at = [&](std::size_t frame) {
            return static_cast<int>(out.samples[2 * (frame % frames) + channel]);
        };
        int largest_step = 0;
        int loudest = 0;
        for (std::size_t f = frames - around; f < frames + around; ++f) {
            // The pair at frames - 1 is the joint itself. Counting it would make the comparison
            // below true whatever the joint looked like.
            if (f != frames - 1) largest_step = std::max(largest_step, std::abs(at(f + 1) - at(f)));
            loudest = std::max(loudest, std::abs(at(f)));
        }
        int joint = std::abs(at(0) - at(frames - 1));
        EXPECT_LE(joint, largest_step) << "channel " << channel;
        // the music really is playing through the joint, so the check above means something
        EXPECT_GT(loudest, out.limit / 4) << "channel " << channel;
    }
}

TEST(Synth, OneShotStartsAndEndsInSilence) {
    // Both voices start at beat 0, so the music lasts one beat, 0.5 s at tempo 120, and the tail
    // adds another 0.5 s.
    Tune tune = parse_tune("tempo 120\ntail 0.5\nfade 0.2\nvoice bell\nC3:1\nvoice breath\nC6:1\n");
    Rendered out = render(tune);
    EXPECT_EQ(out.frames(), static_cast<std::size_t>(sample_rate * 1)); // half a second of beats + the tail
    // These four indexes are the left and right samples of the first and the last frame.
    for (std::size_t i : {std::size_t{0}, std::size_t{1}, out.samples.size() - 2, out.samples.size() - 1})
        EXPECT_EQ(out.samples[i], 0) << "sample " << i;
}

TEST(Synth, SilentTuneIsAFault) {
    // A volume of 0 is within the range the parser accepts, so the fault comes from render, which
    // finds nothing to scale.
    EXPECT_THROW(render(parse_tune("tempo 60\nvoice pad vol 0\nC4\n")), TuneError);
}

TEST(Wav, HeaderDescribesSixteenBitStereoAt44100) {
    Rendered out = render(parse_tune("tempo 240\nvoice tick\nC6\n"));
    std::ostringstream bytes;
    write_wav(bytes, out);
    const std::string wav = bytes.str();
    // Puts four bytes together, lowest first, as WAV stores them. Going through unsigned char
    // keeps bytes of 0x80 and above from being sign-extended and spoiling the higher bits.
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(wav[at])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(wav[at + 1])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(wav[at + 2])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(wav[at + 3])) << 24;
    };
    auto u16 = [&](std::size_t at) { return u32(at) & 0xFFFF; };
    // 44 bytes of header, then two bytes per sample. Fatal, because the reads below rely on that
    // size.
    ASSERT_EQ(wav.size(), 44 + out.samples.size() * 2);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    // The RIFF size leaves out the first eight bytes, the tag and the size field itself.
    EXPECT_EQ(u32(4), wav.size() - 8);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u16(20), 1u); // PCM
    EXPECT_EQ(u16(22), 2u); // channels
    EXPECT_EQ(u32(24), 44100u);
    // Bytes per second: each frame holds two channels of two bytes.
    EXPECT_EQ(u32(28), 44100u * 4);
    EXPECT_EQ(u16(32), 4u);
    EXPECT_EQ(u16(34), 16u);
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(u32(40), out.samples.size() * 2);
    // The loudest sample is compared because a silent one would say little about byte order or
    // sign.
    std::size_t loudest = 0;
    for (std::size_t i = 0; i < out.samples.size(); ++i)
        if (std::abs(out.samples[i]) > std::abs(out.samples[loudest])) loudest = i;
    // The samples start right after the header. The cast turns the 16 bits back into a signed
    // value, so 0xFFFF reads as -1.
    EXPECT_EQ(static_cast<std::int16_t>(u16(44 + 2 * loudest)), out.samples[loudest]);
}

} // namespace
} // namespace verelta::tunes

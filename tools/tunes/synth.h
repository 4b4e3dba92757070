// Renders a parsed tune to 16-bit stereo samples.
#pragma once

#include "tune.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace verelta::tunes {

constexpr int sample_rate = 44100;

struct Rendered {
    std::vector<std::int16_t> samples; // interleaved left, right
    std::int16_t limit = 0;            // no sample's magnitude exceeds this
    bool loop = false;

    std::size_t frames() const { return samples.size() / 2; }
};

// A loop lasts exactly its longest voice, rounded to the nearest sample, and whatever rings past its
// end (notes, the room) is folded into its start, so that playing it over and over is seamless. A
// one-shot starts and ends on silence. Either way the mix is scaled so that its peak is the tune's
// `peak` level. Throws TuneError when the tune makes no sound.
Rendered render(const Tune& tune);

} // namespace verelta::tunes

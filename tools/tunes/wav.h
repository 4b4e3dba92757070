// Writes rendered samples as a 16-bit PCM stereo WAV file.
#pragma once

#include "synth.h"

#include <ostream>

namespace verelta::tunes {

void write_wav(std::ostream& out, const Rendered& rendered);

} // namespace verelta::tunes

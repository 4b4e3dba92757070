/*
 * Builds a whole WAV file in memory, a 44-byte header and then the samples, and sends it to the
 * stream in one write, so a too-long input throws before any output.
 */
#include "wav.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace verelta::tunes {

namespace {

// Appends the low `size` bytes, least significant first as WAV requires: 44100 in 4 bytes becomes
// 44 AC 00 00.
void put(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

void write_wav(std::ostream& out, const Rendered& rendered) {
    constexpr std::uint32_t channels = 2;
    constexpr std::uint32_t bytes_per_sample = 2;
    // Counts single channel values, not stereo pairs, so the channel count stays out.
    std::size_t data_bytes = rendered.samples.size() * bytes_per_sample;
    // The RIFF size field is 32 bits and also covers 36 header bytes.
    if (data_bytes > std::numeric_limits<std::uint32_t>::max() - 36)
        throw std::length_error("too long for a WAV file");

    std::string bytes;
    bytes.reserve(44 + data_bytes);
    bytes += "RIFF";
    put(bytes, static_cast<std::uint32_t>(36 + data_bytes), 4);
    bytes += "WAVEfmt ";
    put(bytes, 16, 4); // size of the format chunk
    put(bytes, 1, 2);  // integer PCM
    put(bytes, channels, 2);
    put(bytes, sample_rate, 4);
    put(bytes, sample_rate * channels * bytes_per_sample, 4); // bytes a second
    put(bytes, channels * bytes_per_sample, 2);               // bytes a frame
    put(bytes, 8 * bytes_per_sample, 2);                      // bits a sample
    bytes += "data";
    put(bytes, static_cast<std::uint32_t>(data_bytes), 4);
    // Samples keep their stored order; -2 goes out as FE FF.
    for (std::int16_t sample : rendered.samples)
        put(bytes, static_cast<std::uint16_t>(sample), 2);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("could not write the WAV data");
}

} // namespace verelta::tunes

#pragma once
// Sounds synthesised from a recipe: tones and noise with envelopes, glides and filters, note sequences, an echo, and a
// final level. A looped recipe wraps every tail and echo around its end, so the sound repeats without a seam. The
// format is described in docs/content.md.

#include <string>
#include <vector>

namespace bake {

struct Sound {
    int rate = 44100;
    int channels = 1;
    std::vector<float> samples;  // interleaved
};

Sound SynthesiseSound(const std::string& recipe);
// Vorbis in an Ogg file.
std::string EncodeOgg(const Sound& sound);

}  // namespace bake

/*
 * Turns a text recipe into samples and encodes samples as Ogg Vorbis in memory. ReadRecipe makes a
 * flat list of voices, with note sequences already spread out in time. SynthesiseSound adds the
 * voices into one interleaved buffer, then runs the echo, scales to the wanted peak and fades the
 * end, in that order, because the echo can change the peak. EncodeOgg is a separate step that
 * gives libsndfile a growing string in place of a file. Errors are thrown as exceptions, with the
 * line number where a statement could not be read.
 */
#include "bake/SoundRecipe.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <random>
#include <sstream>
#include <stdexcept>

#include <fmt/core.h>

namespace bake {

namespace {

constexpr double kPi = std::numbers::pi;

// One oscillator with its envelope and filters. Times are in seconds, frequencies and cutoffs in
// Hz. A cutoff of 0 leaves that filter out, and lowpass_to = 0 keeps the lowpass still. pan runs
// from -1 (left) to 1 (right).
struct Voice {
    std::string wave = "sine";  // sine, triangle, square, saw, noise
    double at = 0;
    double gate = -1;  // -1: to the end of the sound
    double frequency = 440;
    double glide_to = 0;  // 0: no glide
    double attack = 0.005;
    double decay = 0;  // 0: held; else the time in which the level falls by e
    double release = 0.05;
    double gain = 1;
    double lowpass = 0, lowpass_to = 0;
    double highpass = 0;
    double pan = 0;
    double detune = 0;                           // cents; adds a second oscillator this far above
    double vibrato_rate = 0, vibrato_depth = 0;  // Hz, cents
};

// peak is the level of the loudest sample after scaling, so the voices' gains matter only relative
// to one another.
struct Recipe {
    double length = 1;
    int rate = 44100;
    int channels = 1;
    bool loop = false;
    double peak = 0.05;
    std::uint32_t seed = 1;
    double echo_delay = 0, echo_feedback = 0, echo_mix = 0;
    std::vector<Voice> voices;
};

// Counts semitones from A4 = 440 Hz. The letters start at C because octaves do: C4 is -9, about
// 261.6 Hz, and Bb3 is 2 - 1 - 12 = -11, about 233.1 Hz.
double NoteFrequency(const std::string& note) {
    static const std::map<char, int> steps = {{'C', -9}, {'D', -7}, {'E', -5}, {'F', -4},
                                              {'G', -2}, {'A', 0},  {'B', 2}};
    // The space stands in for an empty note, which then fails the lookup like any other wrong
    // letter.
    auto step = steps.find(note.empty() ? ' ' : note[0]);
    if (step == steps.end()) throw std::runtime_error("not a note: " + note);
    int semitone = step->second;
    std::size_t at = 1;
    if (at < note.size() && note[at] == '#')
        ++semitone, ++at;
    else if (at < note.size() && note[at] == 'b')
        --semitone, ++at;
    if (at >= note.size()) throw std::runtime_error("a note needs its octave: " + note);
    int octave = std::stoi(note.substr(at));
    return 440.0 * std::pow(2.0, (semitone + 12 * (octave - 4)) / 12.0);
}

double Number(const std::string& word) {
    std::size_t used = 0;
    double value = std::stod(word, &used);
    // stod stops at the first character it cannot use, so without this check "10ms" would pass as
    // 10.
    if (used != word.size()) throw std::runtime_error("not a number: " + word);
    return value;
}

// Reads "key value" options from words[from, to) into the voice.
void ReadOptions(const std::vector<std::string>& words, std::size_t from, std::size_t to, Voice& voice, int& repeat) {
    for (std::size_t i = from; i < to; ++i) {
        // Looks k words past the current key. The limit is `to`, not the end of the line, so that
        // in a notes statement an option cannot take the ':' or a note as its value.
        auto value = [&](std::size_t k = 1) {
            if (i + k >= to) throw std::runtime_error("'" + words[i] + "' needs a value");
            return Number(words[i + k]);
        };
        const std::string& key = words[i];
        if (key == "at")
            voice.at = value();
        else if (key == "for")
            voice.gate = value();
        else if (key == "to")
            voice.glide_to = value();
        else if (key == "attack")
            voice.attack = value();
        else if (key == "decay")
            voice.decay = value();
        else if (key == "release")
            voice.release = value();
        else if (key == "gain")
            voice.gain = value();
        else if (key == "lowpass")
            voice.lowpass = value();
        else if (key == "lowto")
            voice.lowpass_to = value();
        else if (key == "highpass")
            voice.highpass = value();
        else if (key == "pan")
            voice.pan = value();
        else if (key == "detune")
            voice.detune = value();
        else if (key == "repeat")
            repeat = static_cast<int>(value());
        else if (key == "vibrato") {
            voice.vibrato_rate = value(1);
            voice.vibrato_depth = value(2);
            // vibrato takes two values: this skips the first and the shared step below the second.
            ++i;
        } else {
            throw std::runtime_error("unknown option '" + key + "'");
        }
        ++i;
    }
}

Recipe ReadRecipe(const std::string& text) {
    Recipe recipe;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream in(line);
        std::vector<std::string> w;
        for (std::string word; in >> word;) w.push_back(word);
        if (w.empty()) continue;
        try {
            // count leaves out the keyword itself. It has to run before w[1] and later words are
            // read.
            auto need = [&](std::size_t count) {
                if (w.size() < count + 1)
                    throw std::runtime_error("'" + w[0] + "' needs " + std::to_string(count) + " values");
            };
            if (w[0] == "length")
                need(1), recipe.length = Number(w[1]);
            else if (w[0] == "rate")
                need(1), recipe.rate = static_cast<int>(Number(w[1]));
            else if (w[0] == "channels")
                need(1), recipe.channels = static_cast<int>(Number(w[1]));
            else if (w[0] == "loop")
                recipe.loop = true;
            else if (w[0] == "peak")
                need(1), recipe.peak = Number(w[1]);
            else if (w[0] == "seed")
                need(1), recipe.seed = static_cast<std::uint32_t>(Number(w[1]));
            else if (w[0] == "echo") {
                need(3);
                recipe.echo_delay = Number(w[1]);
                recipe.echo_feedback = Number(w[2]);
                recipe.echo_mix = Number(w[3]);
            } else if (w[0] == "tone" || w[0] == "noise") {
                Voice voice;
                std::size_t from = 1;
                if (w[0] == "tone") {
                    need(2);
                    voice.wave = w[1];
                    voice.frequency =
                        std::isalpha(static_cast<unsigned char>(w[2][0])) ? NoteFrequency(w[2]) : Number(w[2]);
                    from = 3;
                } else {
                    voice.wave = "noise";
                }
                int repeat = 1;
                ReadOptions(w, from, w.size(), voice, repeat);
                recipe.voices.push_back(voice);
            } else if (w[0] == "notes") {
                // notes WAVE STEP options... : NOTE NOTE+NOTE - NOTE ...
                need(2);
                auto colon = std::find(w.begin(), w.end(), ":");
                if (colon == w.end()) throw std::runtime_error("notes needs ':' before its notes");
                Voice base;
                base.wave = w[1];
                double step = Number(w[2]);
                int repeat = 1;
                std::size_t split = static_cast<std::size_t>(colon - w.begin());
                ReadOptions(w, 3, split, base, repeat);
                // Without "for", a note lasts one step rather than to the end of the sound, which
                // is what a negative gate means elsewhere.
                if (base.gate < 0) base.gate = step;
                double start = base.at;
                // Rests count as places too, so that each repeat starts a whole pattern later.
                std::size_t count = w.size() - split - 1;
                for (int r = 0; r < repeat; ++r) {
                    for (std::size_t i = 0; i < count; ++i) {
                        const std::string& token = w[split + 1 + i];
                        if (token == "-") continue;
                        std::istringstream chord(token);
                        // The notes of a chord become separate voices with the same start.
                        for (std::string note; std::getline(chord, note, '+');) {
                            Voice voice = base;
                            voice.frequency = NoteFrequency(note);
                            // With a step of 0.25 and four places, the third place of the second
                            // round starts (4 + 2) * 0.25 = 1.5 seconds after the first.
                            voice.at = start + step * static_cast<double>(r * count + i);
                            recipe.voices.push_back(voice);
                        }
                    }
                }
            } else {
                throw std::runtime_error("unknown statement '" + w[0] + "'");
            }
        } catch (const std::exception& error) {
            // Adds the line number to errors from nested readers, including those that stod and
            // stoi throw.
            throw std::runtime_error(fmt::format("line {}: {}", number, error.what()));
        }
    }
    if (recipe.length <= 0 || recipe.length > 600 || recipe.channels < 1 || recipe.channels > 2)
        throw std::runtime_error("length or channels out of range");
    return recipe;
}

// Phase is counted in cycles, not radians, and only its fraction matters. Noise ignores the phase
// and draws from random, so pitch, glide and vibrato do not change it. An unknown wave name is
// rejected here, when the voice is rendered.
double Oscillator(const std::string& wave, double phase, std::mt19937& random) {
    double p = phase - std::floor(phase);
    if (wave == "sine") return std::sin(2 * kPi * p);
    if (wave == "triangle") return 1 - 4 * std::abs(p - 0.5);
    // Square and saw are softened a little so their edges do not ring.
    if (wave == "square") return std::tanh(4 * std::sin(2 * kPi * p)) * 0.8;
    if (wave == "saw") return 2 * p - 1;
    if (wave == "noise") return std::uniform_real_distribution<double>(-1, 1)(random);
    throw std::runtime_error("unknown wave '" + wave + "'");
}

// Adds one voice into the interleaved buffer; a looped sound wraps what passes its end.
void Render(const Voice& voice, const Recipe& recipe, std::uint32_t seed, std::vector<float>& buffer) {
    const int rate = recipe.rate;
    const std::size_t frames = buffer.size() / static_cast<std::size_t>(recipe.channels);
    double gate = voice.gate < 0 ? recipe.length - voice.at : voice.gate;
    // After nine decay times the level is down to about 0.0001, so the rest is not computed: a
    // decay of 0.1 with a gate of 2 stops at 0.9 seconds instead of running through the release.
    double tail = voice.decay > 0 ? std::min(voice.decay * 9, gate + voice.release) : gate + voice.release;
    double duration = std::min(gate + voice.release, std::max(tail, voice.attack));
    auto count = static_cast<std::size_t>(duration * rate);
    std::mt19937 random(seed);
    double phase = 0, phase2 = 0, low = 0, high_in = 0, high_out = 0;
    // Equal-power panning: the squares of the two gains add up to 1, so a voice keeps its loudness
    // as it moves. The centre gives about 0.707 on both sides.
    double left = std::cos((voice.pan + 1) * kPi / 4), right = std::sin((voice.pan + 1) * kPi / 4);
    auto start = static_cast<std::size_t>(voice.at * rate);
    for (std::size_t n = 0; n < count; ++n) {
        double t = static_cast<double>(n) / rate;
        double progress = duration > 0 ? t / duration : 0;
        // Glides by equal ratios, as the ear hears pitch: from 220 to 880 it passes 440 halfway.
        // The target is reached at the gate and held through the release.
        double frequency = voice.glide_to > 0
                               ? voice.frequency * std::pow(voice.glide_to / voice.frequency, std::min(1.0, t / gate))
                               : voice.frequency;
        if (voice.vibrato_rate > 0)
            frequency *= std::pow(2.0, voice.vibrato_depth / 1200 * std::sin(2 * kPi * voice.vibrato_rate * t));
        // Phase is summed up step by step rather than computed from t, so that a changing
        // frequency bends the wave without jumps.
        phase += frequency / rate;
        double value = Oscillator(voice.wave, phase, random);
        if (voice.detune != 0) {
            phase2 += frequency * std::pow(2.0, voice.detune / 1200) / rate;
            // The average keeps two oscillators within the range of one.
            value = 0.5 * (value + Oscillator(voice.wave, phase2, random));
        }
        if (voice.lowpass > 0) {
            // Sweeps over the whole duration, release included, unlike the glide, which ends at
            // the gate.
            double cutoff = voice.lowpass_to > 0 ? voice.lowpass * std::pow(voice.lowpass_to / voice.lowpass, progress)
                                                 : voice.lowpass;
            // One-pole filter: each sample closes the share a of the gap to the input. At 44100 Hz
            // a cutoff of 1000 gives about 0.13. It is worked out per sample because the cutoff
            // may be moving.
            double a = 1 - std::exp(-2 * kPi * cutoff / rate);
            low += a * (value - low);
            value = low;
        }
        if (voice.highpass > 0) {
            double a = 1 / (1 + 2 * kPi * voice.highpass / rate);
            high_out = a * (high_out + value - high_in);
            // Must store the input before value is overwritten, as the next sample needs the
            // change of the unfiltered signal.
            high_in = value;
            value = high_out;
        }
        // The envelope comes after the filters. With an attack of 0 the comparison is false at
        // once, so nothing is divided by zero.
        double level = t < voice.attack ? t / voice.attack : 1;
        if (voice.decay > 0 && t >= voice.attack) level *= std::exp(-(t - voice.attack) / voice.decay);
        // Falls in a straight line from whatever level the decay has reached.
        if (t > gate) level *= std::max(0.0, 1 - (t - gate) / std::max(voice.release, 1e-4));
        value *= level * voice.gain;
        std::size_t frame = start + n;
        if (frame >= frames) {
            if (!recipe.loop) break;
            // In a one-second loop, a voice that starts at 0.9 and lasts 0.3 puts its last 0.2
            // seconds at the beginning. The remainder also covers voices longer than the whole
            // loop.
            frame %= frames;
        }
        if (recipe.channels == 1) {
            buffer[frame] += static_cast<float>(value);
        } else {
            buffer[frame * 2] += static_cast<float>(value * left);
            buffer[frame * 2 + 1] += static_cast<float>(value * right);
        }
    }
}

// Feeds the output back on itself after a delay, so that echoes repeat: with a feedback of 0.5, a
// click returns at 0.5, then 0.25. The feedback should stay below 1, or the echoes do not die
// away.
void Echo(const Recipe& recipe, std::vector<float>& buffer) {
    if (recipe.echo_delay <= 0 || recipe.echo_mix <= 0) return;
    const auto channels = static_cast<std::size_t>(recipe.channels);
    const std::size_t frames = buffer.size() / channels;
    const auto delay = static_cast<std::size_t>(recipe.echo_delay * recipe.rate);
    // A delay of a whole sound or more would leave a one-shot without echo, and the index below
    // needs delay < frames.
    if (delay == 0 || delay >= frames) return;
    std::vector<float> wet = buffer;
    // A loop is run round several times so the echo of its end has reached its start.
    int rounds = recipe.loop ? 8 : 1;
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t frame = 0; frame < frames; ++frame) {
            if (!recipe.loop && frame < delay) continue;
            // frames is added first because the values are unsigned and frame - delay could wrap
            // below zero.
            std::size_t from = (frame + frames - delay) % frames;
            for (std::size_t c = 0; c < channels; ++c) {
                // The echo crosses sides in stereo, which widens a mono voice.
                std::size_t side = channels == 2 ? 1 - c : c;
                wet[frame * channels + c] = buffer[frame * channels + c] +
                                            static_cast<float>(recipe.echo_feedback) * wet[from * channels + side];
            }
        }
    }
    // wet holds the dry signal plus its echoes, so the difference is the echoes alone. The dry
    // signal stays at full level and echo_mix sets how much echo joins it.
    for (std::size_t i = 0; i < buffer.size(); ++i)
        buffer[i] += static_cast<float>(recipe.echo_mix) * (wet[i] - buffer[i]);
}

}  // namespace

Sound SynthesiseSound(const std::string& text) {
    Recipe recipe = ReadRecipe(text);
    Sound sound{recipe.rate, recipe.channels, {}};
    auto frames = static_cast<std::size_t>(recipe.length * recipe.rate);
    sound.samples.assign(frames * static_cast<std::size_t>(recipe.channels), 0.0f);
    std::uint32_t seed = recipe.seed;
    // Voices get consecutive seeds, so noise voices differ from one another, and adding a voice at
    // the end leaves the noise of the earlier ones unchanged.
    for (const Voice& voice : recipe.voices) Render(voice, recipe, seed++, sound.samples);
    Echo(recipe, sound.samples);
    float loudest = 0;
    for (float sample : sound.samples) loudest = std::max(loudest, std::abs(sample));
    // A silent sound stays as it is, since there is no peak to divide by.
    if (loudest > 0) {
        for (float& sample : sound.samples) sample *= static_cast<float>(recipe.peak) / loudest;
    }
    if (!recipe.loop) {
        // A few milliseconds of fade so that a cut-off tail does not click.
        auto fade = std::min(frames, static_cast<std::size_t>(0.004 * recipe.rate));
        // Runs backwards from the last frame, which is multiplied by 0; at 44100 Hz the fade is
        // 176 frames long. Loops are left out, as a fade would be heard as a dip at the seam.
        for (std::size_t i = 0; i < fade; ++i) {
            for (int c = 0; c < recipe.channels; ++c)
                sound.samples[(frames - 1 - i) * static_cast<std::size_t>(recipe.channels) +
                              static_cast<std::size_t>(c)] *= static_cast<float>(i) / static_cast<float>(fade);
        }
    }
    return sound;
}

namespace {

// Stands in for a file on disk: the callbacks below get it back as their void pointer and share
// the position at.
struct MemoryFile {
    std::string bytes;
    sf_count_t at = 0;
};

sf_count_t Length(void* file) {
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(file)->bytes.size());
}
// The position cannot go below 0 but may pass the end, in which case a later Write grows the
// string to reach it.
sf_count_t Seek(sf_count_t offset, int whence, void* data) {
    auto* file = static_cast<MemoryFile*>(data);
    sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file->at : Length(data);
    file->at = std::max<sf_count_t>(0, base + offset);
    return file->at;
}
// Returns fewer bytes than asked for at the end of the data, and 0 once there are none.
sf_count_t Read(void* out, sf_count_t count, void* data) {
    auto* file = static_cast<MemoryFile*>(data);
    sf_count_t available = std::max<sf_count_t>(0, Length(data) - file->at);
    count = std::min(count, available);
    std::memcpy(out, file->bytes.data() + file->at, static_cast<std::size_t>(count));
    file->at += count;
    return count;
}
// Writes at the current position, so going back overwrites bytes in place; the string grows only
// when the write passes its end.
sf_count_t Write(const void* in, sf_count_t count, void* data) {
    auto* file = static_cast<MemoryFile*>(data);
    auto end = static_cast<std::size_t>(file->at + count);
    if (file->bytes.size() < end) file->bytes.resize(end);
    std::memcpy(file->bytes.data() + file->at, in, static_cast<std::size_t>(count));
    file->at += count;
    return count;
}
sf_count_t Tell(void* data) {
    return static_cast<MemoryFile*>(data)->at;
}

}  // namespace

std::string EncodeOgg(const Sound& sound) {
    MemoryFile file;
    // The callbacks are matched by position: length, seek, read, write, tell.
    SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
    SF_INFO info{};
    info.samplerate = sound.rate;
    info.channels = sound.channels;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* out = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    // No handle exists when opening fails, so the message is asked for with a null one.
    if (!out) throw std::runtime_error(std::string("cannot encode Vorbis: ") + sf_strerror(nullptr));
    double quality = 0.45;
    // The quality, from 0 to 1, has to be set before the first samples are written to take effect.
    sf_command(out, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
    auto frames = static_cast<sf_count_t>(sound.samples.size() / static_cast<std::size_t>(sound.channels));
    sf_count_t written = sf_writef_float(out, sound.samples.data(), frames);
    // Closing writes out the remaining data, so the bytes are complete only after this. The count
    // is checked afterwards so that the handle is released on failure too.
    sf_close(out);
    if (written != frames) throw std::runtime_error("cannot encode Vorbis: short write");
    // A member of a local is not moved automatically on return, so without std::move the whole
    // string would be copied.
    return std::move(file.bytes);
}

}  // namespace bake

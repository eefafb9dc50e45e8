/*
 * Synthesises short recipes and checks the samples as numbers: peak level, length, the seam of a
 * loop and the channel order. Faulty recipes must throw with a message that holds the expected
 * text. The last test sends a sound through the Ogg encoder and a temporary file and lets
 * libsndfile read it back, so the encoder is judged by another reader.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "bake/SoundRecipe.h"

namespace bake {
namespace {

float Peak(const Sound& sound) {
    float peak = 0;
    for (float sample : sound.samples) peak = std::max(peak, std::abs(sample));
    return peak;
}

TEST(SoundRecipe, ALoopWrapsItsTailsRoundSoItHasNoSeam) {
    // A note that starts near the end and rings on: in a loop its tail sounds at the start.
    Sound sound = SynthesiseSound(
        "length 1\nloop\ntone sine 220 at 0.9 for 0.05 attack 0.01 release 0.3 gain 1\n"
        "echo 0.25 0.4 0.5\npeak 0.5\n");
    ASSERT_EQ(sound.samples.size(), 44100u);
    EXPECT_NEAR(Peak(sound), 0.5f, 1e-6);
    float start = 0;
    for (int i = 0; i < 4410; ++i) start = std::max(start, std::abs(sound.samples[i]));
    // The note is held from 0.9 to 0.95 and released over 0.3, so it rings past the end at 1 and
    // is heard in the first 0.1 seconds.
    EXPECT_GT(start, 0.05f);
    // Across the seam the signal moves no more than a 220 Hz sine of that size can from one sample to the next.
    float step = std::abs(sound.samples.front() - sound.samples.back());
    // The bound is 0.5 * 2π * 220 / 44100 = 0.0157 a sample, and the factor 1.5 widens it to
    // 0.0235 for the echo.
    EXPECT_LT(step, 0.5f * 2 * 3.1416f * 220 / 44100 * 1.5f);
}

TEST(SoundRecipe, AOneShotIsCutCleanlyAndLevelled) {
    Sound sound =
        SynthesiseSound("length 0.2\nnoise lowpass 2000 gain 1\ntone square 100 to 50 gain 0.5\npeak 0.035\n");
    EXPECT_NEAR(Peak(sound), 0.035f, 1e-6);
    EXPECT_NEAR(sound.samples.back(), 0, 1e-3);
    Sound stereo = SynthesiseSound("length 0.1\nchannels 2\nnotes sine 0.05 pan 1 : A4 C5+E5\n");
    ASSERT_EQ(stereo.samples.size(), 2u * 4410);
    // Samples of the two channels alternate, so the even index 1000 is the left sample of frame
    // 500.
    EXPECT_NEAR(stereo.samples[1000], 0, 1e-6);  // panned hard right: the left channel is silent
}

TEST(SoundRecipe, FaultsNameTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"length 1\ntone sine\n", "line 2: 'tone' needs 2 values"},
        {"length 1\ntone sine A\n", "line 2: a note needs its octave"},
        {"tone sine 440 wobble 3\n", "line 1: unknown option 'wobble'"},
        {"length 1\nnotes sine 0.1 A4\n", "line 2: notes needs ':'"},
        {"tone buzz 440\n", "unknown wave 'buzz'"},
    };
    for (const auto& [text, message] : cases) {
        try {
            SynthesiseSound(text);
            ADD_FAILURE() << "no fault for: " << text;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

TEST(SoundRecipe, EncodesVorbisThatDecodesToTheSameLength) {
    Sound sound = SynthesiseSound("length 0.5\ntone triangle 330 decay 0.2\npeak 0.035\n");
    std::string ogg = EncodeOgg(sound);
    ASSERT_EQ(ogg.compare(0, 4, "OggS"), 0);
    std::filesystem::path file = std::filesystem::temp_directory_path() / "bake-test-sound.ogg";
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_TRUE(out);
    std::fwrite(ogg.data(), 1, ogg.size(), out);
    std::fclose(out);
    // libsndfile wants the format field zero when it opens an ordinary file for reading.
    SF_INFO info{};
    SNDFILE* in = sf_open(file.c_str(), SFM_READ, &info);
    ASSERT_TRUE(in);
    // Half a second at 44100 frames a second.
    EXPECT_EQ(info.frames, 22050);
    EXPECT_EQ(info.channels, 1);
    sf_close(in);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace bake
